/*
 * Checks the frame layer of the device protocol. requestFrameBytes must build exact request
 * frames, and frameChecksum must agree with both the request writer and ReplyFrame::encode.
 * feedReplyByte must move a ProtocolMessage through its RX_ states one byte at a time. Each slot
 * takes its rows from its _data twin, so QtTest runs it once per row. The parser tests set the
 * awaited command and reply length on a ProtocolMessage, feed a wire byte by byte, then read back
 * the state, replyCmd and the reply buffer. Frames for the skipping tests come from the emulator's
 * EmulatedReply encoder instead of hand-written hex.
 */
#include <QtTest>

#include "device/protocolmessage.h"
#include "unitemulator.h"

#include <cstring>

// Request frame bytes, the checksum and the reply parser's skipping rules.
class TestFrames : public QObject {
    Q_OBJECT
private slots:
    void requestBytes_data();
    void requestBytes();
    void checksum_data();
    void checksum();
    void replyParser_data();
    void replyParser();
    void replyOfAnotherCommandIsSkipped_data();
    void replyOfAnotherCommandIsSkipped();
    void parserNeverLeavesReplyBuffer();
};

void TestFrames::requestBytes_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QByteArray>("frame");

    // In every row the frame is three start bytes, two bytes that are the same in every row, the
    // command, the payload length, the payload, the checksum and three end bytes. Here those are
    // 70, 02, 00 28 and 1b.
    QTest::newRow("music group [0, 40]") << int(GROUP_MUSIC) << QByteArray::fromHex("0028")
                                         << QByteArray::fromHex("1122330201700200281b445566");
    QTest::newRow("device-setup read") << int(CMD_READ_DEVICE_SETUP) << QByteArray()
                                       << QByteArray::fromHex("1122330201d30054445566");
    QTest::newRow("probe") << int(CMD_PROBE) << QByteArray() << QByteArray::fromHex("1122330201010002445566");
    QTest::newRow("program part read [0, 4]") << int(CMD_READ_PROGRAM_PART) << QByteArray::fromHex("0004")
                                              << QByteArray::fromHex("1122330201f102000478445566");
    // Markers and XON/XOFF bytes inside the payload are sent as they are.
    QTest::newRow("payload with marker bytes")
        << int(GROUP_SETUP) << QByteArray::fromHex("1113") << QByteArray::fromHex("1122330201d102111378445566");
}

void TestFrames::requestBytes()
{
    QFETCH(int, cmd);
    QFETCH(QByteArray, payload);
    QFETCH(QByteArray, frame);

    const QByteArray bytes = requestFrameBytes(static_cast<quint8>(cmd), payload);
    QCOMPARE(bytes.toHex(' '), frame.toHex(' '));
    // The frame size follows from the payload length alone. A 2-byte payload gives 13 bytes and an
    // empty one gives 11.
    QCOMPARE(bytes.size(), RequestFrame::size(payload.size()));
}

void TestFrames::checksum_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("expected");

    // The checksum is 1 + cmd + length + the payload bytes, masked to seven bits. Here
    // 1+0x70+2+0x00+0x28 = 155, and 155 & 0x7F = 0x1B.
    QTest::newRow("music group") << int(GROUP_MUSIC) << QByteArray::fromHex("0028") << 0x1B;
    // With no payload, 1+0xD3+0 = 0xD4, which masks to 0x54.
    QTest::newRow("setup read") << int(CMD_READ_DEVICE_SETUP) << QByteArray() << 0x54;
    QTest::newRow("sum 127 exactly") << 0x7C << QByteArray::fromHex("01") << 0x7F; // 1+7C+1+1
    // 1+0x7C+1+2 = 128, whose low seven bits are 0.
    QTest::newRow("sum 128 wraps to 0") << 0x7C << QByteArray::fromHex("02") << 0x00;
    // 1+240+2+255+255 = 753, which masks to 0x71. Since 128 divides 256, a byte-wide running sum
    // gives the same result.
    QTest::newRow("sum above 255") << 0xF0 << QByteArray::fromHex("ffff") << ((1 + 0xF0 + 2 + 0xFF + 0xFF) & 0x7F);
    // 1+214+64+12800 = 13079, which masks to 0x17.
    QTest::newRow("long payload") << int(CMD_WRITE_RS232_CODES) << QByteArray(64, '\xC8')
                                  << ((1 + 0xD6 + 64 + 64 * 0xC8) & 0x7F);
}

