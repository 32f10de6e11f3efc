#include "pages/output/widgetgraph.h"
#include "ui_widgetgraph.h"

#include "controls/curvewidget.h"
#include "controls/frequencytable.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/remotedevice.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "pages/output/labeltables.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

IDEVICE* model() { return g_pTop->device; }

constexpr int kTimerMs = 3;
constexpr int kTickWrap = 10000;
constexpr double kBandPointMaxHz = 20200.0;
constexpr double kBandPointLowHz = 19.8;
constexpr double kBandPointLowDrawnHz = 19.7;
constexpr double kBandPointTopDb = 12.0;
constexpr double kBandPointBottomDb = -15.0;
constexpr double kMusicFlatHpfHz = 18.0;
constexpr int kSubChannel = 2;
constexpr int kSubHpfMin = 35;
constexpr int kSubHpfMax = 238;
constexpr int kSubLpfMin = 65;
constexpr int kSubLpfMax = 274;
constexpr int kShelfLowCap = 382;
constexpr int kShelfHighFloor = 65;
constexpr int kBandIndexMin = 35;
constexpr int kOffPastTableIndex = 395; // FrequencyHzTable: 21200 Hz, past the scale
constexpr int kFlatLowPass = 11;

// Slope code for a list frequency: a real corner or the flat "off" entry.
int slopeAbove(double hz, double threshold, int above, int otherwise) { return hz > threshold ? above : otherwise; }

void setStoredCrossover(int ch, int position, bool lowPass)
{
    // Stored and announced, not sent: the tick sends the last position once.
    if (auto* remote = dynamic_cast<CRemoteDevice*>(model())) {
        lowPass ? remote->setLocalLPFFreq(ch, position) : remote->setLocalHPFFreq(ch, position);
    } else {
        lowPass ? model()->setLPFFreq(ch, position) : model()->setHPFFreq(ch, position);
    }
}

} // namespace

CWidgetGraph::CWidgetGraph(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::WidgetGraph>())
{
    ui->setupUi(this);
    // The frequency labels reach two pixels into the plot: presses there are
    // the plot's, and elsewhere on a label the page's own (mousePressEvent).
    for (QLabel* label : findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    // One mapping for every calculator: 10 Hz .. 20.2 kHz, -18 .. +18 dB.
    m_coordCalc.setFreqRange(10.0, 20200.0);
    m_coordCalc.setDbRange(-18.0, 18.0);
    m_gridCurve.setCalculator(&m_coordCalc);
    m_gridCurve.setPenColor(QColor(91, 103, 103, 255));

    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        CChannelCalculator& sum = m_channelCalcs[ch];
        sum.setDbRange(-18.0, 18.0);
        for (int i = 0; i < PeqBandCountTable[ch]; ++i) {
            m_bandCalcs[ch][i].setDbRange(-18.0, 18.0);
            sum.addCalculator(&m_bandCalcs[ch][i]);
        }
        // The low-pass calculators follow the model but are in no sum: the
        // graph never draws a low-pass.
        sum.addCalculator(&m_hpfCalcs[ch]);

        CAudioCurve& curve = m_channelCurves[ch];
        curve.setCalculator(&sum);
        curve.setPenColor(g_curveColors[ch]);
        curve.setFillColor(g_curveColors[ch]);
        curve.setPenAlpha(0.15);
        curve.setPenWidth(2);
        curve.setFilled(true);
        curve.setFillAlpha(0.1);
    }
    CCurveWidget* widget = ui->widgetCurve;
    widget->appendCurve(&m_gridCurve);
    for (CAudioCurve& curve : m_channelCurves)
        widget->appendCurve(&curve);
    widget->activateCurve(&m_channelCurves[0]);

    auto setUpPoint = [](CHoverPoint& point, const QString& label) {
        point.label = label;
        point.textColor = Qt::white;
        point.setActiveImage(QStringLiteral(":/graph/images/hoverPoint_active.png"));
        point.setInactiveImage(QStringLiteral(":/graph/images/hoverPoint_inactive.png"));
    };
    for (int i = 0; i < kGraphBandCount; ++i) {
        setUpPoint(m_bandPoints[i], QString::number(i + 1));
        widget->appendPoint(&m_bandPoints[i]);
    }
    setUpPoint(m_hpfHandle, QStringLiteral("H"));
    setUpPoint(m_lpfHandle, QStringLiteral("L"));
    widget->appendPoint(&m_hpfHandle);
    widget->appendPoint(&m_lpfHandle);

    connect(widget, &CCurveWidget::hoverMoved, this, &CWidgetGraph::hoverPointMoved);
    connect(widget, &CCurveWidget::hoverActived, this, &CWidgetGraph::hoverPointActived);
    connect(widget, &CCurveWidget::hoverWheelUp, this, &CWidgetGraph::hoverWheelUp);
    connect(widget, &CCurveWidget::hoverWheelDown, this, &CWidgetGraph::hoverWheelDown);

    // The music channel is the one shown first; the broadcast also reaches
    // every page built before this one.
    model()->setCurrentChannel(1);

    // Started by a drag, stopped when no band is pending: idle, the page
    // wakes nobody.
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("bandTimer"));
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CWidgetGraph::timera_run);
    ui->THR_cur->hide();
    // What the timer's first run did while it always ran.
    updateCover(model()->getCurrentChannel());
}

