#include "pages/system/formsystemsetup.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSystemSetup::FormSystemSetup(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("系统设置"));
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
