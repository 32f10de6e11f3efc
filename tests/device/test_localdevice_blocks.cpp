// Unit blocks and the PC-side program store of the model.
#include "device/localdevice.h"

#include <QtTest>

#include <cstring>

namespace {
QByteArray statusBytes(CLocalDevice &d)
{
    quint8 raw[STATUS_RECORD_SIZE];
    d.getStatusRecord().toBytes(raw);
    return QByteArray(reinterpret_cast<const char *>(raw), STATUS_RECORD_SIZE);
}

using Pairs = QList<QPair<int, int>>;
}

class TestLocalDeviceBlocks : public QObject
{
    Q_OBJECT

private slots:
    void statusValueMap_data();
    void statusValueMap();
    void statusRecordFields();
    void gainCapsFollowSetupBytes();
    void deviceSetupArea();
    void codeTables();
    void programInfoRows_data();
    void programInfoRows();
    void programPartBounds_data();
    void programPartBounds();
    void spareEntriesAndUnitState();
    void programStoreRoundTrip();
    void programStoreLayout();
    void fourteenBitSplit_data();
    void fourteenBitSplit();
    void programStoreNamesAndValidity();
    void programFileWithoutFile();
};

void TestLocalDeviceBlocks::statusValueMap_data()
{
    QTest::addColumn<Pairs>("writes");   // (status value i, v) in order
    QTest::addColumn<Pairs>("bytes");    // (record byte, expected) after; others stay 0
    QTest::newRow("lock flags low") << Pairs{{0, 0x11}} << Pairs{{0, 0x11}};
    QTest::newRow("product code") << Pairs{{6, 10}} << Pairs{{6, 10}};
    QTest::newRow("7 skips byte 7") << Pairs{{7, 9}} << Pairs{{8, 9}};
    QTest::newRow("18 writes 19") << Pairs{{18, 4}} << Pairs{{19, 4}};
    QTest::newRow("19 ignored") << Pairs{{19, 4}} << Pairs{};
    QTest::newRow("word even then odd") << Pairs{{20, 0x34}, {21, 0x12}} << Pairs{{20, 0x34}, {21, 0x12}};
    // Writing the even index after the odd one leaves byte 21 at zero, so the low byte has to be
    // written first for the pair to hold both halves.
    QTest::newRow("word odd then even") << Pairs{{21, 0x12}, {20, 0x34}} << Pairs{{20, 0x34}};
    // Writes to the odd index of a pair add to the byte instead of replacing it, so two writes of
    // 1 to index 43 leave 2.
    QTest::newRow("odd twice adds twice") << Pairs{{42, 1}, {43, 1}, {43, 1}} << Pairs{{42, 1}, {43, 2}};
    QTest::newRow("44 and 58") << Pairs{{44, 5}, {58, 6}} << Pairs{{44, 5}, {58, 6}};
    QTest::newRow("59 ignored") << Pairs{{59, 1}} << Pairs{};
    QTest::newRow("spdif") << Pairs{{60, 1}} << Pairs{{60, 1}};
    QTest::newRow("61 ignored") << Pairs{{61, 1}} << Pairs{};
    QTest::newRow("255 ignored") << Pairs{{255, 1}} << Pairs{};
}

// Starts from a fresh model so every unlisted byte is zero, applies the writes in row order, then
// compares hex dumps with spaces so a failure shows which byte positions differ.
void TestLocalDeviceBlocks::statusValueMap()
{
    QFETCH(Pairs, writes);
    QFETCH(Pairs, bytes);
    CLocalDevice d;
    for (const auto &w : writes)
        d.setStatusValue(quint8(w.first), quint8(w.second));
    QByteArray expected(STATUS_RECORD_SIZE, '\0');
    for (const auto &b : bytes)
        expected[b.first] = char(b.second);
    QCOMPARE(statusBytes(d).toHex(' '), expected.toHex(' '));
}

