/*
 * Builds and runs the output channel page: parametric band columns, graphic-EQ columns and the
 * crossover group, created in code inside the form's containers. Band and graphic edits pass
 * through m_cycle.operatorEdit into per-channel pending values. The page tick (onTimeOut, then
 * serveEdits) sends those values in a fixed order and broadcasts a curve refresh after each store.
 * Refreshes from the model lay the page out for the current channel, refill the crossover lists
 * and redisplay values, with a pending edit shown in place of the model's value. Reset, the slope
 * combos and program-image loading write the model directly.
 */
#include "pages/output/widgetoutchannel.h"
#include "ui_widgetoutchannel.h"

#include "controls/frequencytable.h"
#include "controls/paramspinbox.h"
#include "controls/rawspinbox.h"
#include "controls/slidergrip.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/programimage.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "pages/activation.h"
#include "pages/formcolumns.h"
#include "pages/output/labeltables.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>

#include <algorithm>

namespace {

IDEVICE* model() { return g_pTop->device; }

// Gain codes run from 0 to 270, with 150 at 0 dB, in 0.1 dB steps. For example, gainText(115)
// gives (115-150)/10, which is "-3.5dB".
constexpr int kGainZero = 150;
constexpr int kGainMax = 270;
// The tick counter goes back to 0 once it passes this value. 0 is a send tick, because 0 % 3 == 0.
constexpr int kTickWrap = 10000;
// Channel 2 edits its crossover with spin boxes and slope combos. The other channels use position
// lists.
constexpr int kSubChannel = 2;
// Highest microphone high-pass list position taken from a program image.
constexpr int kMikeHpfLast = 19;
// Horizontal pitch of both kinds of column. Columns are 85 px wide, which leaves a 2 px gap.
constexpr int kPeqColumnStep = 87;

const QString kZeroDbStyle = QStringLiteral("background-image: url(:/buttons/images/but/0dBkey01.png);");
const QString kHandleSelected =
    QStringLiteral("::handle:vertical{background-image:url(:/z9/Z9/gain_handle03.png);}");
const QString kHandleNormal = QStringLiteral("::handle:vertical{background-image:url(:/z9/Z9/gain_handle.png);}");

QPushButton* zeroDbButton(QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("0dB"), parent);
    b->setStyleSheet(kZeroDbStyle);
    return b;
}

QSlider* gainSlider(QWidget* parent)
{
    auto* s = new QSlider(Qt::Vertical, parent);
    // The range covers the whole gain code scale, so the slider value is the code itself.
    s->setRange(0, kGainMax);
    s->setFocusPolicy(Qt::WheelFocus);
    return s;
}

QLabel* rightLabel(QWidget* parent, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Unchecked cast. The caller must take the type from the order of entries in the list given to
// buildColumn.
template<class W>
W* as(QWidget* w)
{
    return static_cast<W*>(w);
}

// Gain code as the band's texts show it: "-3.5dB".
QString gainText(int code) { return QString::number((code - kGainZero) / 10.0, 'f', 1) + QStringLiteral("dB"); }

// Whether the operator has typed into `box` what it has not taken in yet
// (no Enter, no focus change): its text is not that of its value.
template<class Box>
bool typedAhead(const Box* box)
{
    // For example, a box whose value formats as "35Hz" while its text reads "350Hz" counts as
    // typed ahead. With keyboard tracking off, that text has not yet reached the value.
    return box->text() != box->prefix() + box->textFromValue(box->value()) + box->suffix();
}

// A value shown in a spin box, unless that would overwrite what is typed.
void showIn(CParamSpinBox* box, int value)
{
    if (!typedAhead(box))
        box->setValue(value);
}
void showIn(CRawDoubleSpinBox* box, int raw)
{
    if (!typedAhead(box))
        box->setRaw(raw);
}

// Q index the reset gives each channel's bands.
quint8 resetQ(int ch)
{
    // Channels 0 and 1 share one Q index, and channels 3 and 4 share another. Channel 2 has its
    // own, and every other channel falls to the default.
    switch (ch) {
    case 0:
    case 1: return 32;
    case 2: return 26;
    case 3:
    case 4: return 39;
    default: return 34;
    }
}

// Largest frequency table index not above hz; 0 when there is none.
int indexAtOrBelowHz(double hz)
{
    // Scans the whole table without stopping early, so the result is the last index meeting the
    // test. If even the first entry lies above hz, found stays at 0.
    int found = 0;
    for (int k = 0; k <= kFrequencyLastIndex; ++k)
        if (FrequencyHzTable[k] <= hz)
            found = k;
    return found;
}

} // namespace

