/*
 * Exercises the surround mix page on the page rig, checking both what it shows and the "90: index
 * value" frames each tick sends, with values in two-digit hex. init builds a fresh page and
 * cleanup drops it, so no edit or pending frame carries from one slot to the next. Edits made with
 * sets or clicks reach the sent list only on rig->tick(), and takeSent returns everything since
 * the last take, so one call can check several ticks. The ratio slider and ratio list of a source
 * share one 41-step index.
 */
#include <QtTest>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

#include "controls/paramspinbox.h"
#include "levelfixture.h"
#include "pages/levels/formsurroundparams.h"
#include "shell/startup.h"

// The surround mix page: four sources into the surround outputs, the mode
// and the spatial delays of mode A.
class TestSurroundParams : public QObject, PageFixture<FormSurroundParams>
{
    Q_OBJECT

private:    QStringList delays() const
    {
        // Names from the four-name list that shown() reports for the page; the tests expect all
        // four in mode A and an empty list in the other modes.
        return shown(page.get(), {"label_2", "label_3", "spinbox_leftdelay", "spinbox_rightdelay"});
    }

private slots:
    // Startup preparation runs once for the whole run, before any page is built.
    void initTestCase() { kdsp::prepareStartup(); }

    // Each slot gets a newly built page, so the defaults checked in startsAsBuilt hold at the
    // start of every test.
    void init() { buildPage(); }
    void cleanup() { dropPage(); }

    // Step i below 20 reads R with i * 5 percent, step 20 is LR100%, and step 20 + k reads L with
    // (20 - k) * 5 percent, so step 38 gives L 10% and step 40 gives L 0%.
    void ratioItemsRunRightToLeft()
    {
        const QStringList items = FormSurroundParams::ratioItems();
        QCOMPARE(items.size(), 41);
        QCOMPARE(items[0], QStringLiteral("R  0%"));
        QCOMPARE(items[1], QStringLiteral("R  5%"));
        QCOMPARE(items[2], QStringLiteral("R 10%"));
        QCOMPARE(items[19], QStringLiteral("R 95%"));
        QCOMPARE(items[20], QStringLiteral("LR100%"));
        QCOMPARE(items[21], QStringLiteral("L 95%"));
        QCOMPARE(items[38], QStringLiteral("L 10%"));
        QCOMPARE(items[40], QStringLiteral("L 0%"));
    }

    // Every source starts at raw volume 60, shown as 0.0dB, at ratio step 20 (LR100%), unmuted and
    // at phase 0, with the mode off and tab 1 current; the first tick sends nothing, so building
    // the page queues no frames.
    void startsAsBuilt()
    {
        for (const char* s : {"direct", "echo", "reverb", "music"}) {
            const QString src = QLatin1String(s);
            QCOMPARE(on<QSpinBox>("spinbox_" + src)->text(), QStringLiteral("0.0dB"));
            QCOMPARE(on<QSlider>("slider_" + src)->value(), 60);
            QCOMPARE(on<QSlider>("slider_" + src + "_ratio")->value(), 20);
            QCOMPARE(on<QComboBox>("comboBox_" + src)->count(), 41);
            QCOMPARE(on<QComboBox>("comboBox_" + src)->currentText(), QStringLiteral("LR100%"));
            QVERIFY(!on<QAbstractButton>("btn_" + src)->isChecked());
        }
        for (const char* r : {"radioButton_direct0", "radioButton_echo0", "radioButton_reverb0", "radioButton_music0"})
            QVERIFY(on<QRadioButton>(r)->isChecked());
        QCOMPARE(on<QComboBox>("combobox_surround_mode")->currentIndex(), 0);
        QCOMPARE(on<QTabWidget>("tabWidget_2")->currentIndex(), 1);
        QCOMPARE(on<QLabel>("label_9")->text(), QStringLiteral("music"));
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(delays(), QStringList()); // mode off
    }

