/*
 * Drives the three-fader level strip (music, microphone, effect and the feedback list) through the
 * shared page fixture and checks what reaches the unit as "cmd: index value" texts per tick. Each
 * test gets a fresh page from init and edits it either as the operator (focus plus value, typed
 * keys, arrows, the wheel) or as the program (plain setValue, broadcasts, program-image reloads).
 * It then runs rig ticks and drains rig->takeSent() to see what each tick produced. The checks
 * cover these rules: only operator edits are sent, one edit goes out on one tick and several on
 * two, values leave in a fixed order, and lock bits, maximum levels and the offline state shape
 * what is shown and sent.
 */
#include <QtTest>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QWheelEvent>

#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "levelfixture.h"
#include "pages/levels/form3vol.h"
#include "device/programimage.h"
#include "shell/startup.h"

#include <thread>

// The three-fader strip, and with it the edit cycle every page runs.
class TestForm3Vol : public QObject, PageFixture<Form3Vol>
{
    Q_OBJECT

private:
    // Looks up a named child of the current page, typed as W, through the fixture's requireChild;
    // the page must already be built by init.
    template<class W = QWidget>
    W* find(const char* name) const
    {
        return requireChild<W>(page.get(), name);
    }
    QSlider* slider(const char* name) const { return find<QSlider>(name); }
    CRawDoubleSpinBox* box(const char* name) const { return find<CRawDoubleSpinBox>(name); }
    QComboBox* feedback() const { return find<QComboBox>("comboBox_FBX"); }

    // Plain findChild, so a missing name gives a null pointer rather than a failed lookup.
    QWidget* control(const QString& name) const { return page->findChild<QWidget*>(name); }

    static Qt::Key key(const QString& name)
    {
        // QMap::value returns a default Qt::Key for a name not listed here; "click" never reaches
        // this map, because the typed test handles it before calling key().
        static const QMap<QString, Qt::Key> keys
            = {{"Enter", Qt::Key_Enter}, {"Return", Qt::Key_Return}, {"Tab", Qt::Key_Tab},
               {"Up", Qt::Key_Up},       {"Down", Qt::Key_Down},     {"PageUp", Qt::Key_PageUp}};
        return keys.value(name);
    }

    // Sets a control as the operator would: with focus, through its own value.
    void operatorSets(const QString& name, double value) { QVERIFY2(sets(name, value), qPrintable(name)); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        // Each test starts from a newly built page, so the edit counts and focus from an earlier
        // test never carry over.
        buildPage();
        // Drops whatever building the page queued, so every later takeSent holds only the test's
        // own frames.
        rig->takeSent();
    }

    void cleanup() { dropPage(); }

    void startsAtItsDefaults()
    {
        // The music and effect boxes show dB as raw minus 30, and the microphone box as raw minus
        // 26; the -9 dB music default is raw 21, which matches the fader below.
        QCOMPARE(box("spinBox_musicvol")->value(), -9.0);
        QCOMPARE(box("spinBox_mikevol")->value(), -5.0);
        QCOMPARE(box("spinBox_effectvol")->value(), -9.0);
        QCOMPARE(feedback()->currentText(), QStringLiteral("关"));
        QCOMPARE(slider("sldrmusicvol")->value(), 21);
        for (const char* cover : {"THR_music", "THR_mike", "THR_effect", "THR_FBX"})
            QVERIFY(control(cover)->isHidden());
        // Raw 0 is not shown as a number: the box shows a fixed text in its place, as the next
        // check expects.
        box("spinBox_musicvol")->setRaw(0);
        QCOMPARE(box("spinBox_musicvol")->text(), QStringLiteral("静音"));
    }

    // What an operator edit sends: frames per tick, "cmd: index value".
    void editsAreSentOnTheNextTicks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QStringList>("tick1");
        QTest::addColumn<QStringList>("tick2");

