#include "device/topdevice.h"

#include "device/devicesearcher.h"
#include "device/protocol.h"
#include "device/remotedevice.h"
#include "device/serialport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

CTOPVORX *g_pTop = nullptr;

CTOPVORX::CTOPVORX()
{
    m_remote = new CRemoteDevice();
    m_engine = new CProtocol();
    protocol = m_engine;
    serialPort = new CSerialPort();
    searcher = new CDeviceSearcher(this);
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

void delayMs(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}