CWidgetGraph::~CWidgetGraph() = default;

int CWidgetGraph::bandIndexOf(const CHoverPoint* point) const
{
    for (int i = 0; i < kGraphBandCount; ++i)
        if (point == &m_bandPoints[i])
            return i;
    return -1;
}

void CWidgetGraph::updatePointVisibility(int ch)
{
    const int c = std::clamp(ch, 0, 4);
    const bool parametric = model()->getEqMode(ch) == 0;
    const int shown = parametric ? PeqBandCountTable[c] : 0;
    for (int i = 0; i < kGraphBandCount; ++i)
        m_bandPoints[i].visible = i < shown ? 1 : 0;
    m_lpfHandle.visible = 0;
    m_hpfHandle.visible = (c == 0 && parametric) ? 1 : 0;
    ui->widgetCurve->setEnabled(parametric);
    // A point hidden while held (the graphic equaliser shown) is let go of
    // at once: shown again, it must not take up a drag the operator lost.
    if (const CHoverPoint* held = ui->widgetCurve->pressedPoint(); held && !held->visible)
        ui->widgetCurve->endDrag();
}

QPoint CWidgetGraph::bandPointAt(double hz, double db) const
{
    double f = std::min(hz, kBandPointMaxHz);
    if (f < kBandPointLowHz)
        f = kBandPointLowDrawnHz;
    const double g = std::clamp(db, kBandPointBottomDb, kBandPointTopDb);
    return QPoint(pointMapping().freqToX(f), pointMapping().dbToY(g));
}

void CWidgetGraph::placeBandPoint(int i, double hz, double db)
{
    const QPoint at = bandPointAt(hz, db);
    m_bandPoints[i].x = at.x();
    m_bandPoints[i].y = at.y();
}


void CWidgetGraph::placeHandle(CHoverPoint& handle, double hz)
{
    handle.x = pointMapping().freqToX(hz);
    handle.y = pointMapping().dbToY(0.0);
    (&handle == &m_hpfHandle ? m_hpfHome : m_lpfHome) = QPoint(handle.x, handle.y);
}