void TestFrames::checksum()
{
    QFETCH(int, cmd);
    QFETCH(QByteArray, payload);
    QFETCH(int, expected);

    const auto* p = reinterpret_cast<const unsigned char*>(payload.constData());
    QCOMPARE(int(frameChecksum(static_cast<unsigned char>(cmd), p, int(payload.size()))), expected);
    // The frame writer and the reply encoder agree with it.
    const QByteArray req = requestFrameBytes(static_cast<quint8>(cmd), payload);
    // The checksum sits at offset 7 + payload length: three start bytes, two fixed bytes, command
    // and length come before the payload.
    QCOMPARE(int(static_cast<unsigned char>(req.at(7 + payload.size()))), expected);
    unsigned char rep[ReplyFrame::kMaxSize];
    ReplyFrame::encode(static_cast<unsigned char>(cmd), p, int(payload.size()), rep);
    QCOMPARE(int(rep[7 + payload.size()]), expected);
}

void TestFrames::replyParser_data()
{
    QTest::addColumn<int>("replyLen");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("endState");
    QTest::addColumn<QByteArray>("data"); // expected first bytes of reply
    QTest::addColumn<int>("replyCmd");

    // A reply starts with the bytes that end a request and ends with the bytes that start one.
    QTest::newRow("clean reply") << 2 << QByteArray::fromHex("4455660201700200281b112233")
                                 << int(RX_COMPLETE) << QByteArray::fromHex("0028") << 0x70;
    QTest::newRow("noise before, stray inside start marker")
        << 0 << QByteArray::fromHex("0099449955990266020101000211aa2233") << int(RX_COMPLETE) << QByteArray() << 0x01;
    // For command 01 with no data the checksum is 1+1+0 = 2. The row expects the parser to pass
    // over the 03 and complete on the 02.
    QTest::newRow("wrong checksum byte, then the right one")
        << 0 << QByteArray::fromHex("445566020101000302112233") << int(RX_COMPLETE)
        << QByteArray() << 0x01;
    // The frame carries no data, yet 33 reply bytes are compared. They read zero only because the
    // test clears the first 100 bytes before feeding.
    QTest::newRow("LEN 0 with replyLen 33") << 33 << QByteArray::fromHex("4455660201d30054112233")
                                            << int(RX_COMPLETE) << QByteArray(33, '\0') << 0xD3;
    // The data byte is stored even though replyLen is 0. Its checksum is 1+0x14+1+7 = 29 = 0x1D.
    QTest::newRow("replyLen 0 with LEN 1") << 0 << QByteArray::fromHex("44556602011401071d112233")
                                           << int(RX_COMPLETE) << QByteArray::fromHex("07") << 0x14;
    // Only two of the three end bytes arrive, so the parser waits in RX_END3.
    QTest::newRow("missing last end byte") << 0 << QByteArray::fromHex("44556602010100021122")
                                           << int(RX_END3) << QByteArray() << 0x01;
    // The checksum byte 05 does not match 2 and no matching byte follows, so the parser stays in
    // RX_CHECKSUM.
    QTest::newRow("bad checksum only") << 0 << QByteArray::fromHex("4455660201010005112233")
                                       << int(RX_CHECKSUM) << QByteArray() << 0x01;
    // LEN is 8 but only four data bytes arrive. Those four are stored and the parser stays in
    // RX_DATA.
    QTest::newRow("truncated in data") << 8 << QByteArray::fromHex("4455660201020800000101")
                                       << int(RX_DATA) << QByteArray::fromHex("00000101") << 0x02;
    // One byte after a completed frame moves the state from RX_COMPLETE back to RX_IDLE.
    QTest::newRow("bytes after completion restart the parser")
        << 0 << QByteArray::fromHex("445566020101000211223344") << int(RX_IDLE) << QByteArray() << 0x01;
}

void TestFrames::replyParser()
{
    QFETCH(int, replyLen);
    QFETCH(QByteArray, wire);
    QFETCH(int, endState);
    QFETCH(QByteArray, data);
    QFETCH(int, replyCmd);

    ProtocolMessage m;
    m.cmd = static_cast<uint8_t>(replyCmd); // each wire holds the reply to this request
    // The whole buffer gets 0xEE first and then only the first 100 bytes are zeroed. Rows compare
    // at most 33 bytes, so every compared byte starts at zero.
    std::memset(m.reply, 0xEE, sizeof m.reply);
    std::memset(m.reply, 0, 100); // as the engine does before polling
    m.replyLen = static_cast<uint8_t>(replyLen);
    m.state = RX_IDLE;
    for (char c : wire)
        feedReplyByte(&m, static_cast<unsigned char>(c));

    QCOMPARE(m.state, endState);
    // replyCmd is the command read from the wire, so it must match the command the test set.
    QCOMPARE(int(m.replyCmd), replyCmd);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m.reply), data.size()).toHex(' '), data.toHex(' '));
}

