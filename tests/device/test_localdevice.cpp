// Observer list, construction defaults, resets, link partners and bookkeeping
// of the parameter model.
#include "device/localdevice.h"
#include "device/idispwidget.h"

#include <QtTest>

#include <functional>
#include <thread>
#include <vector>

namespace {

// One recorded refresh call. operator== lets QCOMPARE and QVERIFY compare single calls and vectors
// of them.
struct Call
{
    int cmd, arg1, arg2;
    bool operator==(const Call &o) const { return cmd == o.cmd && arg1 == o.arg1 && arg2 == o.arg2; }
};

// Records every call into a shared journal, tagged with its own id.
struct Recorder : IDISPWIDGET
{
    Recorder(int id, std::vector<int> *journal) : id(id), journal(journal) {}
    // The call and the journal entry are recorded before the hook runs. So when a hook starts a
    // nested broadcast, the outer entry comes first in the journal.
    void refresh(int cmd, int arg1, int arg2) override
    {
        calls.push_back({cmd, arg1, arg2});
        if (journal)
            journal->push_back(id);
        if (onRefresh)
            onRefresh();
    }
    void timeOut() override
    {
        // Time-outs are journaled as the negative id, so one journal tells refresh and time-out
        // calls apart while keeping their order.
        ++ticks;
        if (journal)
            journal->push_back(-id);
    }
    int id;
    std::vector<int> *journal;
    std::vector<Call> calls;
    int ticks = 0;
    // The hook lets a test change the device's observer list, or broadcast again, from inside a
    // broadcast.
    std::function<void()> onRefresh;
};

// Sets linkMode the only way the model allows: through a stored program.
void setLinkMode(CLocalDevice &d, int mode)
{
    // Program 9's current flags are read first, so only the link and mode bytes change when the
    // chunk is written back.
    ProgramChunk flags{};
    d.getProgramChunk(9, PROGRAM_FLAGS_CHUNK, flags);
    // The live link value is copied in, so loading program 9 brings in the new mode while keeping
    // the link the device already has.
    flags[PROGRAM_FLAG_LINK] = quint8(d.getLink());
    flags[PROGRAM_FLAG_LINK_MODE] = quint8(mode);
    d.setProgramChunk(9, PROGRAM_FLAGS_CHUNK, flags);
    // The mode takes effect only here. Storing the chunk alone does not change linkedChannel.
    d.loadProgram(9);
}

} // namespace

class TestLocalDevice : public QObject
{
    Q_OBJECT

private slots:
    void observerRegistration();
    void broadcastOrder();
    void guiBroadcastSkipsRemovedAndAdded();
    void workerBroadcastRunsOnCallerThread();
    void constructionDefaults();
    void resetDefaultsOrder();
    void linkedChannel_data();
    void linkedChannel();
    void bookkeeping();
};

void TestLocalDevice::observerRegistration()
{
    CLocalDevice d;
    Recorder a(1, nullptr), b(2, nullptr);

    // A null observer is not registered, so the count stays 0 and the next broadcast has no one to
    // call.
    d.addDispWidget(nullptr);
    QCOMPARE(d.observerCount(), 0);
    d.broadcastRefresh(REFRESH_ALL, 0, 0);  // nobody there: nothing happens

    d.addDispWidget(&a);
    // Registering the same observer twice keeps two entries, so a receives two calls per broadcast
    // and b receives one.
    d.addDispWidget(&a);
    d.addDispWidget(&b);
    d.broadcastRefresh(7, 8, 9);
    QCOMPARE(a.calls.size(), size_t(2));
    QCOMPARE(b.calls.size(), size_t(1));
    QVERIFY(b.calls[0] == (Call{7, 8, 9}));

    // Each remove drops one entry and returns true. After the second remove a gets nothing and the
    // third remove returns false. Counts go a 2→3→3 and b 1→2→3.
    QVERIFY(d.removeDispWidget(&a));  // removes one of the two entries
    d.broadcastRefresh(1, 0, 0);
    QCOMPARE(a.calls.size(), size_t(3));
    QVERIFY(d.removeDispWidget(&a));
    QVERIFY(!d.removeDispWidget(&a));
    QVERIFY(!d.removeDispWidget(nullptr));
    d.broadcastRefresh(1, 0, 0);
    QCOMPARE(a.calls.size(), size_t(3));
    QCOMPARE(b.calls.size(), size_t(3));
}

