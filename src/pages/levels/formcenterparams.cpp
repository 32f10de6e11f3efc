#include "pages/levels/formcenterparams.h"

#include "pages/standinface.h"

FormCenterParams::FormCenterParams(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("中置参数"));
}