        // Each row lists the values set in order and the exact frames expected on the first and
        // second tick. The third tick must always be empty.
        QTest::newRow("no edit") << "sldrmusicvol" << QList<double>{} << QStringList{} << QStringList{};
        // Music raw 25 is 0x19 in the frame; a single edit goes out on one tick only.
        QTest::newRow("music fader once") << "sldrmusicvol" << QList<double>{25} << QStringList{"70: 00 19"}
                                          << QStringList{};
        // Three edits before a tick send only the last raw value, 24 (0x18), and they send it on
        // two ticks instead of one.
        QTest::newRow("music fader three times")
            << "sldrmusicvol" << QList<double>{22, 23, 24} << QStringList{"70: 00 18"} << QStringList{"70: 00 18"};
        // Typed -12 dB maps to music raw 18, which is 0x12.
        QTest::newRow("music box typed -12") << "spinBox_musicvol" << QList<double>{-12} << QStringList{"70: 00 12"}
                                             << QStringList{};
        // Microphone +6 dB plus 26 gives raw 32, sent as 0x20 at index 01 of command 40.
        QTest::newRow("microphone box") << "spinBox_mikevol" << QList<double>{6} << QStringList{"40: 01 20"}
                                        << QStringList{};
        // The effect fader at raw 0 goes out at index 10 of command 40.
        QTest::newRow("effect fader") << "sldreffectvol" << QList<double>{0} << QStringList{"40: 10 00"}
                                      << QStringList{};
        // The feedback list sends its current index as the level, at index 05 of command 40.
        QTest::newRow("feedback level") << "comboBox_FBX" << QList<double>{3} << QStringList{"40: 05 03"}
                                        << QStringList{};
    }

    void editsAreSentOnTheNextTicks()
    {
        QFETCH(QString, control);
        QFETCH(QList<double>, values);
        QFETCH(QStringList, tick1);
        QFETCH(QStringList, tick2);
        for (double v : values)
            operatorSets(control, v);
        // The third tick below shows that no edit is sent more than twice.
        rig->tick();
        QCOMPARE(rig->takeSent(), tick1);
        rig->tick();
        QCOMPARE(rig->takeSent(), tick2);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // A level typed digit by digit goes out once, when the operator ends it
    // (Enter, Tab, a click into another box); what the keys form on the way
    // (-1 dB on the way to -15 dB) never reaches the unit, even with ticks
    // between the keys as at typing speed.
    void typedLevelGoesOutWhenFinished_data()
    {
        QTest::addColumn<QString>("box");
        // Ctrl+A selects the whole text first, so these keys replace it instead of adding to it.
        QTest::addColumn<QString>("keys"); // typed over the whole text
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("sent");

        const struct {
            const char* box;
            const char* keys;
            const char* sent;
        } typed[] = {
            {"spinBox_musicvol", "-15", "70: 00 0f"},   // from -9 dB
            {"spinBox_mikevol", "-20", "40: 01 06"},    // from -5 dB
            {"spinBox_effectvol", "-25", "40: 10 05"}}; // from -9 dB
        for (const auto& t : typed)
            for (const char* ending : {"Enter", "Return", "Tab", "click"})
                QTest::addRow("%s %s %s", t.box, t.keys, ending) << t.box << t.keys << ending << t.sent;
        // Typing "0" over a selected "-9" gives 0 dB, which is music raw 30 (0x1e).
        QTest::newRow("music 0 keeps one digit") << "spinBox_musicvol" << "0" << "Enter" << "70: 00 1e";
        QTest::newRow("microphone +6") << "spinBox_mikevol" << "6" << "click" << "40: 01 20";
    }

    void typedLevelGoesOutWhenFinished()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, ending);
        QFETCH(QString, sent);
        CRawDoubleSpinBox* typedInto = find<CRawDoubleSpinBox>(qPrintable(box));
        QVERIFY(rig->focus(typedInto));
        // Selects all of the box's text so that the typed keys replace it.
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        for (const QChar key : keys) {
            QTest::keyClicks(typedInto, QString(key));
            QCoreApplication::processEvents(); // the key's delivery ends, as between typed keys
            // Two ticks after each key must send nothing, so an unfinished entry never reaches the
            // unit, even with time passing between keys.
            QCOMPARE(sentOnTicks(2), (QList<QStringList>{{}, {}}));
        }

        if (ending == "click") {
            // Into the text of the next box of the strip, which takes focus.
            const char* next = box == "spinBox_musicvol" ? "spinBox_mikevol" : "spinBox_musicvol";
            QLineEdit* text = find<CRawDoubleSpinBox>(next)->findChild<QLineEdit*>();
            QTest::mouseClick(text, Qt::LeftButton, {}, text->rect().center());
            QVERIFY(!typedInto->hasFocus());
        } else {
            QTest::keyClick(typedInto, key(ending));
        }
        // Exactly one frame on the first tick after the ending; a second frame would mean the
        // ending counted as a further edit.
        QCOMPARE(sentOnTicks(3), (QList<QStringList>{{sent}, {}, {}}));
        // The two trailing hex digits of the expected frame are the raw value the box must now
        // hold. For example, "70: 00 0f" gives 15.
        QCOMPARE(int(typedInto->raw()), sent.right(2).toInt(nullptr, 16));
    }

    // Losing focus gives only what was typed: nothing without typing, and a
    // value the program sets right after it is no edit.
    void focusLossAloneSendsNothing()
    {
        CRawDoubleSpinBox* music = box("spinBox_musicvol");
        QVERIFY(rig->focus(music));
        music->clearFocus();
        // A program setValue right after focus is lost must neither be sent nor mirrored, so the
        // fader keeps raw 21.
        music->setValue(-20);
        QCOMPARE(sentOnTicks(2), (QList<QStringList>{{}, {}}));
        QCOMPARE(slider("sldrmusicvol")->value(), 21);
    }

    // The arrows and the wheel step the level at once.
    void stepsGoOutAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("sent");
        QTest::newRow("music up") << "spinBox_musicvol" << "Up" << "70: 00 16";
        // Down from music raw 21 gives 20 (0x14); Up in the row above gives 22 (0x16).
        QTest::newRow("music down") << "spinBox_musicvol" << "Down" << "70: 00 14";
        // Page Up moves the microphone ten steps, from raw 21 to 31 (0x1f).
        QTest::newRow("microphone page up") << "spinBox_mikevol" << "PageUp" << "40: 01 1f";
        // A wheel notch of 120 raises the effect level by one step: -9 dB goes to -8 dB, which is
        // raw 22 (0x16).
        QTest::newRow("effect wheel up") << "spinBox_effectvol" << "wheel" << "40: 10 16";
    }

    void stepsGoOutAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(QString, step);
        QFETCH(QString, sent);
        CRawDoubleSpinBox* stepped = find<CRawDoubleSpinBox>(qPrintable(box));
        QVERIFY(rig->focus(stepped));
        if (step == "wheel") {
            const QPointF at = stepped->rect().center();
            QWheelEvent wheel(at, stepped->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(stepped, &wheel);
        } else {
            QTest::keyClick(stepped, key(step));
        }
        QCOMPARE(sentOnTicks(2), (QList<QStringList>{{sent}, {}}));
    }

    // 256 edits in one tick must not wrap the count back to nothing.
    void editCountSaturates()
    {
        // The value alternates between 10 and 11 and ends on 11 (0x0b). If the edit count wrapped
        // to zero after 256 edits, nothing would be sent at all.
        for (int i = 0; i < 256; ++i)
            operatorSets("sldrmusicvol", 10 + i % 2);
        rig->tick();
        // Even after 256 edits the value goes out on exactly two ticks, the same as for three
        // edits.
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0b"});
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0b"});
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void everyPendingValueInSendOrder()
    {
        // The edits are made in the reverse of the order in which they leave, which shows that the
        // send order is fixed by the page and does not follow the order of editing.
        operatorSets("comboBox_FBX", 1);
        operatorSets("sldrmikevol", 30);
        operatorSets("sldreffectvol", 10);
        operatorSets("sldrmusicvol", 5);
        rig->tick();
        QCOMPARE(rig->takeSent(), (QStringList{"70: 00 05", "40: 10 0a", "40: 01 1e", "40: 05 01"}));
    }

    void mirrorsAndProgramSetsCountNothing()
    {
        // Without focus, setting the slider is a program set: it is not sent and it does not move
        // the music box.
        slider("sldrmusicvol")->setValue(3); // no focus
        box("spinBox_mikevol")->setValue(0);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(box("spinBox_musicvol")->value(), -9.0); // not mirrored either

        operatorSets("sldrmusicvol", 10);
        // The operator's fader move is mirrored into the box (raw 10 minus 30), but that mirrored
        // set must not count as a second edit.
        QCOMPARE(box("spinBox_musicvol")->value(), -20.0);
        rig->tick(3);
        // Over three ticks there is only one frame; a mirror that counted as an edit would add a
        // frame on a second tick.
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0a"}); // the mirror did not count
    }

    void maximumLimitsTheControlsOnly()
    {
        operatorSets("sldrmusicvol", 28);
        rig->tick(2);
        rig->takeSent();
        // Without focus, the clamp that follows only changes the controls and records no edit.
        rig->clearFocus();
        // The second argument selects the fader; 1 is music. The music box maximum follows as 20
        // minus 30, which is -10 dB.
        rig->broadcast(REFRESH_MAX_LEVEL, 20, 1);
        QCOMPARE(slider("sldrmusicvol")->maximum(), 20);
        QCOMPARE(box("spinBox_musicvol")->maximum(), -10.0);
        QCOMPARE(box("spinBox_musicvol")->minimum(), -30.0);
        QCOMPARE(slider("sldrmusicvol")->value(), 20);
        rig->tick(2);
        // The fader shows 20, but the stored raw value stays 28 and nothing is sent.
        QCOMPARE(rig->takeSent(), QStringList()); // raw 28 kept, nothing sent

        rig->broadcast(REFRESH_MAX_LEVEL, 10, 0);
        // Target 0 is the microphone: 10 minus 26 gives -16 dB. Target 4 below is the effect: 12
        // minus 30 gives -18 dB.
        QCOMPARE(slider("sldrmikevol")->maximum(), 10);
        QCOMPARE(box("spinBox_mikevol")->maximum(), -16.0);
        rig->broadcast(REFRESH_MAX_LEVEL, 12, 4);
        QCOMPARE(box("spinBox_effectvol")->maximum(), -18.0);
        // Target 2 changes nothing on this strip, so the music maximum stays at the 20 set before.
        rig->broadcast(REFRESH_MAX_LEVEL, 5, 2); // not a target of the strip
        QCOMPARE(slider("sldrmusicvol")->maximum(), 20);

        // The operator holding the fader when it is clamped: stored and sent.
        QVERIFY(rig->focus(slider("sldrmusicvol")));
        // With the operator holding the fader, clamping it to 15 is stored as an edit and sent as
        // 0x0f.
        rig->broadcast(REFRESH_MAX_LEVEL, 15, 1);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0f"});
    }

    void reloadShowsTheProgramAndSendsNothing()
    {
        // Microphone raw 30 must show as 30 minus 26, which is 4 dB.
        g_programImage.setByte(ProgramImage::micVolume, 30);
        // A feedback byte that is no valid level falls back to list index 0.
        g_programImage.setByte(ProgramImage::micFbcLevel, 6); // not a level: off
        // Effect raw 0 shows the fixed raw-0 text instead of a number.
        g_programImage.setByte(ProgramImage::micEffectVolume, 0);
        g_programImage.setByte(ProgramImage::musicVolume, 12);
        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(box("spinBox_mikevol")->value(), 4.0);
        QCOMPARE(feedback()->currentIndex(), 0);
        QCOMPARE(box("spinBox_effectvol")->text(), QStringLiteral("静音"));
        QCOMPARE(slider("sldrmusicvol")->value(), 12);
        rig->tick(2);
        // A reload only shows values; it queues nothing for the ticks that follow.
        QCOMPARE(rig->takeSent(), QStringList());

        operatorSets("sldrmikevol", 31);
        // Index 0 equals the value just reloaded, so this set makes no edit; only the microphone
        // frame is sent.
        operatorSets("comboBox_FBX", 0); // no change: the reloaded level is 0
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"40: 01 1f"});
    }

    void coversFollowTheirLockBits_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << 0 << QStringList{};
        // Each row lists the covers that must be visible. Only the music, microphone, effect and
        // feedback lock bits affect this strip.
        QTest::newRow("music volume") << int(LOCK_MUSIC_VOL) << QStringList{"THR_music"};
        QTest::newRow("mic, effect, fbc") << int(LOCK_MIC_VOL | LOCK_EFFECT_VOL | LOCK_FBC)
                                          << QStringList{"THR_mike", "THR_effect", "THR_FBX"};
        // Lock bits of other pages must leave every cover of this strip hidden.
        QTest::newRow("others") << int(LOCK_MIC_PARAM | LOCK_PROGRAM | LOCK_SUB_VOL) << QStringList{};
    }

    void coversFollowTheirLockBits()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, shown);
        // The lock flags are split across two status bytes: the low 8 bits go in byte 0 and the
        // high 8 bits in byte 1.
        rig->model()->setStatusValue(0, quint8(flags & 0xFF));
        rig->model()->setStatusValue(1, quint8(flags >> 8));
        // broadcastFromWorker is used so the refresh takes the same path a reply from the unit
        // would.
        rig->broadcastFromWorker(REFRESH_STATUS);
        QStringList visible;
        for (const char* cover : {"THR_music", "THR_mike", "THR_effect", "THR_FBX"})
            if (!control(cover)->isHidden())
                visible << cover;
        QCOMPARE(visible, shown);
        rig->model()->setStatusValue(0, 0);
        rig->model()->setStatusValue(1, 0);
    }

    // A reply's refresh is queued to the GUI thread: nothing changes before
    // the event loop runs.
    void workerRefreshWaitsForTheEventLoop()
    {
        // The music lock bit sits in the high status byte, which is why it is shifted down by 8.
        rig->model()->setStatusValue(1, quint8(LOCK_MUSIC_VOL >> 8));
        // broadcastRefresh is called from a thread that is not the GUI thread; the test then joins
        // it before looking at the page.
        std::thread worker([] { g_pTop->device->broadcastRefresh(REFRESH_STATUS, 0, 0); });
        worker.join();
        // After the thread has finished, the cover is still hidden, because the refresh is only
        // queued.
        QVERIFY(control("THR_music")->isHidden());
        QCoreApplication::processEvents();
        // Once the queued event has been processed, the music cover is visible.
        QVERIFY(!control("THR_music")->isHidden());
        rig->model()->setStatusValue(1, 0);
    }

    void offlineEditsAreGone()
    {
        // An edit made while the link is offline is dropped; it is not held back and sent once the
        // link is online again.
        rig->setOnline(false);
        operatorSets("sldrmusicvol", 7);
        rig->tick(2);
        rig->setOnline(true);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }
};

QTEST_MAIN(TestForm3Vol)
#include "test_form3vol.moc"
