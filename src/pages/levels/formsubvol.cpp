#include "pages/levels/formsubvol.h"
#include "ui_formsubvol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"

namespace {
const std::vector<PageText> kTexts = {
    {"label1", "麦克风音量", "Mike Vol"},
    {"label2", "音乐音量", "Music Vol"},
    {"label3", "超低音音量", "Subwoofer Vol"},
    {"btn_mute", "静音", "Mute"},
    {"btn_mike_mute", "静音", "Mute"},
    {"btn_music_mute", "静音", "Mute"},
};
} // namespace

FormSubVol::FormSubVol(QWidget* parent)
    : CLevelPage(parent, 39, kTexts)
    , ui(std::make_unique<Ui::FormSubVol>())
{
    ui->setupUi(this);

    // Send order of the tick. The microphone and music groups go out under
    // the subwoofer group's indices 0 to 3, the parameters the subwoofer
    // parameter page sends as output volume, phase, direct and music level.
    CEditValue& subMute = m_cycle.add(0, groupSender(&IDEVICE::setSubParam, SUB_MUTE));
    CEditValue& sub = m_cycle.add(60, groupSender(&IDEVICE::setSubParam, SUB_VOL));
    CEditValue& mike = m_cycle.add(60, groupSender(&IDEVICE::setSubParam, SUB_OUT_VOL));
    CEditValue& mikeMute = m_cycle.add(0, groupSender(&IDEVICE::setSubParam, SUB_PHASE));
    CEditValue& music = m_cycle.add(60, groupSender(&IDEVICE::setSubParam, SUB_DIRECT_VOL));
    CEditValue& musicMute = m_cycle.add(0, groupSender(&IDEVICE::setSubParam, SUB_MUSIC_VOL));

    bindKnobGroup(sub, subMute, ui->slider_gain, ui->spinbox_gain, ui->btn_mute, 30);
    bindKnobGroup(mike, mikeMute, ui->slider_mike_gain, ui->spinbox_mike_gain, ui->btn_mike_mute, 0);
    bindKnobGroup(music, musicMute, ui->slider_music_gain, ui->spinbox_music_gain, ui->btn_music_mute, 0);

    m_cycle.followMaxLevel(2, ui->slider_gain, ui->spinbox_gain);
    m_cycle.push();
}

FormSubVol::~FormSubVol() = default;
