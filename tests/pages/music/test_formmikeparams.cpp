/*
 * Exercises the microphone page through a PageFixture that builds a fresh page for each test, runs
 * its ticks and records what each tick sends as "group: bytes" strings, one list per tick.
 * Operator edits, radio clicks and the compressor curve queue changes that go out only on later
 * ticks. Reloads of the global program image must update the combos without sending anything. The
 * global feedback tab flag is shared with the rest of the program, so cleanup puts it back to 0
 * after every test.
 */
#include <QtTest>

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

#include "controls/mikemultcomp.h"
#include "controls/paramspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "pagefixture.h"
#include "pages/music/formmikeparams.h"
#include "shell/startup.h"

using Ticks = QList<QStringList>;

namespace {
// The compressor block of the built (and reset) points: x and 192 - y.
const QString kBuiltPoints = QStringLiteral("1e 1e 3c 3c 5a 5a 78 78 96 96 c0 c0");
} // namespace

// The microphone page: noise gate, optimisation and enhancer, and out of
// sight the six-point compressor and the feedback tab flag.
class TestFormMikeParams : public QObject
{
    Q_OBJECT

    PageFixture<FormMikeParams> f;

    // Looked up by name on each call, because init builds a new page for every test.
    MikeMultComp* curve() const { return f.find<MikeMultComp>("MultComp"); }
    QString shown(const char* combo) const { return f.find<QComboBox>(combo)->currentText(); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    void init() { f.start(); }
    void cleanup()
    {
        f.stop();
        // Zeroing the global flag here keeps a value left by one test from reaching the next.
        g_pTop->fbcTabActive = 0;
    }

    void startsAtItsDefaults()
    {
        auto* enhance = f.find<QComboBox>("comboBox_enhance");
        // One item per percent from -50% to +50%, so index i reads i - 50 percent and index 50 is
        // 0%.
        QCOMPARE(enhance->count(), 101);
        const QStringList expected{"-50%(关)", "-49%", "-1%", "0%", "+1%", "+50%"};
        QStringList actual;
        for (int i : {0, 1, 49, 50, 51, 100})
            actual << enhance->itemText(i);
        QCOMPARE(actual, expected);
        QCOMPARE(enhance->currentIndex(), 0);
        QCOMPARE(shown("comboBox_noisegate"), QStringLiteral("关"));
        QCOMPARE(shown("comboBox_option"), QStringLiteral("关"));
        // The compressor starts off, and so do its radios.
        QVERIFY(f.find<QRadioButton>("radioButton_2")->isChecked());
        QVERIFY(!f.find<QRadioButton>("radioButton")->isChecked());
        for (const char* hidden : {"THR_mike", "groupBox_2", "groupBox_3", "groupBox_4", "btnReadFBC"})
            QVERIFY2(f.find(hidden)->isHidden(), hidden);
        auto* table = f.find<QTableWidget>("tablewidget_FBC");
        QVERIFY(table->horizontalHeader()->isHidden() && table->verticalHeader()->isHidden());
        QCOMPARE(table->columnWidth(1), 50);
        QCOMPARE(table->item(11, 0)->text(), QStringLiteral("12"));
        QCOMPARE(table->rowHeight(0), 16);
        // Eight empty ticks: a freshly started page has nothing queued.
        QCOMPARE(f.ticks(8), Ticks(8)); // nothing goes out by itself
    }

    void editsAreSentOnTheNextTicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<Ticks>("sent");
        QTest::newRow("noise gate") << "comboBox_noisegate" << QList<double>{1} << Ticks{{"40: 04 01"}, {}};
        QTest::newRow("optimisation popular") << "comboBox_option" << QList<double>{1} << Ticks{{"40: 06 01"}, {}};
        QTest::newRow("enhance +50%") << "comboBox_enhance" << QList<double>{100} << Ticks{{"40: 07 64"}, {}};
        // Only the last of the three values, 62 (0x3e), goes out, and it is sent on two ticks
        // before the third tick is empty; 100 likewise goes out as 0x64.
        QTest::newRow("enhance three times")
            << "comboBox_enhance" << QList<double>{60, 61, 62} << Ticks{{"40: 07 3e"}, {"40: 07 3e"}, {}};
    }

