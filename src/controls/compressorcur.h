#pragma once

#include <QImage>
#include <QWidget>

// Static transfer curve of a compressor (output over input level) on a
// 150 x 150 grid, with a draggable knee (threshold) and, when enabled, a
// draggable handle on the right edge (ratio). The page reads and writes the
// public fields directly and repaints after writing.
class CompressorCur : public QWidget {
public:
    explicit CompressorCur(QWidget* parent = nullptr);

    static constexpr int kSize = 150;

    qint8 selected = -1;      // handle being dragged: 0 knee, 1 ratio, -1 none
    qint8 lastSelected = 0;   // handle moved last, -1 once the page has taken it
    quint8 changed = 0;       // 10 on every drag step
    QImage cache;             // created by the first paint
    int kneeX = 0;
    int kneeY = 0;
    int handleX = 0;
    int handleY = 0;
    quint8 ratioIndex = 0;    // 0..6: slope 1/2 .. 1/128 above the knee
    quint8 ratioEnabled = 0;  // 0: flat above the knee, no ratio handle
    float thresholdMax = 16.0f;
    float thresholdMin = -20.0f;
    float threshold = 10.0f;  // dB

    // Slope of the curve above the knee for a ratio index (6 and above: 1/128).
    static double slopeOf(int ratioIndex);
    // Recomputes kneeX/kneeY and handleX/handleY from threshold and ratio.
    void computeGeometry();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void computeKnee();
    void computeHandle();
    void drag(int y);
};
