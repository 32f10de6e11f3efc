#include <QtTest>

#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/serialport.h"
#include "unitemulator.h"

#include <QElapsedTimer>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <vector>

namespace {

// Keeps a copy of every finished message and frees the original, as the
// engine's real listeners do.
class Collector : public IProtocolEvent {
public:
    void onMessage(ProtocolMessage* m) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done.push_back(*m);
            order.push_back(m->data[0]);
        }
        delete m;
    }
    int count() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return static_cast<int>(done.size());
    }
    ProtocolMessage at(int i) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return done.at(static_cast<size_t>(i));
    }
    mutable std::mutex mutex;
    std::vector<ProtocolMessage> done;
    std::vector<int> order;
};

// A port whose failures are scripted; it logs what the engine does with it.
class FakePort : public ISerialPort {
public:
    void setPort(int n) override { number = n; }
    int port() const override { return number; }
    bool open() override
    {
        ++opens;
        log += 'O';
        if (canOpen)
            isOpenNow = true;
        return isOpenNow;
    }
    void close() override
    {
        ++closes;
        log += 'C';
        isOpenNow = false;
    }
    bool writeByte(unsigned char b) override
    {
        const int index = writeCalls++;
        if (!isOpenNow || failingWrites.count(index)) {
            log += 'F';
            return false;
        }
        written.append(static_cast<char>(b));
        return true;
    }
    bool readByte(unsigned char* out) override
    {
        ++reads;
        if (!isOpenNow || input.empty())
            return false;
        *out = input.front();
        input.pop_front();
        if (log.isEmpty() || log.back() != 'R')
            log += 'R';
        return true;
    }
    bool isOpen() const override { return isOpenNow; }
    void drainInput() override
    {
        ++drains;
        log += 'D';
        input.clear();
    }

    int number = 1;
    bool isOpenNow = true;
    bool canOpen = true;
    std::set<int> failingWrites;
    int writeCalls = 0;
    QByteArray written;
    std::deque<unsigned char> input;
    int reads = 0;
    int drains = 0;
    int opens = 0;
    int closes = 0;
    QByteArray log;
};

// A line on which a byte is always waiting, until `streaming` is cleared.
// Its drain is the interface's own.
class StreamingPort : public ISerialPort {
public:
    void setPort(int) override {}
    int port() const override { return 1; }
    bool open() override { return true; }
    void close() override {}
    bool writeByte(unsigned char) override { return true; }
    bool readByte(unsigned char* out) override
    {
        if (!streaming)
            return false;
        ++reads;
        *out = 0xA5;
        return true;
    }
    bool isOpen() const override { return true; }

    std::atomic<bool> streaming{true};
    std::atomic<long long> reads{0};
};

ProtocolMessage* makeMessage(quint8 cmd, const QByteArray& payload, int replyLen, int timeoutMs,
                             int attempts = 2)
{
    auto* m = new ProtocolMessage();
    m->cmd = cmd;
    m->unitNo = 1;
    m->len = static_cast<uint8_t>(payload.size());
    std::memcpy(m->data, payload.constData(), static_cast<size_t>(payload.size()));
    m->replyLen = static_cast<uint8_t>(replyLen);
    m->timeoutMs = timeoutMs;
    m->attempts = static_cast<uint8_t>(attempts);
    m->queuedBySender = 1;
    m->next = nullptr;
    return m;
}

QByteArray replyOf(quint8 cmd, const QByteArray& data)
{
    return EmulatedReply::withData(data).encode(cmd);
}

QByteArray pattern(int n, int seed)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(static_cast<char>((seed + 37 * i) & 0xFF));
    return b;
}

// Time-out for exchanges that must see their reply. The emulator answers
// from its own thread, which a loaded machine may hold back; a complete reply
// ends the poll early, so a long time-out costs nothing.
constexpr int kReplyTimeoutMs = 3500;
// How long a test waits for the worker or the emulator; only a failing test
// waits this long.
constexpr int kGenerousWaitMs = 60000;
// How late the emulator answers a request whose reply must miss its poll.
constexpr int kLateMs = 600;

// Engine + termios port on COM1 = the emulator.
struct LinkOverEmulator {
    UnitEmulator unit;
    CSerialPort port;
    Collector listener;
    CProtocol engine;

