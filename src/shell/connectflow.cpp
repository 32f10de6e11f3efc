#include "shell/connectflow.h"

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/topdevice.h"
#include "device/unitblocks.h"
#include "programs/formprog.h"
#include "shell/globals.h"
#include "pages/activation.h"
#include "pages/messagebox.h"

#include <QApplication>
#include <QProgressDialog>

namespace {

// The flow's texts belong to the tool bar's translation context.
QString barText(bool chinese, const char *zh, const char *en)
{
    return QCoreApplication::translate("FormToolButton", chinese ? zh : en);
}

// The search waits at most this many rounds of kSearchRoundMs.
constexpr int kSearchRounds = 100;
constexpr int kSearchRoundMs = 25;
// Progress value that ends the search wait once the unit answered; beyond
// the dialog's range, so the dialog ignores it.
constexpr int kFoundMark = 250;

} // namespace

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
    dlg.setWindowTitle(barText(chinese, "连机操作", "Online"));
    dlg.setLabelText(barText(chinese, "读取参数...", "Read parameters..."));
    activateMainWindowAfter(&dlg);
}

CConnectFlow::CConnectFlow(IConnectHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{
    setObjectName(QStringLiteral("connectFlow"));
}

IDEVICE *CConnectFlow::device() const { return g_pTop ? g_pTop->device : nullptr; }

bool CConnectFlow::chinese() const
{
    IDEVICE *dev = device();
    return !dev || dev->getLanguage() != 0;
}

QString CConnectFlow::text(const char *zh, const char *en) const { return barText(chinese(), zh, en); }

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
    m_progress->setLabelText(searching ? text("搜索设备...", "Search...") : text("读取参数...", "Read parameters..."));
}

void CConnectFlow::discardProgress()
{
    delete m_progress;
    m_progress = nullptr;
}

