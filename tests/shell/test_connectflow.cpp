#include <QtTest>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>

#include <csignal>
#include <functional>
#include <memory>
#include <vector>

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "pages/system/formdevicesetup.h"
#include "programs/formprog.h"
#include "device/programimage.h"
#include "remotefixtures.h"
#include "shell/connectflow.h"
#include "shell/formtoolbutton.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "pages/messagebox.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "shell/widgetstatus.h"
#include "unitemulator.h"

namespace {

const QString kSearch = QStringLiteral("搜索设备");
const QString kNoDevice = QStringLiteral("设备没有找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查设备是否正常上电初始化完成。");
const QString kNoPort = QStringLiteral("通讯端口未找到.\n1.请检查通讯线是否已正确连接好。\n2.请检查是否有程序占用通讯端口。");
const QString kWrongProduct = QStringLiteral("软件版本不对，请选择相对应的软件.");
const QString kDamaged = QStringLiteral("读取参数出错.");

QByteArray pattern(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((seed + 7 * i) & 0x7F);
    return b;
}

// Program 0 as the emulated unit holds it: a recognisable body ending in the
// markers the program page checks (bytes 318 and 319).
QByteArray programZero(quint8 end318, quint8 end319)
{
    QByteArray image = pattern(320, 11);
    image[318] = char(end318);
    image[319] = char(end319);
    return image;
}

QByteArray connectReply(quint8 product)
{
    QByteArray r = QByteArray::fromHex("0000010100000001");
    r[6] = char(product);
    return r;
}

struct Frame {
    quint8 cmd;
    QByteArray payload;
};

QString describe(quint8 cmd, const QByteArray& payload)
{
    return QStringLiteral("%1[%2]").arg(cmd, 2, 16, QLatin1Char('0')).arg(QString::fromLatin1(payload.toHex()));
}

QString describe(const QList<EmulatedRequest>& requests)
{
    QStringList out;
    for (const EmulatedRequest& r : requests)
        out << describe(r.cmd, r.payload);
    return out.join(QLatin1Char(' '));
}

QString describe(const QList<Frame>& frames)
{
    QStringList out;
    for (const Frame& f : frames)
        out << describe(f.cmd, f.payload);
    return out.join(QLatin1Char(' '));
}

// What the unit gets from a log-on that reads everything, in order.
QList<Frame> logOnAndReads()
{
    QList<Frame> f{{CMD_CONNECT, {}},
                   {CMD_READ_DEVICE_SETUP, {}},
                   {CMD_READ_RS232_CODES, {}},
                   {CMD_READ_IR_CODES, {}}};
    for (int part = 0; part < 5; ++part)
        f << Frame{CMD_READ_PROGRAM_PART, QByteArray(1, '\0') + QByteArray(1, char(part))};
    return f;
}

} // namespace

// Receives the URLs that QDesktopServices would hand to the desktop.
class UrlOpenRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class TestConnectFlow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void connectsAndLogsOff();
    void ends_data();
    void ends();
    void vanishedPortEndsAfterBoundedRetries();
    void searchEndsWithTheFlow();
    void toolBarIgnoresPressesDuringLongReads();
    void closingStopsTheFlowAndLogsOff_data();
    void closingStopsTheFlowAndLogsOff();
    void terminationSignalClosesAndLogsOff_data();
    void terminationSignalClosesAndLogsOff();

private:
    // The unit on COM2 behind a silent COM1; the unit answers like a real one.
    void setUpUnitBehindSilentPort();
    void press();
    // Logs the unit off and closes the main port without the flow.
    void logOffBehindTheFlow();
    QPushButton* connectButton() const { return m_bar->connectButton(); }
    bool mainPortOpen() const
    {
        auto lock = g_pTop->lockPort();
        return g_pTop->serialPort->isOpen();
    }

    std::unique_ptr<CMainWindow> m_window;
    FormToolButton* m_bar = nullptr;
    std::unique_ptr<UnitEmulator> m_silent;
    std::unique_ptr<UnitEmulator> m_unit;
    std::unique_ptr<ScopedMessageHandler> m_boxes;
    QList<MessageRequest> m_shown;
    // The progress boxes that live outside a press (the program page's).
    QList<QProgressDialog*> m_idleProgress;
    // For each message box: the progress boxes on show with it, or left to
    // show themselves while it waits.
    QStringList m_progressWithBox;
    QList<int> m_progress;
    // Called with every progress value of the flow, inside the flow.
    std::function<void(int)> m_onProgress;
    QByteArray m_program;
};

