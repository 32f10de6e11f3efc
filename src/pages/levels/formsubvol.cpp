#include "pages/levels/formsubvol.h"

#include "pages/standinface.h"

FormSubVol::FormSubVol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("超低音音量"));
}