CWidgetOutChannel::CWidgetOutChannel(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::WidgetOutChannel>())
{
    // The form must exist first: the built columns are parented into its peqwidget and geqwidget.
    ui->setupUi(this);
    buildPeqColumns();
    buildGeqColumns();

    // The crossover group's own connections.
    connectCrossoverGroup();

    // The microphone high-pass list is filled here so that index 0 exists for the start value
    // below. fillCrossoverGroup rebuilds it per channel.
    ui->spbxOutHPFFreq_mike->clear();
    for (const QString& label : g_num20To200Labels)
        ui->spbxOutHPFFreq_mike->addItem(label + QStringLiteral("Hz"));
    ui->spbxOutLPFFreq_mike->clear();
    for (const QString& label : g_num12To20Labels)
        ui->spbxOutLPFFreq_mike->addItem(label + QStringLiteral("KHz"));
    // Ranges are set before the start values, so values such as FREQ_INDEX_MAX are not clamped by
    // default ranges.
    setControlRanges();

    // Start values. The slope combos reach the model for channel 0 through
    // their slots; what the changes count is cleared below.
    ui->spbxOutHPFFreq->setValue(35);
    ui->sldrOutHPFFreq->setValue(35);
    ui->spbxOutHPFFreq_mike->setCurrentIndex(0);
    ui->cbxHPFSlope->setCurrentIndex(8);
    ui->spbxOutLPFFreq->setValue(FREQ_INDEX_MAX);
    ui->sldrOutLPFFreq->setValue(FREQ_INDEX_MAX);
    ui->cbxLPFSlope->setCurrentIndex(7);
    ui->sldrOutEQFreq->setValue(FREQ_INDEX_1KHZ);
    ui->sldrOutEQQ->setValue(10);
    for (PeqColumn& c : m_peq) {
        c.freq->setValue(FREQ_INDEX_1KHZ);
        c.gainBox->setRaw(kGainZero);
        c.gain->setValue(kGainZero);
        c.q->setValue(10);
    }
    // The constructor's own LPF setValue calls counted changes through onOutLPFFreq_changed. This
    // fresh value holds the top index that the box now shows.
    m_lpfFollow = CEditValueOf<int>{};
    m_lpfFollow.raw = FREQ_INDEX_MAX;
    m_mikeHpf = CEditValue{};
    m_tickCount = 0;
    // 0xFF differs from any current channel, band or mode, so the first moveBandHighlight always
    // sees a change and styles the handles.
    m_lastChannel = m_lastBand = m_lastGeqBand = m_lastMode = 0xFF;
    m_changeFlag = 0;

    // The band and graphic slots are connected only now, so the start values above never reach
    // onBand* or onGeqGain.
    connectControls();

    // These x positions hold for channels other than 0. layoutForChannel moves both containers to
    // 240 for channel 0.
    ui->peqwidget->setGeometry(90, 2, 610, 368);
    ui->geqwidget->setGeometry(90, 2, 610, 368);
    ui->peqwidget->hide();
    ui->geqwidget->show();
    ui->THR_param->hide();
    // The handle image is cleared until moveBandHighlight sets the selected or normal handle
    // style.
    for (const PeqColumn& c : m_peq)
        c.gain->setStyleSheet(QStringLiteral("image: none;"));
    for (int k = 0; k < kGeqColumns; ++k)
        m_geq[k].slider->setStyleSheet(QStringLiteral("image: none;"));
}

CWidgetOutChannel::~CWidgetOutChannel() = default;

void CWidgetOutChannel::buildPeqColumns()
{
    // Each entry gives a factory, an object name and a geometry inside the column. buildColumn
    // returns the widgets in this order, so w[0] to w[6] below follow these seven entries.
    const QVector<ColumnControl> controls = {
        {[](QWidget* p) -> QWidget* { return zeroDbButton(p); }, QStringLiteral("btnset0dB"), QRect(12, 2, 44, 28)},
        {[](QWidget* p) -> QWidget* { return gainSlider(p); }, QStringLiteral("sldrOutEQGain"), QRect(10, 30, 62, 198)},
        {[](QWidget* p) -> QWidget* {
             auto* box = new CRawDoubleSpinBox(p);
             box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             box->setButtonSymbols(QAbstractSpinBox::PlusMinus);
             box->setKeyboardTracking(false);
             box->setDecimals(1);
             // -15 to 12 dB in 0.1 dB steps is 270 steps, the same span as the slider's 0 to 270
             // codes.
             box->setRange(-15.0, 12.0);
             box->setSingleStep(0.1);
             box->setSuffix(QStringLiteral("dB"));
             box->setRawScale(0.1, -15.0);
             return box;
         },
         QStringLiteral("spbxOutEQGain"), QRect(3, 233, 78, 18)},
        {[](QWidget* p) -> QWidget* {
             auto* box = new CFreqSpinBox(p);
             box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             box->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
             box->setWrapping(false);
             box->setFrame(true);
             box->setReadOnly(false);
             box->setKeyboardTracking(false);
             box->setSuffix(QStringLiteral("Hz"));
             // The frequency index range starts at 35, the same lower end as the strip slider and
             // setControlRanges.
             box->setRange(35, FREQ_INDEX_MAX);
             return box;
         },
         QStringLiteral("spbxOutEQFreq"), QRect(4, 257, 78, 20)},
        {[](QWidget* p) -> QWidget* {
             auto* box = new CEQQSpinBox(p);
             box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             box->setKeyboardTracking(false);
             box->setRange(0, BAND_Q_MAX);
             return box;
         },
         QStringLiteral("spbxOutEQQ"), QRect(4, 283, 78, 20)},
        {[](QWidget* p) -> QWidget* {
             auto* combo = new QComboBox(p);
             combo->setLayoutDirection(Qt::LeftToRight);
             // The combo index is passed as the band type unchanged, so the item order must match
             // the model's type codes. Type 0 is the one that shows a Q box.
             combo->addItems({QStringLiteral("参量均衡"), QStringLiteral("低音音调"), QStringLiteral("高音音调")});
             return combo;
         },
         QStringLiteral("cbxOutEQType"), QRect(3, 308, 81, 20)},
        {[](QWidget* p) -> QWidget* {
             auto* b = new QPushButton(p);
             // Checkable, so clicked(bool) carries the new bypass state to onBandBypass.
             b->setCheckable(true);
             return b;
         },
         QStringLiteral("btnOutEQBypass"), QRect(10, 330, 62, 25)},
    };
    for (int n = 1; n <= kPeqColumns; ++n) {
        auto* column = new QWidget(ui->peqwidget);
        // Column numbers start at 1 for the object names. The first column keeps the name
        // "widget_2".
        column->setObjectName(n == 1 ? QStringLiteral("widget_2") : QStringLiteral("widgetEQ_%1").arg(n));
        column->setGeometry(kPeqColumnStep * (n - 1), 2, 85, 361);
        const QVector<QWidget*> w = buildColumn(column, controls, n);
        PeqColumn& c = m_peq[n - 1];
        c.column = column;
        c.zeroDb = as<QPushButton>(w[0]);
        c.gain = as<QSlider>(w[1]);
        c.gainBox = as<CRawDoubleSpinBox>(w[2]);
        c.freq = as<CFreqSpinBox>(w[3]);
        c.q = as<CEQQSpinBox>(w[4]);
        c.type = as<QComboBox>(w[5]);
        c.bypass = as<QPushButton>(w[6]);
    }
    // Band 2 stands a pixel apart in the form.
    m_peq[1].freq->move(3, 257);
    m_peq[1].q->move(3, 283);
    m_peq[1].bypass->move(10, 331);
}

