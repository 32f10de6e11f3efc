/*
 * Binds music input volume and main left and right volumes, each with its mute, to edit values in
 * one CEditCycle. The six values are registered in their send order and bound as knob groups. The
 * input fader follows a maximum level. The input's group box is disabled, rather than covered,
 * while the music-volume lock is held. The start values are pushed once at construction, and the
 * page has no reload.
 */
#include "pages/levels/formmainvol.h"
#include "ui_formmainvol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/unitblocks.h"

namespace {
const std::vector<PageText> kTexts = {
    {"label1", "音乐输入音量", "Music Input Vol"},
    {"label2", "左音量", "Left Vol"},
    {"label3", "右音量", "Right Vol"},
    {"btn_input_mute", "静音", "Mute"},
    {"btn_left_mute", "静音", "Mute"},
    {"btn_right_mute", "静音", "Mute"},
};
} // namespace

FormMainVol::FormMainVol(QWidget* parent)
    : CLevelPage(parent, 237, kTexts)
    , ui(std::make_unique<Ui::FormMainVol>())
{
    ui->setupUi(this);

    // Send order of the tick.
    CEditValue& inputMute = m_cycle.add(0, groupSender(&IDEVICE::setMusicParam, MUSIC_IN_MUTE));
    CEditValue& input = m_cycle.add(60, groupSender(&IDEVICE::setMusicParam, MUSIC_IN_VOL));
    CEditValue& leftMute = m_cycle.add(0, groupSender(&IDEVICE::setMainParam, MAIN_L_MUTE));
    CEditValue& rightMute = m_cycle.add(0, groupSender(&IDEVICE::setMainParam, MAIN_R_MUTE));
    CEditValue& left = m_cycle.add(60, groupSender(&IDEVICE::setMainParam, MAIN_L_VOL));
    CEditValue& right = m_cycle.add(60, groupSender(&IDEVICE::setMainParam, MAIN_R_VOL));

    // Input passes 10 as the last argument, while left and right pass 0.
    bindKnobGroup(input, inputMute, ui->slider_input_gain, ui->spinbox_input_gain, ui->btn_input_mute, 10);
    bindKnobGroup(left, leftMute, ui->slider_left_gain, ui->spinbox_left_gain, ui->btn_left_mute, 0);
    bindKnobGroup(right, rightMute, ui->slider_right_gain, ui->spinbox_right_gain, ui->btn_right_mute, 0);

    // Uses level index 1, the same index the strip page uses for its music fader.
    m_cycle.followMaxLevel(1, ui->slider_input_gain, ui->spinbox_input_gain);
    // Uses followLock on an existing group box in Disable mode instead of adding a cover.
    m_cycle.followLock(ui->groupBox_3, LOCK_MUSIC_VOL, CEditCycle::LockMode::Disable);
    m_cycle.push();
}

FormMainVol::~FormMainVol() = default;
