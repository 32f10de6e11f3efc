/*
 * Qt Test cases for the two compressor views. Data-driven rows set public fields or send synthetic
 * mouse events, then compare the fields, the geometry from computeGeometry, or pixels of a grabbed
 * image. The curve view keeps its knee on the line x + y = 150 and its ratio handle at x 150. The
 * multi-point view starts from six built points, which drags may move only within limits set by
 * their neighbours.
 */
#include <QMouseEvent>
#include <QtTest>

#include "controls/compressorcur.h"
#include "controls/mikemultcomp.h"

namespace {

void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    // sendEvent delivers synchronously, so the fields can be checked right after the call; the
    // global position is mapped from the widget's own.
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Left press at `from`, one move to `to`, no release.
void pressAndMove(QWidget* w, QPoint from, QPoint to)
{
    sendMouse(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    sendMouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

}  // namespace

class TestCompressorViews : public QObject {
    Q_OBJECT
private slots:
    void curveGeometry_data();
    void curveGeometry();
    void curveKneeDrag_data();
    void curveKneeDrag();
    void curveRatioDrag_data();
    void curveRatioDrag();
    void curvePressMissesSelectNothing_data();
    void curvePressMissesSelectNothing();
    void curveReleaseAndPaint();

    void multPointDrag_data();
    void multPointDrag();
    void multPressBetweenPointsMovesNothing();
    void multLaterPointWinsOverlap();
    void multResetAndPaint();
};

// ---- CompressorCur --------------------------------------------------------

void TestCompressorViews::curveGeometry_data()
{
    QTest::addColumn<float>("threshold");
    QTest::addColumn<int>("ratioIndex");
    QTest::addColumn<int>("ratioEnabled");
    QTest::addColumn<QPoint>("knee");
    QTest::addColumn<QPoint>("handle");

    // The rows fit knee x = 100 + 2.5 * threshold, and a handle height of kneeY - kneeY / 2^(index
    // + 1) when the ratio is on. At threshold -20 with index 1, the knee is (50, 100) and 100 -
    // 100 / 4 gives 75. With the ratio off, the handle stays at the knee height.
    QTest::newRow("built, flat") << 10.0f << 0 << 0 << QPoint(125, 25) << QPoint(150, 25);
    QTest::newRow("built, 2:1") << 10.0f << 0 << 1 << QPoint(125, 25) << QPoint(150, 12);
    QTest::newRow("minimum, 4:1") << -20.0f << 1 << 1 << QPoint(50, 100) << QPoint(150, 75);
    QTest::newRow("maximum, 128:1") << 16.0f << 6 << 1 << QPoint(140, 10) << QPoint(150, 9);
    // Index 9 is treated as index 6, so 100 - 100 / 128 rounds down to 99.
    QTest::newRow("index above 6 is 128:1") << -20.0f << 9 << 1 << QPoint(50, 100) << QPoint(150, 99);
}

void TestCompressorViews::curveGeometry()
{
    QFETCH(float, threshold);
    QFETCH(int, ratioIndex);
    QFETCH(int, ratioEnabled);
    QFETCH(QPoint, knee);
    QFETCH(QPoint, handle);

    CompressorCur cur;
    cur.threshold = threshold;
    cur.ratioIndex = quint8(ratioIndex);
    cur.ratioEnabled = quint8(ratioEnabled);
    cur.computeGeometry();
    QCOMPARE(QPoint(cur.kneeX, cur.kneeY), knee);
    QCOMPARE(QPoint(cur.handleX, cur.handleY), handle);
}

// Grab the knee of the built curve at (125, 25) and move.
void TestCompressorViews::curveKneeDrag_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<float>("threshold");
    QTest::addColumn<int>("kneeX");

    // These rows fit threshold = (50 - y) / 2.5, clamped to -20..16: the mid move to y 30 gives 8
    // dB and a knee x of 120.
    QTest::newRow("to 0 dB") << QPoint(100, 50) << 0.0f << 100;
    QTest::newRow("only the height counts") << QPoint(10, 50) << -20.0f << 50;  // y raised to 126 - 10
    QTest::newRow("top stops at the maximum") << QPoint(140, -40) << 16.0f << 140;
    QTest::newRow("bottom stops at the minimum") << QPoint(60, 400) << -20.0f << 50;
    QTest::newRow("mid") << QPoint(120, 30) << 8.0f << 120;
}

void TestCompressorViews::curveKneeDrag()
{
    QFETCH(QPoint, to);
    QFETCH(float, threshold);
    QFETCH(int, kneeX);

    CompressorCur cur;
    cur.ratioEnabled = 1;
    // Starts at -1 so that the later check for 0 proves the press wrote it.
    cur.lastSelected = -1;
    pressAndMove(&cur, {125, 25}, to);
    QCOMPARE(cur.selected, qint8(0));
    QCOMPARE(cur.threshold, threshold);
    QCOMPARE(cur.lastSelected, qint8(0));
    QCOMPARE(cur.changed, quint8(10));
    cur.computeGeometry();
    QCOMPARE(cur.kneeX, kneeX);
    // Moving the knee leaves the ratio index as it was.
    QCOMPARE(cur.ratioIndex, quint8(0));
}

// Knee at (125, 25): the handle heights of the slopes are 25 - 25 / 2^(k+1).
void TestCompressorViews::curveRatioDrag_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("ratioIndex");