void CWidgetOutChannel::buildGeqColumns()
{
    // Visible graphic columns have a 0 dB button, a slider, a gain label and a frequency label.
    // Their text is replaced by showColumns.
    const QVector<ColumnControl> shown = {
        {[](QWidget* p) -> QWidget* { return zeroDbButton(p); }, QStringLiteral("btnset0dB_g"), QRect(12, 2, 44, 28)},
        {[](QWidget* p) -> QWidget* { return gainSlider(p); }, QStringLiteral("slider_g"), QRect(10, 30, 62, 198)},
        {[](QWidget* p) -> QWidget* { return rightLabel(p, QStringLiteral("-12.0")); }, QStringLiteral("label_g"),
         QRect(8, 240, 61, 16)},
        {[](QWidget* p) -> QWidget* { return rightLabel(p, QStringLiteral("40")); }, QStringLiteral("str_g"),
         QRect(17, 260, 52, 16)},
    };
    for (int k = 1; k <= kGeqColumns; ++k) {
        auto* column = new QWidget(ui->geqwidget);
        column->setObjectName(QStringLiteral("widget_geq%1").arg(k));
        column->setGeometry(kPeqColumnStep * (k - 1), 2, 85, 301);
        const QVector<QWidget*> w = buildColumn(column, shown, k, QPoint(), numberedObjectName);
        m_geq[k - 1] = GeqColumn{column, as<QPushButton>(w[0]), as<QSlider>(w[1]), as<QLabel>(w[2]),
                                 as<QLabel>(w[3])};
    }
    // Bands 8 to 15 lie right of the container's width: kept, never seen.
    static const char* const kNames[] = {"1K", "1K6", "2K5", "4K", "6K3", "10K", "16K", "20K"};
    // Hidden bands get only a slider and two labels, each placed 35 px further right per band,
    // starting past x 665.
    const QVector<ColumnControl> hidden = {
        {[](QWidget* p) -> QWidget* { return gainSlider(p); }, QStringLiteral("slider_g"), QRect(665, 310, 26, 96)},
        {[](QWidget* p) -> QWidget* { return new QLabel(QStringLiteral("-12.0"), p); }, QStringLiteral("label_g"),
         QRect(665, 298, 35, 10)},
        {[](QWidget* p) -> QWidget* { return new QLabel(p); }, QStringLiteral("str_g"), QRect(665, 406, 21, 10)},
    };
    for (int k = kGeqColumns + 1; k <= kGraphBandCount; ++k) {
        const QVector<QWidget*> w =
            buildColumn(ui->geqwidget, hidden, k, QPoint(35 * (k - kGeqColumns - 1), 0), numberedObjectName);
        // Each name is taken from kNames by the band's place after the visible columns.
        as<QLabel>(w[2])->setText(QLatin1String(kNames[k - kGeqColumns - 1]));
        // The null column and null button are allowed: connectControls skips a null zeroDb, and
        // showColumns reaches .column only for the first kGeqColumns entries.
        m_geq[k - 1] = GeqColumn{nullptr, nullptr, as<QSlider>(w[0]), as<QLabel>(w[1]), as<QLabel>(w[2])};
    }
}

void CWidgetOutChannel::setControlRanges()
{
    // Base ranges for every channel. onRefresh calls this before fillCrossoverGroup, so leaving
    // channel 2 restores the wider ranges that it narrows.
    ui->spbxOutHPFFreq->setRange(35, 382);
    ui->sldrOutHPFFreq->setRange(35, 382);
    ui->spbxOutLPFFreq->setRange(65, FREQ_INDEX_MAX);
    ui->sldrOutLPFFreq->setRange(65, FREQ_INDEX_MAX);
    ui->sldrOutEQFreq->setRange(35, FREQ_INDEX_MAX);
    ui->sldrOutEQQ->setRange(0, BAND_Q_MAX);
    for (PeqColumn& c : m_peq) {
        c.freq->setRange(35, FREQ_INDEX_MAX);
        c.gainBox->setRange(-15.0, 12.0);
        c.gain->setRange(0, kGainMax);
        c.q->setRange(0, BAND_Q_MAX);
    }
}

void CWidgetOutChannel::connectCrossoverGroup()
{
    connect(ui->spbxOutLPFFreq, qOverload<int>(&QSpinBox::valueChanged), this,
            &CWidgetOutChannel::onOutLPFFreq_changed);
    // The slope slots write the model at once, with no pending value and no curve refresh.
    connect(ui->cbxHPFSlope, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CWidgetOutChannel::onOutHPFSlope_changed);
    connect(ui->cbxLPFSlope, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CWidgetOutChannel::onOutLPFSlope_changed);
}

void CWidgetOutChannel::connectControls()
{
    // The group's connections and the list combos' connections by name are
    // made a second time here: those slots run twice per change.
    connectCrossoverGroup();
    // The LPF slider feeds the same follow count as the LPF spin box.
    connect(ui->sldrOutLPFFreq, &QSlider::valueChanged, this, &CWidgetOutChannel::onOutLPFFreq_changed);
    connect(ui->ComboBox_MIKE_HPF, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CWidgetOutChannel::on_ComboBox_MIKE_HPF_currentIndexChanged);
    connect(ui->spbxOutLPFFreq_mike, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CWidgetOutChannel::on_spbxOutLPFFreq_mike_currentIndexChanged);

    for (int b = 0; b < kPeqColumns; ++b) {
        const PeqColumn& c = m_peq[b];
        connect(c.freq, qOverload<int>(&QSpinBox::valueChanged), this, [this, b](int v) { onBandFreq(b, v); });
        connect(c.gainBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this, b](double db) {
            // The dB value is turned back into a gain code, so both gain controls hand onBandGain
            // the same scale. The control is passed along for operatorEdit to judge.
            onBandGain(b, m_peq[b].gainBox->rawCodeOf(db), m_peq[b].gainBox);
        });
        connect(c.gain, &QSlider::valueChanged, this, [this, b](int v) { onBandGain(b, v, m_peq[b].gain); });
        // The 0 dB button sets code 150 through the same path, with the button as the judged
        // control.
        connect(c.zeroDb, &QPushButton::clicked, this, [this, b] { onBandGain(b, kGainZero, m_peq[b].zeroDb); });
        connect(c.q, qOverload<int>(&QSpinBox::valueChanged), this, [this, b](int v) { onBandQ(b, v); });
        connect(c.type, qOverload<int>(&QComboBox::currentIndexChanged), this,
                [this, b](int index) { onBandType(b, index); });
        // clicked(bool) carries the checked state after the toggle.
        connect(c.bypass, &QPushButton::clicked, this, [this, b](bool on) { onBandBypass(b, on); });
    }
    // The strip's frequency slider edits band 1 while its box has focus.
    connect(ui->sldrOutEQFreq, &QSlider::valueChanged, this, [this](int v) { onBandFreq(0, v); });

    // Every graphic band is connected, hidden ones included. Only visible columns have a 0 dB
    // button.
    for (int g = 0; g < kGraphBandCount; ++g) {
        const GeqColumn& c = m_geq[g];
        connect(c.slider, &QSlider::valueChanged, this, [this, g](int v) { onGeqGain(g, v, m_geq[g].slider); });
        if (c.zeroDb)
            connect(c.zeroDb, &QPushButton::clicked, this, [this, g] { onGeqGain(g, kGainZero, m_geq[g].zeroDb); });
    }
}

