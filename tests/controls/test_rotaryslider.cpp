/*
 * Qt Test suite for QRotarySlider that drives a knob with synthetic events and checks the
 * resulting value, angle and picture. Its checks cover how value, range and scaleMode give the
 * knob angle, and how drags step the value by the dominant axis and clamp it. They also cover what
 * a release at a new or the same point does, how hiding ends a drag, that both wheel axes turn the
 * knob, and that painting follows value and enabled state. Mouse events go through sendMouse,
 * which delivers them synchronously, so each check reads the value immediately after the event
 * with no event loop.
 */
#include <QMouseEvent>
#include <QWheelEvent>
#include <QSignalSpy>
#include <QtTest>

#include "controls/rotaryslider.h"

namespace {

// Builds the event with both the local point and its global mapping and delivers it at once
// through sendEvent. The button is the one that changed, and buttons is the held set after the
// event.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

}  // namespace

class TestRotarySlider : public QObject {
    Q_OBJECT
private slots:
    void angle_data();
    void angle();
    void drag_data();
    void drag();
    void dragStepsFromPreviousPosition();
    void releaseAtPressPointKeepsValue();
    void aHiddenKnobLetsGo();
    void wheelTurnsKnob_data();
    void wheelTurnsKnob();
    void paintsWithOrWithoutSkin();
};

// Unscaled rows sweep 270 degrees over the full range, so 30 of 0..60 gives 135. Scaled rows sweep
// an arc proportional to the range width, truncated to whole degrees.
void TestRotarySlider::angle_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("scaleMode");
    QTest::addColumn<int>("value");
    QTest::addColumn<double>("angle");

    QTest::newRow("half of 0..60") << 0 << 60 << 0 << 30 << 135.0;
    QTest::newRow("bottom") << 0 << 60 << 0 << 0 << 0.0;
    QTest::newRow("top") << 0 << 60 << 4 << 60 << 270.0;
    QTest::newRow("negative minimum") << -10 << 10 << 0 << 0 << 135.0;
    // 40 * 270 / 60 = 180, so the top of 0..40 sits at 180 degrees instead of the full 270.
    QTest::newRow("scaled 0..40 top") << 0 << 40 << 10 << 40 << 180.0;
    QTest::newRow("scaled 0..60 top") << 0 << 60 << 30 << 60 << 270.0;
    QTest::newRow("scaled 0..50 half") << 0 << 50 << 5 << 25 << 112.5;  // 50 * 270 / 60 = 225
    QTest::newRow("scaled truncates factor") << 0 << 7 << 5 << 7 << 31.0;  // 7 * 270 / 60 = 31.5 -> 31
    // A zero-width range gives angle 0 in both modes rather than dividing by the width.
    QTest::newRow("empty range") << 5 << 5 << 0 << 5 << 0.0;
    QTest::newRow("empty range scaled") << 5 << 5 << 10 << 5 << 0.0;
}

void TestRotarySlider::angle()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, scaleMode);
    QFETCH(int, value);
    QFETCH(double, angle);

    QRotarySlider knob;
    // The range is set before the value so the value is clamped to the row's range, not the
    // slider's default one.
    knob.setRange(minimum, maximum);
    knob.scaleMode = quint8(scaleMode);
    knob.setValue(value);
    QCOMPARE(knob.valueAngle(), angle);
}

// Press at (50, 50), one move by (dx, dy), release there.
void TestRotarySlider::drag_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("expected");

    QTest::newRow("right 3, down 1 raises 3") << 0 << 60 << 30 << 3 << 1 << 33;
    QTest::newRow("right 1, down 3 lowers 3") << 0 << 60 << 30 << 1 << 3 << 27;
    QTest::newRow("right 2, up 2 counts as horizontal") << 0 << 60 << 30 << 2 << -2 << 32;
    QTest::newRow("up 5 raises 5") << 0 << 60 << 30 << 0 << -5 << 35;
    QTest::newRow("left 4 lowers 4") << 0 << 60 << 30 << -4 << 0 << 26;
    // On 0..10 the step is halved: 3 pixels give 1 and a single pixel gives 0.
    QTest::newRow("small range halves the step") << 0 << 10 << 5 << 3 << 0 << 6;
    QTest::newRow("small range, 1 pixel does nothing") << 0 << 10 << 5 << 1 << 0 << 5;
    QTest::newRow("stops at the maximum") << 0 << 60 << 58 << 10 << 0 << 60;
    QTest::newRow("stops at 0") << 0 << 60 << 2 << -10 << 0 << 0;
    // With a minimum of -10 the row still expects the drag to stop at 0.
    QTest::newRow("stops at 0 below a negative minimum") << -10 << 60 << 2 << -10 << 0 << 0;
}