    LinkOverEmulator()
    {
        setKdspPorts({unit.portPath()});
        port.setPort(1);
        port.open();
        engine.setSerialPort(&port);
        engine.addListener(&listener);
    }
};

} // namespace

Q_DECLARE_METATYPE(EmulatedReply)
Q_DECLARE_METATYPE(ReplyFault)

class TestProtocol : public QObject {
    Q_OBJECT
private slots:
    void exchangeOverEmulator_data();
    void exchangeOverEmulator();
    void lateReplyMeetsTheNextRequest_data();
    void lateReplyMeetsTheNextRequest();
    void thirteenthQueuedMessageIsDropped();
    void droppingPostGoesAheadOfAFullQueue();
    void listenersInOrderAndFollowUpPosts();
    void writeFailureCycles_data();
    void writeFailureCycles();
    void pollReads_data();
    void pollReads();
    void lastEndByteMissingCyclesPort();
    void drainEndsOnALineThatNeverStops();
    void portLockComesWithinAPollWhileTheLineFloods();
    void pollPassCounts_data();
    void pollPassCounts();
    void destructorFreesQueuedMessages();
};

void TestProtocol::exchangeOverEmulator_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("replyLen");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<EmulatedReply>("answer");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QByteArray>("late"); // sent by the unit once the poll is over

    // A reply meant to come too late is only sent once the listener has the
    // message, however slow the machine.
    const int spoiltPoll = 1000; // the poll runs to its end: long enough for the bytes to land
    const QByteArray setup = pattern(33, 5);
    const QByteArray part = QByteArray::fromHex("0304") + pattern(64, 9);

    QTest::newRow("acknowledged group value")
        << int(GROUP_MUSIC) << QByteArray::fromHex("0028") << 0 << kReplyTimeoutMs << EmulatedReply::ack() << false
        << QByteArray() << QByteArray();
    QTest::newRow("setup block read") << int(CMD_READ_DEVICE_SETUP) << QByteArray() << 33 << kReplyTimeoutMs
                                      << EmulatedReply::withData(setup) << false << setup << QByteArray();
    QTest::newRow("program part, 77-byte reply")
        << int(CMD_READ_PROGRAM_PART) << QByteArray::fromHex("0304") << 66 << kReplyTimeoutMs
        << EmulatedReply::withData(part) << false << part << QByteArray();
    QTest::newRow("reply after a delay inside the poll")
        << int(CMD_CONNECT) << QByteArray() << 8 << kReplyTimeoutMs << EmulatedReply::withData(pattern(8, 1), 40)
        << false << pattern(8, 1) << QByteArray();
    QTest::newRow("stray bytes are skipped") << int(CMD_READ_UNIT_STATE) << QByteArray() << 8 << kReplyTimeoutMs
                                             << EmulatedReply::withFault(ReplyFault::StrayBytes, pattern(8, 3))
                                             << false << pattern(8, 3) << QByteArray();
    QTest::newRow("last end byte missing is accepted")
        << int(CMD_READ_UNIT_STATE) << QByteArray() << 8 << spoiltPoll
        << EmulatedReply::withFault(ReplyFault::MissingLastByte, pattern(8, 4)) << false << pattern(8, 4)
        << QByteArray();
    QTest::newRow("LEN 0 to a 33-byte read")
        << int(CMD_READ_DEVICE_SETUP) << QByteArray() << 33 << kReplyTimeoutMs << EmulatedReply::ack() << false
        << QByteArray(33, '\0') << QByteArray();
    QTest::newRow("probe answered") << int(CMD_PROBE) << QByteArray() << 0 << 1000 << EmulatedReply::ack() << false
                                    << QByteArray() << QByteArray();
    QTest::newRow("no answer: time-out") << int(GROUP_MUSIC) << QByteArray::fromHex("0101") << 0 << 100
                                         << EmulatedReply::none() << true << QByteArray() << QByteArray();
    QTest::newRow("probe not answered") << int(CMD_PROBE) << QByteArray() << 0 << 120 << EmulatedReply::none()
                                        << true << QByteArray() << QByteArray();
    QTest::newRow("bad checksum") << int(CMD_READ_UNIT_STATE) << QByteArray() << 8 << spoiltPoll
                                  << EmulatedReply::withFault(ReplyFault::BadChecksum, pattern(8, 6)) << true
                                  << QByteArray() << QByteArray();
    QTest::newRow("truncated reply") << int(CMD_READ_DEVICE_SETUP) << QByteArray() << 33 << spoiltPoll
                                     << EmulatedReply::withFault(ReplyFault::Truncated, setup) << true
                                     << QByteArray() << QByteArray();
    QTest::newRow("reply after the poll ended") << int(GROUP_MUSIC) << QByteArray::fromHex("0202") << 0 << 20
                                                << EmulatedReply::none() << true << QByteArray()
                                                << replyOf(GROUP_MUSIC, QByteArray());
}

