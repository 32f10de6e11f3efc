#include "pages/levels/formcentervol.h"
#include "ui_formcentervol.h"

#include "device/idevice.h"
#include "device/protocolmessage.h"

namespace {
const std::vector<PageText> kTexts = {
    {"label_2", "中置音量", "Center Vol"},
    {"btn_mute", "静音", "Mute"},
};
} // namespace

FormCenterVol::FormCenterVol(QWidget* parent)
    : CLevelPage(parent, 235, kTexts)
    , ui(std::make_unique<Ui::FormCenterVol>())
{
    ui->setupUi(this);

    // Send order of the tick.
    CEditValue& volume = m_cycle.add(60, groupSender(&IDEVICE::setCenterParam, CENTER_VOL));
    CEditValue& mute = m_cycle.add(0, groupSender(&IDEVICE::setCenterParam, CENTER_MUTE));

    // The unit is told of a mute click on two ticks: this page has always
    // counted each click twice.
    bindKnobGroup(volume, mute, ui->slider_gain, ui->spinbox_gain, ui->btn_mute, 10, 2);

    m_cycle.followMaxLevel(3, ui->slider_gain, ui->spinbox_gain);
    m_cycle.push();
    hide();
}

FormCenterVol::~FormCenterVol() = default;
