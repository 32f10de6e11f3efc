/*
 * Searches the COM ports for the unit with a probe chain that runs on the engine's worker.
 * startSearch lists the ports that open, then opens the first one and posts a probe. Each probe is
 * recorded with the generation of its search. onMessage owns every finished message, drops those
 * from older generations, and on a failed probe moves to the next listed port that opens. Listing,
 * cancelling or starting again bumps the generation under m_chainLock, which leaves a running
 * chain stale. Port operations also take the engine's port mutex.
 */
#include "device/devicesearcher.h"

#include "device/idevice.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/serialport.h"
#include "device/icommstatus.h"

#include <QString>

#include <memory>

// Shared between the listing and the search chain; it is filled only by listPortsLocked.
CPortList g_portList;

namespace {

constexpr int kFirstCom = 1;
constexpr int kLastCom = 100;
// Each probe waits 120 ms per attempt, with two attempts.
constexpr int kProbeTimeoutMs = 120;
constexpr int kProbeAttempts = 2;

} // namespace

// --- CPortList -------------------------------------------------------------------

int CPortList::findPort(int n) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const int at = int(m_ports.indexOf(n));
    // A missing n maps to one past the last position, never to -1.
    return at < 0 ? int(m_ports.size()) : at;
}

void CPortList::addPort(int n)
{
    std::lock_guard<std::mutex> lock(m_lock);
    if (!m_ports.contains(n))
        m_ports.append(n);
}

int CPortList::nextPort(int n) const
{
    std::lock_guard<std::mutex> lock(m_lock);
    const qsizetype at = m_ports.indexOf(n);
    // Example: with the list [3, 5, 7], nextPort(5) is 7, while nextPort(7) and nextPort(4) are
    // both 0.
    if (at < 0 || at + 1 >= m_ports.size())
        return 0;
    return m_ports.at(at + 1);
}

void CPortList::removePort(int n)
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ports.removeAll(n);
}

int CPortList::firstPort() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ports.isEmpty() ? 0 : m_ports.first();
}

int CPortList::count() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return int(m_ports.size());
}

bool CPortList::isEmpty() const { return count() == 0; }

QList<int> CPortList::ports() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_ports;
}

void CPortList::clear()
{
    std::lock_guard<std::mutex> lock(m_lock);
    m_ports.clear();
}

// --- CDeviceSearcher -----------------------------------------------------------------

CDeviceSearcher::CDeviceSearcher(IDEVICE *device, std::function<void()> unitFound)
    : m_device(device)
    , m_unitFound(std::move(unitFound))
{
    // The engine must exist before enumeratePorts, because listPortsLocked takes the engine's port
    // mutex.
    m_engine = new CProtocol();
    m_engine->addListener(this);
    m_port = new CSerialPort();
    enumeratePorts();
    // The port is handed to the engine only after the first listing has closed every port it
    // opened.
    m_engine->setSerialPort(m_port);
}

CDeviceSearcher::~CDeviceSearcher()
{
    // The engine first: it joins its worker, which may be inside onMessage.
    delete m_engine;
    m_engine = nullptr;
    // The port goes after the engine, so the worker can no longer be touching it.
    delete m_port;
    m_port = nullptr;
}

void CDeviceSearcher::setStatusSink(ICommStatus *sink) { m_sink.store(sink); }

void CDeviceSearcher::showText(const QString &text)
{
    if (ICommStatus *sink = m_sink.load())
        sink->setStatusText(text);
}

namespace {

bool chineseTexts(IDEVICE *device)
{
    // With no device, or any language value other than 0, the texts are Chinese.
    return !device || device->getLanguage() != 0;
}

} // namespace

int CDeviceSearcher::currentPort() const { return m_currentPort.load(); }
void CDeviceSearcher::setCurrentPort(int port) { m_currentPort.store(port); }
ISerialPort *CDeviceSearcher::serialPort() const { return m_port; }
IPROTOCOL *CDeviceSearcher::protocol() const { return m_engine; }
CProtocol *CDeviceSearcher::engine() const { return m_engine; }
std::unique_lock<std::recursive_mutex> CDeviceSearcher::lockPort() { return m_engine->lockPort(); }

void CDeviceSearcher::listPortsLocked()
{
    // The mutex is recursive, so a caller that already holds it through lockPort() can list
    // without deadlocking.
    auto portLock = m_engine->lockPort();
    for (int n = kFirstCom; n <= kLastCom; ++n) {
        m_port->setPort(n);
        if (m_port->open()) {
            g_portList.addPort(n);
            m_port->close();
        } else {
            // A number that no longer opens leaves the list, and the numbers after it move up one
            // place.
            g_portList.removePort(n);
        }
    }
}

