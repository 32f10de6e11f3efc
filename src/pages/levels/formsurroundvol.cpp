#include "pages/levels/formsurroundvol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSurroundVol::FormSurroundVol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("环绕音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormSurroundVol::notifyRefresh, this, &FormSurroundVol::onRefresh);
    connect(this, &FormSurroundVol::notifyTimeOut, this, &FormSurroundVol::onTimeOut);
}

FormSurroundVol::~FormSurroundVol()
{
    g_pTop->device->removeDispWidget(this);
}

void FormSurroundVol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormSurroundVol::timeOut()
{
    onTimeOut();
}

void FormSurroundVol::onRefresh(int, int, int)
{
}

void FormSurroundVol::onTimeOut()
{
}
