/*
 * Runs queued request messages over a serial port on a single worker thread. post and
 * postDroppingQueued take ownership and start the worker on first use; workerLoop handles one
 * message at a time, and runTransaction writes its frame, polls the reply byte by byte and hands
 * the message to every listener. m_queueMutex guards the queue, m_busy and m_stop, while
 * m_configMutex guards the port pointer and the listeners. Callers of lockPort get the port before
 * the worker's next attempt, and failed writes or incomplete replies close and reopen the port.
 */
#include "device/protocol.h"

#include "device/iserialport.h"
#include "device/protocolmessage.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {

void sleepMs(int ms)
{
    if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

constexpr int kProbeReads = 31;
constexpr int kReadsPerPass = 101;
constexpr int kPassSleepMs = 2;
constexpr int kWriteFailWaitMs = 5;
constexpr int kEnd3CycleWaitMs = 3;

} // namespace

// The worker starts with the first post: the engine is built before the
// application exists and must not start a thread then.
CProtocol::CProtocol() = default;

CProtocol::~CProtocol()
{
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // m_stop is set under the queue lock so the worker's wait predicate sees it. The join then
        // waits for any transaction in progress, and messages still queued are deleted without
        // reaching a listener.
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    for (ProtocolMessage* m : m_queue)
        delete m;
    m_queue.clear();
}

void CProtocol::setSerialPort(ISerialPort* port)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_port = port;
}

ISerialPort* CProtocol::serialPort() const
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    return m_port;
}

void CProtocol::addListener(IProtocolEvent* listener)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    m_listeners.push_back(listener);
}

bool CProtocol::removeListener(IProtocolEvent* listener)
{
    std::lock_guard<std::mutex> lock(m_configMutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end())
        return false;
    m_listeners.erase(it);
    return true;
}

bool CProtocol::post(ProtocolMessage* message)
{
    if (!message)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        // Either way the caller loses the message: it is queued, or it is deleted when the queue
        // is full or stopping.
        if (static_cast<int>(m_queue.size()) < kMaxQueued && !m_stop) {
            m_queue.push_back(message);
            message = nullptr;
            if (!m_worker.joinable())
                m_worker = std::thread([this] { workerLoop(); });
        }
    }
    if (message) {
        delete message; // refused: no listener call
        return false;
    }
    m_wake.notify_one();
    return true;
}

void CProtocol::postDroppingQueued(ProtocolMessage* message)
{
    if (!message)
        return;
    std::deque<ProtocolMessage*> dropped;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (!m_stop) {
            dropped.swap(m_queue);
            m_queue.push_back(message);
            message = nullptr;
            if (!m_worker.joinable())
                m_worker = std::thread([this] { workerLoop(); });
        }
    }
    // Dropped messages are deleted outside the lock and never reach a listener.
    for (ProtocolMessage* m : dropped)
        delete m;
    if (message) {
        delete message; // the engine is going away
        return;
    }
    m_wake.notify_one();
}

std::unique_lock<std::recursive_mutex> CProtocol::lockPort()
{
    // Announced, so that the worker lets this caller in before its next
    // attempt instead of taking the port straight back.
    ++m_portWaiters;
    std::unique_lock<std::recursive_mutex> lock(m_portMutex);
    --m_portWaiters;
    return lock;
}

std::unique_lock<std::recursive_mutex> CProtocol::lockPortForAttempt()
{
    // While any lockPort caller is announced, the worker waits in 1 ms steps before taking the
    // port.
    while (m_portWaiters.load() > 0)
        sleepMs(1);
    return std::unique_lock<std::recursive_mutex>(m_portMutex);
}

int CProtocol::queuedCount() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return static_cast<int>(m_queue.size());
}

bool CProtocol::isIdle() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.empty() && !m_busy;
}

bool CProtocol::waitIdle(int timeoutMs) const
{
    std::unique_lock<std::mutex> lock(m_queueMutex);
    return m_idleChanged.wait_for(lock, std::chrono::milliseconds(std::max(0, timeoutMs)),
                                  [this] { return m_queue.empty() && !m_busy; });
}