void CDeviceSearcher::enumeratePorts()
{
    std::lock_guard<std::mutex> chain(m_chainLock);
    // A probe posted under the old generation no longer matches, so its reply ends that chain.
    ++m_generation;
    listPortsLocked();
}

void CDeviceSearcher::cancelSearch()
{
    std::lock_guard<std::mutex> chain(m_chainLock);
    ++m_generation;
}

bool CDeviceSearcher::probePort()
{
    std::lock_guard<std::mutex> chain(m_chainLock);
    return probeLocked();
}

bool CDeviceSearcher::probeLocked()
{
    if (!m_engine)
        return false;
    if (m_engine->queuedCount() >= CProtocol::kMaxQueued) {
        // The engine would drop the probe without a word and the search would
        // hang on a reply that never comes: end it as if no port answered.
        {
            auto portLock = m_engine->lockPort();
            m_port->close();
        }
        // Returns true even here, so probePort reports false only when there is no engine.
        finishWithoutDevice();
        return true;
    }
    const int port = m_port->port();
    showText(chineseTexts(m_device) ? QStringLiteral("查找设备在COM%1").arg(port)
                                 : QStringLiteral("Search Device on Port %1......").arg(port));
    auto *m = new ProtocolMessage();
    m->cmd = CMD_PROBE;
    m->unitNo = 1;
    m->len = 0;
    m->replyLen = 0;
    m->timeoutMs = kProbeTimeoutMs;
    m->attempts = kProbeAttempts;
    m->queuedBySender = 1;
    m->next = nullptr;
    // The generation is recorded before posting. onMessage waits on m_chainLock, which is held
    // here, so the reply always finds its entry.
    m_inFlight.insert(m, m_generation);
    m_engine->post(m);
    return true;
}

bool CDeviceSearcher::startSearch()
{
    std::lock_guard<std::mutex> chain(m_chainLock);
    ++m_generation;
    listPortsLocked();
    const int first = g_portList.firstPort();
    if (first <= 0)
        return false;
    {
        auto portLock = m_engine->lockPort();
        m_currentPort.store(first);
        m_port->setPort(first);
        m_port->open(); // a port that does not open simply gets no answer
    }
    return probeLocked();
}

void CDeviceSearcher::onMessage(ProtocolMessage *message)
{
    // Takes ownership of every message, whether it is a probe or not, so each one is deleted on
    // return.
    std::unique_ptr<ProtocolMessage> owned(message);
    if (!message)
        return;

    std::lock_guard<std::mutex> chain(m_chainLock);
    const auto it = m_inFlight.constFind(message);
    // If the entry is missing or from an older generation, the message is treated as not ours,
    // although its entry is still removed.
    const bool ours = it != m_inFlight.constEnd() && *it == m_generation;
    if (it != m_inFlight.constEnd())
        m_inFlight.erase(it);
    if (message->cmd != CMD_PROBE || !ours)
        return; // another command, or a probe of a superseded search

    const bool zh = chineseTexts(m_device);
    auto portLock = m_engine->lockPort();
    m_port->close();

    if (message->failed == 0) {
        // Success and failure both report searchFinished(1).
        if (m_device)
            m_device->searchFinished(1);
        if (m_unitFound)
            m_unitFound();
        const int port = m_port->port();
        // The port mutex is released before the status text goes to the sink.
        portLock.unlock();
        showText(zh ? QStringLiteral("发现设备在COM%1.").arg(port)
                    : QStringLiteral("Searched on Port %1").arg(port));
        return;
    }

    // No answer: the next listed port that opens gets the next probe; ports
    // that no longer open are skipped.
    for (int next = g_portList.nextPort(m_currentPort.load()); next > 0;
         next = g_portList.nextPort(next)) {
        m_currentPort.store(next);
        m_port->setPort(next);
        if (m_port->open()) {
            portLock.unlock();
            // The chain lock is still held, so this call continues the same generation.
            probeLocked();
            return;
        }
    }
    portLock.unlock();
    finishWithoutDevice();
}

void CDeviceSearcher::finishWithoutDevice()
{
    if (m_device)
        m_device->searchFinished(1);
    // The no-device text is shown both when the list runs out and when the engine's queue is full.
    showText(chineseTexts(m_device) ? QStringLiteral("没有发现设备.") : QStringLiteral("No Device."));
}