void TestProtocol::exchangeOverEmulator()
{
    QFETCH(int, cmd);
    QFETCH(QByteArray, payload);
    QFETCH(int, replyLen);
    QFETCH(int, timeoutMs);
    QFETCH(EmulatedReply, answer);
    QFETCH(bool, failed);
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, late);

    LinkOverEmulator link;
    QVERIFY(link.port.isOpen());
    link.unit.setReply(static_cast<quint8>(cmd), answer);
    link.engine.post(makeMessage(static_cast<quint8>(cmd), payload, replyLen, timeoutMs));

    QTRY_COMPARE_WITH_TIMEOUT(link.listener.count(), 1, kGenerousWaitMs);
    const ProtocolMessage m = link.listener.at(0);
    // An unanswered request may still be on its way to the unit.
    QTRY_COMPARE_WITH_TIMEOUT(link.unit.received().toHex(' '),
                              requestFrameBytes(static_cast<quint8>(cmd), payload).toHex(' '), kGenerousWaitMs);
    QCOMPARE(bool(m.failed), failed);
    QCOMPARE(m.state, failed ? int(RX_IDLE) : int(RX_COMPLETE));
    if (!failed)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(m.reply), data.size()).toHex(' '), data.toHex(' '));
    QVERIFY(link.port.isOpen());

    // The line is usable for the next exchange whatever happened before
    // (waiting bytes were drained, a cycled port is open again). A reply that
    // came after its poll meets the next poll, which skips it: it carries
    // another command.
    QVERIFY(link.engine.waitIdle(kGenerousWaitMs));
    if (!late.isEmpty())
        link.unit.send(late); // goes out before the answer to the next request
    link.unit.setReply(CMD_READ_UNIT_STATE, EmulatedReply::withData(pattern(8, 7)));
    link.engine.post(makeMessage(CMD_READ_UNIT_STATE, QByteArray(), 8, kReplyTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(link.listener.count(), 2, kGenerousWaitMs);
    const ProtocolMessage next = link.listener.at(1);
    QCOMPARE(int(next.failed), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(next.reply), 8), pattern(8, 7));
}

void TestProtocol::lateReplyMeetsTheNextRequest_data()
{
    QTest::addColumn<int>("lateCmd");     // answered long after its poll
    QTest::addColumn<int>("lateReplyLen");
    QTest::addColumn<ReplyFault>("lateFault");
    QTest::addColumn<int>("nextCmd");
    QTest::addColumn<int>("nextReplyLen");
    QTest::addColumn<int>("nextTimeoutMs");
    QTest::addColumn<EmulatedReply>("nextAnswer");
    QTest::addColumn<bool>("failed");
    QTest::addColumn<QByteArray>("data");

    // The next request's own answer is due after the late one.
    const int afterLate = 2 * kLateMs;
    const ReplyFault whole = ReplyFault::None;
    QTest::newRow("setup block late, RS-232 table answered")
        << int(CMD_READ_DEVICE_SETUP) << 33 << whole << int(CMD_READ_RS232_CODES) << 64 << kReplyTimeoutMs
        << EmulatedReply::withData(pattern(64, 3), afterLate) << false << pattern(64, 3);
    QTest::newRow("log-on reply late, unit state unanswered")
        << int(CMD_CONNECT) << 8 << whole << int(CMD_READ_UNIT_STATE) << 8 << 1500 << EmulatedReply::none()
        << true << QByteArray();
    // Cut before its last byte, it would be taken once the whole poll ended.
    QTest::newRow("log-on reply late without its last byte, unit state unanswered")
        << int(CMD_CONNECT) << 8 << ReplyFault::MissingLastByte << int(CMD_READ_UNIT_STATE) << 8 << 1500
        << EmulatedReply::none() << true << QByteArray();
    QTest::newRow("acknowledgement late, next setting unanswered")
        << int(GROUP_SETUP) << 0 << whole << int(GROUP_MUSIC) << 0 << 1500 << EmulatedReply::none() << true << QByteArray();
    QTest::newRow("acknowledgement late, probe unanswered")
        << int(GROUP_SETUP) << 0 << whole << int(CMD_PROBE) << 0 << 1500 << EmulatedReply::none() << true << QByteArray();
    QTest::newRow("log-on reply late, probe answered")
        << int(CMD_CONNECT) << 8 << whole << int(CMD_PROBE) << 0 << 1500 << EmulatedReply::ack(afterLate) << false
        << QByteArray();
}

