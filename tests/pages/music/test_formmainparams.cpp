/*
 * Checks the music page through a PageFixture that starts a fresh page before each test and stops
 * it after, finds controls by object name, and runs send ticks with f.ticks(n), which returns the
 * "cmd: index value" frames of each tick. Operator edits must appear on the following ticks.
 * Values loaded into g_programImage and announced by a REFRESH_PROGRAM_IMAGE broadcast must show
 * in the controls without sending anything. Data-driven slots read rows filled by their matching
 * _data function.
 */
#include <QtTest>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include "controls/compressorcur.h"
#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "pagefixture.h"
#include "pages/music/formmainparams.h"
#include "shell/startup.h"

using Ticks = QList<QStringList>;

// The music page: key, balance and delay in view, compressor, noise gate and
// enhancer out of sight, all sent on the ticks after an edit.
class TestFormMainParams : public QObject
{
    Q_OBJECT

    PageFixture<FormMainParams> f;

    // Tests write this widget's threshold, ratioIndex and lastSelected fields directly to act as a
    // drag on the curve.
    CompressorCur* curve() const { return f.find<CompressorCur>("Compwidget"); }
    // Names of the checked buttons among btnp1 to btnp15, so a one-entry list shows both the
    // selected step and that the exclusive group holds a single choice.
    QStringList checkedPitchButtons() const
    {
        QStringList out;
        for (int n = 1; n <= 15; ++n)
            if (f.find<QPushButton>(QStringLiteral("btnp%1").arg(n))->isChecked())
                out << QStringLiteral("btnp%1").arg(n);
        return out;
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    // The three ticks absorb the curve's first threshold frames; without them two "2b: 01 14"
    // frames would land in the ticks a test inspects.
    void init()
    {
        f.start();
        f.ticks(3); // the curve's first take-over (see firstTicksSendTheThresholdTwice)
    }

    void cleanup() { f.stop(); }

    void startsAtItsDefaults()
    {
        // btnp8 is the middle of fifteen steps and sends step 07.
        QCOMPARE(checkedPitchButtons(), QStringList{"btnp8"});
        QCOMPARE(f.find<QComboBox>("comboBox_balance")->currentText(), QStringLiteral("左右100%"));
        // 20 is the centre of the 0 to 40 balance range, matching the list's centre entry at index
        // 20.
        QCOMPARE(f.find<QSlider>("sldr_balancd")->value(), 20);
        // -10 dB is 20 half steps: -10 × 2 + 40 = 20, the 14 hex sent by the first ticks.
        QCOMPARE(f.find<CRawDoubleSpinBox>("spinbox_comp_threshold")->value(), -10.0);
        QCOMPARE(curve()->threshold, -10.0f);
        QVERIFY(f.find<QRadioButton>("radio_comp_off")->isChecked());
        QCOMPARE(f.find<QLabel>("label_tit")->text(), QStringLiteral("音乐"));
        QCOMPARE(f.find<QLabel>("label_cra")->text(), QStringLiteral("比例"));
        QCOMPARE(f.find<QComboBox>("combobox_noisegate")->itemText(0), QStringLiteral("关"));
        // Both lock covers and the three named group boxes start hidden.
        for (const char* hidden : {"THR_pitch", "THR_param", "groupBox", "groupBox_4", "groupBox_6"})
            QVERIFY2(f.find(hidden)->isHidden(), hidden);
        for (int n = 1; n <= 15; ++n) {
            auto* b = f.find<QPushButton>(QStringLiteral("btnp%1").arg(n));
            // Auto-repeat is what lets a held button resend its step on each repeat.
            QVERIFY(b->isCheckable() && b->autoRepeat() && b->autoExclusive());
        }
    }

    // Index i below 20 shows the right share i × 5 %, padded so 0% and 5% get two spaces; above 20
    // the left share is (40 − i) × 5 % with no padding, so index 39 gives 5%.
    void balanceLabelsPadTheRightSideOnly_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "右  0%";
        QTest::newRow("1") << 1 << "右  5%";
        QTest::newRow("2") << 2 << "右 10%";
        QTest::newRow("19") << 19 << "右 95%";
        QTest::newRow("20") << 20 << "左右100%";
        QTest::newRow("21") << 21 << "左 95%";
        QTest::newRow("39") << 39 << "左 5%";
        QTest::newRow("40") << 40 << "左 0%";
    }

