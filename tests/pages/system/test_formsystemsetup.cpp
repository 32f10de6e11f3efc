/*
 * Exercises the system setup page's infrared and RS-232 code tables through its widgets, buttons
 * and public accessors. Each test gets a fresh PageRig and a shown FormSystemSetup from init, then
 * drives spin boxes and buttons found by object name. It checks three things: the page's tables,
 * the commands the rig recorded, and the dialogs and files logged by a FileFixture. Tests that
 * vary the language tear the page down, build it while an EnglishModel may be alive, and rebuild
 * without one before returning so cleanup finds a normal page.
 */
#include <QtTest>

#include <QPushButton>
#include <QTabWidget>

#include "controls/paramspinbox.h"
#include "device/codetables.h"
#include "device/idispwidget.h"
#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "englishmodel.h"
#include "filefixture.h"
#include "pagerig.h"
#include "pages/system/formsystemsetup.h"
#include "shell/startup.h"

namespace {

// Returns count consecutive byte values starting at from, so counting(1, 3) is 01 02 03 and
// counting(0x40, 58) runs 40 to 79.
QByteArray counting(int from, int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b.append(char(from + i));
    return b;
}

// Renders bytes as lowercase hex pairs separated by spaces, matching the payload text after "d4: "
// or "d6: " in the rig's sent log.
QString hex(const QByteArray& b)
{
    return QString::fromLatin1(b.toHex(' '));
}

using Codes = QList<QPair<int, int>>; // byte, code

// The 64-byte starting RS-232 table: seven framing and return bytes, then 01 to 39, so byte k from
// 7 on holds k - 6.
const QByteArray kRs232Start = QByteArray::fromHex("99aabb556677fa") + counting(1, 57);

} // namespace

// The system setup page: the infrared and RS-232 code tables, their check,
// their downloads and their files.
class TestFormSystemSetup : public QObject
{
    Q_OBJECT

private:
    // Created before page in build and reset after it in cleanup.
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<FormSystemSetup> page;

