#pragma once

// Emulator of the unit on the master side of a pseudo-terminal.
//
//   UnitEmulator unit;                       // pty + its own thread, answers nothing yet
//   setKdspPorts({unit.portPath()});         // now COM1 is the emulated unit
//   unit.loadPlausibleUnit();                // or set single answers:
//   unit.setReply(CMD_READ_DEVICE_SETUP, EmulatedReply::withData(setup33));
//   unit.setReply(GROUP_MUSIC, EmulatedReply::fault(ReplyFault::NoAnswer));
//   unit.setHandler(CMD_READ_PROGRAM_PART, [](const EmulatedRequest& r) {
//       return EmulatedReply::withData(partFor(r.payload));   // runs on the emulator thread
//   });
//   ... kdsp talks to COM1 ...
//   QVERIFY(unit.waitForRequests(1, 5000));
//   QCOMPARE(unit.received(), QByteArray::fromHex("1122330201700200281b445566"));
//
// The emulator parses request frames (11 22 33 02 01 CMD LEN payload CHK
// 44 55 66), records every byte and every frame it got, and answers a frame
// whose checksum is right from its table: first a handler for the command,
// then a fixed reply for it, then the default reply; with none of these (and
// for a frame with a wrong checksum) it stays silent. Replies go out after
// their delay, in order of their due time.
//
// A "silent" port (exists, never answers) is a plain PtyPair (ptypair.h), or
// a UnitEmulator with an empty table if the requests should be recorded.
//
// All methods are thread-safe. Handlers run on the emulator thread, outside
// its lock; they may call the emulator's methods.

#include "ptypair.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

// One request frame as the emulator received it.
struct EmulatedRequest {
    QByteArray raw;          // the whole frame, markers included
    quint8 cmd = 0;          // CMD byte
    quint8 unit = 0;         // the byte after 0x02 (kdsp always sends 0x01)
    QByteArray payload;      // LEN payload bytes
    bool checksumOk = false; // CHK matched; a bad frame is recorded but not answered
};

// How a reply is spoiled on purpose.
enum class ReplyFault {
    None,           // a correct reply frame
    NoAnswer,       // nothing is sent
    BadChecksum,    // CHK off by one (still 7-bit)
    StrayBytes,     // 0x00 0x99 before the frame and 0x99 between 0x44 and 0x55;
                    // kdsp's parser skips these, so the reply still completes
    Truncated,      // only the first half of the frame
    MissingLastByte, // the whole frame except its final 0x33
    BadEndMarker    // the end marker's middle byte wrong: 0x11 0x00 0x33
};

struct EmulatedReply {
    QByteArray data;                 // reply data bytes (LEN = size, at most 255)
    int delayMs = 0;                 // wait before sending
    ReplyFault fault = ReplyFault::None;
    int replyCmd = -1;               // CMD of the reply; -1: the request's CMD
    QByteArray raw;                  // when not empty, sent verbatim instead of a frame

    static EmulatedReply ack(int delayMs = 0) { return withData(QByteArray(), delayMs); }
    static EmulatedReply withData(const QByteArray& data, int delayMs = 0)
    {
        EmulatedReply r;
        r.data = data;
        r.delayMs = delayMs;
        return r;
    }
    static EmulatedReply withFault(ReplyFault fault, const QByteArray& data = QByteArray())
    {
        EmulatedReply r;
        r.data = data;
        r.fault = fault;
        return r;
    }
    static EmulatedReply rawBytes(const QByteArray& bytes, int delayMs = 0)
    {
        EmulatedReply r;
        r.raw = bytes;
        r.delayMs = delayMs;
        return r;
    }
    static EmulatedReply none() { return withFault(ReplyFault::NoAnswer); }

    // The bytes this reply puts on the line for a request with command `cmd`.
    QByteArray encode(quint8 cmd) const;
};

using ReplyHandler = std::function<EmulatedReply(const EmulatedRequest&)>;

// The request frame kdsp writes for `cmd` and `payload` (at most 255 bytes).
QByteArray requestFrameBytes(quint8 cmd, const QByteArray& payload);

// One request as "cmd: payload" in hex (e.g. "f4: 07"), as PageRig::takeSent()
// gives what the pages sent; the payload is given in hex, with or without spaces.
QString describeRequest(quint8 cmd, const QByteArray& payloadHex);
// The requests the unit received, one line a frame, as describeRequest gives them.
QStringList describeRequests(const QList<EmulatedRequest>& requests);

class UnitEmulator {
public:
    // Product code that kdsp accepts in the connect reply (byte 6).
    static constexpr quint8 kProductCode = 10;

