// Channel records of the model: clamps, packed bands, broadcasts and the value
// an observer reads inside its callback, linked copies.
#include "device/localdevice.h"
#include "device/idispwidget.h"

#include <QtTest>

#include <functional>
#include <map>

namespace {

// Records each refresh with the value the probe reads from the model at that
// moment.
struct Probe : IDISPWIDGET
{
    // Appends cmd and both arguments flat, three ints per call. When a reader is set, it also
    // records what the model returns at that moment, which shows whether the new value was stored
    // before the broadcast.
    void refresh(int cmd, int arg1, int arg2) override
    {
        codes << cmd << arg1 << arg2;
        if (read)
            seen << read();
    }
    void timeOut() override {}
    QList<int> codes;
    QList<int> seen;
    // May stay empty, and the probe then collects codes only.
    std::function<int()> read;
};

// Link mode is set only through a stored program: writes a flags chunk with the current link and
// the wanted mode into store 9, then loads that store.
void setLinkMode(CLocalDevice &d, int mode)
{
    ProgramChunk flags{};
    flags[PROGRAM_FLAG_LINK] = quint8(d.getLink());
    flags[PROGRAM_FLAG_LINK_MODE] = quint8(mode);
    d.setProgramChunk(9, PROGRAM_FLAGS_CHUNK, flags);
    d.loadProgram(9);
}

// Pairs an action with a read of the field it changes, so one table row drives both the broadcast
// check and the value read inside the callback.
struct Op
{
    std::function<void(CLocalDevice &)> apply;
    std::function<int(CLocalDevice &)> read;
};

// Built once, on first call, as a function-local static. broadcasts() looks rows up with at, which
// throws on a name missing from the table.
const std::map<QString, Op> &ops()
{
    static const std::map<QString, Op> table = {
        {"setHPFFreq", {[](CLocalDevice &d) { d.setHPFFreq(2, 120); },
                        [](CLocalDevice &d) { return d.getHPFFreq(2); }}},
        {"setLPFFreq", {[](CLocalDevice &d) { d.setLPFFreq(1, 30); },
                        [](CLocalDevice &d) { return d.getLPFFreq(1); }}},
        {"loadLPFFreq", {[](CLocalDevice &d) { d.loadLPFFreq(4, 31); },
                         [](CLocalDevice &d) { return d.getLPFFreq(4); }}},
        {"setHPFType", {[](CLocalDevice &d) { d.setHPFType(2, 5); },
                        [](CLocalDevice &d) { return d.getHPFType(2); }}},
        {"setLPFType", {[](CLocalDevice &d) { d.setLPFType(2, 4); },
                        [](CLocalDevice &d) { return d.getLPFType(2); }}},
        {"loadLPFType", {[](CLocalDevice &d) { d.loadLPFType(2, 3); },
                         [](CLocalDevice &d) { return d.getLPFType(2); }}},
        {"loadHPFFreq", {[](CLocalDevice &d) { d.loadHPFFreq(2, 300); },
                         [](CLocalDevice &d) { return d.getHPFFreq(2); }}},
        {"setBandType", {[](CLocalDevice &d) { d.setBandType(3, 2, 1); },
                         [](CLocalDevice &d) { return d.getBandType(3, 2); }}},
        {"loadGeqGainNotify", {[](CLocalDevice &d) { d.loadGeqGainNotify(3, 1, 160); },
                               [](CLocalDevice &d) { return d.getGeqGain(3, 1); }}},
        {"loadBandPacked", {[](CLocalDevice &d) { d.loadBandPacked(3, 0, PackedBand{300, 160, 12, 2}); },
                            [](CLocalDevice &d) { return d.getBandFreq(3, 0); }}},
        {"resetChannelEq", {[](CLocalDevice &d) { d.resetChannelEq(2); },
                            [](CLocalDevice &d) { return d.getBandFreq(2, 0); }}},
        {"setBandQ", {[](CLocalDevice &d) { d.setBandQ(0, 3, 20); },
                      [](CLocalDevice &d) { return d.getBandQ(0, 3); }}},
        {"setBandGain", {[](CLocalDevice &d) { d.setBandGain(3, 0, 180, 0); },
                         [](CLocalDevice &d) { return d.getBandGain(3, 0); }}},
        {"setBandBypass", {[](CLocalDevice &d) { d.setBandBypass(3, 0, 1); },
                           [](CLocalDevice &d) { return d.getBandBypass(3, 0); }}},
        {"loadBand", {[](CLocalDevice &d) { d.loadBand(3, 0, 100, 170, 5); },
                      [](CLocalDevice &d) { return d.getBandGain(3, 0); }}},
        {"loadHPFType", {[](CLocalDevice &d) { d.loadHPFType(2, 9); },
                         [](CLocalDevice &d) { return d.getHPFType(2); }}},
    };
    return table;
}

} // namespace