// ---------------------------------------------------------------------------
// Edits

CWidgetOutChannel::PeqPending* CWidgetOutChannel::operatorBandEdit(int band, const QWidget* control)
{
    IDEVICE* dev = model();
    // An edit that is not the operator's, or one on a channel without EQ, is dropped. It changes
    // neither the current band nor any pending value.
    if (!m_cycle.operatorEdit(control) || !isEqChannel(m_channel))
        return nullptr;
    // The model's current band follows the column being edited, which moves the handle highlight
    // on the next refresh.
    if (dev->getCurrentBand() != band)
        dev->setCurrentBand(quint8(band));
    // The pending slot is taken by the channel shown now, so the edit stays with that channel
    // after a switch.
    return &m_peqPending[m_channel][band];
}

void CWidgetOutChannel::onBandFreq(int band, int value)
{
    if (PeqPending* p = operatorBandEdit(band, m_peq[band].freq))
        p->freq.editOver(value, model()->getBandFreq(m_channel, band));
}

void CWidgetOutChannel::onBandGain(int band, int code, const QWidget* control)
{
    if (PeqPending* p = operatorBandEdit(band, control))
        p->gain.editOver(code, model()->getBandGain(m_channel, band));
}

void CWidgetOutChannel::onBandQ(int band, int value)
{
    if (PeqPending* p = operatorBandEdit(band, m_peq[band].q))
        p->q.editOver(value, model()->getBandQ(m_channel, band));
}

void CWidgetOutChannel::onBandType(int band, int index)
{
    if (!operatorBandEdit(band, m_peq[band].type))
        return;
    IDEVICE* dev = model();
    // The type goes straight to the model, not through the tick, and only when it differs,
    // followed by a curve refresh.
    if (dev->getBandType(m_channel, band) != index) {
        dev->setBandType(m_channel, band, index);
        dev->broadcastRefresh(REFRESH_CURVE, m_channel, 0);
    }
}

void CWidgetOutChannel::onBandBypass(int band, bool bypass)
{
    if (!operatorBandEdit(band, m_peq[band].bypass))
        return;
    // Bypass is stored at once and refreshed even when unchanged.
    model()->setBandBypass(m_channel, band, bypass ? 1 : 0);
    model()->broadcastRefresh(REFRESH_CURVE, m_channel, 0);
}

void CWidgetOutChannel::onGeqGain(int band, int code, const QWidget* control)
{
    if (!m_cycle.operatorEdit(control) || !isEqChannel(m_channel))
        return;
    // The model's current graphic band moves before the pending raw value is set, so highlights
    // follow the column.
    model()->setCurrentGeqBand(quint8(band));
    CEditValueOf<int>& p = m_geqPending[m_channel][band];
    p.raw = code;
    // Bands 4 and 10 count every change; the tick holds them to three sends.
    if (band == 3 || band == 9)
        p.count();
    else
        p.countBelow(2);
}

void CWidgetOutChannel::on_ComboBox_MIKE_HPF_currentIndexChanged(int value)
{
    // The clamp keeps the quint8 cast in range. An index of -1, as a cleared combo reports,
    // becomes 0.
    if (m_cycle.operatorEdit(ui->ComboBox_MIKE_HPF))
        m_mikeHpf.edit(quint8(std::clamp(value, 0, 255)));
}

void CWidgetOutChannel::on_spbxOutLPFFreq_mike_currentIndexChanged(int value)
{
    if (m_cycle.operatorEdit(ui->spbxOutLPFFreq_mike))
        onOutLPFFreq_changed(value);
}

void CWidgetOutChannel::onOutLPFFreq_changed(int value)
{
    // There is no operator check here, so changes made by the program also count. followLowPass's
    // own setValue or setCurrentIndex counts again with the stored value, and the next follow
    // finds them equal and stops.
    m_lpfFollow.raw = value;
    m_lpfFollow.count();
}

void CWidgetOutChannel::onOutHPFSlope_changed(int value)
{
    // The compare means that re-picking the stored slope writes nothing.
    if (model()->getHPFType(m_channel) != value)
        model()->setHPFType(m_channel, quint8(value));
}

void CWidgetOutChannel::onOutLPFSlope_changed(int value)
{
    if (model()->getLPFType(m_channel) != value)
        model()->setLPFType(m_channel, quint8(value));
}

void CWidgetOutChannel::on_radioButton_peq_clicked()
{
    IDEVICE* dev = model();
    const int c = dev->getCurrentChannel();
    // The mode change goes through setEqState with a first argument of 1. Here 0 picks parametric,
    // and the graphic button passes 1.
    dev->setEqState(1, c, 0);
    dev->loadEqMode(c, 0);
    dev->loadEqMode(c, 0);
    dev->broadcastRefresh(REFRESH_CURVE, c, 0);
}

void CWidgetOutChannel::on_radioButton_geq_clicked()
{
    IDEVICE* dev = model();
    const int c = dev->getCurrentChannel();
    dev->setEqState(1, c, 1);
    for (int i = 0; i < 2; ++i) {
        dev->loadEqMode(c, 1);
        dev->broadcastRefresh(REFRESH_CURVE, c, 0);
    }
}

