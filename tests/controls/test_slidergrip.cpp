#include <QtTest>

#include <QSlider>
#include <QSpinBox>

#include "controls/slidergrip.h"
#include "repaint.h"

namespace {

int along(const QSlider* slider, QPoint p) { return slider->orientation() == Qt::Horizontal ? p.x() : p.y(); }
QPoint alongBy(const QSlider* slider, int d)
{
    return slider->orientation() == Qt::Horizontal ? QPoint(d, 0) : QPoint(0, d);
}

} // namespace

// A slider and the box that shows its value, as the pages pair them: a
// number typed into the box is taken as the box loses the focus, which a
// press on the slider takes, so the handle moves before the press arrives.
class TestSliderGrip : public QObject
{
    Q_OBJECT

private:
    QWidget m_window;
    QSlider* m_slider = nullptr;
    QSpinBox* m_box = nullptr;

    // Lets the slider paint what it holds, as the operator sees it.
    bool seen() { return waitForRepaint(m_slider); }

private slots:
    void initTestCase()
    {
        keepSliderGrips();
        m_window.resize(400, 300);
        m_slider = new QSlider(&m_window);
        m_slider->setRange(0, 300);
        m_slider->setPageStep(10);
        m_box = new QSpinBox(&m_window);
        m_box->setRange(0, 300);
        m_box->setKeyboardTracking(false);
        m_box->setGeometry(300, 10, 80, 24);
        connect(m_box, &QSpinBox::valueChanged, m_slider, &QSlider::setValue);
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }

