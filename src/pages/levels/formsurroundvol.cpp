/*
 * Surround volume page. It registers the volume (start 60) and then the mute, so the tick sends
 * them in that order. Both go to the knob group with arc scale 30, which also puts the knob and
 * box under the mute, and are pushed once.
 */
#include "pages/levels/formsurroundvol.h"
#include "ui_formsurroundvol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"

namespace {
const std::vector<PageText> kTexts = {
    {"label", "环绕声音量", "Surround Vol"},
    {"btn_mute", "静音", "Mute"},
};
} // namespace

FormSurroundVol::FormSurroundVol(QWidget* parent)
    : CLevelPage(parent, 37, kTexts)
    , ui(std::make_unique<Ui::FormSurroundVol>())
{
    ui->setupUi(this);

    // Send order of the tick.
    CEditValue& volume = m_cycle.add(60, groupSender(&IDEVICE::setSurroundParam, SURROUND_VOL));
    CEditValue& mute = m_cycle.add(0, groupSender(&IDEVICE::setSurroundParam, SURROUND_MUTE));

    bindKnobGroup(volume, mute, ui->slider_gain, ui->spinbox_gain, ui->btn_mute, 30);
    m_cycle.push();
}

FormSurroundVol::~FormSurroundVol() = default;