class TestLocalDeviceEq : public QObject
{
    Q_OBJECT

private slots:
    void setBandFreqClamp_data();
    void setBandFreqClamp();
    void setBandTypeResets_data();
    void setBandTypeResets();
    void setBandGainTarget_data();
    void setBandGainTarget();
    void setBandPackedCaps_data();
    void setBandPackedCaps();
    void getBandPackedBytes();
    void crossoverClampsAndTypes();
    void broadcasts_data();
    void broadcasts();
    void linkedCopies();
    void outOfRangeIndexesAreIgnored();
};

// Shelf types clamp the frequency index by channel. Type 1 caps it at 382 on channel 1 and at 238
// on channel 2; type 2 raises it to at least 65 on channel 1 and 238 on channel 2. Types 0 and 3
// store the index as given.
void TestLocalDeviceEq::setBandFreqClamp_data()
{
    QTest::addColumn<int>("ch");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("stored");
    QTest::newRow("shelf 1, music, capped") << 1 << 1 << 390 << 382;
    QTest::newRow("shelf 1, music, below cap") << 1 << 1 << 100 << 100;
    QTest::newRow("shelf 1, sub, capped") << 2 << 1 << 300 << 238;
    QTest::newRow("shelf 2, music, raised") << 1 << 2 << 10 << 65;
    QTest::newRow("shelf 2, music, above floor") << 1 << 2 << 390 << 390;
    QTest::newRow("shelf 2, sub, raised") << 2 << 2 << 100 << 238;
    QTest::newRow("peak, any index") << 1 << 0 << 394 << 394;
    QTest::newRow("peak, low index") << 2 << 0 << 3 << 3;
    QTest::newRow("type 3, no clamp") << 0 << 3 << 1000 << 1000;
}

// setBandFreq returns the value it stored, so the return and the getter are both checked. loadBand
// is then held to the same result, with an arbitrary gain and Q.
void TestLocalDeviceEq::setBandFreqClamp()
{
    QFETCH(int, ch);
    QFETCH(int, type);
    QFETCH(int, index);
    QFETCH(int, stored);
    CLocalDevice d;
    d.setBandType(ch, 4, type);
    QCOMPARE(d.setBandFreq(ch, 4, index), stored);
    QCOMPARE(d.getBandFreq(ch, 4), stored);
    // loadBand clamps the same way, by the band's current type.
    d.loadBand(ch, 4, index, 150, 7);
    QCOMPARE(d.getBandFreq(ch, 4), stored);
}

// setBandType resets the gain to 150 for each type tested. Types 0..2 also reset the frequency to
// 238, and the peak type resets Q to 10 while the others keep 25.
void TestLocalDeviceEq::setBandTypeResets_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("q");
    QTest::newRow("peak") << 0 << 238 << 10;
    QTest::newRow("low shelf") << 1 << 238 << 25;
    QTest::newRow("high shelf") << 2 << 238 << 25;
    QTest::newRow("other type") << 3 << 300 << 25;
}

// Starts channel 3, band 1 at frequency 300, Q 25 and gain 200 so each reset shows as a changed
// value.
void TestLocalDeviceEq::setBandTypeResets()
{
    QFETCH(int, type);
    QFETCH(int, freq);
    QFETCH(int, q);
    CLocalDevice d;
    d.setBandFreq(3, 1, 300);
    d.setBandQ(3, 1, 25);
    d.setBandGain(3, 1, 200, 0);
    d.setBandType(3, 1, type);
    QCOMPARE(d.getBandType(3, 1), type);
    QCOMPARE(d.getBandGain(3, 1), 150);
    QCOMPARE(d.getBandFreq(3, 1), freq);
    QCOMPARE(d.getBandQ(3, 1), q);
}

// An isGeq of exactly 1 writes only the graphic gain and leaves the parametric gain at its default
// 150; 0 and 2 write the parametric gain. Both targets cap at 270, and the parametric side keeps
// -20.
void TestLocalDeviceEq::setBandGainTarget_data()
{
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("isGeq");
    QTest::addColumn<int>("peq");
    QTest::addColumn<int>("geq");
    QTest::newRow("peq capped") << 400 << 0 << 270 << 0;
    QTest::newRow("peq no lower bound") << -20 << 0 << -20 << 0;
    QTest::newRow("geq only") << 180 << 1 << 150 << 180;
    QTest::newRow("geq capped") << 999 << 1 << 150 << 270;
    QTest::newRow("isGeq 2 is peq") << 180 << 2 << 180 << 0;
}