void TestProtocol::lateReplyMeetsTheNextRequest()
{
    QFETCH(int, lateCmd);
    QFETCH(int, lateReplyLen);
    QFETCH(ReplyFault, lateFault);
    QFETCH(int, nextCmd);
    QFETCH(int, nextReplyLen);
    QFETCH(int, nextTimeoutMs);
    QFETCH(EmulatedReply, nextAnswer);
    QFETCH(bool, failed);
    QFETCH(QByteArray, data);

    LinkOverEmulator link;
    link.unit.loadPlausibleUnit();
    link.unit.alterReply(static_cast<quint8>(lateCmd), kLateMs, lateFault);
    link.unit.setReply(static_cast<quint8>(nextCmd), nextAnswer);
    const QByteArray latePayload = lateCmd == GROUP_SETUP ? QByteArray::fromHex("0307") : QByteArray();
    // A 20 ms poll is long over when the late answer goes out.
    link.engine.post(makeMessage(static_cast<quint8>(lateCmd), latePayload, lateReplyLen, 20));
    link.engine.post(makeMessage(static_cast<quint8>(nextCmd), QByteArray(), nextReplyLen, nextTimeoutMs));

    QTRY_COMPARE_WITH_TIMEOUT(link.listener.count(), 2, kGenerousWaitMs);
    QCOMPARE(int(link.listener.at(0).failed), 1);
    QCOMPARE(link.unit.repliesSent(), failed ? 1 : 2); // the late answer was on the line
    const ProtocolMessage next = link.listener.at(1);
    QCOMPARE(bool(next.failed), failed);
    if (!failed)
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(next.reply), data.size()).toHex(' '), data.toHex(' '));
    QCOMPARE(link.unit.received().toHex(' '),
             (requestFrameBytes(static_cast<quint8>(lateCmd), latePayload)
              + requestFrameBytes(static_cast<quint8>(nextCmd), QByteArray()))
                 .toHex(' '));
}

void TestProtocol::thirteenthQueuedMessageIsDropped()
{
    LinkOverEmulator link;
    link.unit.setDefaultReply(EmulatedReply::ack());
    {
        auto portLock = link.engine.lockPort();
        link.engine.post(makeMessage(GROUP_MAIN, QByteArray::fromHex("6300"), 0, kReplyTimeoutMs)); // in transaction
        QTRY_COMPARE_WITH_TIMEOUT(link.engine.queuedCount(), 0, kGenerousWaitMs);
        for (int i = 0; i < 13; ++i)
            QCOMPARE(link.engine.post(makeMessage(GROUP_MUSIC, QByteArray(1, char(i)) + '\x01', 0, kReplyTimeoutMs)),
                     i < CProtocol::kMaxQueued);
        QCOMPARE(link.engine.queuedCount(), CProtocol::kMaxQueued);
        QCOMPARE(link.unit.requestCount(), 0); // the worker waits for the port
    }
    QVERIFY(link.engine.waitIdle(kGenerousWaitMs));
    QCOMPARE(link.listener.count(), 13);

    const QList<EmulatedRequest> got = link.unit.requests();
    QCOMPARE(got.size(), 13);
    QCOMPARE(int(got.at(0).cmd), int(GROUP_MAIN));
    for (int i = 0; i < 12; ++i) {
        QCOMPARE(int(got.at(i + 1).cmd), int(GROUP_MUSIC));
        QCOMPARE(int(got.at(i + 1).payload.at(0)), i);
        QCOMPARE(int(link.listener.at(i + 1).data[0]), i);
        QCOMPARE(int(link.listener.at(i + 1).failed), 0);
    }
}

