#include "pages/system/formsystemsetup.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSystemSetup::FormSystemSetup(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("系统设置"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormSystemSetup::notifyRefresh, this, &FormSystemSetup::onRefresh);
    connect(this, &FormSystemSetup::notifyTimeOut, this, &FormSystemSetup::onTimeOut);
}

FormSystemSetup::~FormSystemSetup()
{
    g_pTop->device->removeDispWidget(this);
}

void FormSystemSetup::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormSystemSetup::timeOut()
{
    emit notifyTimeOut();
}

void FormSystemSetup::takeRs232Codes()
{
    m_rs232Codes = g_pTop->device->getRs232CodeTable();
}

void FormSystemSetup::onRefresh(int cmd, int, int)
{
    switch (cmd) {
    case REFRESH_IR_CODES:
        g_pTop->noteReply(CTOPVORX::ReplyIrCodes);
        m_irCodes = g_pTop->device->getIrCodeTable();
        // The infrared reply refills the RS-232 side as well.
        takeRs232Codes();
        break;
    case REFRESH_RS232_CODES:
        g_pTop->noteReply(CTOPVORX::ReplyRs232Codes);
        takeRs232Codes();
        break;
    default:
        break;
    }
}

void FormSystemSetup::onTimeOut()
{
}