    void balanceLabelsPadTheRightSideOnly()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        auto* combo = f.find<QComboBox>("comboBox_balance");
        // 41 entries: 0 to 40, in steps of 5 %.
        QCOMPARE(combo->count(), 41);
        QCOMPARE(combo->itemText(index), text);
    }

    void firstTicksSendTheThresholdTwice()
    {
        // Restarted without init's three ticks, so the curve's first take-over is still ahead.
        f.stop();
        f.start();
        // The curve's marker starts on the threshold handle: taken over on
        // the first tick, sent on the next two.
        QCOMPARE(f.ticks(4), (Ticks{{}, {"2b: 01 14"}, {"2b: 01 14"}, {}}));
    }

    // "cmd: index value" per tick; every row first set without focus (nothing).
    void editsAreSentOnTheNextTicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<Ticks>("sent");

        // Balance frames use index 10; value 3 goes out as 03 on the first tick and the next tick
        // is empty.
        QTest::newRow("balance list") << "comboBox_balance" << QList<double>{3} << Ticks{{"70: 10 03"}, {}};
        QTest::newRow("balance slider") << "sldr_balancd" << QList<double>{1} << Ticks{{"70: 10 01"}, {}};
        // Three values set in a row end as the last one, 07, sent on two ticks before the line
        // goes quiet.
        QTest::newRow("balance three times")
            << "sldr_balancd" << QList<double>{5, 6, 7} << Ticks{{"70: 10 07"}, {"70: 10 07"}, {}};
        QTest::newRow("delay slider") << "sldr_music_delay" << QList<double>{20} << Ticks{{"c0: 04 14"}, {}};
        // The box doubles into slider units: 10.3 × 2 = 20.6, cut to 20, the same 14 hex as the
        // slider row.
        QTest::newRow("delay box 10.3 truncates") << "spinBox_music_delay" << QList<double>{10.3}
                                                  << Ticks{{"c0: 04 14"}, {}};
        QTest::newRow("noise gate") << "combobox_noisegate" << QList<double>{1} << Ticks{{"70: 03 01"}, {}};
        QTest::newRow("enhance") << "combobox_enhance" << QList<double>{1} << Ticks{{"70: 05 01"}, {}};
        // Slider 30 is -5 dB, which is why the box row with -5.0 sends the same 1e.
        QTest::newRow("threshold slider") << "slider_comp_threshold1" << QList<double>{30}
                                          << Ticks{{"2b: 01 1e"}, {}};
        QTest::newRow("threshold box on a step") << "spinbox_comp_threshold" << QList<double>{-5.0}
                                                 << Ticks{{"2b: 01 1e"}, {}};
        // -9.7 dB is 20.6 half steps: 20, and the box set back to -10 counts again.
        QTest::newRow("threshold box between steps")
            << "spinbox_comp_threshold" << QList<double>{-9.7} << Ticks{{"2b: 01 14"}, {"2b: 01 14"}, {}};
        // Slider and list share one index, sent unchanged as the value byte.
        QTest::newRow("ratio slider") << "slider_comp_ratio1" << QList<double>{3} << Ticks{{"2c: 01 03"}, {}};
        QTest::newRow("ratio list") << "spinbox_comp_ratio1" << QList<double>{5} << Ticks{{"2c: 01 05"}, {}};
    }

    void editsAreSentOnTheNextTicks()
    {
        QFETCH(QString, control);
        QFETCH(QList<double>, values);
        QFETCH(Ticks, sent);
        f.checkEdit(control, values, sent);
    }

    void pairedControlsFollowAnEdit()
    {
        // The delay box drives its slider to 20 half steps yet keeps the 10.3 that was typed.
        QVERIFY(f.operatorSets("spinBox_music_delay", 10.3));
        QCOMPARE(f.find<QSlider>("sldr_music_delay")->value(), 20);
        QCOMPARE(f.find<CRawDoubleSpinBox>("spinBox_music_delay")->value(), 10.3); // keeps what was typed
        QVERIFY(f.operatorSets("sldr_balancd", 2));
        // Slider 2 selects list entry 2, the right side at 10%.
        QCOMPARE(f.find<QComboBox>("comboBox_balance")->currentText(), QStringLiteral("右 10%"));
        QVERIFY(f.operatorSets("slider_comp_threshold1", 52));
        // 52 half steps are (52 − 40) / 2 = 6 dB, and the curve follows.
        QCOMPARE(f.find<CRawDoubleSpinBox>("spinbox_comp_threshold")->value(), 6.0);
        QCOMPARE(curve()->threshold, 6.0f);
        QVERIFY(f.operatorSets("spinbox_comp_ratio1", 2));
        QCOMPARE(f.find<QSlider>("slider_comp_ratio1")->value(), 2);
        // List index 2 reaches both the slider and the curve's ratioIndex.
        QCOMPARE(int(curve()->ratioIndex), 2);
    }

    void pitchButtonsSendTheirStep_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("frame");
        // Button n sends step n − 1, so btnp1 sends 00 and btnp15 sends 0e.
        QTest::newRow("btnp1: seven down") << 1 << "70: 04 00";
        QTest::newRow("btnp7") << 7 << "70: 04 06";
        QTest::newRow("btnp8: as recorded") << 8 << "70: 04 07";
        QTest::newRow("btnp9") << 9 << "70: 04 08";
        QTest::newRow("btnp15: seven up") << 15 << "70: 04 0e";
    }

    void pitchButtonsSendTheirStep()
    {
        QFETCH(int, button);
        QFETCH(QString, frame);
        auto* b = f.find<QPushButton>(QStringLiteral("btnp%1").arg(button));
        b->click(); // no focus needed
        QCOMPARE(f.ticks(2), (Ticks{{frame}, {}}));
        // The clicked button becomes the only checked one.
        QCOMPARE(checkedPitchButtons(), QStringList{b->objectName()});
        b->click();
        b->click(); // held down: each repeat counts
        // The two further clicks give a frame on each of two ticks, not one merged frame.
        QCOMPARE(f.ticks(3), (Ticks{{frame}, {frame}, {}}));
    }

    void compressorRadiosCountEveryClick()
    {
        // On sends 01 and off sends 00 under command 28, index 01; each click gives its own frame.
        f.find<QRadioButton>("radio_comp_on")->click();
        QCOMPARE(f.ticks(2), (Ticks{{"28: 01 01"}, {}}));
        f.find<QRadioButton>("radio_comp_off")->click();
        QCOMPARE(f.ticks(2), (Ticks{{"28: 01 00"}, {}}));
    }

    void oneTickSendsInTheMusicOrder()
    {
        // Edits are made in an order unlike the expected output, so the check proves one tick
        // sends in a fixed page order: noise gate, balance, enhance, pitch, delay, compressor
        // switch, threshold, ratio.
        QVERIFY(f.operatorSets("spinbox_comp_ratio1", 1));
        QVERIFY(f.operatorSets("slider_comp_threshold1", 10));
        f.find<QRadioButton>("radio_comp_on")->click();
        QVERIFY(f.operatorSets("sldr_music_delay", 4));
        f.find<QPushButton>("btnp10")->click();
        QVERIFY(f.operatorSets("combobox_enhance", 1));
        // Balance index 30 is 1e hex, and btnp10 sends step 09.
        QVERIFY(f.operatorSets("comboBox_balance", 30));
        QVERIFY(f.operatorSets("combobox_noisegate", 1));
        QCOMPARE(f.ticks(1).first(), (QStringList{"70: 03 01", "70: 10 1e", "70: 05 01", "70: 04 09", "c0: 04 04",
                                                  "28: 01 01", "2b: 01 0a", "2c: 01 01"}));
    }

    void curveDragIsTakenOverOnTheTick()
    {
        curve()->threshold = -10.0f; // the handle dragged to -10 dB
        // lastSelected 0 marks the threshold handle as moved; the first tick takes it over and the
        // next two send it.
        curve()->lastSelected = 0;
        QCOMPARE(f.ticks(3), (Ticks{{}, {"2b: 01 14"}, {"2b: 01 14"}}));
        // -10 dB returns to the slider as 20 half steps.
        QCOMPARE(f.find<QSlider>("slider_comp_threshold1")->value(), 20);

        curve()->threshold = 3.3f;
        curve()->lastSelected = 0;
        // One tick updates the box; the two ticks after absorb the frames it sends.
        f.ticks(1);
        QCOMPARE(f.find<CRawDoubleSpinBox>("spinbox_comp_threshold")->value(), 3.0); // 46.6 half steps: 46
        f.ticks(2);

        curve()->ratioIndex = 4;
        // lastSelected 1 marks the ratio handle; unlike the threshold, index 4 is sent only once.
        curve()->lastSelected = 1;
        QCOMPARE(f.ticks(3), (Ticks{{}, {"2c: 01 04"}, {}}));
        // List entry 4 reads 32:1, and the slider moves to 4 too.
        QCOMPARE(f.find<QComboBox>("spinbox_comp_ratio1")->currentText(), QStringLiteral("32:1"));
        QCOMPARE(f.find<QSlider>("slider_comp_ratio1")->value(), 4);
    }

    void reloadShowsTheProgramAndSendsNothing_data()
    {
        QTest::addColumn<QList<int>>("bytes"); // offset, value, ...
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("shown");

        // Byte 82 feeds the balance list; 50 lies past its 41 entries and leaves no current entry,
        // shown as an empty string.
        QTest::newRow("balance 0") << QList<int>{82, 0} << "comboBox_balance" << "右  0%";
        QTest::newRow("balance beyond the list") << QList<int>{82, 50} << "comboBox_balance" << "";
        // Byte 176 is the pitch step: 14 checks btnp15, while 20 is out of range and leaves the
        // default btnp8.
        QTest::newRow("pitch 14") << QList<int>{176, 14} << "pitch" << "btnp15";
        QTest::newRow("pitch beyond 14 leaves the buttons") << QList<int>{176, 20} << "pitch" << "btnp8";
        // Byte 285 is in slider units, twice the box value: 41 shows 20.5, and 60 puts the slider
        // at its top, 42.
        QTest::newRow("delay") << QList<int>{285, 41} << "spinBox_music_delay" << "20.5毫秒";
        QTest::newRow("delay beyond the range") << QList<int>{285, 60} << "sldr_music_delay" << "42";
        // Byte 86 is the threshold in half steps, so 40 is 0.0.
        QTest::newRow("threshold") << QList<int>{86, 40} << "spinbox_comp_threshold" << "0.0dBu";
        QTest::newRow("ratio") << QList<int>{87, 6} << "spinbox_comp_ratio1" << "128:1";
        QTest::newRow("compressor on") << QList<int>{83, 1} << "radio_comp_on" << "checked";
        // Any nonzero byte 83 turns the compressor on, as the value 2 shows.
        QTest::newRow("compressor 2 is on") << QList<int>{83, 2} << "radio_comp_on" << "checked";
        QTest::newRow("noise gate") << QList<int>{174, 1} << "combobox_noisegate" << "开";
        QTest::newRow("enhance") << QList<int>{175, 1} << "combobox_enhance" << "开";
    }

    void reloadShowsTheProgramAndSendsNothing()
    {
        QFETCH(QList<int>, bytes);
        QFETCH(QString, control);
        QFETCH(QString, shown);
        // Offset and value pairs are written into the shared program image before the refresh.
        for (int i = 0; i + 1 < bytes.size(); i += 2)
            g_programImage.setByte(bytes[i], quint8(bytes[i + 1]));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        // The name "pitch" reads the checked buttons, since no single control holds the pitch.
        const QString text = control == QLatin1String("pitch") ? checkedPitchButtons().join(QLatin1Char(','))
                                                               : f.shownText(control);
        QCOMPARE(text, shown);
        // Three empty ticks prove the reload is not counted as an edit.
        QCOMPARE(f.ticks(3), (Ticks{{}, {}, {}}));
    }

    void reloadCurveTakesTheThresholdAsComputed()
    {
        // Byte 100 gives (100 − 40) / 2 = 30 dB, which the curve takes as computed while the
        // slider stops at 72.
        g_programImage.setByte(86, 100);
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(curve()->threshold, 30.0f);
        QCOMPARE(f.find<QSlider>("slider_comp_threshold1")->value(), 72);
    }

    // A reload is the unit's own state: a control holding focus takes it
    // without counting it as an edit.
    void reloadIntoAFocusedControlSendsNothing_data()
    {
        QTest::addColumn<QString>("control");
        QTest::newRow("balance list") << "comboBox_balance";
        QTest::newRow("balance slider") << "sldr_balancd";
        QTest::newRow("delay box") << "spinBox_music_delay";
        QTest::newRow("threshold box") << "spinbox_comp_threshold";
        QTest::newRow("ratio slider") << "slider_comp_ratio1";
    }

    void reloadIntoAFocusedControlSendsNothing()
    {
        QFETCH(QString, control);
        QVERIFY(f.rig->focus(f.find(control)));
        // Balance 3, delay 7, threshold 61 and ratio 2 are loaded together, so one reload reaches
        // whichever control each row focuses.
        for (auto [offset, value] : {std::pair{82, 3}, {285, 7}, {86, 61}, {87, 2}})
            g_programImage.setByte(offset, quint8(value));
        f.rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(f.ticks(3), (Ticks{{}, {}, {}}));
        // The sliders take the loaded values even while a paired control holds focus.
        QCOMPARE(f.find<QSlider>("sldr_balancd")->value(), 3);
        QCOMPARE(f.find<QSlider>("sldr_music_delay")->value(), 7);
    }

    void coversFollowTheirLockBits_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<bool>("pitch");
        QTest::addColumn<bool>("param");
        QTest::newRow("none") << 0 << false << false;
        QTest::newRow("pitch") << int(LOCK_MUSIC_PITCH) << true << false;
        QTest::newRow("parameters") << int(LOCK_MUSIC_PARAM) << false << true;
        QTest::newRow("both") << int(LOCK_MUSIC_PITCH | LOCK_MUSIC_PARAM) << true << true;
        // Other lock bits leave both covers hidden.
        QTest::newRow("others") << int(LOCK_MUSIC_VOL | LOCK_MIC_PARAM) << false << false;
    }

    void coversFollowTheirLockBits()
    {
        QFETCH(int, flags);
        QFETCH(bool, pitch);
        QFETCH(bool, param);
        f.setLockFlags(quint16(flags));
        QCOMPARE(f.find("THR_pitch")->isVisible(), pitch);
        QCOMPARE(f.find("THR_param")->isVisible(), param);
        // Beneath a cover no key reaches a control either.
        QCOMPARE(f.find("btnp3")->isEnabled(), !pitch);
        QCOMPARE(f.find("comboBox_balance")->isEnabled(), !param);
        QCOMPARE(f.find("spinBox_music_delay")->isEnabled(), !param);
        // Clearing the flags hides both covers again.
        f.setLockFlags(0);
        QVERIFY(f.find("THR_pitch")->isHidden() && f.find("THR_param")->isHidden());
    }

    void otherRefreshCodesAreIgnored()
    {
        // A different refresh code with its arguments must leave the slider limits of 40 and 42
        // untouched.
        f.rig->broadcast(REFRESH_MAX_LEVEL, 5, 1);
        QCOMPARE(f.find<QSlider>("sldr_balancd")->maximum(), 40);
        QCOMPARE(f.find<QSlider>("sldr_music_delay")->maximum(), 42);
    }

    void unregistersWhenDestroyed() { f.checkUnregisters(); }
};

QTEST_MAIN(TestFormMainParams)
#include "test_formmainparams.moc"
