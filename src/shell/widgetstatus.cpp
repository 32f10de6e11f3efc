/*
 * Shows a single amber status line whose first text is the offline message, in the language
 * Language::pick chooses for the given model. Later texts travel from setStatusText through
 * notifyTextChanged to onTextChanged, which sets the label.
 */
#include "shell/widgetstatus.h"

#include "pages/language.h"

#include "device/idevice.h"
#include "device/topdevice.h"

#include <QFont>
#include <QLabel>

CWidgetStatus::CWidgetStatus(QWidget *parent, IDEVICE *model)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WidgetStatus"));
    setWindowTitle(QStringLiteral("Form"));
    resize(249, 16);
    QFont widgetFont = font();
    widgetFont.setPointSize(10);
    setFont(widgetFont);

    // Wider than the widget on purpose: long texts are clipped at its edge.
    m_lblStatus = new QLabel(this);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    m_lblStatus->setGeometry(2, 1, 411, 16);
    // If no font family named EWB is installed, Qt substitutes another.
    QFont labelFont(QStringLiteral("EWB"));
    labelFont.setPointSize(10);
    labelFont.setBold(false);
    labelFont.setItalic(false);
    labelFont.setWeight(QFont::Normal);
    m_lblStatus->setFont(labelFont);
    m_lblStatus->setStyleSheet(QStringLiteral("color: rgb(255, 170, 0);\n"));
    m_lblStatus->setText(QStringLiteral("离线中"));
    QMetaObject::connectSlotsByName(this);

    connect(this, &CWidgetStatus::notifyTextChanged, this, &CWidgetStatus::onTextChanged,
            Qt::AutoConnection);

    // Each setText replaces the previous one, so only the language-chosen offline text remains
    // visible.
    m_lblStatus->setText(tr("status is init..."));
    m_lblStatus->setText(Language::pick(Language::chinese(model), tr("离线中"), tr("Offline")));
}

CWidgetStatus::~CWidgetStatus() = default;

void CWidgetStatus::setStatusText(const QString &text)
{
    emit notifyTextChanged(text);
}

void CWidgetStatus::onTextChanged(QString text)
{
    m_lblStatus->setText(text);
}

void CWidgetStatus::on_lblStatus_linkHovered(QString) {}