// The log-off at closing: a full queue never refuses it; what waits is
// dropped unsent and unreported, the exchange in flight ends first.
void TestProtocol::droppingPostGoesAheadOfAFullQueue()
{
    LinkOverEmulator link;
    link.unit.setDefaultReply(EmulatedReply::ack());
    {
        auto portLock = link.engine.lockPort();
        link.engine.post(makeMessage(GROUP_MAIN, QByteArray::fromHex("6300"), 0, kReplyTimeoutMs)); // in transaction
        QTRY_COMPARE_WITH_TIMEOUT(link.engine.queuedCount(), 0, kGenerousWaitMs);
        for (int i = 0; i < CProtocol::kMaxQueued; ++i)
            link.engine.post(makeMessage(GROUP_MUSIC, QByteArray(1, char(i)) + '\x01', 0, kReplyTimeoutMs));
        QCOMPARE(link.engine.queuedCount(), CProtocol::kMaxQueued);
        link.engine.postDroppingQueued(makeMessage(CMD_DISCONNECT, QByteArray(), 0, 100));
        QCOMPARE(link.engine.queuedCount(), 1);
        // Later posts queue behind it as usual.
        link.engine.post(makeMessage(GROUP_MUSIC, QByteArray::fromHex("6301"), 0, kReplyTimeoutMs));
        QCOMPARE(link.unit.requestCount(), 0);
    }
    QVERIFY(link.engine.waitIdle(kGenerousWaitMs));

    const QList<EmulatedRequest> got = link.unit.requests();
    QCOMPARE(got.size(), 3);
    QCOMPARE(int(got.at(0).cmd), int(GROUP_MAIN));
    QCOMPARE(int(got.at(1).cmd), int(CMD_DISCONNECT));
    QCOMPARE(got.at(2).payload, QByteArray::fromHex("6301"));
    QCOMPARE(link.listener.count(), 3);
    QCOMPARE(int(link.listener.at(1).cmd), int(CMD_DISCONNECT));
    QCOMPARE(int(link.listener.at(1).failed), 0);
}

void TestProtocol::listenersInOrderAndFollowUpPosts()
{
    // The searcher's pattern: a listener posts the next request from the
    // worker thread; it goes out in the same run of the worker.
    struct Recorder : IProtocolEvent {
        Recorder(const QString& n, QStringList* l, std::mutex* lm, CProtocol* e = nullptr)
            : name(n), log(l), logMutex(lm), engine(e)
        {
        }
        QString name;
        QStringList* log;
        std::mutex* logMutex;
        CProtocol* engine; // set on the one that frees and posts
        void onMessage(ProtocolMessage* m) override
        {
            {
                std::lock_guard<std::mutex> lock(*logMutex);
                log->append(name + QString::number(m->data[0]));
            }
            if (engine) {
                const int n = m->data[0];
                delete m;
                if (n < 3)
                    engine->post(makeMessage(CMD_PROBE, QByteArray(1, char(n + 1)), 0, 10));
            }
        }
    };
    QStringList log;
    std::mutex logMutex;
    const auto logged = [&] {
        std::lock_guard<std::mutex> lock(logMutex);
        return log;
    };
    UnitEmulator unit;
    unit.setDefaultReply(EmulatedReply::ack());
    setKdspPorts({unit.portPath()});
    CSerialPort port;
    port.setPort(1);
    QVERIFY(port.open());
    CProtocol engine;
    engine.setSerialPort(&port);
    Recorder first(QStringLiteral("a"), &log, &logMutex);
    Recorder second(QStringLiteral("b"), &log, &logMutex, &engine);
    engine.addListener(&first);
    engine.addListener(&second);

    engine.post(makeMessage(CMD_PROBE, QByteArray(1, '\0'), 0, 10));
    QTRY_COMPARE_WITH_TIMEOUT(logged().size(), 8, kGenerousWaitMs);
    QVERIFY(engine.waitIdle(kGenerousWaitMs));
    QCOMPARE(logged(), QStringList({"a0", "b0", "a1", "b1", "a2", "b2", "a3", "b3"}));
    QTRY_COMPARE_WITH_TIMEOUT(unit.requestCount(), 4, kGenerousWaitMs);
    QVERIFY(engine.removeListener(&first));
    QVERIFY(!engine.removeListener(&first));
}

