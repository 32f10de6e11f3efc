/*
 * Tests for FormCenterParams, the centre level page, driven on the page rig. init builds and shows
 * a fresh page and cleanup drops it, also clearing the lock flags and the program image. Each test
 * changes controls the way the operator does, or feeds the page a broadcast. It then checks the
 * paired control, the frames sent over the next ticks, the text each box shows and which lock
 * covers are visible.
 */
#include <QtTest>

#include <QLabel>
#include <QSlider>

#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "levelfixture.h"
#include "pages/levels/formcenterparams.h"
#include "device/programimage.h"
#include "shell/startup.h"

// The centre parameter page: output and effect levels in view, direct-sound
// and music levels and the music delay beside them.
class TestCenterParams : public QObject, PageFixture<FormCenterParams>
{
    Q_OBJECT

private:
    // Both helpers stop the run with qFatal when no child of that type and name exists.
    QDoubleSpinBox* box(const QString& name) const { return on<QDoubleSpinBox>(name); }
    QSlider* slider(const QString& name) const { return on<QSlider>(name); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    // Each test gets a fresh page, so edits and image bytes never carry over between tests.
    void init() { buildPage(); }
    void cleanup() { dropPage(); }

    void startsAsBuilt()
    {
        // A page built outside the rig stays hidden; rig->show is what makes the fixture page
        // visible.
        QVERIFY(FormCenterParams().isHidden()); // hides itself
        // 41 lies above the output and effect range: shown at the top.
        QCOMPARE(slider("sldr_output")->value(), 30);
        QCOMPARE(box("spinBox_output")->text(), QStringLiteral("0dB"));
        QCOMPARE(slider("sldr_effect")->value(), 30);
        QCOMPARE(box("spinBox_direct")->text(), QStringLiteral("-10.0dB"));
        QCOMPARE(box("spinBox_music")->value(), -10.0);
        QCOMPARE(box("spinBox_music_delay")->text(), QStringLiteral("0.0毫秒"));
        // With the lock flags at zero, no cover is shown.
        QCOMPARE(shown(page.get(), {"THR_vol", "THR_param"}), QStringList());
        QCOMPARE(on("THR_param")->geometry(), QRect(470, 70, 141, 231));
        QCOMPARE(on("THR_vol")->geometry(), QRect(150, 80, 141, 221));
        QCOMPARE(page->size(), QSize(1172, 370));
    }

    void editSendsItsIndex_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("sent");
        // The paired control and the value it must take after the edit.
        QTest::addColumn<QString>("mirror");
        QTest::addColumn<double>("mirrored");
        // Music uses 0.5 dB steps from index 61 at 0 dB: index 20 sends 0x14 and shows (20 − 61) ×
        // 0.5 = −20.5.
        QTest::newRow("music slider") << "sldr_music" << 20.0 << "c0: 03 14" << "spinBox_music" << -20.5;
        QTest::newRow("music box") << "spinBox_music" << 0.0 << "c0: 03 3d" << "sldr_music" << 61.0;
        QTest::newRow("direct slider") << "sldr_direct" << 61.0 << "c0: 01 3d" << "spinBox_direct" << 0.0;
        QTest::newRow("direct box") << "spinBox_direct" << -30.0 << "c0: 01 01" << "sldr_direct" << 1.0;
        // Effect and output use 1 dB steps from index 0 at −30 dB: −7 dB is index 23 (0x17), and
        // −3 dB on the output is index 27 (0x1b).
        QTest::newRow("effect slider") << "sldr_effect" << 0.0 << "c0: 02 00" << "spinBox_effect" << -30.0;
        QTest::newRow("effect box") << "spinBox_effect" << -7.0 << "c0: 02 17" << "sldr_effect" << 23.0;
        QTest::newRow("output slider") << "sldr_output" << 12.0 << "c0: 00 0c" << "spinBox_output" << -18.0;
        QTest::newRow("output box") << "spinBox_output" << -3.0 << "c0: 00 1b" << "sldr_output" << 27.0;
        // The delay slider counts half milliseconds: 42 (0x2a) shows 21.0 in the box.
        QTest::newRow("delay slider") << "sldr_music_delay" << 42.0 << "c0: 04 2a" << "spinBox_music_delay" << 21.0;
        // 10.3 ms is 20.6 half milliseconds, stored as 20; the box keeps 10.3.
        QTest::newRow("delay box") << "spinBox_music_delay" << 10.3 << "c0: 04 14" << "sldr_music_delay" << 20.0;
    }

