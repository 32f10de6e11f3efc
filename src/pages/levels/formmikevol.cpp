#include "pages/levels/formmikevol.h"

#include "pages/standinface.h"

FormMikeVol::FormMikeVol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("话筒音量"));
}
