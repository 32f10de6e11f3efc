// What the status line says about each exchange, over a real line to the unit
// emulator: the sent text only after a good reply, the failed text for every
// transfer the unit left unanswered or answered damaged, the log-on and
// log-off texts for the link commands; the link state stays as it was, and
// no request goes out again after a bad reply.

#include "device/localdevice.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/remotedevice.h"
#include "device/serialport.h"
#include "remotefixtures.h"
#include "unitemulator.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kSent = QStringLiteral("发送成功");
const QString kFailed = QStringLiteral("发送失败");
const QString kBusy = QStringLiteral("连机中");
const QString kConnected = QStringLiteral("连机成功");
const QString kOffline = QStringLiteral("离线");

// Only a failing test waits this long.
constexpr int kGenerousWaitMs = 60000;

// The sent texts of `n` good transfers on a fresh device: 2, 3, ... dots.
QStringList sent(int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << kSent + QString((i + 1) % 6 + 1, QLatin1Char('.'));
    return texts;
}

QStringList failed(int n) { return QStringList(qsizetype(n), kFailed); }

using Op = std::function<void(CRemoteDevice &)>;

struct OutcomeCase {
    const char *name;
    Op op;
    quint8 cmd;                 // the command of every request the operation sends
    QList<QByteArray> payloads; // their payloads, in hex, in order
    QStringList answered;       // the texts after good replies
    QStringList spoilt;         // the texts when no reply is good
};

// A transfer: each request that gets no good reply says it failed.
OutcomeCase transfer(const char *name, Op op, quint8 cmd, QList<QByteArray> payloads, QStringList answered = {})
{
    const int n = int(payloads.size());
    return {name, std::move(op), cmd, std::move(payloads), answered.isEmpty() ? sent(n) : answered, failed(n)};
}

