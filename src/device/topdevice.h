#pragma once

#include "device/closing.h"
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

    // Waits, processing GUI events (while closing: blocked, without them),
    // until the main engine has sent all it holds (at most timeoutMs); true
    // when it went idle.
    bool waitLinkIdle(int timeoutMs);

    // Withdraws the status sinks so no text reaches a page that is going
    // away, optionally calls off a running search, then lets both engines run
    // out (blocking, at most timeoutMs each).
    void quiesceLink(int timeoutMs, bool cancelSearch);

    // The replies the connect flow and the tool bar wait for. Whoever waits
    // calls expectReply before the request; whoever takes the reply in calls
    // noteReply; the waiter asks hasReply after its wait. Each kind is kept
    // apart, so a late reply of one kind never answers a wait for another.
    enum Reply : quint8 {
        ReplyUnitFound = 0x01,    // a probe of the search was answered (searcher's worker)
        ReplyDeviceSetup = 0x02,  // the device setup page took in the setup block
        ReplyRs232Codes = 0x04,   // the system setup page took in the RS-232 table
        ReplyIrCodes = 0x08,      // the system setup page took in the IR table
        ReplyProgramInfo = 0x10,  // the program page took in a program's information
        ReplyAnyBlock = ReplyDeviceSetup | ReplyRs232Codes | ReplyIrCodes | ReplyProgramInfo,
        ReplyAny = ReplyUnitFound | ReplyAnyBlock,
    };
    // What replyArrived holds after noteReply.
    static constexpr quint8 kUnitFound = 99;
    static constexpr quint8 kBlockTaken = 100;

    // Forgets that replies of the kinds in `kinds` arrived; clears replyArrived.
    void expectReply(quint8 kinds);
    // Marks `kind` as arrived; replyArrived becomes kUnitFound or kBlockTaken.
    void noteReply(Reply kind);
    // Whether a reply of one of `kinds` arrived since it was last expected.
    bool hasReply(quint8 kinds) const;

    // The last reply noted, of any kind: 0 after expectReply, kUnitFound or
    // kBlockTaken after noteReply.
    std::atomic<quint8> replyArrived{0};
    // Set by the microphone page while its feedback tab shows; nothing reads it.
    quint8 fbcTabActive = 0;
    IDEVICE *device = nullptr;          // the CRemoteDevice
    ISerialPort *serialPort = nullptr;  // the main port
    IPROTOCOL *protocol = nullptr;      // the main engine
    CDeviceSearcher *searcher = nullptr;

private:
    std::atomic<quint8> m_replies{0}; // Reply bits noted since expected
    CRemoteDevice *m_remote = nullptr;
    CProtocol *m_engine = nullptr;
};

// The facade, written once by main right after the resources are registered.
extern CTOPVORX *g_pTop;

// Waits about `ms` milliseconds on the GUI thread while processing pending
// events, so timers, repaints and queued signals go on. Measured with a
// monotonic clock; re-entrant (an event handled inside may call it again).
// Returns at once while the program is closing.
void delayMs(int ms);
