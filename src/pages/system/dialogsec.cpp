#include "pages/system/dialogsec.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/idevice.h"
#include "device/topdevice.h"

Dialogsec::Dialogsec(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("VIP"));
    resize(360, 160);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("开机画面上传"), this));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    g_pTop->device->addDispWidget(this);
    connect(this, &Dialogsec::notifyRefresh, this, &Dialogsec::onRefresh);
    connect(this, &Dialogsec::notifyTimeOut, this, &Dialogsec::onTimeOut);
}

Dialogsec::~Dialogsec()
{
    g_pTop->device->removeDispWidget(this);
}

void Dialogsec::refresh(int cmd, int arg1, int arg2)
{
    emit notifyRefresh(cmd, arg1, arg2);
}

void Dialogsec::timeOut()
{
}

void Dialogsec::onRefresh(int cmd, int arg1, int)
{
    if (cmd == REFRESH_LOGO_PART_ACK)
        m_ackedParts.insert(arg1);
}

void Dialogsec::onTimeOut()
{
}