// Reads the same kind of writes back through the typed StatusRecord fields: 0x11 and 0xA0 in
// values 0 and 1 set the four lock bits checked as set and leave the other three clear, and values
// 22 and 23 combine low byte first into extWords[1] = 0x5678.
void TestLocalDeviceBlocks::statusRecordFields()
{
    CLocalDevice d;
    d.setStatusValue(0, 0x11);
    d.setStatusValue(1, 0xA0);
    d.setStatusValue(6, 10);
    d.setStatusValue(60, 1);
    d.setStatusValue(22, 0x78);
    d.setStatusValue(23, 0x56);
    const StatusRecord s = d.getStatusRecord();
    QVERIFY(s.lockFlags & LOCK_MIC_VOL);
    QVERIFY(s.lockFlags & LOCK_PROGRAM);
    QVERIFY(s.lockFlags & LOCK_SUB_PARAM);
    QVERIFY(s.lockFlags & LOCK_CENTER_PARAM);
    QVERIFY(!(s.lockFlags & LOCK_MIC_PARAM));
    QVERIFY(!(s.lockFlags & LOCK_MUSIC_VOL));
    QVERIFY(!(s.lockFlags & LOCK_CENTER_VOL));
    QCOMPARE(s.productCode, quint8(10));
    QCOMPARE(s.spdifInput, quint8(1));
    QCOMPARE(s.extWords[1], quint16(0x5678));
}

// Setup bytes 28 and 29 raise the gain cap of channels 0 and 1 above the default of 210, to 210
// plus the byte, for bands 0..6 of both the parametric and the graphic gains. Bands 7 and 8 lie
// outside the cap.
void TestLocalDeviceBlocks::gainCapsFollowSetupBytes()
{
    CLocalDevice d;
    // Without a setup block the cap is 210 (+6 dB).
    d.setBandGain(0, 0, 260, 0);
    QCOMPARE(d.getBandGain(0, 0), 210);

    // loadDeviceSetupByte applies the caps as it stores: byte 28 = 60 lifts channel 0 to 270, so
    // 265 passes, while byte 29 = 40 holds channel 1 at 250.
    d.loadDeviceSetupByte(28, 60);
    d.loadDeviceSetupByte(29, 40);
    for (int ch = 0; ch < 2; ++ch) {
        for (int band = 0; band < 9; ++band) {
            d.setBandGain(ch, band, 265, 0);
            d.loadGeqGain(ch, band, 265);
        }
    }
    QCOMPARE(d.getBandGain(0, 6), 265);
    QCOMPARE(d.getBandGain(1, 6), 250);  // 210 + 40

    // Lowering byte 28 to 30 pulls the channel-0 gains already stored in bands 0..6 down to the
    // new cap of 240 at once, in both gain tables; channel 1 keeps its cap of 250.
    d.loadDeviceSetupByte(28, 30);
    for (int band = 0; band < 7; ++band) {
        QCOMPARE(d.getBandGain(0, band), 240);
        QCOMPARE(d.getGeqGain(0, band), 240);
        QCOMPARE(d.getBandGain(1, band), 250);
        QCOMPARE(d.getGeqGain(1, band), 250);
    }
    for (int ch = 0; ch < 2; ++ch) {
        QCOMPARE(d.getBandGain(ch, 7), 265);
        QCOMPARE(d.getGeqGain(ch, 8), 265);
    }

    // Every gain-storing path ends under the cap; setBandType does not cap.
    d.loadBand(0, 2, 238, 269, 10);
    QCOMPARE(d.getBandGain(0, 2), 240);
    d.setBandPacked(0, 3, PackedBand{238, 262, 10, 0});
    QCOMPARE(d.getBandGain(0, 3), 240);
    d.loadGeqGainNotify(0, 4, 255);
    QCOMPARE(d.getGeqGain(0, 4), 240);
    d.setBandGain(3, 0, 265, 0);  // other channels are not capped
    QCOMPARE(d.getBandGain(3, 0), 265);
    // A raw setDeviceSetupByte stores without re-applying the caps.
    d.setDeviceSetupByte(28, 0);
    // Byte 28 is now 0, which would mean a cap of 210, yet the stored 240 stays because the set
    // form leaves stored gains alone.
    QCOMPARE(d.getBandGain(0, 0), 240);
}

