#include "pages/levels/formsurroundvol.h"

#include "pages/standinface.h"

FormSurroundVol::FormSurroundVol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("环绕音量"));
}
