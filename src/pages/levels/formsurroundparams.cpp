/*
 * Builds the surround parameter page. The constructor fills the four ratio combos, then registers
 * each source's mute, volume, phase and ratio with the page's edit cycle, followed by the mode and
 * the two delays, and binds each value to its controls. The order of the add() calls is the order
 * of the sends. Each timeout runs the base page's text check and cycle tick first, then uses the
 * mode to show or hide the delay controls. The base text table sets the labels and buttons;
 * retext() adds the tab titles and the mode items.
 */
#include "pages/levels/formsurroundparams.h"
#include "ui_formsurroundparams.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"

namespace {

constexpr int kRatioSteps = 40; // 5 % each; 20 is both sides full
// Raw mode value that matches item 1, "Mode A", of the mode combo set in retext().
constexpr quint8 kModeA = 1;

const std::vector<PageText> kTexts = {
    {"label", "环绕参数", "Surround Parameter"},
    {"groupBox_2", "模式", "Mode"},
    {"label_2", "左空间效果", "Left Spatial"},
    {"label_3", "右空间效果", "Right Spatial"},
    {"label_6", "话筒直达声", "MIC Direct"},
    {"label_7", "话筒回声", "MIC Echo"},
    {"label_8", "话筒混响", "MIC Reverb"},
    {"label_9", "音乐", "Muisc"},
    {"btn_direct", "静音", "Mute"},
    {"btn_echo", "静音", "Mute"},
    {"btn_reverb", "静音", "Mute"},
    {"btn_music", "静音", "Mute"},
};

// One source of the surround mix: its controls and the indices of its four
// values, which the music source takes in its own order.
struct Source
{
    QSlider* volumeSlider;
    QSpinBox* volumeBox;
    QAbstractButton* muteButton;
    QAbstractButton* phase0;
    QAbstractButton* phase180;
    QSlider* ratioSlider;
    QComboBox* ratioCombo;
    quint8 volume, mute, ratio, phase; // indices
};

} // namespace

// Index i gives one item. Below 20 it is the right side at 5 * i, padded to width 3; 20 is the
// middle; above 20 it is the left side at 5 * (40 - i). For example, i = 0 gives "R  0%", i = 19
// gives "R 95%", i = 21 gives "L 95%" and i = 40 gives "L 0%".
QStringList FormSurroundParams::ratioItems()
{
    QStringList items;
    for (int i = 0; i <= kRatioSteps; ++i) {
        if (i < kRatioSteps / 2)
            items << QStringLiteral("R%1%").arg(5 * i, 3);
        else if (i == kRatioSteps / 2)
            items << QStringLiteral("LR100%");
        else
            items << QStringLiteral("L %1%").arg(5 * (kRatioSteps - i));
    }
    return items;
}