void TestProtocol::writeFailureCycles_data()
{
    QTest::addColumn<int>("attempts");
    QTest::addColumn<QList<int>>("failingWrites"); // indices of writeByte calls that fail
    QTest::addColumn<bool>("startOpen");
    QTest::addColumn<bool>("canOpen");
    QTest::addColumn<int>("framesWritten");       // whole frames on the line
    QTest::addColumn<QByteArray>("log");           // F failed write, C close, O open, D drain

    // A failed byte closes, waits, reopens; the failed attempt cycles once more.
    QTest::newRow("byte 5 fails, second attempt from byte 0")
        << 2 << QList<int>{4} << true << true << 1 << QByteArray("FCOCOD");
    QTest::newRow("single attempt fails") << 1 << QList<int>{0} << true << true << 0 << QByteArray("FCOCO");
    QTest::newRow("every attempt fails") << 2 << QList<int>{0, 1} << true << true << 0
                                         << QByteArray("FCOCOFCOCO");
    QTest::newRow("closed port, opens on the cycle") << 2 << QList<int>{} << false << true << 1 << QByteArray("COD");
    QTest::newRow("closed port that never opens") << 2 << QList<int>{} << false << false << 0
                                                  << QByteArray("COCO");
    QTest::newRow("no attempts") << 0 << QList<int>{} << true << true << 0 << QByteArray();
}

void TestProtocol::writeFailureCycles()
{
    QFETCH(int, attempts);
    QFETCH(QList<int>, failingWrites);
    QFETCH(bool, startOpen);
    QFETCH(bool, canOpen);
    QFETCH(int, framesWritten);
    QFETCH(QByteArray, log);

    FakePort port;
    port.isOpenNow = startOpen;
    port.canOpen = canOpen;
    for (int i : failingWrites)
        port.failingWrites.insert(i);
    Collector listener;
    {
        CProtocol engine;
        engine.setSerialPort(&port);
        engine.addListener(&listener);
        engine.post(makeMessage(GROUP_MUSIC, QByteArray::fromHex("0028"), 0, 10, attempts));
        QTRY_COMPARE_WITH_TIMEOUT(listener.count(), 1, kGenerousWaitMs);
        QVERIFY(engine.waitIdle(kGenerousWaitMs));
    }
    const QByteArray frame = requestFrameBytes(GROUP_MUSIC, QByteArray::fromHex("0028"));
    QCOMPARE(port.log, log);
    // Whatever was written before a failure is a prefix of the frame; the
    // frame is then written whole from its first byte, at most once.
    QVERIFY(port.written.endsWith(framesWritten ? frame : QByteArray()));
    QCOMPARE(int(port.written.count(frame)), framesWritten);
    QCOMPARE(port.reads > 0, framesWritten == 1); // no reply poll without a frame
    QCOMPARE(bool(listener.at(0).failed), true);  // the fake never answers
}

void TestProtocol::pollReads_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("reads");
    QTest::addColumn<int>("drains");
    QTest::addColumn<bool>("failed");

    const QByteArray unitState = replyOf(CMD_READ_UNIT_STATE, pattern(8, 2));
    QTest::newRow("silent, 100 ms: 61 passes of 101 reads") << int(GROUP_MUSIC) << 100 << QByteArray() << 61 * 101
                                                            << 1 << true;
    QTest::newRow("silent, 0 ms: one pass") << int(GROUP_MUSIC) << 0 << QByteArray() << 101 << 1 << true;
    QTest::newRow("probe: 31 reads, no drain") << int(CMD_PROBE) << 120 << QByteArray() << 31 << 0 << true;
    QTest::newRow("disconnect: 31 reads, no drain") << int(CMD_DISCONNECT) << 30 << QByteArray() << 31 << 0 << true;
    QTest::newRow("reading stops at completion, rest drained")
        << int(CMD_READ_UNIT_STATE) << 100 << unitState + "\x44\x55" << int(unitState.size()) << 1 << false;
    QTest::newRow("probe reply within 31 bytes") << int(CMD_PROBE) << 30 << QByteArray("\x00\x00", 2) + replyOf(1, {})
                                                 << 13 << 0 << false;
    QTest::newRow("probe reply beyond 31 bytes") << int(CMD_PROBE) << 30 << QByteArray(25, '\0') + replyOf(1, {})
                                                 << 31 << 0 << true;
}

