#include "shell/widgetbuttons.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

CWidgetButtons::CWidgetButtons(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("按钮栏"));
}
