#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

#include <array>

// The microphone's multi-point compressor: a polyline through six draggable
// points on a 192 x 192 grid. The widget only holds the points; the page reads
// them (and lastSelected / changed) on its tick and converts and sends them.
class MikeMultComp : public QWidget {
public:
    explicit MikeMultComp(QWidget* parent = nullptr);

    static constexpr int kSize = 192;
    static constexpr int kPointCount = 6;

    qint8 selected = -1;      // point being dragged 0..5, or -1
    qint8 lastSelected = -1;  // point moved last, or -1; reset by the page
    quint8 changed = 0;       // 10 on every drag step; cleared by the page
    quint8 spareByte = 0;     // copied into the page's block, never changed here
    QImage cache;             // created by the first paint
    std::array<QPoint, kPointCount> points;

    // Back to the built positions, then repaint.
    void resetPoints();
    // Moves point k toward (x, y), keeping the points ordered and inside the grid.
    void dragPoint(int k, int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void setBuiltPoints();
};