    // qFatal stops the whole run on a missing name, so a renamed widget cannot pass silently.
    CHEXSpinBox* box(const QString& name) const
    {
        auto* w = page->findChild<CHEXSpinBox*>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    // Editor n shows infrared table byte n - 1; ir(1) is the user code at byte 0 and ir(5) is byte
    // 4.
    CHEXSpinBox* ir(int n) const { return box(QStringLiteral("spinbox_IR%1").arg(n)); }
    void click(const char* name) { page->findChild<QPushButton*>(QLatin1String(name))->click(); }

    // Only the 53 edited bytes; the table's last five bytes have no editors.
    QByteArray irEditors() const
    {
        QByteArray b;
        for (int n = 1; n <= 53; ++n)
            b.append(char(ir(n)->value()));
        return b;
    }
    // Twelve editors in table order of bytes 0 to 8, 23, 30 and 52, which start as 99 aa bb 55 66
    // 77 fa 01 02 11 18 2e.
    QByteArray rs232Editors() const
    {
        QByteArray b;
        for (const char* name : {"spinbox_st1", "spinbox_st2", "spinbox_st3", "spinbox_en1", "spinbox_en2",
                                 "spinbox_en3", "spinbox_return", "spinbox_music_a_2", "spinbox_music_d_2"})
            b.append(char(box(QLatin1String(name))->value()));
        b.append(char(box("spinbox_pitch_b7_2")->value()));
        b.append(char(box("spinbox_pitch_p_2")->value()));
        b.append(char(box("spinbox_p5_2")->value()));
        return b;
    }
    // Copies exactly 58 bytes of the infrared table and 64 of the RS-232 one straight from
    // storage.
    QByteArray irTable() const { return QByteArray(reinterpret_cast<const char*>(page->irCodes().data()), 58); }
    QByteArray rs232Table() const { return QByteArray(reinterpret_cast<const char*>(page->rs232Codes().data()), 64); }

    // takeSent discards what showing the page sent, so each test's later takeSent sees only its
    // own commands.
    void build()
    {
        rig = std::make_unique<PageRig>();
        page = std::make_unique<FormSystemSetup>();
        QVERIFY(page->isHidden());
        QVERIFY(rig->show(page.get()));
        rig->takeSent();
    }

    // Stores the table in the local device behind the remote model, then broadcasts the refresh as
    // the worker does on arrival; callers pass 58 bytes.
    void unitSendsIr(const QByteArray& table)
    {
        IrCodeTable t;
        std::copy(table.begin(), table.end(), t.begin());
        dynamic_cast<CRemoteDevice*>(rig->model())->localDevice()->setIrCodeTable(t);
        rig->broadcastFromWorker(REFRESH_IR_CODES);
    }
    // Same as unitSendsIr for the 64-byte RS-232 table and its own refresh code.
    void unitSendsRs232(const QByteArray& table)
    {
        Rs232CodeTable t;
        std::copy(table.begin(), table.end(), t.begin());
        dynamic_cast<CRemoteDevice*>(rig->model())->localDevice()->setRs232CodeTable(t);
        rig->broadcastFromWorker(REFRESH_RS232_CODES);
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    void init() { build(); }
    void cleanup()
    {
        // The page goes before the rig it was shown in.
        page.reset();
        rig.reset();
    }

    // The infrared table starts as 00 to 39, so editor 53 shows 34 hex (52), and the disabled
    // complement of user code 00 reads FF.
    void startTablesAndTheirFiles()
    {
        QCOMPARE(irEditors(), counting(0, 53));
        QCOMPARE(box("spinbox_des_user")->text(), QStringLiteral("FF"));
        QVERIFY(!box("spinbox_des_user")->isEnabled());
        QCOMPARE(ir(53)->text(), QStringLiteral("34"));
        QCOMPARE(rs232Editors(), QByteArray::fromHex("99aabb556677fa01021118 2e"));
        QCOMPARE(page->findChild<QTabWidget*>("setuptabWidget")->currentIndex(), 0);
        QVERIFY(page->findChild<QPushButton*>("btn_unlock")->isHidden());

        // Saving answers the picked name with no box and sends nothing.
        FileFixture files;
        files.pick("start.rcf");
        click("btn_filesave");
        QCOMPARE(files.read("start.rcf"), counting(0, 58));
        QCOMPARE(files.asked.last().filter, QStringLiteral("REMOTE CONTROL Files (*.rcf)"));
        files.pick("start.rs2");
        click("btn_save_rs232");
        QCOMPARE(files.read("start.rs2"), kRs232Start);
        QCOMPARE(files.asked.last().filter, QStringLiteral("rs232 Files (*.rs2)"));
        QCOMPARE(files.shown.size(), 0);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void theComplementFollowsTheUserCode()
    {
        ir(1)->setValue(0x12);
        // The complement is the bitwise inverse: 0x12 gives 0xED.
        QCOMPARE(box("spinbox_des_user")->text(), QStringLiteral("ED"));
        click("btn_down");
        QCOMPARE(int(page->irCodes()[0]), 0x12); // the complement is in no table
        // Byte 0 is the new user code, bytes 1 to 52 keep their start values and bytes 53 to 57 go
        // out as FF.
        QCOMPARE(rig->takeSent(), QStringList{"d4: 12 " + hex(counting(1, 52)) + " ff ff ff ff ff"});
    }

    // Downloads send the whole table: the infrared one with FF in place of
    // its last five bytes, which the page and its files keep as they are.
    void downloads()
    {
        box("spinbox_st1")->setValue(0x10);
        box("spinbox_return")->setValue(0x11);
        click("btn_down_rs232");
        // Only bytes 0 (st1) and 6 (return) differ from the starting table.
        QByteArray rs = kRs232Start;
        rs[0] = 0x10;
        rs[6] = 0x11;
        QCOMPARE(rig->takeSent(), QStringList{"d6: " + hex(rs)});

        // The saved file keeps bytes 75 to 79, although the download sent FF there.
        unitSendsIr(counting(0x40, 58));
        QCOMPARE(irEditors(), counting(0x40, 53));
        click("btn_down");
        QCOMPARE(rig->takeSent(), QStringList{"d4: " + hex(counting(0x40, 53)) + " ff ff ff ff ff"});
        FileFixture files;
        files.pick("unit.rcf");
        click("btn_filesave");
        QCOMPARE(files.read("unit.rcf"), counting(0x40, 58));

        click("btn_read");
        click("btn_read_rs232");
        // Both reads send a bare command without a payload.
        QCOMPARE(rig->takeSent(), (QStringList{"d5: ", "d7: "}));
    }

    // Clashing key codes: one line per code in ascending order, each listing
    // the keys that hold it, in the language of the model.
    void clashes_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("infrared");
        QTest::addColumn<Codes>("codes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        // Byte 5 holds 05 from the start.
        QTest::newRow("infrared, English") << true << true << Codes{{1, 5}, {2, 5}}
                                           << "Remote Control"
                                           << "Data is wrong.\n\r05: Music Vol Inc Music Vol Dec Effect Vol Inc";
        // Bytes 1 and 2 set to 05 meet byte 5, which already holds 05, so three keys share one
        // line.
        QTest::newRow("infrared, Chinese") << false << true << Codes{{1, 5}, {2, 5}} << "红外控制"
                                           << "数据出错.\n\r05: 音乐音量加 音乐音量减 效果音量加";
        QTest::newRow("two codes ascending")
            << true << true << Codes{{52, 0x30}, {12, 0x30}, {14, 0x0B}, {47, 0x0B}}
            << "Remote Control"
            << "Data is wrong.\n\r0B:Balance IncPreset/User user10\n\r30:Balance Dec Preset 1 Preset 5";
        // Byte 17 set to 29 meets byte 47, which starts at 47 - 6 = 0x29; byte 30 set to 0C meets
        // byte 18, which starts at 12.
        QTest::newRow("RS-232, English") << true << false << Codes{{17, 0x29}, {30, 0x0C}}
                                         << "Remote Control"
                                         << "Data is wrong.\n\r0C: Rising tone Pitch Reset\n\r29: FBC user10";
        // Byte 7 set to 02 meets byte 8, which starts at 02.
        QTest::newRow("RS-232, Chinese") << false << false << Codes{{7, 2}} << "扩展RS232控制"
                                         << "数据出错.\n\r02: 音乐音量加 音乐音量减";
    }

    void clashes()
    {
        QFETCH(bool, english);
        QFETCH(bool, infrared);
        QFETCH(Codes, codes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The language is fixed when the page is built, so the page is rebuilt with the model in
        // place.
        cleanup();
        std::unique_ptr<EnglishModel> model = english ? std::make_unique<EnglishModel>() : nullptr;
        build();
        FileFixture files;
        // Picked only so the later save has a name; the check must refuse before writing it.
        files.pick("never.rcf");
        for (const auto& c : codes) {
            if (infrared)
                ir(c.first + 1)->setValue(c.second);
            else
                box(c.first == 7 ? "spinbox_music_a_2" : c.first == 17 ? "spinbox_fbe_2" : "spinbox_pitch_p_2")
                    ->setValue(c.second);
        }
        click(infrared ? "btn_down" : "btn_down_rs232");
        QCOMPARE(files.shown.size(), 1);
        QCOMPARE(files.shown.first().title, title);
        QCOMPARE(files.shown.first().text, text);
        QCOMPARE(rig->takeSent(), QStringList());
        // The editors' values are in the table all the same; nothing is saved.
        if (infrared)
            QCOMPARE(irTable().left(53), irEditors());
        click(infrared ? "btn_filesave" : "btn_save_rs232");
        QCOMPARE(files.shown.size(), 2);
        QVERIFY(!QFile::exists(files.answer));
        // Rebuilt after the model is gone so cleanup and later tests see a page without it.
        page.reset();
        rig.reset();
        model.reset();
        build();
    }

    // The user code and framing bytes are outside the clash check: neither download shows a box.
    void keysAndFramingMayShareCodes()
    {
        FileFixture files;
        ir(1)->setValue(0x05);                  // user code = a key code
        box("spinbox_st2")->setValue(0x01);     // framing = a command code
        box("spinbox_en3")->setValue(0x99);     // two framing bytes alike
        click("btn_down");
        click("btn_down_rs232");
        QCOMPARE(files.shown.size(), 0);
        QCOMPARE(rig->takeSent().size(), 2);
    }

    void loadingAFile()
    {
        FileFixture files;
        unitSendsIr(counting(0x40, 58)); // the page's table, not the file's
        files.write("table.rcf", counting(0x80, 58));
        files.pick("table.rcf");
        click("btn_fileopen");
        QCOMPARE(irTable(), counting(0x80, 58));
        QCOMPARE(irEditors(), counting(0x80, 53));
        // The user code from the file is 0x80, whose complement is 0x7F.
        QCOMPARE(box("spinbox_des_user")->value(), 0x7F);

        files.write("table.rs2", counting(0xA0, 64));
        files.pick("table.rs2");
        click("btn_open_rs232");
        QCOMPARE(rs232Table(), counting(0xA0, 64));
        // The last RS-232 editor shows byte 52 of the loaded file.
        QCOMPARE(int(box("spinbox_p5_2")->value()), 0xA0 + 52);
        QCOMPARE(files.shown.size(), 0);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // A code-table file must have the table's size; anything else changes nothing.
    void wrongSizedFilesAreRefused_data()
    {
        QTest::addColumn<bool>("infrared");
        QTest::addColumn<int>("size");
        QTest::newRow(".rcf of 10 bytes") << true << 10;
        QTest::newRow(".rcf of 57 bytes") << true << 57;
        QTest::newRow(".rcf of 100 bytes") << true << 100;
        QTest::newRow(".rs2 of 58 bytes") << false << 58;
        QTest::newRow(".rs2 of 65 bytes") << false << 65;
        QTest::newRow("empty .rs2") << false << 0;
    }

    void wrongSizedFilesAreRefused()
    {
        QFETCH(bool, infrared);
        QFETCH(int, size);
        FileFixture files;
        files.write("bad", QByteArray(size, '\x77'));
        files.pick("bad");
        const QByteArray irBefore = irTable();
        const QByteArray rsBefore = rs232Table();
        click(infrared ? "btn_fileopen" : "btn_open_rs232");
        QCOMPARE(files.lastBox(), QStringLiteral("Read File: file error."));
        QCOMPARE(irTable(), irBefore);
        QCOMPARE(rs232Table(), rsBefore);
        // The editors still show the starting table, so a refused file leaves both tables and
        // their editors untouched.
        QCOMPARE(irEditors(), counting(0, 53));
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void fileFailures()
    {
        FileFixture files;
        // The open error names the full path pick returned and appends the reason after a colon.
        const QString missing = files.pick("none.rs2");
        click("btn_open_rs232");
        QVERIFY(files.lastBox().startsWith("Read File: Cannot read file " + missing + ": "));
        const QString unwritable = files.pick("no/folder/out.rcf");
        click("btn_filesave");
        QVERIFY(files.lastBox().startsWith("Write File: Cannot write file " + unwritable + ": "));
        // With no answer, both calls return false without adding a box, so the count stays at the
        // two errors above.
        files.answer.clear();
        QVERIFY(!page->saveIrFile());
        QVERIFY(!page->loadRs232File());
        QCOMPARE(files.shown.size(), 2);
    }

    void tablesArriveOnTheirOwnCodes()
    {
        // Each arrival sets replyArrived to 100, so it is cleared before each table.
        g_pTop->replyArrived = 0;
        unitSendsRs232(counting(0x60, 64));
        QCOMPARE(int(g_pTop->replyArrived), 100);
        QCOMPARE(rs232Table(), counting(0x60, 64));
        // The return editor shows byte 6: 0x60 + 6.
        QCOMPARE(int(box("spinbox_return")->value()), 0x66);

        // Edits on the RS-232 side that were not downloaded survive an
        // arriving infrared table.
        box("spinbox_music_a_2")->setValue(0x05);
        // The device's RS-232 table is zeroed, so the page's 60 to 9f table surviving proves the
        // infrared refresh left the RS-232 side alone.
        dynamic_cast<CRemoteDevice*>(rig->model())->localDevice()->setRs232CodeTable(Rs232CodeTable{});
        g_pTop->replyArrived = 0;
        unitSendsIr(counting(0x20, 58));
        QCOMPARE(int(g_pTop->replyArrived), 100);
        QCOMPARE(irEditors(), counting(0x20, 53));
        QCOMPARE(int(box("spinbox_music_a_2")->value()), 0x05);
        QCOMPARE(rs232Table(), counting(0x60, 64));
    }

    // Offline a download still takes and checks the editors, but says that
    // the unit is not connected instead of sending into the void.
    void downloadsOffline_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("box");
        QTest::newRow("infrared") << false << "btn_down" << "红外控制: 在连机状态下，才能使用此功能.";
        QTest::newRow("RS-232") << false << "btn_down_rs232" << "扩展RS232控制: 在连机状态下，才能使用此功能.";
        QTest::newRow("English") << true << "btn_down" << "Remote Control: Please use this function in online mode.";
    }

    // The data column box hides the member function, hence this->box below.
    void downloadsOffline()
    {
        QFETCH(bool, english);
        QFETCH(QString, button);
        QFETCH(QString, box);
        cleanup();
        std::unique_ptr<EnglishModel> model = english ? std::make_unique<EnglishModel>() : nullptr;
        build();
        rig->setOnline(false);
        FileFixture files;
        ir(5)->setValue(0x70);
        this->box("spinbox_mic_a_2")->setValue(0x71);
        click(qPrintable(button));
        QCOMPARE(files.lastBox(), box);
        QCOMPARE(files.shown.size(), 1);
        QCOMPARE(rig->takeSent(), QStringList());
        // The editor values still reach the tables: ir(5) is infrared byte 4, and spinbox_mic_a_2
        // is RS-232 byte 9.
        QCOMPARE(button == "btn_down" ? int(page->irCodes()[4]) : int(page->rs232Codes()[9]),
                 button == "btn_down" ? 0x70 : 0x71);
        // The read buttons send nothing offline and say nothing.
        click("btn_read");
        QCOMPARE(files.shown.size(), 1);
        page.reset();
        rig.reset();
        model.reset();
        build();
    }

    void closeHides()
    {
        // Closing hides the page rather than destroying it, since page is still usable.
        click("btnclose");
        QVERIFY(page->isHidden());
    }
};

// Runs the slots in declaration order, with init and cleanup around each one.
QTEST_MAIN(TestFormSystemSetup)
#include "test_formsystemsetup.moc"
