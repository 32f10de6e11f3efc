#pragma once

#include "device/icommstatus.h"

#include <QString>
#include <QWidget>

class QLabel;
class IDEVICE;

// The one-line status field of the link layer. setStatusText may be called
// from any thread: it only emits notifyTextChanged, whose automatic connection
// delivers the text to the label on the GUI thread, in the order handed over.
class CWidgetStatus : public QWidget, public ICommStatus
{
    Q_OBJECT

public:
    // model answers the language query for the offline text; by default the
    // top facade's device, and without either the Chinese text.
    explicit CWidgetStatus(QWidget *parent = nullptr, IDEVICE *model = nullptr);
    ~CWidgetStatus() override;

    void setStatusText(const QString &text) override;

    QLabel *label() const { return m_lblStatus; }

signals:
    void notifyTextChanged(QString text);

private slots:
    void onTextChanged(QString text);
    void on_lblStatus_linkHovered(QString link);

private:
    QLabel *m_lblStatus = nullptr;
};
