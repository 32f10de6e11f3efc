#pragma once

#include <QWidget>

#include "device/unitblocks.h"
#include "device/idispwidget.h"

// Frame of the device setup page, to be filled in. It already takes in the
// setup block when the unit sends it, which the connect flow waits for.
class FormDeviceSetup : public QWidget, public IDISPWIDGET
{
    Q_OBJECT
public:
    explicit FormDeviceSetup(QWidget* parent = nullptr);
    ~FormDeviceSetup() override;

    void refresh(int cmd, int arg1, int arg2) override;
    void timeOut() override;

    const DeviceSetupBlock& setupBlock() const { return m_setup; }

signals:
    void notifyRefresh(int cmd, int arg1, int arg2);
    void notifyTimeOut();

public slots:
    void onRefresh(int cmd, int arg1, int arg2);
    void onTimeOut();

private:
    DeviceSetupBlock m_setup{};
};