    UnitEmulator();
    ~UnitEmulator();
    UnitEmulator(const UnitEmulator&) = delete;
    UnitEmulator& operator=(const UnitEmulator&) = delete;

    bool isValid() const { return m_pty.isValid(); }
    // Slave path: the serial port kdsp opens (see PtyPair::slavePath).
    QString portPath() const { return m_pty.slavePath(); }
    // The slave's device, for people to read.
    QString deviceName() const { return m_pty.deviceName(); }

    // ---- answer table ----
    void setReply(quint8 cmd, const EmulatedReply& reply);
    void setHandler(quint8 cmd, ReplyHandler handler);
    void removeReply(quint8 cmd); // drops both the handler and the fixed reply
    // Answer for commands without an entry; nullopt: stay silent (the start state).
    void setDefaultReply(std::optional<EmulatedReply> reply);
    void clearReplies();          // table and default

    // Spoils every later answer to `cmd`, whoever makes it (handler, fixed
    // or default reply): `extraDelayMs` is added to its delay, and a fault
    // other than None replaces its own. A delay longer than the request's
    // poll puts the reply on the line during the next request's poll:
    //   unit.loadPlausibleUnit();
    //   unit.alterReply(CMD_READ_DEVICE_SETUP, 280);   // the setup block 280 ms late
    // Kept by clearReplies() and loadPlausibleUnit(); alterReply(cmd, 0)
    // undoes it.
    void alterReply(quint8 cmd, int extraDelayMs, ReplyFault fault = ReplyFault::None);

    // A unit that answers everything kdsp asks, with the right reply lengths:
    //  probe / disconnect / every write and parameter command: empty ack;
    //  connect: 00 00 01 01 00 00 0A 01 (no locks, product code 10, S/PDIF);
    //  unit state (8), status extension (39), 15-byte block: zeros;
    //  device setup (33), IR (58) and RS-232 (64) tables: the start values
    //    of the pages (the setup block, distinct codes), writable;
    //  program parts: [program, part, 64 bytes] from a memory of 49
    //    programs of 320 bytes, all 0 dB gains and ending A5 5A, writable;
    //    store / recall / delete act on that memory;
    //  program info: [program, in-use, 15 name characters]; presets 31..45
    //    are in use, named "PRESET nn";
    //  logo part: [part]; EQ state: [value].
    // Replaces the whole table. Entries set afterwards override it.
    void loadPlausibleUnit();

    // ---- what the PC sent ----
    QByteArray received() const;              // every byte, frames or not
    QList<EmulatedRequest> requests() const;  // every frame, in order
    int requestCount() const;
    // Waits until at least `count` frames were received; false on time-out.
    bool waitForRequests(int count, int timeoutMs) const;
    void clearReceived();
    // Returns the frames received so far and forgets them (bytes as well).
    QList<EmulatedRequest> takeRequests();

    // ---- what the unit sends ----
    // Puts bytes on the line (after `delayMs`), unasked.
    void send(const QByteArray& bytes, int delayMs = 0);
    int repliesSent() const;                  // answers and send() calls delivered
    // Streams `pattern` over and over, as fast as the line takes it, until
    // stopFlood(), which drops what was not written yet. Answers still go
    // out, each whole between flood bytes; requests are still recorded.
    void startFlood(const QByteArray& pattern = QByteArray(1, '\xA5'));
    void stopFlood();
    long long floodBytesSent() const { return m_floodSent.load(); }

private:
    struct Outgoing {
        long long dueMs;
        long long seq;
        QByteArray bytes;
    };

    void run();
    void wake();
    void parseInput();
    void answer(const EmulatedRequest& request);
    void queueOutgoing(const QByteArray& bytes, int delayMs);
    static long long nowMs();

    PtyPair m_pty;
    int m_wakePipe[2] = {-1, -1};

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_requestArrived;
    bool m_stop = false;
    std::map<quint8, ReplyHandler> m_handlers;
    std::map<quint8, EmulatedReply> m_replies;
    std::optional<EmulatedReply> m_default;
    struct Alteration {
        int extraDelayMs = 0;
        ReplyFault fault = ReplyFault::None;
    };
    std::map<quint8, Alteration> m_alterations;
    QByteArray m_received;
    QList<EmulatedRequest> m_requests;
    std::vector<Outgoing> m_outgoing;
    long long m_seq = 0;
    int m_sent = 0;

    QByteArray m_rx;                // emulator thread only: unparsed input
    QByteArray m_tx;                // emulator thread only: bytes being written
    QByteArray m_floodPattern;      // empty: no flood
    QByteArray m_floodTx;           // emulator thread only: flood bytes being written
    std::atomic<long long> m_floodSent{0};
    std::thread m_thread;           // last: starts after the fields above exist
};
