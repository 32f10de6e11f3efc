#include "pages/levels/formmainvol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormMainVol::FormMainVol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("主音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormMainVol::notifyRefresh, this, &FormMainVol::onRefresh);
    connect(this, &FormMainVol::notifyTimeOut, this, &FormMainVol::onTimeOut);
}

FormMainVol::~FormMainVol()
{
    g_pTop->device->removeDispWidget(this);
}

void FormMainVol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormMainVol::timeOut()
{
    onTimeOut();
}

void FormMainVol::onRefresh(int, int, int)
{
}

void FormMainVol::onTimeOut()
{
}
