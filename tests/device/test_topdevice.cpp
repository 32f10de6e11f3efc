// The top facade is built the way main builds it: before any Qt application
// object exists. Then its state, its wiring over a real line to the unit
// emulator, and delayMs.

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/remotedevice.h"
#include "device/topdevice.h"
#include "remotefixtures.h"
#include "unitemulator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>

#include <QDir>

#include <thread>

namespace {

// Built in main before the application object.
struct Startup {
    // Its slave path is the first entry passed to setKdspPorts, a line the tests open nowhere.
    PtyPair silent;
    // Its port path is the third entry passed to setKdspPorts, so selecting port 3 on the main
    // serial port reaches this emulator.
    UnitEmulator unit;
    // Created with new before any QCoreApplication exists and deleted only after the application
    // object is gone.
    CTOPVORX *top = nullptr;
    // Both flags start true so builtWithoutApplication fails unless main records otherwise.
    bool appExistedAtConstruction = true;
    bool appExistsAfterConstruction = true;
    // -1 means not measured; builtWithoutApplication needs a positive count before construction.
    int threadsBefore = -1;
    int threadsAfter = -1;
};

// Threads of this process: one entry each under /proc/self/task.
int threadCount()
{
    // Counts directories under /proc/self/task, skipping . and .., so each entry is one thread;
    // where that directory is absent the count is 0.
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}
// Set by main before qExec; every test slot dereferences it.
Startup *g_startup = nullptr;

} // namespace

class TestTopDevice : public QObject {
    Q_OBJECT

private slots:
    void builtWithoutApplication()
    {
        QVERIFY(!g_startup->appExistedAtConstruction);
        QVERIFY(!g_startup->appExistsAfterConstruction);
        // main must have published the same object through g_pTop.
        QCOMPARE(g_pTop, g_startup->top);
        // No worker runs until something is posted.
        QVERIFY(g_startup->threadsBefore > 0);
        // Equal counts mean constructing CTOPVORX started no thread.
        QCOMPARE(g_startup->threadsAfter, g_startup->threadsBefore);
    }

    void stateAfterConstruction()
    {
        CTOPVORX *top = g_startup->top;
        QCOMPARE(int(top->replyArrived.load()), 0);
        QCOMPARE(int(top->fbcTabActive), 0);
        QVERIFY(top->device && top->serialPort && top->protocol && top->searcher);
        QCOMPARE(top->device->isOnline(), 0);
        QCOMPARE(top->device->getUnitNumber(), 1);
        QVERIFY(!top->serialPort->isOpen());
        QCOMPARE(top->serialPort->port(), 0);
        QCOMPARE(top->protocol->serialPort(), top->serialPort);
        // The searcher has its own protocol and serial port, separate from the main line.
        QVERIFY(top->searcher->protocol() != top->protocol);
        QVERIFY(top->searcher->serialPort() != top->serialPort);
        QCOMPARE(top->searcher->serialPort()->isOpen(), false);
        // The device is a CRemoteDevice that speaks through the top's own protocol.
        auto *remote = dynamic_cast<CRemoteDevice *>(top->device);
        QVERIFY(remote);
        QCOMPARE(remote->protocol(), top->protocol);
        // COM2 names a path that does not exist.
        QCOMPARE(g_portList.ports(), QList<int>({1, 3}));
    }

