#pragma once

// Logs the facade's main link on without a device search, for tests that
// need an online unit but are not about the connect flow.

#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/topdevice.h"

#include <QElapsedTimer>
#include <QTest>

inline bool logOnMainLink(int comPort, int timeoutMs = 5000)
{
    {
        auto lock = g_pTop->lockPort();
        g_pTop->serialPort->setPort(comPort);
        if (!g_pTop->serialPort->open())
            return false;
    }
    g_pTop->device->sendConnect();
    QElapsedTimer clock;
    clock.start();
    while (!g_pTop->device->isOnline() && clock.elapsed() < timeoutMs)
        QTest::qWait(10);
    return g_pTop->device->isOnline() != 0;
}
