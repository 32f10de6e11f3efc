/*
 * Keeps sixteen microphone effect values in an edit cycle, each bound to its slider and box, phase
 * buttons or list, and reloads them from the program image. A reload copies each value's image
 * byte, clamps the two lists and pushes every value to its widgets. Choosing dual echo or a new
 * reverb type rewrites dependent values and their widgets directly, and only the type goes out. A
 * second cycle holds five panel values with empty senders, and a parameter tree edits its own
 * values through a box, list and slider. Each timer tick sets the echo labels, shows the second
 * tap only in dual echo and serves the cycle.
 */
#include "pages/music/formmikeeffect.h"
#include "ui_formmikeeffect.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "pages/language.h"
#include "device/programimage.h"

#include <QEvent>

#include <algorithm>

namespace {

// Ties a Param to how it is sent and where it is reloaded from.
struct ParamSpec
{
    quint8 index; // microphone group index
    // The value the page starts with, before any program reload.
    quint8 start;
    // Offset of the value's byte in the program image, read in onRefresh.
    int imageByte;
};

// In send order (FormMikeEffect::Param). The echo and reverb volumes start
// above their controls' range; the controls show their maximum until a
// reload or an edit.
const ParamSpec kParams[FormMikeEffect::ParamCount] = {
    {MIKE_DIRECT_VOL, 100, ProgramImage::micDirectGain},
    {MIKE_DIRECT_PHASE, 0, ProgramImage::micDirectPhase},
    {MIKE_DIRECT_MODE, 3, ProgramImage::micDirectMode},
    {MIKE_ECHO_VOL, 41, ProgramImage::echoVolume},
    {MIKE_ECHO_PHASE, 0, ProgramImage::echoPhase},
    {MIKE_ECHO_DELAY, 20, ProgramImage::echoDelay},
    {MIKE_ECHO_DEPTH, 60, ProgramImage::echoDepth},
    {MIKE_ECHO2_DELAY, 20, ProgramImage::echo2Delay},
    {MIKE_ECHO2_DEPTH, 60, ProgramImage::echo2Depth},
    {MIKE_ECHO_TO_REVERB, 0, ProgramImage::echoToReverb},
    {MIKE_ECHO_TYPE, 0, ProgramImage::echoType},
    {MIKE_REVERB_VOL, 41, ProgramImage::reverbVolume},
    {MIKE_REVERB_PHASE, 0, ProgramImage::reverbPhase},
    {MIKE_REVERB_PREDELAY, 0, ProgramImage::reverbPreDelay},
    {MIKE_REVERB_TIME, 32, ProgramImage::reverbTime},
    {MIKE_REVERB_TYPE, 0, ProgramImage::reverbType},
};

// Index of dual echo in the echo type list; only this type shows the second tap and fills it from
// the first.
constexpr int kDualEcho = 2;
// Last indexes of the echo type and echo-to-reverb lists; showEffectValues clamps reloaded bytes
// to them.
constexpr quint8 kEchoTypeLast = 2;
constexpr quint8 kEchoToReverbLast = 1;
// The reverb time a type change starts from (3.2 s).
constexpr quint8 kReverbTimeAfterType = 32;

} // namespace

