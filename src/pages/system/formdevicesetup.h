#pragma once

#include <QWidget>

#include "device/unitblocks.h"
#include "pages/page.h"

// Frame of the device setup page, to be filled in. It already takes in the
// setup block when the unit sends it, which the connect flow waits for.
class FormDeviceSetup : public CPage
{
    Q_OBJECT
public:
    explicit FormDeviceSetup(QWidget* parent = nullptr);

    const DeviceSetupBlock& setupBlock() const { return m_setup; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private:
    DeviceSetupBlock m_setup{};
};
