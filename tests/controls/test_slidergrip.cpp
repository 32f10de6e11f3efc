#include <QtTest>

#include <QSlider>
#include <QSpinBox>

#include "controls/slidergrip.h"
#include "repaint.h"

namespace {

int along(const QSlider* slider, QPoint p) { return slider->orientation() == Qt::Horizontal ? p.x() : p.y(); }
QPoint alongBy(const QSlider* slider, int d) { return slider->orientation() == Qt::Horizontal ? QPoint(d, 0) : QPoint(0, d); }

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
        QTest::newRow("typed lower, up 1, back, up 1, 3, 10") << Qt::Vertical << 230 << 90 << QList<int>{-1, 0, -1, -3, -10};
        QTest::newRow("typed lower, down 30 in steps") << Qt::Vertical << 200 << 90 << QList<int>{5, 10, 20, 30};
        QTest::newRow("typed higher, down 1 and back") << Qt::Vertical << 40 << 251 << QList<int>{1, 0};
        QTest::newRow("typed, pressed in place") << Qt::Vertical << 160 << 120 << QList<int>{};
        QTest::newRow("typed lower, left 30") << Qt::Horizontal << 142 << 120 << QList<int>{-10, -20, -30};
        QTest::newRow("typed higher, right 1 and back") << Qt::Horizontal << 10 << 200 << QList<int>{1, 0};
        QTest::newRow("nothing typed, up 1 and back") << Qt::Vertical << 121 << -1 << QList<int>{-1, 0};
    }

    void aPressWhereTheHandleWasSeenMovesItFromWhereItIs()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, start);
        QFETCH(int, typed);
        QFETCH(QList<int>, steps);
        m_slider->setOrientation(orientation);
        m_slider->setGeometry(orientation == Qt::Vertical ? QRect(20, 20, 30, 200) : QRect(20, 20, 260, 30));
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
            if (step == 0)
                QCOMPARE(m_slider->value(), held);
            else
                QCOMPARE(along(m_slider, sliderHandleRect(m_slider).topLeft()), along(m_slider, heldHandle.topLeft()) + step);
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

    // A press in the groove, away from the handle as it was seen, pages
    // toward the pointer from the typed number, as it always has.
    void aPressInTheGrooveStillPages()
    {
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
