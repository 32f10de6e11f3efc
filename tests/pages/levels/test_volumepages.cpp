/*
 * Runs the five knob-based volume pages side by side on one rig and checks their defaults, texts,
 * sent frames, mute handling, maxima and locks. init builds all five on a fresh rig, keyed by
 * class name, and cleanup destroys them, clears the lock flags and drops the rig. kPairs ties each
 * knob to its spin box so that range and default checks can walk every pair. Edits made through
 * the fixture's operator helpers or clicks show up as "cmd: index value" frames, with values in
 * two-digit hex, only after rig->tick(), and takeSent returns everything since the last take.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "controls/paramspinbox.h"
#include "controls/rotaryslider.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "levelfixture.h"
#include "pages/levels/formcentervol.h"
#include "pages/levels/formmainvol.h"
#include "pages/levels/formmikevol.h"
#include "pages/levels/formsubvol.h"
#include "pages/levels/formsurroundvol.h"
#include "shell/startup.h"

#include <map>

namespace {

// Knob and spin box of every knob group, by page.
struct Pair
{
    // Class name used as the key into TestVolumePages::pages, followed by the object names of the
    // knob and of the spin box that mirrors it.
    const char* page;
    const char* knob;
    const char* box;
};
// Ten pairs; FormCenterVol and FormSurroundVol have one each, and names such as slider_gain repeat
// across pages, so every lookup also needs the page.
const Pair kPairs[] = {
    {"FormMainVol", "slider_input_gain", "spinbox_input_gain"},
    {"FormMainVol", "slider_left_gain", "spinbox_left_gain"},
    {"FormMainVol", "slider_right_gain", "spinbox_right_gain"},
    {"FormMikeVol", "slider_input", "spinBox_input"},
    {"FormMikeVol", "slider_effect", "spinBox_effect"},
    {"FormCenterVol", "slider_gain", "spinbox_gain"},
    {"FormSubVol", "slider_gain", "spinbox_gain"},
    {"FormSubVol", "slider_mike_gain", "spinbox_mike_gain"},
    {"FormSubVol", "slider_music_gain", "spinbox_music_gain"},
    {"FormSurroundVol", "slider_gain", "spinbox_gain"},
};

} // namespace

// The five knob pages: music input and main outputs, microphone, centre,
// subwoofer and surround volumes.
class TestVolumePages : public QObject, LevelFixture
{
    Q_OBJECT

private:
    // Owns the pages for one test slot; std::map keeps them sorted by class name, so loops over
    // pages visit them in alphabetical order.
    std::map<QString, std::unique_ptr<CPage>> pages;

    // pages.at throws std::out_of_range for a name that init did not build.
    CPage* page(const QString& name) const { return pages.at(name).get(); }
    template<class W = QWidget>
    W* on(const QString& pageName, const QString& name) const
    {
        return child<W>(page(pageName), name);
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        rig = std::make_unique<PageRig>();
        pages["FormMainVol"] = std::make_unique<FormMainVol>();
        pages["FormMikeVol"] = std::make_unique<FormMikeVol>();
        pages["FormCenterVol"] = std::make_unique<FormCenterVol>();
        pages["FormSubVol"] = std::make_unique<FormSubVol>();
        pages["FormSurroundVol"] = std::make_unique<FormSurroundVol>();
        QVERIFY(page("FormCenterVol")->isHidden()); // hides itself
        for (auto& [name, p] : pages)
            QVERIFY(rig->show(p.get()));
        // Focus is cleared after showing so that no control starts focused; the fixture counts
        // only edits made on a focused control as the operator's.
        rig->clearFocus();
    }

    void cleanup()
    {
        // The pages go first, the lock reset runs while the rig still exists, and the rig goes
        // last; the reset keeps a lock set in one slot out of the next.
        pages.clear();
        setLockFlags(0);
        rig.reset();
    }

    void freshPagesStandAtTheTop_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::newRow("music input") << "FormMainVol" << "spinbox_input_gain" << "0.0dB";
        QTest::newRow("microphone input") << "FormMikeVol" << "spinBox_input" << "6.0dB";
        QTest::newRow("effect") << "FormMikeVol" << "spinBox_effect" << "0.0dB";
        QTest::newRow("subwoofer") << "FormSubVol" << "spinbox_gain" << "10.0dB";
        QTest::newRow("surround") << "FormSurroundVol" << "spinbox_gain" << "0.0dB";
    }

    // The same raw 60 reads differently per page: 0.0dB for music input, effect and surround,
    // 6.0dB for microphone input and 10.0dB for the subwoofer. Every row also walks all ten pairs,
    // checking knob value 60, image 1 and wheel focus, and checks that no push button is checked.
    void freshPagesStandAtTheTop()
    {
        QFETCH(QString, page);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QCOMPARE(on<QSpinBox>(page, box)->text(), text);
        QCOMPARE(on<QSpinBox>(page, box)->value(), 60);
        for (const Pair& p : kPairs) {
            QCOMPARE(on<QRotarySlider>(p.page, p.knob)->value(), 60);
            QCOMPARE(on<QRotarySlider>(p.page, p.knob)->knobImage, 1);
            QCOMPARE(on<QRotarySlider>(p.page, p.knob)->focusPolicy(), Qt::WheelFocus);
        }
        for (QPushButton* b : muteButtons())
            QVERIFY(!b->isChecked());
    }

    void knobsCarryTheirArcScale()
    {
        // Expected scaleMode for eight of the ten knobs; the right main gain and the subwoofer
        // music gain are not checked here.
        const std::map<QString, int> arcs = {{"FormMainVol/slider_input_gain", 10}, {"FormMainVol/slider_left_gain", 0},
                                             {"FormMikeVol/slider_input", 10},      {"FormMikeVol/slider_effect", 10},
                                             {"FormCenterVol/slider_gain", 10},     {"FormSubVol/slider_gain", 30},
                                             {"FormSubVol/slider_mike_gain", 0},    {"FormSurroundVol/slider_gain", 30}};
        for (const auto& [path, arc] : arcs) {
            const QStringList parts = path.split('/');
            QCOMPARE(int(on<QRotarySlider>(parts[0], parts[1])->scaleMode), arc);
        }
    }

    // The form's own texts until the first tick, then the language's.
    void textsFollowTheLanguage()
    {
        QCOMPARE(on<QLabel>("FormMainVol", "label1")->text(), QStringLiteral("music input vol"));
        QCOMPARE(on<QLabel>("FormMikeVol", "label2")->text(), QStringLiteral("Mike Effect Vol"));
        QCOMPARE(on<QPushButton>("FormSubVol", "btn_mute")->text(), QStringLiteral("Mute"));
        rig->tick();
        const QList<std::tuple<QString, QString, QString, QString>> texts = {
            {"FormMainVol", "label1", "音乐输入音量", "Music Input Vol"},
            {"FormMainVol", "label2", "左音量", "Left Vol"},
            {"FormMainVol", "label3", "右音量", "Right Vol"},
            {"FormMikeVol", "label1", "话筒输入音量", "MIC Input Vol"},
            {"FormMikeVol", "label2", "话筒效果音量", "MIC effect Vol"},
            {"FormCenterVol", "label_2", "中置音量", "Center Vol"},
            {"FormSubVol", "label1", "麦克风音量", "Mike Vol"},
            {"FormSubVol", "label2", "音乐音量", "Music Vol"},
            {"FormSubVol", "label3", "超低音音量", "Subwoofer Vol"},
            {"FormSurroundVol", "label", "环绕声音量", "Surround Vol"},
        };
        for (const auto& [p, label, zh, en] : texts)
            QCOMPARE(on<QLabel>(p, label)->text(), zh);
        for (QPushButton* b : muteButtons())
            QCOMPARE(b->text(), QStringLiteral("静音"));

        // tickInEnglish switches each page to English in place; the plain tick after it brings the
        // default language back, and none of this sends a frame.
        for (auto& [name, p] : pages)
            tickInEnglish(p.get());
        for (const auto& [p, label, zh, en] : texts)
            QCOMPARE(on<QLabel>(p, label)->text(), en);
        for (QPushButton* b : muteButtons())
            QCOMPARE(b->text(), QStringLiteral("Mute"));
        QCOMPARE(on<QSpinBox>("FormMainVol", "spinbox_left_gain")->suffix(), QStringLiteral("dB"));
        rig->tick();
        QCOMPARE(on<QLabel>("FormSubVol", "label3")->text(), QStringLiteral("超低音音量"));
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Every control of the family against what one edit sends on the next
    // two ticks ("cmd: index value").
    void editSendsItsFrame_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value"); // NaN: a click
        QTest::addColumn<QList<QStringList>>("ticks");
        // row builds the three-tick expectation: the frame on the first tick, the same frame again
        // on the second tick only when twice is set, and an empty third tick. Command bytes differ
        // by group: 70 music input, 80 main outputs, 40 microphone, c0 centre, b0 subwoofer and 90
        // surround. Values are hex, so 33 becomes 21.
        auto row = [](const char* page, const char* control, double value, QString frame, bool twice = false) {
            QTest::addRow("%s %s", page, control)
                << page << control << value
                << QList<QStringList>{{frame}, twice ? QStringList{frame} : QStringList{}, {}};
        };
        const double aClick = qQNaN();
        row("FormMainVol", "slider_input_gain", 30, "70: 00 1e");
        row("FormMainVol", "spinbox_input_gain", 20, "70: 00 14");
        row("FormMainVol", "btn_input_mute", aClick, "70: 01 01");
        row("FormMainVol", "slider_left_gain", 10, "80: 00 0a");
        row("FormMainVol", "btn_left_mute", aClick, "80: 02 01");
        row("FormMainVol", "spinbox_right_gain", 5, "80: 03 05");
        row("FormMainVol", "btn_right_mute", aClick, "80: 05 01");
        row("FormMikeVol", "slider_input", 40, "40: 01 28");
        row("FormMikeVol", "mute_input", aClick, "40: 00 01");
        row("FormMikeVol", "spinBox_effect", 12, "40: 03 0c");
        row("FormMikeVol", "mute_effect", aClick, "40: 02 01");
        row("FormCenterVol", "slider_gain", 33, "c0: 09 21");
        row("FormCenterVol", "btn_mute", aClick, "c0: 0a 01", true); // one click counts twice
        row("FormSubVol", "slider_gain", 50, "b0: 08 32");
        row("FormSubVol", "btn_mute", aClick, "b0: 09 01");
        row("FormSubVol", "slider_mike_gain", 7, "b0: 00 07");
        row("FormSubVol", "btn_mike_mute", aClick, "b0: 01 01");
        row("FormSubVol", "spinbox_music_gain", 9, "b0: 02 09");
        row("FormSubVol", "btn_music_mute", aClick, "b0: 03 01");
        row("FormSurroundVol", "slider_gain", 1, "90: 13 01");
        row("FormSurroundVol", "btn_mute", aClick, "90: 14 01");
    }

    void editSendsItsFrame()
    {
        QFETCH(QString, page);
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QList<QStringList>, ticks);
        // operatorEdits applies the row's value, or a click for NaN, with the operator's focus;
        // the result of sentOnTicks(3) is then compared with the three per-tick lists built by
        // row.
        QVERIFY(operatorEdits(this->page(page), control, value));
        QCOMPARE(sentOnTicks(3), ticks);
    }

    void oneTickServesThePageInItsOrder_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("edits"); // knobs to 1, buttons clicked
        QTest::addColumn<QStringList>("sent");
        // The edits are listed out of the page's order, and the sent lists show the page's own
        // order; for example, the main page sends both output mutes (80 02, 80 05) ahead of the
        // left and right gains.
        QTest::newRow("main") << "FormMainVol"
                              << QStringList{"slider_right_gain", "slider_left_gain", "btn_right_mute",
                                             "btn_left_mute", "slider_input_gain", "btn_input_mute"}
                              << QStringList{"70: 01 01", "70: 00 01", "80: 02 01",
                                             "80: 05 01", "80: 00 01", "80: 03 01"};
        QTest::newRow("microphone") << "FormMikeVol"
                                    << QStringList{"slider_effect", "mute_effect", "slider_input", "mute_input"}
                                    << QStringList{"40: 00 01", "40: 01 01", "40: 02 01", "40: 03 01"};
        QTest::newRow("centre") << "FormCenterVol" << QStringList{"btn_mute", "slider_gain"}
                                << QStringList{"c0: 09 01", "c0: 0a 01"};
        QTest::newRow("subwoofer") << "FormSubVol"
                                   << QStringList{"btn_music_mute", "slider_music_gain", "btn_mike_mute",
                                                  "slider_mike_gain", "slider_gain", "btn_mute"}
                                   << QStringList{"b0: 09 01", "b0: 08 01", "b0: 00 01",
                                                  "b0: 01 01", "b0: 02 01", "b0: 03 01"};
        QTest::newRow("surround") << "FormSurroundVol" << QStringList{"btn_mute", "slider_gain"}
                                  << QStringList{"90: 13 01", "90: 14 01"};
    }

    void oneTickServesThePageInItsOrder()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, edits);
        QFETCH(QStringList, sent);
        // Knobs first: a set mute would disable its pair on the tick.
        for (const QString& e : edits)
            if (!e.contains("mute"))
                QVERIFY(operatorSets(this->page(page), e, 1));
        for (const QString& e : edits)
            if (e.contains("mute"))
                click(this->page(page), e);
        rig->tick();
        // One tick sends every pending value of the page, whatever order the values were set in.
        QCOMPARE(rig->takeSent(), sent);
    }

    void muteDisablesItsPairOnTheTick()
    {
        CPage* main = page("FormMainVol");
        click(main, "btn_left_mute");
        // The click alone changes nothing; the pair is disabled only when the tick handles the
        // mute, while the mute button and the right pair stay usable.
        QVERIFY(on("FormMainVol", "slider_left_gain")->isEnabled());
        rig->tick();
        QVERIFY(!on("FormMainVol", "slider_left_gain")->isEnabled());
        QVERIFY(!on("FormMainVol", "spinbox_left_gain")->isEnabled());
        QVERIFY(on("FormMainVol", "btn_left_mute")->isEnabled());
        QVERIFY(on("FormMainVol", "slider_right_gain")->isEnabled());
        // operatorSets fails on the disabled knob, so no volume frame is queued while the pair is
        // muted.
        QVERIFY(!operatorSets(main, "slider_left_gain", 3));

        click(main, "btn_left_mute");
        rig->tick();
        // Both mute frames arrive in one take, on from the first tick and off from the second; the
        // second tick also enables the pair again.
        QCOMPARE(rig->takeSent(), (QStringList{"80: 02 01", "80: 02 00"}));
        QVERIFY(operatorSets(main, "slider_left_gain", 3));
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"80: 00 03"});
    }

    // Each target limits one pair of the family; the raw values stay.
    void maximumReachesOnlyItsPair_data()
    {
        // Each target number limits at most one pair, named in limited as page/knob; targets 5 and
        // 9 leave every pair at 60.
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("limited"); // "page/knob"
        QTest::newRow("microphone") << 0 << 32 << QStringList{"FormMikeVol/slider_input"};
        QTest::newRow("music") << 1 << 30 << QStringList{"FormMainVol/slider_input_gain"};
        QTest::newRow("subwoofer") << 2 << 30 << QStringList{"FormSubVol/slider_gain"};
        QTest::newRow("centre") << 3 << 30 << QStringList{"FormCenterVol/slider_gain"};
        QTest::newRow("effect") << 4 << 30 << QStringList{"FormMikeVol/slider_effect"};
        QTest::newRow("surround: none") << 5 << 30 << QStringList{};
        QTest::newRow("music equaliser: none") << 9 << 30 << QStringList{};
    }

    void maximumReachesOnlyItsPair()
    {
        QFETCH(int, target);
        QFETCH(int, max);
        QFETCH(QStringList, limited);
        // The REFRESH_MAX_LEVEL broadcast carries the maximum and the target. The knob and box of
        // the limited pair take the new maximum, the others keep 60, and the minima stay at 0.
        // Each knob started at 60, so it now sits at its maximum: clamped to 32 or 30 for the
        // limited knob.
        rig->broadcast(REFRESH_MAX_LEVEL, max, target);
        for (const Pair& p : kPairs) {
            const bool isLimited = limited.contains(QStringLiteral("%1/%2").arg(p.page, p.knob));
            auto* knob = on<QRotarySlider>(p.page, p.knob);
            auto* box = on<QSpinBox>(p.page, p.box);
            QCOMPARE(knob->maximum(), isLimited ? max : 60);
            QCOMPARE(box->maximum(), isLimited ? max : 60);
            QCOMPARE(knob->minimum(), 0);
            QCOMPARE(knob->value(), knob->maximum());
        }
        rig->tick(2);
        // Clamping to a new maximum queues no frame over two ticks.
        QCOMPARE(rig->takeSent(), QStringList());
        // The volume goes out again only when the operator edits it.
        if (!limited.isEmpty()) {
            const QStringList p = limited.first().split('/');
            QVERIFY(operatorSets(page(p[0]), p[1], 2));
            rig->tick();
            QCOMPARE(rig->takeSent().size(), 1);
        }
    }

    void musicVolumeLockDisablesTheInputGroup()
    {
        setLockFlags(LOCK_MUSIC_VOL);
        rig->broadcastFromWorker(REFRESH_STATUS);
        for (const char* name : {"slider_input_gain", "spinbox_input_gain", "btn_input_mute"})
            QVERIFY2(!on("FormMainVol", name)->isEnabled(), name);
        rig->tick(); // enables the pair of a released mute, inside a disabled group
        QVERIFY(!on("FormMainVol", "slider_input_gain")->isEnabled());
        QVERIFY(on("FormMainVol", "slider_left_gain")->isEnabled());
        QVERIFY(on("FormMainVol", "btn_right_mute")->isEnabled());

        // The other four locks together leave the main page's groupBox_3, the subwoofer gain and
        // the microphone input enabled.
        setLockFlags(LOCK_MUSIC_PARAM | LOCK_SUB_VOL | LOCK_CENTER_VOL | LOCK_MIC_VOL);
        rig->broadcast(REFRESH_STATUS);
        QVERIFY(on("FormMainVol", "groupBox_3")->isEnabled());
        QVERIFY(on("FormSubVol", "slider_gain")->isEnabled());
        QVERIFY(on("FormMikeVol", "slider_input")->isEnabled());
    }

    // The centre page inside a shown window, hidden as it hides itself.
    void hiddenPageSendsNothingButFollowsMaxima()
    {
        QWidget window;
        // window owns centre through Qt's parent link, so the page is deleted along with window at
        // the end of the slot.
        auto* centre = new FormCenterVol(&window);
        QVERIFY(rig->show(&window));
        QVERIFY(centre->isHidden());
        QVERIFY(!child(centre, "slider_gain")->isVisible()); // out of the operator's reach
        // setValue without focus is a program edit, so the value 10 is never sent; only the mute
        // click appears, twice, as it does on a shown centre page.
        child<QRotarySlider>(centre, "slider_gain")->setValue(10);
        click(centre, "btn_mute"); // clicks need no focus: sent twice
        rig->tick(3);
        QCOMPARE(rig->takeSent(), (QStringList{"c0: 0a 01", "c0: 0a 01"}));
        // Target 3 still reaches the hidden page's box and sets its maximum to 25.
        rig->broadcast(REFRESH_MAX_LEVEL, 25, 3);
        QCOMPARE(child<QSpinBox>(centre, "spinbox_gain")->maximum(), 25);
    }

private:
    QList<QPushButton*> muteButtons() const
    {
        // Collects every QPushButton under all five pages; findChildren searches recursively, and
        // the tests treat each button found as a mute button.
        QList<QPushButton*> out;
        for (const auto& [name, p] : pages)
            out += p->findChildren<QPushButton*>();
        return out;
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestVolumePages)
#include "test_volumepages.moc"
