#pragma once

#include "controls/audiocurve.h"
#include "controls/hoverpoint.h"
#include "controls/responsecalc.h"
#include "device/eqmodel.h"
#include "pages/editcycle.h"
#include "pages/output/eqtables.h"
#include "pages/page.h"

#include <QPoint>

#include <array>
#include <memory>

namespace Ui {
class WidgetGraph;
}
class QTimer;

// The response graph: the current EQ channel's parametric bands and
// high-pass drawn as one filled curve, with a point per band and a handle for
// the high-pass corner. A dragged point changes the model at once; the 50 ms
// tick sends it (gains every third tick) and a 3 ms timer, running only
// while a dragged band is pending or not yet redrawn, keeps every page's view
// of the band in step while it moves. A point is always drawn where its
// stored values put it, and taken where the operator saw it drawn. The
// low-pass is followed but never drawn. Meaningful drags need the page shown:
// the mapping takes the curve widget's size.
class CWidgetGraph : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetGraph(QWidget* parent = nullptr);
    ~CWidgetGraph() override;

public slots:
    void timera_run();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    void hoverPointMoved(CHoverPoint* point);
    void hoverPointActived(CHoverPoint* point);
    void hoverWheelUp(CHoverPoint* point);
    void hoverWheelDown(CHoverPoint* point);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    // When the high-pass is applied, which decides how some channels draw it.
    enum class HighPassPath { Redraw, Refresh, Resize };

    void updatePointVisibility(int ch);
    void updateCover(int ch);
    void redrawChannel(int ch);
    double applyHighPass(int ch, HighPassPath path);
    void refreshLowPass(int ch);
    void placeBandPoint(int i, double hz, double db);
    QPoint bandPointAt(double hz, double db) const;
    void placeHandle(CHoverPoint& handle, double hz);
    void dragBand(int ch, int i, CHoverPoint& point);
    void dragCrossover(int ch, CHoverPoint& point, bool lowPass);
    int crossoverPositionAtX(int ch, int x, bool lowPass) const;
    int bandIndexOf(const CHoverPoint* point) const;
    const CCoordinateCalculator& pointMapping() const { return m_bandCalcs[0][0]; }

    static constexpr int kBandCalcsPerChannel = 20;

    std::unique_ptr<Ui::WidgetGraph> ui;
    // Upper grid line per channel; 12 dB for channel 5, which has no setting.
    std::array<double, EQ_CHANNEL_COUNT> m_maxGainLine = {9.0, 12.0, 12.0, 12.0, 12.0, 12.0};
    CCoordinateCalculator m_coordCalc;
    CCoordinateCurve m_gridCurve;
    std::array<CAudioCurve, EQ_CHANNEL_COUNT> m_channelCurves;
    std::array<bool, EQ_CHANNEL_COUNT> m_curveShown{};
    std::array<CChannelCalculator, EQ_CHANNEL_COUNT> m_channelCalcs;
    std::array<std::array<CPEQCalculator, kBandCalcsPerChannel>, EQ_CHANNEL_COUNT> m_bandCalcs;
    // What each band calculator last computed its curve for.
    struct BandDrawn
    {
        bool valid = false;
        int type = 0;
        unsigned char bypassed = 0;
    };
    std::array<std::array<BandDrawn, kBandCalcsPerChannel>, EQ_CHANNEL_COUNT> m_bandDrawn{};
    std::array<CXoverCalculator, EQ_CHANNEL_COUNT> m_hpfCalcs;
    std::array<CXoverCalculator, EQ_CHANNEL_COUNT> m_lpfCalcs;
    std::array<CHoverPoint, kGraphBandCount> m_bandPoints;
    CHoverPoint m_hpfHandle;
    CHoverPoint m_lpfHandle;
    // Where each handle was last placed from the model.
    QPoint m_hpfHome;
    QPoint m_lpfHome;
    // The pressed point as it was taken: where it was drawn and what it held.
    // A coordinate the pointer brings back there gives that value back.
    struct Press
    {
        const CHoverPoint* point = nullptr;
        int ch = -1;
        QPoint at;
        int position = 0; // band frequency index, or the handle's stored position
        int gain = 0;
    };
    Press m_press;
    bool heldSincePress(const CHoverPoint& point, int ch) const { return m_press.point == &point && m_press.ch == ch; }
    // Dragged bands not yet sent, per channel: a channel switch loses none.
    std::array<std::array<CEditValue, kGraphBandCount>, EQ_CHANNEL_COUNT> m_bandPending;
    // Dragged bands whose last stored value no page has been shown yet: the
    // tick may send a band's last count before the timer redraws it.
    std::array<std::array<bool, kGraphBandCount>, EQ_CHANNEL_COUNT> m_redrawDue{};
    int m_hpfDragMark = 0;
    int m_lpfDragMark = 0;
    int m_tickCount = 0;
    QTimer* m_timer = nullptr;
};
