#include <QtTest>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "controls/audiocurve.h"
#include "controls/curvewidget.h"
#include "controls/hoverpoint.h"
#include "controls/responsecalc.h"

namespace {

// Records what the widget asks of a curve.
struct RecordingCurve : CAudioCurve {
    int renders = 0;
    void render() override { ++renders; }
};

void press(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                  Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void doubleClick(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void move(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void release(QWidget* w, QPoint pos)
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(pos), w->mapToGlobal(QPointF(pos)),
                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void wheel(QWidget* w, QPoint pos, QPoint angleDelta)
{
    QWheelEvent e(QPointF(pos), w->mapToGlobal(QPointF(pos)), QPoint(), angleDelta, Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
}

QImage paint(CCurveWidget& w)
{
    QImage image(w.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Flat response: every level 0 dB.
CCoordinateCalculator* flatCalc()
{
    static CCoordinateCalculator calc;
    return &calc;
}

} // namespace

class TestCurveWidget : public QObject {
    Q_OBJECT
private slots:
    void hitBox_data();
    void hitBox();
    void pressPicksFrontMarkerAndDragFollows();
    void pressOnEmptySpaceDoesNothing();
    void hiddenMarkersCannotBeGrabbed();
    void aMarkerMovedSincePaintedIsTakenWhereItWasSeen();
    void aPressTakesTheMarkerPaintedOnTop();
    void activatePointMovesToFront();
    void activateCurveDimsPreviousTop();
    void wheelOnlyOverActiveMarker_data();
    void wheelOnlyOverActiveMarker();
    void markersPaintAtTheirImageOffsets();
    void curveDrawsNothingUntilRenderedOrWithoutCalculator();
    void flatCurveRendersAtZeroDb();
    void filledCurveAlwaysFillsAtFifteenPercent();
    void rangesIgnoreEmptyOrReversed();
    void gridDrawsOnlyWithCalculator();
};

void TestCurveWidget::hitBox_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("inside");
    QTest::newRow("top-left corner") << 20 << 20 << QPoint(90, 40) << true;
    QTest::newRow("bottom-right corner") << 20 << 20 << QPoint(109, 59) << true;
    QTest::newRow("right of box") << 20 << 20 << QPoint(110, 50) << false;
    QTest::newRow("left of box") << 20 << 20 << QPoint(89, 50) << false;
    QTest::newRow("above box") << 20 << 20 << QPoint(100, 39) << false;
    // Half the height offsets both axes: 30 x 10 spans x 95..124, y 45..54.
    QTest::newRow("wide box, far right") << 30 << 10 << QPoint(124, 54) << true;
    QTest::newRow("wide box, past right") << 30 << 10 << QPoint(125, 50) << false;
    QTest::newRow("wide box, left edge") << 30 << 10 << QPoint(95, 45) << true;
    QTest::newRow("wide box, past left") << 30 << 10 << QPoint(94, 50) << false;
}

void TestCurveWidget::hitBox()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(QPoint, pos);
    QFETCH(bool, inside);
    CHoverPoint p;
    p.x = 100;
    p.y = 50;
    p.width = width;
    p.height = height;
    QCOMPARE(p.contains(pos), inside);
    CCurveWidget w;
    w.appendPoint(&p);
    QCOMPARE(w.pointAt(pos) == &p, inside);
}

void TestCurveWidget::pressPicksFrontMarkerAndDragFollows()
{
    CCurveWidget w;
    w.resize(920, 200);
    CHoverPoint a, b;
    a.x = 100, a.y = 50;
    b.x = 110, b.y = 50; // overlaps a over x 100..109
    w.appendPoint(&a);
    w.appendPoint(&b);
    QSignalSpy actived(&w, &CCurveWidget::hoverActived);
    QSignalSpy moved(&w, &CCurveWidget::hoverMoved);

    press(&w, QPoint(105, 50));
    QCOMPARE(actived.count(), 1);
    QCOMPARE(actived.at(0).at(0).value<CHoverPoint*>(), &a);
    QCOMPARE(w.pressedPoint(), &a);
    QCOMPARE(a.active, 1);
    release(&w, QPoint(105, 50));

    w.activatePoint(&b);
    press(&w, QPoint(105, 50));
    QCOMPARE(actived.at(1).at(0).value<CHoverPoint*>(), &b);

    // The pressed marker follows the pointer's way, also beyond the widget,
    // keeping where it was taken: pressed 5 pixels left of its centre.
    move(&w, QPoint(105, 120));
    QCOMPARE(QPoint(b.x, b.y), QPoint(110, 120)); // straight down: x kept
    move(&w, QPoint(300, 50));
    QCOMPARE(QPoint(b.x, b.y), QPoint(305, 50));
    move(&w, QPoint(-40, 500));
    QCOMPARE(QPoint(b.x, b.y), QPoint(-35, 500));
    QCOMPARE(moved.count(), 3);
    QCOMPARE(moved.at(2).at(0).value<CHoverPoint*>(), &b);

    release(&w, QPoint(-40, 500));
    QCOMPARE(w.pressedPoint(), nullptr);
    move(&w, QPoint(10, 10));
    QCOMPARE(moved.count(), 3);
    QCOMPARE(QPoint(a.x, a.y), QPoint(100, 50));
}

// A marker that is not painted must not change a value the operator cannot see.
void TestCurveWidget::hiddenMarkersCannotBeGrabbed()
{
    CCurveWidget w;
    w.resize(920, 200);
    CHoverPoint hidden, invisible, shown;
    hidden.x = 100, hidden.y = 50, hidden.hidden = 1;
    invisible.x = 100, invisible.y = 50, invisible.visible = 0;
    shown.x = 300, shown.y = 50;
    for (CHoverPoint* p : {&hidden, &invisible, &shown})
        w.appendPoint(p);
    QSignalSpy actived(&w, &CCurveWidget::hoverActived);
    QSignalSpy moved(&w, &CCurveWidget::hoverMoved);

    QCOMPARE(w.pointAt(QPoint(100, 50)), nullptr);
    press(&w, QPoint(100, 50));
    move(&w, QPoint(200, 80));
    release(&w, QPoint(200, 80));
    QCOMPARE(actived.count(), 0);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(QPoint(invisible.x, invisible.y), QPoint(100, 50));

    // Behind a hidden one, a shown marker is still found.
    shown.x = 100;
    QCOMPARE(w.pointAt(QPoint(100, 50)), &shown);
}

// The page may move a marker between its last paint and a press (a value
// taken from elsewhere as the press begins): the press takes what was
// painted under the pointer, and the drag moves it from where it is now by
// what the pointer moved, the pointer keeping its offset from it.
void TestCurveWidget::aMarkerMovedSincePaintedIsTakenWhereItWasSeen()
{
    CCurveWidget w;
    w.resize(920, 200);
    CHoverPoint a, b;
    a.x = 100, a.y = 50;
    b.x = 300, b.y = 50;
    w.appendPoint(&a);
    w.appendPoint(&b);
    paint(w);
    a.y = 120;
    b.x = 100, b.y = 130; // now under a's new spot, but not seen there
    QSignalSpy actived(&w, &CCurveWidget::hoverActived);

    press(&w, QPoint(103, 52));
    QCOMPARE(w.pressedPoint(), &a);
    QCOMPARE(w.pressedAt(), QPoint(100, 120));
    move(&w, QPoint(103, 52));
    QCOMPARE(QPoint(a.x, a.y), QPoint(100, 120));
    move(&w, QPoint(143, 51));
    QCOMPARE(QPoint(a.x, a.y), QPoint(140, 119));
    release(&w, QPoint(143, 51));

    // Where b is now, nothing was drawn; where b was drawn, it is taken.
    press(&w, QPoint(100, 128));
    QCOMPARE(w.pressedPoint(), nullptr);
    release(&w, QPoint(100, 128));
    press(&w, QPoint(305, 45));
    QCOMPARE(w.pressedPoint(), &b);
    QCOMPARE(w.pressedAt(), QPoint(100, 130));
    release(&w, QPoint(305, 45));

    // The page placing the marker as it is taken sets where it is held from.
    paint(w);
    connect(&w, &CCurveWidget::hoverActived, &w, [&b] { b.y = 90; });
    press(&w, QPoint(102, 131));
    QCOMPARE(w.pressedAt(), QPoint(100, 90));
    move(&w, QPoint(102, 136));
    QCOMPARE(QPoint(b.x, b.y), QPoint(100, 95));
    release(&w, QPoint(102, 136));

    // Hidden since, it is not taken where it was painted either.
    b.hidden = 1;
    press(&w, QPoint(100, 95));
    QCOMPARE(w.pressedPoint(), nullptr);
    QCOMPARE(actived.count(), 3);
}

// Stacked markers: the press takes the one painted on top, though the list
// has since put another in front; a marker moved onto the spot since is not
// taken. The second click of a double-click takes what the first took, as
// it was seen then, and takes nothing where the first took nothing.
void TestCurveWidget::aPressTakesTheMarkerPaintedOnTop()
{
    CCurveWidget w;
    w.resize(920, 200);
    CHoverPoint top, beneath, other;
    top.x = 100, top.y = 50;
    beneath.x = 104, beneath.y = 52;
    other.x = 400, other.y = 150;
    for (CHoverPoint* p : {&top, &beneath, &other})
        w.appendPoint(p);
    paint(w);
    w.activatePoint(&beneath);
    top.y = 150;
    other.x = 100, other.y = 50;

    press(&w, QPoint(101, 51));
    QCOMPARE(w.pressedPoint(), &top);
    release(&w, QPoint(101, 51));
    paint(w); // top now drawn at y 150; other at the press point
    doubleClick(&w, QPoint(101, 51));
    QCOMPARE(w.pressedPoint(), &top);
    QCOMPARE(w.pressedAt(), QPoint(100, 150));
    release(&w, QPoint(101, 51));

    // Nothing seen at (300, 100); a marker painted there after the first
    // click is not taken by the second.
    press(&w, QPoint(300, 100));
    QCOMPARE(w.pressedPoint(), nullptr);
    release(&w, QPoint(300, 100));
    other.x = 300, other.y = 100;
    paint(w);
    doubleClick(&w, QPoint(300, 100));
    QCOMPARE(w.pressedPoint(), nullptr);
    press(&w, QPoint(300, 100));
    QCOMPARE(w.pressedPoint(), &other);

    // A marker no longer shown is let go of, and so is every marker of a
    // hidden widget: the moves until the release move nothing.
    QSignalSpy moved(&w, &CCurveWidget::hoverMoved);
    other.visible = 0;
    move(&w, QPoint(310, 110));
    other.visible = 1;
    move(&w, QPoint(320, 120));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(w.pressedPoint(), nullptr);
    press(&w, QPoint(300, 100));
    QCOMPARE(w.pressedPoint(), &other);
    w.show();
    w.hide();
    move(&w, QPoint(320, 120));
    QCOMPARE(QPoint(other.x, other.y), QPoint(300, 100));
}

void TestCurveWidget::pressOnEmptySpaceDoesNothing()
{
    CCurveWidget w;
    CHoverPoint a;
    a.x = 100, a.y = 50;
    w.appendPoint(&a);
    QSignalSpy actived(&w, &CCurveWidget::hoverActived);
    QSignalSpy moved(&w, &CCurveWidget::hoverMoved);
    press(&w, QPoint(300, 150));
    move(&w, QPoint(100, 50));
    QCOMPARE(actived.count(), 0);
    QCOMPARE(moved.count(), 0);
    QCOMPARE(QPoint(a.x, a.y), QPoint(100, 50));
    QCOMPARE(a.active, 0);
}

void TestCurveWidget::activatePointMovesToFront()
{
    CCurveWidget w;
    CHoverPoint a, b, c;
    w.appendPoint(&a);
    w.appendPoint(&b);
    w.appendPoint(&c);
    w.activatePoint(&a); // already first: nothing changes, not even `active`
    QCOMPARE(a.active, 0);
    w.activatePoint(&c);
    QCOMPARE(w.points(), (QList<CHoverPoint*>{&c, &a, &b}));
    QCOMPARE(c.active, 1);
    w.activatePoint(&b);
    QCOMPARE(w.points(), (QList<CHoverPoint*>{&b, &c, &a}));
    QCOMPARE(c.active, 0);
    QCOMPARE(b.active, 1);
}

void TestCurveWidget::activateCurveDimsPreviousTop()
{
    CCurveWidget w;
    RecordingCurve grid, one, two;
    w.appendCurve(&grid);
    w.appendCurve(&one);

    w.activateCurve(&one); // already on top
    QCOMPARE(one.renders, 0);

    w.activateCurve(&two); // not in the list: appended
    QCOMPARE(w.curves(), (QList<IAUDIOCURVE*>{&grid, &one, &two}));
    QCOMPARE(one.penAlpha(), 0.15);
    QCOMPARE(one.fillAlpha(), 0.1);
    QCOMPARE(one.renders, 1);
    QCOMPARE(two.penAlpha(), 1.0);
    QCOMPARE(two.fillAlpha(), 0.5);
    QCOMPARE(two.renders, 1);

    w.activateCurve(&one); // moved, not duplicated
    QCOMPARE(w.curves(), (QList<IAUDIOCURVE*>{&grid, &two, &one}));
    QCOMPARE(two.penAlpha(), 0.15);
}

void TestCurveWidget::wheelOnlyOverActiveMarker_data()
{
    QTest::addColumn<bool>("active");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QPoint>("angleDelta");
    QTest::addColumn<int>("ups");
    QTest::addColumn<int>("downs");
    QTest::newRow("up") << true << QPoint(100, 50) << QPoint(0, 120) << 1 << 0;
    QTest::newRow("down") << true << QPoint(100, 50) << QPoint(0, -120) << 0 << 1;
    QTest::newRow("zero is down") << true << QPoint(100, 50) << QPoint(0, 0) << 0 << 1;
    QTest::newRow("horizontal wheel up") << true << QPoint(100, 50) << QPoint(120, 0) << 1 << 0;
    QTest::newRow("horizontal wheel down") << true << QPoint(100, 50) << QPoint(-120, 0) << 0 << 1;
    QTest::newRow("inactive marker") << false << QPoint(100, 50) << QPoint(0, 120) << 0 << 0;
    QTest::newRow("no marker") << true << QPoint(300, 150) << QPoint(0, 120) << 0 << 0;
}

void TestCurveWidget::wheelOnlyOverActiveMarker()
{
    QFETCH(bool, active);
    QFETCH(QPoint, pos);
    QFETCH(QPoint, angleDelta);
    QFETCH(int, ups);
    QFETCH(int, downs);
    CCurveWidget w;
    CHoverPoint a;
    a.x = 100, a.y = 50;
    a.active = active;
    w.appendPoint(&a);
    QSignalSpy up(&w, &CCurveWidget::hoverWheelUp);
    QSignalSpy down(&w, &CCurveWidget::hoverWheelDown);
    wheel(&w, pos, angleDelta);
    QCOMPARE(up.count(), ups);
    QCOMPARE(down.count(), downs);
}

void TestCurveWidget::markersPaintAtTheirImageOffsets()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QImage dot(4, 4, QImage::Format_ARGB32);
    dot.fill(QColor(0, 0, 255));
    const QString path = dir.filePath(QStringLiteral("dot.png"));
    QVERIFY(dot.save(path));

    CCurveWidget w;
    w.resize(200, 200);
    CHoverPoint on, off, hidden;
    on.x = 50, on.y = 50, on.active = 1;
    off.x = 120, off.y = 50;
    hidden.x = 50, hidden.y = 150, hidden.hidden = 1;
    for (CHoverPoint* p : {&on, &off, &hidden}) {
        p->setActiveImage(path);
        p->setInactiveImage(path);
        w.appendPoint(p);
    }
    hidden.active = 1;

    const QImage image = paint(w);
    auto blue = [&](int x, int y) { return image.pixelColor(x, y) == QColor(0, 0, 255); };
    // Active image at (x - h/2 - 2, y - h/2 - 2), inactive one pixel further left.
    QVERIFY(blue(38, 38));
    QVERIFY(!blue(37, 38));
    QVERIFY(!blue(38, 37));
    QVERIFY(blue(107, 38));
    QVERIFY(!blue(106, 38));
    QVERIFY(!blue(108 + 3, 38));
    QVERIFY(!blue(38, 138)); // hidden marker

    w.setPointsHidden(true);
    QVERIFY(paint(w).pixelColor(38, 38) != QColor(0, 0, 255));

    // A path that does not load leaves no image, and painting skips it.
    on.setActiveImage(dir.filePath(QStringLiteral("missing.png")));
    QVERIFY(!on.activeImage);
    w.setPointsHidden(false);
    QVERIFY(paint(w).pixelColor(38, 38) != QColor(0, 0, 255));
}

void TestCurveWidget::curveDrawsNothingUntilRenderedOrWithoutCalculator()
{
    CAudioCurve curve;
    curve.setPenColor(Qt::red);
    curve.render(); // no calculator: nothing, and no crash
    QVERIFY(!curve.cache());

    QImage target(920, 200, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    curve.setCalculator(flatCalc());
    curve.draw(&painter); // not rendered yet
    painter.end();
    QCOMPARE(target.pixelColor(200, 80).alpha(), 0);

    curve.render();
    curve.setVisible(false);
    painter.begin(&target);
    curve.draw(&painter);
    painter.end();
    QCOMPARE(target.pixelColor(200, 80).alpha(), 0);
    curve.setVisible(true);
    painter.begin(&target);
    curve.draw(&painter);
    painter.end();
    QVERIFY(target.pixelColor(200, 80).alpha() > 0);
}

void TestCurveWidget::flatCurveRendersAtZeroDb()
{
    CAudioCurve curve;
    curve.setCalculator(flatCalc());
    curve.setPenColor(QColor(0, 255, 0));
    curve.setPenWidth(2);
    curve.render();
    QVERIFY(curve.cache());
    const QImage& img = *curve.cache();
    QCOMPARE(img.size(), QSize(920, 200));
    // As built the calculator maps 0 dB to y 80 and indexes 0..394 to x 0..394.
    const int y = flatCalc()->dbToY(0.0);
    QCOMPARE(y, 80);
    for (int x : {2, 100, 200, 392})
        QVERIFY2(img.pixelColor(x, y).green() > 200, qPrintable(QString::number(x)));
    QCOMPARE(img.pixelColor(200, y - 4).alpha(), 0);
    QCOMPARE(img.pixelColor(200, y + 4).alpha(), 0);
    QCOMPARE(img.pixelColor(400, y).alpha(), 0); // ends at index 394
}

void TestCurveWidget::filledCurveAlwaysFillsAtFifteenPercent()
{
    CAudioCurve unfilled;
    unfilled.setCalculator(flatCalc());
    unfilled.setFillAlpha(0.5);
    unfilled.render();
    QCOMPARE(unfilled.fillAlpha(), 0.5);
    QCOMPARE(unfilled.cache()->pixelColor(200, 120).alpha(), 0);

    CAudioCurve filled;
    filled.setCalculator(flatCalc());
    filled.setFilled(true);
    filled.setFillColor(QColor(0, 0, 255));
    filled.setFillAlpha(0.5);
    filled.render();
    QCOMPARE(filled.fillAlpha(), double(0.15f));
    // Below the line down to the -50 dB floor (beyond the image) is filled at 0.15.
    const QColor below = filled.cache()->pixelColor(200, 150);
    QVERIFY(qAbs(below.alpha() - 38) <= 1);
    QCOMPARE(below.blue(), 255);
    QCOMPARE(filled.cache()->pixelColor(200, 40).alpha(), 0);
}

void TestCurveWidget::rangesIgnoreEmptyOrReversed()
{
    CAudioCurve curve;
    curve.setXRange(20.0, 20.0);
    curve.setYRange(6.0, -6.0);
    QCOMPARE(curve.xLow(), 10.0);
    QCOMPARE(curve.xHigh(), 20200.0);
    curve.setYRange(-6.0, 6.0);
    QCOMPARE(curve.yHigh(), 6.0);
}

void TestCurveWidget::gridDrawsOnlyWithCalculator()
{
    CCoordinateCurve grid;
    grid.setPenColor(QColor(91, 103, 103));
    QImage target(920, 200, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    grid.draw(&painter);
    QCOMPARE(target.pixelColor(238, 45).alpha(), 0);

    grid.setCalculator(flatCalc());
    grid.setVisible(false); // the grid ignores it
    grid.setUpperLine(9.0);
    grid.draw(&painter);
    painter.end();
    QCOMPARE(target.pixelColor(238, 45), QColor(91, 103, 103)); // 1 kHz line
    QCOMPARE(target.pixelColor(150, 80), QColor(91, 103, 103));  // 0 dB line
    QCOMPARE(target.pixelColor(237, 45).alpha(), 0);
    const QColor limit = target.pixelColor(150, flatCalc()->dbToY(9.0)); // y 40
    QVERIFY(qAbs(limit.red() - 250) <= 3);
    QVERIFY(qAbs(limit.alpha() - 77) <= 1);
    QVERIFY(target.pixelColor(150, flatCalc()->dbToY(-15.0)).red() > 240);

    // Lines are filled as rectangles on a plain painter; under a transform they are
    // drawn as lines. Both must give the same pixels.
    QImage shifted(920, 200, QImage::Format_ARGB32_Premultiplied);
    shifted.fill(Qt::transparent);
    painter.begin(&shifted);
    painter.translate(1, 0);
    grid.draw(&painter);
    painter.end();
    QImage plain(920, 200, QImage::Format_ARGB32_Premultiplied);
    plain.fill(Qt::transparent);
    painter.begin(&plain);
    grid.draw(&painter);
    painter.end();
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x + 1 < 920; ++x)
            QCOMPARE(shifted.pixel(x + 1, y), plain.pixel(x, y));
    }
}

QTEST_MAIN(TestCurveWidget)
#include "test_curvewidget.moc"