// The model takes a wire block of DEVICE_SETUP_WIRE_SIZE bytes and exposes its first
// DEVICE_SETUP_BLOCK_SIZE bytes as the block. Reads above index 25 return byte 25, so index 29
// yields 26, the value written at position 25.
void TestLocalDeviceBlocks::deviceSetupArea()
{
    CLocalDevice d;
    DeviceSetupData block;
    // Value i + 1 keeps each byte nonzero, so a byte that is dropped or read from the wrong place
    // shows up in the comparisons.
    for (int i = 0; i < DEVICE_SETUP_WIRE_SIZE; ++i)
        block[size_t(i)] = quint8(i + 1);
    d.setDeviceSetupBlock(block);
    const DeviceSetupBlock head = d.getDeviceSetupBlock();
    for (int i = 0; i < DEVICE_SETUP_BLOCK_SIZE; ++i)
        QCOMPARE(head[size_t(i)], quint8(i + 1));

    QCOMPARE(d.getDeviceSetupByte(24), quint8(25));
    QCOMPARE(d.getDeviceSetupByte(29), quint8(26));  // above 25 reads byte 25
    QCOMPARE(d.getDeviceSetupByte(255), quint8(26));

    d.loadDeviceSetupByte(40, 5);   // taken as byte 33, the spare byte
    d.setDeviceSetupByte(34, 9);    // beyond the area: dropped
    d.setDeviceSetupByte(200, 9);
    // The block must be unchanged after those three writes: byte 33 lies outside the compared
    // block, and indexes 34 and above are dropped.
    QCOMPARE(d.getDeviceSetupBlock(), head);
    d.setDeviceSetupByte(3, 77);
    QCOMPARE(d.getDeviceSetupByte(3), quint8(77));
}

// The IR table is written into a larger IrCodeArea: its IR_CODE_TABLE_SIZE bytes come back as
// given and the rest of the area reads zero. The RS-232 table comes back whole.
void TestLocalDeviceBlocks::codeTables()
{
    CLocalDevice d;
    IrCodeTable ir;
    for (size_t i = 0; i < ir.size(); ++i)
        ir[i] = quint8(0x80 + i);
    d.setIrCodeTable(ir);
    const IrCodeArea area = d.getIrCodeTable();
    QVERIFY(std::equal(ir.begin(), ir.end(), area.begin()));
    for (size_t i = IR_CODE_TABLE_SIZE; i < area.size(); ++i)
        QCOMPARE(area[i], quint8(0));

    Rs232CodeTable rs;
    for (size_t i = 0; i < rs.size(); ++i)
        rs[i] = quint8(255 - i);
    d.setRs232CodeTable(rs);
    QCOMPARE(d.getRs232CodeTable(), rs);
}

// Info rows cover programs 0..48 and indexes 0..20. Program numbers above 48 fold onto row 48 and
// indexes above 20 onto index 20, so a write to (55, 30) reads back at (48, 20).
void TestLocalDeviceBlocks::programInfoRows_data()
{
    QTest::addColumn<int>("prog");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("sameAsProg");
    QTest::addColumn<int>("sameAsIndex");
    QTest::newRow("preset 45 has its own row") << 45 << 2 << 45 << 2;
    QTest::newRow("program 48") << 48 << 16 << 48 << 16;
    QTest::newRow("beyond 48 shares the last row") << 55 << 30 << 48 << 20;
    QTest::newRow("index above 20") << 3 << 25 << 3 << 20;
}

