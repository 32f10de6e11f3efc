/*
 * Tests the microphone effect page through the same PageFixture: operator edits to direct sound,
 * echo and reverb controls must reach the unit as "40: index value" frames on the next ticks, in a
 * fixed order when several wait. Reloads from g_programImage, language changes and page-local
 * controls must send nothing. Paired sliders and boxes are compared through shownText, which turns
 * any control into the text it shows. The later tests work on the effect parameter tree, whose
 * items are addressed by an id packing group and child. They also cover the editor box and slider
 * that selecting an item sets up; the tree never produces frames.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTreeWidget>

#include "controls/paramspinbox.h"
#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "pagefixture.h"
#include "pages/music/formmikeeffect.h"
#include "shell/startup.h"

using Ticks = QList<QStringList>;

// The microphone effect page (direct sound, echo, reverb) and its effect
// parameter tree.
class TestFormMikeEffect : public QObject
{
    Q_OBJECT

    PageFixture<FormMikeEffect> f;

    // Gives the text a control shows, "checked" for a checked button, so rows can compare controls
    // of any kind as strings.
    QString textOf(const QString& name) const { return f.shownText(name); }
    QTreeWidget* tree() const { return f.find<QTreeWidget>("treeWidget"); }
    // id / 40 picks the top-level group and id % 40 the position, 0 meaning the group itself: 82
    // is the second child of group 2, 40 is group 1.
    QTreeWidgetItem* item(int id) const
    {
        QTreeWidgetItem* group = tree()->topLevelItem(id / 40);
        return id % 40 == 0 ? group : group->child(id % 40 - 1);
    }
    // Ids 81 to 86 are the reverb group's first six children, read from column 1.
    QStringList reverbChildTexts() const
    {
        QStringList out;
        for (int j = 0; j < 6; ++j)
            out << item(81 + j)->text(1);
        return out;
    }
    // The operator moves the tree editor's slider.
    void treeSlider(int value)
    {
        // The tree editor's slider edits whichever item is selected, or the direct group when none
        // is.
        QVERIFY(f.operatorSets("slider_param", value));
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    // Each test works on a fresh page, stopped again in cleanup.
    void init() { f.start(); }
    void cleanup() { f.stop(); }

    void startsAtItsDefaults_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");
        QTest::newRow("direct volume") << "spinBox_direct_gain" << "100%";
        QTest::newRow("direct phase") << "btn_direct_phase_0" << "checked";
        QTest::newRow("direct image") << "comboBox_Direct_marcodelay" << "0";
        QTest::newRow("echo volume 41 at the slider's top") << "sldr_echo_vol" << "30";
        QTest::newRow("echo volume box") << "spinBox_echo_vol" << "0dB";
        QTest::newRow("echo delay") << "spinBox_echo_delay" << "200毫秒";
        QTest::newRow("echo depth") << "sldr_echo_depth" << "60";
        QTest::newRow("echo 2 delay") << "spinBox_echo_delay_2" << "200毫秒";
        QTest::newRow("echo type") << "comboBox_echo_type" << "单声道";
        QTest::newRow("reverb volume") << "spinBox_rev_vol" << "0dB";
        QTest::newRow("pre-delay") << "spinBox_rev_predelay" << "0毫秒";
        QTest::newRow("reverb time") << "SpinBox_rev_delay" << "3.2秒";
        QTest::newRow("reverb type") << "comboBox_rev_type" << "关";
        QTest::newRow("effect ratio list as built") << "comboBox" << "回声";
        QTest::newRow("echo label after a tick") << "label_2" << "回声延时";
        QTest::newRow("depth label after a tick") << "label_8" << "回声深度";
    }

    void startsAtItsDefaults()
    {
        QFETCH(QString, control);
        QFETCH(QString, shown);
        // One tick runs first because the two labels get their text only after a tick; that tick
        // sends nothing.
        QCOMPARE(f.ticks(1), Ticks(1));
        QCOMPARE(textOf(control), shown);
        // Every row also checks the same hidden set and that the editor's number box is in view.
        for (const char* hidden : {"THR_param", "spinbox_dis_com", "btn_test", "sld_echo_delay_2", "label_13"})
            QVERIFY2(f.find(hidden)->isHidden(), hidden);
        QVERIFY(!f.find("spinbox_dis")->isHidden());
    }

    // Each row: nothing while set without focus, then the frames per tick.
    void editsAreSentOnTheNextTicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<Ticks>("sent");
        QTest::addColumn<QString>("box");   // the paired box afterwards ("" to skip)
        QTest::addColumn<QString>("shown");

        auto row = [](const char* name, const char* control, QList<double> values, Ticks sent,
                      const char* box = "", const char* shown = "") {
            QTest::newRow(name) << control << values << sent << box << shown;
        };
        // Direct gain is a plain percentage: 50 goes out as 32 hex.
        row("direct slider", "sld_direct_gain", {50}, {{"40: 11 32"}, {}}, "spinBox_direct_gain", "50%");
        row("direct box", "spinBox_direct_gain", {70}, {{"40: 11 46"}, {}}, "sld_direct_gain", "70");
        row("direct image", "comboBox_Direct_marcodelay", {5}, {{"40: 08 05"}, {}});
        // Echo volume in dB is the slider minus 30: 10 reads -20 dB, and box -5 puts the slider at
        // 25, sent as 19 hex.
        row("echo volume slider", "sldr_echo_vol", {10}, {{"40: 20 0a"}, {}}, "spinBox_echo_vol", "-20dB");
        row("echo volume box", "spinBox_echo_vol", {-5}, {{"40: 20 19"}, {}}, "sldr_echo_vol", "25");
        // Ten units per step: the last of three moves, 32, shows 320 and is sent on two ticks.
        row("echo delay three moves", "sld_echo_delay", {30, 31, 32}, {{"40: 22 20"}, {"40: 22 20"}, {}},
            "spinBox_echo_delay", "320毫秒");
        // Box 1195 sends step 119, truncated, yet keeps the typed 1195.
        row("echo delay box keeps 1195", "spinBox_echo_delay", {1195}, {{"40: 22 77"}, {}}, "spinBox_echo_delay",
            "1195毫秒");
        row("echo depth box", "spinBox_echo_depth", {80}, {{"40: 23 50"}, {}}, "sldr_echo_depth", "80");
        row("echo into reverb", "comboBox_echo_to_rev", {1}, {{"40: 24 01"}, {}});
        row("echo type stereo", "comboBox_echo_type", {1}, {{"40: 25 01"}, {}});
        // The second echo's delay is 100 plus 5 per step: 103 gives (103 − 100) / 5 = 0.6, cut to
        // step 0, and step 10 shows 150.
        row("echo 2 delay box 103", "spinBox_echo_delay_2", {103}, {{"40: 26 00"}, {}}, "sld_echo_delay_2", "0");
        row("echo 2 delay slider", "sld_echo_delay_2", {10}, {{"40: 26 0a"}, {}}, "spinBox_echo_delay_2",
            "150毫秒");
        row("echo 2 depth", "sldr_echo_depth_2", {40}, {{"40: 27 28"}, {}}, "spinBox_echo_depth_2", "40%");
        row("reverb volume", "sldr_rev_vol", {30}, {{"40: 40 1e"}, {}}, "spinBox_rev_vol", "0dB");
        // 125 is 12 steps: the box snaps to 120, and that counts again.
        row("pre-delay box 125", "spinBox_rev_predelay", {125}, {{"40: 42 0c"}, {"40: 42 0c"}, {}},
            "spinBox_rev_predelay", "120毫秒");
        // Pre-delay is 10 per step, so 50 lands exactly on step 5 and is sent once.
        row("pre-delay box on a step", "spinBox_rev_predelay", {50}, {{"40: 42 05"}, {}}, "sldr_rev_predelay", "5");
        row("pre-delay slider", "sldr_rev_predelay", {5}, {{"40: 42 05"}, {}}, "spinBox_rev_predelay", "50毫秒");
        // Reverb time is in tenths: 0.7 is step 7, and slider 45 shows 4.5.
        row("reverb time box 0.7", "SpinBox_rev_delay", {0.7}, {{"40: 43 07"}, {}}, "sldr_rev_delay", "7");
        row("reverb time slider", "sldr_rev_delay", {45}, {{"40: 43 2d"}, {}}, "SpinBox_rev_delay", "4.5秒");
        row("reverb type", "comboBox_rev_type", {3}, {{"40: 44 03"}, {}});
    }

    void editsAreSentOnTheNextTicks()
    {
        QFETCH(QString, control);
        QFETCH(QList<double>, values);
        QFETCH(Ticks, sent);
        QFETCH(QString, box);
        QFETCH(QString, shown);
        f.programSets("comboBox_echo_type", 2); // the second echo's controls in view
        f.checkEdit(control, values, sent);
        // Rows with an empty box name skip the paired check.
        if (!box.isEmpty())
            QCOMPARE(textOf(box), shown);
    }

    void everyReverbTimeStepIsTenTimesItsValue()
    {
        // With the box focused, each value from 6.0 down to 0.0 must arrive on the very next tick
        // as its tenths, e.g. 4.4 as 2c, so no step is lost to rounding.
        QVERIFY(f.rig->focus(f.find("SpinBox_rev_delay")));
        auto* box = f.find<CRawDoubleSpinBox>("SpinBox_rev_delay");
        for (int tenths = 60; tenths >= 0; --tenths) {
            box->setValue(tenths / 10.0);
            // value(0) takes the first tick's frames.
            QCOMPARE(f.ticks(1).value(0), QStringList{QStringLiteral("40: 43 %1").arg(tenths, 2, 16, QLatin1Char('0'))});
        }
    }

    void phaseButtonsAreFocusedClicks_data()
    {
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("index");
        QTest::newRow("direct") << "direct" << 0x12;
        QTest::newRow("echo") << "echo" << 0x21;
        QTest::newRow("reverb") << "rev" << 0x41;
    }

    void phaseButtonsAreFocusedClicks()
    {
        QFETCH(QString, pair);
        QFETCH(int, index);
        const QString p0 = QStringLiteral("btn_%1_phase_0").arg(pair);
        const QString p180 = QStringLiteral("btn_%1_phase_180").arg(pair);
        // The prefix carries the pair's index as two hex digits: 12, 21 or 41.
        const QString frame = QStringLiteral("40: %1 ").arg(index, 2, 16, QLatin1Char('0'));
        f.find<QAbstractButton>(p180)->click(); // no focus: not the operator's
        QCOMPARE(f.ticks(1), Ticks(1));
        // The unfocused click back to 0 also sends nothing, so the focused click after it is a
        // real change.
        f.find<QAbstractButton>(p0)->click();
        // A focused click on 180 sends 01, and on 0 sends 00.
        QVERIFY(f.click(p180));
        QCOMPARE(f.ticks(2), (Ticks{{frame + "01"}, {}}));
        QVERIFY(f.click(p0));
        QCOMPARE(f.ticks(2), (Ticks{{frame + "00"}, {}}));
    }

    void oneTickSendsInTheEffectOrder()
    {
        QVERIFY(f.operatorSets("comboBox_rev_type", 2)); // first: it resets pre-delay and time
        // The remaining controls are edited from the reverb end back to the direct sound, against
        // the order the tick must emit.
        for (auto [control, value] : {std::pair{"SpinBox_rev_delay", 1.0}, {"sldr_rev_predelay", 2},
                                      {"sldr_rev_vol", 3}, {"comboBox_echo_type", 1}, {"comboBox_echo_to_rev", 1},
                                      {"sldr_echo_depth_2", 4}, {"sld_echo_delay_2", 5}, {"sldr_echo_depth", 6},
                                      {"sld_echo_delay", 7}, {"sldr_echo_vol", 8}, {"comboBox_Direct_marcodelay", 1},
                                      {"sld_direct_gain", 9}})
            QVERIFY(f.operatorSets(control, value));
        QVERIFY(f.click("btn_rev_phase_180"));
        QVERIFY(f.click("btn_echo_phase_180"));
        QVERIFY(f.click("btn_direct_phase_180"));
        // The page order checked here lists the direct group as 11, 12, 08 and puts 26 and 27
        // ahead of 24 and 25, so it is not plain index order; reverb time 1.0 is 0a.
        QCOMPARE(f.ticks(1).first(),
                 (QStringList{"40: 11 09", "40: 12 01", "40: 08 01", "40: 20 08", "40: 21 01", "40: 22 07",
                              "40: 23 06", "40: 26 05", "40: 27 04", "40: 24 01", "40: 25 01", "40: 40 03",
                              "40: 41 01", "40: 42 02", "40: 43 0a", "40: 44 02"}));
    }

    void dualEchoDerivesTheSecondTap_data()
    {
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("depth");
        QTest::addColumn<QStringList>("shown"); // echo 2 delay slider, box, depth slider, box
        // Switching to dual echo derives the second tap from the first: a delay of 2 or 3 with
        // depth 98 or 95 both give step 0, shown as 100, with depth at 100.
        QTest::newRow("short and deep") << 2 << 98 << QStringList{"0", "100毫秒", "100", "100%"};
        QTest::newRow("3 and 95") << 3 << 95 << QStringList{"0", "100毫秒", "100", "100%"};
        // Delay 50 and depth 40 give step 47, which is 100 + 47 × 5 = 335, and depth 45.
        QTest::newRow("50 and 40") << 50 << 40 << QStringList{"47", "335毫秒", "45", "45%"};
    }

    void dualEchoDerivesTheSecondTap()
    {
        QFETCH(int, delay);
        QFETCH(int, depth);
        QFETCH(QStringList, shown);
        QVERIFY(f.operatorSets("sld_echo_delay", delay));
        QVERIFY(f.operatorSets("sldr_echo_depth", depth));
        f.ticks(2);
        QVERIFY(f.operatorSets("comboBox_echo_type", 2));
        // The derived second-echo values are shown but not sent.
        QCOMPARE(f.ticks(2), (Ticks{{"40: 25 02"}, {}})); // only the type
        QCOMPARE((QStringList{textOf("sld_echo_delay_2"), textOf("spinBox_echo_delay_2"), textOf("sldr_echo_depth_2"),
                              textOf("spinBox_echo_depth_2")}),
                 shown);
        // Type 2 brings the second echo's slider into view and sets its label texts.
        QVERIFY(f.find("sld_echo_delay_2")->isVisible());
        QCOMPARE(textOf("label_4"), QStringLiteral("回声延时"));
        QCOMPARE(textOf("label_13"), QStringLiteral("回声深度"));
    }

    // The type change's reverb time: value, slider and box agree on 3.2 s.
    void reverbTypeRestartsPreDelayAndTime()
    {
        QVERIFY(f.operatorSets("sldr_rev_delay", 50));
        QVERIFY(f.operatorSets("sldr_rev_predelay", 9));
        // The slider edits are flushed first, so the type change has shown values to replace.
        f.ticks(2);
        QVERIFY(f.operatorSets("comboBox_rev_type", 4));
        // Only the type is sent; the reset pre-delay 0 and time 32, that is 3.2, stay on the page.
        QCOMPARE(f.ticks(2), (Ticks{{"40: 44 04"}, {}}));
        QCOMPARE(textOf("sldr_rev_delay"), QStringLiteral("32"));
        QCOMPARE(textOf("SpinBox_rev_delay"), QStringLiteral("3.2秒"));
        QCOMPARE(textOf("spinBox_rev_predelay"), QStringLiteral("0毫秒"));
        // Stored as shown: edits still waiting go out with the new values.
        QVERIFY(f.operatorSets("sldr_rev_delay", 50));
        QVERIFY(f.operatorSets("sldr_rev_predelay", 9));
        QVERIFY(f.operatorSets("comboBox_rev_type", 5));
        // Edits made before the type change in the same tick go out with the values it put back:
        // pre-delay 00 and time 20 hex, then the type.
        QCOMPARE(f.ticks(1).first(), (QStringList{"40: 42 00", "40: 43 20", "40: 44 05"}));
    }

    void reloadShowsTheProgramAndSendsNothing()
    {
        // Each pair fills one byte; some values lie past their controls' ranges, such as 139 = 3
        // and 140 = 5.
        const QList<std::pair<int, int>> bytes{{101, 55}, {102, 1}, {81, 6},  {135, 12}, {136, 1}, {137, 119},
                                              {138, 33}, {139, 3}, {140, 5}, {141, 100}, {142, 7}, {162, 0},
                                              {163, 9},  {164, 20}, {165, 60}, {166, 6}};
        for (auto [offset, value] : bytes)
            g_programImage.setByte(offset, quint8(value));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        // Echo volume 12 reads 12 − 30 = -18 dB, echo delay 119 reads 1190, echo 2 delay 100 reads
        // 100 + 100 × 5 = 600, and reverb volume 0 reads -30 dB.
        const QList<std::pair<const char*, const char*>> shown{
            {"spinBox_direct_gain", "55%"},   {"btn_direct_phase_180", "checked"},
            {"comboBox_Direct_marcodelay", "+3"}, {"spinBox_echo_vol", "-18dB"},
            {"btn_echo_phase_180", "checked"}, {"spinBox_echo_delay", "1190毫秒"},
            {"sldr_echo_depth", "33"},       {"comboBox_echo_to_rev", "开"}, // 3 held at 1
            {"comboBox_echo_type", "双回声"}, // 5 held at 2
            {"spinBox_echo_delay_2", "600毫秒"}, {"spinBox_echo_depth_2", "7%"},
            {"spinBox_rev_vol", "-30dB"},    {"btn_rev_phase_180", "checked"}, // any phase but 0
            {"spinBox_rev_predelay", "200毫秒"}, {"SpinBox_rev_delay", "6.0秒"},
            {"comboBox_rev_type", "人声"}};
        for (auto [control, text] : shown)
            QCOMPARE(textOf(control), QString::fromUtf8(text));
        // Three empty ticks follow the reload.
        QCOMPARE(f.ticks(3), Ticks(3));

        // The clamped bytes are kept as shown: sent so when edited.
        QVERIFY(f.operatorSets("comboBox_echo_type", 1));
        QVERIFY(f.operatorSets("comboBox_echo_type", 2));
        // Two edits before one tick leave a single frame carrying the last value, 02.
        QCOMPARE(f.ticks(1).first(), QStringList{"40: 25 02"});
    }

    // A reload is the unit's state: focused controls take it as shown, no
    // type step replaces what was just loaded, nothing goes back.
    void reloadIntoAFocusedControlSendsNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("reverb type") << "comboBox_rev_type";
        QTest::newRow("echo type") << "comboBox_echo_type";
        QTest::newRow("pre-delay box") << "spinBox_rev_predelay";
        QTest::newRow("reverb time box") << "SpinBox_rev_delay";
        QTest::newRow("echo volume slider") << "sldr_echo_vol";
        QTest::newRow("direct phase") << "btn_direct_phase_0";
    }

    void reloadIntoAFocusedControlSendsNothing()
    {
        QFETCH(QString, control);
        // Focus is set before the reload, so the focused control takes the change while holding
        // focus.
        QVERIFY(f.rig->focus(f.find(control)));
        // Reverb type 3, pre-delay 15, time 44, dual echo with step 9 and depth 11, echo volume 20
        // and direct phase 1 are loaded at once.
        for (auto [offset, value] : {std::pair{166, 3}, {164, 15}, {165, 44}, {140, 2}, {141, 9}, {142, 11},
                                     {135, 20}, {102, 1}})
            g_programImage.setByte(offset, quint8(value));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(f.ticks(3), Ticks(3));
        // 15 steps read 150 and 44 tenths read 4.4: a focused type list took the loaded type
        // without its reset to 0 and 3.2 replacing the loaded values.
        QCOMPARE(textOf("spinBox_rev_predelay"), QStringLiteral("150毫秒"));
        QCOMPARE(textOf("SpinBox_rev_delay"), QStringLiteral("4.4秒"));
        QCOMPARE(textOf("sld_echo_delay_2"), QStringLiteral("9"));
        QCOMPARE(textOf("spinBox_echo_depth_2"), QStringLiteral("11%"));
    }

    void languageChangeKeepsTheValuesAndSendsNothing()
    {
        // Reverb type 2 and echo type 1 are loaded, then focus goes to the reverb type list before
        // the retranslation.
        g_programImage.setByte(166, 2);
        g_programImage.setByte(140, 1);
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QVERIFY(f.rig->focus(f.find("comboBox_rev_type")));
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(f.page.get(), &change);
        // Retranslating the lists keeps the selected entries and sends nothing, even with a list
        // focused.
        QCOMPARE(f.ticks(2), Ticks(2));
        QCOMPARE(textOf("comboBox_rev_type"), QStringLiteral("小厅"));
        QCOMPARE(textOf("comboBox_echo_type"), QStringLiteral("立体声"));
    }

    void pageLocalValuesAreNeverSent()
    {
        // These controls belong to the page alone: list index 12 moves horizontalSlider to 12 and
        // depth slider 70 shows 70% in its box, yet three ticks stay empty.
        QVERIFY(f.operatorSets("comboBox", 12));
        QCOMPARE(textOf("horizontalSlider"), QStringLiteral("12"));
        QVERIFY(f.operatorSets("Slider_echoreverbdepth", 70));
        QCOMPARE(textOf("spinBox_echoreverbdepth"), QStringLiteral("70%"));
        QVERIFY(f.operatorSets("comboBox_FBC_PREC", 3));
        QVERIFY(f.click("checkBox_FBC_SW"));
        QVERIFY(f.click("radioButton_3"));
        QCOMPARE(f.ticks(3), Ticks(3));
    }

    void coverFollowsItsLockBit()
    {
        // checkCover takes the bit that shows the cover, bits that must not, and a control
        // expected to be blocked beneath it.
        f.checkCover("THR_param", LOCK_EFFECT_PARAM, LOCK_MIC_PARAM | LOCK_EFFECT_VOL, "sld_echo_delay");
    }

    void unregistersWhenDestroyed() { f.checkUnregisters(); }

    // --- The effect parameter tree ---

    void treeStartsOnTheDirectGroup()
    {
        // The direct group starts selected, its editor being a two-entry choice list.
        QVERIFY(item(0)->isSelected());
        auto* choices = f.find<QComboBox>("spinbox_dis_com");
        QCOMPARE(choices->count(), 2);
        QCOMPARE(choices->currentText(), QStringLiteral("开"));
        QCOMPARE((QStringList{item(0)->text(1), item(40)->text(1), item(80)->text(1)}),
                 (QStringList{"开", "开", "小房间A"}));
        // Both groups start on, so their first children are enabled.
        QVERIFY(!item(41)->isDisabled() && !item(81)->isDisabled());
        QCOMPARE(tree()->headerItem()->text(0), QStringLiteral("Paramertric"));
        // Group 1 has 15 children (ids 41 to 55) and group 2 has 8 (ids 81 to 88).
        QCOMPARE(tree()->topLevelItem(1)->childCount(), 15);
        QCOMPARE(tree()->topLevelItem(2)->childCount(), 8);
    }

    void reverbPresetLoadsItsColumn_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        // Type 0 loads the values of type 1, and any type past 18, such as 200, loads those of
        // type 18.
        QTest::newRow("0: the column of type 1") << 0 << QStringList{"0ms", "2.5s", "关", "38%", "50%", "0%"};
        QTest::newRow("14 Cathedral") << 14 << QStringList{"50ms", "3.3s", "100Hz", "70%", "50%", "0%"};
        QTest::newRow("18 Gated Plate B") << 18 << QStringList{"0ms", "3.0s", "100Hz", "50%", "50%", "38%"};
        QTest::newRow("beyond 18: column 17") << 200 << QStringList{"0ms", "3.0s", "100Hz", "50%", "50%", "38%"};
    }

    void reverbPresetLoadsItsColumn()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        // REVERB_PRESET is reached by name through the meta-object, so it must stay invokable with
        // an unsigned char argument.
        QVERIFY(QMetaObject::invokeMethod(f.page.get(), "REVERB_PRESET", Q_ARG(unsigned char, quint8(type))));
        QCOMPARE(reverbChildTexts(), texts);
        // Kept, too: the editor shows the stored pre-delay.
        tree()->setCurrentItem(item(82));
        // The editor box shows the second preset value, so the preset was stored and not only
        // written into the tree.
        QCOMPARE(f.find<CMultSpinBox>("spinbox_dis")->text(), texts[1]);
        QCOMPARE(f.ticks(2), Ticks(2));
    }

    void groupOnOffEnablesItsChildren()
    {
        // With group 1 selected, slider 0 turns it off and disables each of its 15 children; 1
        // turns it back on.
        tree()->setCurrentItem(item(40));
        treeSlider(0);
        QCOMPARE(item(40)->text(1), QStringLiteral("关"));
        for (int j = 41; j <= 55; ++j)
            QVERIFY(item(j)->isDisabled());
        treeSlider(1);
        QCOMPARE(item(40)->text(1), QStringLiteral("开"));
        QVERIFY(!item(55)->isDisabled());

        // Reverb off: the column of type 1 is loaded, the children disabled.
        tree()->setCurrentItem(item(80));
        // The reverb group's list has 19 entries, indices 0 to 18, one per preset type.
        QCOMPARE(f.find<QComboBox>("spinbox_dis_com")->count(), 19);
        QCOMPARE(f.find<QComboBox>("spinbox_dis_com")->itemText(12), QStringLiteral("教堂 A"));
        // Choice 18 names the group and loads its preset values, the last being 38%.
        treeSlider(18);
        QCOMPARE(item(80)->text(1), QStringLiteral("门板 B"));
        QCOMPARE(reverbChildTexts().last(), QStringLiteral("38%"));
        treeSlider(12);
        QCOMPARE(item(80)->text(1), QStringLiteral("教堂 A")); // the choice's text
        // Selecting group 1 rewrites every group text from that group's choices, so the reverb
        // item reads another text for the same index 12.
        tree()->setCurrentItem(item(40)); // a group's choices rewrite the group texts
        QCOMPARE(item(80)->text(1), QStringLiteral("小教堂 A"));
        tree()->setCurrentItem(item(80));
        // Reverb off at 0 loads the type 1 values and disables children 81 to 88.
        treeSlider(0);
        QCOMPARE(reverbChildTexts(), (QStringList{"0ms", "2.5s", "关", "38%", "50%", "0%"}));
        QVERIFY(item(81)->isDisabled() && item(88)->isDisabled());
        QCOMPARE(f.ticks(2), Ticks(2)); // the tree never reaches the unit
    }

    void directGroupIsStoredInverted()
    {
        // Selecting away and back makes the editor reload the direct group's stored value.
        tree()->setCurrentItem(item(1));
        tree()->setCurrentItem(item(0));
        treeSlider(0); // "OFF": stored 1
        tree()->setCurrentItem(item(2));
        tree()->setCurrentItem(item(0));
        // The reload shows the off entry and slider 0, although 1 is stored.
        QCOMPARE(f.find<QComboBox>("spinbox_dis_com")->currentText(), QStringLiteral("关"));
        QCOMPARE(item(0)->text(1), QStringLiteral("关"));
        QCOMPARE(f.find<QSlider>("slider_param")->value(), 0);
    }

    void nothingSelectedEditsTheDirectGroup()
    {
        // With nothing selected, slider edits land on the direct group; 1 then 0 leaves it off.
        tree()->clearSelection();
        treeSlider(1);
        treeSlider(0);
        QCOMPARE(item(0)->text(1), QStringLiteral("关"));
    }

    void selectionGivesTheEditorTheKindOfTheId_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QString>("text");
        QTest::newRow("46 sub tap feedback: 10 ms") << 46 << 64 << "300ms"; // the suffix "0ms" adds the digit
        QTest::newRow("43 LP filter: 50 Hz") << 43 << 20 << "50Hz";
        QTest::newRow("1 direct volume: dB") << 1 << 60 << "0dB";
        QTest::newRow("48 sub tap 1: percent") << 48 << 100 << "90%";
        QTest::newRow("82 reverb time") << 82 << 60 << "2.0s";
    }

    // Selecting an id sets the box's type to that id and gives box and slider the same maximum;
    // the box text and the item's column 1 must agree.
    void selectionGivesTheEditorTheKindOfTheId()
    {
        QFETCH(int, id);
        QFETCH(int, maximum);
        QFETCH(QString, text);
        tree()->setCurrentItem(item(id));
        auto* box = f.find<CMultSpinBox>("spinbox_dis");
        QCOMPARE(box->type, id);
        QCOMPARE(box->maximum(), maximum);
        QCOMPARE(f.find<QSlider>("slider_param")->maximum(), maximum);
        QCOMPARE(box->text(), text);
        QCOMPARE(item(id)->text(1), text);
    }
};

QTEST_MAIN(TestFormMikeEffect)
#include "test_formmikeeffect.moc"