    // The main engine talks on the main port and its replies reach the
    // remote device: connect, one parameter, disconnect.
    void linkRoundTrip()
    {
        CTOPVORX *top = g_startup->top;
        UnitEmulator &unit = g_startup->unit;
        RecordingStatus status;
        top->device->setCommStatus(&status);
        {
            // The lock is held only while the port is switched and opened, and it is released at
            // the end of the block, before any send.
            auto lock = top->lockPort();
            top->serialPort->setPort(3);
            QVERIFY(top->serialPort->open());
        }

        top->device->sendConnect();
        // The reply arrives asynchronously, so QTRY polls while processing events, for up to 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(top->device->isOnline(), 1, 5000);
        // The product code comes from the unit that loadPlausibleUnit set up in main.
        QCOMPARE(int(top->device->getStatusRecord().productCode), 10);

        top->device->setMusicParam(0, 40);
        // Two requests so far: the connect and the parameter.
        QVERIFY(unit.waitForRequests(2, 5000));
        top->device->sendDisconnect();
        QTRY_COMPARE_WITH_TIMEOUT(top->device->isOnline(), 0, 5000);
        // Waiting for the protocol to go idle makes sure the disconnect frame has reached the
        // emulator before its bytes are compared.
        QVERIFY(static_cast<CProtocol *>(top->protocol)->waitIdle(5000));

        // Three frames in send order: connect, the parameter, disconnect.
        QCOMPARE(unit.received(), QByteArray::fromHex("1122330201020003445566"
                                                      "1122330201700200281b445566"
                                                      "1122330201030004445566"));
        QCOMPARE(status.texts(),
                 QStringList({QStringLiteral("连机成功"), QStringLiteral("发送成功.."), QStringLiteral("离线")}));
        QCOMPARE(int(top->device->getRequestPending()), 0);
        // status is a local and dies at return, so the device must drop its pointer first.
        top->device->setCommStatus(nullptr);
        // The port is closed under the same lock used to open it.
        auto lock = top->lockPort();
        top->serialPort->close();
    }

    void delayZeroReturnsAtOnce()
    {
        QElapsedTimer t;
        t.start();
        delayMs(0);
        QVERIFY(t.elapsed() < 1000);
    }

    void delayWaitsAndDeliversQueuedCalls()
    {
        bool fromGui = false;
        bool fromWorker = false;
        // One call is queued from this thread and one from a worker; both must run inside delayMs.
        QMetaObject::invokeMethod(this, [&] { fromGui = true; }, Qt::QueuedConnection);
        std::thread worker([&] {
            QMetaObject::invokeMethod(this, [&] { fromWorker = true; }, Qt::QueuedConnection);
        });
        // Joining first guarantees the worker's call is already queued when delayMs starts.
        worker.join();
        QElapsedTimer t;
        t.start();
        delayMs(50);
        QVERIFY(t.elapsed() >= 50);
        QVERIFY(fromGui);
        QVERIFY(fromWorker);
    }

    // A handler run inside delayMs may wait with delayMs itself.
    void delayNests()
    {
        qint64 inner = -1;
        // The queued handler runs inside the outer delayMs(10) and waits 40 ms there itself.
        QMetaObject::invokeMethod(
            this,
            [&] {
                QElapsedTimer t;
                t.start();
                delayMs(40);
                inner = t.elapsed();
            },
            Qt::QueuedConnection);
        QElapsedTimer outer;
        outer.start();
        delayMs(10);
        QVERIFY(inner >= 40);
        // The outer wait cannot return before the nested handler finishes, so it takes at least 40
        // ms even though it asked for 10.
        QVERIFY(outer.elapsed() >= 40);
    }
};

int main(int argc, char **argv)
{
    Startup startup;
    g_startup = &startup;
    startup.unit.loadPlausibleUnit();
    // Ports 1, 2 and 3 in order; the middle path does not exist, which is why ports() lists only 1
    // and 3.
    setKdspPorts({startup.silent.slavePath(), QStringLiteral("/nonexistent/kdsp-no-port"),
                  startup.unit.portPath()});

    // Recorded before construction, then again after it, so the tests can prove the constructor
    // created no application object.
    startup.appExistedAtConstruction = QCoreApplication::instance() != nullptr;
    startup.threadsBefore = threadCount();
    startup.top = new CTOPVORX();
    startup.threadsAfter = threadCount();
    g_pTop = startup.top;
    startup.appExistsAfterConstruction = QCoreApplication::instance() != nullptr;

    int rc = 0;
    {
        // The application lives in its own scope, so it is destroyed before the top object is
        // deleted.
        QCoreApplication app(argc, argv);
        TestTopDevice test;
        rc = QTest::qExec(&test, argc, argv);
    }
    // Cleared before the delete so the global never points at a freed object.
    g_pTop = nullptr;
    delete startup.top;
    return rc;
}

#include "test_topdevice.moc"