void TestConnectFlow::initTestCase()
{
    // No serial device of the machine is touched: the list starts empty.
    setKdspPorts({});
    kdsp::prepareStartup();
    m_window = kdsp::startApplication();
    QVERIFY(m_window);
    m_bar = m_window->container()->form().formtoolbutton;
    QVERIFY(m_bar);
    connect(m_bar->connectFlow(), &CConnectFlow::progressChanged, this, [this](int v) {
        m_progress << v;
        if (m_onProgress)
            m_onProgress(v);
    });
    // Some cases close the window; the next case shows it again.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestConnectFlow::cleanupTestCase()
{
    kdsp::finishApplication(std::move(m_window));
    delete g_pTop;
    g_pTop = nullptr;
}

void TestConnectFlow::init()
{
    m_shown.clear();
    m_progress.clear();
    m_onProgress = nullptr;
    if (!m_window->isVisible())
        m_window->show();
    m_progressWithBox.clear();
    m_idleProgress.clear();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = qobject_cast<QProgressDialog*>(w))
            m_idleProgress << p;
    m_boxes = std::make_unique<ScopedMessageHandler>([this](const MessageRequest& r) {
        m_shown << r;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* p = qobject_cast<QProgressDialog*>(w);
            if (p && (p->isVisible() || !m_idleProgress.contains(p)))
                m_progressWithBox << r.text + QStringLiteral(": ") + p->labelText();
        }
        return QMessageBox::Ok;
    });
}

void TestConnectFlow::logOffBehindTheFlow()
{
    IDEVICE* dev = g_pTop->device;
    if (dev->isOnline()) {
        dev->sendDisconnect();
        QTRY_COMPARE_WITH_TIMEOUT(dev->isOnline(), 0, 5000);
    }
    if (auto* engine = dynamic_cast<CProtocol*>(g_pTop->protocol))
        engine->waitIdle(5000);
    {
        auto lock = g_pTop->lockPort();
        g_pTop->serialPort->close();
    }
}

void TestConnectFlow::cleanup()
{
    logOffBehindTheFlow();
    m_boxes.reset();
    m_unit.reset();
    m_silent.reset();
    setKdspPorts({});
}

void TestConnectFlow::setUpUnitBehindSilentPort()
{
    m_silent = std::make_unique<UnitEmulator>();
    m_unit = std::make_unique<UnitEmulator>();
    QVERIFY(m_silent->isValid() && m_unit->isValid());
    setKdspPorts({m_silent->portPath(), m_unit->portPath()});

    m_unit->loadPlausibleUnit();
    m_unit->setReply(CMD_CONNECT, EmulatedReply::withData(connectReply(10)));
    m_unit->setReply(CMD_READ_DEVICE_SETUP, EmulatedReply::withData(pattern(33, 1)));
    m_unit->setReply(CMD_READ_RS232_CODES, EmulatedReply::withData(pattern(64, 2)));
    m_unit->setReply(CMD_READ_IR_CODES, EmulatedReply::withData(pattern(58, 3)));
    m_program = programZero(0xA5, 0x5A);
    const QByteArray image = m_program;
    m_unit->setHandler(CMD_READ_PROGRAM_PART, [image](const EmulatedRequest& r) {
        if (r.payload.size() != 2 || quint8(r.payload[1]) > 4)
            return EmulatedReply::none();
        return EmulatedReply::withData(r.payload + image.mid(quint8(r.payload[1]) * 64, 64));
    });
}

void TestConnectFlow::press()
{
    QVERIFY(connectButton()->isEnabled());
    QTest::mouseClick(connectButton(), Qt::LeftButton);
    // The whole flow ran inside the click; the button is back.
    QVERIFY(connectButton()->isEnabled());
    QCOMPARE(g_pTop->device->getUiBusy(), 0);
    QVERIFY(!QApplication::overrideCursor());
}

