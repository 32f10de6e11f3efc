/*
 * Checks the subwoofer parameter page against the shared page fixture: compressor switch,
 * threshold and ratio with their curve widget, low-pass list and slider, phase, delay, and output,
 * direct and music gains. Each control is checked both for its raw mapping and for the text frame
 * it sends per tick. Each test builds a fresh page, sets the model's low-pass slope, and usually
 * runs one tick first to drain the curve's threshold pick-up. It then edits one control at a time,
 * checking the mirrored partner and the frames of the following ticks. Further checks cover the
 * fixed order of pending sends, program-image reloads (including out-of-range low-pass and ratio
 * bytes), output maximum broadcasts, lock covers, and texts after the language tick.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>

#include "controls/compressorcur.h"
#include "controls/paramspinbox.h"
#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "levelfixture.h"
#include "pages/levels/formsubparams.h"
#include "device/programimage.h"
#include "shell/startup.h"

// The subwoofer parameter page: compressor with its curve, low-pass filter
// (sent through the model's crossover setter), phase, delay and levels.
class TestSubParams : public QObject, PageFixture<FormSubParams>
{
    Q_OBJECT

private:
    // dynamic_cast gives null if the widget named "Compwidget" is not a CompressorCur.
    CompressorCur* curve() const { return dynamic_cast<CompressorCur*>(on("Compwidget")); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        buildPage();
        // The slope for channel 2 becomes the trailing byte of every low-pass frame, for example
        // the 05 at the end of "b0: 06 41 00 05".
        rig->model()->loadLPFType(2, 5); // the slope the low-pass frame carries
    }

    void cleanup() { dropPage(); }

    void startsAsBuilt()
    {
        // The output gain box shows raw minus 20 dB, so slider 30 is the 10 dB shown next. Values
        // above 30 are held at 30.
        QCOMPARE(on<QSlider>("sldr_outputgain")->value(), 30); // 41 shown clamped
        QCOMPARE(on<QDoubleSpinBox>("spinBox_outputgain")->text(), QStringLiteral("10dB"));
        // The direct and music gains show (raw minus 61) halved, so -10.0 dB is raw 41.
        QCOMPARE(on<QDoubleSpinBox>("spinBox_direct_gain")->text(), QStringLiteral("-10.0dB"));
        QCOMPARE(on<QDoubleSpinBox>("spinBox_music_gain")->value(), -10.0);
        // The threshold shows (raw minus 40) halved, so raw 40 is 0.0 dBu; this is the 0x28 sent
        // on the first tick.
        QCOMPARE(on<QDoubleSpinBox>("spinbox_comp_threshold")->text(), QStringLiteral("0.0dBu"));
        QCOMPARE(on<QComboBox>("spinbox_comp_ratio")->currentText(), QStringLiteral("2:1"));
        QVERIFY(on<QRadioButton>("btn_phase_0")->isChecked());
        QVERIFY(on<QRadioButton>("btn_comp_off")->isChecked());
        QVERIFY(!on<QRadioButton>("btn_comp_on")->isChecked());
        auto* lpf = on<QComboBox>("comboBox_lpf");
        // 91 low-pass items with indexes 0 to 90; index 90 is the 202Hz default and the slider
        // position.
        QCOMPARE(lpf->count(), 91);
        QCOMPARE(lpf->itemText(0), QStringLiteral("35.1Hz"));
        QCOMPARE(lpf->currentText(), QStringLiteral("202Hz"));
        QCOMPARE(on<QSlider>("sldr_lpf")->value(), 90);
        QCOMPARE(on<QSpinBox>("spinbox_delay")->text(), QStringLiteral("0毫秒"));
        QCOMPARE(on<QSpinBox>("spinbox_delay")->maximum(), 40);
        QCOMPARE(curve()->threshold, 0.0f);
        QCOMPARE(curve()->thresholdMax, 16.0f);
        QCOMPARE(int(curve()->ratioEnabled), 1);
        QVERIFY(on("groupBox_limit")->isHidden());
        // No lock cover is visible and the limit group is hidden when the page is first built.
        QCOMPARE(shown(page.get(), {"THR_vol", "THR_param"}), QStringList());
        QCOMPARE(on("THR_param")->geometry(), QRect(340, 78, 461, 241));
        QCOMPARE(on("THR_vol")->geometry(), QRect(100, 80, 161, 241));
        QCOMPARE(page->size(), QSize(1193, 370));
    }

    // The curve starts with its threshold handle as the last dragged: the
    // first tick takes the (unchanged) threshold and sends it.
    void firstTickTakesTheCurvesThreshold()
    {
        rig->tick();
        // The curve starts with its threshold handle marked as the last dragged, so the first tick
        // picks up raw 40 (0x28) and sends it once.
        QCOMPARE(rig->takeSent(), QStringList{"2b: 02 28"});
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void editSendsItsCommand_data()
    {
        QTest::addColumn<QString>("control");
        // A NaN value makes the row a click on the control rather than a value set.
        QTest::addColumn<double>("value"); // NaN: a click
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("mirror");
        QTest::addColumn<double>("mirrored");
        const double aClick = qQNaN();
        // The low-pass frame carries the item index plus 65: item 0 gives 0x41, and slider 45 in
        // the next row gives 110, which is 0x6e.
        QTest::newRow("first low-pass item") << "comboBox_lpf" << 0.0 << "b0: 06 41 00 05" << "sldr_lpf" << 0.0;
        QTest::newRow("low-pass slider") << "sldr_lpf" << 45.0 << "b0: 06 6e 00 05" << "comboBox_lpf" << 45.0;
        // Slider 72 mirrors as (72 - 40) / 2 = 16 dBu; the box at -3.5 in the next row gives raw
        // 33 (0x21).
        QTest::newRow("threshold slider") << "slider_comp_threshold" << 72.0 << "2b: 02 48"
                                          << "spinbox_comp_threshold" << 16.0;
        QTest::newRow("threshold box") << "spinbox_comp_threshold" << -3.5 << "2b: 02 21"
                                       << "slider_comp_threshold" << 33.0;
        // The ratio list and slider share the same index, which is sent as it is.
        QTest::newRow("ratio list") << "spinbox_comp_ratio" << 3.0 << "2c: 02 03" << "slider_comp_ratio" << 3.0;
        QTest::newRow("ratio slider") << "slider_comp_ratio" << 6.0 << "2c: 02 06" << "spinbox_comp_ratio" << 6.0;
        QTest::newRow("delay slider") << "sldr_delay" << 40.0 << "b0: 04 28" << "spinbox_delay" << 40.0;
        QTest::newRow("delay box") << "spinbox_delay" << 7.0 << "b0: 04 07" << "sldr_delay" << 7.0;
        // For a radio row, the mirror column names the partner button; 0.0 is the partner's
        // expected value after the click.
        QTest::newRow("phase 180") << "btn_phase_180" << aClick << "b0: 01 01" << "btn_phase_0" << 0.0;
        QTest::newRow("phase 0 again") << "btn_phase_0" << aClick << "b0: 01 00" << "btn_phase_180" << 0.0;
        QTest::newRow("compressor on") << "btn_comp_on" << aClick << "28: 02 01" << "btn_comp_off" << 0.0;
        QTest::newRow("compressor off") << "btn_comp_off" << aClick << "28: 02 00" << "btn_comp_on" << 0.0;
        // Direct slider 61 is 0 dB; a box value of -10.5 gives 61 - 21 = 40, which is 0x28.
        QTest::newRow("direct slider") << "sldr_directgain" << 61.0 << "b0: 02 3d" << "spinBox_direct_gain" << 0.0;
        QTest::newRow("direct box") << "spinBox_direct_gain" << -10.5 << "b0: 02 28" << "sldr_directgain" << 40.0;
        // Music slider 0 is (0 - 61) / 2 = -30.5 dB; -0.5 dB gives raw 60 (0x3c).
        QTest::newRow("music slider") << "sldr_musicgain" << 0.0 << "b0: 03 00" << "spinBox_music_gain" << -30.5;
        QTest::newRow("music box") << "spinBox_music_gain" << -0.5 << "b0: 03 3c" << "sldr_musicgain" << 60.0;
        // The output box at 3 dB is raw 23 (0x17); slider 5 is -15 dB.
        QTest::newRow("output slider") << "sldr_outputgain" << 5.0 << "b0: 00 05" << "spinBox_outputgain" << -15.0;
        QTest::newRow("output box") << "spinBox_outputgain" << 3.0 << "b0: 00 17" << "sldr_outputgain" << 23.0;
    }

    void editSendsItsCommand()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QString, sent);
        QFETCH(QString, mirror);
        QFETCH(double, mirrored);
        // Runs the curve's first pick-up and drains it, so it cannot appear in the frames checked
        // here.
        rig->tick(); // the curve's first pick-up
        rig->takeSent();
        QVERIFY(sets(control, value));
        QCOMPARE(valueOf(on(mirror)), mirrored);
        // One edit gives exactly one frame, on the next tick only.
        QCOMPARE(sentOnTicks(3), (QList<QStringList>{{sent}, {}, {}}));
    }

    // A value between the box's steps is stored truncated and the box shows
    // what was stored; setting it back is an edit of its own, so the value
    // goes out on this tick and the next.
    void boxShowsTheStoredThreshold()
    {
        rig->tick();
        rig->takeSent();
        // -3.3 doubled is -6.6; adding 40 gives 33.4, which is stored as raw 33 and shown as -3.5.
        QVERIFY(sets("spinbox_comp_threshold", -3.3));
        QCOMPARE(on<QDoubleSpinBox>("spinbox_comp_threshold")->value(), -3.5);
        QCOMPARE(curve()->threshold, -3.5f);
        rig->tick(3);
        // Correcting the box to the stored -3.5 is a second edit, so 0x21 goes out on two ticks.
        QCOMPARE(rig->takeSent(), (QStringList{"2b: 02 21", "2b: 02 21"}));
    }

    void lowPassGoesThroughTheModel()
    {
        // Two low-pass sets before any tick: only the last one, item 0, is sent, together with the
        // curve's pick-up.
        QVERIFY(sets("comboBox_lpf", 90));
        QVERIFY(sets("comboBox_lpf", 0));
        rig->tick();
        // The model now holds item 0 plus 65 as the channel-2 low-pass value.
        QCOMPARE(rig->model()->getLPFFreq(2), 65);
        QCOMPARE(rig->takeSent(), (QStringList{"b0: 06 41 00 05", "2b: 02 28"}));
    }

    void everyPendingValueInSendOrder()
    {
        rig->tick();
        rig->takeSent();
        QVERIFY(sets("sldr_outputgain", 1));
        QVERIFY(sets("sldr_musicgain", 2));
        QVERIFY(sets("sldr_directgain", 3));
        QVERIFY(sets("btn_phase_180", qQNaN()));
        QVERIFY(sets("sldr_delay", 4));
        QVERIFY(sets("slider_comp_ratio", 5));
        QVERIFY(sets("slider_comp_threshold", 6));
        QVERIFY(sets("sldr_lpf", 7));
        QVERIFY(sets("btn_comp_on", qQNaN()));
        rig->tick();
        // The send order is fixed by the page and runs against the order of the edits. Slider 7
        // gives low-pass 72 (0x48) and threshold slider 6 gives raw 6.
        QCOMPARE(rig->takeSent(), (QStringList{"28: 02 01", "b0: 06 48 00 05", "2b: 02 06", "2c: 02 05", "b0: 04 04",
                                               "b0: 01 01", "b0: 02 03", "b0: 03 02", "b0: 00 01"}));
    }

    // A drag on the curve is taken on the next tick and sent on that tick,
    // after a pending compressor switch.
    void curveDragsGoOutOnThePickUpTick()
    {
        rig->tick();
        rig->takeSent();
        QVERIFY(sets("btn_comp_on", qQNaN()));
        // Writes the curve's fields as a drag on its threshold handle would leave them;
        // lastSelected 0 marks that handle.
        curve()->threshold = 16.0f;
        curve()->lastSelected = 0;
        rig->tick();
        // The pending compressor switch goes out before the curve's threshold, 16 dBu, which is
        // raw 72 (0x48).
        QCOMPARE(rig->takeSent(), (QStringList{"28: 02 01", "2b: 02 48"}));
        // A pick-up resets lastSelected to -1, so the same drag is not taken again on a later
        // tick.
        QCOMPARE(curve()->lastSelected, qint8(-1));
        QCOMPARE(on<QDoubleSpinBox>("spinbox_comp_threshold")->value(), 16.0);
        QCOMPARE(on<QSlider>("slider_comp_threshold")->value(), 72);

        curve()->ratioIndex = 4;
        // lastSelected 1 marks the ratio handle; ratio index 4 is then sent and mirrored into both
        // ratio controls.
        curve()->lastSelected = 1;
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"2c: 02 04"});
        QCOMPARE(on<QComboBox>("spinbox_comp_ratio")->currentText(), QStringLiteral("32:1"));
        QCOMPARE(on<QSlider>("slider_comp_ratio")->value(), 4);

        // Edits of the controls move the curve.
        QVERIFY(sets("slider_comp_threshold", 50));
        // Threshold slider 50 is (50 - 40) / 2 = 5 dBu on the curve; edits of the controls leave
        // lastSelected at -1.
        QCOMPARE(curve()->threshold, 5.0f);
        QVERIFY(sets("spinbox_comp_ratio", 2));
        QCOMPARE(int(curve()->ratioIndex), 2);
        QCOMPARE(curve()->lastSelected, qint8(-1));
    }

    void reloadShowsTheImageAndSendsNothing_data()
    {
        QTest::addColumn<int>("lowPass");
        QTest::addColumn<int>("phase");
        QTest::addColumn<int>("ratio");
        QTest::addColumn<QString>("lowPassText");
        QTest::addColumn<bool>("phase180");
        QTest::addColumn<int>("ratioIndex");
        // Low-pass is the 16-bit image value: 100 minus 65 gives item 35. Ratio 9 lies past the
        // list, so no item is selected (-1).
        QTest::newRow("in range") << 100 << 0 << 3 << "68.8Hz" << false << 3;
        // Low-pass values above 155 (65 + 90) are held at the last item, 202Hz.
        QTest::newRow("low-pass above 155") << 300 << 1 << 6 << "202Hz" << true << 6;
        QTest::newRow("low-pass below 65") << 10 << 7 << 9 << "35.1Hz" << true << -1;
        // 0xFFFF checks that the high image byte is read too: the value lands above 155 and is not
        // taken as 255 or read from the low byte alone.
        QTest::newRow("low-pass past 8 bits") << 0xFFFF << 0 << 0 << "202Hz" << false << 0;
    }

    void reloadShowsTheImageAndSendsNothing()
    {
        QFETCH(int, lowPass);
        QFETCH(int, phase);
        QFETCH(int, ratio);
        QFETCH(QString, lowPassText);
        QFETCH(bool, phase180);
        QFETCH(int, ratioIndex);
        rig->tick();
        rig->takeSent();
        g_programImage.setByte(ProgramImage::subGain, 12);
        g_programImage.setByte(ProgramImage::subPhase, quint8(phase));
        g_programImage.setByte(ProgramImage::subDirectGain, 0);
        g_programImage.setByte(ProgramImage::subMusicGain, 61);
        g_programImage.setByte(ProgramImage::subDelay, 9);
        // The low-pass value is written as two image bytes, low byte first.
        g_programImage.setByte(ProgramImage::subLpfFreq, quint8(lowPass & 0xFF));
        g_programImage.setByte(ProgramImage::subLpfFreq + 1, quint8(lowPass >> 8));
        g_programImage.setByte(ProgramImage::subCompOn, 1);
        g_programImage.setByte(ProgramImage::subCompThreshold, 72);
        g_programImage.setByte(ProgramImage::subCompRatio, quint8(ratio));
        rig->broadcast(REFRESH_PROGRAM_IMAGE);

        // Sub gain 12 minus 20 is -8 dB. Music gain 61 is 0 dB, and a delay of 9 is shown as half
        // that, 4.5.
        QCOMPARE(on<QDoubleSpinBox>("spinBox_outputgain")->text(), QStringLiteral("-8dB"));
        QCOMPARE(on<QDoubleSpinBox>("spinBox_direct_gain")->text(), QStringLiteral("静音"));
        QCOMPARE(on<QDoubleSpinBox>("spinBox_music_gain")->value(), 0.0);
        QCOMPARE(on<QSpinBox>("spinbox_delay")->text(), QStringLiteral("4.5毫秒"));
        QCOMPARE(on<QComboBox>("comboBox_lpf")->currentText(), lowPassText);
        QCOMPARE(on<QRadioButton>("btn_phase_180")->isChecked(), phase180);
        QCOMPARE(on<QRadioButton>("btn_phase_0")->isChecked(), !phase180);
        QVERIFY(on<QRadioButton>("btn_comp_on")->isChecked());
        QCOMPARE(curve()->threshold, 16.0f);
        QCOMPARE(on<QComboBox>("spinbox_comp_ratio")->currentIndex(), ratioIndex);
        rig->tick(2);
        // Reloading shows the image without queuing any frame.
        QCOMPARE(rig->takeSent(), QStringList());

        // The low-pass position sent later is the one shown.
        QVERIFY(sets("sldr_lpf", on<QSlider>("sldr_lpf")->value() - 1));
        QVERIFY(sets("sldr_lpf", on<QSlider>("sldr_lpf")->value() + 1));
        rig->tick();
        const int index = on<QComboBox>("comboBox_lpf")->currentIndex() + 65;
        QCOMPARE(rig->takeSent(), QStringList{QStringLiteral("b0: 06 %1 00 05").arg(index, 2, 16, QLatin1Char('0'))});
    }

    void maximumLimitsTheOutputGain_data()
    {
        QTest::addColumn<int>("arg1");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("sliderMax");
        QTest::addColumn<double>("boxMax");
        // Argument 25 with target 2 limits the output gain to slider 25, which the box shows as 25
        // - 20 = 5 dB.
        QTest::newRow("25") << 25 << 2 << 25 << 5.0;
        // A maximum above 30 leaves the controls at their own range; target 3 does not touch this
        // page.
        QTest::newRow("above the range") << 40 << 2 << 30 << 10.0;
        QTest::newRow("other target") << 25 << 3 << 30 << 10.0;
    }

    void maximumLimitsTheOutputGain()
    {
        QFETCH(int, arg1);
        QFETCH(int, target);
        QFETCH(int, sliderMax);
        QFETCH(double, boxMax);
        rig->tick();
        rig->takeSent();
        rig->broadcast(REFRESH_MAX_LEVEL, arg1, target);
        QCOMPARE(on<QSlider>("sldr_outputgain")->maximum(), sliderMax);
        QCOMPARE(on<QDoubleSpinBox>("spinBox_outputgain")->maximum(), boxMax);
        QCOMPARE(on<QDoubleSpinBox>("spinBox_outputgain")->minimum(), -20.0);
        // Only the output gain follows the maximum; the direct gain keeps its maximum of 61.
        QCOMPARE(on<QSlider>("sldr_directgain")->maximum(), 61);
        rig->tick(2);
        // A maximum broadcast changes only the controls and sends nothing.
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void coversFollowTheirLockBits_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("covers");
        // Only the sub parameter and sub volume lock bits show covers on this page.
        QTest::newRow("parameters") << int(LOCK_SUB_PARAM) << QStringList{"THR_param"};
        QTest::newRow("volume") << int(LOCK_SUB_VOL) << QStringList{"THR_vol"};
        QTest::newRow("both") << int(LOCK_SUB_VOL | LOCK_SUB_PARAM) << QStringList{"THR_vol", "THR_param"};
        QTest::newRow("others") << int(LOCK_CENTER_VOL | LOCK_CENTER_PARAM | LOCK_MUSIC_PARAM) << QStringList{};
    }

    void coversFollowTheirLockBits() { coversFollowTheLockBits(); }

    void textsFollowTheLanguage()
    {
        // Before the first tick, the labels hold the texts they were built with.
        QCOMPARE(on<QLabel>("label_title")->text(), QStringLiteral("Sub Params"));
        QCOMPARE(on<QLabel>("cthr")->text(), QStringLiteral("Threshold1"));
        rig->tick();
        // The first tick sets the page's texts.
        QCOMPARE(on<QGroupBox>("groupBox_comp")->title(), QStringLiteral("压缩"));
        QCOMPARE(on<QLabel>("label_title")->text(), QStringLiteral("超低音"));
        QCOMPARE(on<QRadioButton>("btn_comp_on")->text(), QStringLiteral("开"));
        // tickInEnglish changes the compressor, limit, phase and button texts, while label_title,
        // label_6 and label_8 keep the text set by the first tick.
        tickInEnglish(page.get());
        QCOMPARE(on<QGroupBox>("groupBox_comp")->title(), QStringLiteral("Compressor"));
        QCOMPARE(on<QRadioButton>("btn_comp_on")->text(), QStringLiteral("ON"));
        QCOMPARE(on<QRadioButton>("btn_limit_off")->text(), QStringLiteral("OFF"));
        QCOMPARE(on<QLabel>("crel")->text(), QStringLiteral("Release time"));
        QCOMPARE(on<QGroupBox>("groupBox_limit")->title(), QStringLiteral("Limit"));
        QCOMPARE(on<QLabel>("groupBox_phase")->text(), QStringLiteral("Phase"));
        QCOMPARE(on<QLabel>("label_title")->text(), QStringLiteral("超低音"));
        QCOMPARE(on<QLabel>("label_6")->text(), QStringLiteral("输出音量"));
        QCOMPARE(on<QLabel>("label_8")->text(), QStringLiteral("高切"));
    }
};

QTEST_MAIN(TestSubParams)
#include "test_subparams.moc"