FormMikeEffect::FormMikeEffect(QWidget* parent)
    : CPage(parent)
    , ui(std::make_unique<Ui::FormMikeEffect>())
{
    ui->setupUi(this);
    ui->comboBox->setCurrentIndex(0);
    ui->spinBox_echo_vol->setRawScale(1, -30);
    ui->spinBox_rev_vol->setRawScale(1, -30);
    ui->spinBox_echo_delay->setRawScale(10, 0);
    ui->spinBox_echo_delay_2->setRawScale(5, 100);
    ui->spinBox_rev_predelay->setRawScale(10, 0);
    ui->SpinBox_rev_delay->setRawScale(0.1, 0, CRawDoubleSpinBox::Rounding::Nearest);

    // One value per Param, in send order, starting at its kParams value and sent through
    // setMikeParam under its group index; m_values keeps the addresses so each value can be
    // reached by Param.
    for (int p = 0; p < ParamCount; ++p)
        m_values[std::size_t(p)] =
            &m_cycle.add(kParams[p].start, groupSender(&IDEVICE::setMikeParam, kParams[p].index));
    auto value = [this](Param p) -> CEditValue& { return *m_values[std::size_t(p)]; };
    using Gate = CEditCycle::Gate;

    m_cycle.bindPair(value(DirectVol), ui->sld_direct_gain, ui->spinBox_direct_gain);
    m_cycle.bindChoice(value(DirectPhase), {ui->btn_direct_phase_0, ui->btn_direct_phase_180}, Gate::Focus);
    m_cycle.bindCombo(value(DirectImage), ui->comboBox_Direct_marcodelay);
    m_cycle.bindPair(value(EchoVol), ui->sldr_echo_vol, ui->spinBox_echo_vol);
    m_cycle.bindChoice(value(EchoPhase), {ui->btn_echo_phase_0, ui->btn_echo_phase_180}, Gate::Focus);
    // The delay boxes keep the number typed; the pre-delay box snaps to its
    // steps; the time box rounds to the nearest tenth.
    m_cycle.bindPair(value(EchoDelay), ui->sld_echo_delay, ui->spinBox_echo_delay);
    m_cycle.bindPair(value(EchoDepth), ui->sldr_echo_depth, ui->spinBox_echo_depth);
    m_cycle.bindPair(value(Echo2Delay), ui->sld_echo_delay_2, ui->spinBox_echo_delay_2);
    m_cycle.bindPair(value(Echo2Depth), ui->sldr_echo_depth_2, ui->spinBox_echo_depth_2);
    m_cycle.bindCombo(value(EchoToReverb), ui->comboBox_echo_to_rev);
    m_cycle.bindCombo(value(EchoType), ui->comboBox_echo_type);
    m_cycle.bindPair(value(ReverbVol), ui->sldr_rev_vol, ui->spinBox_rev_vol);
    m_cycle.bindChoice(value(ReverbPhase), {ui->btn_rev_phase_0, ui->btn_rev_phase_180}, Gate::Focus);
    m_cycle.bindPair(value(ReverbPreDelay), ui->sldr_rev_predelay, ui->spinBox_rev_predelay, CEditCycle::SetBoxBack);
    m_cycle.bindPair(value(ReverbTime), ui->sldr_rev_delay, ui->SpinBox_rev_delay);
    m_cycle.bindCombo(value(ReverbType), ui->comboBox_rev_type);
    // Beside their binding, the two type lists also rewrite the values that depend on them.
    connect(ui->comboBox_echo_type, &QComboBox::currentIndexChanged, this, &FormMikeEffect::echoTypeChosen);
    connect(ui->comboBox_rev_type, &QComboBox::currentIndexChanged, this, &FormMikeEffect::reverbTypeChosen);
    bindUnsent();

    // Of the tree's two editors only the number box starts shown.
    ui->spinbox_dis->show();
    ui->spinbox_dis_com->hide();
    ui->btn_test->hide();
    m_tree = std::make_unique<CEffectParamTree>(ui->treeWidget, ui->spinbox_dis, ui->spinbox_dis_com,
                                                ui->slider_param);
    m_tree->setChinese(true);
    // A new selection shows that item's values; a change in any of the three editors goes to the
    // tree as an edit.
    connect(ui->treeWidget, &QTreeWidget::itemSelectionChanged, this, [this] { m_tree->showSelected(); });
    connect(ui->spinbox_dis, &QSpinBox::valueChanged, this, [this] { m_tree->edit(); });
    connect(ui->slider_param, &QSlider::valueChanged, this, [this] { m_tree->edit(); });
    connect(ui->spinbox_dis_com, &QComboBox::currentIndexChanged, this, [this] { m_tree->edit(); });
    // Selects the first top-level item and shows its values before any click.
    ui->treeWidget->setCurrentItem(ui->treeWidget->topLevelItem(0), 0);
    ui->treeWidget->setCurrentItem(ui->treeWidget->topLevelItem(0), 1);
    m_tree->showSelected();

    // Shows the kParams starting values until the first program reload.
    showEffectValues();

    // Over the three panels; what lies beneath takes no keys while it shows.
    m_cycle.addCover(this, QStringLiteral("THR_param"), QRect(20, 50, 881, 231), LOCK_EFFECT_PARAM);
    for (QWidget* panel : {ui->groupBox, ui->groupBox_2, ui->groupBox_3})
        m_cycle.followLock(panel, LOCK_EFFECT_PARAM, CEditCycle::LockMode::Disable);
}

FormMikeEffect::~FormMikeEffect() = default;

void FormMikeEffect::bindUnsent()
{
    // Five panel values in their own cycle with empty senders: edits are counted there, but none
    // goes through setMikeParam, and no reload touches them; they start at 10, 0, 0, 0 and 30.
    CEditValue& ratio = m_unsent.add(10, {});
    CEditValue& fbcSwitch = m_unsent.add(0, {});
    CEditValue& fbcLevel = m_unsent.add(0, {});
    CEditValue& mode = m_unsent.add(0, {});
    CEditValue& thickness = m_unsent.add(30, {});
    m_unsent.bindPair(ratio, ui->horizontalSlider, ui->comboBox);
    m_unsent.bindMute(fbcSwitch, ui->checkBox_FBC_SW, {});
    m_unsent.bindCombo(fbcLevel, ui->comboBox_FBC_PREC);
    m_unsent.bindChoice(mode, {ui->radioButton, ui->radioButton_2, ui->radioButton_3}, CEditCycle::Gate::Click);
    m_unsent.bindPair(thickness, ui->Slider_echoreverbdepth, ui->spinBox_echoreverbdepth);
}