void TestLocalDeviceEq::setBandGainTarget()
{
    QFETCH(int, gain);
    QFETCH(int, isGeq);
    QFETCH(int, peq);
    QFETCH(int, geq);
    CLocalDevice d;  // channel 3, band 0 has no gain cap beyond 270
    d.setBandGain(3, 0, gain, quint8(isGeq));
    QCOMPARE(d.getBandGain(3, 0), peq);
    QCOMPARE(d.getGeqGain(3, 0), geq);
}

// typeFlags holds the type in its low bits and the bypass in bit 4, so 0x12 is type 2 bypassed. A
// type of 7 becomes 0, and 0xE1 gives type 1 unbypassed. Frequency caps at 394, gain at 270 and Q
// at 39.
void TestLocalDeviceEq::setBandPackedCaps_data()
{
    QTest::addColumn<int>("freq");
    QTest::addColumn<int>("gain");
    QTest::addColumn<int>("q");
    QTest::addColumn<int>("typeFlags");
    QTest::addColumn<int>("storedFreq");
    QTest::addColumn<int>("storedGain");
    QTest::addColumn<int>("storedQ");
    QTest::addColumn<int>("storedType");
    QTest::addColumn<int>("storedBypass");
    QTest::newRow("plain") << 238 << 150 << 10 << 0x01 << 238 << 150 << 10 << 1 << 0;
    QTest::newRow("frequency capped") << 500 << 150 << 10 << 0 << 394 << 150 << 10 << 0 << 0;
    QTest::newRow("gain capped") << 238 << 400 << 10 << 0 << 238 << 270 << 10 << 0 << 0;
    QTest::newRow("q capped, gain as packed") << 238 << 163 << 50 << 0 << 238 << 163 << 39 << 0 << 0;
    QTest::newRow("type 2 with bypass") << 238 << 150 << 10 << 0x12 << 238 << 150 << 10 << 2 << 1;
    QTest::newRow("type 7 becomes 0") << 238 << 150 << 10 << 0x07 << 238 << 150 << 10 << 0 << 0;
    QTest::newRow("type 3 kept") << 238 << 150 << 10 << 0x13 << 238 << 150 << 10 << 3 << 1;
    QTest::newRow("upper bits ignored") << 238 << 150 << 10 << 0xE1 << 238 << 150 << 10 << 1 << 0;
}

void TestLocalDeviceEq::setBandPackedCaps()
{
    QFETCH(int, freq);
    QFETCH(int, gain);
    QFETCH(int, q);
    QFETCH(int, typeFlags);
    CLocalDevice d;
    d.setBandPacked(3, 5, PackedBand{quint16(freq), quint16(gain), quint8(q), quint8(typeFlags)});
    QTEST(d.getBandFreq(3, 5), "storedFreq");
    QTEST(d.getBandGain(3, 5), "storedGain");
    QTEST(d.getBandQ(3, 5), "storedQ");
    QTEST(d.getBandType(3, 5), "storedType");
    QTEST(d.getBandBypass(3, 5), "storedBypass");
}

// The packed form is six bytes: frequency index little-endian, gain little-endian, Q, then the
// type with 0x10 for bypass. After setBandType's reset this gives 238 = 0xEE, 150 = 0x96, Q 10 =
// 0x0A and type 1 bypassed = 0x11.
void TestLocalDeviceEq::getBandPackedBytes()
{
    CLocalDevice d;
    d.setBandType(1, 2, 1);
    d.setBandQ(1, 2, 10);
    d.setBandBypass(1, 2, 1);
    quint8 bytes[6];
    d.getBandPacked(1, 2).toBytes(bytes);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 6), QByteArray("\xEE\x00\x96\x00\x0A\x11", 6));

    // Bypass counts only when exactly 1; the index is split little-endian.
    d.setBandBypass(1, 2, 2);
    d.setBandType(1, 2, 0);
    // 300 = 0x012C packs as 2C 01; the bypass value 2 leaves the flag byte at 0x00.
    d.setBandFreq(1, 2, 300);
    d.getBandPacked(1, 2).toBytes(bytes);
    QCOMPARE(QByteArray(reinterpret_cast<char *>(bytes), 6), QByteArray("\x2C\x01\x96\x00\x0A\x00", 6));
    QCOMPARE(PackedBand::fromBytes(bytes).freq, quint16(300));
}