void CWidgetOutChannel::on_btnBypass_clicked(bool checked)
{
    // The bypass uses setEqState with a first argument of 0, for the current channel. Its curve
    // refresh names channel 0 whatever is shown.
    model()->setEqState(0, model()->getCurrentChannel(), checked ? 1 : 0);
    model()->broadcastRefresh(REFRESH_CURVE, 0, 0);
}

// ---------------------------------------------------------------------------
// Reset

void CWidgetOutChannel::on_btnOutEQReset_clicked()
{
    IDEVICE* dev = model();
    const bool zh = Language::chinese(dev);
    QMessageBox question(QMessageBox::Warning, Language::pick(zh, QStringLiteral("复位"), QStringLiteral("Reset")),
                         Language::pick(zh, QStringLiteral("需要复位所有的滤波器吗?"),
                                        QStringLiteral("Do you Reset all filter?")),
                         QMessageBox::NoButton, this);
    QPushButton* yes = question.addButton(Language::pick(zh, QStringLiteral("是"), QStringLiteral("Yes")),
                                          QMessageBox::AcceptRole);
    question.addButton(Language::pick(zh, QStringLiteral("否"), QStringLiteral("No")), QMessageBox::RejectRole);
    question.exec();
    // Any answer but Yes, closing the box included, clears the busy value and resets nothing.
    if (question.clickedButton() != yes) {
        dev->setUiBusy(0);
        return;
    }

    // The page stays busy with a busy cursor through a 1 s wait (five 200 ms delays), during which
    // the page may be closed.
    dev->setUiBusy(100);
    QApplication::setOverrideCursor(Qt::BusyCursor);
    for (int i = 0; i < 5; ++i)
        delayMs(200);
    // A close during the wait abandons the reset. The cursor and busy value are put back on this
    // path too.
    if (isClosing()) {
        QApplication::restoreOverrideCursor();
        dev->setUiBusy(0);
        return;
    }
    const int c = dev->getCurrentChannel();
    // Mode 0 is parametric. Any other mode resets the graphic gains.
    if (dev->getEqMode(c) == 0)
        resetParametric(c);
    else
        resetGraphic(c);

    if (dev->isOnline() > 0) {
        // Only measures time while the unit takes the bands in.
        QProgressDialog progress;
        progress.setWindowModality(Qt::WindowModal);
        progress.setCancelButton(nullptr);
        progress.setModal(true);
        progress.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        activateMainWindowAfter(&progress);
        progress.setValue(0);
        progress.setWindowTitle(Language::pick(zh, QStringLiteral("复位操作"), QStringLiteral("Reset")));
        progress.setLabelText(
            Language::pick(zh, QStringLiteral("复位滤波器，请稍等..."), QStringLiteral("Read filters,Please wait...")));
        // 101 steps of 30 ms, about 3 s, with no cancel button. The loop is cut short if the page
        // closes.
        for (int v = 0; v <= 100 && !isClosing(); ++v) {
            progress.setValue(v);
            delayMs(30);
        }
    }
    // Both finishing paths and the early ones put the cursor back and set busy to 0.
    QApplication::restoreOverrideCursor();
    dev->setUiBusy(0);
}

void CWidgetOutChannel::resetParametric(int ch)
{
    IDEVICE* dev = model();
    for (int b = 0; b < peqBandCount(ch); ++b) {
        // Each band's frequency becomes the table index at or below that band's graphic centre
        // frequency for the same channel.
        const int index = indexAtOrBelowHz(GraphGeqCentreTable[ch][b]);
        // The pending frequency's raw value takes the same index, without counting an edit.
        m_peqPending[ch][b].freq.raw = index;
        PackedBand packed;
        packed.freq = quint16(index);
        packed.gain = kGainZero;
        packed.q = resetQ(ch);
        // Frequency, 0 dB gain and the channel's reset Q go to the model in one packed store.
        dev->setBandPacked(quint8(ch), quint8(b), packed);
        dev->broadcastRefresh(REFRESH_CURVE, b, 0);
    }
}

void CWidgetOutChannel::resetGraphic(int ch)
{
    IDEVICE* dev = model();
    // Channels above 4 reset channel 4's graphic gains.
    ch = std::min(ch, 4);
    const int count = peqBandCount(ch);
    for (int g = 0; g < count; ++g) {
        // Each gain is loaded with notification and then set, so it is both stored and sent.
        dev->loadGeqGainNotify(ch, g, kGainZero);
        dev->setGeqGain(ch, g, kGainZero);
    }
    // Every graphic slider, hidden ones included, goes to the 0 dB code and every label to "0.0".
    for (const GeqColumn& c : m_geq) {
        c.slider->setValue(kGainZero);
        c.gainLabel->setText(QStringLiteral("0.0"));
    }
    dev->broadcastRefresh(REFRESH_CURVE, count, 0);
}

// ---------------------------------------------------------------------------
// Tick

void CWidgetOutChannel::applyLanguage()
{
    // Only these three labels follow the language. The rest keep their form text.
    const bool zh = m_language.chinese();
    ui->label->setText(Language::pick(zh, QStringLiteral("频率"), QStringLiteral("Frequency")));
    ui->label_2->setText(Language::pick(zh, QStringLiteral("增益"), QStringLiteral("Gain")));
    ui->label_4->setText(Language::pick(zh, QStringLiteral("EQ类型"), QStringLiteral("EQ type")));
}

void CWidgetOutChannel::layoutForTick(int ch, int mode)
{
    if (ch == 0 || ch == 1) {
        ui->widget_button->show();
        (mode == 0 ? ui->peqwidget : ui->geqwidget)->show();
        ui->THR_param->setGeometry(2, 2, ch == 0 ? 880 : 700, 370);
        const quint16 lock = channelParamLock(ch);
        // The THR_param panel shows while the channel's lock bit is set in the status record's
        // lockFlags.
        ui->THR_param->setVisible((model()->getStatusRecord().lockFlags & lock) != 0);
    } else {
        ui->widget_button->hide();
        ui->geqwidget->hide();
        ui->peqwidget->hide();
        ui->THR_param->hide();
    }
}

