#include "pages/output/widgetingain.h"

#include "pages/standinface.h"

CWidgetInGain::CWidgetInGain(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("输入增益"));
}
