#pragma once

#include <QAbstractSlider>

// Knob drawn as a 270-degree arc with a rotating pointer; dragging in any
// direction changes the value (up or right raises it).
class QRotarySlider : public QAbstractSlider {
    Q_OBJECT
public:
    explicit QRotarySlider(QWidget* parent = nullptr);

    // Pointer style 0..4 (all five styles share one image today).
    int knobImage = 0;
    // Below 5 the range spans the whole arc; from 5 on 270 degrees stand for
    // 60 steps, so a lowered maximum shows a shorter full arc.
    quint8 scaleMode = 0;
    // Mouse position of the last press or drag step.
    int lastX = 0;
    int lastY = 0;

    // Angle of the value arc and pointer in degrees, clockwise from the arc's start.
    double valueAngle() const;
    // Value for a drag step to (x, y); stores (x, y) as the last position.
    int valueFromDrag(int x, int y);

protected:
    bool event(QEvent* e) override;
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};