void TestLocalDevice::broadcastOrder()
{
    CLocalDevice d;
    std::vector<int> journal;
    Recorder a(1, &journal), b(2, &journal), c(3, &journal);
    // Registration order is b, a, c. The journal shows broadcasts follow that order, not the ids,
    // for both refresh and time-out.
    d.addDispWidget(&b);
    d.addDispWidget(&a);
    d.addDispWidget(&c);
    d.broadcastRefresh(REFRESH_STATUS, 0, 0);
    d.broadcastTimeOut();
    QCOMPARE(journal, (std::vector<int>{2, 1, 3, -2, -1, -3}));
}

void TestLocalDevice::guiBroadcastSkipsRemovedAndAdded()
{
    CLocalDevice d;
    std::vector<int> journal;
    Recorder a(1, &journal), b(2, &journal), c(3, &journal), late(4, &journal);
    d.addDispWidget(&a);
    d.addDispWidget(&b);
    d.addDispWidget(&c);

    // a removes b and itself and registers a newcomer; b must not be called,
    // the newcomer only from the next broadcast on.
    bool aFired = false;
    // The hook runs only on its first call, so the second broadcast below passes through a
    // harmlessly if a were still registered.
    a.onRefresh = [&] {
        if (aFired)
            return;
        aFired = true;
        d.removeDispWidget(&b);
        d.removeDispWidget(&a);
        d.addDispWidget(&late);
    };
    d.broadcastRefresh(REFRESH_ALL, 0, 0);
    // b was removed before its turn and is skipped. late was added during the broadcast and is not
    // called yet.
    QCOMPARE(journal, (std::vector<int>{1, 3}));

    journal.clear();
    // A nested broadcast from a handler reaches everybody once more.
    bool cFired = false;
    // Trace of the second broadcast over c and late: the outer call reaches c (3). c's nested
    // broadcast reaches c again, whose hook now returns at once (3), then late (4). The outer
    // broadcast then reaches late (4).
    c.onRefresh = [&] {
        if (cFired)
            return;
        cFired = true;
        d.broadcastRefresh(REFRESH_CURVE, 0, 0);
    };
    d.broadcastRefresh(REFRESH_ALL, 0, 0);
    QCOMPARE(journal, (std::vector<int>{3, 3, 4, 4}));
}

void TestLocalDevice::workerBroadcastRunsOnCallerThread()
{
    CLocalDevice d;
    Recorder a(1, nullptr);
    std::thread::id seen;
    a.onRefresh = [&] { seen = std::this_thread::get_id(); };
    d.addDispWidget(&a);
    std::thread::id worker;
    // The broadcast is made from a worker thread.
    std::thread t([&] {
        worker = std::this_thread::get_id();
        d.broadcastRefresh(REFRESH_PROGRAM_PART, 3, 4);
    });
    t.join();
    QCOMPARE(a.calls.size(), size_t(1));
    QVERIFY(a.calls[0] == (Call{REFRESH_PROGRAM_PART, 3, 4}));
    // The handler ran on the worker itself and had finished before join returned, so
    // broadcastRefresh calls observers synchronously on the caller's thread.
    QVERIFY(seen == worker);
}