void TestProtocol::pollReads()
{
    QFETCH(int, cmd);
    QFETCH(int, timeoutMs);
    QFETCH(QByteArray, input);
    QFETCH(int, reads);
    QFETCH(int, drains);
    QFETCH(bool, failed);

    FakePort port;
    port.input.assign(input.begin(), input.end());
    Collector listener;
    CProtocol engine;
    engine.setSerialPort(&port);
    engine.addListener(&listener);
    QElapsedTimer t;
    t.start();
    engine.post(makeMessage(static_cast<quint8>(cmd), QByteArray(), 8, timeoutMs));
    QVERIFY(engine.waitIdle(kGenerousWaitMs));
    QCOMPARE(listener.count(), 1);
    if (cmd == CMD_PROBE || cmd == CMD_DISCONNECT)
        QVERIFY(t.elapsed() >= timeoutMs); // the full wait comes before the first read
    QCOMPARE(port.reads, reads);
    QCOMPARE(port.drains, drains);
    QCOMPARE(bool(listener.at(0).failed), failed);
}

void TestProtocol::lastEndByteMissingCyclesPort()
{
    FakePort port;
    const QByteArray reply = replyOf(CMD_READ_UNIT_STATE, pattern(8, 8));
    port.input.assign(reply.begin(), reply.end() - 1);
    Collector listener;
    CProtocol engine;
    engine.setSerialPort(&port);
    engine.addListener(&listener);
    engine.post(makeMessage(CMD_READ_UNIT_STATE, QByteArray(), 8, 20));
    QVERIFY(engine.waitIdle(kGenerousWaitMs));
    QCOMPARE(listener.count(), 1);
    QCOMPARE(int(listener.at(0).failed), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(listener.at(0).reply), 8), pattern(8, 8));
    QCOMPARE(port.log, QByteArray("RCOD")); // read, then close / reopen, then drain
}