void CWidgetGraph::onRefresh(int cmd, int arg1, int arg2)
{
    IDEVICE* dev = model();
    const int ch = dev->getCurrentChannel();
    // A drag belongs to the channel it was pressed on: the point now shows
    // another channel's band, which the pointer must not move.
    if (ch != m_press.ch)
        ui->widgetCurve->endDrag();
    // Lock bits and the channel change only with a refresh (REFRESH_STATUS,
    // REFRESH_CHANNEL); any refresh brings the cover up to date.
    updateCover(ch);
    const int lockState = dev->getLockState();
    const bool blocked = dev->isEditBlocked() > 0 && dev->getEditOverride() == 0;
    setEnabled(!blocked && lockState <= 0);

    for (int k = 0; k < EQ_CHANNEL_COUNT; ++k) {
        m_curveShown[k] = k == ch;
        m_channelCurves[k].setVisible(m_curveShown[k] && lockState != 2 && lockState != 4);
    }
    // The level of gain code 210 + arg1; shown at the next redraw.
    if (cmd == REFRESH_MAX_LEVEL && (arg2 == 8 || arg2 == 9))
        m_maxGainLine[arg2 - 8] = (arg1 + 210) / 10.0 - 15.0;
    if (!isEqChannel(ch)) {
        ui->widgetCurve->update();
        return;
    }
    updatePointVisibility(ch);

    switch (cmd) {
    case REFRESH_CHANNEL:
    case REFRESH_CURVE:
        redrawChannel(ch);
        break;
    case REFRESH_BAND: {
        updatePointVisibility(ch);
        ui->widgetCurve->activateCurve(&m_channelCurves[ch]);
        const int band = dev->getCurrentBand();
        if (band >= 0 && band < kGraphBandCount)
            ui->widgetCurve->activatePoint(&m_bandPoints[band]);
        m_channelCurves[ch].render();
        break;
    }
    case REFRESH_HPF_FREQ:
    case REFRESH_HPF_TYPE:
        ui->widgetCurve->activatePoint(&m_hpfHandle);
        placeHandle(m_hpfHandle, applyHighPass(ch, HighPassPath::Refresh));
        break;
    case REFRESH_LPF_FREQ:
    case REFRESH_LPF_TYPE:
        refreshLowPass(ch);
        break;
    default:
        break;
    }
    // Only the curves and points change; the scale labels stay.
    ui->widgetCurve->update();
}

void CWidgetGraph::redrawChannel(int ch)
{
    IDEVICE* dev = model();
    m_gridCurve.setUpperLine(m_maxGainLine[ch]);
    const bool parametric = dev->getEqMode(ch) == 0;
    const bool eqBypass = dev->getEqBypass(ch) != 0;
    for (int i = 0; i < PeqBandCountTable[ch]; ++i) {
        CPEQCalculator& calc = m_bandCalcs[ch][i];
        double freq, gain, q;
        if (parametric) {
            freq = calc.indexToFreq(dev->getBandFreq(ch, i));
            gain = calc.gainIndexToDb(dev->getBandGain(ch, i));
            q = BandQTable[std::clamp(dev->getBandQ(ch, i), 0, kBandQCount - 1)];
            calc.bandType = dev->getBandType(ch, i);
            calc.bypassed = (eqBypass || dev->getBandBypass(ch, i) > 0) ? 1 : 0;
        } else {
            freq = GraphGeqCentreTable[ch][i];
            gain = calc.gainIndexToDb(dev->getGeqGain(ch, i));
            q = GraphGeqQTable[ch];
            calc.bandType = 0;
            calc.bypassed = eqBypass ? 1 : 0;
        }
        // A drag moves one band: the others keep their curves.
        if (calc.bandFreq() != freq || calc.bandGain() != gain || calc.bandQ() != q
            || m_bandDrawn[ch][i].type != calc.bandType || m_bandDrawn[ch][i].bypassed != calc.bypassed
            || !m_bandDrawn[ch][i].valid) {
            calc.setBand(freq, gain, q);
            m_bandDrawn[ch][i] = BandDrawn{true, calc.bandType, calc.bypassed};
        }
        placeBandPoint(i, freq, gain);
    }
    placeHandle(m_hpfHandle, applyHighPass(ch, HighPassPath::Redraw));
    updatePointVisibility(ch);
    ui->widgetCurve->activateCurve(&m_channelCurves[ch]);
    m_channelCurves[ch].render();
}