FormSurroundParams::FormSurroundParams(QWidget* parent)
    : CLevelPage(parent, 37, kTexts)
    , ui(std::make_unique<Ui::FormSurroundParams>())
{
    ui->setupUi(this);
    // Built once and added to all four combos, so every ratio control offers the same 41 items.
    const QStringList ratios = ratioItems();
    for (QComboBox* combo : {ui->comboBox_direct, ui->comboBox_echo, ui->comboBox_reverb, ui->comboBox_music})
        combo->addItems(ratios);

    // The element order (direct, echo, reverb, music) fixes which source's four values go out
    // first on each tick.
    const Source sources[] = {
        {ui->slider_direct, ui->spinbox_direct, ui->btn_direct, ui->radioButton_direct0, ui->radioButton_direct180,
         ui->slider_direct_ratio, ui->comboBox_direct, SURROUND_DIRECT_VOL, SURROUND_DIRECT_MUTE, SURROUND_DIRECT_RATIO,
         SURROUND_DIRECT_PHASE},
        {ui->slider_echo, ui->spinbox_echo, ui->btn_echo, ui->radioButton_echo0, ui->radioButton_echo180,
         ui->slider_echo_ratio, ui->comboBox_echo, SURROUND_ECHO_VOL, SURROUND_ECHO_MUTE, SURROUND_ECHO_RATIO,
         SURROUND_ECHO_PHASE},
        {ui->slider_reverb, ui->spinbox_reverb, ui->btn_reverb, ui->radioButton_reverb0, ui->radioButton_reverb0_2,
         ui->slider_reverb_ratio, ui->comboBox_reverb, SURROUND_REVERB_VOL, SURROUND_REVERB_MUTE, SURROUND_REVERB_RATIO,
         SURROUND_REVERB_PHASE},
        {ui->slider_music, ui->spinbox_music, ui->btn_music, ui->radioButton_music0, ui->radioButton_music180,
         ui->slider_music_ratio, ui->comboBox_music, SURROUND_MUSIC_VOL, SURROUND_MUSIC_MUTE, SURROUND_MUSIC_RATIO,
         SURROUND_MUSIC_PHASE},
    };
    // Send order of the tick: per source mute, volume, phase, ratio; then the
    // mode and the two delays. A mute leaves the source's controls usable.
    for (const Source& s : sources) {
        CEditValue& mute = m_cycle.add(0, groupSender(&IDEVICE::setSurroundParam, s.mute));
        CEditValue& volume = m_cycle.add(60, groupSender(&IDEVICE::setSurroundParam, s.volume));
        CEditValue& phase = m_cycle.add(0, groupSender(&IDEVICE::setSurroundParam, s.phase));
        // The ratio starts at index 20, the "LR100%" item, and the volume starts at 60.
        CEditValue& ratio = m_cycle.add(kRatioSteps / 2, groupSender(&IDEVICE::setSurroundParam, s.ratio));
        // The empty list hands no controls to the mute, unlike bindKnobGroup, which passes its
        // knob and box.
        m_cycle.bindMute(mute, s.muteButton, {});
        m_cycle.bindPair(volume, s.volumeSlider, s.volumeBox);
        m_cycle.bindChoice(phase, {s.phase0, s.phase180});
        m_cycle.bindPair(ratio, s.ratioSlider, s.ratioCombo);
    }
    // Kept so that onTimeOut() can read the mode's raw value on every tick.
    m_mode = &m_cycle.add(0, groupSender(&IDEVICE::setSurroundParam, SURROUND_MODE));
    CEditValue& left = m_cycle.add(0, groupSender(&IDEVICE::setSurroundParam, SURROUND_LEFT_DELAY));
    CEditValue& right = m_cycle.add(0, groupSender(&IDEVICE::setSurroundParam, SURROUND_RIGHT_DELAY));
    m_cycle.bindCombo(*m_mode, ui->combobox_surround_mode);
    m_cycle.bindBox(left, ui->spinbox_leftdelay);
    m_cycle.bindBox(right, ui->spinbox_rightdelay);
    // Called only after every binding exists, so each bound control gets its value. No reload()
    // override exists, so these values stay the page's own.
    m_cycle.push();
}

FormSurroundParams::~FormSurroundParams() = default;

void FormSurroundParams::retext(bool chinese)
{
    // The table texts go first; the tab titles and mode items below are not in the table.
    CLevelPage::retext(chinese);
    ui->tabWidget_2->setTabText(0, Language::pick(chinese, tr("空间效果"), tr("Spatial Effect")));
    ui->tabWidget_2->setTabText(1, Language::pick(chinese, tr("音量"), tr("Vol")));
    // In place, so the chosen mode stays chosen.
    QComboBox* mode = ui->combobox_surround_mode;
    mode->setItemText(0, Language::pick(chinese, tr("关"), tr("OFF")));
    mode->setItemText(1, Language::pick(chinese, tr("模式 A"), tr("Mode A")));
    mode->setItemText(2, Language::pick(chinese, tr("模式 B"), tr("Mode B")));
}

// The base timeout runs first, so the language and the cycle tick are handled before the mode is
// read.
void FormSurroundParams::onTimeOut()
{
    CLevelPage::onTimeOut();
    // The spatial delays belong to mode A only; they keep their values.
    const bool modeA = m_mode->raw == kModeA;
    // The casts give the initializer list a single element type, QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(ui->label_2), static_cast<QWidget*>(ui->label_3),
                       static_cast<QWidget*>(ui->spinbox_leftdelay), static_cast<QWidget*>(ui->spinbox_rightdelay)})
        w->setVisible(modeA);
}