void CWidgetOutChannel::onTimeOut()
{
    IDEVICE* dev = model();
    if (m_language.changed(dev))
        applyLanguage();

    // The mode of the channel shown until now decides the container shown.
    const int mode = dev->getEqMode(m_channel);
    // m_channel takes the model's current channel on every tick, so edits served afterwards use
    // it.
    m_channel = dev->getCurrentChannel();
    if (m_channel >= 0 && m_channel <= 4)
        layoutForTick(m_channel, mode);
    // label_6 follows the LPF slider's visibility.
    ui->label_6->setHidden(ui->sldrOutLPFFreq->isHidden());
    // Edits are served on every tick, whatever channel is shown.
    serveEdits();
}

void CWidgetOutChannel::serveEdits()
{
    IDEVICE* dev = model();
    // In the order a single band's edits go out: frequency, gain stored,
    // gain sent, graphic gain, Q; then the microphone high-pass.
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        // All channels and bands are walked, not only the shown ones, so an edit left on another
        // channel still goes out.
        for (int b = 0; b < kGraphBandCount; ++b) {
            BandEdit& freq = m_peqPending[ch][b].freq;
            // When the edit counts as overtaken by the model's current value, this band is skipped
            // this tick.
            if (freq.overtaken(dev->getBandFreq(ch, b)))
                continue;
            if (freq.takeDue() && dev->getBandFreq(ch, b) != freq.raw) {
                dev->setBandFreq(ch, b, freq.raw);
                freq.stored(dev->getBandFreq(ch, b)); // as limited by the model
                dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
            }
        }
    }
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        for (int b = 0; b < kGraphBandCount; ++b) {
            BandEdit& gain = m_peqPending[ch][b].gain;
            if (gain.overtaken(dev->getBandGain(ch, b)))
                continue;
            // A pending gain is stored into the model on every tick it differs, but sent only on
            // send ticks below.
            if (gain.pending > 0 && dev->getBandGain(ch, b) != gain.raw) {
                dev->loadBandGain(ch, b, gain.raw, 0);
                gain.stored(dev->getBandGain(ch, b));
                dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
            }
        }
    }
    if (++m_tickCount > kTickWrap)
        m_tickCount = 0;
    // One tick in three sends. For example, counts 3, 6 and 9 send, and 4 and 5 only store.
    const bool sendTick = m_tickCount % 3 == 0;
    if (sendTick) {
        for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch)
            for (int b = 0; b < kGraphBandCount; ++b)
                if (BandEdit& gain = m_peqPending[ch][b].gain; gain.takeDue())
                    dev->setBandGain(ch, b, gain.raw, 0);
    }
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        for (int g = 0; g < kGraphBandCount; ++g) {
            CEditValueOf<int>& geq = m_geqPending[ch][g];
            if (geq.pending == 0)
                continue;
            // A large count is cut to 3, so a graphic band is sent at most three more times, once
            // per send tick, about nine ticks in all.
            geq.pending = std::min<quint8>(geq.pending, 3);
            if (dev->getGeqGain(ch, g) != geq.raw) {
                dev->loadGeqGain(ch, g, geq.raw);
                // raw takes the model's stored value, so the sends and displays that follow use
                // what the model kept.
                geq.raw = dev->getGeqGain(ch, g);
                dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
            }
            // Each send tick sends the gain and uses up one count, even when the model already
            // held it.
            if (sendTick) {
                dev->setGeqGain(ch, g, geq.raw);
                --geq.pending;
            }
        }
    }
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch) {
        for (int b = 0; b < kGraphBandCount; ++b) {
            BandEdit& q = m_peqPending[ch][b].q;
            if (q.overtaken(dev->getBandQ(ch, b)))
                continue;
            if (q.takeDue() && dev->getBandQ(ch, b) != q.raw) {
                dev->setBandQ(ch, b, quint8(q.raw));
                q.stored(dev->getBandQ(ch, b));
                dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
            }
        }
    }
    // Channel 0's list position, whichever channel is shown by now.
    if (m_mikeHpf.takeDue() && dev->getHPFFreq(0) != m_mikeHpf.raw) {
        dev->setHPFFreq(0, m_mikeHpf.raw);
        dev->broadcastRefresh(REFRESH_CURVE, 0, 0);
    }
    // The low-pass follow runs last, after every band edit of this tick.
    followLowPass();
}

void CWidgetOutChannel::followLowPass()
{
    // Shows the model's low-pass in the group; sends nothing.
    IDEVICE* dev = model();
    // It runs only after a counted change to one of the low-pass controls.
    if (!m_lpfFollow.takeDue())
        return;
    const int stored = dev->getLPFFreq(m_channel);
    if (stored == m_lpfFollow.raw)
        return;
    // The model's value wins over the control. Channel 2 shows it as a spin box value, and other
    // channels as a list position.
    m_lpfFollow.raw = stored;
    if (m_channel == kSubChannel)
        ui->spbxOutLPFFreq->setValue(stored);
    else
        ui->spbxOutLPFFreq_mike->setCurrentIndex(stored);
    dev->broadcastRefresh(REFRESH_CURVE, m_channel, 0);
}

// ---------------------------------------------------------------------------
// Refresh

void CWidgetOutChannel::onRefresh(int cmd, int arg1, int)
{
    IDEVICE* dev = model();
    // A slider held on the channel shown before must not edit this one.
    const int shown = m_channel;
    m_channel = dev->getCurrentChannel();
    if (m_channel != shown)
        endSliderDrag(this);
    // Layout and highlight are redone on every refresh, whatever the command.
    layoutForChannel();
    moveBandHighlight();

    switch (cmd) {
    case REFRESH_CHANNEL:
        // Base ranges first, then fillCrossoverGroup narrows them for channel 2 or sizes the list
        // sliders.
        setControlRanges();
        fillCrossoverGroup(m_channel);
        // arg1 0 or 1 shows band columns 4 to 7, and 2 to 4 hides them. Any other arg1 leaves them
        // as they were.
        if (arg1 == 0 || arg1 == 1) {
            for (int b = 3; b < kPeqColumns; ++b)
                m_peq[b].column->show();
        } else if (arg1 >= 2 && arg1 <= 4) {
            for (int b = 3; b < kPeqColumns; ++b)
                m_peq[b].column->hide();
        }
        showColumns(m_channel);
        break;
    case REFRESH_CURVE:
        showColumns(m_channel);
        break;
    case REFRESH_PROGRAM_IMAGE:
        loadProgramImage();
        break;
    default:
        break;
    }
    // Disabled only while edits are blocked and no override is set.
    setEnabled(!(dev->isEditBlocked() > 0 && dev->getEditOverride() == 0));
}