namespace {
// Builds a complete reply frame for cmd carrying data, using the emulator's encoder.
QByteArray replyOf(quint8 cmd, const QByteArray& data)
{
    return EmulatedReply::withData(data).encode(cmd);
}
} // namespace

// A reply that came after its own poll ended meets the next request's poll:
// only a frame carrying the request's command may complete it.
void TestFrames::replyOfAnotherCommandIsSkipped_data()
{
    QTest::addColumn<int>("cmd");
    QTest::addColumn<int>("replyLen");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<int>("endState");
    QTest::addColumn<QByteArray>("data");

    const QByteArray state = QByteArray::fromHex("0102030405060708");
    const QByteArray own = replyOf(CMD_READ_UNIT_STATE, state);
    // A foreign frame on its own must not complete the poll. The parser ends idle.
    QTest::newRow("only another command's reply")
        << int(CMD_READ_UNIT_STATE) << 8 << replyOf(CMD_READ_DEVICE_SETUP, QByteArray(33, '\0')) << int(RX_IDLE)
        << QByteArray(8, '\0');
    // The skipping rules are spread over five cases: a late empty reply, an equal-length foreign
    // reply, foreign data made of start bytes, a cut header, and a truncated foreign frame.
    QTest::newRow("late acknowledgement, then the own reply")
        << int(CMD_READ_UNIT_STATE) << 8 << replyOf(GROUP_MUSIC, QByteArray()) + own << int(RX_COMPLETE) << state;
    QTest::newRow("same length, other command, then the own reply")
        << int(CMD_READ_UNIT_STATE) << 8 << replyOf(CMD_CONNECT, QByteArray(8, '\x5A')) + own << int(RX_COMPLETE)
        << state;
    // Data bytes equal to the first start byte must not restart framing inside the foreign frame
    // before the own reply.
    QTest::newRow("late data holding a start byte")
        << int(CMD_READ_UNIT_STATE) << 8 << replyOf(CMD_READ_DEVICE_SETUP, QByteArray(33, '\x44')) + own
        << int(RX_COMPLETE) << state;
    // The stray header stops after 02 01. The row name says the own frame's first start byte is
    // then taken as the command byte, and the parser still recovers the own reply.
    QTest::newRow("header cut short: the own frame starts at the command byte")
        << int(CMD_READ_UNIT_STATE) << 8 << QByteArray::fromHex("4455660201") + own << int(RX_COMPLETE) << state;
    QTest::newRow("probe after a late log-on reply")
        << int(CMD_PROBE) << 0 << replyOf(CMD_CONNECT, state) + replyOf(CMD_PROBE, QByteArray())
        << int(RX_COMPLETE) << QByteArray();
    // chopped(1) drops the last end byte. The row expects RX_IDLE, not the RX_END3 a matching
    // command reaches in "missing last end byte".
    QTest::newRow("late reply missing its last byte, no own reply")
        << int(GROUP_MAIN) << 0 << replyOf(GROUP_MUSIC, QByteArray()).chopped(1) << int(RX_IDLE) << QByteArray();
}

void TestFrames::replyOfAnotherCommandIsSkipped()
{
    QFETCH(int, cmd);
    QFETCH(int, replyLen);
    QFETCH(QByteArray, wire);
    QFETCH(int, endState);
    QFETCH(QByteArray, data);

    ProtocolMessage m;
    m.cmd = static_cast<uint8_t>(cmd);
    m.replyLen = static_cast<uint8_t>(replyLen);
    m.state = RX_IDLE;
    for (char c : wire)
        feedReplyByte(&m, static_cast<unsigned char>(c));

    QCOMPARE(m.state, endState);
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(m.reply), data.size()).toHex(' '), data.toHex(' '));
}

void TestFrames::parserNeverLeavesReplyBuffer()
{
    // A reply claiming 255 bytes against replyLen 255, followed by junk: the
    // stored count stays within the buffer whatever arrives.
    ProtocolMessage m;
    // The awaited command matches the F1 in the header, so the 255 announced data bytes are
    // accepted.
    m.cmd = CMD_READ_PROGRAM_PART;
    m.replyLen = 255;
    const QByteArray head = QByteArray::fromHex("4455660201f1ff");
    for (char c : head)
        feedReplyByte(&m, static_cast<unsigned char>(c));
    // i truncated to unsigned char cycles through 0..255, which includes the marker bytes. So the
    // parser sees both data and stray frame starts.
    for (int i = 0; i < 1000; ++i)
        feedReplyByte(&m, static_cast<unsigned char>(i));
    QVERIFY(m.replyCount <= 255);
    // 255 data bytes are used up by the first 255 junk bytes. From then on the parser must have
    // left RX_DATA.
    QVERIFY(m.state != RX_DATA);
}

// Runs the slots with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestFrames)
#include "test_frames.moc"
