/*
 * Tests the FormToolButton toolbar against a UnitEmulator: its form layout, the connect button's
 * style on a tick, lock button text from two status bytes, the image-bad flag raised from another
 * thread, the page buttons' show-page refreshes, the program information read, the help document
 * and the lock button hiding setup pages. initTestCase creates the global g_pTop, which lives for
 * the whole run. init gives each test a fresh toolbar and an empty request log. cleanup takes the
 * link offline and zeroes both status bytes before deleting the toolbar, so every test starts
 * offline and unlocked.
 */
#include <QtTest>

#include <QDesktopServices>
#include <QPushButton>
#include <QThread>
#include <QUrl>

#include "device/idevice.h"
#include "device/iserialport.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/formsystemsetup.h"
#include "programs/formprog.h"
#include "remotefixtures.h"
#include "shell/globals.h"
#include "shell/formtoolbutton.h"
#include "shell/widgetstatus.h"
#include "mainlink.h"
#include "unitemulator.h"

// Receives the URLs that QDesktopServices would hand to the desktop.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // The slot name must match the "open" string passed to setUrlHandler, because QDesktopServices
    // invokes the handler by that name.
    void open(const QUrl& url) { urls << url; }
};

class TestToolbar : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void formLayout();
    void connectButtonFollowsLinkOnFirstTick();
    void lockButtonText_data();
    void lockButtonText();
    void imageBadFlag();
    void pageButtons_data();
    void pageButtons();
    void programInformationOncePerConnect();
    void programInformationNotReadOffline();
    void helpDocument();
    void lockButtonHidesSetupPages();

private:
    QPushButton* button(const char* name) const { return m_bar->findChild<QPushButton*>(QLatin1String(name)); }
    void goOnline();
    void goOffline();
    // Keeps the emulator's recorded requests with this command byte, in the order they arrived.
    QList<EmulatedRequest> requestsOf(quint8 cmd) const;

    // Shared by all test functions; it is loaded once in initTestCase, and init only clears what
    // it received.
    UnitEmulator m_unit;
    FormToolButton* m_bar = nullptr;
};

void TestToolbar::initTestCase()
{
    QVERIFY(m_unit.isValid());
    setKdspPorts({m_unit.portPath()});
    m_unit.loadPlausibleUnit();
    // Tests and the toolbar reach the device and serial port through this global, so it must exist
    // before the first init and is deleted only in cleanupTestCase.
    g_pTop = new CTOPVORX();
}

void TestToolbar::cleanupTestCase()
{
    delete g_pTop;
    g_pTop = nullptr;
}

void TestToolbar::init()
{
    m_bar = new FormToolButton(nullptr);
    m_unit.clearReceived();
}

void TestToolbar::cleanup()
{
    // Runs before the delete; because goOffline uses QVERIFY, a failure there is reported against
    // the test that just ended.
    goOffline();
    delete m_bar;
    m_bar = nullptr;
}

void TestToolbar::goOnline()
{
    QVERIFY(logOnMainLink(1));
}

void TestToolbar::goOffline()
{
    QVERIFY(logOffMainLink());
    // Both status bytes go back to zero, the state that the "unlocked" row of lockButtonText
    // expects.
    g_pTop->device->setStatusValue(0, 0);
    g_pTop->device->setStatusValue(1, 0);
    // The port lock is held while the port closes and is released when lock leaves scope at the
    // end of the function.
    auto lock = g_pTop->lockPort();
    g_pTop->serialPort->close();
}

QList<EmulatedRequest> TestToolbar::requestsOf(quint8 cmd) const
{
    QList<EmulatedRequest> out;
    for (const EmulatedRequest& r : m_unit.requests()) {
        if (r.cmd == cmd)
            out << r;
    }
    return out;
}

