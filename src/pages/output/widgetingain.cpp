#include "pages/output/widgetingain.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

CWidgetInGain::CWidgetInGain(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("输入增益"));
    g_pTop->device->addDispWidget(this);
    connect(this, &CWidgetInGain::notifyRefresh, this, &CWidgetInGain::onRefresh);
    connect(this, &CWidgetInGain::notifyTimeOut, this, &CWidgetInGain::onTimeOut);
}

CWidgetInGain::~CWidgetInGain()
{
    g_pTop->device->removeDispWidget(this);
}

void CWidgetInGain::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void CWidgetInGain::timeOut()
{
    emit notifyTimeOut();
}

void CWidgetInGain::onRefresh(int, int, int)
{
}

void CWidgetInGain::onTimeOut()
{
}
