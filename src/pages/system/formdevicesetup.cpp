#include "pages/system/formdevicesetup.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormDeviceSetup::FormDeviceSetup(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("设备设置"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormDeviceSetup::notifyRefresh, this, &FormDeviceSetup::onRefresh);
    connect(this, &FormDeviceSetup::notifyTimeOut, this, &FormDeviceSetup::onTimeOut);
}

FormDeviceSetup::~FormDeviceSetup()
{
    g_pTop->device->removeDispWidget(this);
}

void FormDeviceSetup::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormDeviceSetup::timeOut()
{
    emit notifyTimeOut();
}

void FormDeviceSetup::onRefresh(int cmd, int, int)
{
    if (cmd == REFRESH_DEVICE_SETUP) {
        // Runs on the GUI thread while the connect flow waits in delayMs.
        g_pTop->noteReply(CTOPVORX::ReplyDeviceSetup);
        m_setup = g_pTop->device->getDeviceSetupBlock();
    }
}

void FormDeviceSetup::onTimeOut()
{
}