// Seeds index 2 of every row with its own program number before the probed write, so a write that
// leaked into another row would show there.
void TestLocalDeviceBlocks::programInfoRows()
{
    QFETCH(int, prog);
    QFETCH(int, index);
    QFETCH(int, sameAsProg);
    QFETCH(int, sameAsIndex);
    CLocalDevice d;
    for (int p = 0; p < PROGRAM_INFO_ROWS; ++p)
        d.setProgramInfoByte(p, 2, quint8(p));
    d.setProgramInfoByte(prog, index, 0xA7);
    QCOMPARE(d.getProgramInfoByte(sameAsProg, sameAsIndex), quint8(0xA7));
    // Neighbouring program numbers keep their own names.
    if (index != 2) {
        for (int p = 40; p < PROGRAM_INFO_ROWS; ++p)
            QCOMPARE(d.getProgramInfoByte(p, 2), quint8(p));
    }
    // A negative program number is dropped on write and reads back as 0.
    d.setProgramInfoByte(-1, 0, 1);  // ignored
    QCOMPARE(d.getProgramInfoByte(-1, 0), quint8(0));
}

// Each of programs 0..159 holds five parts of 64 bytes. Program 159, part 4, byte 63 is the last
// slot; program 160 and above, part 5 and above, and byte 64 and above are rejected.
void TestLocalDeviceBlocks::programPartBounds_data()
{
    QTest::addColumn<int>("prog");
    QTest::addColumn<int>("part");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("stored");
    QTest::newRow("program 3, part 2, byte 10") << 3 << 2 << 10 << true;
    QTest::newRow("last slot") << 159 << 4 << 63 << true;
    QTest::newRow("program 160") << 160 << 0 << 0 << false;
    QTest::newRow("program 200") << 200 << 1 << 5 << false;
    QTest::newRow("part 5") << 3 << 5 << 0 << false;
    QTest::newRow("part 7") << 3 << 7 << 10 << false;
    QTest::newRow("byte 64") << 3 << 2 << 64 << false;
    QTest::newRow("byte 255") << 0 << 4 << 255 << false;
}

// Takes getLastProgramImage(0) before and after the write. A stored byte appears there at offset
// 64 * part + index (part 2, byte 10 gives offset 138) and is the one byte that changes.
void TestLocalDeviceBlocks::programPartBounds()
{
    QFETCH(int, prog);
    QFETCH(int, part);
    QFETCH(int, index);
    QFETCH(bool, stored);
    CLocalDevice d;
    const ProgramImageBytes before = d.getLastProgramImage(0);
    d.setProgramPartByte(quint8(prog), quint8(part), quint8(index), 0x41);
    const ProgramImageBytes after = d.getLastProgramImage(0);

    ProgramPartData out;
    // Pre-filling with 0x99 tells a copy apart from no copy: an addressable part overwrites every
    // byte with the blank 0x20, a rejected one leaves 0x99.
    out.fill(0x99);
    d.getProgramPart(quint8(prog), quint8(part), out);
    if (stored) {
        QCOMPARE(out[size_t(index)], quint8(0x41));
        QCOMPARE(after[size_t(64 * part + index)], quint8(0x41));
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i)
            changed += after[i] != before[i];
        QCOMPARE(changed, 1);
    } else {
        QCOMPARE(after, before);
        // An addressable part is copied out unchanged (still blank); a
        // missing one copies nothing.
        const bool addressable = prog < UNIT_PROGRAM_COUNT && part < PROGRAM_PART_COUNT;
        for (quint8 b : out)
            QCOMPARE(b, quint8(addressable ? 0x20 : 0x99));
    }
}