void TestConnectFlow::connectsAndLogsOff()
{
    setUpUnitBehindSilentPort();
    IDEVICE* dev = g_pTop->device;
    dev->setCurrentChannel(3);

    // While the blocks are read the busy cursor is up and mouse input is held.
    int busyDuringReads = -1;
    bool busyCursor = false;
    QMetaObject::Connection probe = connect(m_bar->connectFlow(), &CConnectFlow::progressChanged, this, [&](int v) {
        if (v == 3) {
            busyDuringReads = dev->getUiBusy();
            busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
        }
    });
    press();
    disconnect(probe);

    QVERIFY2(m_shown.isEmpty(), qPrintable(m_shown.isEmpty() ? QString() : m_shown.first().text));
    QCOMPARE(m_silent->requests().size(), 1);
    QCOMPARE(m_silent->requests().first().cmd, quint8(CMD_PROBE));

    QList<Frame> expected{{CMD_PROBE, {}}};
    expected << logOnAndReads();
    QCOMPARE(describe(m_unit->requests()), describe(expected));

    QCOMPARE(dev->isOnline(), 1);
    QVERIFY(mainPortOpen());
    QCOMPARE(g_pTop->serialPort->port(), 2);
    QCOMPARE(dev->getCurrentChannel(), 0);
    QCOMPARE(m_bar->programInfoState, 15);
    QVERIFY(connectButton()->styleSheet().contains(QStringLiteral(":/z9/Z9/btn_offline_1.png")));
    QCOMPARE(busyDuringReads, 100);
    QVERIFY(busyCursor);

    // The blocks are in the model.
    const DeviceSetupBlock setup = dev->getDeviceSetupBlock();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(setup.data()), int(setup.size())), pattern(33, 1).left(30));
    const Rs232CodeTable rs232 = dev->getRs232CodeTable();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(rs232.data()), 64), pattern(64, 2));
    const IrCodeArea ir = dev->getIrCodeTable();
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(ir.data()), 58), pattern(58, 3));
    for (int part = 0; part < 5; ++part) {
        ProgramPartData data{};
        dev->getProgramPart(0, quint8(part), data);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(data.data()), 64), m_program.mid(part * 64, 64));
    }
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_programImage.data()), 320), m_program);

    // The status line shows the reply handling's texts, the last from the IR table.
    QTRY_VERIFY(m_bar->statusLine()->label()->text().startsWith(QStringLiteral("发送成功.")));

    // After the search the progress runs through the reads in order.
    const int reads = m_progress.lastIndexOf(3);
    QVERIFY(reads > 0);
    QList<int> tail = m_progress.mid(reads);
    tail.removeAll(95); // shown only when a reply came in during the last wait
    QCOMPARE(tail, (QList<int>{3, 10, 70, 80, 85, 90, 100, 100}));

    // A second press logs off: no search, no message.
    m_unit->clearReceived();
    m_silent->clearReceived();
    dev->setStatusValue(0, 0x11);
    press();
    QVERIFY(m_unit->waitForRequests(1, 5000));
    QCOMPARE(describe(m_unit->requests()), describe(QList<Frame>{{CMD_DISCONNECT, {}}}));
    QVERIFY(m_silent->requests().isEmpty());
    QTRY_COMPARE(dev->isOnline(), 0);
    QVERIFY(!mainPortOpen());
    QCOMPARE(dev->getStatusRecord().lockFlags, quint16(0));
    QTRY_COMPARE(m_bar->statusLine()->label()->text(), QStringLiteral("离线"));
    QVERIFY(connectButton()->styleSheet().contains(QStringLiteral(":/z9/Z9/btn_online_1.png")));
    QVERIFY(m_shown.isEmpty());
}

void TestConnectFlow::ends_data()
{
    QTest::addColumn<QString>("message");
    // How far the unit gets into log-on and reads (connect, setup, RS-232,
    // IR, five program parts) before the log-offs.
    QTest::addColumn<int>("unitFrames");

    QTest::newRow("wrong product") << kWrongProduct << 1;
    QTest::newRow("no unit") << kNoDevice << 0;
    QTest::newRow("no port") << kNoPort << 0;
    QTest::newRow("log-on unanswered") << kNoDevice << 1;
    QTest::newRow("setup never answered") << QString() << 2;
    // The block arrives while the flow waits for the next one: it is not
    // taken for that one, so the flow still logs off.
    QTest::newRow("setup 280 ms late") << QString() << 2;
    QTest::newRow("setup missing its last byte") << QString() << 2;
    QTest::newRow("damaged end markers") << kDamaged << 9;
}

