#include "pages/music/formmikeeffect.h"

#include "pages/standinface.h"

FormMikeEffect::FormMikeEffect(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("话筒效果：直达声 · 回声 · 混响"));
}