double CWidgetGraph::applyHighPass(int ch, HighPassPath path)
{
    IDEVICE* dev = model();
    CXoverCalculator& calc = m_hpfCalcs[ch];
    const int position = dev->getHPFFreq(ch);
    const double f0 = calc.indexToFreq(position);
    if (path == HighPassPath::Refresh)
        calc.setHighPass(f0, dev->getHPFType(ch));

    const double listHz = highPassList(ch).at(position);
    switch (ch) {
    case 0:
        calc.setHighPass(listHz, slopeAbove(listHz, 19.9, 3, 0));
        return listHz;
    case 1:
        // Redrawn flat at the list's off frequency; the real corner shows
        // after a high-pass refresh or a resize.
        if (path == HighPassPath::Redraw) {
            calc.setHighPass(kMusicFlatHpfHz, 0);
            return kMusicFlatHpfHz;
        }
        calc.setHighPass(listHz, slopeAbove(listHz, 19.9, 3, 0));
        return listHz;
    case kSubChannel:
        calc.setHighPass(f0, dev->getHPFType(ch));
        return f0;
    case 3:
        calc.setHighPass(listHz, slopeAbove(listHz, path == HighPassPath::Resize ? 25.0 : 19.5, 3, 0));
        return listHz;
    case 4:
        if (path == HighPassPath::Resize)
            return f0;
        calc.setHighPass(listHz, slopeAbove(listHz, 19.9, 3, 0));
        return listHz;
    default:
        return f0;
    }
}

void CWidgetGraph::refreshLowPass(int ch)
{
    IDEVICE* dev = model();
    ui->widgetCurve->activatePoint(&m_lpfHandle);
    CXoverCalculator& calc = m_lpfCalcs[ch];
    const int position = dev->getLPFFreq(ch);
    const double f0 = calc.indexToFreq(position);
    const double listHz = lowPassList(ch).at(position);
    double hz = listHz;
    switch (ch) {
    case 0:
        calc.setLowPass(hz, slopeAbove(hz, 19.9, 2, kFlatLowPass));
        break;
    case 1:
        calc.setLowPass(hz, hz < 20010 ? 2 : kFlatLowPass);
        break;
    case kSubChannel:
        hz = f0;
        calc.setLowPass(hz, dev->getLPFType(ch));
        break;
    case 3:
        calc.setLowPass(hz, slopeAbove(hz, 20050, kFlatLowPass, 1));
        break;
    case 4:
        calc.setLowPass(hz, hz < 18000 ? 1 : kFlatLowPass);
        break;
    default:
        hz = f0;
        break;
    }
    placeHandle(m_lpfHandle, hz);
}

void CWidgetGraph::hoverPointMoved(CHoverPoint* point)
{
    const int ch = model()->getCurrentChannel();
    if (!point || !isEqChannel(ch))
        return;
    const int band = bandIndexOf(point);
    if (band >= 0) {
        if (band < PeqBandCountTable[ch])
            dragBand(ch, band, *point);
    } else if (point == &m_hpfHandle || point == &m_lpfHandle) {
        dragCrossover(ch, *point, point == &m_lpfHandle);
    }
}

void CWidgetGraph::dragBand(int ch, int i, CHoverPoint& point)
{
    IDEVICE* dev = model();
    const int storedIndex = dev->getBandFreq(ch, i);
    const int storedGain = dev->getBandGain(ch, i);
    // A coordinate the pointer brought back to where the point was taken
    // gives back the value it had then; one still where the band is drawn
    // keeps the stored value (a pixel can hold two gain codes, and indexes
    // below the scale are drawn at its end). Any other reads the pixel.
    const bool held = heldSincePress(point, ch);
    const QPoint drawn = bandPointAt(frequencyAtIndex(storedIndex), gainCodeToDb(storedGain));
    int index = storedIndex;
    if (held && point.x == m_press.at.x()) {
        index = m_press.position;
    } else if (point.x != drawn.x()) {
        // Far past the scale is still past it: only the type rules and the
        // scale's own ends bound the index.
        const int raw = pointMapping().positionAtX(point.x, kOffPastTableIndex);
        index = raw;
        const int type = dev->getBandType(ch, i);
        if (type == 1)
            index = std::min(index, ch == kSubChannel ? kSubHpfMax : kShelfLowCap);
        else if (type == 2)
            index = std::max(index, ch == kSubChannel ? kSubHpfMax : kShelfHighFloor);
        if (index == raw)
            index = std::clamp(index, kBandIndexMin, kFrequencyLastIndex);
    }
    int gain = storedGain;
    if (held && point.y == m_press.at.y())
        gain = m_press.gain;
    else if (point.y != drawn.y())
        gain = pointMapping().gainCodeAtY(point.y);

    if (i != dev->getCurrentBand())
        dev->setCurrentBand(quint8(i));
    if (index != storedIndex || gain != storedGain) {
        const quint8 q = quint8(dev->getBandQ(ch, i));
        CEditValue& pending = m_bandPending[ch][i];
        if (pending.pending <= 2)
            pending.count();
        else
            pending.pending = 2;
        // Stored only: the 3 ms timer redraws, the tick sends.
        dev->loadBand(ch, i, index, gain, q);
        m_redrawDue[ch][i] = true;
        if (!m_timer->isActive())
            m_timer->start();
    }
    // Drawn, and taken, where the stored value puts it: at the scale's end
    // while the pointer is past it, and where it was after a drag that
    // changed nothing.
    placeBandPoint(i, frequencyAtIndex(dev->getBandFreq(ch, i)), gainCodeToDb(dev->getBandGain(ch, i)));
    ui->widgetCurve->update();
}

