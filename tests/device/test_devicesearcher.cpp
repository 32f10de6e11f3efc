// The device search over the real termios layer: pseudo-terminals listed in
// KDSP_PORTS, silent ones and the unit emulator, checked on the line.

#include "device/devicesearcher.h"
#include "device/idevice.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/serialport.h"
#include "device/topdevice.h"
#include "remotefixtures.h"
#include "unitemulator.h"

#include <QtTest>
#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

const QByteArray kProbeFrame = QByteArray::fromHex("1122330201010002445566");
const QString kMissingPath = QStringLiteral("/nonexistent/kdsp-no-such-port");

QString probing(int com) { return QStringLiteral("查找设备在COM%1").arg(com); }
QString found(int com) { return QStringLiteral("发现设备在COM%1.").arg(com); }
const QString kNoDevice = QStringLiteral("没有发现设备.");

// Everything the PC wrote to a silent port so far.
QByteArray drainMaster(const PtyPair &pty)
{
    QByteArray out;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
        if (n <= 0)
            break;
        out.append(buf, int(n));
    }
    return out;
}

} // namespace

class TestDeviceSearcher : public QObject {
    Q_OBJECT

private:
    // The facade built after KDSP_PORTS is set, with a recording status line.
    struct Rig {
        std::unique_ptr<CTOPVORX> top;
        RecordingStatus status;
        explicit Rig(const QStringList &ports)
        {
            g_portList.clear();
            setKdspPorts(ports);
            top = std::make_unique<CTOPVORX>();
            top->searcher->setStatusSink(&status);
        }
        CDeviceSearcher *searcher() const { return top->searcher; }
        bool settle() const { return searcher()->engine()->waitIdle(5000); }
    };

private slots:
    void cleanup() { qunsetenv("KDSP_PORTS"); }

    void portListOperations()
    {
        CPortList list;
        list.addPort(3);
        list.addPort(5);
        list.addPort(3);
        QCOMPARE(list.ports(), QList<int>({3, 5}));
        QCOMPARE(list.findPort(5), 1);
        QCOMPARE(list.findPort(4), 2);
        QCOMPARE(list.nextPort(3), 5);
        QCOMPARE(list.nextPort(5), 0);
        QCOMPARE(list.nextPort(4), 0);
        list.removePort(3);
        QCOMPARE(list.ports(), QList<int>({5}));
        QCOMPARE(list.firstPort(), 5);
    }

    // Ports that open again after having failed go to the end of the list.
    void listingFollowsTheDevices()
    {
        PtyPair a, b, c, d;
        Rig rig({a.slavePath(), b.slavePath(), kMissingPath, d.slavePath()});
        QCOMPARE(g_portList.ports(), QList<int>({1, 2, 4}));
        QVERIFY(!rig.searcher()->serialPort()->isOpen());

        setKdspPorts({a.slavePath(), kMissingPath, c.slavePath(), d.slavePath()});
        rig.searcher()->enumeratePorts();
        QCOMPARE(g_portList.ports(), QList<int>({1, 4, 3}));
        QVERIFY(!rig.searcher()->serialPort()->isOpen());
    }

    // Silent port, a path that does not open, the unit: found on COM3.
    void findsTheUnitOnTheThirdPort()
    {
        PtyPair silent;
        UnitEmulator unit;
        unit.loadPlausibleUnit();
        Rig rig({silent.slavePath(), kMissingPath, unit.portPath()});
        QCOMPARE(g_portList.ports(), QList<int>({1, 3}));

        rig.top->replyArrived = 0;
        QVERIFY(rig.searcher()->startSearch());
        QTRY_COMPARE_WITH_TIMEOUT(int(rig.top->replyArrived.load()), 99, 5000);
        QVERIFY(rig.settle());

        QCOMPARE(rig.status.texts(), QStringList({probing(1), probing(3), found(3)}));
        QCOMPARE(rig.searcher()->currentPort(), 3);
        QCOMPARE(rig.searcher()->serialPort()->port(), 3);
        QVERIFY(!rig.searcher()->serialPort()->isOpen());
        QCOMPARE(drainMaster(silent), kProbeFrame);
        QCOMPARE(unit.received(), kProbeFrame);
        QCOMPARE(rig.top->device->isOnline(), 0);
    }