void CWidgetOutChannel::layoutForChannel()
{
    const bool mic = m_channel == 0;
    ui->MIKE_HPF_STR->setVisible(mic);
    ui->ComboBox_MIKE_HPF->setVisible(mic);
    // The microphone's high-pass list needs room left of the bands.
    const int x = mic ? 240 : 90;
    ui->peqwidget->setGeometry(x, 2, 610, 368);
    ui->geqwidget->setGeometry(x, 2, 610, 368);
    // The button strip moves right by 150 px with the band containers on channel 0.
    ui->widget_button->setGeometry(mic ? 157 : 7, 4, 81, 351);
}

void CWidgetOutChannel::moveBandHighlight()
{
    IDEVICE* dev = model();
    const quint8 c = quint8(dev->getCurrentChannel());
    const quint8 m = dev->getEqMode(c);
    const quint8 b = quint8(dev->getCurrentBand());
    const quint8 g = quint8(dev->getCurrentGeqBand());
    // Later tests overwrite earlier ones, so only the last difference found is kept, in the order
    // channel, band, graphic band, mode. For example, a band and a mode change together give 4.
    m_changeFlag = 0;
    if (c != m_lastChannel)
        m_changeFlag = 1;
    if (b != m_lastBand)
        m_changeFlag = 2;
    if (g != m_lastGeqBand)
        m_changeFlag = 3;
    if (m != m_lastMode)
        m_changeFlag = 4;
    // The last values are recorded before the early return, so an unchanged refresh restyles
    // nothing.
    m_lastChannel = c;
    m_lastBand = b;
    m_lastGeqBand = g;
    m_lastMode = m;
    if (m_changeFlag == 0)
        return;
    // Only the seven shown columns take part.
    for (int k = 0; k < kPeqColumns; ++k) {
        // In mode 0 the parametric sliders are styled by the current band. Otherwise the graphic
        // sliders are styled by the current graphic band, and the other set keeps its styles.
        if (m == 0)
            m_peq[k].gain->setStyleSheet(k == b ? kHandleSelected : kHandleNormal);
        else
            m_geq[k].slider->setStyleSheet(k == g ? kHandleSelected : kHandleNormal);
    }
}

void CWidgetOutChannel::fillCrossoverGroup(int ch)
{
    // Channels outside 0 to 4 leave the group untouched.
    if (ch < 0 || ch > 4)
        return;
    const bool lists = ch != kSubChannel;
    ui->sldrOutHPFFreq->show();
    ui->sldrOutLPFFreq->show();
    ui->spbxOutHPFFreq_mike->setVisible(lists);
    ui->spbxOutLPFFreq_mike->setVisible(lists);
    ui->cbxHPFSlope->setVisible(!lists);
    ui->cbxLPFSlope->setVisible(!lists);
    ui->spbxOutHPFFreq->setVisible(!lists);
    ui->spbxOutLPFFreq->setVisible(!lists);
    if (!lists) {
        // Channel 2 narrows its crossover ranges and also the band frequency ranges, to index 274.
        ui->spbxOutHPFFreq->setRange(35, 238);
        ui->sldrOutHPFFreq->setRange(35, 238);
        ui->spbxOutLPFFreq->setRange(65, 274);
        ui->sldrOutLPFFreq->setRange(65, 274);
        for (PeqColumn& c : m_peq)
            c.freq->setRange(35, 274);
        ui->sldrOutEQFreq->setRange(35, 274);
        // Channel 2 returns here, so its slope combos keep their indexes and its lists are left as
        // they were.
        return;
    }

    const bool zh = Language::chinese(model());
    const QString off = Language::pick(zh, QStringLiteral("关"), QStringLiteral("Off"));
    auto entries = [](const QStringList& labels, int from, int to, const QString& suffix) {
        QStringList out;
        for (int k = from; k <= to; ++k)
            out << labels.value(k) + suffix;
        return out;
    };
    QStringList hpf, lpf;
    switch (ch) {
    case 0:
        // Channel 0's lists have no Off entry. The other channels put Off first in the high-pass
        // list and last in the low-pass list.
        hpf = entries(g_num20To200Labels, 0, 36, QStringLiteral("Hz"));
        lpf = entries(g_num12To20Labels, 0, 16, QStringLiteral("KHz"));
        break;
    case 1:
        // For example, 1 Off entry plus labels 1 to 37 gives 38 items, so the slider runs from 0
        // to 37.
        hpf = QStringList{off} + entries(g_num18To200Labels, 1, 37, QStringLiteral("Hz"));
        lpf = entries(g_num8To20Labels, 0, 24, QStringLiteral("KHz")) + QStringList{off};
        break;
    case 3:
        hpf = QStringList{off} + entries(g_hz20To300Labels, 1, 57, QString());
        lpf = entries(g_khz2p5To20Labels, 0, 35, QString()) + QStringList{off};
        break;
    default:
        hpf = QStringList{off} + entries(g_hz50To1000Labels, 1, 191, QString());
        lpf = entries(g_khz8To16Labels, 0, 16, QString()) + QStringList{off};
        break;
    }
    ui->spbxOutHPFFreq_mike->clear();
    ui->spbxOutHPFFreq_mike->addItems(hpf);
    ui->spbxOutLPFFreq_mike->clear();
    ui->spbxOutLPFFreq_mike->addItems(lpf);
    // The slider ranges follow the list sizes, so a slider position equals a list index.
    ui->sldrOutHPFFreq->setRange(0, int(hpf.size()) - 1);
    ui->sldrOutLPFFreq->setRange(0, int(lpf.size()) - 1);
    // The combos are hidden but still connected. An index change here writes that slope type into
    // the model for the current channel.
    ui->cbxHPFSlope->setCurrentIndex(1);
    ui->cbxLPFSlope->setCurrentIndex(0);
}