void TestLocalDevice::constructionDefaults()
{
    CLocalDevice d;
    ProgramChunk ch3{};
    // 4*3+2 = 14 selects the chunk read as channel 3's. Its byte 6 is checked below.
    d.getProgramChunk(0, 4 * 3 + 2, ch3);  // program 0 holds the reset settings
    ProgramPartData part{};
    d.getProgramPart(159, 4, part);
    const StatusRecord status = d.getStatusRecord();

    struct Row { const char *name; int value; int expected; };
    // Bools are converted to int. Rows past the valid ranges (program 17, info program 40 or byte
    // 20, channel 5 gains) expect 0.
    const Row rows[] = {
        {"isOnline", d.isOnline(), 0},
        {"getUnitNumber", d.getUnitNumber(), 1},
        {"getOutSelectFlag", d.getOutSelectFlag(), 1},
        {"getCurrentChannel", d.getCurrentChannel(), 0},
        {"getCurrentBand", d.getCurrentBand(), 0},
        {"getCurrentGeqBand", d.getCurrentGeqBand(), 0},
        {"getLink", d.getLink(), 0},
        {"getInputLink", d.getInputLink(), 0},
        {"getLockState", d.getLockState(), 0},
        {"isEditBlocked", d.isEditBlocked(), 0},
        {"getEditOverride", d.getEditOverride(), 0},
        {"getLanguage", d.getLanguage(), 23},
        {"getInitVol1", d.getInitVol1(), 60},
        {"getInitVol2", d.getInitVol2(), 60},
        {"getInitVol3", d.getInitVol3(), 60},
        {"getInitVol4", d.getInitVol4(), 60},
        {"getInitVol5", d.getInitVol5(), 60},
        {"getInitVol6", d.getInitVol6(), 60},
        {"getRequestPending", d.getRequestPending(), 0},
        {"getCounter", d.getCounter(), 0},
        {"getUiBusy", d.getUiBusy(), 0},
        {"getReplyReceived", d.getReplyReceived(), 0},
        {"getSpareFlag", d.getSpareFlag(), 0},
        {"isProgramValid(0)", d.isProgramValid(0), 1},
        {"isProgramValid(1)", d.isProgramValid(1), 0},
        {"isProgramValid(17)", d.isProgramValid(17), 0},
        {"getHPFFreq(0)", d.getHPFFreq(0), 0},
        {"getHPFFreq(1)", d.getHPFFreq(1), 35},
        {"getHPFFreq(3)", d.getHPFFreq(3), 0},
        {"getHPFType(2)", d.getHPFType(2), 8},
        {"getHPFType(1)", d.getHPFType(1), 1},
        {"getLPFFreq(4)", d.getLPFFreq(4), 394},
        {"getLPFType(2)", d.getLPFType(2), 7},
        {"getLPFType(0)", d.getLPFType(0), 0},
        {"channel 3 hpfType", ch3[6], 19},
        {"getBandFreq(1,3)", d.getBandFreq(1, 3), 238},
        {"getBandGain(1,3)", d.getBandGain(1, 3), 150},
        {"getBandQ(1,3)", d.getBandQ(1, 3), 32},
        {"getBandType(1,3)", d.getBandType(1, 3), 0},
        {"getBandQ(1,10)", d.getBandQ(1, 10), 10},
        {"getBandFreq(0,0) 125 Hz", d.getBandFreq(0, 0), 130},
        {"getBandFreq(0,1) 250 Hz", d.getBandFreq(0, 1), 166},
        {"getBandFreq(0,2) 500 Hz", d.getBandFreq(0, 2), 202},
        {"getBandFreq(0,4) 2 kHz", d.getBandFreq(0, 4), 274},
        {"getBandFreq(0,5) 4 kHz", d.getBandFreq(0, 5), 310},
        {"getBandFreq(1,6) 8 kHz", d.getBandFreq(1, 6), 346},
        {"getBandQ(2,0)", d.getBandQ(2, 0), 10},
        {"getGeqGain(0,6)", d.getGeqGain(0, 6), 150},
        {"getGeqGain(0,7)", d.getGeqGain(0, 7), 0},
        {"getBandGain(5,0)", d.getBandGain(5, 0), 0},
        {"getOutGain(0)", d.getOutGain(0), 80},
        {"getOutGain(5)", d.getOutGain(5), 0},
        {"getLimitThr(1)", d.getLimitThr(1), 30},
        {"getLimitAtt(1)", d.getLimitAtt(1), 11},
        {"getLimitRel(1)", d.getLimitRel(1), 11},
        {"getEqMode(0)", d.getEqMode(0), 0},
        {"getProgramInfoByte(0,0)", d.getProgramInfoByte(0, 0), 0x20},
        {"getProgramInfoByte(39,19)", d.getProgramInfoByte(39, 19), 0x20},
        {"getProgramInfoByte(40,0)", d.getProgramInfoByte(40, 0), 0},
        {"getProgramInfoByte(45,19)", d.getProgramInfoByte(45, 19), 0},
        {"getProgramInfoByte(0,20)", d.getProgramInfoByte(0, 20), 0},
        {"program part byte", part[63], 0x20},
        {"last image byte", d.getLastProgramImage(0)[319], 0},
        {"status lockFlags", status.lockFlags, 0},
        {"status productCode", status.productCode, 0},
        {"getDeviceSetupByte(0)", d.getDeviceSetupByte(0), 0},
        {"getUnitStateByte(7)", d.getUnitStateByte(7), 0},
        {"getInputGain(0)", d.getInputGain(0), 0},
    };
    // QVERIFY2 names the failing row and shows its value, which a plain loop of QCOMPARE would
    // not.
    for (const Row &r : rows)
        QVERIFY2(r.value == r.expected,
                 qPrintable(QStringLiteral("%1: %2, expected %3")
                                .arg(QLatin1String(r.name)).arg(r.value).arg(r.expected)));
}

