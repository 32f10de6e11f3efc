#include "device/topdevice.h"

#include "device/devicesearcher.h"
#include "device/protocol.h"
#include "device/remotedevice.h"
#include "device/serialport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <chrono>
#include <thread>

CTOPVORX *g_pTop = nullptr;

CTOPVORX::CTOPVORX()
{
    m_remote = new CRemoteDevice();
    m_engine = new CProtocol();
    protocol = m_engine;
    serialPort = new CSerialPort();
    searcher = new CDeviceSearcher(m_remote, [this] { noteReply(ReplyUnitFound); });
    protocol->setSerialPort(serialPort);
    m_remote->setProtocol(protocol);
    protocol->addListener(m_remote);
    device = m_remote;
    device->setUnitNumber(1);
    replyArrived = 0;
    fbcTabActive = 0;
}

CTOPVORX::~CTOPVORX()
{
    // Engines first, so no worker is inside a listener while its parts go.
    delete searcher;
    searcher = nullptr;
    delete m_engine;
    m_engine = nullptr;
    protocol = nullptr;
    delete serialPort;
    serialPort = nullptr;
    device = nullptr;
    delete m_remote;
    m_remote = nullptr;
}

std::unique_lock<std::recursive_mutex> CTOPVORX::lockPort()
{
    return m_engine->lockPort();
}

bool CTOPVORX::waitLinkIdle(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (!m_engine->isIdle() && waited.elapsed() < timeoutMs) {
        // delayMs no longer waits: block instead of spinning. The replies
        // reach the pages through queued signals, so nothing here holds the
        // engine up.
        if (isClosing())
            return m_engine->waitIdle(int(timeoutMs - waited.elapsed()));
        delayMs(5);
    }
    return m_engine->isIdle();
}

void CTOPVORX::quiesceLink(int timeoutMs, bool cancelSearch)
{
    device->setCommStatus(nullptr);
    if (searcher) {
        searcher->setStatusSink(nullptr);
        if (cancelSearch)
            searcher->cancelSearch();
        if (CProtocol *engine = searcher->engine())
            engine->waitIdle(timeoutMs);
    }
    m_engine->waitIdle(timeoutMs);
}

void CTOPVORX::expectReply(quint8 kinds)
{
    m_replies.fetch_and(quint8(~kinds));
    replyArrived.store(0);
}

void CTOPVORX::noteReply(Reply kind)
{
    m_replies.fetch_or(kind);
    replyArrived.store(kind == ReplyUnitFound ? kUnitFound : kBlockTaken);
}

bool CTOPVORX::hasReply(quint8 kinds) const
{
    return (m_replies.load() & kinds) != 0;
}

void delayMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms && !isClosing()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Yield between passes instead of spinning: the protocol workers
        // that the waits are for need the processor.
        if (timer.elapsed() < ms)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
