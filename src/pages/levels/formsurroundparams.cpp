#include "pages/levels/formsurroundparams.h"

#include "pages/standinface.h"

FormSurroundParams::FormSurroundParams(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("环绕参数"));
}
