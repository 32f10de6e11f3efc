#include "pages/system/formsystemlocka.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormSystemLockA::FormSystemLockA(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("面板解锁"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormSystemLockA::notifyRefresh, this, &FormSystemLockA::onRefresh);
    connect(this, &FormSystemLockA::notifyTimeOut, this, &FormSystemLockA::onTimeOut);
}

FormSystemLockA::~FormSystemLockA()
{
    g_pTop->device->removeDispWidget(this);
}

void FormSystemLockA::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormSystemLockA::timeOut()
{
    onTimeOut();
}

void FormSystemLockA::onRefresh(int, int, int)
{
}

void FormSystemLockA::onTimeOut()
{
}