void TestToolbar::formLayout()
{
    QCOMPARE(m_bar->objectName(), QStringLiteral("FormToolButton"));
    QCOMPARE(m_bar->windowTitle(), QStringLiteral("Form"));
    QCOMPARE(m_bar->size(), QSize(855, 64));

    // One row per button: its name, geometry and text; only btnlock has text, matching the
    // unlocked label.
    const struct {
        const char* name;
        QRect geometry;
        QString text;
    } buttons[] = {
        {"btnConnect", QRect(11, 1, 79, 30), QString()},
        {"btnFile", QRect(110, 1, 79, 30), QString()},
        {"btnDevice", QRect(210, 1, 79, 30), QString()},
        {"btnsystemsetup", QRect(310, 1, 79, 30), QString()},
        {"btnlock", QRect(400, 40, 98, 23), QStringLiteral("加锁")},
        {"btnlanguage", QRect(411, 1, 79, 30), QString()},
        {"btnabout", QRect(511, 1, 79, 30), QString()},
    };
    for (const auto& b : buttons) {
        QPushButton* btn = button(b.name);
        // QVERIFY2 stops the test before a missing button's null pointer is used.
        QVERIFY2(btn, b.name);
        QCOMPARE(btn->geometry(), b.geometry);
        QCOMPARE(btn->text(), b.text);
        QVERIFY(btn->isFlat());
        QVERIFY(!btn->isCheckable());
    }
    QCOMPARE(button("btnConnect")->iconSize(), QSize(16, 16));
    QCOMPARE(button("btnConnect")->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);

    auto* status = m_bar->findChild<CWidgetStatus*>(QStringLiteral("widget"));
    QVERIFY(status);
    QCOMPARE(status, m_bar->statusLine());
    QCOMPARE(status->geometry(), QRect(619, 5, 125, 23));

    // A fresh toolbar starts with program info state 0 and the image-bad flag clear.
    QCOMPARE(m_bar->programInfoState, 0);
    QCOMPARE(int(m_bar->imageBad), 0);
    QVERIFY(button("btnConnect")->styleSheet().contains(QStringLiteral(":/z9/Z9/btn_online_1.png")));
}

// The cache starts at 1 while the model answers another language value, so
// the first tick restyles the button from the link state.
void TestToolbar::connectButtonFollowsLinkOnFirstTick()
{
    goOnline();
    QVERIFY(button("btnConnect")->styleSheet().contains(QStringLiteral("btn_online_")));
    m_bar->timeOut();
    const QString style = button("btnConnect")->styleSheet();
    QVERIFY(style.contains(QStringLiteral(":/z9/Z9/btn_offline_1.png")));
    QVERIFY(style.contains(QStringLiteral(":/z9/Z9/btn_offline_2.png")));
    QVERIFY(style.contains(QStringLiteral(":/z9/Z9/btn_offline_3.png")));
    // After the tick the cache holds the model's language, so the next tick sees no change.
    QCOMPARE(m_bar->languageCache, g_pTop->device->getLanguage());

    // Later ticks leave the style alone while the language stays.
    m_bar->restyleConnectButton(0);
    // The button was set back to the online style by hand, so an unchanged style after this tick
    // shows that timeOut did not restyle it.
    m_bar->timeOut();
    QVERIFY(button("btnConnect")->styleSheet().contains(QStringLiteral("btn_online_1.png")));
}

void TestToolbar::lockButtonText_data()
{
    // Each row sets status byte 0 and byte 1; a set bit in either byte alone (0x10 in the first,
    // 0x80 in the second) switches the text to "解锁".
    QTest::addColumn<int>("flagsA");
    QTest::addColumn<int>("flagsB");
    QTest::addColumn<QString>("text");
    QTest::newRow("unlocked") << 0 << 0 << QStringLiteral("加锁");
    QTest::newRow("low byte") << 0x10 << 0 << QStringLiteral("解锁");
    QTest::newRow("high byte") << 0 << 0x80 << QStringLiteral("解锁");
}

void TestToolbar::lockButtonText()
{
    QFETCH(int, flagsA);
    QFETCH(int, flagsB);
    QFETCH(QString, text);
    g_pTop->device->setStatusValue(0, quint8(flagsA));
    g_pTop->device->setStatusValue(1, quint8(flagsB));
    // The text is only refreshed on a tick, so timeOut must run before the compare.
    m_bar->timeOut();
    QCOMPARE(button("btnlock")->text(), text);
}

void TestToolbar::imageBadFlag()
{
    g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_IMAGE, 0, 0);
    g_pTop->device->broadcastRefresh(REFRESH_STATUS, 0, 0);
    // Lets queued deliveries arrive, so the check shows that these two refresh kinds leave the
    // flag at 0.
    QCoreApplication::processEvents();
    QCOMPARE(int(m_bar->imageBad), 0);

    // Raised on a worker thread, as the program page's reply handling may.
    QThread* worker = QThread::create([] { g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_IMAGE_BAD, 1, 2); });
    worker->start();
    // Bounded at 5 s so a hung thread fails the test; the thread is deleted only once it has
    // finished.
    QVERIFY(worker->wait(5000));
    delete worker;
    // QTRY_COMPARE keeps spinning the event loop until the value appears, so a delivery queued to
    // the GUI thread gets processed.
    QTRY_COMPARE(int(m_bar->imageBad), 100);
    QCOMPARE(m_bar->programInfoState, 0);
}