void CWidgetOutChannel::showColumns(int ch)
{
    IDEVICE* dev = model();
    // Kept alive to the end of the method, so every control change below, those in reloadFromModel
    // included, happens while it is held.
    const auto showing = m_cycle.showing();
    const quint8 mode = dev->getEqMode(ch);
    const bool banded = ch == 0 || ch == 1;
    // Only channels 0 and 1 show a band container, and then only the one their mode picks.
    ui->peqwidget->setVisible(banded && mode == 0);
    ui->geqwidget->setVisible(banded && mode != 0);

    const int n = peqBandCount(ch);
    for (int k = 1; k <= kGeqColumns; ++k)
        m_geq[k - 1].column->setVisible(k <= n);
    for (int k = 11; k <= kGraphBandCount; ++k) {
        const GeqColumn& c = m_geq[k - 1];
        c.slider->setVisible(k <= n);
        c.gainLabel->setVisible(k <= n);
        if (k > n)
            c.freqLabel->hide();
    }
    // A graphic slider shows its pending value when there is one, else the model's gain.
    for (int k = 1; k <= std::min(n, kGraphBandCount); ++k)
        m_geq[k - 1].slider->setValue(m_geqPending[ch][k - 1].shownOr(dev->getGeqGain(ch, k - 1)));
    // Labels are set from the slider values after the load. For example, code 150 shows "0.0dB".
    for (const GeqColumn& c : m_geq)
        c.gainLabel->setText(gainText(c.slider->value()));
    // Frequency labels change only for channels that have a label table.
    if (ch >= 0 && ch < int(g_eqBandLabels.size())) {
        for (int k = 0; k < kGeqColumns; ++k)
            m_geq[k].freqLabel->setText(g_eqBandLabels[ch].value(k) + QStringLiteral("Hz"));
    }
    reloadFromModel();
}

void CWidgetOutChannel::reloadFromModel()
{
    IDEVICE* dev = model();
    const int c = dev->getCurrentChannel();
    // The microphone list always shows channel 0's high-pass, pending or stored.
    ui->ComboBox_MIKE_HPF->setCurrentIndex(m_mikeHpf.shownOr(dev->getHPFFreq(0)));
    ui->btnBypass->setChecked(dev->getEqBypass(c) != 0);
    (dev->getEqMode(c) == 0 ? ui->radioButton_peq : ui->radioButton_geq)->setChecked(true);
    const int count = peqBandCount(c);
    for (int band = 1; band <= kPeqColumns; ++band) {
        // Bands 1 to 3 are always loaded, and later bands only up to the channel's count. For
        // example, a count of 5 loads bands 1 to 5, and a count of 2 still loads 1 to 3.
        if (band > 3 && band > count)
            break;
        const PeqColumn& col = m_peq[band - 1];
        const int b = band - 1;
        const int type = dev->getBandType(c, b);
        // A value shows its edit while that is not yet served, else the
        // model's, in each of its controls: both gain twins follow the
        // tick's store, and the model's older value never moves a control
        // under the operator's hand.
        static const PeqPending kNone{};
        // A channel without EQ reads an empty pending set, so the model's values show.
        const PeqPending& pending = isEqChannel(c) ? m_peqPending[c][b] : kNone;
        const int gain = pending.gain.shown(dev->getBandGain(c, b));
        showIn(col.freq, pending.freq.shown(dev->getBandFreq(c, b)));
        showIn(col.gainBox, gain);
        // The slider is set directly: only the spin boxes guard typed text.
        col.gain->setValue(gain);
        showIn(col.q, pending.q.shown(dev->getBandQ(c, b)));
        // The Q box shows only for band type 0.
        col.q->setVisible(type == 0);
        col.type->setCurrentIndex(type);
        col.bypass->setChecked(dev->getBandBypass(c, b) > 0);
    }
}

void CWidgetOutChannel::loadProgramImage()
{
    IDEVICE* dev = model();
    const ProgramImage image = g_programImage;
    using P = ProgramImage;
    // Each channel's flags byte holds both its bypass bit and its graphic-mode bit.
    const int flagsOffset[5] = {P::micEqFlags, P::musicEqFlags, P::subEqFlags, P::centerEqFlags, P::effectEqFlags};
    for (int ch = 0; ch < 5; ++ch)
        dev->loadEqBypass(ch, image.byte(flagsOffset[ch]) & P::kEqBypassBit);
    for (int ch = 0; ch < 5; ++ch)
        dev->loadEqMode(ch, (image.byte(flagsOffset[ch]) & P::kEqGraphicBit) ? 1 : 0);

    dev->loadHPFFreq(0, image.byte(P::micHpfFreq));
    dev->loadLPFFreq(0, image.byte(P::micLpfFreq));
    dev->loadHPFFreq(1, image.byte(P::musicHpfFreq));
    dev->loadLPFFreq(1, image.byte(P::musicLpfFreq));
    // Channel 2 takes 16-bit frequencies and its slope types. The other channels take single bytes
    // and no types.
    dev->loadHPFFreq(kSubChannel, image.word(P::subHpfFreq));
    dev->loadLPFFreq(kSubChannel, image.word(P::subLpfFreq));
    dev->loadHPFType(kSubChannel, image.byte(P::subHpfType));
    dev->loadLPFType(kSubChannel, image.byte(P::subLpfType));
    dev->loadHPFFreq(3, image.byte(P::centerHpfFreq));
    dev->loadLPFFreq(3, image.byte(P::centerLpfFreq));
    dev->loadHPFFreq(4, image.byte(P::effectHpfFreq));
    dev->loadLPFFreq(4, image.byte(P::effectLpfFreq));

    // Only the microphone and music channels have bands.
    const int bandsOffset[2] = {P::micEqBands, P::musicEqBands};
    const int gainsOffset[2] = {P::micEqGains, P::musicEqGains};
    for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < PeqBandCountTable[ch]; ++i) {
            dev->loadGeqGainNotify(ch, i, image.geqGain(gainsOffset[ch], i));
            dev->loadBandPacked(quint8(ch), quint8(i), image.band(bandsOffset[ch], i));
        }
    }
    // Shown, not pending: the image is the unit's own state.
    m_mikeHpf.raw = quint8(std::min<int>(image.byte(P::micHpfFreq), kMikeHpfLast));
    // One curve refresh for channel 0 covers the whole image load.
    dev->broadcastRefresh(REFRESH_CURVE, 0, 0);
}