    // The slider's values from a press where the handle was seen and the
    // pointer's steps along the groove after it. Back at the pixel it took
    // hold at, the handle holds the value it held then; elsewhere it is as
    // far from there as the pointer.
    void aPressWhereTheHandleWasSeenMovesItFromWhereItIs_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("typed"); // -1: nothing typed
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QString>("styleSheet");
        QTest::newRow("typed lower, up 1, back, up 1, 3, 10")
            << Qt::Vertical << 230 << 90 << QList<int>{-1, 0, -1, -3, -10} << QString();
        QTest::newRow("typed lower, down 30 in steps")
            << Qt::Vertical << 200 << 90 << QList<int>{5, 10, 20, 30} << QString();
        QTest::newRow("typed higher, down 1 and back") << Qt::Vertical << 40 << 251 << QList<int>{1, 0} << QString();
        QTest::newRow("typed, pressed in place") << Qt::Vertical << 160 << 120 << QList<int>{} << QString();
        QTest::newRow("typed lower, left 30") << Qt::Horizontal << 142 << 120 << QList<int>{-10, -20, -30} << QString();
        QTest::newRow("typed higher, right 1 and back") << Qt::Horizontal << 10 << 200 << QList<int>{1, 0} << QString();
        // The strip's faders draw their handle past the groove's ends.
        const QString strip = QStringLiteral("QSlider::groove:horizontal { background: black; }"
                                             "QSlider::handle:horizontal { left: -5px; right: -5px; width: 32px;"
                                             " background: gray; }");
        QTest::newRow("drawn past the groove, right 1, back, right 10 and 20")
            << Qt::Horizontal << 18 << 6 << QList<int>{1, 0, 10, 20} << strip;
        QTest::newRow("drawn past the groove, left 1, back, left 7")
            << Qt::Horizontal << 4 << 25 << QList<int>{-1, 0, -7} << strip;
        QTest::newRow("nothing typed, up 1 and back") << Qt::Vertical << 121 << -1 << QList<int>{-1, 0} << QString();
    }

    void aPressWhereTheHandleWasSeenMovesItFromWhereItIs()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, start);
        QFETCH(int, typed);
        QFETCH(QList<int>, steps);
        QFETCH(QString, styleSheet);
        m_slider->setStyleSheet(styleSheet);
        m_slider->setRange(0, styleSheet.isEmpty() ? 300 : 30);
        m_slider->setOrientation(orientation);
        m_slider->setGeometry(orientation == Qt::Vertical ? QRect(20, 20, 30, 200)
                                  : styleSheet.isEmpty()  ? QRect(20, 20, 260, 30)
                                                          : QRect(20, 20, 94, 27));
        m_slider->setValue(start);
        m_box->setValue(start);
        QVERIFY(seen());
        const QRect seenHandle = sliderHandleRect(m_slider);
        const QPoint grip = seenHandle.center() + QPoint(1, 1);
        if (typed >= 0) {
            m_box->setFocus();
            m_box->selectAll();
            QTest::keyClicks(m_box, QString::number(typed));
            QCOMPARE(m_slider->value(), start);
        }
        QSignalSpy values(m_slider, &QSlider::valueChanged);

        QTest::mousePress(m_slider, Qt::LeftButton, Qt::NoModifier, grip);
        const int held = typed >= 0 ? typed : start;
        QCOMPARE(m_slider->value(), held);
        QVERIFY(m_slider->isSliderDown());
        const QRect heldHandle = sliderHandleRect(m_slider);
        // What the slider holds after each step, the typed number first.
        QList<int> heldThen;
        if (typed >= 0)
            heldThen << typed;
        for (int step : steps) {
            QVERIFY(seen());
            QTest::mouseMove(m_slider, grip + alongBy(m_slider, step));
            // As far as the pointer, to the value drawn nearest there.
            const int want = along(m_slider, heldHandle.topLeft()) + step;
            const int drawn = along(m_slider, sliderHandleRect(m_slider).topLeft());
            for (int v = m_slider->minimum(); v <= m_slider->maximum(); ++v)
                QVERIFY2(qAbs(along(m_slider, sliderHandleRect(m_slider, v).topLeft()) - want) >= qAbs(drawn - want),
                         qPrintable(QStringLiteral("%1 is drawn nearer").arg(v)));
            QVERIFY((drawn - along(m_slider, heldHandle.topLeft())) * step >= 0);
            if (step == 0)
                QCOMPARE(m_slider->value(), held);
            if (m_slider->value() != (heldThen.isEmpty() ? start : heldThen.last()))
                heldThen << m_slider->value();
        }
        const QPoint last = grip + alongBy(m_slider, steps.isEmpty() ? 0 : steps.last());
        QTest::mouseRelease(m_slider, Qt::LeftButton, Qt::NoModifier, last);
        QVERIFY(!m_slider->isSliderDown());

        // Nothing else came between: no value of the handle as it was seen.
        QList<int> got;
        for (const QList<QVariant>& v : values)
            got << v.at(0).toInt();
        QCOMPARE(got, heldThen);
    }

    // The typed number brings the handle under the pointer, where the
    // operator saw the groove: the press has nothing left to page and takes
    // nothing, so the moves that follow change nothing either.
    void aPressWhereTheGrooveWasSeenDoesNotTakeAHandleMovedThere()
    {
        m_slider->setStyleSheet(QString());
        m_slider->setRange(0, 300);
        m_slider->setOrientation(Qt::Vertical);
        m_slider->setGeometry(20, 20, 30, 200);
        m_slider->setValue(200);
        m_box->setValue(200);
        QVERIFY(seen());
        const QPoint at = sliderHandleRect(m_slider, 90).center();
        QVERIFY(!sliderHandleRect(m_slider).contains(at));
        m_box->setFocus();
        m_box->selectAll();
        QTest::keyClicks(m_box, QStringLiteral("90"));
        QSignalSpy values(m_slider, &QSlider::valueChanged);

        QTest::mousePress(m_slider, Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!m_slider->isSliderDown());
        QVERIFY(seen());
        QTest::mouseMove(m_slider, at + QPoint(0, 1));
        QTest::mouseMove(m_slider, at + QPoint(0, 20));
        QTest::mouseRelease(m_slider, Qt::LeftButton, Qt::NoModifier, at + QPoint(0, 20));
        QCOMPARE(values.count(), 1);
        QCOMPARE(m_slider->value(), 90);
    }

    // A hold ends when the slider is hidden, or when its page ends it: the
    // moves and the release after that change nothing.
    void aHoldEndsWhenTheSliderIsHiddenOrItsPageEndsIt_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("hidden with its page") << true;
        QTest::newRow("ended by its page") << false;
    }

    void aHoldEndsWhenTheSliderIsHiddenOrItsPageEndsIt()
    {
        QFETCH(bool, hide);
        QWidget page(&m_window);
        page.setGeometry(0, 0, 100, 260);
        auto* slider = new QSlider(&page);
        slider->setRange(0, 300);
        slider->setGeometry(20, 20, 30, 200);
        slider->setValue(150);
        page.show();
        QVERIFY(waitForRepaint(slider));
        const QPoint grip = sliderHandleRect(slider).center();
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(slider, grip + QPoint(0, 10));
        const int held = slider->value();
        QVERIFY(held < 150 && slider->isSliderDown());
        QSignalSpy released(slider, &QSlider::sliderReleased);

        if (hide)
            page.hide();
        else
            endSliderDrag(&page);
        QVERIFY(!slider->isSliderDown());
        QCOMPARE(released.count(), 1);
        QTest::mouseMove(slider, grip + QPoint(0, 30));
        QTest::mouseMove(slider, grip);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, grip);
        QCOMPARE(slider->value(), held);
        QCOMPARE(released.count(), 1);
    }

    // A press in the groove, away from the handle as it was seen, pages
    // toward the pointer from the typed number, as it always has.
    void aPressInTheGrooveStillPages()
    {
        m_slider->setStyleSheet(QString());
        m_slider->setRange(0, 300);
        m_slider->setOrientation(Qt::Vertical);
        m_slider->setGeometry(20, 20, 30, 200);
        m_slider->setValue(150);
        m_box->setValue(150);
        QVERIFY(seen());
        const QPoint below = sliderHandleRect(m_slider).center() + QPoint(0, 60);
        m_box->setFocus();
        m_box->selectAll();
        QTest::keyClicks(m_box, QStringLiteral("160"));
        QTest::mousePress(m_slider, Qt::LeftButton, Qt::NoModifier, below);
        QTest::mouseRelease(m_slider, Qt::LeftButton, Qt::NoModifier, below);
        QCOMPARE(m_slider->value(), 150);
    }
};

QTEST_MAIN(TestSliderGrip)
#include "test_slidergrip.moc"
