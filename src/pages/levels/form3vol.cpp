#include "pages/levels/form3vol.h"

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/standinface.h"

Form3Vol::Form3Vol(QWidget* parent)
    : QWidget(parent)
{
    addStandInFace(this, QStringLiteral("音乐 · 话筒 · 效果 音量"));
    g_pTop->device->addDispWidget(this);
    connect(this, &Form3Vol::notifyRefresh, this, &Form3Vol::onRefresh);
    connect(this, &Form3Vol::notifyTimeOut, this, &Form3Vol::onTimeOut);
}

Form3Vol::~Form3Vol()
{
    g_pTop->device->removeDispWidget(this);
}

void Form3Vol::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void Form3Vol::timeOut()
{
    emit notifyTimeOut();
}

void Form3Vol::onRefresh(int, int, int)
{
}

void Form3Vol::onTimeOut()
{
}
