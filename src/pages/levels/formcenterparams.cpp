#include "pages/levels/formcenterparams.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormCenterParams::FormCenterParams(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("中置参数"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormCenterParams::notifyRefresh, this, &FormCenterParams::onRefresh);
    connect(this, &FormCenterParams::notifyTimeOut, this, &FormCenterParams::onTimeOut);
}

FormCenterParams::~FormCenterParams()
{
    g_pTop->device->removeDispWidget(this);
}

void FormCenterParams::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormCenterParams::timeOut()
{
    emit notifyTimeOut();
}

void FormCenterParams::onRefresh(int, int, int)
{
}

void FormCenterParams::onTimeOut()
{
}
