#include "shell/connectflow.h"

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "shell/formtoolbutton.h"
#include "device/idispwidget.h"
#include "shell/messagebox.h"
#include "programs/formprog.h"
#include "shell/globals.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

CConnectFlow::CConnectFlow(FormToolButton *bar)
    : QObject(bar)
    , m_bar(bar)
{
    setObjectName(QStringLiteral("connectFlow"));
}

IDEVICE *CConnectFlow::device() const { return g_pTop ? g_pTop->device : nullptr; }

bool CConnectFlow::chinese() const
{
    IDEVICE *dev = device();
    return !dev || dev->getLanguage() != 0;
}

void setUpOnlineProgress(QProgressDialog &dlg, bool chinese)
{
    dlg.setCancelButton(nullptr);
    // Window-modal first: setModal(true) then keeps that modality.
    dlg.setWindowModality(Qt::WindowModal);
    dlg.setModal(true);
    dlg.setRange(0, 100);
    dlg.setWindowFlags(Qt::Dialog);
    dlg.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dlg.setWindowFlags(Qt::ToolTip | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dlg.setWindowTitle(chinese ? FormToolButton::tr("连机操作") : FormToolButton::tr("Online"));
    dlg.setLabelText(chinese ? FormToolButton::tr("读取参数...") : FormToolButton::tr("Read parameters..."));
}

void CConnectFlow::buildProgress()
{
    m_progress = new QProgressDialog();
    setUpOnlineProgress(*m_progress, chinese());
}

void CConnectFlow::setProgress(int value)
{
    if (m_progress)
        m_progress->setValue(value);
    emit progressChanged(value);
}

void CConnectFlow::setLabel(bool searching)
{
    if (!m_progress)
        return;
    if (searching)
        m_progress->setLabelText(chinese() ? FormToolButton::tr("搜索设备...") : FormToolButton::tr("Search..."));
    else
        m_progress->setLabelText(chinese() ? FormToolButton::tr("读取参数...")
                                           : FormToolButton::tr("Read parameters..."));
}

void CConnectFlow::discardProgress()
{
    delete m_progress;
    m_progress = nullptr;
}

void CConnectFlow::showMessage(Message which)
{
    const bool zh = chinese();
    QString title;
    QString text;
    switch (which) {
    case Message::NoPort:
        title = zh ? FormToolButton::tr("搜索设备") : FormToolButton::tr("Search Device");
        text = zh ? FormToolButton::tr("通讯端口未找到.\n"
                                       "1.请检查通讯线是否已正确连接好。\n"
                                       "2.请检查是否有程序占用通讯端口。")
                  : FormToolButton::tr("No communication port had been find.");
        break;
    case Message::NoDevice:
        title = zh ? FormToolButton::tr("搜索设备") : FormToolButton::tr("Search Device");
        text = zh ? FormToolButton::tr("设备没有找到.\n"
                                       "1.请检查通讯线是否已正确连接好。\n"
                                       "2.请检查设备是否正常上电初始化完成。")
                  : FormToolButton::tr("No device had been find.");
        break;
    case Message::WrongProduct:
        title = zh ? FormToolButton::tr("搜索设备") : FormToolButton::tr("Search Device");
        text = zh ? FormToolButton::tr("软件版本不对，请选择相对应的软件.")
                  : FormToolButton::tr("Software version is error.");
        break;
    case Message::DamagedImage:
        title = zh ? FormToolButton::tr("连机") : FormToolButton::tr("Online");
        text = zh ? FormToolButton::tr("读取参数出错.") : FormToolButton::tr("Data is error.");
        break;
    }
    showWarning(m_bar, title, text);
}

void CConnectFlow::portSetNumber(int number)
{
    auto lock = g_pTop->lockPort();
    g_pTop->serialPort->setPort(number);
}

bool CConnectFlow::portOpen()
{
    auto lock = g_pTop->lockPort();
    return g_pTop->serialPort->open();
}

bool CConnectFlow::portIsOpen()
{
    auto lock = g_pTop->lockPort();
    return g_pTop->serialPort->isOpen();
}

void CConnectFlow::portClose()
{
    auto lock = g_pTop->lockPort();
    g_pTop->serialPort->close();
}

// Closing the port while the engine still has the disconnect before it makes
// the write fail, and the engine then reopens the port to retry: the link
// would end up offline with its port open. Let the engine finish first.
void CConnectFlow::waitForLinkIdle()
{
    g_pTop->waitLinkIdle(kIdleWaitMs);
}

// Log-off: optionally clear the lock flags and tell the pages, then send the
// disconnect on the found port and close it.
void CConnectFlow::logOff(bool clearLocks)
{
    IDEVICE *dev = device();
    if (clearLocks) {
        dev->setStatusValue(0, 0);
        dev->setStatusValue(1, 0);
        dev->broadcastRefresh(REFRESH_STATUS, 0, 0);
    }
    portSetNumber(m_foundPort);
    if (!portIsOpen())
        portOpen();
    delayMs(10);
    dev->sendDisconnect();
    delayMs(30);
    waitForLinkIdle();
    if (portIsOpen())
        portClose();
    m_bar->restyleConnectButton(0);
}

// The log-off after a wrong product or a damaged program image.
void CConnectFlow::secondLogOff()
{
    IDEVICE *dev = device();
    portSetNumber(m_foundPort);
    if (!portIsOpen())
        portOpen();
    delayMs(10);
    dev->setStatusValue(0, 0);
    dev->setStatusValue(1, 0);
    dev->broadcastRefresh(REFRESH_STATUS, 0, 0);
    dev->setOnline(1);
    dev->sendDisconnect();
    waitForLinkIdle();
    if (portIsOpen())
        portClose();
    dev->setOnline(0);
    m_bar->restyleConnectButton(0);
}

void CConnectFlow::noPortEnd()
{
    IDEVICE *dev = device();
    showMessage(Message::NoPort);
    m_bar->connectButton()->setEnabled(true);
    dev->setUiBusy(0);
    dev->setOnline(0);
    discardProgress();
}

void CConnectFlow::noDeviceEnd()
{
    IDEVICE *dev = device();
    dev->setUiBusy(0);
    showMessage(Message::NoDevice);
    m_bar->connectButton()->setEnabled(true);
    dev->setOnline(0);
    delayMs(30);
    dev->setUiBusy(0);
    discardProgress();
}

void CConnectFlow::commonEnd(End how)
{
    IDEVICE *dev = device();
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
    dev->setUiBusy(0);
    setProgress(100);
    if (m_progress)
        m_progress->hide();
    delayMs(30);

    if (how == End::WrongProduct) {
        secondLogOff();
        showMessage(Message::WrongProduct);
    } else if (how == End::NoReply) {
        showMessage(Message::NoDevice);
    }

    if (m_bar->imageBad >= 50) {
        secondLogOff();
        showMessage(Message::DamagedImage);
    }

    m_bar->connectButton()->setEnabled(true);
    discardProgress();
}

void CConnectFlow::run()
{
    IDEVICE *dev = device();
    if (!dev || !g_pTop->serialPort || !g_pTop->searcher)
        return;
    CDeviceSearcher *searcher = g_pTop->searcher;
    QPushButton *button = m_bar->connectButton();

    if (dev->isOnline() < 1) {
        dev->setCurrentChannel(0);
        dev->broadcastRefresh(REFRESH_SECTION, 0, 0);
    }

    buildProgress();
    m_bar->imageBad = 0;
    m_bar->programInfoState = 15;
    button->setEnabled(false);

    g_pTop->replyArrived = 0;
    delayMs(30);
    g_pTop->replyArrived = 0;

    int snapshot = 99;
    if (dev->isOnline() == 0) {
        portSetNumber(0);
        delayMs(100);

        // Lists the ports again, opens the first and probes it.
        if (!searcher->startSearch()) {
            noPortEnd();
            return;
        }

        delayMs(100);
        delayMs(100);
        setLabel(true);

        int counter = 0;
        do {
            delayMs(25);
            snapshot = g_pTop->replyArrived;
            ++counter;
            if (snapshot > 90)
                counter = 250;
            setProgress(counter);
        } while (counter < 100);

        setProgress(100);
        delayMs(30);
    }

    m_foundPort = searcher->currentPort();
    setLabel(false);

    if (snapshot == 0) {
        noDeviceEnd();
        return;
    }

    const int online = dev->isOnline();
    delayMs(100);
    if (online != 0) {
        logOff(true);
        commonEnd(End::Plain);
        return;
    }

    // Log on.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_cursorSet = true;
    dev->setUiBusy(100);

    portSetNumber(m_foundPort);
    delayMs(80);
    portOpen();
    delayMs(30);

    // A port that vanished after the search never opens again: give up
    // rather than spin here with mouse input swallowed.
    for (int tries = 0; !portIsOpen(); ++tries) {
        if (tries >= kOpenRetries) {
            QApplication::restoreOverrideCursor();
            m_cursorSet = false;
            if (m_progress)
                m_progress->hide();
            noDeviceEnd();
            return;
        }
        delayMs(50);
        portOpen();
        delayMs(80);
    }

    delayMs(10);
    delayMs(10);
    if (!portIsOpen())
        portOpen();
    delayMs(10);
    delayMs(10);

    dev->sendConnect();
    delayMs(200);

    const int connected = dev->isOnline();
    const StatusRecord status = dev->getStatusRecord();

    // No log-on reply: the record still holds what an earlier log-on left, so
    // its product byte says nothing about this unit.
    if (connected < 1) {
        dev->setOnline(0);
        logOff(true);
        commonEnd(End::NoReply);
        return;
    }

    if (status.productCode != kProductCode) {
        dev->setOnline(0);
        logOff(true);
        commonEnd(End::WrongProduct);
        return;
    }

    // Read the unit's blocks, each only when the one before arrived.
    setProgress(3);
    delayMs(10);
    g_pTop->replyArrived = 0;
    dev->requestDeviceSetup();
    delayMs(200);
    const bool setupArrived = g_pTop->replyArrived > 20;
    if (setupArrived)
        setProgress(10);

    g_pTop->replyArrived = 0;
    if (setupArrived)
        dev->requestRs232CodeTable();
    delayMs(200);
    const bool rs232Arrived = g_pTop->replyArrived > 20;
    if (rs232Arrived)
        setProgress(70);

    g_pTop->replyArrived = 0;
    if (rs232Arrived)
        dev->requestIrCodeTable();
    delayMs(200);
    const bool irArrived = g_pTop->replyArrived > 20;
    if (irArrived)
        setProgress(80);

    g_pTop->replyArrived = 0;
    setProgress(85);
    bool fetched = false;
    if (irArrived) {
        fetched = g_pFormProg && g_pFormProg->fetchProgram(0);
        setProgress(90);
    }

    delayMs(200);
    dev->setUiBusy(100);
    if (g_pTop->replyArrived > 20)
        setProgress(95);
    setProgress(100);

    if (connected >= 1 && fetched) {
        m_bar->restyleConnectButton(1);
    } else {
        portSetNumber(m_foundPort);
        logOff(false);
    }
    commonEnd(End::Plain);
}