    void editsAreSentOnTheNextTicks()
    {
        QFETCH(QString, control);
        QFETCH(QList<double>, values);
        QFETCH(Ticks, sent);
        f.checkEdit(control, values, sent);
    }

    void oneTickSendsInTheMicrophoneOrder()
    {
        QVERIFY(f.operatorSets("comboBox_enhance", 55));
        QVERIFY(f.operatorSets("comboBox_option", 2));
        QVERIFY(f.operatorSets("comboBox_noisegate", 1));
        f.find<QPushButton>("btn_reset")->click();
        f.find<QRadioButton>("radioButton")->click();
        // Within one tick the order is noise gate (04), optimisation (06), enhance (07, 55 =
        // 0x37), then the reset block with its spare 00 byte, then the on/off block without it.
        QCOMPARE(f.ticks(1).first(), (QStringList{"40: 04 01", "40: 06 02", "40: 07 37",
                                                  "40: 70 01 " + kBuiltPoints + " 00", "40: 70 01 " + kBuiltPoints}));
    }

    void compressorBlock()
    {
        curve()->dragPoint(2, 100, 80);
        f.find<QPushButton>("btn_reset")->click(); // back to the built points
        // The reset restores point 3 as stored x 0x5a = 90 and stored 0x5a = 192 - y, so y = 102.
        QCOMPARE(f.find<CMULTX>("PX_3")->value(), 90);
        QCOMPARE(f.find<CMULTY>("PY_3")->value(), 102);
        // The reset block goes out with state 00, since the compressor is still off, and only on
        // the first tick.
        QCOMPARE(f.ticks(2), (Ticks{{"40: 70 00 " + kBuiltPoints + " 00"}, {}}));

        // On/off: the block without its spare byte, each click counted.
        f.find<QRadioButton>("radioButton")->click();
        QCOMPARE(f.ticks(2), (Ticks{{"40: 70 01 " + kBuiltPoints}, {}}));
        f.find<QRadioButton>("radioButton_2")->click();
        f.find<QRadioButton>("radioButton_2")->click();
        // Each of the two clicks on the already checked off radio queues its own block, so two
        // ticks carry it.
        QCOMPARE(f.ticks(3), (Ticks{{"40: 70 00 " + kBuiltPoints}, {"40: 70 00 " + kBuiltPoints}, {}}));

        // A drag: the spin boxes follow, the block goes out on the tick.
        curve()->dragPoint(2, 100, 80);
        curve()->changed = 10;
        // The dragged point 3 at (100, 80) encodes as 64 70: 0x64 = 100 and 0x70 = 112 = 192 - 80.
        QCOMPARE(f.ticks(2), (Ticks{{"40: 70 00 1e 1e 3c 3c 64 70 78 78 96 96 c0 c0 00"}, {}}));
        QCOMPARE(f.find<CMULTX>("PX_3")->value(), 100);
        QCOMPARE(f.find<CMULTY>("PY_3")->value(), 80);
    }

    void feedbackTabFlagEverySeventhTick()
    {
        f.find<QTabWidget>("tabWidget")->setCurrentIndex(2);
        // The flag is written only every seventh tick: six ticks on tab 2 leave it at 0, and the
        // seventh sets 100.
        QCOMPARE(f.ticks(6), Ticks(6));
        QCOMPARE(int(g_pTop->fbcTabActive), 0);
        f.ticks(1);
        QCOMPARE(int(g_pTop->fbcTabActive), 100);
        f.find<QTabWidget>("tabWidget")->setCurrentIndex(0);
        // Leaving the tab does not clear the flag at once; it drops to 0 only on the next seventh
        // tick.
        f.ticks(6);
        QCOMPARE(int(g_pTop->fbcTabActive), 100);
        f.ticks(1);
        QCOMPARE(int(g_pTop->fbcTabActive), 0);

        f.find<QTabWidget>("tabWidget")->setCurrentIndex(2);
        // Offline, or with the page hidden, seven ticks on tab 2 leave the flag at 0.
        f.rig->setOnline(false);
        f.ticks(7);
        QCOMPARE(int(g_pTop->fbcTabActive), 0);
        f.rig->setOnline(true);
        f.page->hide(); // as the page container keeps it
        f.ticks(7);
        QCOMPARE(int(g_pTop->fbcTabActive), 0);
    }

