#include "pages/levels/formcinemavol.h"

#include "pages/standinface.h"

FormCinemaVol::FormCinemaVol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("影院音量"));
}
