#include "pages/levels/formmainvol.h"

#include "pages/standinface.h"

FormMainVol::FormMainVol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("主音量"));
}