    // The rows fit choosing the largest index k whose height 25 - 25 / 2^(k+1) is at most y, or 0
    // when none is. y 24 lies between 23.4 for k 3 and 24.2 for k 4, so the result is 3.
    QTest::newRow("above every slope") << 5 << 0;
    QTest::newRow("at 2:1") << 13 << 0;
    QTest::newRow("4:1") << 19 << 1;
    QTest::newRow("16:1") << 24 << 3;
    QTest::newRow("far below is 128:1") << 140 << 6;
}

void TestCompressorViews::curveRatioDrag()
{
    QFETCH(int, y);
    QFETCH(int, ratioIndex);

    CompressorCur cur;
    cur.ratioEnabled = 1;
    // Index 2 places the handle at (150, 21), the height 25 - 25 / 8 rounded down.
    cur.ratioIndex = 2;
    cur.lastSelected = -1;
    cur.computeGeometry();
    // A press 2 pixels left of and 1 below the handle still grabs it, so the hit test allows a
    // small margin.
    pressAndMove(&cur, {cur.handleX - 2, cur.handleY + 1}, {150, y});
    QCOMPARE(cur.selected, qint8(1));
    QCOMPARE(cur.ratioIndex, quint8(ratioIndex));
    QCOMPARE(cur.lastSelected, qint8(1));
    // A ratio drag leaves the threshold at its built 10.
    QCOMPARE(cur.threshold, 10.0f);
}

void TestCompressorViews::curvePressMissesSelectNothing_data()
{
    QTest::addColumn<int>("ratioEnabled");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("button");

    QTest::newRow("empty area") << 1 << QPoint(60, 60) << int(Qt::LeftButton);
    // Presses where the 2:1 handle would lie, but with the ratio off there is nothing to grab.
    QTest::newRow("right edge without ratio handle") << 0 << QPoint(150, 12) << int(Qt::LeftButton);
    QTest::newRow("right button on the knee") << 1 << QPoint(125, 25) << int(Qt::RightButton);
}

void TestCompressorViews::curvePressMissesSelectNothing()
{
    QFETCH(int, ratioEnabled);
    QFETCH(QPoint, press);
    QFETCH(int, button);

    CompressorCur cur;
    cur.ratioEnabled = quint8(ratioEnabled);
    const auto b = Qt::MouseButton(button);
    sendMouse(&cur, QEvent::MouseButtonPress, press, b, b);
    // The move after a missed press checks that a miss also leaves later drags without effect.
    sendMouse(&cur, QEvent::MouseMove, {100, 100}, Qt::NoButton, b);
    QCOMPARE(cur.selected, qint8(-1));
    QCOMPARE(cur.threshold, 10.0f);
    QCOMPARE(cur.ratioIndex, quint8(0));
    QCOMPARE(cur.changed, quint8(0));
    // A miss leaves lastSelected at 0 here.
    QCOMPARE(cur.lastSelected, qint8(0));
}

