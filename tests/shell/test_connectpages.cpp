/*
 * Tests the pages that receive device blocks during the connect flow. A Recorder widget is
 * registered with the device to capture the refresh broadcasts a page raises, and the helpers
 * store or announce program parts the way reply handling would. Each test builds fresh setup,
 * system and program pages under one host widget and arms the reply wait with CTOPVORX::ReplyAny.
 * The tests then drive the pages with broadcastRefresh and check the page copies, g_programImage,
 * replyArrived and the UI busy value.
 */
#include <QtTest>

#include <QTimer>

#include <memory>
#include <thread>
#include <vector>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/formsystemsetup.h"
#include "programs/formprog.h"
#include "device/programimage.h"
#include "device/idispwidget.h"
#include "shell/startup.h"

namespace {

// Display widget that only records refreshes, so a test can see what a page broadcast while it was
// registered.
struct Recorder : IDISPWIDGET
{
    // One {cmd, arg1, arg2} triple per refresh, in arrival order; duplicates are kept.
    std::vector<std::array<int, 3>> seen;
    void refresh(int cmd, int arg1, int arg2) override { seen.push_back({cmd, arg1, arg2}); }
    void timeOut() override {}
    // True only for an exact match of all three values.
    bool saw(int cmd, int arg1, int arg2) const
    {
        return std::find(seen.begin(), seen.end(), std::array<int, 3>{cmd, arg1, arg2}) != seen.end();
    }
    // Matches on the command alone, whatever its arguments.
    bool sawCode(int cmd) const
    {
        return std::any_of(seen.begin(), seen.end(), [cmd](const auto& b) { return b[0] == cmd; });
    }
};

// What a reply leaves in the model: the five parts of a program, byte i of the
// image being (i * 7) & 0xFF, with the two end markers given.
void storeProgramInModel(int program, quint8 marker1, quint8 marker2)
{
    // Worked value: byte 200 holds (200 * 7) & 0xFF = 1400 - 1280 = 120; only the two marker
    // positions break the pattern.
    for (int i = 0; i < PROGRAM_IMAGE_SIZE; ++i) {
        quint8 v = quint8((i * 7) & 0xFF);
        if (i == ProgramImage::endMarker1)
            v = marker1;
        if (i == ProgramImage::endMarker2)
            v = marker2;
        // Byte i goes to part i / PROGRAM_PART_SIZE at offset i % PROGRAM_PART_SIZE; with 64-byte
        // parts, byte 200 lands in part 3 at offset 8.
        g_pTop->device->setProgramPartByte(quint8(program), quint8(i / PROGRAM_PART_SIZE),
                                           quint8(i % PROGRAM_PART_SIZE), v);
    }
}

// Raises one REFRESH_PROGRAM_PART per part, as reply handling would after storing them, which is
// what makes the program page react.
void announceParts(int program)
{
    for (int part = 0; part < PROGRAM_PART_COUNT; ++part)
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_PART, program, part);
}

} // namespace

