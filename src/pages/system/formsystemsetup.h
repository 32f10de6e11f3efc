#pragma once

#include <QWidget>

#include "device/unitblocks.h"
#include "pages/page.h"

// Frame of the system setup page (infrared and RS-232 code tables, lock),
// to be filled in. It already takes in both code tables when the unit sends
// them, which the connect flow waits for.
class FormSystemSetup : public CPage
{
    Q_OBJECT
public:
    explicit FormSystemSetup(QWidget* parent = nullptr);

    const IrCodeArea& irCodes() const { return m_irCodes; }
    const Rs232CodeTable& rs232Codes() const { return m_rs232Codes; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private:
    void takeRs232Codes();

    IrCodeArea m_irCodes{};
    Rs232CodeTable m_rs232Codes{};
};