int CProtocol::pollPasses(int timeoutMs)
{
    // floor(2t/3) for t >= 0; negative time-outs end at the minimum anyway.
    const long long twoThirds = (2LL * timeoutMs) / 3;
    // A 300 ms time-out gives 200 - 5 = 195 passes, and 30 ms gives 15. At 6 ms, 4 - 5 = -1 is
    // raised to 1. Each pass sleeps 2 ms and reads up to 101 bytes.
    return static_cast<int>(std::max<long long>(1, twoThirds - 5));
}

void CProtocol::workerLoop()
{
    for (;;) {
        ProtocolMessage* m = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_queueMutex);
            m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
            if (m_stop)
                break;
            m = m_queue.front();
            m_queue.pop_front();
            m_busy = true;
        }
        // A message with next set is deleted without being sent and without a listener call.
        if (m->next)
            delete m; // chained messages are not sent
        else
            runTransaction(m);
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_busy = false;
        }
        // The notify comes after m_busy is cleared, so waitIdle re-checks a predicate that can now
        // be true.
        m_idleChanged.notify_all();
    }
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_busy = false;
    }
    m_idleChanged.notify_all();
}

void CProtocol::runTransaction(ProtocolMessage* m)
{
    m->failed = 0;
    bool written = false;
    // Retries happen only after failed writes. Once a frame is written, a missing reply does not
    // lead to another attempt.
    for (int attempt = 0; attempt < m->attempts && !written; ++attempt) {
        const auto lock = lockPortForAttempt();
        if (writeFrame(m)) {
            pollReply(m);
            written = true;
        } else {
            cyclePort(kWriteFailWaitMs);
        }
    }
    if (!written)
        m->failed = 1;

    std::vector<IProtocolEvent*> listeners;
    {
        std::lock_guard<std::mutex> lock(m_configMutex);
        // Listeners are copied so onMessage runs without m_configMutex held. Each listener gets
        // the same pointer, and this code does not delete the message once a listener exists.
        listeners = m_listeners;
    }
    if (listeners.empty()) {
        delete m; // nobody to take it over
        return;
    }
    for (IProtocolEvent* l : listeners)
        l->onMessage(m);
}

bool CProtocol::writeFrame(ProtocolMessage* m)
{
    ISerialPort* port = serialPort();
    if (!m || !port || !port->isOpen())
        return false;
    const bool ok = RequestFrame::write(*m, [port](unsigned char b) { return port->writeByte(b); });
    if (!ok)
        cyclePort(kWriteFailWaitMs);
    return ok;
}

void CProtocol::pollReply(ProtocolMessage* m)
{
    ISerialPort* port = serialPort();
    // The first 100 reply bytes are cleared so no bytes from an earlier reply remain.
    std::memset(m->reply, 0, 100);
    m->state = RX_IDLE;
    m->failed = 0;
    unsigned char b = 0;

    if (m->cmd == CMD_PROBE || m->cmd == CMD_DISCONNECT) {
        // Probe and disconnect wait out their whole time-out first, then read at most 31 bytes
        // already buffered, with no drain afterwards.
        sleepMs(m->timeoutMs);
        for (int i = 0; port && i < kProbeReads && m->state != RX_COMPLETE; ++i) {
            if (port->readByte(&b))
                feedReplyByte(m, b);
        }
    } else {
        const int passes = pollPasses(m->timeoutMs);
        for (int p = 0; port && p < passes && m->state != RX_COMPLETE; ++p) {
            sleepMs(kPassSleepMs);
            for (int i = 0; i < kReadsPerPass && m->state != RX_COMPLETE; ++i) {
                if (port->readByte(&b))
                    feedReplyByte(m, b);
            }
        }
        if (m->state == RX_END3) {
            // Only the last end byte is missing: take the reply, reset the line.
            m->state = RX_COMPLETE;
            cyclePort(kEnd3CycleWaitMs);
        }
        // Bytes left after the reply, or after a time-out, are discarded so they cannot start the
        // next message's reply.
        if (port)
            port->drainInput();
    }

    if (m->state != RX_COMPLETE) {
        m->failed = 1;
        m->state = RX_IDLE;
    }
}

void CProtocol::cyclePort(int waitMs)
{
    ISerialPort* port = serialPort();
    if (!port)
        return;
    port->close();
    sleepMs(waitMs);
    port->open();
}
