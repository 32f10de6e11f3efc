/*
 * Binds microphone input and microphone effect volumes, each with its mute, to edit values in one
 * CEditCycle. The four values are registered in their send order, bound as knob groups and tied to
 * maximum levels. They are pushed once, and the page has no reload.
 */
#include "pages/levels/formmikevol.h"
#include "ui_formmikevol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"

namespace {
const std::vector<PageText> kTexts = {
    {"label1", "话筒输入音量", "MIC Input Vol"},
    {"label2", "话筒效果音量", "MIC effect Vol"},
    {"mute_input", "静音", "Mute"},
    {"mute_effect", "静音", "Mute"},
};
} // namespace

FormMikeVol::FormMikeVol(QWidget* parent)
    : CLevelPage(parent, 37, kTexts)
    , ui(std::make_unique<Ui::FormMikeVol>())
{
    ui->setupUi(this);

    // Send order of the tick.
    CEditValue& inputMute = m_cycle.add(0, groupSender(&IDEVICE::setMikeParam, MIKE_IN_MUTE));
    CEditValue& input = m_cycle.add(60, groupSender(&IDEVICE::setMikeParam, MIKE_IN_VOL));
    CEditValue& effectMute = m_cycle.add(0, groupSender(&IDEVICE::setMikeParam, MIKE_FX_MUTE));
    CEditValue& effect = m_cycle.add(60, groupSender(&IDEVICE::setMikeParam, MIKE_FX_VOL));

    bindKnobGroup(input, inputMute, ui->slider_input, ui->spinBox_input, ui->mute_input, 10);
    bindKnobGroup(effect, effectMute, ui->slider_effect, ui->spinBox_effect, ui->mute_effect, 10);

    // Indices 0 and 4 are the ones the strip page uses for its microphone and effect faders.
    m_cycle.followMaxLevel(0, ui->slider_input, ui->spinBox_input);
    m_cycle.followMaxLevel(4, ui->slider_effect, ui->spinBox_effect);
    m_cycle.push();
}

FormMikeVol::~FormMikeVol() = default;