void TestConnectFlow::ends()
{
    const QLatin1String variant(QTest::currentDataTag());
    QFETCH(QString, message);
    QFETCH(int, unitFrames);
    IDEVICE* dev = g_pTop->device;

    int disconnects = 1;
    if (variant == QLatin1String("no port")) {
        setKdspPorts({});
    } else if (variant == QLatin1String("no unit")) {
        m_silent = std::make_unique<UnitEmulator>();
        m_unit = std::make_unique<UnitEmulator>(); // answers nothing either
        setKdspPorts({m_silent->portPath(), m_unit->portPath()});
        disconnects = 0;
    } else {
        setUpUnitBehindSilentPort();
        if (variant == QLatin1String("wrong product")) {
            m_unit->setReply(CMD_CONNECT, EmulatedReply::withData(connectReply(11)));
            disconnects = 2;
        } else if (variant == QLatin1String("log-on unanswered")) {
            m_unit->setReply(CMD_CONNECT, EmulatedReply::none());
        } else if (variant == QLatin1String("setup never answered")) {
            m_unit->setReply(CMD_READ_DEVICE_SETUP, EmulatedReply::none());
        } else if (variant == QLatin1String("setup 280 ms late")) {
            m_unit->setReply(CMD_READ_DEVICE_SETUP, EmulatedReply::withData(pattern(33, 1), 280));
        } else if (variant == QLatin1String("setup missing its last byte")) {
            m_unit->setReply(CMD_READ_DEVICE_SETUP, EmulatedReply::withFault(ReplyFault::MissingLastByte, pattern(33, 1)));
        } else if (variant == QLatin1String("damaged end markers")) {
            const QByteArray image = programZero(0xA5, 0x00);
            m_unit->setHandler(CMD_READ_PROGRAM_PART, [image](const EmulatedRequest& r) {
                return EmulatedReply::withData(r.payload + image.mid(quint8(r.payload[1]) * 64, 64));
            });
        }
    }

    // Another window holds activation when the press begins.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);

    press();

    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(m_window.get()));
    QVERIFY2(m_progressWithBox.isEmpty(), qPrintable(m_progressWithBox.join(QLatin1Char('\n'))));
    if (message.isEmpty()) {
        QVERIFY2(m_shown.isEmpty(), qPrintable(m_shown.isEmpty() ? QString() : m_shown.first().text));
    } else {
        QCOMPARE(m_shown.size(), 1);
        QCOMPARE(m_shown.first().text, message);
        QCOMPARE(m_shown.first().icon, QMessageBox::Warning);
        QCOMPARE(m_shown.first().parent, static_cast<QWidget*>(m_bar));
        QCOMPARE(m_shown.first().title, message == kDamaged ? QStringLiteral("连机") : kSearch);
    }

    if (m_unit) {
        QList<Frame> expected{{CMD_PROBE, {}}};
        if (unitFrames > 0)
            expected << logOnAndReads().mid(0, unitFrames);
        for (int i = 0; i < disconnects; ++i)
            expected << Frame{CMD_DISCONNECT, {}};
        QVERIFY(m_unit->waitForRequests(int(expected.size()), 5000));
        QTest::qWait(300); // nothing more follows
        QCOMPARE(describe(m_unit->requests()), describe(expected));
        QCOMPARE(describe(m_silent->requests()), describe(QList<Frame>{{CMD_PROBE, {}}}));
    }

    QTRY_COMPARE(dev->isOnline(), 0);
    if (auto* engine = dynamic_cast<CProtocol*>(g_pTop->protocol))
        QVERIFY(engine->waitIdle(5000));
    // The log-offs leave the port closed.
    QVERIFY(!mainPortOpen());
    QVERIFY(connectButton()->styleSheet().contains(QStringLiteral(":/z9/Z9/btn_online_1.png")));
}

// A port that answered the search but cannot be opened for the log-on must
// not keep the flow retrying for ever.
void TestConnectFlow::vanishedPortEndsAfterBoundedRetries()
{
    m_unit = std::make_unique<UnitEmulator>();
    setKdspPorts({m_unit->portPath()});
    m_unit->setHandler(CMD_PROBE, [](const EmulatedRequest&) {
        setKdspPorts({QStringLiteral("/nonexistent/kdsp-unit")});
        return EmulatedReply::ack();
    });

    press();

    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().text, kNoDevice);
    QVERIFY2(m_progressWithBox.isEmpty(), qPrintable(m_progressWithBox.join(QLatin1Char('\n'))));
    QCOMPARE(describe(m_unit->requests()), describe(QList<Frame>{{CMD_PROBE, {}}}));
    QCOMPARE(g_pTop->device->isOnline(), 0);
    QVERIFY(!mainPortOpen());
}