void CConnectFlow::restoreCursor()
{
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void CConnectFlow::showMessage(Message which)
{
    // The progress box is a tool-tip window that stays on top, and one never
    // shown yet would show itself after its delay while the box waits: it
    // goes before any message.
    discardProgress();
    if (isClosing())
        return; // the window is going away
    QString title;
    QString body;
    switch (which) {
    case Message::NoPort:
        title = text("搜索设备", "Search Device");
        body = text("通讯端口未找到.\n"
                    "1.请检查通讯线是否已正确连接好。\n"
                    "2.请检查是否有程序占用通讯端口。",
                    "No communication port had been find.");
        break;
    case Message::NoDevice:
        title = text("搜索设备", "Search Device");
        body = text("设备没有找到.\n"
                    "1.请检查通讯线是否已正确连接好。\n"
                    "2.请检查设备是否正常上电初始化完成。",
                    "No device had been find.");
        break;
    case Message::WrongProduct:
        title = text("搜索设备", "Search Device");
        body = text("软件版本不对，请选择相对应的软件.", "Software version is error.");
        break;
    case Message::DamagedImage:
        title = text("连机", "Online");
        body = text("读取参数出错.", "Data is error.");
        break;
    }
    // The box is modal by itself; the mouse must reach it.
    IDEVICE *dev = device();
    const int busy = dev->getUiBusy();
    dev->setUiBusy(0);
    showWarning(m_host->messageParent(), title, body);
    dev->setUiBusy(busy);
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
    if (isClosing())
        dev->closeLink();
    else
        dev->sendDisconnect();
    m_logOnSent = false;
    delayMs(30);
    waitForLinkIdle();
    if (portIsOpen())
        portClose();
    m_host->showConnected(false);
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
    m_logOnSent = false;
    waitForLinkIdle();
    if (portIsOpen())
        portClose();
    dev->setOnline(0);
    m_host->showConnected(false);
}

void CConnectFlow::noPortEnd()
{
    IDEVICE *dev = device();
    showMessage(Message::NoPort);
    m_host->setConnectEnabled(true);
    dev->setOnline(0);
    discardProgress();
    dev->setUiBusy(0);
}

void CConnectFlow::noDeviceEnd()
{
    IDEVICE *dev = device();
    // A search still running would find the unit later and say so while the
    // program stays offline.
    g_pTop->searcher->cancelSearch();
    showMessage(Message::NoDevice);
    m_host->setConnectEnabled(true);
    dev->setOnline(0);
    delayMs(30);
    discardProgress();
    dev->setUiBusy(0);
}

void CConnectFlow::commonEnd(End how)
{
    IDEVICE *dev = device();
    restoreCursor();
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

    if (m_host->imageDamaged()) {
        secondLogOff();
        showMessage(Message::DamagedImage);
    }

    m_host->setConnectEnabled(true);
    discardProgress();
    dev->setUiBusy(0);
}

// The window closed while the press ran. Whatever the stage: no search goes
// on, and a unit that may count as logged on is logged off.
void CConnectFlow::stoppedEnd()
{
    IDEVICE *dev = device();
    g_pTop->searcher->cancelSearch();
    restoreCursor();
    if (m_logOnSent || dev->isOnline() > 0) {
        // A log-on still on its way is answered first; the log-off follows it.
        waitForLinkIdle();
        logOff(true);
    }
    m_host->setConnectEnabled(true);
    discardProgress();
    dev->setUiBusy(0);
}

bool CConnectFlow::pause(int ms)
{
    if (isClosing())
        return false;
    delayMs(ms);
    return !isClosing();
}

void CConnectFlow::run()
{
    if (!device() || !g_pTop->serialPort || !g_pTop->searcher)
        return;
    m_running = true;
    // Only this press's log-on counts: a unit logged off since an earlier
    // press is not this one's to log off when the window closes.
    m_logOnSent = false;
    press();
    if (isClosing())
        stoppedEnd();
    else
        activateMainWindow(); // after the messages too
    m_running = false;
}

// Waits for the search's answer, ended early when the unit answered; false
// when no unit answered in time or the press was stopped.
bool CConnectFlow::waitForUnit()
{
    bool found = false;
    int round = 0;
    do {
        if (!pause(kSearchRoundMs))
            return false;
        found = g_pTop->hasReply(CTOPVORX::ReplyUnitFound);
        ++round;
        if (found)
            round = kFoundMark;
        setProgress(round);
    } while (round < kSearchRounds);
    return found;
}

// Opens the main port on the found port. A port that vanished after the
// search never opens again: give up rather than spin here with mouse input
// swallowed.
bool CConnectFlow::openMainPort()
{
    portSetNumber(m_foundPort);
    delayMs(80);
    portOpen();
    delayMs(30);
    for (int tries = 0; !portIsOpen(); ++tries) {
        if (tries >= kOpenRetries || !pause(50))
            return false;
        portOpen();
        delayMs(80);
    }
    delayMs(10);
    delayMs(10);
    if (!portIsOpen())
        portOpen();
    delayMs(10);
    return pause(10);
}

// Asks for one block (when `ask`) and waits the fixed time. The block counts
// as arrived only when its own page took it in during this wait: a block of
// another kind arriving late here does not answer for it.
bool CConnectFlow::readBlock(quint8 reply, void (IDEVICE::*request)(), bool ask, int progress)
{
    if (isClosing())
        return false;
    g_pTop->expectReply(reply);
    if (ask)
        (device()->*request)();
    if (!pause(kBlockWaitMs))
        return false;
    const bool arrived = ask && g_pTop->hasReply(reply);
    if (arrived)
        setProgress(progress);
    return arrived;
}

void CConnectFlow::press()
{
    IDEVICE *dev = device();
    CDeviceSearcher *searcher = g_pTop->searcher;

    if (dev->isOnline() < 1) {
        dev->setCurrentChannel(0);
        dev->broadcastRefresh(REFRESH_SECTION, 0, 0);
    }

    buildProgress();
    m_host->pressStarted();
    m_host->setConnectEnabled(false);
    dev->setUiBusy(kBusy);

    g_pTop->expectReply(CTOPVORX::ReplyAny);
    delayMs(30);
    g_pTop->expectReply(CTOPVORX::ReplyAny);

    bool found = true; // no search while online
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
        found = waitForUnit();
        if (isClosing())
            return;
        setProgress(100);
        delayMs(30);
    }

    m_foundPort = searcher->currentPort();
    setLabel(false);

    if (!found) {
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

    if (!openMainPort()) {
        if (isClosing())
            return;
        restoreCursor();
        if (m_progress)
            m_progress->hide();
        noDeviceEnd();
        return;
    }

    m_logOnSent = true;
    dev->sendConnect();
    if (!pause(200))
        return;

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
    const bool setupArrived = readBlock(CTOPVORX::ReplyDeviceSetup, &IDEVICE::requestDeviceSetup, true, 10);
    const bool rs232Arrived = readBlock(CTOPVORX::ReplyRs232Codes, &IDEVICE::requestRs232CodeTable, setupArrived, 70);
    const bool irArrived = readBlock(CTOPVORX::ReplyIrCodes, &IDEVICE::requestIrCodeTable, rs232Arrived, 80);
    if (isClosing())
        return;

    g_pTop->expectReply(CTOPVORX::ReplyAnyBlock);
    setProgress(85);
    bool fetched = false;
    if (irArrived) {
        fetched = g_pFormProg && g_pFormProg->fetchProgram(0);
        dev->setUiBusy(kBusy); // the fetch lowers it when done
        setProgress(90);
    }

    if (!pause(kBlockWaitMs))
        return;
    if (g_pTop->hasReply(CTOPVORX::ReplyAnyBlock))
        setProgress(95);
    setProgress(100);

    if (fetched) {
        m_host->showConnected(true);
    } else {
        portSetNumber(m_foundPort);
        logOff(false);
    }
    commonEnd(End::Plain);
}