void FormMikeEffect::showEffectValues()
{
    // Clamped where the lists end, and kept so.
    CEditValue& echoToReverb = *m_values[EchoToReverb];
    CEditValue& echoType = *m_values[EchoType];
    // For example, a reloaded echo type byte of 7 becomes 2, dual echo, and stays 2 in the value
    // itself.
    echoToReverb.raw = std::min(echoToReverb.raw, kEchoToReverbLast);
    echoType.raw = std::min(echoType.raw, kEchoTypeLast);
    // Held until the method returns, so the push below happens while it exists.
    const auto showing = m_cycle.showing();
    // Writes every value of the cycle into its bound widgets.
    m_cycle.push();
}

// Dual echo: the second tap starts a little before and a little deeper than
// the first. Only the type is sent; the tap's values go once edited.
void FormMikeEffect::echoTypeChosen(int index)
{
    // Returns for any type but dual echo, and when operatorEdit does not accept the list's change.
    if (index != kDualEcho || !m_cycle.operatorEdit(ui->comboBox_echo_type))
        return;
    const int delay = m_values[EchoDelay]->raw;
    // Worked: a first delay of 20 gives 17, one of 2 gives 0; a depth of 60 gives 65, one of 97
    // gives 100.
    m_values[Echo2Delay]->raw = quint8(delay >= 3 ? delay - 3 : 0);
    m_values[Echo2Depth]->raw = quint8(std::min(m_values[EchoDepth]->raw + 5, 100));
    const auto showing = m_cycle.showing();
    // The widgets are set directly, while the showing guard exists, instead of through a push.
    ui->sld_echo_delay_2->setValue(m_values[Echo2Delay]->raw);
    ui->spinBox_echo_delay_2->setRaw(m_values[Echo2Delay]->raw);
    ui->sldr_echo_depth_2->setValue(m_values[Echo2Depth]->raw);
    ui->spinBox_echo_depth_2->setValue(m_values[Echo2Depth]->raw);
}

// A new reverb type starts without pre-delay and at 3.2 s; only the type is
// sent.
void FormMikeEffect::reverbTypeChosen(int index)
{
    // Index -1 comes when the list is cleared or empty.
    if (index < 0 || !m_cycle.operatorEdit(ui->comboBox_rev_type))
        return;
    m_values[ReverbPreDelay]->raw = 0;
    m_values[ReverbTime]->raw = kReverbTimeAfterType;
    const auto showing = m_cycle.showing();
    ui->sldr_rev_predelay->setValue(0);
    ui->spinBox_rev_predelay->setRaw(0);
    ui->sldr_rev_delay->setValue(kReverbTimeAfterType);
    ui->SpinBox_rev_delay->setRaw(kReverbTimeAfterType);
}

// Forwards the type to the tree, which holds the reverb preset values.
void FormMikeEffect::REVERB_PRESET(unsigned char type)
{
    m_tree->reverbPreset(type);
}

void FormMikeEffect::changeEvent(QEvent* event)
{
    // The base page handles the event first; the texts are retranslated while the showing guard
    // exists.
    CPage::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        const auto showing = m_cycle.showing();
        ui->retranslateUi(this);
    }
}

void FormMikeEffect::onRefresh(int cmd, int arg1, int arg2)
{
    // Takes a copy of the image, fills all sixteen values from their bytes, then clamps and shows
    // them; status refreshes go to the cycle alone.
    if (cmd == REFRESH_PROGRAM_IMAGE) {
        const ProgramImage image = g_programImage;
        for (int p = 0; p < ParamCount; ++p)
            m_values[std::size_t(p)]->raw = image.byte(kParams[p].imageByte);
        showEffectValues();
    } else if (cmd == REFRESH_STATUS) {
        m_cycle.handleRefresh(cmd, arg1, arg2);
    }
}

void FormMikeEffect::onTimeOut()
{
    const bool dual = ui->comboBox_echo_type->currentIndex() == kDualEcho;
    const bool chinese = Language::chinese();
    const QString delayText = Language::pick(chinese, QStringLiteral("回声延时"), QStringLiteral("ECHO Delay"));
    const QString depthText = Language::pick(chinese, QStringLiteral("回声深度"), QStringLiteral("ECHO Depth"));
    // Set on every tick from the current language; the second-tap labels get the same texts only
    // while dual echo is chosen.
    ui->label_2->setText(delayText);
    ui->label_8->setText(depthText);
    if (dual) {
        ui->label_4->setText(delayText);
        ui->label_13->setText(depthText);
    }
    // All six second-tap widgets show only in dual echo and hide again as soon as another type is
    // chosen.
    for (QWidget* w : {static_cast<QWidget*>(ui->label_4), static_cast<QWidget*>(ui->label_13),
                       static_cast<QWidget*>(ui->sld_echo_delay_2), static_cast<QWidget*>(ui->sldr_echo_depth_2),
                       static_cast<QWidget*>(ui->spinBox_echo_delay_2),
                       static_cast<QWidget*>(ui->spinBox_echo_depth_2)})
        w->setVisible(dual);
    // The cycle's tick step, run after the view is set.
    m_cycle.serve();
}
