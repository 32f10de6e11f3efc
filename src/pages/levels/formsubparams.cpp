/*
 * Binds the subwoofer output page to nine edit values in one CEditCycle. The constructor sets the
 * compressor curve's threshold limits, fills the low-pass combo and registers the values in send
 * order. It binds each value to its controls, and threshold and ratio also redraw the curve. Each
 * tick refreshes the texts, turns a finished curve drag into an edit and only then runs the cycle,
 * so a drag goes out on the same tick. reload turns the image's low-pass frequency word into a
 * selector position, and sync clamps that position before pushing.
 */
#include "pages/levels/formsubparams.h"
#include "ui_formsubparams.h"

#include "controls/compressorcur.h"
#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "pages/output/labeltables.h"
#include "device/programimage.h"

namespace {

// The channel number passed to the compressor setters and to setLPFFreq.
constexpr int kSubChannel = 2;
constexpr int kLowPassPositions = 91; // frequency indices 65 (35.1 Hz) to 155 (202 Hz)
constexpr int kDelayHalfMs = 89;      // CMultSpinBox type: raw x 0.5 ms

const std::vector<PageText> kTexts = {
    {"label_title", "超低音", "超低音"},
    {"groupBox_phase", "相位", "Phase"},
    {"groupBox_comp", "压缩", "Compressor"},
    {"cthr", "阀值", "Threshold"},
    {"crat", "比例", "Ratio"},
    {"btn_comp_on", "开", "ON"},
    {"btn_comp_off", "关", "OFF"},
    {"label_delay", "延时", "Delay"},
    {"catt", "上冲时间", "Attack time"},
    {"crel", "释放时间", "Release time"},
    {"lhol", "保持时间", "Hold time"},
    {"lthr", "阀值", "Threshold"},
    {"latt", "上冲时间", "Attack time"},
    {"lrel", "释放时间", "Release time"},
    {"groupBox_limit", "压限", "Limit"},
    {"btn_limit_on", "开", "ON"},
    {"btn_limit_off", "关", "OFF"},
};

} // namespace

FormSubParams::FormSubParams(QWidget* parent)
    : CLevelPage(parent, 37, kTexts)
    , ui(std::make_unique<Ui::FormSubParams>())
{
    ui->setupUi(this);
    ui->spinbox_delay->setType(kDelayHalfMs);
    CompressorCur* curve = ui->Compwidget;
    curve->thresholdMax = 16.0f;
    curve->thresholdMin = -20.0f;
    curve->ratioEnabled = 1;
    curve->update();
    // Stops at whichever ends first, 91 positions or the label table, so the combo never has more
    // than 91 entries.
    for (int i = 0; i < kLowPassPositions && i < g_subLpfLabels.size(); ++i)
        ui->comboBox_lpf->addItem(g_subLpfLabels.at(i) + QStringLiteral("Hz"));

    ui->spinBox_outputgain->setRawScale(1, -20);
    ui->spinbox_comp_threshold->setRawScale(0.5, -20);
    ui->spinBox_direct_gain->setRawScale(0.5, -30.5);
    ui->spinBox_music_gain->setRawScale(0.5, -30.5);

    // Send order of the tick (the curve is picked up before the sends).
    m_compOn = &m_cycle.add(0, groupSender(&IDEVICE::setCompOn, kSubChannel));
    // The low-pass value starts at the top position, 90. The sender turns a position back into a
    // frequency index by adding kSubLpfFirstIndex, and sends nothing while there is no top device
    // or model.
    m_lowPass = &m_cycle.add(kLowPassPositions - 1, [](quint8 position) {
        if (g_pTop && g_pTop->device)
            g_pTop->device->setLPFFreq(kSubChannel, kSubLpfFirstIndex + position);
    });
    // Threshold starts at raw 40 and ratio at 0.
    m_threshold = &m_cycle.add(40, groupSender(&IDEVICE::setCompThreshold, kSubChannel));
    m_ratio = &m_cycle.add(0, groupSender(&IDEVICE::setCompRatio, kSubChannel));
    m_delay = &m_cycle.add(0, groupSender(&IDEVICE::setSubParam, SUB_DELAY));
    m_phase = &m_cycle.add(0, groupSender(&IDEVICE::setSubParam, SUB_PHASE));
    m_direct = &m_cycle.add(41, groupSender(&IDEVICE::setSubParam, SUB_DIRECT_VOL));
    m_music = &m_cycle.add(41, groupSender(&IDEVICE::setSubParam, SUB_MUSIC_VOL));
    // 41 lies above the controls' range: they show +10 dB until an edit or a reload.
    m_output = &m_cycle.add(41, groupSender(&IDEVICE::setSubParam, SUB_OUT_VOL));

    m_cycle.bindChoice(*m_compOn, {ui->btn_comp_off, ui->btn_comp_on});
    // The slider and the combo share one selector position.
    m_cycle.bindPair(*m_lowPass, ui->sldr_lpf, ui->comboBox_lpf);
    m_cycle.bindPair(*m_threshold, ui->slider_comp_threshold, ui->spinbox_comp_threshold, CEditCycle::SetBoxBack);
    // The curve's threshold comes from the raw value through the spin box's own scale, so the
    // curve and the box show the same number.
    m_cycle.bindView(*m_threshold, [this](quint8 raw) {
        ui->Compwidget->threshold = float(ui->spinbox_comp_threshold->shownOf(raw));
        ui->Compwidget->update();
    });
    m_cycle.bindPair(*m_ratio, ui->slider_comp_ratio, ui->spinbox_comp_ratio);
    // The ratio's raw value is used directly as the curve's ratio index.
    m_cycle.bindView(*m_ratio, [this](quint8 raw) {
        ui->Compwidget->ratioIndex = raw;
        ui->Compwidget->update();
    });
    m_cycle.bindPair(*m_delay, ui->sldr_delay, ui->spinbox_delay);
    m_cycle.bindChoice(*m_phase, {ui->btn_phase_0, ui->btn_phase_180});
    m_cycle.bindPair(*m_direct, ui->sldr_directgain, ui->spinBox_direct_gain, CEditCycle::SetBoxBack);
    m_cycle.bindPair(*m_music, ui->sldr_musicgain, ui->spinBox_music_gain, CEditCycle::SetBoxBack);
    m_cycle.bindPair(*m_output, ui->sldr_outputgain, ui->spinBox_outputgain, CEditCycle::SetBoxBack);

    // As on the centre page, the output fader follows a maximum level and passes the slider's
    // maximum.
    m_cycle.followMaxLevel(2, ui->sldr_outputgain, ui->spinBox_outputgain, ui->sldr_outputgain->maximum());
    m_cycle.addCover(this, QStringLiteral("THR_vol"), QRect(100, 80, 161, 241), LOCK_SUB_VOL);
    m_cycle.addCover(this, QStringLiteral("THR_param"), QRect(340, 78, 461, 241), LOCK_SUB_PARAM);

    sync();
    // The limiter group is hidden only after the first sync.
    ui->groupBox_limit->hide();
}

