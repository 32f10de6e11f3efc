/*
 * Draws and edits a six-point compressor curve on a 192-pixel square. A left-button press stores
 * the index of the point under the cursor in selected. Each move with a button held passes the
 * cursor to dragPoint, which keeps the point between its neighbours and inside the grid and
 * records lastSelected. Release clears selected. paintEvent redraws the grid, polyline and markers
 * into a cached image and copies it onto the widget.
 */
#include "controls/mikemultcomp.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

MikeMultComp::MikeMultComp(QWidget* parent) : QWidget(parent)
{
    setBuiltPoints();
}

void MikeMultComp::setBuiltPoints()
{
    for (int i = 0; i < kPointCount - 1; ++i)
        points[std::size_t(i)] = QPoint(30 * i + 30, 162 - 30 * i);
    points[kPointCount - 1] = QPoint(kSize, 0);
}

void MikeMultComp::resetPoints()
{
    setBuiltPoints();
    update();
}

void MikeMultComp::dragPoint(int k, int x, int y)
{
    if (k < 0 || k >= kPointCount)
        return;
    // No point above the line x + y = 168 or below the bottom edge.
    const int v = std::max(168 - x, std::min(y, kSize));
    QPoint& p = points[std::size_t(k)];
    if (k == 0) {
        if (x <= 0)
            x = 2;
        p.setX(std::min(x, points[1].x() - 2));
        p.setY(std::max(v, points[1].y()));
    } else if (k < kPointCount - 1) {
        const QPoint& next = points[std::size_t(k + 1)];
        const QPoint& prev = points[std::size_t(k - 1)];
        const int nx = std::min(x, next.x() - 2);
        const int ny = std::max(v, next.y());
        // The bounds against the previous point come last and win.
        p.setX(std::max(nx, prev.x() + 2));
        p.setY(std::min(ny, prev.y() - 2));
    } else {
        const int ny = std::min(v, points[std::size_t(k - 1)].y());
        // The last point stays on the right edge and moves only vertically, between 0 and the
        // previous point's y.
        p = QPoint(kSize, std::max(ny, 0));
    }
    update();
    lastSelected = qint8(k);
}

void MikeMultComp::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const QPoint pos = e->position().toPoint();
    // A later point wins where the hit boxes overlap.
    for (int i = 0; i < kPointCount; ++i) {
        const QPoint& p = points[std::size_t(i)];
        // The hit box is 10 by 10 pixels, with its top-left corner 5 pixels up and left of the
        // point.
        if (QRect(p.x() - 5, p.y() - 5, 10, 10).contains(pos))
            selected = qint8(i);
    }
    update();
}

void MikeMultComp::mouseMoveEvent(QMouseEvent* e)
{
    if (e->buttons() == Qt::NoButton)
        return;
    const QPoint pos = e->position().toPoint();
    const int y = std::max(pos.y(), 168 - pos.x());
    if (selected >= 0 && selected < kPointCount) {
        dragPoint(selected, pos.x(), y);
        changed = 10;
    }
}

void MikeMultComp::mouseReleaseEvent(QMouseEvent*)
{
    selected = -1;
    update();
}

void MikeMultComp::paintEvent(QPaintEvent*)
{
    if (cache.isNull())
        cache = QImage(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
    // The cache is created at kSize once and cleared on every paint; widget area beyond 192 pixels
    // is not painted here.
    cache.fill(Qt::transparent);

    {
        QPainter p(&cache);
        p.fillRect(0, 0, width(), height(), QColor(0, 0, 0, 255));
        p.setBrush(Qt::lightGray);

        p.setPen(QPen(QColor(150, 150, 150, 150), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        p.drawLine(0, 0, 0, 192);
        p.drawLine(0, 192, 192, 192);
        p.drawLine(192, 192, 192, 0);
        p.drawLine(192, 0, 0, 0);
        for (int x : {30, 60, 90, 120, 150, 180, 192})
            p.drawLine(x, 0, x, 192);
        for (int y : {12, 42, 72, 102, 132, 162, 192})
            p.drawLine(0, y, 192, y);
        // The image spans pixels 0..191, so the border lines at 192 fall outside it; these two
        // draw the right and bottom edges inside.
        p.drawLine(191, 0, 191, 191);
        p.drawLine(0, 191, 191, 191);

        p.setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient lineGradient(192, 192, 0, 0);
        lineGradient.setColorAt(0.1, QColor::fromRgbF(0, 1, 0, 0.6f));
        lineGradient.setColorAt(0.5, QColor::fromRgbF(1, 1, 0, 0.4f));
        lineGradient.setColorAt(0.6, QColor::fromRgbF(1, 0, 0, 0.3f));
        p.setPen(QPen(QBrush(lineGradient), 5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // The curve starts at the bottom-left corner and joins the points in array order.
        QPoint from(0, 192);
        for (const QPoint& to : points) {
            p.drawLine(from, to);
            from = to;
        }

        QLinearGradient fillGradient(192, 192, 0, 0);
        fillGradient.setColorAt(0.2, QColor::fromRgbF(0, 1, 0, 0.4f));
        fillGradient.setColorAt(0.5, QColor::fromRgbF(1, 1, 0, 0.6f));
        fillGradient.setColorAt(0.6, QColor::fromRgbF(1, 0, 0, 0.3f));
        p.setBrush(fillGradient);
        for (int i = 0; i < kPointCount; ++i) {
            const QPoint& pt = points[std::size_t(i)];
            // The dragged point is outlined green and the rest red; the fill brush set above fills
            // each marker.
            p.setPen(QPen(selected == i ? Qt::green : Qt::red, 1));
            p.drawEllipse(pt.x() - 4, pt.y() - 4, 8, 8);
        }
    }

    QPainter w(this);
    w.drawImage(0, 0, cache);
}
