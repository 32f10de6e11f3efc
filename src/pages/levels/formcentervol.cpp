#include "pages/levels/formcentervol.h"

#include "pages/standinface.h"

FormCenterVol::FormCenterVol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("中置音量"));
}