void TestToolbar::pageButtons_data()
{
    QTest::addColumn<QString>("name");
    // The page number expected in the show-page refresh for each button.
    QTest::addColumn<int>("page");
    QTest::newRow("device setup") << QStringLiteral("btnFile") << 0;
    QTest::newRow("program manager") << QStringLiteral("btnDevice") << 1;
    QTest::newRow("system setup") << QStringLiteral("btnsystemsetup") << 2;
}

void TestToolbar::pageButtons()
{
    QFETCH(QString, name);
    QFETCH(int, page);
    RecordingPage observer;
    // The observer is registered only around the click, so it records just that click's refreshes.
    g_pTop->device->addDispWidget(&observer);
    QTest::mouseClick(button(name.toLatin1().constData()), Qt::LeftButton);
    g_pTop->device->removeDispWidget(&observer);
    QCOMPARE(observer.calls(), QStringList{QStringLiteral("%1,%2,0").arg(REFRESH_SHOW_PAGE).arg(page)});
    // Switching pages sends nothing to the unit.
    QVERIFY(m_unit.requests().isEmpty());
}

void TestToolbar::programInformationOncePerConnect()
{
    goOnline();
    m_unit.clearReceived();
    m_bar->programInfoState = 15; // as a connect press leaves it

    QPushButton* btn = button("btnDevice");
    QTest::mouseClick(btn, Qt::LeftButton);
    QVERIFY(btn->isEnabled());
    // The first press moves the state from 15 to 112, which marks the read as used.
    QCOMPARE(m_bar->programInfoState, 112);
    QVERIFY(m_unit.waitForRequests(45, 10000));
    // The extra wait lets a request beyond the 45th arrive, so the count check below would catch
    // it.
    QTest::qWait(300);
    QList<EmulatedRequest> info = requestsOf(CMD_READ_PROGRAM_INFO);
    QCOMPARE(info.size(), 45);
    for (int i = 0; i < info.size(); ++i)
        QCOMPARE(info.at(i).payload, QByteArray(1, char(i + 1)));
    QCOMPARE(m_unit.requestCount(), 45);

    // The second press only toggles the page.
    QTest::mouseClick(btn, Qt::LeftButton);
    QTest::qWait(300);
    QCOMPARE(m_unit.requestCount(), 45);
    QCOMPARE(m_bar->programInfoState, 112);
}

void TestToolbar::programInformationNotReadOffline()
{
    // Offline, the press still moves the state to 112, so a later press while online reads
    // nothing.
    m_bar->programInfoState = 15;
    QTest::mouseClick(button("btnDevice"), Qt::LeftButton);
    QCOMPARE(m_bar->programInfoState, 112);

    // Going online afterwards does not bring the chance back.
    goOnline();
    m_unit.clearReceived();
    QTest::mouseClick(button("btnDevice"), Qt::LeftButton);
    QTest::qWait(300);
    QVERIFY(requestsOf(CMD_READ_PROGRAM_INFO).isEmpty());
}

void TestToolbar::helpDocument()
{
    UrlRecorder recorder;
    // File URLs go to the recorder instead of the desktop; the handler is removed right after the
    // click.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    QTest::mouseClick(button("btnabout"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(recorder.urls.size(), 1);
    const QUrl url = recorder.urls.first();
    QVERIFY(url.isLocalFile());
    QCOMPARE(url.toLocalFile(), QCoreApplication::applicationDirPath() + QStringLiteral("/Vocalmix4ch.chm"));
}

void TestToolbar::lockButtonHidesSetupPages()
{
    FormDeviceSetup setup(nullptr);
    FormProg prog(nullptr);
    FormSystemSetup system(nullptr);
    QWidget other;
    // The globals point at local pages only for the click and are reset to null before these pages
    // go out of scope.
    g_pFormDeviceSetup = &setup;
    g_pFormProg = &prog;
    g_pFormSystemSetup = &system;
    // An unrelated widget is shown too, to prove that only the three registered pages get hidden.
    for (QWidget* w : {static_cast<QWidget*>(&setup), static_cast<QWidget*>(&prog), static_cast<QWidget*>(&system), &other})
        w->show();

    QTest::mouseClick(button("btnlock"), Qt::LeftButton);
    g_pFormDeviceSetup = nullptr;
    g_pFormProg = nullptr;
    g_pFormSystemSetup = nullptr;

    QVERIFY(setup.isHidden());
    QVERIFY(prog.isHidden());
    QVERIFY(system.isHidden());
    QVERIFY(!other.isHidden());
    QVERIFY(m_unit.requests().isEmpty());
}

QTEST_MAIN(TestToolbar)
#include "test_toolbar.moc"
