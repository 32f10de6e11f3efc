#include "controls/audiocurve.h"

#include <algorithm>
#include <array>
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "controls/frequencytable.h"

namespace {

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

    // The painter works in a 900 x 143 window over the 920 x 200 image; scaling every
    // calculator pixel by (sx, sy) lands it on that pixel, while the pen width stays
    // in window units.
    const float sx = 900.0f / 920.0f;
    const float sy = 143.0f / 200.0f;
    const CCoordinateCalculator& calc = *m_calculator;
    auto at = [&](int x, int y) { return QPointF(x * sx, y * sy); };

    std::array<int, kFrequencyCount> xs;
    std::array<int, kFrequencyCount> ys;
    for (int i = 0; i < kFrequencyCount; ++i) {
        xs[static_cast<std::size_t>(i)] = calc.indexToX(i);
        ys[static_cast<std::size_t>(i)] = calc.dbToY(calc.responseAt(calc.indexToFreq(i)));
    }
    const int last = kFrequencyLastIndex;

    QPainterPath path;
    if (m_filled) {
        const int floorY = calc.dbToY(kFillFloorDb);
        path.moveTo(at(xs[0] - 10, floorY));
        path.lineTo(at(xs[0] - 10, ys[0]));
    } else {
        path.moveTo(at(xs[0], ys[0]));
    }
    for (int i = 0; i <= last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Inner points of a level run add nothing to the shape but stroker work.
        if (i > 0 && i < last && ys[k - 1] == ys[k] && ys[k + 1] == ys[k])
            continue;
        path.lineTo(at(xs[k], ys[k]));
    }
    if (m_filled) {
        const int floorY = calc.dbToY(kFillFloorDb);
        path.lineTo(at(xs[last] + 10, ys[last]));
        path.lineTo(at(xs[last] + 10, floorY));
    }

    QPainter painter(m_cache.get());
    painter.setWindow(0, 0, 900, 143);
    if (m_filled) {
        // A filled curve is always filled at 0.15, whatever was asked before.
        m_fillAlpha = static_cast<double>(0.15f);
        // Every edge of the fill inside the image lies under the anti-aliased
        // stroke, so the fill itself can skip anti-aliasing (its costliest part).
        painter.fillPath(path, QBrush(withAlpha(m_fillColor, m_fillAlpha)));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(path, QPen(withAlpha(m_penColor, m_penAlpha), m_penWidth, Qt::SolidLine,
                                  Qt::RoundCap, Qt::RoundJoin));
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
