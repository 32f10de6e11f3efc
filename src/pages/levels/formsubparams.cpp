#include "pages/levels/formsubparams.h"

#include "pages/standinface.h"

FormSubParams::FormSubParams(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("超低音参数"));
}
