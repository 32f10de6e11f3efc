#include "pages/output/widgetgraph.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

CWidgetGraph::CWidgetGraph(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("频响曲线"));
    g_pTop->device->addDispWidget(this);
    connect(this, &CWidgetGraph::notifyRefresh, this, &CWidgetGraph::onRefresh);
    connect(this, &CWidgetGraph::notifyTimeOut, this, &CWidgetGraph::onTimeOut);
}

CWidgetGraph::~CWidgetGraph()
{
    g_pTop->device->removeDispWidget(this);
}

void CWidgetGraph::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void CWidgetGraph::timeOut()
{
    emit notifyTimeOut();
}

void CWidgetGraph::onRefresh(int, int, int)
{
}

void CWidgetGraph::onTimeOut()
{
}
