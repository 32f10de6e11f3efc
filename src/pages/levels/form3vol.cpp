#include "pages/levels/form3vol.h"

#include "pages/standinface.h"

Form3Vol::Form3Vol(QWidget* parent)
    : CPage(parent)
{
    addStandInFace(this, QStringLiteral("音乐 · 话筒 · 效果 音量"));
}
