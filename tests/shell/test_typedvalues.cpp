#include <QtTest>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>

#include <memory>

#include "controls/slidergrip.h"
#include "mainwindowrig.h"
#include "operatorinput.h"
#include "pagerig.h"
#include "repaint.h"

namespace {

// The text a spin box shows for a value, without prefix and suffix, as it
// formats it itself.
struct SpinText : QSpinBox {
    using QSpinBox::textFromValue;
};
struct DoubleSpinText : QDoubleSpinBox {
    using QDoubleSpinBox::textFromValue;
};

// A value other than the box's own (its maximum, else its minimum) and the
// keys that type it.
QString keysForAnotherValue(const QAbstractSpinBox* box, double* value)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(box)) {
        const int v = spin->value() != spin->maximum() ? spin->maximum() : spin->minimum();
        *value = v;
        return (spin->*(&SpinText::textFromValue))(v);
    }
    auto* spin = qobject_cast<const QDoubleSpinBox*>(box);
    const double v = spin->value() != spin->maximum() ? spin->maximum() : spin->minimum();
    *value = v;
    return (spin->*(&DoubleSpinText::textFromValue))(v);
}

double valueOf(const QAbstractSpinBox* box)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(box))
        return spin->value();
    return qobject_cast<const QDoubleSpinBox*>(box)->value();
}

} // namespace

// Every spin box of the program the operator can type into, on every page of
// the real main window: a number typed key by key reaches the unit only once
// the operator ends it with Enter, never the values its first keys form.
class TestTypedValues : public QObject
{
    Q_OBJECT

private:
    MainWindowRig m_window;
    std::unique_ptr<PageRig> m_rig;
    QList<QPointer<QAbstractSpinBox>> m_boxes;

    // The control of that name the operator sees, on whichever section
    // shows it.
    template<class W>
    W* shownNamed(const QString& name)
    {
        for (const char* section : kSectionButtons) {
            QTest::mouseClick(m_window.sectionButton(QLatin1String(section)), Qt::LeftButton);
            for (W* w : m_window.window()->findChildren<W*>(name))
                if (seenByOperator(w))
                    return w;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_window.start());
        m_rig = std::make_unique<PageRig>();
        for (QAbstractSpinBox* box : m_window.window()->findChildren<QAbstractSpinBox*>())
            if (box->isEnabled() && !box->isReadOnly())
                m_boxes << box;
        QVERIFY(m_boxes.size() > 50);
        // The music compressor's curve reports its start threshold as a drag
        // on the first ticks.
        m_rig->tick(3);
        m_rig->takeSent();
    }

    void cleanupTestCase()
    {
        m_rig.reset();
        m_window.finish();
    }

