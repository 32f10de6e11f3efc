#include "pages/system/dialogsec.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/idevice.h"
#include "device/topdevice.h"

Dialogsec::Dialogsec(QWidget* parent)
    : CPageDialog(parent)
{
    setWindowTitle(QStringLiteral("VIP"));
    resize(360, 160);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("开机画面上传"), this));
    auto* close = new QPushButton(QStringLiteral("关闭"), this);
    close->setObjectName(QStringLiteral("btn_close"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
}

void Dialogsec::onRefresh(int cmd, int arg1, int)
{
    if (cmd == REFRESH_LOGO_PART_ACK)
        m_ackedParts.insert(arg1);
}