void TestRotarySlider::drag()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, expected);

    QRotarySlider knob;
    // The knob is sized so the press point (50, 50) and every move target lie inside it.
    knob.resize(96, 96);
    knob.setRange(minimum, maximum);
    knob.setValue(start);
    QSignalSpy moved(&knob, &QAbstractSlider::sliderMoved);

    const QPoint press(50, 50);
    const QPoint to = press + QPoint(dx, dy);
    sendMouse(&knob, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton);
    QVERIFY(knob.isSliderDown());
    sendMouse(&knob, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(knob.value(), expected);
    sendMouse(&knob, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(knob.value(), expected);
    QVERIFY(!knob.isSliderDown());
    // sliderMoved must fire exactly when the drag changed the value, and never for a move that
    // left it unchanged.
    QCOMPARE(moved.isEmpty(), expected == start);
}

// Each move steps from the previous position, not from the press point: two 4-pixel moves take 10
// to 18.
void TestRotarySlider::dragStepsFromPreviousPosition()
{
    QRotarySlider knob;
    knob.setRange(0, 60);
    knob.setValue(10);
    sendMouse(&knob, QEvent::MouseButtonPress, {40, 40}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&knob, QEvent::MouseMove, {44, 40}, Qt::NoButton, Qt::LeftButton);
    sendMouse(&knob, QEvent::MouseMove, {48, 40}, Qt::NoButton, Qt::LeftButton);
    QCOMPARE(knob.value(), 18);
    // The release point is two pixels further down than the last move.
    sendMouse(&knob, QEvent::MouseButtonRelease, {48, 42}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(knob.value(), 16);
    QCOMPARE(knob.lastX, 48);
    QCOMPARE(knob.lastY, 42);
}

// Pressing and releasing at one point must emit no valueChanged at all.
void TestRotarySlider::releaseAtPressPointKeepsValue()
{
    QRotarySlider knob;
    knob.setRange(0, 60);
    knob.setValue(17);
    QSignalSpy changed(&knob, &QAbstractSlider::valueChanged);
    sendMouse(&knob, QEvent::MouseButtonPress, {30, 60}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&knob, QEvent::MouseButtonRelease, {30, 60}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(knob.value(), 17);
    QVERIFY(changed.isEmpty());
}

// Hidden with its page while turned, a knob lets go: the moves and the
// release after that turn nothing.
void TestRotarySlider::aHiddenKnobLetsGo()
{
    QRotarySlider knob;
    knob.resize(100, 100);
    knob.setRange(0, 60);
    knob.setValue(17);
    // The knob is shown first so that hide() is a real transition from visible to hidden.
    knob.show();
    sendMouse(&knob, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(&knob, QEvent::MouseMove, {50, 40}, Qt::NoButton, Qt::LeftButton);
    const int turned = knob.value();
    QVERIFY(turned > 17);
    knob.hide();
    QVERIFY(!knob.isSliderDown());
    sendMouse(&knob, QEvent::MouseMove, {50, 10}, Qt::NoButton, Qt::LeftButton);
    sendMouse(&knob, QEvent::MouseButtonRelease, {50, 10}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(knob.value(), turned);
}

// Mice with a horizontal wheel report only angleDelta().x().
void TestRotarySlider::wheelTurnsKnob_data()
{
    QTest::addColumn<QPoint>("angleDelta");
    QTest::newRow("vertical wheel") << QPoint(0, 120);
    QTest::newRow("horizontal wheel") << QPoint(120, 0);
}

void TestRotarySlider::wheelTurnsKnob()
{
    QFETCH(QPoint, angleDelta);

    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(30);
    const QPointF pos(48, 48);
    // An angle delta of 120 is one standard wheel notch in Qt's eighths of a degree; the pixel
    // delta is left empty. Only a change is checked, not its direction.
    QWheelEvent e(pos, knob.mapToGlobal(pos), QPoint(), angleDelta, Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&knob, &e);
    QVERIFY(knob.value() != 30);
}

// The skin images may or may not be built in; the knob must paint either way,
// and its picture must follow the value.
void TestRotarySlider::paintsWithOrWithoutSkin()
{
    QRotarySlider knob;
    knob.resize(96, 96);
    knob.setRange(0, 60);
    knob.setValue(0);
    const QImage low = knob.grab().toImage();
    knob.setValue(60);
    const QImage high = knob.grab().toImage();
    knob.setEnabled(false);
    const QImage disabled = knob.grab().toImage();
    QCOMPARE(low.size(), QSize(96, 96));
    QVERIFY(low != high);
    QVERIFY(high != disabled);
}

// QTEST_MAIN creates the QApplication that widget construction and painting need.
QTEST_MAIN(TestRotarySlider)
#include "test_rotaryslider.moc"
