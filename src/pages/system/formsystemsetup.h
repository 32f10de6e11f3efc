#pragma once

#include <QWidget>

#include "device/unitblocks.h"
#include "device/idispwidget.h"

// Frame of the system setup page (infrared and RS-232 code tables, lock),
// to be filled in. It already takes in both code tables when the unit sends
// them, which the connect flow waits for.
class FormSystemSetup : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit FormSystemSetup(QWidget* parent = nullptr);
    ~FormSystemSetup() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

    const IrCodeArea& irCodes() const { return m_irCodes; }
    const Rs232CodeTable& rs232Codes() const { return m_rs232Codes; }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();

private:
    void takeRs232Codes();

    IrCodeArea m_irCodes{};
    Rs232CodeTable m_rs232Codes{};
};
