#include <QtTest>

#include <QAbstractItemView>
#include <QComboBox>
#include <QSlider>

#include "controls/rawspinbox.h"
#include "device/programimage.h"
#include "device/unitblocks.h"
#include "levels/levelfixture.h"
#include "operatorinput.h"
#include "pages/levels/form3vol.h"
#include "shell/startup.h"

// The operator's mouse, wheel and keys count as edits whether or not the
// window is active: under a window manager the click that activates the
// window, and every click after a progress box closed, reach an inactive one.
class TestOperatorInput : public QObject, PageFixture<Form3Vol>
{
    Q_OBJECT

private:
    std::unique_ptr<QWidget> other;

    template<class W = QWidget>
    W* find(const QString& name) const
    {
        return requireChild<W>(page.get(), qPrintable(name));
    }

    // Another window takes the activation; the page's window keeps whatever
    // focus child it had, and Qt reports no focus widget in it.
    bool deactivatePage()
    {
        other = std::make_unique<QWidget>();
        other->resize(100, 100);
        other->show();
        other->activateWindow();
        return QTest::qWaitForWindowActive(other.get()) && !page->isActiveWindow();
    }

    // A click on the fader's groove near its top end, away from the handle.
    static void clickGroove(QSlider* slider)
    {
        const QPoint at = slider->orientation() == Qt::Horizontal ? QPoint(slider->width() - 3, slider->height() / 2)
                                                                  : QPoint(slider->width() / 2, 3);
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, at);
    }

    static QString frame(const char* group, int value)
    {
        return QStringLiteral("%1 %2").arg(QLatin1String(group)).arg(value, 2, 16, QLatin1Char('0'));
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        buildPage();
        rig->takeSent();
    }

    void cleanup()
    {
        other.reset();
        dropPage();
    }

    void inputToAnInactiveWindowIsSent_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("input");

        for (const char* control : {"sldrmusicvol", "spinBox_musicvol"})
            for (const char* input : {"click", "wheel", "key"})
                QTest::addRow("%s %s", control, input) << control << input;
        // The list's click is a pick from its pop-up: below.
        QTest::newRow("comboBox_FBX wheel") << "comboBox_FBX" << "wheel";
        QTest::newRow("comboBox_FBX key") << "comboBox_FBX" << "key";
    }

    // One edit each: it moves the control, its pair shows the same value,
    // and that value goes to the unit once.
    void inputToAnInactiveWindowIsSent()
    {
        QFETCH(QString, control);
        QFETCH(QString, input);
        auto* fader = find<QSlider>("sldrmusicvol");
        auto* box = find<CRawDoubleSpinBox>("spinBox_musicvol");
        auto* list = find<QComboBox>("comboBox_FBX");
        QWidget* w = find(control);
        const bool isList = w == list;
        QVERIFY(deactivatePage());

        if (input == "click") {
            if (w == fader)
                clickGroove(fader);
            else
                clickUpArrow(box);
        } else if (input == "wheel") {
            wheelOver(w, isList ? -1 : 1);
        } else {
            QTest::keyClick(w, isList ? Qt::Key_Down : Qt::Key_Up);
        }
        QVERIFY(!page->isActiveWindow());

        rig->tick(3);
        if (isList) {
            QCOMPARE(list->currentIndex(), 1);
            QCOMPARE(rig->takeSent(), QStringList{frame("40: 05", 1)});
        } else {
            QVERIFY(fader->value() != 21);
            QCOMPARE(box->raw(), fader->value());
            QCOMPARE(rig->takeSent(), QStringList{frame("70: 00", fader->value())});
        }
    }

    // Held on the spin box's arrow or the fader's groove, the control steps
    // on its own timer: every step is the operator's, the last one is sent.
    void heldButtonRepeats_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("box") << "spinBox_musicvol";
        QTest::newRow("fader") << "sldrmusicvol";
    }

    void heldButtonRepeats()
    {
        QFETCH(QString, control);
        auto* fader = find<QSlider>("sldrmusicvol");
        auto* box = find<CRawDoubleSpinBox>("spinBox_musicvol");
        fader->setValue(0); // room to step, set by code: no edit
        box->setRaw(0);
        QVERIFY(deactivatePage());
        QWidget* w = find(control);
        const QPoint at = w == box ? upArrowOf(box) : QPoint(fader->width() - 3, fader->height() / 2);
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at);
        // Held, the control steps on by itself.
        QTRY_VERIFY2(fader->value() > (w == box ? 1 : 10), qPrintable(QString::number(fader->value())));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(int(box->raw()), fader->value());
        rig->tick(3);
        const QStringList sent = rig->takeSent();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last(), frame("70: 00", fader->value()));
    }

    // The same list picked from its pop-up: the pop-up is a window of its own.
    void pickFromAListOfAnInactiveWindow()
    {
        auto* combo = find<QComboBox>("comboBox_FBX");
        QVERIFY(deactivatePage());
        QTest::mouseClick(combo, Qt::LeftButton);
        QAbstractItemView* view = combo->view();
        QTRY_VERIFY(view->isVisible());
        // A release too soon after the pop-up opened is taken as the opening
        // click's: the operator clicks the item again until the pop-up takes it.
        const QRect item = view->visualRect(view->model()->index(2, 0));
        QTRY_VERIFY([&] {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
            return !view->isVisible();
        }());
        QCOMPARE(combo->currentIndex(), 2);
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList{"40: 05 02"});
    }

    // What the program sets into the control the operator last used is no
    // edit, while the window is inactive as while it is active.
    void programSetsIntoTheFocusChildCountNothing()
    {
        auto* fader = find<QSlider>("sldrmusicvol");
        clickGroove(fader);
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList{frame("70: 00", fader->value())});
        QVERIFY(deactivatePage());
        QCOMPARE(fader->window()->focusWidget(), fader);

        g_programImage.setByte(ProgramImage::musicVolume, 12);
        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        rig->broadcastFromWorker(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(fader->value(), 12);
        fader->setValue(5); // a value set by code, outside any input
        rig->broadcast(REFRESH_MAX_LEVEL, 3, 1);
        QCOMPARE(fader->value(), 3);
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList());
    }
};

QTEST_MAIN(TestOperatorInput)
#include "test_operatorinput.moc"