// setSpareEntry accepts index 40 and drops 41. getSpareEntry appends SPARE_ENTRY_SIZE bytes to the
// array it is given, so the entry starts after the leading "x", and index 41 appends nothing.
void TestLocalDeviceBlocks::spareEntriesAndUnitState()
{
    CLocalDevice d;
    SpareEntry e;
    for (size_t i = 0; i < e.size(); ++i)
        e[i] = quint8(i + 1);
    d.setSpareEntry(40, e);
    d.setSpareEntry(41, e);  // beyond the table: dropped
    QByteArray out("x");
    d.getSpareEntry(40, out);
    QCOMPARE(out.size(), 1 + SPARE_ENTRY_SIZE);
    QCOMPARE(out.mid(1), QByteArray(reinterpret_cast<const char *>(e.data()), SPARE_ENTRY_SIZE));
    d.getSpareEntry(41, out);
    QCOMPARE(out.size(), 1 + SPARE_ENTRY_SIZE);

    // Unit state bytes accept index 7 and drop 8 and -1, so a read of 8 returns 0.
    d.setUnitStateByte(7, 3);
    d.setUnitStateByte(8, 4);
    d.setUnitStateByte(-1, 4);
    QCOMPARE(d.getUnitStateByte(7), 3);
    QCOMPARE(d.getUnitStateByte(8), 0);
    d.clearUnitStateByte(7);
    QCOMPARE(d.getUnitStateByte(7), 0);
}

// Fills each field of channel 1, saves it to store 3, scrambles the live state, reloads, and
// checks which fields came back. Parametric bands 0..4 and the filter, limiter and output fields
// return. Band 5's gain, band 6, the graphic gains and the eq mode and bypass keep their post-save
// values.
void TestLocalDeviceBlocks::programStoreRoundTrip()
{
    CLocalDevice d;
    d.loadDeviceSetupByte(29, 60);  // let music gains reach 270
    for (int b = 0; b < 7; ++b) {
        d.setBandType(1, b, b % 3);
        d.setBandFreq(1, b, 100 + b);
        d.setBandGain(1, b, 160 + b, 0);
        d.setBandQ(1, b, quint8(20 + b));
        d.setBandBypass(1, b, b % 2);
        d.loadGeqGain(1, b, 170);
    }
    d.setHPFFreq(1, 300);
    d.loadHPFType(1, 4);
    d.setLPFFreq(1, 390);
    d.setLPFType(1, 3);
    d.setLimitThr(1, 1);
    d.setLimitAtt(1, 2);
    d.setLimitHold(1, 3);
    d.setLimitRel(1, 4);
    d.setOutGain(1, 5);
    d.setOutPhase(1, 1);
    d.setOutDelay(1, 1000);
    d.setOutSource(1, 2);
    d.setOutChName(1, 7);
    d.setOutMute(1, 1);
    d.loadEqMode(1, 1);
    d.loadEqBypass(1, 1);
    d.setInputLink(1);
    // saveProgram copies the live state into store 3 under the given name; the resets below change
    // only the live copy.
    d.saveProgram(3, toProgramName("Hall"));

    d.resetChannel(1);
    d.resetChannelEq(1);
    // A restore of band 5 would overwrite this 190, so the check near the end shows band 5's gain
    // is not part of the program.
    d.setBandGain(1, 5, 190, 0);
    d.loadEqMode(1, 0);
    d.loadEqBypass(1, 0);
    d.setInputLink(0);
    d.loadProgram(3);

    for (int b = 0; b < 5; ++b) {
        QCOMPARE(d.getBandFreq(1, b), 100 + b);
        QCOMPARE(d.getBandGain(1, b), 160 + b);
        QCOMPARE(d.getBandQ(1, b), 20 + b);
        QCOMPARE(d.getBandType(1, b), b % 3);
        QCOMPARE(d.getBandBypass(1, b), b % 2);
    }
    // getHPFType on channel 1 does not report the stored type, so the check reads the store's
    // chunk for channel 1's filter fields.
    ProgramChunk hpf{};
    d.getProgramChunk(3, 4 * 1 + 2, hpf);
    QCOMPARE(hpf[6], quint8(4));  // the stored high-pass type came back too
    QCOMPARE(d.getHPFFreq(1), 300);
    QCOMPARE(d.getLPFFreq(1), 390);
    QCOMPARE(d.getLimitThr(1), 1);
    QCOMPARE(d.getLimitAtt(1), 2);
    QCOMPARE(d.getLimitHold(1), 3);
    QCOMPARE(d.getLimitRel(1), 4);
    QCOMPARE(d.getOutGain(1), 5);
    QCOMPARE(d.getOutPhase(1), 1);
    QCOMPARE(d.getOutDelay(1), 1000);
    QCOMPARE(d.getOutSource(1), 2);
    QCOMPARE(d.getOutChName(1), 7);
    QCOMPARE(d.getOutMute(1), 1);
    QCOMPARE(d.getInputLink(), quint8(1));

    // Not part of a stored program.
    QCOMPARE(d.getBandGain(1, 5), 190);
    QCOMPARE(d.getBandFreq(1, 6), 346);
    QCOMPARE(d.getGeqGain(1, 0), 150);
    QCOMPARE(d.getEqMode(1), quint8(0));
    QCOMPARE(d.getEqBypass(1), quint8(0));
}

