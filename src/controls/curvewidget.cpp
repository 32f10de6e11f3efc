#include "controls/curvewidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

CCurveWidget::CCurveWidget(QWidget* parent) : QWidget(parent) {}

// The curves and markers belong to the page.
CCurveWidget::~CCurveWidget() = default;

void CCurveWidget::activateCurve(IAUDIOCURVE* curve)
{
    if (!curve)
        return;
    if (!m_curves.isEmpty() && m_curves.last() == curve)
        return;
    if (!m_curves.isEmpty()) {
        IAUDIOCURVE* previous = m_curves.last();
        previous->setFillAlpha(0.1);
        previous->setPenAlpha(0.15);
        previous->render();
    }
    m_curves.removeAll(curve);
    m_curves.append(curve);
    curve->setFillAlpha(0.5);
    curve->setPenAlpha(1.0);
    curve->render();
}

void CCurveWidget::activatePoint(CHoverPoint* point)
{
    if (!point)
        return;
    if (!m_points.isEmpty() && m_points.first() == point)
        return;
    if (!m_points.isEmpty())
        m_points.first()->active = 0;
    m_points.removeAll(point);
    m_points.prepend(point);
    point->active = 1;
}

CHoverPoint* CCurveWidget::pointAt(const QPoint& pos) const
{
    // A marker that is not painted cannot be grabbed: it would change a value
    // the operator cannot see.
    for (CHoverPoint* point : m_points) {
        if (!point->hidden && point->visible && point->contains(pos))
            return point;
    }
    return nullptr;
}

CHoverPoint* CCurveWidget::pointPaintedAt(const PaintedList& painted, const QPoint& pos) const
{
    // Hidden since it was painted, it cannot be grabbed either.
    for (const Painted& seen : painted) {
        if (!seen.point->hidden && seen.point->visible && seen.point->boxAt(seen.centre).contains(pos))
            return seen.point;
    }
    return nullptr;
}

void CCurveWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (IAUDIOCURVE* curve : m_curves)
        curve->draw(&painter);
    m_painted.clear();
    m_paintedOnce = true;
    if (m_pointsHidden)
        return;

    for (CHoverPoint* point : m_points)
        if (!point->hidden && point->visible)
            m_painted.append(Painted{point, QPoint(point->x, point->y)});
    for (auto it = m_painted.crbegin(); it != m_painted.crend(); ++it) {
        const CHoverPoint* point = it->point;
        const int b = point->height / 2;
        if (point->active) {
            if (point->activeImage)
                painter.drawImage(point->x - b - 2, point->y - b - 2, *point->activeImage);
        } else if (point->inactiveImage) {
            painter.drawImage(point->x - b - 3, point->y - b - 2, *point->inactiveImage);
        }
        QPen pen(point->textColor);
        pen.setWidth(1);
        painter.setPen(pen);
        painter.drawText(QRect(point->x - b, point->y - b, point->width, point->height),
                         Qt::AlignCenter, point->label);
    }
}

void CCurveWidget::mousePressEvent(QMouseEvent* event) { take(event); }

// The second click takes what the first one would have, where the first one
// saw it: a press in place neither drops nor swaps the marker.
void CCurveWidget::mouseDoubleClickEvent(QMouseEvent* event) { take(event); }

void CCurveWidget::take(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    CHoverPoint* point
        = m_paintedOnce ? pointPaintedAt(m_pressSeen.aimedAt(this, event, m_painted), pos) : pointAt(pos);
    if (!point)
        return;
    // Bringing it to the front is the page's answer (activatePoint), and so
    // is placing it where its values put it.
    m_pressedPoint = point;
    point->active = 1;
    emit hoverActived(point);
    // Held from where it is now, which is not where it was seen when a value
    // taken as the press began moved it: the pointer keeps its offset from
    // there, so a drag moves the point from its values by what it moved.
    m_pressedAt = QPoint(point->x, point->y);
    m_grabOffset = pos - m_pressedAt;
}

void CCurveWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedPoint)
        return;
    // A marker no longer shown is let go of: its value is out of sight.
    if (m_pressedPoint->hidden || !m_pressedPoint->visible) {
        endDrag();
        return;
    }
    // The marker keeps where it was taken hold of, so a drag moves it only
    // along the way the pointer went. No bounds here: the page maps the
    // position into the table's range.
    const QPoint pos = event->position().toPoint() - m_grabOffset;
    m_pressedPoint->x = pos.x();
    m_pressedPoint->y = pos.y();
    emit hoverMoved(m_pressedPoint);
}

void CCurveWidget::mouseReleaseEvent(QMouseEvent*)
{
    m_pressedPoint = nullptr;
}

void CCurveWidget::hideEvent(QHideEvent* event)
{
    endDrag();
    QWidget::hideEvent(event);
}

void CCurveWidget::wheelEvent(QWheelEvent* event)
{
    CHoverPoint* point = pointAt(event->position().toPoint());
    if (!point || !point->active)
        return;
    // A horizontal wheel (or Shift-wheel on some systems) reports only x.
    int delta = event->angleDelta().y();
    if (delta == 0)
        delta = event->angleDelta().x();
    if (delta > 0)
        emit hoverWheelUp(point);
    else
        emit hoverWheelDown(point);
}
