#include "pages/music/formmikeparams.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormMikeParams::FormMikeParams(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("话筒参数"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormMikeParams::notifyRefresh, this, &FormMikeParams::onRefresh);
    connect(this, &FormMikeParams::notifyTimeOut, this, &FormMikeParams::onTimeOut);
}

FormMikeParams::~FormMikeParams()
{
    g_pTop->device->removeDispWidget(this);
}

void FormMikeParams::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormMikeParams::timeOut()
{
    onTimeOut();
}

void FormMikeParams::onRefresh(int, int, int)
{
}

void FormMikeParams::onTimeOut()
{
}
