/*
 * Checks FormDeviceSetup, the page that shows and edits the 30-byte device setup block and
 * exchanges it with the unit, with other pages and with .dvf files. build() shows the page through
 * a PageRig and lets one tick announce the start maxima. It then drops the frames and only after
 * that registers the RecordingPage announced, so announced hears only what a test causes. Operator
 * edits go to the unit as single "d1: index code" frames on the next tick; a block read from a
 * file goes as one "d2:" frame; blocks from the unit arrive through unitSends. Much of the file
 * checks that each byte is clamped to its range, whether it comes from a file, from the unit or
 * from a control.
 */
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <sys/stat.h>

#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/setupblock.h"
#include "device/unitblocks.h"
#include "englishmodel.h"
#include "filefixture.h"
#include "hangguard.h"
#include "pagerig.h"
#include "pages/system/formdevicesetup.h"
#include "shell/startup.h"

namespace {

// Returns the raw bytes of a setup block, for byte-by-byte comparison.
QByteArray bytes(const DeviceSetupBlock& block)
{
    return QByteArray(reinterpret_cast<const char*>(block.data()), int(block.size()));
}

// The start block with some bytes changed, as a file's head.
QByteArray startWith(const QList<QPair<int, int>>& changes)
{
    // Each change overwrites one byte by index, so startWith({{1, 200}}) is the start block with
    // byte 1 set to 200.
    QByteArray b = bytes(SetupBlock::startValues());
    for (const auto& c : changes)
        b[c.first] = char(c.second);
    return b;
}

// The frame a whole-block write produces: "d2: ", then the 30 block bytes followed by three zero
// bytes, in spaced hex.
QString blockWrite(const QByteArray& block30)
{
    return QStringLiteral("d2: ") + QString::fromLatin1((block30 + QByteArray(3, '\0')).toHex(' '));
}

} // namespace

