#include "pages/music/formmikeeffect.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

FormMikeEffect::FormMikeEffect(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("话筒效果：直达声 · 回声 · 混响"));
    g_pTop->device->addDispWidget(this);
    connect(this, &FormMikeEffect::notifyRefresh, this, &FormMikeEffect::onRefresh);
    connect(this, &FormMikeEffect::notifyTimeOut, this, &FormMikeEffect::onTimeOut);
}

FormMikeEffect::~FormMikeEffect()
{
    g_pTop->device->removeDispWidget(this);
}

void FormMikeEffect::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void FormMikeEffect::timeOut()
{
    onTimeOut();
}

void FormMikeEffect::onRefresh(int, int, int)
{
}

void FormMikeEffect::onTimeOut()
{
}
