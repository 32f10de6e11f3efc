#include "shell/widgetbuttons.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

CWidgetButtons::CWidgetButtons(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("按钮栏"));
    g_pTop->device->addDispWidget(this);
    connect(this, &CWidgetButtons::notifyRefresh, this, &CWidgetButtons::onRefresh);
    connect(this, &CWidgetButtons::notifyTimeOut, this, &CWidgetButtons::onTimeOut);
}

CWidgetButtons::~CWidgetButtons()
{
    g_pTop->device->removeDispWidget(this);
}

void CWidgetButtons::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void CWidgetButtons::timeOut()
{
    emit notifyTimeOut();
}

void CWidgetButtons::onRefresh(int, int, int)
{
}

void CWidgetButtons::onTimeOut()
{
}
