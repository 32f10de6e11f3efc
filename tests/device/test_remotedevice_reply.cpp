// How the remote device applies finished messages: model changes, link state,
// status texts (Chinese: the model's language is never 0) and broadcasts.

#include "device/localdevice.h"
#include "device/protocolmessage.h"
#include "device/remotedevice.h"
#include "remotefixtures.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

// The status texts the rows expect; results are compared to these exact strings, so they must
// match what the device writes character for character.
const QString kConnected = QStringLiteral("连机成功");
const QString kBusy = QStringLiteral("连机中");
const QString kOffline = QStringLiteral("离线");
const QString kSent2 = QStringLiteral("发送成功.."); // first dots text of a fresh device
const QString kFailed = QStringLiteral("发送失败");

// Builds n bytes first, first+1, and so on; counting(1, 3) gives 01 02 03, and counting(0x40, 64)
// runs 0x40 to 0x7f.
QByteArray counting(int first, int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b.append(char(first + i));
    return b;
}

// Turns hex text into the raw bytes a reply carries; bytes("07") is the single byte 7.
QByteArray bytes(const QByteArray &hex) { return QByteArray::fromHex(hex); }

// Serialises the whole status record into STATUS_RECORD_SIZE bytes so rows can compare ranges of
// it by offset, such as mid(20, 39) for the status extension.
QByteArray statusBytes(CRemoteDevice &d)
{
    quint8 raw[STATUS_RECORD_SIZE];
    d.getStatusRecord().toBytes(raw);
    return QByteArray(reinterpret_cast<const char *>(raw), STATUS_RECORD_SIZE);
}

// Copies any table with data() and size() into a QByteArray, so tables compare directly with
// counting() results.
template <typename Array>
QByteArray toBytes(const Array &a)
{
    return QByteArray(reinterpret_cast<const char *>(a.data()), int(a.size()));
}

// Reads one 64-byte part of a stored program into a value-initialised buffer.
QByteArray programPart(CRemoteDevice &d, int prog, int part)
{
    ProgramPartData out{};
    d.getProgramPart(quint8(prog), quint8(part), out);
    return toBytes(out);
}

// Collects bytes 0 to 16 of a program's info row, 17 in all, the same length as infoReply's two
// lead bytes plus its 15-character name.
QByteArray programInfo(CRemoteDevice &d, int prog)
{
    QByteArray b;
    for (int i = 0; i <= 16; ++i)
        b.append(char(d.getProgramInfoByte(prog, i)));
    return b;
}

using Check = std::function<bool(CRemoteDevice &)>;

// One row: the finished message to feed (command, failed flag, reply payload) and what must follow
// it, namely the refresh calls the page records as "cmd,a,b", the status texts in order and an
// optional model check.
struct ReplyCase {
    const char *name;
    quint8 cmd;
    bool failed;
    QByteArray reply;
    QStringList broadcasts;
    QStringList texts;
    Check model; // the model afterwards; null: no model check beyond the common ones
    // Only the disconnect rows start online, so they can show the link dropping to 0.
    bool startOnline = false;
};

// A part reply [program, part, 64 bytes 0x40..0x7f].
QByteArray partReply(int prog, int part)
{
    // Puts program and part numbers ahead of the 64 payload bytes; partReply(3, 4) is 03 04 40 41
    // ... 7f, 66 bytes.
    QByteArray r;
    r.append(char(prog));
    r.append(char(part));
    return r + counting(0x40, 64);
}

// A part never read back holds 64 spaces, so rows compare with this rather than with zeros.
const QByteArray kBlank64(64, ' ');