int CWidgetGraph::crossoverPositionAtX(int ch, int x, bool lowPass) const
{
    // The low-pass may go one past the scale, to its "off" end; the
    // high-pass to the end of the hertz table.
    const int last = lowPass ? kOffPastTableIndex : int(FrequencyHzTable.size()) - 1;
    const int index = pointMapping().positionAtX(x, last);
    const CrossoverList list = lowPass ? lowPassList(ch) : highPassList(ch);
    if (!list.isEmpty()) {
        // High-pass: the last frequency strictly below the pointer; low-pass:
        // the last at or below it.
        const double hz = FrequencyHzTable[index];
        if (!lowPass)
            return list.lastBelow(hz);
        return index == kOffPastTableIndex ? list.lastPosition() : list.lastAtOrBelow(hz);
    }
    if (ch == kSubChannel)
        return lowPass ? std::clamp(index, kSubLpfMin, kSubLpfMax) : std::clamp(index, kSubHpfMin, kSubHpfMax);
    return std::min(index, kFrequencyLastIndex);
}

void CWidgetGraph::dragCrossover(int ch, CHoverPoint& point, bool lowPass)
{
    // A list position for the channels with a list, a table index for the others.
    const int stored = lowPass ? model()->getLPFFreq(ch) : model()->getHPFFreq(ch);
    const QPoint& home = lowPass ? m_lpfHome : m_hpfHome;
    // A handle moves only sideways. Read back at its own pixel, the high-pass
    // would drop to the entry below: unmoved, it keeps its position.
    int position = stored;
    if (heldSincePress(point, ch) && point.x == m_press.at.x())
        position = m_press.position;
    else if (point.x != home.x())
        position = crossoverPositionAtX(ch, point.x, lowPass);
    if (position != stored) {
        ++(lowPass ? m_lpfDragMark : m_hpfDragMark);
        setStoredCrossover(ch, position, lowPass); // places the handle anew
        model()->broadcastRefresh(REFRESH_CURVE, ch, 0);
    }
    point.x = home.x();
    point.y = home.y();
    ui->widgetCurve->update();
}

void CWidgetGraph::hoverPointActived(CHoverPoint* point)
{
    IDEVICE* dev = model();
    const int ch = dev->getCurrentChannel();
    const int band = bandIndexOf(point);
    // Taken where its values put it, which a number typed for the band and
    // taken by this press may have moved from where the operator saw it:
    // the drag moves the band from what it holds now.
    m_press = Press{point, ch, QPoint(point->x, point->y), 0, 0};
    if (band >= 0) {
        m_press.position = dev->getBandFreq(ch, band);
        m_press.gain = dev->getBandGain(ch, band);
        if (band < peqBandCount(ch))
            m_press.at = bandPointAt(frequencyAtIndex(m_press.position), gainCodeToDb(m_press.gain));
    } else {
        m_press.position = point == &m_lpfHandle ? dev->getLPFFreq(ch) : dev->getHPFFreq(ch);
        m_press.at = point == &m_lpfHandle ? m_lpfHome : m_hpfHome;
    }
    point->x = m_press.at.x();
    point->y = m_press.at.y();
    if (band >= 0 && band < peqBandCount(ch))
        dev->setCurrentBand(quint8(band));
}

