#include "pages/system/formdevicesetup.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormDeviceSetup::FormDeviceSetup(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("设备设置"));
}

void FormDeviceSetup::onRefresh(int cmd, int, int)
{
    if (cmd == REFRESH_DEVICE_SETUP) {
        // Runs on the GUI thread while the connect flow waits in delayMs.
        g_pTop->noteReply(CTOPVORX::ReplyDeviceSetup);
        m_setup = g_pTop->device->getDeviceSetupBlock();
    }
}