    // A file or a non-terminal device in the port list is no port: it is not
    // listed, and the file keeps its bytes.
    void nonTerminalsAreNotPorts()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("settings.txt"));
        const QByteArray content("Title 1 kdsp\nAboutText 1 hello\n");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        UnitEmulator unit;
        unit.loadPlausibleUnit();
        Rig rig({file, QStringLiteral("/dev/null"), unit.portPath()});
        QCOMPARE(g_portList.ports(), QList<int>({3}));

        rig.top->replyArrived = 0;
        QVERIFY(rig.searcher()->startSearch());
        QTRY_COMPARE_WITH_TIMEOUT(int(rig.top->replyArrived.load()), 99, 5000);
        QVERIFY(rig.settle());
        QCOMPARE(rig.status.texts(), QStringList({probing(3), found(3)}));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }

    // A listed port that no longer opens when its turn comes is skipped.
    void skipsAPortThatNoLongerOpens()
    {
        PtyPair silent, taken;
        UnitEmulator unit;
        unit.loadPlausibleUnit();
        Rig rig({silent.slavePath(), taken.slavePath(), unit.portPath()});
        QCOMPARE(g_portList.ports(), QList<int>({1, 2, 3}));

        CSerialPort holder; // holds COM2 exclusively from now on
        holder.setPort(2);
        QVERIFY(holder.open());

        // Started the way the connect flow does it, without listing again.
        CDeviceSearcher *s = rig.searcher();
        {
            auto lock = s->lockPort();
            s->setCurrentPort(1);
            s->serialPort()->setPort(1);
            s->serialPort()->open();
        }
        QVERIFY(s->probePort());
        QTRY_COMPARE_WITH_TIMEOUT(int(rig.top->replyArrived.load()), 99, 5000);
        QVERIFY(rig.settle());
        QCOMPARE(rig.status.texts(), QStringList({probing(1), probing(3), found(3)}));
        QCOMPARE(drainMaster(taken), QByteArray());
        QCOMPARE(unit.received(), kProbeFrame);
    }

    void noDevice_data()
    {
        QTest::addColumn<bool>("lastTaken");
        QTest::newRow("all silent") << false;
        QTest::newRow("last port no longer opens") << true;
    }

    // The no-device text comes after the last port; replyArrived is left alone.
    void noDevice()
    {
        QFETCH(bool, lastTaken);
        PtyPair a, b;
        Rig rig({a.slavePath(), b.slavePath()});
        CDeviceSearcher *s = rig.searcher();
        CSerialPort holder;
        rig.top->replyArrived = 7;
        if (lastTaken) {
            s->enumeratePorts();
            holder.setPort(2);
            QVERIFY(holder.open());
            {
                auto lock = s->lockPort();
                s->setCurrentPort(1);
                s->serialPort()->setPort(1);
                s->serialPort()->open();
            }
            QVERIFY(s->probePort());
        } else {
            QVERIFY(s->startSearch());
        }
        const QStringList expected = lastTaken ? QStringList({probing(1), kNoDevice})
                                               : QStringList({probing(1), probing(2), kNoDevice});
        QTRY_COMPARE_WITH_TIMEOUT(rig.status.texts(), expected, 5000);
        QVERIFY(rig.settle());
        QCOMPARE(rig.status.texts(), expected);
        QCOMPARE(int(rig.top->replyArrived.load()), 7);
        QVERIFY(!s->serialPort()->isOpen());
        QCOMPARE(drainMaster(a), kProbeFrame);
    }

    void emptyListStartsNothing()
    {
        Rig rig({kMissingPath});
        QVERIFY(g_portList.isEmpty());
        QVERIFY(!rig.searcher()->startSearch());
        QVERIFY(rig.settle());
        QVERIFY(rig.status.texts().isEmpty());
    }

    // A search started while an earlier one still runs supersedes it: the
    // earlier chain neither probes on nor reports.
    void newSearchSupersedesARunningOne()
    {
        PtyPair a, b;
        UnitEmulator unit;
        unit.loadPlausibleUnit();
        Rig rig({a.slavePath(), b.slavePath(), unit.portPath()});
        rig.top->replyArrived = 0;
        QVERIFY(rig.searcher()->startSearch());
        QVERIFY(rig.searcher()->startSearch());
        QTRY_COMPARE_WITH_TIMEOUT(int(rig.top->replyArrived.load()), 99, 5000);
        QVERIFY(rig.settle());
        QCOMPARE(rig.status.texts(),
                 QStringList({probing(1), probing(1), probing(2), probing(3), found(3)}));
        QCOMPARE(unit.received(), kProbeFrame);
        QCOMPARE(drainMaster(b), kProbeFrame);
    }

    // A chain the caller gave up on stops at its next reply.
    void cancelledSearchStops()
    {
        PtyPair a, b;
        Rig rig({a.slavePath(), b.slavePath()});
        QVERIFY(rig.searcher()->startSearch());
        rig.searcher()->cancelSearch();
        QVERIFY(rig.settle());
        QCOMPARE(rig.status.texts(), QStringList({probing(1)}));
        QCOMPARE(drainMaster(b), QByteArray());
    }

    // A probe the engine's full queue would drop ends the search with the
    // no-device text instead of leaving it waiting for a reply.
    void fullQueueEndsTheSearch()
    {
        PtyPair a, b;
        Rig rig({a.slavePath(), b.slavePath()});
        CDeviceSearcher *s = rig.searcher();
        CProtocol *engine = s->engine();
        rig.top->replyArrived = 0;
        {
            auto lock = s->lockPort();
            s->setCurrentPort(1);
            s->serialPort()->setPort(1);
            s->serialPort()->open();
        }
        // Foreign probes: one keeps the worker waiting on the silent port, a
        // dozen fill the queue behind it.
        auto foreignProbe = [] {
            auto *m = new ProtocolMessage();
            m->cmd = CMD_PROBE;
            m->unitNo = 1;
            m->timeoutMs = 800;
            m->attempts = 1;
            return m;
        };
        engine->post(foreignProbe());
        QTRY_VERIFY_WITH_TIMEOUT(engine->queuedCount() == 0 && !engine->isIdle(), 5000);
        for (int i = 0; i < CProtocol::kMaxQueued; ++i)
            engine->post(foreignProbe());
        QCOMPARE(engine->queuedCount(), CProtocol::kMaxQueued);

        QVERIFY(s->probePort());
        QCOMPARE(rig.status.texts(), QStringList({kNoDevice}));
        QCOMPARE(int(rig.top->replyArrived.load()), 0);
    }

    void otherCommandsAreIgnored()
    {
        PtyPair a;
        Rig rig({a.slavePath()});
        rig.top->replyArrived = 0;
        rig.searcher()->onMessage(finishedMessage(CMD_CONNECT, false, QByteArray(8, 0)));
        QVERIFY(rig.status.texts().isEmpty());
        QCOMPARE(int(rig.top->replyArrived.load()), 0);
        QVERIFY(!rig.searcher()->serialPort()->isOpen());
    }
};

QTEST_GUILESS_MAIN(TestDeviceSearcher)
#include "test_devicesearcher.moc"