// A search that outlasts the flow's wait: once the flow reported no device,
// the search must not go on and find the unit behind the program's back.
void TestConnectFlow::searchEndsWithTheFlow()
{
    std::vector<std::unique_ptr<PtyPair>> silent(40);
    QStringList paths;
    for (auto& port : silent) {
        port = std::make_unique<PtyPair>();
        QVERIFY(port->isValid());
        paths << port->slavePath();
    }
    m_unit = std::make_unique<UnitEmulator>();
    m_unit->loadPlausibleUnit();
    setKdspPorts(paths << m_unit->portPath());

    press();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.first().text, kNoDevice);

    QVERIFY(g_pTop->searcher->engine()->waitIdle(15000));
    QCoreApplication::processEvents();
    QVERIFY(m_unit->requests().isEmpty());
    QVERIFY(!m_bar->statusLine()->label()->text().startsWith(QStringLiteral("发现设备")));
}

// The search and the name read wait with the event loop running: a press of
// any tool-bar button meanwhile must neither act nor use up the name read.
void TestConnectFlow::toolBarIgnoresPressesDuringLongReads()
{
    setUpUnitBehindSilentPort();
    // Halfway through the name read the connect button is pressed.
    QPushButton* connectBtn = connectButton();
    m_unit->setHandler(CMD_READ_PROGRAM_INFO, [connectBtn](const EmulatedRequest& r) {
        const int program = quint8(r.payload.at(0));
        if (program == 20)
            QMetaObject::invokeMethod(connectBtn, [connectBtn] { QTest::mouseClick(connectBtn, Qt::LeftButton); },
                                      Qt::QueuedConnection);
        const QByteArray name = QByteArray("PROG ") + QByteArray::number(program);
        return EmulatedReply::withData(r.payload.left(1) + char(1) + name.leftJustified(15, ' '));
    });
    RecordingPage observer;
    g_pTop->device->addDispWidget(&observer);
    UrlOpenRecorder urls;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &urls, "open");

    const char* const names[] = {"btnFile", "btnDevice", "btnsystemsetup", "btnlock", "btnlanguage", "btnabout"};
    QStringList dialogs;
    bool pressed = false;
    bool setupPageStayed = false;
    m_onProgress = [&](int) {
        if (pressed)
            return;
        pressed = true;
        g_pFormDeviceSetup->show(); // for the lock button to hide
        for (const char* name : names) {
            // A dialog that opens anyway is recorded and closed.
            QTimer::singleShot(0, this, [&dialogs, name] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && !qobject_cast<QProgressDialog*>(modal)) {
                    dialogs << QLatin1String(name);
                    modal->close();
                }
            });
            QTest::mouseClick(m_bar->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
            QCoreApplication::processEvents();
        }
        setupPageStayed = g_pFormDeviceSetup->isVisible();
        g_pFormDeviceSetup->hide();
    };
    press();
    m_onProgress = nullptr;
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    g_pTop->device->removeDispWidget(&observer);

    QVERIFY(pressed);
    QVERIFY2(dialogs.isEmpty(), qPrintable(dialogs.join(QLatin1Char(' '))));
    QVERIFY(urls.urls.isEmpty());
    QVERIFY(observer.calls().filter(QRegularExpression(QStringLiteral("^%1,").arg(REFRESH_SHOW_PAGE))).isEmpty());
    QVERIFY(setupPageStayed);
    QCOMPARE(g_pTop->device->isOnline(), 1);
    QCOMPARE(m_bar->programInfoState, 15);

    // The first program-management press after the connect reads every name,
    // and the connect press inside it does not log off.
    m_unit->clearReceived();
    QTest::mouseClick(m_bar->findChild<QPushButton*>(QStringLiteral("btnDevice")), Qt::LeftButton);
    QVERIFY(m_unit->waitForRequests(45, 10000));
    QTest::qWait(300); // nothing more follows
    QCOMPARE(m_unit->requestCount(), 45);
    for (int program = 1; program <= 45; ++program)
        QTRY_COMPARE(g_pFormProg->programName(program), QStringLiteral("PROG %1").arg(program));
    QCOMPARE(g_pTop->device->isOnline(), 1);
    g_pFormProg->hide();
}

