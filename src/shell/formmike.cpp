#include "shell/formmike.h"

#include "shell/standinface.h"

FormMike::FormMike(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("话筒测试"));
}
