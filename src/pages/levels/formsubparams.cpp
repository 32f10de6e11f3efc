#include "pages/levels/formsubparams.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSubParams::FormSubParams(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("超低音参数"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormSubParams::notifyRefresh, this, &FormSubParams::onRefresh);
    connect(this, &FormSubParams::notifyTimeOut, this, &FormSubParams::onTimeOut);
}

FormSubParams::~FormSubParams()
{
    g_pTop->device->removeDispWidget(this);
}

void FormSubParams::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormSubParams::timeOut()
{
    onTimeOut();
}

void FormSubParams::onRefresh(int, int, int)
{
}

void FormSubParams::onTimeOut()
{
}