    void reloadShowsTheProgramAndSendsNothing_data()
    {
        QTest::addColumn<int>("noiseGate"); // byte 19
        QTest::addColumn<int>("enhance");   // byte 79, also read for the optimisation
        QTest::addColumn<QStringList>("shown");
        // The enhance byte b selects item b for 0 to 100, 127 selects the off item and 110 selects
        // none; the optimisation shows 关 for byte 0, 通俗 for byte 1 and nothing for the other bytes
        // used here.
        QTest::newRow("on, 0%") << 1 << 50 << QStringList{"开", "0%", ""};
        QTest::newRow("enhance 1 reads as popular") << 0 << 1 << QStringList{"关", "-49%", "通俗"};
        QTest::newRow("enhance +50%") << 0 << 100 << QStringList{"关", "+50%", ""};
        QTest::newRow("enhance 110: no item") << 0 << 110 << QStringList{"关", "", ""};
        QTest::newRow("enhance 127: off") << 0 << 127 << QStringList{"关", "-50%(关)", ""};
        QTest::newRow("noise gate 2: no item") << 2 << 0 << QStringList{"", "-50%(关)", "关"};
    }

    void reloadShowsTheProgramAndSendsNothing()
    {
        QFETCH(int, noiseGate);
        QFETCH(int, enhance);
        QFETCH(QStringList, shown);
        g_programImage.setByte(ProgramImage::micNoiseGate, quint8(noiseGate));
        g_programImage.setByte(ProgramImage::micEnhance, quint8(enhance));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE((QStringList{this->shown("comboBox_noisegate"), this->shown("comboBox_enhance"),
                              this->shown("comboBox_option")}),
                 shown);
        // A reload only updates what is shown and queues nothing.
        QCOMPARE(f.ticks(2), Ticks(2));
    }

    // The optimisation is read from the enhancer's byte: what the list cannot
    // show must not come back as an edit, nor reach the unit at all.
    void unshowableReloadIsNeverSent_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("optimisation") << "comboBox_option";
        QTest::newRow("noise gate") << "comboBox_noisegate";
        QTest::newRow("enhance") << "comboBox_enhance";
    }

    void unshowableReloadIsNeverSent()
    {
        QFETCH(QString, control);
        // Neither 9 nor 110 has an item in any of the three lists, so every combo ends at index
        // -1.
        g_programImage.setByte(ProgramImage::micNoiseGate, 9);
        g_programImage.setByte(ProgramImage::micEnhance, 110);
        // Focus held through the reload.
        QVERIFY(f.rig->focus(f.find(control)));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(f.find<QComboBox>(control)->currentIndex(), -1);
        QCOMPARE(f.ticks(2), Ticks(2));
        // An edit still waiting when the reload comes.
        f.programSets(control, 0);
        QVERIFY(f.operatorSets(control, 1));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(f.ticks(2), Ticks(2));
    }

    void coverFollowsItsLockBit()
    {
        f.checkCover("THR_mike", LOCK_MIC_PARAM, LOCK_MIC_VOL | LOCK_EFFECT_PARAM, "comboBox_option");
    }

    void unregistersWhenDestroyed() { f.checkUnregisters(); }
};

QTEST_MAIN(TestFormMikeParams)
#include "test_formmikeparams.moc"