// Each channel fills chunks numbered 4 * channel + k, and chunk k starts at channel byte 16 * k.
// Bands take six bytes each from the channel start. Values are split into two 7-bit bytes, high =
// v / 128 and low = v % 128.
void TestLocalDeviceBlocks::programStoreLayout()
{
    CLocalDevice d;
    d.setBandFreq(0, 0, 300);
    d.setBandGain(0, 0, 200, 0);
    d.setBandType(2, 4, 2);
    d.setBandBypass(2, 4, 1);
    d.setHPFFreq(2, 300);
    d.setLink(1);
    d.saveProgram(5, toProgramName("x"));

    ProgramChunk c{};
    d.getProgramChunk(5, 0, c);  // channel 0, band 0
    QCOMPARE(c[0], quint8(2));   // 300 = 2 * 128 + 44
    QCOMPARE(c[1], quint8(44));
    QCOMPARE(c[2], quint8(1));   // 200 = 1 * 128 + 72
    QCOMPARE(c[3], quint8(72));
    d.getProgramChunk(5, 4 * 2 + 1, c);  // channel 2, band 4 at bytes 24..29
    // Byte 29 is band 4's sixth byte: 0x12 holds type 2 in the low bits and the bypass as 0x10.
    QCOMPARE(c[24 - 16 + 5], quint8(0x12));
    QCOMPARE(c[14], quint8(0));  // bytes 30 and 31 stay 0
    QCOMPARE(c[15], quint8(0));
    d.getProgramChunk(5, 4 * 2 + 2, c);
    // Channel 2's high-pass frequency sits at bytes 4 and 5 of its third chunk, split as 300 = 2 *
    // 128 + 44.
    QCOMPARE(c[4], quint8(2));
    QCOMPARE(c[5], quint8(44));
    d.getProgramChunk(5, PROGRAM_FLAGS_CHUNK, c);
    QCOMPARE(c[PROGRAM_FLAG_LINK], quint8(1));
    QCOMPARE(c[PROGRAM_FLAG_VALID], PROGRAM_VALID_MARK);

    // loadProgram brings back link and linkMode with the channels.
    c[PROGRAM_FLAG_LINK_MODE] = 1;
    // Writing the flags chunk changes only the stored program; the live link mode changes when
    // loadProgram reads it back.
    d.setProgramChunk(5, PROGRAM_FLAGS_CHUNK, c);
    d.setLink(0);
    d.loadProgram(5);
    QCOMPARE(d.getLink(), 1);
    // Under link mode 1, channel 5 pairs with 2, unlike mode 0, which pairs 0 with 2 and 1 with 3.
    QCOMPARE(d.linkedChannel(5), 2);
}

