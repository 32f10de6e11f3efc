#include "controls/audiocurve.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QLineF>
#include <QPolygonF>
#include <QVector>
#include <QPen>

#include "controls/frequencytable.h"

namespace {

// Pen width on the image for a width in the old window's units: the geometric
// mean of the window's two scales (920 / 900 and 200 / 143).
constexpr double kPenScale = 1.196;

// Largest distance (pixels) of a dropped point from the line that replaces it.
constexpr double kSimplifyTolerance = 0.3;

// Greedy run-extension: each kept point starts a run that goes on while every
// point it skips stays within `tolerance` of the run's chord.
QPolygonF simplified(const QPolygonF& points, double tolerance)
{
    const int n = int(points.size());
    if (n <= 2)
        return points;
    QPolygonF out;
    out.reserve(n);
    out << points[0];
    int anchor = 0;
    int end = 1;
    while (end < n - 1) {
        const int candidate = end + 1;
        const QPointF a = points[anchor];
        const QPointF d = points[candidate] - a;
        const double length = std::hypot(d.x(), d.y());
        bool fits = true;
        for (int k = anchor + 1; k < candidate && fits; ++k) {
            const QPointF p = points[k] - a;
            const double off = length > 0 ? std::abs(d.x() * p.y() - d.y() * p.x()) / length : std::hypot(p.x(), p.y());
            fits = off <= tolerance;
        }
        if (fits) {
            end = candidate;
        } else {
            out << points[end];
            anchor = end;
            end = anchor + 1;
        }
    }
    out << points[n - 1];
    return out;
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// A horizontal or vertical one-pixel line. On an untransformed, aliased painter it
// covers exactly the pixels of the cosmetic line, as a rectangle fill; the raster
// engine's per-pixel line path is many times slower, above all for translucent pens.
void gridLine(QPainter* painter, const QPen& pen, int x1, int y1, int x2, int y2)
{
    const bool plain = painter->transform().isIdentity()
                       && !painter->testRenderHint(QPainter::Antialiasing);
    if (plain && (x1 == x2 || y1 == y2)) {
        painter->fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                                QPoint(std::max(x1, x2), std::max(y1, y2))),
                          pen.color());
    } else {
        painter->setPen(pen);
        painter->drawLine(x1, y1, x2, y2);
    }
}

} // namespace

CAudioCurve::CAudioCurve() = default;
CAudioCurve::~CAudioCurve() = default;

void CAudioCurve::draw(QPainter* painter)
{
    if (!m_cache || !m_calculator || !m_visible || !painter)
        return;
    painter->drawImage(0, 0, *m_cache);
}

void CAudioCurve::setVisible(bool visible) { m_visible = visible; }
bool CAudioCurve::isVisible() const { return m_visible; }
void CAudioCurve::setPenAlpha(double alpha) { m_penAlpha = alpha; }
void CAudioCurve::setFillAlpha(double alpha) { m_fillAlpha = alpha; }
void CAudioCurve::setTag(unsigned char tag) { m_tag = tag; }
void CAudioCurve::setUpperLine(double) {}
void CAudioCurve::setLowerLine(double) {}
void CAudioCurve::setPenColor(const QColor& color) { m_penColor = color; }
void CAudioCurve::setPenWidth(int width) { m_penWidth = width; }
void CAudioCurve::setFillColor(const QColor& color) { m_fillColor = color; }
void CAudioCurve::setFilled(bool filled) { m_filled = filled; }

void CAudioCurve::setXRange(double low, double high)
{
    if (low < high) {
        m_xLow = low;
        m_xHigh = high;
    }
}

void CAudioCurve::setYRange(double low, double high)
{
    if (low < high) {
        m_yLow = low;
        m_yHigh = high;
    }
}

