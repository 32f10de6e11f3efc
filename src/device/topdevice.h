#pragma once

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/iprotocol.h"
#include "device/iserialport.h"

#include <QtGlobal>

#include <atomic>
#include <mutex>

class CProtocol;
class CRemoteDevice;

// The one object through which the user interface reaches the unit. Built
// first by main, before the application object exists: its construction
// needs no QCoreApplication and creates no Qt timer. It owns the remote
// device (with its model), the main protocol engine, the main serial port and
// the device searcher, and tears them down in a safe order when destroyed.
class CTOPVORX
{
public:
    CTOPVORX();
    virtual ~CTOPVORX();

    CTOPVORX(const CTOPVORX &) = delete;
    CTOPVORX &operator=(const CTOPVORX &) = delete;

    // The main engine's port mutex: take it to open, close or renumber
    // `serialPort` between exchanges.
    std::unique_lock<std::recursive_mutex> lockPort();

    // Waits, processing GUI events, until the main engine has sent all it
    // holds (at most timeoutMs); true when it went idle.
    bool waitLinkIdle(int timeoutMs);

    // Withdraws the status sinks so no text reaches a page that is going
    // away, optionally calls off a running search, then lets both engines run
    // out (blocking, at most timeoutMs each).
    void quiesceLink(int timeoutMs, bool cancelSearch);

    // Reply-arrived value of the connect flow: 0 before a request, 99 when the
    // searcher found the unit (set on its worker thread), 100 when a page took
    // in its block.
    std::atomic<quint8> replyArrived{0};
    // Set by the microphone page while its feedback tab shows; nothing reads it.
    quint8 fbcTabActive = 0;
    IDEVICE *device = nullptr;          // the CRemoteDevice
    ISerialPort *serialPort = nullptr;  // the main port
    IPROTOCOL *protocol = nullptr;      // the main engine
    CDeviceSearcher *searcher = nullptr;

private:
    CRemoteDevice *m_remote = nullptr;
    CProtocol *m_engine = nullptr;
};

// The facade, written once by main right after the resources are registered.
extern CTOPVORX *g_pTop;

// Waits about `ms` milliseconds on the GUI thread while processing pending
// events, so timers, repaints and queued signals go on. Measured with a
// monotonic clock; re-entrant (an event handled inside may call it again).
void delayMs(int ms);
