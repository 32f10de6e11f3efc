#include "pages/music/formmainparams.h"

#include "pages/standinface.h"

FormMainParams::FormMainParams(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("音乐参数"));
}