FormSubParams::~FormSubParams() = default;

void FormSubParams::sync()
{
    // Any position past 90 becomes 90, the last selector entry.
    if (m_lowPass->raw >= kLowPassPositions)
        m_lowPass->raw = kLowPassPositions - 1;
    m_cycle.push();
}

void FormSubParams::pickUpCurve()
{
    // The curve tells of a drag only through its last-dragged marker.
    CompressorCur* curve = ui->Compwidget;
    // A negative marker means nothing was dragged since the last pick-up; resetting it to −1 makes
    // each drag count only once.
    const qint8 handle = curve->lastSelected;
    if (handle < 0)
        return;
    curve->lastSelected = -1;
    // Marker 0 is the threshold and marker 1 the ratio. Any other value is dropped, already
    // cleared.
    if (handle == 0) {
        // The curve's threshold is converted to raw through the spin box scale and edited. Both
        // widgets are then set from the stored raw, so they show the value the edit kept.
        m_threshold->edit(ui->spinbox_comp_threshold->rawOf(curve->threshold));
        ui->spinbox_comp_threshold->setRaw(m_threshold->raw);
        ui->slider_comp_threshold->setValue(m_threshold->raw);
    } else if (handle == 1) {
        m_ratio->edit(curve->ratioIndex);
        ui->spinbox_comp_ratio->setCurrentIndex(m_ratio->raw);
        ui->slider_comp_ratio->setValue(m_ratio->raw);
    }
}

void FormSubParams::onTimeOut()
{
    // Picking up the curve before tick lets a drag be sent on the same tick.
    updateTexts();
    pickUpCurve();
    m_cycle.tick();
}

void FormSubParams::reload(const ProgramImage& image)
{
    m_output->raw = image.byte(ProgramImage::subGain);
    m_phase->raw = image.byte(ProgramImage::subPhase);
    m_direct->raw = image.byte(ProgramImage::subDirectGain);
    m_music->raw = image.byte(ProgramImage::subMusicGain);
    m_delay->raw = image.byte(ProgramImage::subDelay);
    // Frequency indices outside the selector's 65..155 take the nearer end.
    const int lowPass = qBound(kSubLpfFirstIndex, int(image.word(ProgramImage::subLpfFreq)),
                               kSubLpfFirstIndex + kLowPassPositions - 1);
    m_lowPass->raw = quint8(lowPass - kSubLpfFirstIndex);
    m_compOn->raw = image.byte(ProgramImage::subCompOn);
    m_threshold->raw = image.byte(ProgramImage::subCompThreshold);
    m_ratio->raw = image.byte(ProgramImage::subCompRatio);
    // sync applies the position limit and pushes all nine values to the widgets.
    sync();
}
