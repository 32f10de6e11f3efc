#pragma once

// The whole program in-process against the emulated unit, and its main link
// logged on and off without a device search, for tests that need an online
// unit but are not about the connect flow.

#include "unitemulator.h"

#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/topdevice.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <memory>

// Starts the program as main() does, with `unit` as its only port (COM1)
// answering as a plausible unit; the link stays offline until logged on.
inline std::unique_ptr<CMainWindow> startOnUnit(UnitEmulator& unit)
{
    setKdspPorts({unit.portPath()});
    unit.loadPlausibleUnit();
    kdsp::prepareStartup();
    return kdsp::startApplication();
}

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

// Logs off when online and waits for the model to go offline, so that the
// program closes, or the next case starts, with a quiet link; false when it
// stays online.
inline bool logOffMainLink(int timeoutMs = 5000)
{
    if (!g_pTop->device->isOnline())
        return true;
    g_pTop->device->sendDisconnect();
    return QTest::qWaitFor([] { return !g_pTop->device->isOnline(); }, timeoutMs);
}
