#include "pages/levels/formsurroundparams.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSurroundParams::FormSurroundParams(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("环绕参数"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormSurroundParams::notifyRefresh, this, &FormSurroundParams::onRefresh);
    connect(this, &FormSurroundParams::notifyTimeOut, this, &FormSurroundParams::onTimeOut);
}

FormSurroundParams::~FormSurroundParams()
{
    g_pTop->device->removeDispWidget(this);
}

void FormSurroundParams::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormSurroundParams::timeOut()
{
    onTimeOut();
}

void FormSurroundParams::onRefresh(int, int, int)
{
}

void FormSurroundParams::onTimeOut()
{
}