void TestConnectFlow::closingStopsTheFlowAndLogsOff_data()
{
    // The window closes as this request reaches the line (the probe: the
    // silent port's), while the flow waits for the answer.
    QTest::addColumn<int>("closeOn");
    QTest::addColumn<int>("unitFrames"); // of the log-on and reads, before the log-off
    QTest::addColumn<bool>("logsOff");
    QTest::newRow("searching") << int(CMD_PROBE) << 0 << false;
    QTest::newRow("logging on") << int(CMD_CONNECT) << 1 << true;
    QTest::newRow("reading blocks") << int(CMD_READ_DEVICE_SETUP) << 2 << true;
}

// The window closes while the flow waits: the flow stops there, asks for
// nothing more and leaves the unit logged off.
void TestConnectFlow::closingStopsTheFlowAndLogsOff()
{
    QFETCH(int, closeOn);
    QFETCH(int, unitFrames);
    QFETCH(bool, logsOff);
    setUpUnitBehindSilentPort();
    const bool searching = closeOn == CMD_PROBE;
    if (searching) {
        // An earlier press logged on, and the unit was logged off since
        // without the flow: that log-on is not this press's to undo.
        press();
        QCOMPARE(g_pTop->device->isOnline(), 1);
        logOffBehindTheFlow();
        m_unit->clearReceived();
        m_silent->clearReceived();
    }
    // The answer goes out once the window has closed.
    const EmulatedReply answer = closeOn == CMD_CONNECT ? EmulatedReply::withData(connectReply(10))
        : closeOn == CMD_READ_DEVICE_SETUP             ? EmulatedReply::withData(pattern(33, 1))
                                                       : EmulatedReply::none();
    CMainWindow* window = m_window.get();
    (searching ? m_silent : m_unit)->setHandler(quint8(closeOn), [window, answer](const EmulatedRequest&) {
        QMetaObject::invokeMethod(window, [window] { window->close(); }, Qt::BlockingQueuedConnection);
        return answer;
    });

    press();
    QVERIFY(!window->isVisible());

    QList<Frame> expected;
    if (!searching)
        expected << Frame{CMD_PROBE, {}};
    expected << logOnAndReads().mid(0, unitFrames);
    if (logsOff)
        expected << Frame{CMD_DISCONNECT, {}};
    QVERIFY(m_unit->waitForRequests(int(expected.size()), 5000));
    QTest::qWait(300); // nothing more follows
    QList<EmulatedRequest> got = m_unit->requests();
    // The search may have moved on to the unit before the close called it off.
    if (searching && !got.isEmpty() && got.first().cmd == CMD_PROBE)
        got.removeFirst();
    QCOMPARE(describe(got), describe(expected));
    QCOMPARE(describe(m_silent->requests()), describe(QList<Frame>{{CMD_PROBE, {}}}));
    QVERIFY(m_shown.isEmpty());
    QCOMPARE(g_pTop->device->isOnline(), 0);
    QVERIFY(!mainPortOpen());
    if (logsOff) // the log-off gives the button back its look
        QVERIFY(connectButton()->styleSheet().contains(QStringLiteral(":/z9/Z9/btn_online_1.png")));
}

void TestConnectFlow::terminationSignalClosesAndLogsOff_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestConnectFlow::terminationSignalClosesAndLogsOff()
{
    QFETCH(int, signal);
    setUpUnitBehindSilentPort();
    press();
    QCOMPARE(g_pTop->device->isOnline(), 1);
    m_unit->clearReceived();

    QCOMPARE(::raise(signal), 0);
    QTRY_VERIFY(!m_window->isVisible());
    QVERIFY(m_unit->waitForRequests(1, 5000));
    QCOMPARE(describe(m_unit->requests()), describe(QList<Frame>{{CMD_DISCONNECT, {}}}));
    QTRY_COMPARE(g_pTop->device->isOnline(), 0);
}

QTEST_MAIN(TestConnectFlow)
#include "test_connectflow.moc"