void TestProtocol::drainEndsOnALineThatNeverStops()
{
    StreamingPort port;
    Collector listener;
    CProtocol engine;
    engine.setSerialPort(&port);
    engine.addListener(&listener);
    // Should the drain never end, the stream stops after a while so that the
    // test fails instead of hanging.
    std::atomic<bool> over{false};
    std::thread watchdog([&] {
        QElapsedTimer t;
        t.start();
        while (!over && t.elapsed() < 20000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        port.streaming = false;
    });
    engine.post(makeMessage(GROUP_MUSIC, QByteArray::fromHex("0028"), 0, 100));
    const bool finished = QTest::qWaitFor([&] { return listener.count() == 1; }, 15000);
    const bool streamed = port.streaming;
    over = true;
    watchdog.join();

    QVERIFY(finished);
    QVERIFY(streamed); // it ended while the bytes kept coming
    QVERIFY(port.reads <= 61 * 101 + ISerialPort::kMaxDrainBytes);
    QCOMPARE(int(listener.at(0).failed), 1);
}

// A unit (or a line) that streams bytes without end: the worker holds the
// port for one poll and a bounded drain at a time, and someone waiting for
// the port (the GUI renumbering or closing it) gets it before the worker's
// next attempt. Once the flood stops the link works again.
void TestProtocol::portLockComesWithinAPollWhileTheLineFloods()
{
    constexpr int kQueued = 12;
    constexpr int kPollMs = 200;       // 128 passes: a few tenths of a second each
    constexpr int kLockBoundMs = 3000; // well above one poll, even on a loaded machine
    constexpr int kFloodGiveUpMs = 20000;

    LinkOverEmulator link;
    link.unit.startFlood();
    QTRY_VERIFY_WITH_TIMEOUT(link.unit.floodBytesSent() >= 8192, kGenerousWaitMs); // the line is full
    for (int i = 0; i < kQueued; ++i)
        link.engine.post(makeMessage(GROUP_MUSIC, QByteArray(1, char(i)) + '\x01', 0, kPollMs));
    QVERIFY(link.unit.waitForRequests(1, kGenerousWaitMs));

    // Should the port never come, the flood ends after a while so that the
    // test fails instead of hanging.
    std::atomic<bool> measured{false};
    std::thread watchdog([&] {
        QElapsedTimer t;
        t.start();
        while (!measured && t.elapsed() < kFloodGiveUpMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        link.unit.stopFlood();
    });
    // The wait ends with the attempt under way: no further request reaches
    // the line meanwhile (but the one being written as the wait began).
    qint64 longestWait = 0;
    int mostSentWhileWaiting = 0;
    for (int i = 0; i < 4; ++i) {
        const int before = link.unit.requestCount();
        QElapsedTimer t;
        t.start();
        {
            auto lock = link.engine.lockPort();
            longestWait = std::max(longestWait, t.elapsed());
            QTest::qWait(20); // a frame written just before the hand-over reaches the unit
            mostSentWhileWaiting = std::max(mostSentWhileWaiting, link.unit.requestCount() - before);
        }
        QTest::qWait(30);
    }
    const int doneDuringFlood = link.listener.count();
    measured = true;
    watchdog.join();
    QVERIFY2(longestWait < kLockBoundMs, qPrintable(QStringLiteral("waited %1 ms").arg(longestWait)));
    QVERIFY2(mostSentWhileWaiting <= 1, qPrintable(QStringLiteral("%1 requests").arg(mostSentWhileWaiting)));
    QVERIFY(doneDuringFlood < kQueued); // the measure was taken while the worker ran

    link.unit.setDefaultReply(EmulatedReply::ack());
    link.unit.setReply(CMD_READ_UNIT_STATE, EmulatedReply::withData(pattern(8, 7)));
    link.engine.post(makeMessage(CMD_READ_UNIT_STATE, QByteArray(), 8, kReplyTimeoutMs));
    QTRY_COMPARE_WITH_TIMEOUT(link.listener.count(), kQueued + 1, kGenerousWaitMs);
    const ProtocolMessage last = link.listener.at(kQueued);
    QCOMPARE(int(last.cmd), int(CMD_READ_UNIT_STATE));
    QCOMPARE(int(last.failed), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(last.reply), 8), pattern(8, 7));
}

void TestProtocol::pollPassCounts_data()
{
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<int>("passes");
    const int table[][2] = {{100, 61}, {120, 75},   {150, 95}, {200, 128}, {210, 135}, {300, 195},
                            {500, 328}, {3500, 2328}, {0, 1},    {9, 1},     {10, 1},    {12, 3}};
    for (const auto& row : table)
        QTest::addRow("%d ms", row[0]) << row[0] << row[1];
}

void TestProtocol::pollPassCounts()
{
    QFETCH(int, timeoutMs);
    QFETCH(int, passes);
    QCOMPARE(CProtocol::pollPasses(timeoutMs), passes);
}

void TestProtocol::destructorFreesQueuedMessages()
{
    Collector listener;
    std::atomic<bool> locked{false};
    std::atomic<bool> destroying{false};
    std::thread holder;
    {
        FakePort port;
        CProtocol engine;
        engine.setSerialPort(&port);
        engine.addListener(&listener);
        // Another thread holds the port while messages pile up, and lets go
        // only once the engine is being destroyed (the pause leaves the
        // destructor ample time to mark the stop before the running
        // transaction can end, however loaded the machine).
        holder = std::thread([&] {
            auto lock = engine.lockPort();
            locked = true;
            while (!destroying)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        });
        QTRY_VERIFY_WITH_TIMEOUT(locked.load(), kGenerousWaitMs);
        engine.post(makeMessage(GROUP_MUSIC, QByteArray::fromHex("0001"), 0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(engine.queuedCount(), 0, kGenerousWaitMs);
        for (int i = 0; i < 5; ++i)
            engine.post(makeMessage(GROUP_MUSIC, QByteArray::fromHex("0101"), 0, 0));
        QCOMPARE(engine.queuedCount(), 5);
        destroying = true;
    } // the running transaction ends, the 5 waiting are freed (ASan checks)
    holder.join();
    QCOMPARE(listener.count(), 1);
}

QTEST_GUILESS_MAIN(TestProtocol)
#include "test_protocol.moc"