// The pages the connect flow waits for: each takes in its block and sets the
// reply-arrived value on the GUI thread; the program page fetches programs and
// publishes the program image.
class TestConnectPages : public QObject
{
    Q_OBJECT

private:
    // Owns the three pages, so resetting it in cleanup deletes them before the next test builds
    // new ones.
    std::unique_ptr<QWidget> m_host;
    FormDeviceSetup* m_setup = nullptr;
    FormSystemSetup* m_system = nullptr;
    FormProg* m_prog = nullptr;

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        m_host = std::make_unique<QWidget>();
        m_setup = new FormDeviceSetup(m_host.get());
        m_system = new FormSystemSetup(m_host.get());
        m_prog = new FormProg(m_host.get());
        // Arms the wait for every reply kind, so whichever block a test delivers can be recorded.
        g_pTop->expectReply(CTOPVORX::ReplyAny);
    }

    void cleanup() { m_host.reset(); }

    void blockPagesSetReplyArrivedOnTheGuiThread_data()
    {
        QTest::addColumn<int>("code");
        // The one kind the connect flow's wait for this block asks about.
        QTest::addColumn<int>("kind");
        QTest::newRow("setup block") << int(REFRESH_DEVICE_SETUP) << int(CTOPVORX::ReplyDeviceSetup);
        QTest::newRow("rs232 table") << int(REFRESH_RS232_CODES) << int(CTOPVORX::ReplyRs232Codes);
        QTest::newRow("ir table") << int(REFRESH_IR_CODES) << int(CTOPVORX::ReplyIrCodes);
        QTest::newRow("program info") << int(REFRESH_PROGRAM_INFO) << int(CTOPVORX::ReplyProgramInfo);
    }

    void blockPagesSetReplyArrivedOnTheGuiThread()
    {
        QFETCH(int, code);
        QFETCH(int, kind);
        // Raised by the reply handling on a worker thread.
        std::thread worker([code] { g_pTop->device->broadcastRefresh(code, 3, 0); });
        worker.join();
        // Still 0 right after join: the value is set on the GUI thread, which has not run its
        // event loop yet.
        QCOMPARE(int(g_pTop->replyArrived), 0);
        // QTRY_COMPARE spins the event loop until the queued update sets 100.
        QTRY_COMPARE(int(g_pTop->replyArrived), 100);
        QVERIFY(g_pTop->hasReply(quint8(kind)));
        // ReplyAny with this kind's bit cleared stands for every other kind, none of which may be
        // reported.
        QVERIFY(!g_pTop->hasReply(quint8(CTOPVORX::ReplyAny & ~kind)));
    }

    void setupPagesCopyTheirBlocks()
    {
        g_pTop->device->loadDeviceSetupByte(5, 0x42);
        g_pTop->device->broadcastRefresh(REFRESH_DEVICE_SETUP, 0, 0);
        QCOMPARE(int(m_setup->setupBlock()[5]), 0x42);
        QCOMPARE(m_setup->setupBlock(), g_pTop->device->getDeviceSetupBlock());

        g_pTop->device->broadcastRefresh(REFRESH_IR_CODES, 0, 0);
        QCOMPARE(m_system->irCodes(), g_pTop->device->getIrCodeTable());
        QCOMPARE(m_system->rs232Codes(), g_pTop->device->getRs232CodeTable());
    }

    void programInfoKeepsNameAndUse()
    {
        const QByteArray name = "Party Hall";
        g_pTop->device->setProgramInfoByte(7, 1, 1);
        // The name takes 15 bytes from index 2 on, padded with spaces, and the comparison shows
        // that padding is not part of programName.
        for (int i = 0; i < 15; ++i)
            g_pTop->device->setProgramInfoByte(7, 2 + i, quint8(i < name.size() ? name[i] : ' '));
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_INFO, 7, 0);
        QCOMPARE(m_prog->programName(7), QStringLiteral("Party Hall"));
        QVERIFY(m_prog->programInUse(7));
        // A program number beyond the list is taken in without harm.
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_INFO, 300, 0);
        // Even the out-of-range number still marks the reply as arrived.
        QCOMPARE(int(g_pTop->replyArrived), 100);
    }

    void programZeroBecomesTheImage_data()
    {
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");
        QTest::addColumn<bool>("valid");
        QTest::newRow("valid") << 0xA5 << 0x5A << true;
        QTest::newRow("first marker bad") << 0x00 << 0x5A << false;
        QTest::newRow("second marker bad") << 0xA5 << 0x20 << false;
        // Both values are right but in each other's place, which must still fail.
        QTest::newRow("swapped") << 0x5A << 0xA5 << false;
    }

    void programZeroBecomesTheImage()
    {
        QFETCH(int, marker1);
        QFETCH(int, marker2);
        QFETCH(bool, valid);
        storeProgramInModel(0, quint8(marker1), quint8(marker2));
        // Copied so the invalid rows can show the image was left byte for byte.
        const ProgramImage before = g_programImage;
        Recorder rec;
        g_pTop->device->addDispWidget(&rec);
        announceParts(0);
        g_pTop->device->removeDispWidget(&rec);

        if (valid) {
            for (int i : {0, 63, 64, 200, 317})
                QCOMPARE(int(g_programImage.byte(i)), (i * 7) & 0xFF);
            // Byte 318 holds marker1, since storeProgramInModel wrote it there instead of the
            // pattern.
            QCOMPARE(int(g_programImage.byte(318)), marker1);
        } else {
            // A block without its markers is not taken in.
            QVERIFY(g_programImage.bytes == before.bytes);
        }
        if (valid) {
            QVERIFY(rec.saw(REFRESH_PROGRAM_IMAGE, 0, 0));
            QVERIFY(!rec.sawCode(REFRESH_PROGRAM_IMAGE_BAD));
        } else {
            // The bad-image refresh carries the two marker bytes found, so the display can report
            // them.
            QVERIFY(rec.saw(REFRESH_PROGRAM_IMAGE_BAD, marker1, marker2));
            QVERIFY(!rec.sawCode(REFRESH_PROGRAM_IMAGE));
        }
    }

    void otherProgramsAndBadNumbersLeaveTheImage()
    {
        storeProgramInModel(0, 0xA5, 0x5A);
        announceParts(0);
        const ProgramImage before = g_programImage;
        // Program 3 gets invalid markers too, so any leak into the image or a bad-image refresh
        // would show.
        storeProgramInModel(3, 0x00, 0x00);
        Recorder rec;
        g_pTop->device->addDispWidget(&rec);
        announceParts(3);
        // Part 9 is past the part count, and programs -1 and 400 are outside the list; none of
        // them may touch the image.
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_PART, 0, 9);
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_PART, -1, 4);
        g_pTop->device->broadcastRefresh(REFRESH_PROGRAM_PART, 400, 4);
        g_pTop->device->removeDispWidget(&rec);
        QVERIFY(g_programImage.bytes == before.bytes);
        QVERIFY(!rec.sawCode(REFRESH_PROGRAM_IMAGE) && !rec.sawCode(REFRESH_PROGRAM_IMAGE_BAD));
        // The part flags are still kept for other programs; only the image is reserved for program
        // 0.
        QVERIFY(m_prog->partArrived(3, 4));
        QVERIFY(!m_prog->partArrived(400, 4));
    }

    void fetchProgramWaitsForAllFiveParts_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<int>("fetched");
        QTest::newRow("current settings") << 0 << 0;
        QTest::newRow("user program") << 12 << 12;
        QTest::newRow("above 48 means 1") << 49 << 1;
    }

    void fetchProgramWaitsForAllFiveParts()
    {
        QFETCH(int, requested);
        QFETCH(int, fetched);
        storeProgramInModel(fetched, 0xA5, 0x5A);
        // Leaves every part flag set; fetchProgram must clear them first, or it would return at
        // once and busyDuringWait would stay -1.
        announceParts(fetched);   // an earlier fetch; the flags must be cleared again
        int busyDuringWait = -1;
        // The parts arrive while fetchProgram waits.
        QTimer::singleShot(120, this, [&] {
            busyDuringWait = g_pTop->device->getUiBusy();
            announceParts(fetched);
        });
        QVERIFY(m_prog->fetchProgram(requested));
        // 100 means the UI was marked busy while the parts came in.
        QCOMPARE(busyDuringWait, 100);   // the parts came while it waited
        QCOMPARE(g_pTop->device->getUiBusy(), 0);
        // After the fetch the busy value and replyArrived are back to 0.
        QCOMPARE(int(g_pTop->replyArrived), 0);
    }
};

QTEST_MAIN(TestConnectPages)
#include "test_connectpages.moc"
