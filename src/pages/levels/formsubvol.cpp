#include "pages/levels/formsubvol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSubVol::FormSubVol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("超低音音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormSubVol::notifyRefresh, this, &FormSubVol::onRefresh);
    connect(this, &FormSubVol::notifyTimeOut, this, &FormSubVol::onTimeOut);
}

FormSubVol::~FormSubVol()
{
    g_pTop->device->removeDispWidget(this);
}

void FormSubVol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormSubVol::timeOut()
{
    onTimeOut();
}

void FormSubVol::onRefresh(int, int, int)
{
}

void FormSubVol::onTimeOut()
{
}