void CAudioCurve::render()
{
    // Nothing to draw from; keep whatever was rendered (draw() shows nothing anyway).
    if (!m_calculator)
        return;
    if (!m_cache) {
        // Premultiplied is the raster engine's native format: same picture,
        // no conversion on every blit.
        m_cache = std::make_unique<QImage>(kCacheWidth, kCacheHeight,
                                           QImage::Format_ARGB32_Premultiplied);
    }
    // Transparent is all bits 0. A plain clear: QImage::fill hands large images to
    // the GUI thread pool, which costs more than it saves at this size.
    std::memset(m_cache->bits(), 0, static_cast<std::size_t>(m_cache->sizeInBytes()));

    // Every calculator pixel is a pixel of the image. (The curve was once drawn
    // through a 900 x 143 window over the 920 x 200 image, which maps each
    // calculator pixel back onto itself and widens the pen by about a fifth;
    // the pen below keeps that look without transforming every point.)
    const CCoordinateCalculator& calc = *m_calculator;
    const int last = kFrequencyLastIndex;
    std::array<int, kFrequencyCount> ys;
    for (int i = 0; i <= last; ++i)
        ys[static_cast<std::size_t>(i)] = calc.dbToY(calc.responseAtIndex(i));
    QPolygonF points;
    points.reserve(kFrequencyCount);
    for (int i = 0; i <= last; ++i)
        points << QPointF(calc.indexToX(i), ys[static_cast<std::size_t>(i)]);
    // The stroker's work grows with the points: those that lie within a
    // fraction of a pixel of a straight run add nothing that shows.
    QPolygonF line = simplified(points, kSimplifyTolerance);

    QPainter painter(m_cache.get());
    if (m_filled) {
        // Closed 10 pixels beyond both ends at the floor level, far below the image.
        const int floorY = calc.dbToY(kFillFloorDb);
        QPolygonF area;
        area.reserve(line.size() + 4);
        area << QPointF(line.first().x() - 10, floorY) << QPointF(line.first().x() - 10, line.first().y());
        area += line;
        area << QPointF(line.last().x() + 10, line.last().y()) << QPointF(line.last().x() + 10, floorY);
        // A filled curve is always filled at 0.15, whatever was asked before.
        m_fillAlpha = static_cast<double>(0.15f);
        // Every edge of the fill inside the image lies under the anti-aliased
        // stroke, so the fill itself can skip anti-aliasing (its costliest part).
        // The image is clear, so the fill colour can be written rather than blended.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(m_fillColor, m_fillAlpha));
        painter.drawPolygon(area);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The stroke runs on to the fill's ends as it always did.
        line.prepend(QPointF(line.first().x() - 10, line.first().y()));
        line.append(QPointF(line.last().x() + 10, line.last().y()));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QColor pen = withAlpha(m_penColor, m_penAlpha);
    if (pen.alpha() == 255) {
        // Separate segments are many times cheaper to stroke than one joined
        // polyline; their square ends overlap where a join would be, which an
        // opaque pen does not show.
        painter.setPen(QPen(pen, m_penWidth * kPenScale, Qt::SolidLine, Qt::SquareCap));
        QVector<QLineF> segments;
        segments.reserve(line.size());
        for (int k = 1; k < line.size(); ++k)
            segments << QLineF(line[k - 1], line[k]);
        painter.drawLines(segments);
    } else {
        painter.setPen(QPen(pen, m_penWidth * kPenScale, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        painter.drawPolyline(line);
    }
    painter.end();
}

CCoordinateCurve::CCoordinateCurve(double upperLine, double lowerLine)
    : m_upperLine(upperLine), m_lowerLine(lowerLine)
{
}

void CCoordinateCurve::setUpperLine(double db) { m_upperLine = db; }
void CCoordinateCurve::setLowerLine(double db) { m_lowerLine = db; }

void CCoordinateCurve::draw(QPainter* painter)
{
    if (!m_calculator || !painter)
        return;
    static constexpr double kGridHz[] = {
        10,   20,   30,   40,   50,   60,   70,   80,   90,   100,  200,  300,   400,   500,   600,
        700,  800,  900,  1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000, 20000, 30000,
    };
    static constexpr double kGridDb[] = {-18, -12, -6, 0, 6, 12, 18};
    const CCoordinateCalculator& calc = *m_calculator;

    painter->save();
    // Explicit one-pixel cosmetic pens: a default pen is not one pixel under a transform.
    QPen pen(withAlpha(m_penColor, m_penAlpha));
    pen.setWidth(1);
    pen.setCosmetic(true);
    const int top = calc.dbToY(18.0);
    const int bottom = calc.dbToY(-18.0);
    for (double hz : kGridHz) {
        const int x = calc.freqToX(hz);
        gridLine(painter, pen, x, bottom, x, top);
    }
    const int left = calc.freqToX(0.0);
    const int right = calc.freqToX(20200.0);
    for (double db : kGridDb) {
        const int y = calc.dbToY(db);
        gridLine(painter, pen, left, y, right, y);
    }

    QPen limitPen(withAlpha(QColor(250, 20, 0), 0.3));
    limitPen.setWidth(1);
    limitPen.setCosmetic(true);
    const int upper = calc.dbToY(m_upperLine);
    const int lower = calc.dbToY(m_lowerLine);
    gridLine(painter, limitPen, left, upper, right, upper);
    gridLine(painter, limitPen, left, lower, right, lower);
    painter->restore();
}
