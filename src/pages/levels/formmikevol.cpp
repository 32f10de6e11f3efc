#include "pages/levels/formmikevol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormMikeVol::FormMikeVol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("话筒音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormMikeVol::notifyRefresh, this, &FormMikeVol::onRefresh);
    connect(this, &FormMikeVol::notifyTimeOut, this, &FormMikeVol::onTimeOut);
}

FormMikeVol::~FormMikeVol()
{
    g_pTop->device->removeDispWidget(this);
}

void FormMikeVol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormMikeVol::timeOut()
{
    onTimeOut();
}

void FormMikeVol::onRefresh(int, int, int)
{
}

void FormMikeVol::onTimeOut()
{
}
