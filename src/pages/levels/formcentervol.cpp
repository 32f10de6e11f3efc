#include "pages/levels/formcentervol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormCenterVol::FormCenterVol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("中置音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormCenterVol::notifyRefresh, this, &FormCenterVol::onRefresh);
    connect(this, &FormCenterVol::notifyTimeOut, this, &FormCenterVol::onTimeOut);
}

FormCenterVol::~FormCenterVol()
{
    g_pTop->device->removeDispWidget(this);
}

void FormCenterVol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormCenterVol::timeOut()
{
    onTimeOut();
}

void FormCenterVol::onRefresh(int, int, int)
{
}

void FormCenterVol::onTimeOut()
{
}