// Built once as a function static so replies_data and replies index the same rows by number.
const std::vector<ReplyCase> &replyCases()
{
    static const QByteArray infoReply = QByteArray("\x21\x01", 2) + QByteArray("MY PROGRAM NAME");
    // Rows come in pairs, success then failure: a failed message leaves the model zero or blank
    // and mostly says kFailed, but a failed probe says nothing and a disconnect says kOffline
    // either way. The out-of-range rows show that a good reply for program 160 or part 5 is still
    // reported as kFailed and stores nothing.
    static const std::vector<ReplyCase> cases = {
        {"probe", CMD_PROBE, false, {}, {}, {kSent2}, {}},
        {"probe failed", CMD_PROBE, true, {}, {}, {}, {}},
        {"connect", CMD_CONNECT, false, bytes("0100010100000a01"), {"2,0,0"}, {kConnected},
         [](CRemoteDevice &d) {
             // The connect reply's first seven bytes land at the record's start and its eighth at
             // byte 60, leaving byte 7 zero.
             const QByteArray s = statusBytes(d);
             return d.isOnline() == 1 && s.left(7) == bytes("0100010100000a") && s.at(60) == 1 && s.at(7) == 0;
         }},
        {"connect failed", CMD_CONNECT, true, bytes("0100010100000a01"), {}, {},
         [](CRemoteDevice &d) { return d.isOnline() == 0 && d.getStatusRecord().productCode == 0; }},
        {"disconnect", CMD_DISCONNECT, false, {}, {}, {kOffline}, [](CRemoteDevice &d) { return d.isOnline() == 0; }, true},
        {"disconnect failed", CMD_DISCONNECT, true, {}, {}, {kOffline}, [](CRemoteDevice &d) { return d.isOnline() == 0; }, true},
        {"lock", CMD_LOCK, false, {}, {}, {kBusy}, {}},
        {"lock failed", CMD_LOCK, true, {}, {}, {kFailed}, {}},
        {"write20 failed", CMD_WRITE_20, true, {}, {}, {kFailed}, {}},
        {"recall", CMD_RECALL_PROGRAM, false, {}, {}, {kBusy}, {}},
        {"recall failed", CMD_RECALL_PROGRAM, true, {}, {}, {kFailed}, {}},
        {"logo part", CMD_LOGO_PART, false, bytes("07"), {"18,7,0"}, {kSent2}, {}},
        {"logo part failed", CMD_LOGO_PART, true, bytes("07"), {}, {kFailed}, {}},
        {"unit state", CMD_READ_UNIT_STATE, false, counting(1, 8), {"20,0,0"}, {kSent2},
         [](CRemoteDevice &d) { return d.getUnitStateByte(0) == 1 && d.getUnitStateByte(7) == 8; }},
        {"unit state failed", CMD_READ_UNIT_STATE, true, counting(1, 8), {}, {kFailed},
         [](CRemoteDevice &d) { return d.getUnitStateByte(0) == 0 && d.getUnitStateByte(7) == 0; }},
        {"status ext", CMD_READ_STATUS_EXT, false, counting(1, 39), {"65,0,0"}, {kSent2},
         [](CRemoteDevice &d) { return statusBytes(d).mid(20, 39) == counting(1, 39) && d.getReplyReceived() == 100; }},
        {"status ext failed", CMD_READ_STATUS_EXT, true, counting(1, 39), {}, {kFailed},
         [](CRemoteDevice &d) { return statusBytes(d).mid(20, 39) == QByteArray(39, 0) && d.getReplyReceived() == 0; }},
        {"write setup", CMD_WRITE_DEVICE_SETUP, false, {}, {}, {kSent2}, {}},
        {"write setup failed", CMD_WRITE_DEVICE_SETUP, true, {}, {}, {kFailed}, {}},
        {"read setup", CMD_READ_DEVICE_SETUP, false, counting(1, 33), {"211,0,0"}, {kSent2},
         [](CRemoteDevice &d) { return toBytes(d.getDeviceSetupBlock()) == counting(1, 30) && d.getReplyReceived() == 100; }},
        {"read setup failed", CMD_READ_DEVICE_SETUP, true, counting(1, 33), {}, {kFailed},
         [](CRemoteDevice &d) { return toBytes(d.getDeviceSetupBlock()) == QByteArray(30, 0) && d.getReplyReceived() == 0; }},
        {"read ir", CMD_READ_IR_CODES, false, counting(1, 58), {"213,0,0"}, {kBusy, kSent2},
         [](CRemoteDevice &d) { return toBytes(d.getIrCodeTable()).left(58) == counting(1, 58) && d.getReplyReceived() == 100; }},
        {"read ir failed", CMD_READ_IR_CODES, true, counting(1, 58), {}, {kFailed},
         [](CRemoteDevice &d) { return toBytes(d.getIrCodeTable()).left(58) == QByteArray(58, 0) && d.getReplyReceived() == 0; }},
        {"read rs232", CMD_READ_RS232_CODES, false, counting(2, 64), {"215,0,0"}, {kSent2},
         [](CRemoteDevice &d) { return toBytes(d.getRs232CodeTable()) == counting(2, 64) && d.getReplyReceived() == 100; }},
        {"read rs232 failed", CMD_READ_RS232_CODES, true, counting(2, 64), {}, {kFailed},
         [](CRemoteDevice &d) { return toBytes(d.getRs232CodeTable()) == QByteArray(64, 0); }},
        {"write part", CMD_WRITE_PROGRAM_PART, false, {}, {"240,0,0"}, {kSent2}, {}},
        {"write part failed", CMD_WRITE_PROGRAM_PART, true, {}, {}, {kFailed}, {}},
        {"read part", CMD_READ_PROGRAM_PART, false, partReply(3, 4), {"241,3,4"}, {kSent2},
         [](CRemoteDevice &d) {
             // Part 4 of program 3 is filled while program 0 stays blank, and the last-read image
             // (320 bytes) holds the part at offset 4 × 64 = 256.
             return programPart(d, 3, 4) == counting(0x40, 64) && programPart(d, 0, 0) == kBlank64
                 && toBytes(d.getLastProgramImage(0)).mid(256, 64) == counting(0x40, 64);
         }},
        {"read part last slot", CMD_READ_PROGRAM_PART, false, partReply(159, 4), {"241,159,4"}, {kSent2},
         [](CRemoteDevice &d) { return programPart(d, 159, 4) == counting(0x40, 64); }},
        {"read part failed", CMD_READ_PROGRAM_PART, true, partReply(3, 4), {}, {kFailed},
         [](CRemoteDevice &d) { return programPart(d, 3, 4) == kBlank64; }},
        {"read part program out of range", CMD_READ_PROGRAM_PART, false, partReply(160, 0), {}, {kFailed},
         [](CRemoteDevice &d) { return programPart(d, 0, 0) == kBlank64 && toBytes(d.getLastProgramImage(0)) == QByteArray(320, 0); }},
        {"read part part out of range", CMD_READ_PROGRAM_PART, false, partReply(5, 5), {}, {kFailed},
         [](CRemoteDevice &d) { return programPart(d, 5, 4) == kBlank64 && toBytes(d.getLastProgramImage(0)) == QByteArray(320, 0); }},
        {"read info", CMD_READ_PROGRAM_INFO, false, infoReply, {"246,33,0"}, {kSent2},
         [](CRemoteDevice &d) { return programInfo(d, 33) == infoReply && d.getReplyReceived() == 100; }},
        {"read info failed", CMD_READ_PROGRAM_INFO, true, infoReply, {}, {kFailed},
         [](CRemoteDevice &d) { return programInfo(d, 33).left(1) == " " && d.getReplyReceived() == 0; }},
        {"group", GROUP_MUSIC, false, bytes("01"), {}, {kSent2}, {}},
        {"group failed", GROUP_MUSIC, true, {}, {}, {kFailed}, {}},
        {"store program", CMD_STORE_PROGRAM, false, {}, {}, {kSent2}, {}},
        {"store program failed", CMD_STORE_PROGRAM, true, {}, {}, {kFailed}, {}},
    };
    return cases;
}

} // namespace

