#include "pages/music/formmainparams.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormMainParams::FormMainParams(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("音乐参数"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormMainParams::notifyRefresh, this, &FormMainParams::onRefresh);
    connect(this, &FormMainParams::notifyTimeOut, this, &FormMainParams::onTimeOut);
}

FormMainParams::~FormMainParams()
{
    g_pTop->device->removeDispWidget(this);
}

void FormMainParams::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormMainParams::timeOut()
{
    onTimeOut();
}

void FormMainParams::onRefresh(int, int, int)
{
}

void FormMainParams::onTimeOut()
{
}