    // "cmd: index value"; the music source has its own index order.
    void editSendsItsIndex_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value"); // NaN: a click
        QTest::addColumn<QString>("sent");
        // Direct uses 00 volume, 01 mute, 02 ratio, 03 phase; echo (04 to 07) and reverb (08 to
        // 0b) follow the same layout; music uses 0c volume, 0d phase, 0e mute, 0f ratio; 10 is the
        // mode and 11 and 12 are the left and right delays. Values go out in hex, so 55 becomes
        // 37, and clicking the already checked radioButton_direct0 still sends 03 00.
        const double aClick = qQNaN();
        QTest::newRow("music mute") << "btn_music" << aClick << "90: 0e 01";
        QTest::newRow("music volume") << "slider_music" << 30.0 << "90: 0c 1e";
        QTest::newRow("music phase") << "radioButton_music180" << aClick << "90: 0d 01";
        QTest::newRow("music ratio") << "slider_music_ratio" << 40.0 << "90: 0f 28";
        QTest::newRow("direct mute") << "btn_direct" << aClick << "90: 01 01";
        QTest::newRow("direct volume box") << "spinbox_direct" << 10.0 << "90: 00 0a";
        QTest::newRow("direct phase 0 again") << "radioButton_direct0" << aClick << "90: 03 00";
        QTest::newRow("direct ratio list") << "comboBox_direct" << 0.0 << "90: 02 00";
        QTest::newRow("echo ratio") << "slider_echo_ratio" << 30.0 << "90: 06 1e";
        QTest::newRow("echo phase") << "radioButton_echo180" << aClick << "90: 07 01";
        QTest::newRow("reverb phase") << "radioButton_reverb0_2" << aClick << "90: 0b 01";
        QTest::newRow("reverb volume") << "spinbox_reverb" << 3.0 << "90: 08 03";
        QTest::newRow("reverb mute") << "btn_reverb" << aClick << "90: 09 01";
        QTest::newRow("mode") << "combobox_surround_mode" << 2.0 << "90: 10 02";
        QTest::newRow("left delay") << "spinbox_leftdelay" << 55.0 << "90: 11 37";
        QTest::newRow("right delay") << "spinbox_rightdelay" << 100.0 << "90: 12 64";
    }

    void editSendsItsIndex() { editIsSentOnce(); }

    void everyPendingValueInSendOrder()
    {
        for (const char* s : {"direct", "echo", "reverb", "music"}) {
            const QString src = QLatin1String(s);
            QVERIFY(sets("slider_" + src, 1));
            QVERIFY(sets("slider_" + src + "_ratio", 1));
            QVERIFY(sets("btn_" + src, qQNaN()));
        }
        for (const char* r : {"radioButton_direct180", "radioButton_echo180", "radioButton_reverb0_2",
                              "radioButton_music180"})
            QVERIFY(sets(r, qQNaN()));
        QVERIFY(sets("combobox_surround_mode", 1));
        QVERIFY(sets("spinbox_leftdelay", 1));
        QVERIFY(sets("spinbox_rightdelay", 1));
        rig->tick();
        QStringList order;
        // One tick sends all 19 pending values in the page's fixed order, not the order they were
        // set in: each source sends mute, volume, phase, then ratio (for music 0e, 0c, 0d, 0f),
        // then the mode and both delays. The arg call pads to two hex digits, so 14 is written 0e.
        for (int index : {1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 14, 12, 13, 15, 16, 17, 18})
            order << QStringLiteral("90: %1 01").arg(index, 2, 16, QLatin1Char('0'));
        QCOMPARE(rig->takeSent(), order);
    }

    void muteLeavesTheSourceUsable()
    {
        // Unlike the volume pages, the tick after a mute leaves the volume slider enabled, so the
        // next edit of 20 goes out as 04 14 after the mute's 05 01.
        QVERIFY(sets("btn_echo", qQNaN()));
        rig->tick();
        QVERIFY(on("slider_echo")->isEnabled());
        QVERIFY(sets("slider_echo", 20));
        rig->tick();
        QCOMPARE(rig->takeSent(), (QStringList{"90: 05 01", "90: 04 14"}));
    }

    void ratioSliderAndListShowTheSameStep()
    {
        // Setting either control moves the other without a tick; only the last step, 40 (0x28),
        // goes out, because the earlier steps were replaced before any tick.
        QVERIFY(sets("slider_music_ratio", 0));
        QCOMPARE(on<QComboBox>("comboBox_music")->currentText(), QStringLiteral("R  0%"));
        QVERIFY(sets("comboBox_music", 20));
        QCOMPARE(on<QSlider>("slider_music_ratio")->value(), 20);
        QVERIFY(sets("comboBox_music", 40));
        QCOMPARE(on<QSlider>("slider_music_ratio")->value(), 40);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"90: 0f 28"});
    }

    void spatialDelaysShowInModeAOnly()
    {
        // The left delay can be set and is sent (11 1e) while it is hidden in mode off, and it
        // keeps its value of 30 after the delays hide again in mode B.
        QVERIFY(sets("spinbox_leftdelay", 30));
        rig->tick();
        QCOMPARE(delays(), QStringList());
        QVERIFY(sets("combobox_surround_mode", 1));
        QCOMPARE(delays(), QStringList()); // on the tick, not at once
        rig->tick();
        QCOMPARE(delays(), (QStringList{"label_2", "label_3", "spinbox_leftdelay", "spinbox_rightdelay"}));
        QVERIFY(sets("combobox_surround_mode", 2));
        QVERIFY(sets("combobox_surround_mode", 2)); // no change, nothing more
        rig->tick();
        QCOMPARE(delays(), QStringList());
        QCOMPARE(on<QSpinBox>("spinbox_leftdelay")->value(), 30);
        rig->tick();
        // One take gathers the frames of the three earlier ticks; the repeated mode 2 adds no
        // frame, and the last tick sends nothing.
        QCOMPARE(rig->takeSent(), (QStringList{"90: 11 1e", "90: 10 01", "90: 10 02"}));
    }

    // Volume and delay boxes take a typed value on Enter, not at each keystroke.
    void typedValues()
    {
        auto* volume = on<QSpinBox>("spinbox_direct");
        QVERIFY(rig->focus(volume));
        // Ctrl+A selects the box's text so the typed -5 replaces it; -5 dB goes out as raw 50
        // (0x32), on the same scale where 60 reads 0.0dB.
        QTest::keyClick(volume, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(volume, "-5");
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
        QTest::keyClick(volume, Qt::Key_Return);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"90: 00 32"});

        // The delays can be reached in mode A, on the first tab.
        QVERIFY(sets("combobox_surround_mode", 1));
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"90: 10 01"});
        on<QTabWidget>("tabWidget_2")->setCurrentIndex(0);
        auto* delay = on<QSpinBox>("spinbox_rightdelay");
        QVERIFY(rig->focus(delay));
        QTest::keyClick(delay, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(delay, "4");
        rig->tick();
        QTest::keyClicks(delay, "2");
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
        QTest::keyClick(delay, Qt::Key_Return);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList{"90: 12 2a"});
    }

    void languageRetextsInPlace()
    {
        // Mode 2 is set first so the check after retexting shows that the current index survives.
        // After the first tick the page shows its default-language texts; tickInEnglish switches
        // it to English in place, and the next plain tick brings the default language back, with
        // nothing sent at any point.
        QVERIFY(sets("combobox_surround_mode", 2));
        rig->tick();
        rig->takeSent();
        QCOMPARE(on<QLabel>("label_9")->text(), QStringLiteral("音乐"));
        QCOMPARE(on<QComboBox>("combobox_surround_mode")->currentText(), QStringLiteral("模式 B"));
        QCOMPARE(on<QTabWidget>("tabWidget_2")->tabText(0), QStringLiteral("空间效果"));
        tickInEnglish(page.get());
        QCOMPARE(on<QComboBox>("combobox_surround_mode")->currentIndex(), 2);
        QCOMPARE(on<QComboBox>("combobox_surround_mode")->currentText(), QStringLiteral("Mode B"));
        QCOMPARE(on<QComboBox>("combobox_surround_mode")->itemText(0), QStringLiteral("OFF"));
        QCOMPARE(on<QLabel>("label_9")->text(), QStringLiteral("Muisc"));
        QCOMPARE(on<QLabel>("label")->text(), QStringLiteral("Surround Parameter"));
        QCOMPARE(on<QLabel>("label_3")->text(), QStringLiteral("Right Spatial"));
        QCOMPARE(on<QGroupBox>("groupBox_2")->title(), QStringLiteral("Mode"));
        QCOMPARE(on<QTabWidget>("tabWidget_2")->tabText(1), QStringLiteral("Vol"));
        QCOMPARE(on<QAbstractButton>("btn_music")->text(), QStringLiteral("Mute"));
        QCOMPARE(on<QComboBox>("comboBox_music")->currentText(), QStringLiteral("LR100%"));
        rig->tick();
        QCOMPARE(on<QAbstractButton>("btn_music")->text(), QStringLiteral("静音"));
        QCOMPARE(rig->takeSent(), QStringList());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestSurroundParams)
#include "test_surroundparams.moc"