    void typingSendsNothingBeforeEnter_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < m_boxes.size(); ++i)
            QTest::addRow("%s", qPrintable(describe(m_boxes.at(i)))) << i;
    }

    void typingSendsNothingBeforeEnter()
    {
        QFETCH(int, index);
        QAbstractSpinBox* box = m_boxes.at(index);
        QVERIFY(box);
        m_rig->tick(2);
        m_rig->takeSent();

        double value = 0;
        const QString keys = keysForAnotherValue(box, &value);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : keys) {
            QTest::keyClicks(box, QString(key));
            QCoreApplication::processEvents(); // the key's delivery ends, as between typed keys
            m_rig->tick();
            QCOMPARE(m_rig->takeSent(), QStringList());
        }
        m_rig->tick(3); // an edit counted by the last key, on whichever tick sends it
        QCOMPARE(m_rig->takeSent(), QStringList());
        QTest::keyClick(box, Qt::Key_Enter);
        QCOMPARE(valueOf(box), value);
        m_rig->tick(2);
        m_rig->takeSent();
    }

    // A number typed and not ended, then a click on a control of another
    // page that sends at once: the typed number reaches the unit first, and
    // the click acts on it.
    void aClickActsAfterTheTypedNumber_data()
    {
        QTest::addColumn<QString>("press");
        QTest::newRow("lock with the music volume flag") << "lock";
        QTest::newRow("microphone volume up after its maximum") << "level up";
    }

    void aClickActsAfterTheTypedNumber()
    {
        QFETCH(QString, press);
        CMainWindow* window = m_window.window();
        const bool lock = press == QLatin1String("lock");
        auto page = m_window.showSection(QStringLiteral("btnmike"), lock ? 2 : 0);
        m_rig->tick(2);
        m_rig->takeSent();

        // Maxima that let the levels through, and a microphone level above
        // the maximum about to be typed.
        auto enter = [window](const char* name, const QString& text) {
            auto* box = requireChild<QAbstractSpinBox>(window, name);
            box->setFocus();
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Enter);
        };
        enter("spinbox_music_max", QStringLiteral("0"));
        enter("spinbox_mike_max", QStringLiteral("6"));
        enter("spinBox_musicvol", QStringLiteral("-9"));
        enter("spinBox_mikevol", QStringLiteral("-5"));
        m_rig->tick(2);
        m_rig->takeSent();

        QAbstractSpinBox* box = nullptr;
        QWidget* target = nullptr;
        QPoint at;
        if (lock) {
            m_window.systemSetupTabs()->setCurrentIndex(2);
            QWidget* setup = m_window.systemSetupTabs()->currentWidget();
            requireChild<QCheckBox>(setup, "checkBox_10")->setChecked(true);
            requireChild<QLineEdit>(setup, "lineEdit")->setText(QStringLiteral("ab12"));
            box = requireChild<QAbstractSpinBox>(window, "spinBox_musicvol");
            target = requireChild<QPushButton>(setup, "btn_lock");
            at = target->rect().center();
        } else {
            box = requireChild<QAbstractSpinBox>(window, "spinbox_mike_max");
            target = requireChild<QAbstractSpinBox>(window, "spinBox_mikevol");
            at = upArrowOf(static_cast<QAbstractSpinBox*>(target));
        }
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, lock ? QStringLiteral("-4") : QStringLiteral("-10"));
        QCoreApplication::processEvents();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
        m_rig->tick(2);

        const QStringList sent = m_rig->takeSent();
        QVERIFY2(!sent.isEmpty(), "nothing sent");
        if (lock) {
            // Music volume -4 dB, then the lock with the music volume flag.
            QCOMPARE(sent.mid(0, 2), (QStringList{"70: 00 1a", "10: 00 01 61 62 31 32"}));
            requireChild<QCheckBox>(m_window.systemSetupTabs()->currentWidget(), "checkBox_10")->setChecked(false);
        } else {
            // The maximum (-10 dB) first; no level above it after.
            QCOMPARE(sent.first(), QStringLiteral("d1: 01 10"));
            for (const QString& frame : sent)
                if (frame.startsWith(QLatin1String("40: 01 ")))
                    QVERIFY2(frame.mid(7).toInt(nullptr, 16) <= 0x10, qPrintable(frame));
            QCOMPARE(static_cast<QAbstractSpinBox*>(target)->text(), QStringLiteral("-10dB"));
        }
    }

    // A number finer than the box's steps, taken by a press beside the box:
    // the box shows what the unit got.
    void aTakenNumberShowsWhatTheUnitGot_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("sent");
        QTest::newRow("music delay in half milliseconds") << "spinBox_music_delay" << "7.25" << "7.0毫秒"
                                                          << "c0: 04 0e";
        QTest::newRow("echo delay in 10 ms") << "spinBox_echo_delay" << "355" << "350毫秒" << "40: 22 23";
    }

    void aTakenNumberShowsWhatTheUnitGot()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, sent);
        auto* box = shownNamed<QAbstractSpinBox>(name);
        QVERIFY(box);
        m_rig->tick(2);
        m_rig->takeSent();

        typeInto(box, typed);
        QWidget* page = box->parentWidget();
        QPoint beside = box->geometry().bottomRight() + QPoint(8, 8);
        QVERIFY(!page->childAt(beside));
        QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, beside);
        QCOMPARE(box->text(), shown);
        m_rig->tick(2);
        QCOMPARE(m_rig->takeSent(), QStringList{sent});
    }

    // A number typed and not ended, then the paired slider's handle pressed
    // where the operator saw it and moved along the groove: the handle is
    // taken holding the typed number, the unit gets that number at once,
    // and the drag moves it from there by what the pointer moved; back at
    // the pixel it took hold at, it holds the typed number again.
    void aPressOnTheHandleWhereSeenMovesFromTheTypedNumber_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("steps"); // pixels right from the press
        QTest::newRow("music delay at 21 ms, 10 typed, left 30")
            << "spinBox_music_delay" << "sldr_music_delay" << "21" << "10" << QList<int>{-1, 0, -10, -20, -30};
        QTest::newRow("music volume on the strip, -20 typed, right 20")
            << "spinBox_musicvol" << "sldrmusicvol" << "-3" << "-20" << QList<int>{1, 0, 10, 20};
        QTest::newRow("microphone volume on the strip, pressed in place")
            << "spinBox_mikevol" << "sldrmikevol" << "-2" << "-12" << QList<int>{0};
    }

    void aPressOnTheHandleWhereSeenMovesFromTheTypedNumber()
    {
        QFETCH(QString, box);
        QFETCH(QString, slider);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QList<int>, steps);
        auto* spin = shownNamed<QAbstractSpinBox>(box);
        QVERIFY(spin);
        auto* fader = shownNamed<QSlider>(slider);
        QVERIFY(fader && seenByOperator(spin));
        typeInto(spin, start);
        QTest::keyClick(spin, Qt::Key_Enter);
        m_rig->tick(2);
        m_rig->takeSent();
        QVERIFY(waitForRepaint(fader)); // as the operator sees it
        const int startRaw = fader->value();
        const QPoint seen = sliderHandleRect(fader).center();

        typeInto(spin, typed);
        QCOMPARE(fader->value(), startRaw);
        QTest::mousePress(fader, Qt::LeftButton, Qt::NoModifier, seen);
        const int typedRaw = fader->value();
        QVERIFY(typedRaw != startRaw);
        const QStringList atPress = m_rig->takeSent();
        QCOMPARE(atPress.size(), 1);
        const QString prefix = atPress.first().left(atPress.first().size() - 2);
        QCOMPARE(atPress.first().right(2).toInt(nullptr, 16), typedRaw);

        const int heldAt = sliderHandleRect(fader).left();
        const int pixelsPerValue = qCeil(double(fader->width()) / (fader->maximum() - fader->minimum()));
        QStringList sent;
        int low = typedRaw, high = typedRaw;
        for (int step : steps) {
            QTest::mouseMove(fader, seen + QPoint(step, 0));
            // To the nearest pixel a value is drawn at, on the pointer's side.
            QVERIFY2(qAbs(sliderHandleRect(fader).left() - (heldAt + step)) <= pixelsPerValue / 2,
                     qPrintable(QString::number(sliderHandleRect(fader).left() - heldAt)));
            if (step == 0)
                QCOMPARE(fader->value(), typedRaw);
            else
                QVERIFY(step > 0 ? fader->value() >= typedRaw : fader->value() <= typedRaw);
            low = qMin(low, fader->value());
            high = qMax(high, fader->value());
            m_rig->tick();
            sent << m_rig->takeSent();
        }
        QTest::mouseRelease(fader, Qt::LeftButton, Qt::NoModifier, seen + QPoint(steps.last(), 0));
        m_rig->tick(2);
        sent << m_rig->takeSent();

        // Only this value was sent, and only what the drag went through.
        for (const QString& frame : sent) {
            QVERIFY2(frame.startsWith(prefix), qPrintable(frame));
            const int raw = frame.right(2).toInt(nullptr, 16);
            QVERIFY2(raw >= low && raw <= high, qPrintable(frame));
        }
        if (steps.last() == 0)
            QCOMPARE(sent, QStringList());
        else
            QCOMPARE(sent.last().right(2).toInt(nullptr, 16), fader->value());
        QVERIFY(steps.last() >= 0 ? fader->value() >= typedRaw : fader->value() < typedRaw);
    }
};

QTEST_MAIN(TestTypedValues)
#include "test_typedvalues.moc"
