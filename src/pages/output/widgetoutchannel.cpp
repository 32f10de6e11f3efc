#include "pages/output/widgetoutchannel.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

CWidgetOutChannel::CWidgetOutChannel(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("均衡 · 分频"));
    g_pTop->device->addDispWidget(this);
    connect(this, &CWidgetOutChannel::notifyRefresh, this, &CWidgetOutChannel::onRefresh);
    connect(this, &CWidgetOutChannel::notifyTimeOut, this, &CWidgetOutChannel::onTimeOut);
}

CWidgetOutChannel::~CWidgetOutChannel()
{
    g_pTop->device->removeDispWidget(this);
}

void CWidgetOutChannel::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void CWidgetOutChannel::timeOut()
{
    emit notifyTimeOut();
}

void CWidgetOutChannel::onRefresh(int, int, int)
{
}

void CWidgetOutChannel::onTimeOut()
{
}
