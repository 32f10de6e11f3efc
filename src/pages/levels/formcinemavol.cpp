#include "pages/levels/formcinemavol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormCinemaVol::FormCinemaVol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("影院音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormCinemaVol::notifyRefresh, this, &FormCinemaVol::onRefresh);
    connect(this, &FormCinemaVol::notifyTimeOut, this, &FormCinemaVol::onTimeOut);
}

FormCinemaVol::~FormCinemaVol()
{
    g_pTop->device->removeDispWidget(this);
}

void FormCinemaVol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormCinemaVol::timeOut()
{
    onTimeOut();
}

void FormCinemaVol::onRefresh(int, int, int)
{
}

void FormCinemaVol::onTimeOut()
{
}
