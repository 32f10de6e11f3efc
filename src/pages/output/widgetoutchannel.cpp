#include "pages/output/widgetoutchannel.h"

#include "pages/standinface.h"

CWidgetOutChannel::CWidgetOutChannel(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("均衡 · 分频"));
}