    void editSendsItsIndex()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QString, sent);
        QFETCH(QString, mirror);
        QFETCH(double, mirrored);
        QVERIFY(sets(control, value));
        QCOMPARE(valueOf(on(mirror)), mirrored);
        QCOMPARE(valueOf(on(control)), value); // a box is not set back
        // The edit goes out on the next tick, then nothing on the two after it.
        QCOMPARE(sentOnTicks(3), (QList<QStringList>{{sent}, {}, {}}));
    }

    void everyPendingValueInSendOrder()
    {
        // The edits are made in reverse slot order, with the delay first and music last.
        for (const char* s : {"sldr_music_delay", "sldr_output", "sldr_effect", "sldr_direct", "sldr_music"})
            QVERIFY(sets(s, 5));
        rig->tick();
        // The tick still sends in a fixed order, music, direct, effect, output and then delay,
        // whatever order the edits came in.
        QCOMPARE(rig->takeSent(), (QStringList{"c0: 03 05", "c0: 01 05", "c0: 02 05", "c0: 00 05", "c0: 04 05"}));
    }

    void reloadShowsTheImageAndSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // 281..285
        QTest::addColumn<QStringList>("texts"); // output, direct, effect, music, delay
        QTest::addColumn<int>("musicSlider");
        QTest::newRow("zeros") << QByteArray(5, 0) << QStringList{"静音", "静音", "静音", "静音", "0.0毫秒"} << 0;
        // 0x1e = 30 and 0x3d = 61 are the tops of the 1 dB and 0.5 dB ranges, and 0x2a = 42 half
        // milliseconds is 21.0 ms.
        QTest::newRow("tops") << QByteArray::fromHex("1e3d1e3d2a") << QStringList{"0dB", "0.0dB", "0dB", "0.0dB", "21.0毫秒"}
                              << 61;
        // Values above a range, such as 0x29 = 41, 0xff and 0x50 = 80, show at the top of that
        // range; a music byte of 0 shows 静音 with the slider at 0.
        QTest::newRow("out of range") << QByteArray::fromHex("29ff290050")
                                      << QStringList{"0dB", "0.0dB", "0dB", "静音", "21.0毫秒"} << 0;
    }

    void reloadShowsTheImageAndSendsNothing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        QFETCH(int, musicSlider);
        for (int i = 0; i < bytes.size(); ++i)
            g_programImage.setByte(ProgramImage::centerGain + i, quint8(bytes[i]));
        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        const char* boxes[] = {"spinBox_output", "spinBox_direct", "spinBox_effect", "spinBox_music",
                               "spinBox_music_delay"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(box(boxes[i])->text(), texts[i]);
        QCOMPARE(slider("sldr_music")->value(), musicSlider);
        // A reload only changes what the page shows; nothing is sent.
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void maximumLimitsTheOutputOnly_data()
    {
        QTest::addColumn<int>("arg1");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("sliderMax");
        QTest::addColumn<double>("boxMax");
        // A limit of 20 caps the output slider at 20, which is −10 dB in the box (20 − 30).
        QTest::newRow("20") << 20 << 3 << 20 << -10.0;
        // A limit above the 0..30 range leaves the full range.
        QTest::newRow("above the range") << 40 << 3 << 30 << 0.0;
        // Only target 3 limits the output; target 2 leaves it at 30.
        QTest::newRow("subwoofer target") << 20 << 2 << 30 << 0.0;
    }

    void maximumLimitsTheOutputOnly()
    {
        QFETCH(int, arg1);
        QFETCH(int, target);
        QFETCH(int, sliderMax);
        QFETCH(double, boxMax);
        rig->broadcast(REFRESH_MAX_LEVEL, arg1, target);
        QCOMPARE(slider("sldr_output")->maximum(), sliderMax);
        QCOMPARE(box("spinBox_output")->maximum(), boxMax);
        // The limit moves only the top of the range; the −30 dB floor and the effect slider stay
        // as they are.
        QCOMPARE(box("spinBox_output")->minimum(), -30.0);
        QCOMPARE(slider("sldr_effect")->maximum(), 30);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void coversFollowTheirLockBits_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("covers");
        QTest::newRow("parameters") << int(LOCK_CENTER_PARAM) << QStringList{"THR_param"};
        QTest::newRow("volume") << int(LOCK_CENTER_VOL) << QStringList{"THR_vol"};
        // Bits for the sub page show neither cover.
        QTest::newRow("others") << int(LOCK_SUB_VOL | LOCK_SUB_PARAM) << QStringList{};
    }

    void coversFollowTheirLockBits() { coversFollowTheLockBits(); }

    void textsAreChineseOnly()
    {
        // Even after a tick in English, these two labels keep their Chinese text.
        tickInEnglish(page.get());
        QCOMPARE(on<QLabel>("label_6")->text(), QStringLiteral("输出音量"));
        QCOMPARE(on<QLabel>("label")->text(), QStringLiteral("中置"));
    }
};

QTEST_MAIN(TestCenterParams)
#include "test_centerparams.moc"