void TestLocalDevice::resetDefaultsOrder()
{
    CLocalDevice d;
    d.setLink(1);
    d.setInputLink(1);
    d.setCurrentChannel(3);
    d.setCurrentGeqBand(5);
    d.setDelayUnit(2);
    d.setEditOverride(1);
    d.setOnline(1);
    d.loadEqMode(1, 1);
    d.loadGeqGain(3, 8, 170);
    d.setBandGain(1, 0, 200, 0);
    d.setUnitStateByte(5, 9);
    d.setUnitStateByte(0, 9);
    d.setProgramValid(4, 1);

    Recorder r(1, nullptr);
    d.addDispWidget(&r);
    // Every setting changed above is either reset or kept. The checks below split them into the
    // two groups.
    d.resetDefaults();

    // Each resetChannelEq announces its channel, in channel order.
    QCOMPARE(r.calls.size(), size_t(5));
    // Five REFRESH_CHANNEL calls, one per channel 0..4, are the only notifications resetDefaults
    // sends.
    for (int ch = 0; ch < 5; ++ch)
        QVERIFY(r.calls[size_t(ch)] == (Call{REFRESH_CHANNEL, ch, 0}));

    QCOMPARE(d.getLink(), 0);
    QCOMPARE(d.getInputLink(), quint8(0));
    QCOMPARE(d.getCurrentChannel(), 0);
    QCOMPARE(d.isOnline(), 0);
    QCOMPARE(d.getCurrentGeqBand(), 5);  // kept
    QCOMPARE(d.getDelayUnit(), 2);       // kept
    QCOMPARE(d.getEditOverride(), 1);    // kept
    QCOMPARE(d.getEqMode(1), quint8(1)); // kept
    QCOMPARE(d.getGeqGain(3, 8), 170);   // kept
    // Both the set bytes, 5 and 0, read 0 afterwards, so the unit-state bytes are cleared.
    QCOMPARE(d.getUnitStateByte(5), 0);
    QCOMPARE(d.getUnitStateByte(0), 0);

    // Programs are saved after the channels and the link state were reset.
    ProgramChunk band{}, flags{};
    // Program 0 was saved after the reset. Its band chunk shows the default gain 150, and its
    // flags show link and input link at 0.
    d.getProgramChunk(0, 4, band);  // channel 1, band 0
    QCOMPARE(join14(band[2], band[3]), 150);
    d.getProgramChunk(0, PROGRAM_FLAGS_CHUNK, flags);
    QCOMPARE(flags[PROGRAM_FLAG_LINK], quint8(0));
    QCOMPARE(flags[PROGRAM_FLAG_INPUT_LINK], quint8(0));
    QVERIFY(d.isProgramValid(0));
    // Programs other than 0 lose their valid flag, including program 4 which was set above.
    QVERIFY(!d.isProgramValid(4));
    d.removeDispWidget(&r);
}

