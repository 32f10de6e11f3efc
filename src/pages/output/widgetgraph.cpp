#include "pages/output/widgetgraph.h"

#include "pages/standinface.h"

CWidgetGraph::CWidgetGraph(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("频响曲线"));
}