// Feeds finished messages straight into onMessage, with no port or engine, and checks what the
// device then shows and broadcasts.
class TestRemoteDeviceReply : public QObject {
    Q_OBJECT

private:
    // A device with a recording page and status line attached; members are destroyed in reverse
    // order, page before device, so the destructor detaches the page first.
    struct Rig {
        CRemoteDevice device;
        RecordingPage page;
        RecordingStatus status;
        Rig()
        {
            device.addDispWidget(&page);
            device.setCommStatus(&status);
        }
        ~Rig() { device.removeDispWidget(&page); }
    };

private slots:
    // One row per case carrying only its index; replies looks the case up again by that index.
    void replies_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < replyCases().size(); ++i)
            QTest::newRow(replyCases()[i].name) << int(i);
    }

    void replies()
    {
        QFETCH(int, row);
        const ReplyCase &c = replyCases()[size_t(row)];
        Rig rig;
        // Sets the row's starting link state so the closing check can tell a change from none.
        rig.device.localDevice()->setOnline(c.startOnline ? 1 : 0);
        // Marks a request pending with 100; every row must leave it at 0, and the successful read
        // rows expect that 100 back from getReplyReceived while failed ones expect 0.
        rig.device.setRequestPending(100);

        rig.device.onMessage(finishedMessage(c.cmd, c.failed, c.reply));

        QCOMPARE(rig.page.calls(), c.broadcasts);
        QCOMPARE(rig.status.texts(), c.texts);
        QCOMPARE(int(rig.device.getRequestPending()), 0);
        if (c.model)
            QVERIFY(c.model(rig.device));
        // Rows without their own check must leave the link state as it was set; a disconnect is
        // exempt since it goes offline.
        if (!c.model && c.cmd != CMD_DISCONNECT)
            QCOMPARE(rig.device.isOnline(), c.startOnline ? 1 : 0);
    }

    // The running dots: 2, 3, 4, 5, 6, then 1 dot, shared by every command.
    void dotsCycle()
    {
        Rig rig;
        for (int i = 0; i < 5; ++i)
            rig.device.onMessage(finishedMessage(CMD_READ_DEVICE_SETUP, false, counting(1, 33)));
        rig.device.onMessage(finishedMessage(CMD_PROBE, false));
        rig.device.onMessage(finishedMessage(CMD_WRITE_DEVICE_SETUP, true)); // no step
        rig.device.onMessage(finishedMessage(CMD_READ_UNIT_STATE, false, counting(0, 8)));
        const QString sent = QStringLiteral("发送成功");
        // Five reads give 2 to 6 dots and the probe wraps to 1; the failed write prints kFailed
        // without advancing, so the next success is back at 2.
        QCOMPARE(rig.status.texts(),
                 QStringList({sent + "..", sent + "...", sent + "....", sent + ".....", sent + "......",
                              sent + ".", kFailed, sent + ".."}));
    }

    // Pages refreshing on the status code read the whole new record.
    void connectStoresBeforeBroadcast()
    {
        // Reads the record during the REFRESH_STATUS broadcast itself, so the values prove the
        // record and link state were stored before the page was told.
        struct Reader : IDISPWIDGET {
            CRemoteDevice *device = nullptr;
            int online = -1, product = -1, spdif = -1;
            void refresh(int cmd, int, int) override
            {
                if (cmd != REFRESH_STATUS)
                    return;
                const StatusRecord r = device->getStatusRecord();
                online = device->isOnline();
                product = r.productCode;
                spdif = r.spdifInput;
            }
            void timeOut() override {}
        } reader;
        CRemoteDevice device;
        reader.device = &device;
        device.addDispWidget(&reader);
        // Reply byte 6 (0x0a) becomes productCode 10 and byte 7 becomes spdifInput 1.
        device.onMessage(finishedMessage(CMD_CONNECT, false, bytes("0100010100000a01")));
        device.removeDispWidget(&reader);
        QCOMPARE(reader.online, 1);
        QCOMPARE(reader.product, 10);
        QCOMPARE(reader.spdif, 1);
    }

    // Without a status line the reply is still applied; chained messages are freed.
    void noSinkAndChains()
    {
        // No setCommStatus here: the device must still apply the reply with no status line
        // attached.
        CRemoteDevice device;
        RecordingPage page;
        device.addDispWidget(&page);
        ProtocolMessage *m = finishedMessage(CMD_READ_RS232_CODES, false, counting(0, 64));
        m->next = finishedMessage(CMD_PROBE, false); // released with it (ASan checks)
        device.onMessage(m);
        device.removeDispWidget(&page);
        // The head message's table is stored and broadcast as in the "read rs232" row.
        QCOMPARE(page.calls(), QStringList({"215,0,0"}));
        QCOMPARE(toBytes(device.getRs232CodeTable()), counting(0, 64));
    }
};

// Runs with no GUI application; the .moc include supplies the meta-object code for the Q_OBJECT
// class defined in this .cpp.
QTEST_GUILESS_MAIN(TestRemoteDeviceReply)
#include "test_remotedevice_reply.moc"