// The device setup page: its block, its edits, its announcements and its file.
class TestFormDeviceSetup : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<FormDeviceSetup> page;
    // Registered with the model as a display widget, it records each announcement; cleanup removes
    // it before the page and rig are destroyed.
    RecordingPage announced;

    template<class W = QWidget>
    W* find(const QString& name) const
    {
        // qFatal stops the whole run on a wrong object name, so no null widget reaches a test.
        W* w = page->findChild<W*>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    CRawDoubleSpinBox* raw(const char* name) const { return find<CRawDoubleSpinBox>(QLatin1String(name)); }

    // Every test that needs a shown page starts here; the order of the steps decides what each
    // test can observe.
    void build()
    {
        rig = std::make_unique<PageRig>();
        page = std::make_unique<FormDeviceSetup>();
        QVERIFY(rig->show(page.get()));
        // Clearing focus means no control starts out as the focused one. checkBoxes shows that
        // some edits count only when their control has focus.
        rig->clearFocus();
        rig->tick(); // the first tick announces the start maxima
        rig->takeSent();
        // Registered only after the start announcements have been drained, so they are not
        // recorded.
        rig->model()->addDispWidget(&announced);
    }

    // Drives the named control through setControl. value is the shown value for boxes and sliders
    // and the item index for lists, as the operatorEdits rows use it.
    void operatorSets(const QString& name, double value) { setControl(*rig, find(name), value, true); }

    // What a control shows: a list's item, a box's text, a check box's state.
    static QString shownText(const QWidget* w)
    {
        if (auto* list = qobject_cast<const QComboBox*>(w))
            return list->currentText();
        if (auto* box = qobject_cast<const QAbstractSpinBox*>(w))
            return box->text();
        if (auto* check = qobject_cast<const QCheckBox*>(w))
            return check->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
        // Any other kind of widget gives an empty string.
        return QString();
    }

    // Loads each byte into the model at its index, as if read from the unit. It then broadcasts
    // REFRESH_DEVICE_SETUP from the worker so the page takes up the new block.
    void unitSends(const QByteArray& block30)
    {
        for (int i = 0; i < block30.size(); ++i)
            rig->model()->loadDeviceSetupByte(quint8(i), quint8(block30[i]));
        rig->broadcastFromWorker(REFRESH_DEVICE_SETUP);
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        // announced lives as long as the test object, so it is cleared of the previous test's
        // calls both before and after build.
        announced.clear();
        build();
        announced.clear();
    }

    void cleanup()
    {
        // Removed from the model first, while the rig that provides the model still exists.
        rig->model()->removeDispWidget(&announced);
        page.reset();
        rig.reset();
    }

    void startShowsTheStartBlockAndSavesIt()
    {
        // Start values pass through each byte's conversion. Byte 0 = 30 shows 0 dB (code - 30),
        // byte 1 = 32 shows 6 dB (code - 26), and byte 5 = 30 shows 10 dB (code - 20).
        QCOMPARE(raw("spinbox_music_max")->value(), 0.0);
        QCOMPARE(raw("spinbox_mike_max")->value(), 6.0);
        QCOMPARE(raw("spinbox_sub_max")->value(), 10.0);
        QCOMPARE(find<QSpinBox>("spinbox_cent_max")->value(), 0);
        QCOMPARE(find<QSpinBox>("spinbox_surround_max")->value(), 30);
        // Byte 28 = 60 shows (60 + 60) / 10 = 12.0 dB.
        QCOMPARE(raw("spinbox_mike_peq_gain")->value(), 12.0);
        QCOMPARE(find<QComboBox>("comboBox_program_select")->currentIndex(), 0);
        QCOMPARE(find<QComboBox>("comboBox_att")->currentIndex(), 1); // not shown from the block
        QCOMPARE(find<QComboBox>("comboBox1")->count(), 75);
        QCOMPARE(find<QComboBox>("comboBox1")->itemText(0), QStringLiteral("0.8mVrms"));
        QCOMPARE(find<QComboBox>("comboBox1")->itemText(74), QStringLiteral("3.84Vrms"));
        for (const char* hidden : {"label_30", "comboBox_music_spdif", "reloadprog", "saveprog", "groupBox_5",
                                   "THR_mike", "THR_music", "THR_sub", "THR_center"})
            QVERIFY2(find(QLatin1String(hidden))->isHidden(), hidden);

        FileFixture files;
        files.pick("start.dvf");
        // A saved file is the 30 block bytes followed by 12 zeros, 42 bytes in all; saving sends
        // nothing to the unit.
        QVERIFY(page->saveSetupFile());
        QCOMPARE(files.read("start.dvf"),
                 QByteArray::fromHex("1e201e1e1e1e0000001e001e001e1e0000000000030347290a0906003c3c") + QByteArray(12, '\0'));
        QCOMPARE(files.asked.size(), 1);
        QCOMPARE(files.asked.first().mode, FileRequest::Save);
        QCOMPARE(files.asked.first().filter, QStringLiteral("device Files (*.dvf)"));
        QCOMPARE(files.shown.size(), 0);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Opening a file shows the clamped block and writes it to the unit at
    // once, as one block; a file shorter than the block is refused.
    void openingAFile_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("sent"); // the 30 bytes the unit gets; empty: nothing
        QTest::addColumn<QString>("box");

        const QByteArray start = bytes(SetupBlock::startValues());
        // A file exactly as saveSetupFile writes it is sent unchanged.
        QTest::newRow("the start block") << start + QByteArray(12, '\0') << start << QString();
        // Byte 1 above its cap of 32 is sent as 32.
        QTest::newRow("microphone maximum 200") << startWith({{1, 200}}) << startWith({{1, 32}}) << QString();
        QTest::newRow("sub volumes above the sub maximum")
            << startWith({{5, 10}, {13, 30}, {14, 25}}) << startWith({{5, 10}, {13, 10}, {14, 10}}) << QString();
        QTest::newRow("mode 7 and recall 9 become 1")
            << startWith({{15, 7}, {16, 9}}) << startWith({{15, 1}, {16, 1}}) << QString();
        QTest::newRow("follow-music 5 becomes 1") << startWith({{27, 5}}) << startWith({{27, 1}}) << QString();
        QTest::newRow("equaliser caps 200 and 61") << startWith({{28, 200}, {29, 61}}) << startWith({{28, 60}, {29, 60}})
                                                   << QString();
        // Only the first 30 bytes count; the 70 bytes of 0x7f after them are ignored.
        QTest::newRow("a 100-byte file") << startWith({{2, 12}}) + QByteArray(70, '\x7f') << startWith({{2, 12}})
                                         << QString();
        // Any file shorter than 30 bytes is refused with a box: the page keeps its block and
        // nothing is sent.
        QTest::newRow("a 10-byte file") << start.left(10) << QByteArray() << "Read File: file error.";
        QTest::newRow("29 bytes") << start.left(29) << QByteArray() << "Read File: file error.";
        QTest::newRow("an empty file") << QByteArray() << QByteArray() << "Read File: file error.";
    }

    void openingAFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, sent);
        QFETCH(QString, box);
        FileFixture files;
        files.write("in.dvf", file);
        files.pick("in.dvf");
        // Copied before the click, so a refused file can be shown to leave the block exactly as it
        // was.
        const DeviceSetupBlock before = page->block();

        QTest::mouseClick(find<QPushButton>("btnopen"), Qt::LeftButton);
        QCOMPARE(files.lastBox(), box);
        QCOMPARE(files.asked.first().mode, FileRequest::Open);
        if (sent.isEmpty()) {
            QCOMPARE(rig->takeSent(), QStringList());
            QCOMPARE(page->block(), before);
        } else {
            QCOMPARE(rig->takeSent(), QStringList{blockWrite(sent)});
            QCOMPARE(bytes(page->block()), sent);
        }
        // A file is no edit: no single bytes follow.
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Each byte of a file at the end of the range the page gives it, and
    // just past it: what the page shows and what the unit gets. "" for the
    // AGC bytes, which the page does not show from a block.
    void everyByteIsClampedToThePage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");

        // One byte: its control, what that shows, and codes from a file with
        // the codes the unit then gets.
        const auto rows
            = [](int index, const char* control, const char* shown, std::initializer_list<std::array<int, 2>> codes) {
                  for (const auto& c : codes)
                      QTest::addRow("byte %d: %d", index, c[0])
                          << index << c[0] << c[1] << control << QString::fromUtf8(shown);
              };
        // In each pair, the first value is the code in the file and the second is the code the
        // unit gets. For example, {255, 30} in byte 0 means 255 reaches the unit as 30 and shows 0
        // dB.
        rows(0, "spinbox_music_max", "0dB", {{30, 30}, {31, 30}, {255, 30}});
        rows(1, "spinbox_mike_max", "6dB", {{32, 32}, {33, 32}});
        rows(2, "spinbox_effect_max", "0dB", {{30, 30}, {31, 30}});
        rows(3, "spinbox_cent_max", "0dB", {{30, 30}, {31, 30}});
        rows(4, "spinbox_surround_max", "0.0dB", {{60, 60}, {61, 60}});
        rows(5, "spinbox_sub_max", "10dB", {{30, 30}, {31, 30}});
        rows(6, "comboBox_music_line_input_select", "IN2", {{2, 2}, {3, 2}});
        rows(7, "comboBox_music_start", "立即", {{1, 1}, {2, 1}, {255, 1}});
        rows(8, "comboBox_music_spdif", "S/PDIF", {{1, 1}, {2, 1}});
        rows(9, "spinbox_music_check_threshold", "0dB", {{30, 30}, {31, 30}});
        rows(10, "spinbox_music_check_time", "60秒", {{60, 60}, {61, 60}});
        rows(11, "spinbox_mike_check_threshold", "0dB", {{30, 30}, {31, 30}});
        rows(12, "spinbox_mike_check_time", "60秒", {{60, 60}, {61, 60}});
        rows(13, "spinbox_sub_sing", "10dB", {{30, 30}, {31, 30}});
        rows(14, "spinbox_sub_dance", "10dB", {{30, 30}, {31, 30}});
        rows(15, "comboBox_sub_mode", "手动", {{1, 1}, {2, 1}});
        rows(16, "comboBox_program_select", "用户", {{1, 1}, {2, 1}});
        rows(17, "comboBox_init_effect", "用户程式4", {{4, 4}, {5, 4}});
        rows(18, "checkBox_auto_lock", "checked", {{1, 1}, {2, 1}});
        rows(19, "", "", {{1, 1}, {2, 1}});
        rows(20, "", "", {{12, 12}, {13, 12}});
        rows(21, "", "", {{12, 12}, {13, 12}});
        // Bytes 22 to 24 have a floor of 1, so a 0 in the file goes out as 1.
        rows(22, "", "", {{76, 76}, {77, 76}, {1, 1}, {0, 1}});
        rows(23, "", "", {{75, 75}, {76, 75}, {1, 1}, {0, 1}});
        rows(24, "", "", {{74, 74}, {75, 74}, {1, 1}, {0, 1}});
        // The attack time's list gives 11 ("long") above the slider's 2..9.
        rows(25, "", "", {{9, 9}, {10, 9}, {11, 11}, {12, 9}, {2, 2}, {1, 2}});
        // Byte 26 stays within 2..9 with no exception: 10 becomes 9 and 1 becomes 2.
        rows(26, "", "", {{9, 9}, {10, 9}, {2, 2}, {1, 2}});
        rows(27, "comboBox_sub_vol_by_music", "否", {{1, 1}, {2, 1}});
        rows(28, "spinbox_mike_peq_gain", "12.0dB", {{60, 60}, {61, 60}});
        rows(29, "spinbox_music_peq_gain", "12.0dB", {{60, 60}, {61, 60}});
    }

    void everyByteIsClampedToThePage()
    {
        QFETCH(int, index);
        QFETCH(int, code);
        QFETCH(int, sent);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        FileFixture files;
        // The file holds the start block with one byte changed and no trailer; 30 bytes are
        // enough.
        files.write("in.dvf", startWith({{index, code}}));
        files.pick("in.dvf");
        QTest::mouseClick(find<QPushButton>("btnopen"), Qt::LeftButton);
        // Both the frame and the page's block must carry the clamped value; no other byte may
        // differ from the start block.
        QCOMPARE(rig->takeSent(), QStringList{blockWrite(startWith({{index, sent}}))});
        QCOMPARE(bytes(page->block()), startWith({{index, sent}}));
        if (!control.isEmpty())
            QCOMPARE(shownText(find(control)), shown);
    }

    // A file of random bytes: every byte goes out within the page's range and
    // no list is left without an item, as the unit's own block is.
    void randomBytesAreClampedFromFileAndUnit_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QByteArray>("sent");
        // All 0xFF and all 0x00 push every byte to the two ends of its range.
        QTest::newRow("all FF") << QByteArray(30, '\xff')
                                << QByteArray::fromHex("1e 20 1e 1e 3c 1e 02 01 01 1e 3c 1e 3c 1e 1e "
                                                       "01 01 04 01 01 0c 0c 4c 4b 4a 09 09 01 3c 3c");
        QTest::newRow("all 00") << QByteArray(30, '\0')
                                << QByteArray::fromHex("000000000000000000000000000000000000000000000101010202000000");
        // A mix of codes: those within range pass unchanged and the rest are clamped.
        QTest::newRow("random") << QByteArray::fromHex("c3 5e 8a 11 f0 27 9d 64 03 b8 4f e1 2a 7c 90 "
                                                       "d5 36 ab 08 f7 6e 19 c2 85 00 0a 5b 99 3d e4")
                                << QByteArray::fromHex("1e 20 1e 11 3c 1e 02 01 01 1e 3c 1e 2a 1e 1e "
                                                       "01 01 04 01 01 0c 0c 4c 4b 01 09 09 01 3c 3c");
    }

    void randomBytesAreClampedFromFileAndUnit()
    {
        QFETCH(QByteArray, block);
        QFETCH(QByteArray, sent);
        FileFixture files;
        files.write("in.dvf", block + QByteArray(12, '\0'));
        files.pick("in.dvf");
        QTest::mouseClick(find<QPushButton>("btnopen"), Qt::LeftButton);
        QCOMPARE(rig->takeSent(), QStringList{blockWrite(sent)});
        // After a load, no list may be left at index -1, even when its code was out of range.
        for (QComboBox* list : page->findChildren<QComboBox*>())
            if (list->objectName() != "comboBox1") // the hidden level list, tied to nothing
                QVERIFY2(list->currentIndex() >= 0, qPrintable(list->objectName()));

        // When the same bytes come from the unit, setupBlock() keeps them as received. block()
        // holds the clamped copy, which matches what the file produced.
        unitSends(block);
        QCOMPARE(bytes(page->setupBlock()), block);
        QCOMPARE(bytes(page->block()), sent);
        for (QComboBox* list : page->findChildren<QComboBox*>())
            if (list->objectName() != "comboBox1")
                QVERIFY2(list->currentIndex() >= 0, qPrintable(list->objectName()));
    }

    // The one table of ranges and the form agree: each control's own range
    // is the range of its byte.
    void rangesAreTheControls_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("control");
        const auto row = [](int index, const char* control) {
            QTest::addRow("%d %s", index, control) << index << QString::fromLatin1(control);
        };
        row(0, "spinbox_music_max");
        row(1, "spinbox_mike_max");
        row(2, "spinbox_effect_max");
        row(3, "spinbox_cent_max");
        row(4, "spinbox_surround_max");
        row(5, "spinbox_sub_max");
        row(6, "comboBox_music_line_input_select");
        row(7, "comboBox_music_start");
        row(8, "comboBox_music_spdif");
        row(9, "spinbox_music_check_threshold");
        row(10, "spinbox_music_check_time");
        row(11, "spinbox_mike_check_threshold");
        row(12, "spinbox_mike_check_time");
        row(13, "spinbox_sub_sing");
        row(14, "spinbox_sub_dance");
        row(15, "comboBox_sub_mode");
        row(16, "comboBox_program_select");
        row(17, "comboBox_init_effect");
        row(20, "spinbox_AGC_Attack_gain");
        row(21, "spinbox_AGC_decay_gain");
        row(22, "spinbox_AGC_bigsig_thre");
        row(23, "spinbox_AGC_lowsig_thre");
        row(24, "spinbox_AGC_nosig_thre");
        row(25, "slider_agc_att");
        row(25, "spinbox_AGC_attack_time");
        row(26, "slider_agc_decay");
        row(26, "spinbox_AGC_decay_time");
        row(27, "comboBox_sub_vol_by_music");
        row(28, "spinbox_mike_peq_gain");
        row(29, "spinbox_music_peq_gain");
    }

    void rangesAreTheControls()
    {
        QFETCH(int, index);
        QFETCH(QString, control);
        // A box's shown range as codes, by its byte's conversion.
        static const QMap<int, int> zeros = {{3, -30}, {9, -30}, {11, -30}, {22, -61}, {23, -61}, {24, -61}};
        // A freshly built page, so each control still has the range it was created with.
        FormDeviceSetup fresh; // no maxima announced yet
        QWidget* w = fresh.findChild<QWidget*>(control);
        QVERIFY(w);
        int low = 0;
        int high = 0;
        // Each kind of control maps its bounds to codes in its own way. A raw spin box uses rawOf.
        // A plain spin box subtracts its byte's offset from zeros (0 when the byte is absent). A
        // slider is taken as is. A list spans 0 to count - 1.
        if (auto* raw = qobject_cast<CRawDoubleSpinBox*>(w)) {
            low = raw->rawOf(raw->minimum());
            high = raw->rawOf(raw->maximum());
        } else if (auto* box = qobject_cast<QSpinBox*>(w)) {
            // For example, byte 22 with a floor of 1 needs a box minimum of 1 + (-61) = -60.
            low = box->minimum() - zeros.value(index);
            high = box->maximum() - zeros.value(index);
        } else if (auto* slider = qobject_cast<QSlider*>(w)) {
            low = slider->minimum();
            high = slider->maximum();
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            // A list keeps low at 0, so its byte's range must start at 0.
            high = list->count() - 1;
        }
        const SetupBlock::ByteRange range = SetupBlock::range(index);
        QCOMPARE(int(range.min), low);
        QCOMPARE(int(range.max), high);
    }

    void aFileShowsWhatItHolds()
    {
        FileFixture files;
        // Byte 1 at 200 shows the cap of 6 dB, and byte 15 at 7 selects item 1. Byte 28 at 27
        // shows (60 + 27) / 10 = 8.7 dB, byte 29 at 0 shows 6.0 dB, and byte 18 at 5 checks the
        // box.
        files.write("in.dvf", startWith({{1, 200}, {15, 7}, {28, 27}, {29, 0}, {18, 5}}));
        files.pick("in.dvf");
        QTest::mouseClick(find<QPushButton>("btnopen"), Qt::LeftButton);
        QCOMPARE(raw("spinbox_mike_max")->value(), 6.0);
        QCOMPARE(find<QComboBox>("comboBox_sub_mode")->currentIndex(), 1);
        QCOMPARE(raw("spinbox_mike_peq_gain")->value(), 8.7);
        QCOMPARE(raw("spinbox_music_peq_gain")->value(), 6.0);
        QVERIFY(find<QCheckBox>("checkBox_auto_lock")->isChecked());

        // Saved again as the page holds it: clamped.
        files.pick("out.dvf");
        QTest::mouseClick(find<QPushButton>("btnsave"), Qt::LeftButton);
        const QByteArray saved = files.read("out.dvf");
        // The file is 30 block bytes plus 12 zeros. The clamped values 1, 1 and 32 are written,
        // not the 7, 5 and 200 that were read.
        QCOMPARE(saved.size(), 42);
        QCOMPARE(int(saved[15]), 1);
        QCOMPARE(int(saved[18]), 1);
        QCOMPARE(int(saved[1]), 32);
    }

    void fileFailuresAreReported()
    {
        FileFixture files;
        files.answer.clear(); // cancelled
        // With the dialog cancelled, both calls return false and no box is shown.
        QVERIFY(!page->saveSetupFile());
        QVERIFY(!page->loadSetupFile());
        QCOMPARE(files.shown.size(), 0);

        const QString missing = files.pick("none.dvf");
        QTest::mouseClick(find<QPushButton>("btnopen"), Qt::LeftButton);
        QVERIFY2(files.lastBox().startsWith("Read File: Cannot read file " + missing + ": "), qPrintable(files.lastBox()));
        QCOMPARE(rig->takeSent(), QStringList());

        // A FIFO is refused at once, not waited on.
        const QString fifo = files.pick("pipe.dvf");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        {
            HangGuard guard(fifo);
            QVERIFY(!page->loadSetupFile());
            QVERIFY(!HangGuard::fired());
        }
        QCOMPARE(files.lastBox(), "Read File: Cannot read file " + fifo + ": not a regular file.");
        QCOMPARE(rig->takeSent(), QStringList());

        // The file cannot be created under folders that do not exist, so the save fails with a
        // Write File box that ends in a full stop.
        const QString unwritable = files.pick("no/such/folder/out.dvf");
        QVERIFY(!page->saveSetupFile());
        QVERIFY2(files.lastBox().startsWith("Write File: Cannot write file " + unwritable + ": "),
                 qPrintable(files.lastBox()));
        QVERIFY(files.lastBox().endsWith('.'));

        // An existing, longer file is replaced whole.
        files.write("old.dvf", QByteArray(100, 'x'));
        files.pick("old.dvf");
        QVERIFY(page->saveSetupFile());
        // Matching toFile's output exactly means none of the old file's 100 'x' bytes remain past
        // the new end.
        QCOMPARE(files.read("old.dvf"), SetupBlock::toFile(page->block()));
    }

    // Every one of the 61 steps of an equaliser cap shows and reads back as
    // itself; 8.7 dB is 27.
    void equaliserCapRoundTrip()
    {
        for (const char* name : {"spinbox_mike_peq_gain", "spinbox_music_peq_gain"}) {
            CRawDoubleSpinBox* box = raw(name);
            // setRaw(r) must show (60 + r) / 10 dB and raw() must return r, for every r from 0
            // (6.0 dB) to 60 (12.0 dB). A rounding slip at any step fails here.
            for (int r = 0; r <= 60; ++r) {
                box->setRaw(r);
                QCOMPARE(box->value(), (60 + r) / 10.0);
                QCOMPARE(int(box->raw()), r);
            }
        }
        operatorSets("spinbox_mike_peq_gain", 8.7);
        rig->tick();
        // One frame: byte 0x1c (28) with code 0x1b (27). The model's copy of the block is updated
        // as well.
        QCOMPARE(rig->takeSent(), QStringList{"d1: 1c 1b"});
        QCOMPARE(int(rig->model()->getDeviceSetupBlock()[28]), 27);
    }

    void firstTickAnnouncesEveryMaximumOnce()
    {
        // Built by hand instead of with build(). Bytes 28 and 29 are set to 0 in the model before
        // the page exists, and announced is registered before the first tick so the start
        // announcements are recorded.
        cleanup();
        rig = std::make_unique<PageRig>();
        rig->model()->loadDeviceSetupByte(28, 0);
        rig->model()->loadDeviceSetupByte(29, 0);
        page = std::make_unique<FormDeviceSetup>();
        rig->model()->addDispWidget(&announced);
        announced.clear();
        rig->tick();
        // The first tick makes nine announcements and sends nothing, yet the model's bytes 28 and
        // 29 end at 60, the start block's value.
        QCOMPARE(announced.calls(), (QStringList{"226,60,9", "236,0,0", "226,60,8", "236,0,0", "226,30,2", "226,32,0",
                                                 "226,30,1", "226,30,3", "226,30,4"}));
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(int(rig->model()->getDeviceSetupBlock()[28]), 60);
        QCOMPARE(int(rig->model()->getDeviceSetupBlock()[29]), 60);
        // A second tick repeats none of the announcements.
        announced.clear();
        rig->tick();
        QCOMPARE(announced.calls(), QStringList());
    }

    // An operator edit: the frame of the next tick, after the announcement
    // of a changed maximum.
    void operatorEdits_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("broadcasts");

        // -10 dB is code -10 + 30 = 20 (0x14); this maximum is both sent and announced.
        QTest::newRow("music maximum -10 dB") << "spinbox_music_max" << -10.0 << QStringList{"d1: 00 14"}
                                              << QStringList{"226,20,1"};
        QTest::newRow("microphone maximum 0 dB") << "spinbox_mike_max" << 0.0 << QStringList{"d1: 01 1a"}
                                                 << QStringList{"226,26,0"};
        QTest::newRow("effect maximum -30 dB") << "spinbox_effect_max" << -30.0 << QStringList{"d1: 02 00"}
                                               << QStringList{"226,0,4"};
        QTest::newRow("centre maximum -5 dB") << "spinbox_cent_max" << -5.0 << QStringList{"d1: 03 19"}
                                              << QStringList{"226,25,3"};
        // Unlike the other maxima, an edit of the surround maximum expects no announcement.
        QTest::newRow("surround maximum") << "spinbox_surround_max" << 40.0 << QStringList{"d1: 04 28"}
                                          << QStringList{};
        QTest::newRow("input line IN2") << "comboBox_music_line_input_select" << 2.0 << QStringList{"d1: 06 02"}
                                        << QStringList{};
        QTest::newRow("music threshold -12 dB") << "spinbox_music_check_threshold" << -12.0
                                                << QStringList{"d1: 09 12"} << QStringList{};
        QTest::newRow("microphone detect time") << "spinbox_mike_check_time" << 45.0 << QStringList{"d1: 0c 2d"}
                                                << QStringList{};
        QTest::newRow("disc volume -5 dB") << "spinbox_sub_dance" << -5.0 << QStringList{"d1: 0e 0f"}
                                           << QStringList{};
        QTest::newRow("power-on user 3") << "comboBox_init_effect" << 3.0 << QStringList{"d1: 11 03"}
                                         << QStringList{};
        QTest::newRow("AGC boost gain") << "spinbox_AGC_Attack_gain" << 4.0 << QStringList{"d1: 14 04"}
                                        << QStringList{};
        // The code is the shown value + 61: -20 dBu gives 41 (0x29).
        QTest::newRow("AGC big threshold -20 dBu") << "spinbox_AGC_bigsig_thre" << -20.0 << QStringList{"d1: 16 29"}
                                                   << QStringList{};
        // The attack list maps item 2 to code 11 and item 0 to code 5. The slider writes its own
        // position, so 7 gives 7.
        QTest::newRow("attack long") << "comboBox_att" << 2.0 << QStringList{"d1: 19 0b"} << QStringList{};
        QTest::newRow("attack short") << "comboBox_att" << 0.0 << QStringList{"d1: 19 05"} << QStringList{};
        QTest::newRow("attack slider") << "slider_agc_att" << 7.0 << QStringList{"d1: 19 07"} << QStringList{};
        QTest::newRow("recovery slider") << "slider_agc_decay" << 8.0 << QStringList{"d1: 1a 08"}
                                           << QStringList{};
        QTest::newRow("sub follows music: no") << "comboBox_sub_vol_by_music" << 1.0 << QStringList{"d1: 1b 01"}
                                               << QStringList{};
        // 6.1 dB is code 61 - 60 = 1, and like the maxima this edit brings announcements.
        QTest::newRow("music equaliser cap 6.1 dB") << "spinbox_music_peq_gain" << 6.1 << QStringList{"d1: 1d 01"}
                                                    << QStringList{"226,1,9", "236,0,0"};
    }

    void operatorEdits()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, broadcasts);
        operatorSets(control, value);
        rig->tick();
        QCOMPARE(announced.calls(), broadcasts);
        QCOMPARE(rig->takeSent(), frames);
        // A second tick sends nothing: each edit goes out once.
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void pendingBytesGoInSendOrder()
    {
        // The bytes are edited in the order 1, 15, 0, 28 but sent as 0, 28, 1, 15. That is neither
        // edit order nor index order: the page has a send order of its own. Here -1 dB is 29
        // (0x1d), -6 dB on the microphone is 20 (0x14), and 10 dB on the cap is 100 - 60 = 40
        // (0x28).
        operatorSets("spinbox_mike_max", -6);
        operatorSets("comboBox_sub_mode", 1);
        operatorSets("spinbox_music_max", -1);
        operatorSets("spinbox_mike_peq_gain", 10);
        rig->tick();
        QCOMPARE(rig->takeSent(), (QStringList{"d1: 00 1d", "d1: 1c 28", "d1: 01 14", "d1: 0f 01"}));
    }

    void checkBoxes()
    {
        // The auto lock counts a click without the focus test.
        find<QCheckBox>("checkBox_auto_lock")->click();
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"d1: 12 01"});
        // The AGC switch only with focus.
        find<QCheckBox>("checkBox_AGC_ONOFF")->click();
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
        // Once the box has focus, the next click counts as an edit and goes out.
        QVERIFY(rig->focus(find("checkBox_AGC_ONOFF")));
        find<QCheckBox>("checkBox_AGC_ONOFF")->click(); // now unchecked
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"d1: 13 00"});
    }

    void agcThresholdsStayInOrder()
    {
        auto* big = find<QSpinBox>("spinbox_AGC_bigsig_thre");
        auto* low = find<QSpinBox>("spinbox_AGC_lowsig_thre");
        auto* none = find<QSpinBox>("spinbox_AGC_nosig_thre");
        // The AGC thresholds bound each other one step apart. Big at -20 caps low at -21. Low at
        // -31 raises big's floor to -30 and caps none at -32. None at -50 raises low's floor to
        // -49.
        operatorSets("spinbox_AGC_bigsig_thre", -20);
        QCOMPARE(low->maximum(), -21);
        operatorSets("spinbox_AGC_lowsig_thre", -31);
        QCOMPARE(big->minimum(), -30);
        QCOMPARE(none->maximum(), -32);
        operatorSets("spinbox_AGC_nosig_thre", -50);
        QCOMPARE(low->minimum(), -49);
        rig->tick();
        // Sent as value + 61: -20 gives 41 (0x29), -31 gives 30 (0x1e), and -50 gives 11 (0x0b).
        QCOMPARE(rig->takeSent(), (QStringList{"d1: 16 29", "d1: 17 1e", "d1: 18 0b"}));
    }

    void subMaximumBoundsSingingAndDisc()
    {
        // Singing at 8 dB is code 8 + 20 = 28. It is sent and drained before the part under test.
        operatorSets("spinbox_sub_sing", 8);
        rig->tick();
        rig->takeSent();
        rig->clearFocus();
        announced.clear();

        // A sub maximum of 0 dB (code 20) caps both volume boxes at 0 dB.
        operatorSets("spinbox_sub_max", 0);
        rig->clearFocus();
        rig->tick();
        QCOMPARE(announced.calls(), QStringList{"226,20,2"});
        QCOMPARE(raw("spinbox_sub_sing")->maximum(), 0.0);
        QCOMPARE(raw("spinbox_sub_dance")->maximum(), 0.0);
        QCOMPARE(raw("spinbox_sub_sing")->value(), 0.0);
        QCOMPARE(rig->takeSent(), QStringList{"d1: 05 14"}); // byte 13 keeps 28, unsent
        // The shown value is bounded, but the stored byte is not.
        QCOMPARE(int(page->block()[13]), 28);

        // Another page's announcement of the sub maximum.
        rig->broadcast(REFRESH_MAX_LEVEL, 25, 2);
        // Code 25 for the sub maximum is 25 - 20 = 5 dB.
        QCOMPARE(raw("spinbox_sub_dance")->maximum(), 5.0);
        rig->broadcast(REFRESH_MAX_LEVEL, 10, 1); // not this page's target
        QCOMPARE(raw("spinbox_sub_dance")->maximum(), 5.0);
    }

    void aBlockFromTheUnit()
    {
        // Reset so the test can see that the arriving block sets it to 100.
        g_pTop->replyArrived = 0;
        const QByteArray unit = startWith({{0, 10}, {1, 40}, {18, 5}, {22, 30}, {29, 20}});
        unitSends(unit);
        QCOMPARE(int(g_pTop->replyArrived), 100);
        QCOMPARE(bytes(page->setupBlock()), unit);
        // block() clamps byte 1 from 40 to 32 and byte 18 from 5 to 1, while setupBlock() keeps
        // the unit's values.
        QCOMPARE(bytes(page->block()), startWith({{0, 10}, {1, 32}, {18, 1}, {22, 30}, {29, 20}}));
        // Byte 0 at 10 shows 10 - 30 = -20 dB.
        QCOMPARE(raw("spinbox_music_max")->value(), -20.0);
        QVERIFY(find<QCheckBox>("checkBox_auto_lock")->isChecked());
        QCOMPARE(find<QSpinBox>("spinbox_AGC_bigsig_thre")->value(), 15); // not shown from the block

        // Announced on the next tick, sent not back.
        announced.clear();
        rig->tick();
        QCOMPARE(announced.calls(), (QStringList{"226,20,9", "236,0,0", "226,10,1"}));
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // A block arriving while the operator holds one of its controls is shown,
    // not taken as the operator's edit and sent back.
    void aBlockIsNoEditOfTheFocusedControl()
    {
        QVERIFY(rig->focus(raw("spinbox_music_max")));
        unitSends(startWith({{0, 12}, {17, 2}}));
        QVERIFY(raw("spinbox_music_max")->hasFocus());
        // Code 12 shows 12 - 30 = -18 dB in the focused box, yet two ticks send nothing back.
        QCOMPARE(raw("spinbox_music_max")->value(), -18.0);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
        // The same holds for a focused list: byte 17 changing to 4 is not echoed back.
        QVERIFY(rig->focus(find("comboBox_init_effect")));
        unitSends(startWith({{17, 4}}));
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void statusShowsCoversAndTheSignalRow_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("spdif");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("nothing") << 0 << 0 << QStringList{};
        // Crossed: the microphone lock covers the music group.
        QTest::newRow("microphone parameters") << int(LOCK_MIC_PARAM) << 0 << QStringList{"THR_mike"};
        QTest::newRow("music parameters") << int(LOCK_MUSIC_PARAM) << 0 << QStringList{"THR_music"};
        QTest::newRow("sub and centre") << int(LOCK_SUB_PARAM | LOCK_CENTER_PARAM) << 0
                                        << QStringList{"THR_sub", "THR_center"};
        QTest::newRow("volumes only") << int(LOCK_MIC_VOL | LOCK_MUSIC_VOL | LOCK_SUB_VOL) << 0 << QStringList{};
        QTest::newRow("S/PDIF option") << 0 << 1 << QStringList{"label_30", "comboBox_music_spdif"};
    }

    void statusShowsCoversAndTheSignalRow()
    {
        QFETCH(int, flags);
        QFETCH(int, spdif);
        QFETCH(QStringList, shown);
        // Each cover must sit exactly over the group it hides.
        QCOMPARE(find("THR_mike")->geometry(), find("groupBox_4")->geometry());
        QCOMPARE(find("THR_music")->geometry(), find("groupBox_mike")->geometry());
        IDEVICE* model = rig->model();
        // The lock flags are split across status bytes 0 (low 8 bits) and 1 (high 8 bits), and the
        // S/PDIF flag goes in status byte 60. The page is then told that the status changed.
        model->setStatusValue(0, quint8(flags & 0xFF));
        model->setStatusValue(1, quint8(flags >> 8));
        model->setStatusValue(60, quint8(spdif));
        rig->broadcastFromWorker(REFRESH_STATUS);
        QStringList visible;
        for (const char* w : {"THR_mike", "THR_music", "THR_sub", "THR_center", "label_30", "comboBox_music_spdif"})
            if (!find(QLatin1String(w))->isHidden())
                visible << w;
        QCOMPARE(visible, shown);
        // The status bytes are zeroed again so the model shows no locks afterwards.
        for (quint8 i : {0, 1, 60})
            model->setStatusValue(i, 0);
    }

    void buttons()
    {
        // Read sends its request frame with no payload, saveprog sends a frame of its own, and
        // close hides the page.
        QTest::mouseClick(find<QPushButton>("btnread"), Qt::LeftButton);
        QCOMPARE(rig->takeSent(), QStringList{"d3: "});
        find<QPushButton>("saveprog")->click();
        QCOMPARE(rig->takeSent(), QStringList{"f2: 2e 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20"});
        QTest::mouseClick(find<QPushButton>("btnclose"), Qt::LeftButton);
        QVERIFY(page->isHidden());
    }

    void textsFollowTheLanguage()
    {
        QCOMPARE(find<QLabel>("label_18")->text(), QStringLiteral("最大音量"));
        // The page is torn down, rebuilt while EnglishModel is alive, and torn down again inside
        // that scope, so only this build reads the English texts.
        cleanup();
        {
            EnglishModel english;
            build();
            QCOMPARE(find<QLabel>("label_18")->text(), QStringLiteral("MaxVol"));
            QCOMPARE(find<QGroupBox>("groupBox_2")->title(), QStringLiteral("Subwoofer"));
            QCOMPARE(find<QComboBox>("comboBox_init_effect")->itemText(4), QStringLiteral("User 4"));
            QCOMPARE(find<QPushButton>("btnopen")->text(), QStringLiteral("Open"));
            QCOMPARE(find<QLabel>("label_16")->text(), QStringLiteral("受音乐音量控制")); // Chinese only
            cleanup();
        }
        // Rebuilt after the English model is gone, so cleanup finds a page and a rig to release.
        build();
    }
};

QTEST_MAIN(TestFormDeviceSetup)
#include "test_formdevicesetup.moc"