void CWidgetGraph::hoverWheelUp(CHoverPoint*)
{
    model()->broadcastRefresh(REFRESH_CURVE, 0, 0);
}

void CWidgetGraph::hoverWheelDown(CHoverPoint* point)
{
    const int band = bandIndexOf(point);
    if (band >= 0 && band < peqBandCount(model()->getCurrentChannel()) && band != model()->getCurrentBand())
        model()->setCurrentBand(quint8(band));
}

void CWidgetGraph::timera_run()
{
    IDEVICE* dev = model();
    bool anyPending = false;
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        for (int i = 0; i < PeqBandCountTable[ch]; ++i) {
            CEditValue& pending = m_bandPending[ch][i];
            if (pending.pending > 2)
                pending.pending = 2;
            // A band the tick has already sent in full is still redrawn once.
            const bool due = std::exchange(m_redrawDue[ch][i], false);
            if (pending.pending >= 1 || due)
                dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
            anyPending = anyPending || pending.pending >= 1;
        }
    }
    updateCover(dev->getCurrentChannel());
    // The tick takes the last counts down; the next drag starts the timer again.
    if (!anyPending)
        m_timer->stop();
}

void CWidgetGraph::updateCover(int ch)
{
    // Channel 5 has no lock bit: its cover keeps its state.
    if (const quint16 lock = channelParamLock(ch))
        ui->THR_cur->setVisible((model()->getStatusRecord().lockFlags & lock) != 0);
}

void CWidgetGraph::onTimeOut()
{
    IDEVICE* dev = model();
    if (++m_tickCount > kTickWrap)
        m_tickCount = 0;
    if (m_tickCount % 3 == 0) {
        // Every channel's dragged bands, so a channel switch loses no drag.
        for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch)
            for (int i = 0; i < PeqBandCountTable[ch]; ++i)
                if (m_bandPending[ch][i].takeDue())
                    dev->setBandGain(ch, i, dev->getBandGain(ch, i), 0);
    }
    const int ch = dev->getCurrentChannel();
    if (!isEqChannel(ch))
        return;
    if (m_lpfDragMark > 0) {
        dev->setLPFFreq(ch, dev->getLPFFreq(ch));
        m_lpfDragMark = 0;
    }
    if (m_hpfDragMark > 0) {
        dev->setHPFFreq(ch, dev->getHPFFreq(ch));
        m_hpfDragMark = 0;
    }
}

void CWidgetGraph::resizeEvent(QResizeEvent* event)
{
    CPage::resizeEvent(event);
    const int w = ui->widgetCurve->width() - 1;
    const int h = ui->widgetCurve->height() - 1;
    m_coordCalc.setSize(w, h);
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        m_channelCalcs[ch].setSize(w, h);
        for (int i = 0; i < PeqBandCountTable[ch]; ++i)
            m_bandCalcs[ch][i].setSize(w, h);
        m_hpfCalcs[ch].setSize(w, h);
        m_lpfCalcs[ch].setSize(w, h);
    }
    IDEVICE* dev = model();
    dev->broadcastRefresh(REFRESH_CURVE, 0, 0);

    const int ch = dev->getCurrentChannel();
    if (!isEqChannel(ch))
        return;
    for (int i = 0; i < PeqBandCountTable[ch]; ++i) {
        const CPEQCalculator& calc = m_bandCalcs[ch][i];
        placeBandPoint(i, calc.indexToFreq(dev->getBandFreq(ch, i)), calc.gainIndexToDb(dev->getBandGain(ch, i)));
    }
    placeHandle(m_hpfHandle, applyHighPass(ch, HighPassPath::Resize));
}

void CWidgetGraph::mousePressEvent(QMouseEvent* event)
{
    // Presses on the labels or the lock cover stop here; they never reach
    // the page container.
    if (event->button() == Qt::LeftButton)
        event->accept();
}