void TestCompressorViews::curveReleaseAndPaint()
{
    CompressorCur cur;
    // Sizing the widget first makes the cache and the grabbed image 150 x 150.
    cur.resize(150, 150);
    pressAndMove(&cur, {125, 25}, {100, 50});
    sendMouse(&cur, QEvent::MouseButtonRelease, {100, 50}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(cur.selected, qint8(-1));
    // A later move without a grabbed handle changes nothing.
    sendMouse(&cur, QEvent::MouseMove, {100, 120}, Qt::NoButton, Qt::LeftButton);
    // Still the 0 dB from the drag to (100, 50).
    QCOMPARE(cur.threshold, 0.0f);

    const QImage shot = cur.grab().toImage();
    QCOMPARE(cur.cache.size(), QSize(150, 150));
    QCOMPARE(shot.pixelColor(40, 70), QColor(Qt::black));  // background
    const QColor onCurve = shot.pixelColor(30, 119);        // on the 2-pixel diagonal
    QVERIFY(onCurve.green() > 150 && onCurve.red() < 100);
    const QColor flatPart = shot.pixelColor(110, 49);  // right of the knee at (100, 50)
    QVERIFY(flatPart.green() > 150);
}

// ---- MikeMultComp ---------------------------------------------------------

// Built points: (30,162) (60,132) (90,102) (120,72) (150,42) (192,0).
void TestCompressorViews::multPointDrag_data()
{
    QTest::addColumn<int>("point");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("expected");

    // Each row moves one point and expects it clamped. P2 moved up at x 110 stops at y 72: the
    // line x + y = 168 would allow 58, but P3's height of 72 is the tighter bound. At x 90 the
    // line's 78 is tighter.
    QTest::newRow("P2 right stops 2 left of P3") << 2 << QPoint(300, 102) << QPoint(118, 102);
    QTest::newRow("P2 left stops 2 right of P1") << 2 << QPoint(10, 140) << QPoint(62, 130);
    QTest::newRow("P2 down stops 2 above P1") << 2 << QPoint(90, 300) << QPoint(90, 130);
    QTest::newRow("P2 up stops at the line x + y = 168") << 2 << QPoint(90, 0) << QPoint(90, 78);
    QTest::newRow("P2 up stops at the height of P3") << 2 << QPoint(110, 0) << QPoint(110, 72);
    QTest::newRow("P2 free move") << 2 << QPoint(100, 110) << QPoint(100, 110);
    QTest::newRow("P5 up stops at 0") << 5 << QPoint(192, -50) << QPoint(192, 0);
    QTest::newRow("P5 down stops at the height of P4") << 5 << QPoint(100, 300) << QPoint(192, 42);
    QTest::newRow("P5 keeps x 192") << 5 << QPoint(170, 20) << QPoint(192, 20);
    // P0 keeps an x of at least 2 and a y of at most 192.
    QTest::newRow("P0 to x 0 goes to x 2") << 0 << QPoint(0, 170) << QPoint(2, 170);
    QTest::newRow("P0 beyond the left edge and bottom") << 0 << QPoint(-20, 250) << QPoint(2, 192);
    QTest::newRow("P0 no higher than P1") << 0 << QPoint(50, 100) << QPoint(50, 132);
    QTest::newRow("P0 right stops 2 left of P1") << 0 << QPoint(90, 170) << QPoint(58, 170);
}

void TestCompressorViews::multPointDrag()
{
    QFETCH(int, point);
    QFETCH(QPoint, to);
    QFETCH(QPoint, expected);

    MikeMultComp mult;
    const auto before = mult.points;
    // A press exactly on a built point selects it.
    pressAndMove(&mult, mult.points[std::size_t(point)], to);
    QCOMPARE(mult.selected, qint8(point));
    QCOMPARE(mult.points[std::size_t(point)], expected);
    QCOMPARE(mult.lastSelected, qint8(point));
    QCOMPARE(mult.changed, quint8(10));
    // Only the dragged point may move.
    for (int i = 0; i < MikeMultComp::kPointCount; ++i) {
        if (i != point)
            QCOMPARE(mult.points[std::size_t(i)], before[std::size_t(i)]);
    }
}

void TestCompressorViews::multPressBetweenPointsMovesNothing()
{
    MikeMultComp mult;
    const auto before = mult.points;
    // (45, 100) lies outside every point's hit box, so the press and move change nothing and
    // lastSelected stays at -1.
    pressAndMove(&mult, {45, 100}, {80, 80});
    QCOMPARE(mult.selected, qint8(-1));
    QVERIFY(mult.points == before);
    QCOMPARE(mult.changed, quint8(0));
    QCOMPARE(mult.lastSelected, qint8(-1));

    // A right press on a point selects nothing either.
    sendMouse(&mult, QEvent::MouseButtonPress, mult.points[1], Qt::RightButton, Qt::RightButton);
    QCOMPARE(mult.selected, qint8(-1));
}

void TestCompressorViews::multLaterPointWinsOverlap()
{
    MikeMultComp mult;
    // A press at (31, 160) lies inside both boxes and selects P1, so the later point wins.
    mult.points[1] = QPoint(33, 158);  // hit boxes of P0 (30,162) and P1 overlap
    sendMouse(&mult, QEvent::MouseButtonPress, {31, 160}, Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(mult.selected, qint8(1));
}

void TestCompressorViews::multResetAndPaint()
{
    MikeMultComp mult;
    mult.resize(192, 192);
    const auto built = mult.points;
    QCOMPARE(built[0], QPoint(30, 162));
    QCOMPARE(built[4], QPoint(150, 42));
    QCOMPARE(built[5], QPoint(192, 0));

    pressAndMove(&mult, built[3], {140, 60});
    sendMouse(&mult, QEvent::MouseButtonRelease, {140, 60}, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(mult.selected, qint8(-1));
    QVERIFY(mult.points != built);
    // resetPoints restores all six built positions after a drag.
    mult.resetPoints();
    QVERIFY(mult.points == built);
    QCOMPARE(mult.spareByte, quint8(0));

    const QImage shot = mult.grab().toImage();
    QCOMPARE(mult.cache.size(), QSize(192, 192));
    QCOMPARE(shot.pixelColor(100, 20), QColor(Qt::black));  // background
    const QColor onCurve = shot.pixelColor(15, 176);         // first segment, 5 pixels wide
    QVERIFY(onCurve.green() > 60);
}

// QTEST_MAIN builds the application object the widgets need. The moc include is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestCompressorViews)
#include "test_compressorviews.moc"
