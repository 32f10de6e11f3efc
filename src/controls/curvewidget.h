#pragma once

#include <QList>
#include <QWidget>

#include "controls/audiocurve.h"
#include "controls/hoverpoint.h"
#include "controls/pressseen.h"

// Plotting surface of the response graph: paints its curves, then its markers on
// top, and lets the pressed marker follow the mouse. What a marker means is the
// page's business; the widget only hit-tests, moves and reports.
class CCurveWidget : public QWidget {
    Q_OBJECT
public:
    explicit CCurveWidget(QWidget* parent = nullptr);
    ~CCurveWidget() override;

    // Painted first to last (the last is on top); not owned.
    void appendCurve(IAUDIOCURVE* curve) { m_curves.append(curve); }
    const QList<IAUDIOCURVE*>& curves() const { return m_curves; }
    // Hit-tested first to last, painted last to first (the first is on top); not owned.
    void appendPoint(CHoverPoint* point) { m_points.append(point); }
    const QList<CHoverPoint*>& points() const { return m_points; }

    CHoverPoint* pressedPoint() const { return m_pressedPoint; }
    // Where the pressed marker is held from: its centre once the page had
    // placed it, as the press took it.
    QPoint pressedAt() const { return m_pressedAt; }
    void setPointsHidden(bool hidden) { m_pointsHidden = hidden; }
    bool pointsHidden() const { return m_pointsHidden; }

    // Emphasise the curve: move it to the top (appending it if absent) and dim the
    // previous top curve. Each changed curve is re-rendered.
    void activateCurve(IAUDIOCURVE* curve);
    // Make the marker the active one and move it to the front of the list.
    void activatePoint(CHoverPoint* point);

    // First shown marker (front to back) whose box holds pos, or null.
    CHoverPoint* pointAt(const QPoint& pos) const;
    // Lets go of the pressed marker: the moves until the release move
    // nothing. A hidden widget lets go by itself.
    void endDrag() { m_pressedPoint = nullptr; }

signals:
    void hoverActived(CHoverPoint* pHoverPoint);
    void hoverMoved(CHoverPoint* pHoverPoint);
    void hoverWheelUp(CHoverPoint* pHoverPoint);
    void hoverWheelDown(CHoverPoint* pHoverPoint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // A marker as painted, front to back.
    struct Painted {
        CHoverPoint* point = nullptr;
        QPoint centre;
    };
    using PaintedList = QList<Painted>;

    CHoverPoint* pointPaintedAt(const PaintedList& painted, const QPoint& pos) const;
    // A press takes the top-most marker painted under the pointer, if it is
    // still shown. A value taken as the press begins may have moved markers
    // since: what was not drawn there is not taken. Before the first paint,
    // the markers where they are.
    void take(QMouseEvent* event);

    QList<IAUDIOCURVE*> m_curves;
    QList<CHoverPoint*> m_points;
    CHoverPoint* m_pressedPoint = nullptr;
    QPoint m_pressedAt;
    QPoint m_grabOffset; // press position less the pressed marker's centre
    PaintedList m_painted; // as last painted
    bool m_paintedOnce = false;
    CPressSeen<PaintedList> m_pressSeen;
    bool m_pointsHidden = false;
};
