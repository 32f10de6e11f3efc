#pragma once

#include "device/iprotocol.h"
#include "device/iserialport.h"

#include <QHash>
#include <QList>

#include <atomic>
#include <functional>
#include <mutex>

class CProtocol;
class IDEVICE;
class ICommStatus;
class ISerialPort;
struct ProtocolMessage;

// The ordered COM numbers that opened at the last listing, without
// duplicates. Written by the listing on the GUI thread and read by the
// search chain on the searcher's worker, hence its own lock.
class CPortList
{
public:
    // Position of n, or count() when n is not listed.
    int findPort(int n) const;
    // Appends n unless it is listed already (a listed number keeps its place).
    void addPort(int n);
    // The number after n; 0 when n is the last one or not listed.
    int nextPort(int n) const;
    // Removes every entry equal to n.
    void removePort(int n);
    // The first number, 0 when the list is empty.
    int firstPort() const;
    int count() const;
    bool isEmpty() const;
    QList<int> ports() const;
    void clear();

private:
    mutable std::mutex m_lock;
    QList<int> m_ports;
};

extern CPortList g_portList;

// Finds the unit by probing the listed COM ports one after the other with
// CMD_PROBE on an engine and a port of its own. The search is a chain driven
// by replies: every failed probe opens and probes the next listed port from
// the worker thread. Success calls the unitFound callback; progress
// goes to the status sink.
//
// Each search has a generation; starting a new one (enumeratePorts,
// startSearch, cancelSearch) supersedes a chain that is still running, which
// then stops without touching the port, the texts or replyArrived. Every
// operation on the searcher's port runs under the engine's port mutex.
class CDeviceSearcher : public IProtocolEvent
{
public:
    // `device` is told when a search ends (searchFinished) and gives the
    // language of the texts; `unitFound` runs on the worker when a probe was
    // answered.
    CDeviceSearcher(IDEVICE *device, std::function<void()> unitFound);
    ~CDeviceSearcher() override;

    CDeviceSearcher(const CDeviceSearcher &) = delete;
    CDeviceSearcher &operator=(const CDeviceSearcher &) = delete;

    // Called by the engine on its worker with every finished message.
    void onMessage(ProtocolMessage *message) override;
    virtual void setStatusSink(ICommStatus *sink);

    // Opens and closes COM 1 to 100 and updates g_portList: numbers that
    // opened are appended (listed ones keep their place), the others are
    // removed. Supersedes a running search.
    void enumeratePorts();
    // Shows the probing text for the searcher's port and posts one probe for
    // the current search. False without an engine. When the engine's queue is
    // full the search ends at once with the no-device text.
    bool probePort();
    // The whole start of a search: list the ports, take the first, open it
    // and probe it. False when no port is listed (no search was started).
    bool startSearch();
    // Stops a running chain at its next reply.
    void cancelSearch();

    // The COM number being probed, or the one that answered.
    int currentPort() const;
    void setCurrentPort(int port);

    ISerialPort *serialPort() const;
    IPROTOCOL *protocol() const;
    CProtocol *engine() const;
    // The engine's port mutex: take it to open, close or renumber serialPort()
    // outside the searcher's own operations.
    std::unique_lock<std::recursive_mutex> lockPort();

private:
    bool probeLocked();
    void listPortsLocked();
    void finishWithoutDevice();
    void showText(const QString &text);

    CProtocol *m_engine = nullptr;
    ISerialPort *m_port = nullptr;
    std::atomic<int> m_currentPort{0};
    std::atomic<ICommStatus *> m_sink{nullptr};
    IDEVICE *m_device = nullptr;
    std::function<void()> m_unitFound;

    // Guards the generation and the probes in flight; a chain step holds it
    // from its generation check to its next post.
    std::mutex m_chainLock;
    quint32 m_generation = 0;
    QHash<ProtocolMessage *, quint32> m_inFlight;
};