// A stored value keeps only 14 bits, as a high byte (v >> 7) & 127 and a low byte v & 127. So
// 16384 wraps to 0, and 20000 becomes 20000 - 16384 = 3616 = 28 * 128 + 32.
void TestLocalDeviceBlocks::fourteenBitSplit_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("back");
    QTest::newRow("300") << 300 << 2 << 44 << 300;
    QTest::newRow("largest 14-bit") << 16383 << 127 << 127 << 16383;
    QTest::newRow("16384 wraps") << 16384 << 0 << 0 << 0;
    QTest::newRow("20000 keeps 14 bits") << 20000 << 28 << 32 << 3616;
}

// Uses channel 1's output delay, held at bytes 2 and 3 of chunk 4 * 1 + 2. Zeroing the live value
// before the reload means the result can only come from the store.
void TestLocalDeviceBlocks::fourteenBitSplit()
{
    QFETCH(int, value);
    QFETCH(int, high);
    QFETCH(int, low);
    QFETCH(int, back);
    CLocalDevice d;
    d.setOutDelay(1, value);
    d.saveProgram(2, blankProgramName());
    ProgramChunk c{};
    d.getProgramChunk(2, 4 * 1 + 2, c);
    QCOMPARE(int(c[2]), high);
    QCOMPARE(int(c[3]), low);
    d.setOutDelay(1, 0);
    d.loadProgram(2);
    QCOMPARE(d.getOutDelay(1), back);
}

// An unused store reads as the blank name and a name chunk of spaces. deleteProgram clears the
// valid flag and makes getProgramName report blank, but it leaves the name bytes in the chunk.
void TestLocalDeviceBlocks::programStoreNamesAndValidity()
{
    CLocalDevice d;
    ProgramName name;
    ProgramChunk c{};
    d.getProgramName(1, name);
    QCOMPARE(name, blankProgramName());
    d.getProgramChunk(1, PROGRAM_NAME_CHUNK, c);
    QVERIFY(std::all_of(c.begin(), c.end(), [](quint8 b) { return b == ' '; }));

    const ProgramName hall = toProgramName("Hall 3");
    d.saveProgram(3, hall);
    QVERIFY(d.isProgramValid(3));
    d.getProgramName(3, name);
    QCOMPARE(name, hall);

    d.deleteProgram(3);
    QVERIFY(!d.isProgramValid(3));
    d.getProgramName(3, name);
    QCOMPARE(name, blankProgramName());
    d.getProgramChunk(3, PROGRAM_NAME_CHUNK, c);
    QVERIFY(std::memcmp(c.data(), hall.data(), PROGRAM_NAME_SIZE) == 0);  // data kept

    // loadProgram ignores the valid marker and fills the current name.
    d.loadProgram(3);
    // storeProgramName writes the model's current name, here the one loaded from store 3, into
    // store 4's name chunk.
    d.storeProgramName(4);
    d.getProgramChunk(4, PROGRAM_NAME_CHUNK, c);
    QVERIFY(std::memcmp(c.data(), hall.data(), PROGRAM_NAME_SIZE) == 0);

    // Out-of-range store numbers change nothing.
    d.saveProgram(18, hall);
    d.setProgramName(-1, hall);
    QVERIFY(!d.isProgramValid(18));
    d.getProgramName(18, name);
    QCOMPARE(name, blankProgramName());
}

// With no file behind the model, openProgramFile still returns true, while every read or write
// reports failure; closeProgramFile is then called regardless.
void TestLocalDeviceBlocks::programFileWithoutFile()
{
    CLocalDevice d;
    QVERIFY(d.openProgramFile(QStringLiteral("/tmp/none.agf"), 1));  // opens nothing
    QVERIFY(!d.writeAllProgramsToFile());
    QVERIFY(!d.readAllProgramsFromFile());
    QVERIFY(!d.writeProgramToFile(1));
    QVERIFY(!d.readProgramFromFile(1));
    QVERIFY(!d.writeChunk(1, 0));
    QVERIFY(!d.readChunk(1, 0));
    d.closeProgramFile();
}

QTEST_GUILESS_MAIN(TestLocalDeviceBlocks)
#include "test_localdevice_blocks.moc"
