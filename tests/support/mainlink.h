#pragma once

// The whole program in-process against the emulated unit, and its main link
// logged on and off without a device search, for tests that need an online
// unit but are not about the connect flow.

#include "mainwindowrig.h"
#include "unitemulator.h"

#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include <algorithm>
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

// A frame of the tests' own, which no page sends: channel 5's band 1, as the
// model holds it.
inline bool isMarkerFrame(const EmulatedRequest& r)
{
    return r.cmd == CMD_EQ_BAND && r.payload.startsWith(QByteArray("\x05\x00", 2));
}

// Lets the window tick `ticks` times, so that what those ticks owe is
// posted, then posts a marker frame and waits until `unit` has it. The
// link sends in order, so every frame posted before it has reached the
// unit too: what the unit got is then complete, however slowly the threads
// ran. Its answer shows on the status line as any other does. False on
// time-out.
inline bool postedFramesArrived(UnitEmulator& unit, int ticks = 0)
{
    if (ticks > 0 && !MainWindowRig::waitForTicks(ticks))
        return false;
    auto markers = [&unit] {
        const QList<EmulatedRequest> got = unit.requests();
        return std::count_if(got.begin(), got.end(), isMarkerFrame);
    };
    const auto before = markers();
    IDEVICE* dev = g_pTop->device;
    dev->setBandGain(5, 0, dev->getBandGain(5, 0), 0);
    return QTest::qWaitFor([&] { return markers() > before; }, 10000);
}

// What `unit` got since they were last taken, its markers left out.
inline QList<EmulatedRequest> takeRequestsButMarkers(UnitEmulator& unit)
{
    QList<EmulatedRequest> out;
    for (const EmulatedRequest& r : unit.takeRequests())
        if (!isMarkerFrame(r))
            out << r;
    return out;
}