void TestLocalDeviceEq::crossoverClampsAndTypes()
{
    CLocalDevice d;
    d.loadHPFFreq(2, 300);
    QCOMPARE(d.getHPFFreq(2), 238);
    d.loadHPFFreq(1, 300);
    QCOMPARE(d.getHPFFreq(1), 300);
    d.setHPFFreq(2, 300);  // the set form does not clamp
    QCOMPARE(d.getHPFFreq(2), 300);

    // Only the subwoofer reports its stored slope types.
    d.loadHPFType(1, 6);
    d.setLPFType(1, 6);
    QCOMPARE(d.getHPFType(1), 1);
    QCOMPARE(d.getLPFType(1), 0);
    d.loadHPFType(2, 6);
    d.setLPFType(2, 5);
    QCOMPARE(d.getHPFType(2), 6);
    QCOMPARE(d.getLPFType(2), 5);

    // Selectors 0 and 1 set the two eq flags of channel 1 to 1; selector 2 on channel 4 leaves
    // both at 0.
    d.setEqState(0, 1, 1);
    d.setEqState(1, 1, 1);
    d.setEqState(2, 4, 1);
    QCOMPARE(d.getEqBypass(1), quint8(1));
    QCOMPARE(d.getEqMode(1), quint8(1));
    QCOMPARE(d.getEqBypass(4), quint8(0));
    QCOMPARE(d.getEqMode(4), quint8(0));
}

// Each row names an ops() entry, the flat (cmd, arg1, arg2) triples the probe must record, and the
// value the read must return inside every callback. Ops that broadcast nothing, including setBandQ
// while unlinked, expect an empty list.
void TestLocalDeviceEq::broadcasts_data()
{
    QTest::addColumn<QString>("op");
    QTest::addColumn<QList<int>>("codes");  // cmd, arg1, arg2 per broadcast
    QTest::addColumn<int>("seen");          // value read inside each callback
    QTest::newRow("setHPFFreq") << "setHPFFreq" << QList<int>{230, 2, 0} << 120;
    QTest::newRow("setLPFFreq") << "setLPFFreq" << QList<int>{232, 1, 0} << 30;
    QTest::newRow("loadLPFFreq") << "loadLPFFreq" << QList<int>{232, 4, 0} << 31;
    // The set forms of the filter types send a second code, 236, after their own; the load forms
    // send only the first.
    QTest::newRow("setHPFType") << "setHPFType" << QList<int>{231, 2, 0, 236, 2, 0} << 5;
    QTest::newRow("setLPFType") << "setLPFType" << QList<int>{233, 2, 0, 236, 2, 0} << 4;
    QTest::newRow("loadLPFType") << "loadLPFType" << QList<int>{233, 2, 0} << 3;
    QTest::newRow("setBandType") << "setBandType" << QList<int>{229, 0, 0} << 1;
    QTest::newRow("loadGeqGainNotify") << "loadGeqGainNotify" << QList<int>{229, 0, 0} << 160;
    QTest::newRow("loadBandPacked") << "loadBandPacked" << QList<int>{229, 0, 0} << 300;
    QTest::newRow("resetChannelEq(2)") << "resetChannelEq" << QList<int>{224, 2, 0} << 238;
    QTest::newRow("setBandQ unlinked") << "setBandQ" << QList<int>{} << 0;
    QTest::newRow("setBandGain") << "setBandGain" << QList<int>{} << 0;
    QTest::newRow("setBandBypass") << "setBandBypass" << QList<int>{} << 0;
    QTest::newRow("loadBand") << "loadBand" << QList<int>{} << 0;
    QTest::newRow("loadHPFFreq") << "loadHPFFreq" << QList<int>{} << 0;
    QTest::newRow("loadHPFType") << "loadHPFType" << QList<int>{} << 0;
}

// The read lambda captures the model by reference and runs inside refresh, so seen holds what the
// model stores during the call. The probe is removed before the checks, so nothing later adds
// codes.
void TestLocalDeviceEq::broadcasts()
{
    QFETCH(QString, op);
    QFETCH(QList<int>, codes);
    QFETCH(int, seen);
    CLocalDevice d;
    const Op &o = ops().at(op);
    Probe p;
    p.read = [&] { return o.read(d); };
    d.addDispWidget(&p);
    o.apply(d);
    d.removeDispWidget(&p);
    QCOMPARE(p.codes, codes);
    // Rows without broadcasts leave seen empty, so for them only the codes are checked.
    for (int v : p.seen)
        QCOMPARE(v, seen);
}

