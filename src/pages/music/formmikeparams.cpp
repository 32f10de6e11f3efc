#include "pages/music/formmikeparams.h"

#include "pages/standinface.h"

FormMikeParams::FormMikeParams(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("话筒参数"));
}
