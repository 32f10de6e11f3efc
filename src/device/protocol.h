#pragma once

// The protocol engine: runs request/reply exchanges with the unit on a worker
// thread of its own, so the GUI never waits for the serial line.
//
// Usage:
//   CProtocol engine;
//   engine.setSerialPort(&port);     // port owned by the caller, outlives the engine
//   engine.addListener(&listener);   // gets every finished message, deletes it
//   engine.post(new ProtocolMessage{...});
//
// Per message (a transaction): up to `attempts` times, under the port mutex,
// write the request frame byte by byte; a byte that cannot be written closes
// the port, waits 5 ms, reopens it, and the attempt fails, after which the
// port is cycled again (close, 5 ms, open) before the next attempt. Once a
// frame is written whole the reply is polled once:
//   - CMD_PROBE / CMD_DISCONNECT: wait the full timeoutMs, then at most 31
//     reads; no drain.
//   - any other command: max(1, floor(2*timeoutMs/3) - 5) passes of a 2 ms
//     sleep and up to 101 reads; a reply that stopped just before its last
//     end byte is accepted (then the port is closed, 3 ms, reopened); then
//     the waiting input is drained (a bounded drain, ISerialPort).
// Only a reply carrying the request's command completes it: the late answer
// to an earlier request is skipped and the poll goes on. A missing or bad
// reply sets `failed` and is never resent. The listeners are called in
// registration order, outside the port mutex. Messages with a non-null
// `next` are deleted unsent.
//
// One persistent worker thread per engine, woken by a condition variable;
// the destructor stops and joins it (waiting for a running transaction) and
// deletes the messages still queued. Do not destroy the engine from inside
// one of its listeners.

#include "device/iprotocol.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

struct ProtocolMessage;

class CProtocol : public IPROTOCOL {
public:
    static constexpr int kMaxQueued = 12;

    CProtocol();
    ~CProtocol() override;
    CProtocol(const CProtocol&) = delete;
    CProtocol& operator=(const CProtocol&) = delete;

    void setSerialPort(ISerialPort* port) override;
    ISerialPort* serialPort() const override;
    void addListener(IProtocolEvent* listener) override;
    bool removeListener(IProtocolEvent* listener) override;
    bool post(ProtocolMessage* message) override;
    void postDroppingQueued(ProtocolMessage* message) override;

    // The port mutex, held by the worker for each send attempt. Code that
    // opens, closes or renumbers the engine's port takes it so that it acts
    // between exchanges:  { auto lock = engine.lockPort(); port.setPort(n); }
    // Recursive, so a holder may call code that locks it again. The worker
    // gives way to a caller waiting here before it starts its next attempt,
    // so the wait lasts at most one attempt: the frame, one reply poll and a
    // bounded drain.
    std::unique_lock<std::recursive_mutex> lockPort();

    // Messages waiting in the queue (not counting one in transaction).
    int queuedCount() const;
    // True when nothing is queued and no transaction or listener call runs.
    bool isIdle() const;
    // Waits until isIdle() or the time-out passes; returns isIdle().
    bool waitIdle(int timeoutMs) const;

    // Number of reply-poll passes for a time-out: max(1, floor(2*t/3) - 5).
    static int pollPasses(int timeoutMs);

private:
    void workerLoop();
    void runTransaction(ProtocolMessage* m);
    bool writeFrame(ProtocolMessage* m);
    void pollReply(ProtocolMessage* m);
    void cyclePort(int waitMs);
    std::unique_lock<std::recursive_mutex> lockPortForAttempt();

    std::recursive_mutex m_portMutex;
    std::atomic<int> m_portWaiters{0}; // callers blocked in lockPort()
    mutable std::mutex m_queueMutex;
    std::condition_variable m_wake;
    mutable std::condition_variable m_idleChanged;
    std::deque<ProtocolMessage*> m_queue;
    bool m_busy = false;
    bool m_stop = false;

    mutable std::mutex m_configMutex; // port pointer and listener list
    ISerialPort* m_port = nullptr;
    std::vector<IProtocolEvent*> m_listeners;

    std::thread m_worker; // started by the first post, under m_queueMutex
};