void TestLocalDevice::linkedChannel_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("partners");  // channels 0..6
    // Mode 0 pairs 0↔2 and 1↔3. Mode 1 pairs 0↔3, 1↔4 and 2↔5. Mode 2 links nothing. Channel 6 has
    // no partner in any mode.
    QTest::newRow("mode 0") << 0 << QList<int>{2, 3, 0, 1, -1, -1, -1};
    QTest::newRow("mode 1") << 1 << QList<int>{3, 4, 5, 0, 1, 2, -1};
    QTest::newRow("mode 2") << 2 << QList<int>{-1, -1, -1, -1, -1, -1, -1};
}

void TestLocalDevice::linkedChannel()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, partners);
    CLocalDevice d;
    setLinkMode(d, mode);
    for (int ch = 0; ch < partners.size(); ++ch)
        QCOMPARE(d.linkedChannel(ch), partners[ch]);
    // A negative channel has no partner.
    QCOMPARE(d.linkedChannel(-1), -1);
}

void TestLocalDevice::bookkeeping()
{
    CLocalDevice d;
    d.setLanguage(0);
    // A language of 0 reads back as 23, the same value as the construction default.
    QCOMPARE(d.getLanguage(), quint8(23));

    struct DecRow { int from, to; };
    // decCounter stops at zero: 1 goes to 0 and 0 stays 0.
    for (const DecRow r : {DecRow{5, 4}, DecRow{1, 0}, DecRow{0, 0}, DecRow{2, 1}}) {
        d.setCounter(r.from);
        d.decCounter();
        QCOMPARE(d.getCounter(), r.to);
    }
    d.setCounter(-3);  // compared unsigned: a large number, so it steps down
    d.decCounter();
    QCOMPARE(d.getCounter(), -4);
    d.incCounter();
    QCOMPARE(d.getCounter(), -3);

    // Any value above 0 is stored as 1.
    d.setInputLink(7);
    QCOMPARE(d.getInputLink(), quint8(1));
    d.setInputLink(0);
    QCOMPARE(d.getInputLink(), quint8(0));
    d.setInputLink(-2);  // not above 0: its low byte
    QCOMPARE(d.getInputLink(), quint8(0xFE));
    // 300 reads as blocked and -256 as not blocked. The other two arguments do not affect
    // isEditBlocked.
    d.setEditBlocked(300, 0, 0);
    QCOMPARE(d.isEditBlocked(), 1);
    d.setEditBlocked(-256, 0, 0);
    QCOMPARE(d.isEditBlocked(), 0);

    Recorder r(1, nullptr);
    d.addDispWidget(&r);
    // The expected calls show that each band change announces REFRESH_BAND with arguments 0, 0,
    // and a channel change announces the new channel. After the channel change the band reads 0.
    d.setCurrentBand(4);
    d.setCurrentChannel(3);
    QCOMPARE(d.getCurrentBand(), 0);
    d.setCurrentBand(5);
    QCOMPARE(r.calls, (std::vector<Call>{{REFRESH_BAND, 0, 0}, {REFRESH_CHANNEL, 3, 0},
                                         {REFRESH_BAND, 0, 0}}));
    d.removeDispWidget(&r);

    // The second argument has no visible effect on getLockState.
    d.setLockState(3, 1234);
    QCOMPARE(d.getLockState(), 3);
    d.setUiBusy(100);
    QCOMPARE(d.getUiBusy(), 100);
    // Setting one initial volume leaves its neighbour at the default 60.
    d.setInitVol5(7);
    QCOMPARE(d.getInitVol5(), quint8(7));
    QCOMPARE(d.getInitVol6(), quint8(60));
}

QTEST_GUILESS_MAIN(TestLocalDevice)
#include "test_localdevice.moc"
