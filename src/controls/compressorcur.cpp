/*
 * Draws a compressor's output-over-input transfer curve into a 150-pixel square image and lets the
 * knee and the ratio handle be dragged. Pixel geometry is always derived from threshold,
 * ratioEnabled and ratioIndex by computeKnee and computeHandle, never kept as the source of truth.
 * A press picks a handle into selected, moves turn the pointer height into a new threshold or
 * ratio index through drag, and a release clears the selection. Each paint recomputes the geometry
 * before drawing, so fields the page writes directly show up on the next repaint.
 */
#include "controls/compressorcur.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

CompressorCur::CompressorCur(QWidget* parent) : QWidget(parent) {}

double CompressorCur::slopeOf(int index)
{
    if (index < 0)
        index = 0;
    // Index 0 gives 1/2 and index 6 gives 1/2^7 = 1/128; larger indexes stay at 1/128 and negative
    // ones count as 0.
    return 1.0 / double(1 << (std::min(index, 6) + 1));
}

void CompressorCur::computeKnee()
{
    // The knee sits on the unity-gain diagonal: -20 dB at x 50, 16 dB at x 140.
    const double a = (double(threshold) + 40.0) * 2.5;
    // For the default threshold of 10 dB, a = 125, so the knee sits at (125, 25).
    kneeX = int(a);
    kneeY = int(kSize - a);
}

void CompressorCur::computeHandle()
{
    handleX = kSize;
    // With the knee at (125, 25) and index 0, the handle is at 25 - 25 * 0.5 = 12.5, truncated to
    // 12.
    handleY = ratioEnabled ? int(kneeY - (kSize - kneeX) * slopeOf(ratioIndex)) : kneeY;
}

void CompressorCur::computeGeometry()
{
    computeKnee();
    computeHandle();
}

void CompressorCur::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    // The knee is recomputed first so the hit box follows the current threshold, not the position
    // from the last paint.
    computeKnee();
    if (QRect(kneeX - 5, kneeY - 5, 10, 10).contains(p))
        selected = 0;
    computeHandle();
    // Checked second, so the ratio handle wins where both are hit.
    if (ratioEnabled && QRect(145, handleY - 5, 10, 10).contains(p))
        selected = 1;
    update();
}

void CompressorCur::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() == Qt::NoButton)
        return;
    const QPoint p = e->position().toPoint();
    // The height used is never above 126 - x: a pointer at (100, 10) is treated as height 26.
    const int y = std::max(p.y(), 126 - p.x());
    if (selected == 0 || selected == 1) {
        drag(y);
        changed = 10;
    }
}

void CompressorCur::drag(int y)
{
    y = std::min(y, kSize);
    if (selected == 0) {
        // Only the height counts: the knee stays on the diagonal.
        const double t = (kSize - y) / 2.5 - 40.0;
        threshold = float(t);
        if (threshold < thresholdMin)
            threshold = thresholdMin;
        if (threshold > thresholdMax)
            threshold = thresholdMax;
    } else {
        if (!ratioEnabled)
            return;
        computeKnee();
        // Snap to the steepest slope whose handle height (for a knee at height e)
        // is at or above the pointer.
        const double e = kSize - kneeX;
        int index = 0;
        // The limits e - e/2^(k+1) rise with k, so the last k that passes is the largest one; with
        // e = 25 and y = 20, k = 0 (12.5) and k = 1 (18.75) pass and k = 2 (21.9) does not, giving
        // index 1.
        for (int k = 0; k <= 6; ++k) {
            if (y >= e - e * std::ldexp(1.0, -(k + 1)))
                index = k;
        }
        ratioIndex = quint8(index);
    }
    update();
    // Not reached when the ratio handle is dragged while ratio is disabled, because that path
    // returns early.
    lastSelected = selected;
}

void CompressorCur::mouseReleaseEvent(QMouseEvent*)
{
    selected = -1;
    update();
}

void CompressorCur::paintEvent(QPaintEvent*)
{
    computeGeometry();
    if (cache.isNull())
        cache = QImage(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    cache.fill(Qt::transparent);

    {
        QPainter p(&cache);
        // The image is only kSize square, so the part of the widget-sized rectangle outside it is
        // clipped.
        p.fillRect(0, 0, width(), height(), QColor(0, 0, 0, 255));
        p.setBrush(Qt::lightGray);

        QPen grid(QColor(150, 150, 150, 150), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        p.setPen(grid);
        p.drawLine(0, 0, 0, 150);
        p.drawLine(0, 150, 150, 150);
        p.drawLine(150, 150, 150, 0);
        p.drawLine(150, 0, 0, 0);
        for (int v = 25; v <= 150; v += 25) {
            p.drawLine(v, 0, v, 150);
            p.drawLine(0, v, 150, v);
        }
        // Column and row 150 fall outside a 150-pixel image, so the right and bottom edges are
        // drawn again one pixel inside.
        p.drawLine(149, 0, 149, 149);
        p.drawLine(0, 149, 149, 149);

        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(Qt::green, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The curve runs from the bottom-left corner up the diagonal to the knee, then to the
        // handle on the right edge.
        p.drawLine(0, 150, kneeX, kneeY);
        p.drawLine(kneeX, kneeY, handleX, handleY);

        p.setPen(QPen(selected == 0 ? Qt::green : Qt::red, 1));
        p.drawEllipse(kneeX - 4, kneeY - 4, 8, 8);
        if (ratioEnabled) {
            p.setPen(QPen(selected == 1 ? Qt::green : Qt::red, 1));
            p.drawEllipse(146, handleY - 4, 8, 8);
        }
    }

    // The image painter's block has already closed, so the finished cache is drawn onto the
    // widget.
    QPainter w(this);
    w.drawImage(0, 0, cache);
}