// While unlinked, setOutGain and setBandQ change channel 0 alone. After setLink(1) in mode 0,
// channel 0's gain, phase, delay, source and band Q copy to 2, and channel 1's limiter copies to
// 3. Mute, name and band frequency stay apart, and only the linked setBandQ broadcasts.
void TestLocalDeviceEq::linkedCopies()
{
    CLocalDevice d;
    Probe p;
    d.addDispWidget(&p);

    // Unlinked: nothing is copied and setBandQ raises nothing.
    d.setOutGain(0, 90);
    d.setBandQ(0, 3, 20);
    // The partner still holds the defaults, output gain 80 and Q 10, so nothing was copied.
    QCOMPARE(d.getOutGain(2), 80);
    QCOMPARE(d.getBandQ(2, 3), 10);
    QVERIFY(p.codes.isEmpty());

    d.setLink(1);  // linkMode 0: 0<->2, 1<->3
    d.setOutGain(0, 91);
    d.setOutPhase(0, 1);
    d.setOutDelay(0, 500);
    d.setOutSource(0, 3);
    d.setLimitThr(1, 40);
    d.setLimitAtt(1, 41);
    d.setLimitHold(1, 42);
    d.setLimitRel(1, 43);
    d.setOutMute(0, 1);      // not linked
    d.setOutChName(0, 9);    // not linked
    d.setBandFreq(0, 3, 100);  // not linked
    d.setBandQ(0, 3, 21);
    QCOMPARE(d.getOutGain(2), 91);
    QCOMPARE(d.getOutPhase(2), 1);
    QCOMPARE(d.getOutDelay(2), 500);
    QCOMPARE(d.getOutSource(2), 3);
    QCOMPARE(d.getLimitThr(3), 40);
    QCOMPARE(d.getLimitAtt(3), 41);
    QCOMPARE(d.getLimitHold(3), 42);
    QCOMPARE(d.getLimitRel(3), 43);
    QCOMPARE(d.getOutMute(2), 0);
    QCOMPARE(d.getOutChName(2), 0);
    QCOMPARE(d.getBandFreq(2, 3), 238);
    QCOMPARE(d.getBandQ(2, 3), 21);
    QCOMPARE(p.codes, (QList<int>{229, 0, 0}));

    // A channel without partner: stored, not copied, nothing raised.
    p.codes.clear();
    // Channel 4 has no partner in mode 0, so its Q stays its own and nothing is broadcast.
    d.setBandQ(4, 3, 22);
    QCOMPARE(d.getBandQ(4, 3), 22);
    QVERIFY(p.codes.isEmpty());

    // In mode 1, channel 4 pairs with 1 and 5 with 2. The link stays on because setLinkMode writes
    // the current link into the flags chunk.
    setLinkMode(d, 1);  // 4 <-> 1
    QCOMPARE(d.getLink(), 1);
    d.setBandQ(4, 3, 23);
    QCOMPARE(d.getBandQ(1, 3), 23);
    d.setOutGain(5, 77);
    QCOMPARE(d.getOutGain(2), 77);
    d.removeDispWidget(&p);
}

// Channels outside 0..5 and bands such as 30, 31 and 200 are dropped by setters without a
// broadcast. Getters return 0, setBandFreq returns 0, and getBandPacked gives a zero frequency.
void TestLocalDeviceEq::outOfRangeIndexesAreIgnored()
{
    CLocalDevice d;
    Probe p;
    d.addDispWidget(&p);
    d.setHPFFreq(6, 100);
    d.setLPFType(-1, 3);
    d.setBandQ(0, 30, 5);
    d.setBandPacked(7, 0, PackedBand{});
    d.loadBandPacked(0, 200, PackedBand{});
    d.setBandGain(0, -1, 100, 0);
    d.setOutDelay(99, 1);
    d.resetChannelEq(9);
    QCOMPARE(d.setBandFreq(0, 31, 100), 0);
    QCOMPARE(d.getBandFreq(6, 0), 0);
    QCOMPARE(d.getOutGain(-1), 0);
    const PackedBand none = d.getBandPacked(6, 0);
    QCOMPARE(int(none.freq), 0);
    QVERIFY(p.codes.isEmpty());
    d.removeDispWidget(&p);
}

QTEST_GUILESS_MAIN(TestLocalDeviceEq)
#include "test_localdevice_eq.moc"