// One operation for every command of the set.
const std::vector<OutcomeCase> &outcomeCases()
{
    static const std::vector<OutcomeCase> cases = {
        // The link commands speak through the link state and the connect flow.
        {"probe", [](CRemoteDevice &d) { d.sendProbe(); }, CMD_PROBE, {""}, sent(1), {}},
        {"log-on", [](CRemoteDevice &d) { d.sendConnect(); }, CMD_CONNECT, {""}, {kConnected}, {}},
        {"log-off", [](CRemoteDevice &d) { d.sendDisconnect(); }, CMD_DISCONNECT, {""}, {kOffline}, {kOffline}},

        transfer("lock", [](CRemoteDevice &d) { d.sendLock(LockBytes{0x13, 0xF2, 'A', 'B', 'C', 'D'}); }, CMD_LOCK,
                 {"13f241424344"}, {kBusy}),
        transfer("logo part", [](CRemoteDevice &d) { d.sendLogoPart(7, counting<LogoPartData>(0)); }, CMD_LOGO_PART,
                 {"07" + countingHex(0, 64)}),
        transfer("block 20", [](CRemoteDevice &d) { d.sendBlock20(counting<Block20Data>(1)); }, CMD_WRITE_20,
                 {countingHex(1, 20)}, {kBusy}),
        transfer("unit state", [](CRemoteDevice &d) { d.requestUnitState(); }, CMD_READ_UNIT_STATE, {""}),
        transfer("band", [](CRemoteDevice &d) { d.setBandPacked(1, 2, PackedBand{0x0123, 0x00A0, 12, 1}); },
                 CMD_EQ_BAND, {"01022301a0000c01"}),
        transfer("eq state", [](CRemoteDevice &d) { d.setEqState(0, 1, 1); }, CMD_EQ_STATE, {"000101"}),
        transfer("graphic band", [](CRemoteDevice &d) { d.setGeqGain(1, 5, 0x1A2); }, CMD_GEQ_GAIN, {"0105a20100"}),
        transfer("compressor on", [](CRemoteDevice &d) { d.setCompOn(1, 1); }, COMP_ON, {"0101"}),
        transfer("channel 41", [](CRemoteDevice &d) { d.sendChParam41(1, 9); }, CH_PARAM_41, {"0109"}),
        transfer("channel 42", [](CRemoteDevice &d) { d.sendChParam42(2, 9); }, CH_PARAM_42, {"0209"}),
        transfer("threshold", [](CRemoteDevice &d) { d.setCompThreshold(1, 72); }, COMP_THRESHOLD, {"0148"}),
        transfer("ratio", [](CRemoteDevice &d) { d.setCompRatio(1, 6); }, COMP_RATIO, {"0106"}),
        transfer("channel 45", [](CRemoteDevice &d) { d.sendChParam45(0, 1); }, CH_PARAM_45, {"0001"}),
        transfer("channel 46", [](CRemoteDevice &d) { d.sendChParam46(0, 2); }, CH_PARAM_46, {"0002"}),
        transfer("channel 48", [](CRemoteDevice &d) { d.sendChParam48(3, 4); }, CH_PARAM_48, {"0304"}),
        transfer("channel 49", [](CRemoteDevice &d) { d.sendChParam49(3, 5); }, CH_PARAM_49, {"0305"}),
        transfer("channel 50", [](CRemoteDevice &d) { d.sendChParam50(3, 6); }, CH_PARAM_50, {"0306"}),
        transfer("channel 51", [](CRemoteDevice &d) { d.sendChParam51(3, 7); }, CH_PARAM_51, {"0307"}),
        transfer("channel 52", [](CRemoteDevice &d) { d.sendChParam52(3, 8); }, CH_PARAM_52, {"0308"}),
        transfer("microphone group", [](CRemoteDevice &d) { d.setMikeParam(17, 80); }, GROUP_MIKE, {"1150"}),
        transfer("status extension", [](CRemoteDevice &d) { d.requestStatusExt(); }, CMD_READ_STATUS_EXT, {""}),
        transfer("music group", [](CRemoteDevice &d) { d.setMusicParam(0, 40); }, GROUP_MUSIC, {"0028"}),
        transfer("main group", [](CRemoteDevice &d) { d.setMainParam(3, 255); }, GROUP_MAIN, {"03ff"}),
        transfer("surround group", [](CRemoteDevice &d) { d.setSurroundParam(4, 1); }, GROUP_SURROUND, {"0401"}),
        transfer("subwoofer group", [](CRemoteDevice &d) { d.setSubParam(1, 2); }, GROUP_SUB, {"0102"}),
        transfer("centre group", [](CRemoteDevice &d) { d.setCenterParam(4, 42); }, GROUP_CENTER, {"042a"}),
        transfer("cinema group", [](CRemoteDevice &d) { d.setCinemaParam(2, 9); }, GROUP_CINEMA, {"0209"}),
        transfer("setup byte", [](CRemoteDevice &d) { d.setDeviceSetupByte(4, 7); }, GROUP_SETUP, {"0407"}),
        transfer("setup block", [](CRemoteDevice &d) { d.setDeviceSetupBlock(counting<DeviceSetupData>(1)); },
                 CMD_WRITE_DEVICE_SETUP, {countingHex(1, 33)}),
        transfer("setup read", [](CRemoteDevice &d) { d.requestDeviceSetup(); }, CMD_READ_DEVICE_SETUP, {""}),
        transfer("ir table", [](CRemoteDevice &d) { d.setIrCodeTable(counting<IrCodeTable>(1)); }, CMD_WRITE_IR_CODES,
                 {countingHex(1, 53) + "ffffffffff"}),
        transfer("ir read", [](CRemoteDevice &d) { d.requestIrCodeTable(); }, CMD_READ_IR_CODES, {""},
                 {kBusy, sent(1).first()}),
        transfer("rs232 table", [](CRemoteDevice &d) { d.setRs232CodeTable(counting<Rs232CodeTable>(0x20)); },
                 CMD_WRITE_RS232_CODES, {countingHex(0x20, 64)}),
        transfer("rs232 read", [](CRemoteDevice &d) { d.requestRs232CodeTable(); }, CMD_READ_RS232_CODES, {""}),
        transfer("block 15", [](CRemoteDevice &d) { d.requestBlock15(); }, CMD_READ_15, {""}),
        transfer("program part write", [](CRemoteDevice &d) { d.writeUnitProgramPart(5, 2, counting<ProgramPartData>(0x40)); },
                 CMD_WRITE_PROGRAM_PART, {"0502" + countingHex(0x40, 64)}),
        transfer("program read", [](CRemoteDevice &d) { d.requestUnitProgram(7, 0); }, CMD_READ_PROGRAM_PART,
                 {"0700", "0701", "0702", "0703", "0704"}),
        transfer("store", [](CRemoteDevice &d) { d.storeUnitProgram(9, toProgramName("ABCDEFGHIJKLMNO")); },
                 CMD_STORE_PROGRAM, {"09" + QByteArray("ABCDEFGHIJKLMNO").toHex()}),
        transfer("recall", [](CRemoteDevice &d) { d.recallUnitProgram(12); }, CMD_RECALL_PROGRAM, {"0c"}, {kBusy}),
        transfer("delete", [](CRemoteDevice &d) { d.deleteUnitProgram(12); }, CMD_DELETE_PROGRAM, {"0c"}),
        transfer("block 13", [](CRemoteDevice &d) { d.sendBlock13(0x21, counting<Block13Data>(1)); }, CMD_WRITE_13,
                 {"21" + countingHex(1, 12)}),
        transfer("program info", [](CRemoteDevice &d) { d.requestUnitProgramInfo(33); }, CMD_READ_PROGRAM_INFO, {"21"}),
    };
    return cases;
}

// The remote device on the main engine, its port on COM1 = the emulated unit,
// logged on; the status texts are recorded in order.
struct Link {
    std::unique_ptr<UnitEmulator> unit = std::make_unique<UnitEmulator>();
    CSerialPort port;
    RecordingStatus status;
    CRemoteDevice device;
    CProtocol engine; // last: gone first, so no reply reaches a destroyed device

    Link()
    {
        unit->loadPlausibleUnit();
        setKdspPorts({unit->portPath()});
        port.setPort(1);
        port.open();
        engine.setSerialPort(&port);
        engine.addListener(&device);
        device.setProtocol(&engine);
        device.setCommStatus(&status);
        device.localDevice()->setOnline(1);
    }

    // Waits until `texts` are what the status line was given and the engine
    // has nothing more to finish.
    bool shows(const QStringList &texts)
    {
        if (!texts.isEmpty() && !QTest::qWaitFor([&] { return status.texts().size() >= texts.size(); }, kGenerousWaitMs))
            return false;
        return engine.waitIdle(kGenerousWaitMs) && status.texts() == texts;
    }
};

} // namespace

Q_DECLARE_METATYPE(ReplyFault)

class TestRemoteDeviceOutcome : public QObject {
    Q_OBJECT

private slots:
    void eachCommand_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<ReplyFault>("fault"); // None: answered
        const std::pair<ReplyFault, const char *> faults[] = {{ReplyFault::None, "answered"},
                                                              {ReplyFault::NoAnswer, "unanswered"},
                                                              {ReplyFault::BadChecksum, "bad checksum"},
                                                              {ReplyFault::BadEndMarker, "bad end marker"}};
        for (size_t i = 0; i < outcomeCases().size(); ++i)
            for (const auto &[fault, label] : faults)
                QTest::addRow("%s, %s", outcomeCases()[i].name, label) << int(i) << fault;
    }

    // The texts each command leaves for each kind of reply; every request
    // goes out once, and only a log-off takes the link offline.
    void eachCommand()
    {
        QFETCH(int, row);
        QFETCH(ReplyFault, fault);
        const OutcomeCase &c = outcomeCases()[size_t(row)];
        Link link;
        link.unit->alterReply(c.cmd, 0, fault);

        c.op(link.device);

        const QStringList want = fault == ReplyFault::None ? c.answered : c.spoilt;
        QVERIFY2(link.shows(want), qPrintable(link.status.texts().join(QStringLiteral(" | "))));
        QStringList frames;
        for (const QByteArray &payload : c.payloads)
            frames << describeRequest(c.cmd, payload);
        QCOMPARE(describeRequests(link.unit->requests()), frames);
        QCOMPARE(link.device.isOnline(), c.cmd == CMD_DISCONNECT ? 0 : 1);
    }

    // A burst of requests to a unit that answers some of them: a failure is
    // only ever followed by the text of a transfer that truly got through,
    // never by a busy or sent text of its own.
    void burst_data()
    {
        QTest::addColumn<bool>("lock");              // the lock request, else a store
        QTest::addColumn<QList<quint8>>("silent");   // commands the unit leaves unanswered
        QTest::addColumn<QList<quint8>>("damaged");  // commands it answers with a bad checksum
        QTest::addColumn<QStringList>("texts");

        // The lock request: the lock, then two log-ons that re-read the locks.
        QTest::newRow("lock, unit frozen")
            << true << QList<quint8>{CMD_LOCK, CMD_CONNECT} << QList<quint8>{} << failed(1);
        QTest::newRow("lock damaged, log-on answered")
            << true << QList<quint8>{} << QList<quint8>{CMD_LOCK} << (failed(1) << kConnected << kConnected);
        // The program page's store and the reading of the row behind it.
        QTest::newRow("store, unit frozen")
            << false << QList<quint8>{CMD_STORE_PROGRAM, CMD_READ_PROGRAM_INFO} << QList<quint8>{} << failed(2);
        QTest::newRow("store damaged, name read answered")
            << false << QList<quint8>{} << QList<quint8>{CMD_STORE_PROGRAM} << (failed(1) << sent(1));
        QTest::newRow("store answered, name read damaged")
            << false << QList<quint8>{} << QList<quint8>{CMD_READ_PROGRAM_INFO} << (sent(1) << failed(1));
    }

    void burst()
    {
        QFETCH(bool, lock);
        QFETCH(QList<quint8>, silent);
        QFETCH(QList<quint8>, damaged);
        QFETCH(QStringList, texts);
        Link link;
        for (quint8 cmd : silent)
            link.unit->alterReply(cmd, 0, ReplyFault::NoAnswer);
        for (quint8 cmd : damaged)
            link.unit->alterReply(cmd, 0, ReplyFault::BadChecksum);

        if (lock) {
            link.device.sendLock(LockBytes{0x13, 0xF2, 'A', 'B', 'C', 'D'});
            link.device.sendConnect();
            link.device.sendConnect();
        } else {
            link.device.storeUnitProgram(9, toProgramName("SONG"));
            link.device.requestUnitProgramInfo(9);
        }

        QVERIFY2(link.shows(texts), qPrintable(link.status.texts().join(QStringLiteral(" | "))));
        QCOMPARE(link.device.isOnline(), 1);
    }

    // A write the full queue refuses never reaches the unit and says so at
    // once; the queued ones go out and report as usual.
    void refusedByAFullQueue()
    {
        Link link;
        {
            auto portLock = link.engine.lockPort(); // the worker waits with the first write
            link.device.setDeviceSetupByte(4, 0);
            QTRY_COMPARE_WITH_TIMEOUT(link.engine.queuedCount(), 0, kGenerousWaitMs);
            for (int i = 1; i <= CProtocol::kMaxQueued + 1; ++i)
                link.device.setDeviceSetupByte(4, i);
            QCOMPARE(link.status.texts(), failed(1));
        }
        QVERIFY2(link.shows(failed(1) << sent(CProtocol::kMaxQueued + 1)),
                 qPrintable(link.status.texts().join(QStringLiteral(" | "))));
        QCOMPARE(link.unit->requestCount(), CProtocol::kMaxQueued + 1);
        QCOMPARE(int(link.unit->requests().last().payload.at(1)), CProtocol::kMaxQueued);
    }

    // The unit goes away (its line closed for good) while the link is up:
    // the writes after it fail on the line and say so, and the link stays
    // up until the operator logs off.
    void unitGone()
    {
        Link link;
        link.device.setDeviceSetupByte(0, 20);
        QVERIFY(link.shows(sent(1)));

        link.unit.reset();
        link.device.setDeviceSetupBlock(counting<DeviceSetupData>(1));
        link.device.storeUnitProgram(9, toProgramName("SONG"));
        link.device.setMusicParam(0, 40);

        QVERIFY2(link.shows(sent(1) << failed(3)), qPrintable(link.status.texts().join(QStringLiteral(" | "))));
        QCOMPARE(link.device.isOnline(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRemoteDeviceOutcome)
#include "test_remotedevice_outcome.moc"
