#include <QtTest>

#include <QComboBox>
#include <QSlider>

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
    template<class W = QWidget>
    W* find(const char* name) const
    {
        return requireChild<W>(page.get(), name);
    }
    QSlider* slider(const char* name) const { return find<QSlider>(name); }
    CRawDoubleSpinBox* box(const char* name) const { return find<CRawDoubleSpinBox>(name); }
    QComboBox* feedback() const { return find<QComboBox>("comboBox_FBX"); }

    QWidget* control(const QString& name) const { return page->findChild<QWidget*>(name); }

    // Sets a control as the operator would: with focus, through its own value.
    void operatorSets(const QString& name, double value) { QVERIFY2(sets(name, value), qPrintable(name)); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        buildPage();
        rig->takeSent();
    }

    void cleanup() { dropPage(); }

    void startsAtItsDefaults()
    {
        QCOMPARE(box("spinBox_musicvol")->value(), -9.0);
        QCOMPARE(box("spinBox_mikevol")->value(), -5.0);
        QCOMPARE(box("spinBox_effectvol")->value(), -9.0);
        QCOMPARE(feedback()->currentText(), QStringLiteral("关"));
        QCOMPARE(slider("sldrmusicvol")->value(), 21);
        for (const char* cover : {"THR_music", "THR_mike", "THR_effect", "THR_FBX"})
            QVERIFY(control(cover)->isHidden());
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

        QTest::newRow("no edit") << "sldrmusicvol" << QList<double>{} << QStringList{} << QStringList{};
        QTest::newRow("music fader once") << "sldrmusicvol" << QList<double>{25} << QStringList{"70: 00 19"}
                                          << QStringList{};
        QTest::newRow("music fader three times")
            << "sldrmusicvol" << QList<double>{22, 23, 24} << QStringList{"70: 00 18"} << QStringList{"70: 00 18"};
        QTest::newRow("music box typed -12") << "spinBox_musicvol" << QList<double>{-12} << QStringList{"70: 00 12"}
                                             << QStringList{};
        QTest::newRow("microphone box") << "spinBox_mikevol" << QList<double>{6} << QStringList{"40: 01 20"}
                                        << QStringList{};
        QTest::newRow("effect fader") << "sldreffectvol" << QList<double>{0} << QStringList{"40: 10 00"}
                                      << QStringList{};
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
        rig->tick();
        QCOMPARE(rig->takeSent(), tick1);
        rig->tick();
        QCOMPARE(rig->takeSent(), tick2);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // 256 edits in one tick must not wrap the count back to nothing.
    void editCountSaturates()
    {
        for (int i = 0; i < 256; ++i)
            operatorSets("sldrmusicvol", 10 + i % 2);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0b"});
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0b"});
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void everyPendingValueInSendOrder()
    {
        operatorSets("comboBox_FBX", 1);
        operatorSets("sldrmikevol", 30);
        operatorSets("sldreffectvol", 10);
        operatorSets("sldrmusicvol", 5);
        rig->tick();
        QCOMPARE(rig->takeSent(), (QStringList{"70: 00 05", "40: 10 0a", "40: 01 1e", "40: 05 01"}));
    }

    void mirrorsAndProgramSetsCountNothing()
    {
        slider("sldrmusicvol")->setValue(3); // no focus
        box("spinBox_mikevol")->setValue(0);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(box("spinBox_musicvol")->value(), -9.0); // not mirrored either

        operatorSets("sldrmusicvol", 10);
        QCOMPARE(box("spinBox_musicvol")->value(), -20.0);
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0a"}); // the mirror did not count
    }

    void maximumLimitsTheControlsOnly()
    {
        operatorSets("sldrmusicvol", 28);
        rig->tick(2);
        rig->takeSent();
        rig->clearFocus();
        rig->broadcast(REFRESH_MAX_LEVEL, 20, 1);
        QCOMPARE(slider("sldrmusicvol")->maximum(), 20);
        QCOMPARE(box("spinBox_musicvol")->maximum(), -10.0);
        QCOMPARE(box("spinBox_musicvol")->minimum(), -30.0);
        QCOMPARE(slider("sldrmusicvol")->value(), 20);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList()); // raw 28 kept, nothing sent

        rig->broadcast(REFRESH_MAX_LEVEL, 10, 0);
        QCOMPARE(slider("sldrmikevol")->maximum(), 10);
        QCOMPARE(box("spinBox_mikevol")->maximum(), -16.0);
        rig->broadcast(REFRESH_MAX_LEVEL, 12, 4);
        QCOMPARE(box("spinBox_effectvol")->maximum(), -18.0);
        rig->broadcast(REFRESH_MAX_LEVEL, 5, 2); // not a target of the strip
        QCOMPARE(slider("sldrmusicvol")->maximum(), 20);

        // The operator holding the fader when it is clamped: stored and sent.
        QVERIFY(rig->focus(slider("sldrmusicvol")));
        rig->broadcast(REFRESH_MAX_LEVEL, 15, 1);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"70: 00 0f"});
    }

    void reloadShowsTheProgramAndSendsNothing()
    {
        g_programImage.setByte(ProgramImage::micVolume, 30);
        g_programImage.setByte(ProgramImage::micFbcLevel, 6); // not a level: off
        g_programImage.setByte(ProgramImage::micEffectVolume, 0);
        g_programImage.setByte(ProgramImage::musicVolume, 12);
        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(box("spinBox_mikevol")->value(), 4.0);
        QCOMPARE(feedback()->currentIndex(), 0);
        QCOMPARE(box("spinBox_effectvol")->text(), QStringLiteral("静音"));
        QCOMPARE(slider("sldrmusicvol")->value(), 12);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());

        operatorSets("sldrmikevol", 31);
        operatorSets("comboBox_FBX", 0); // no change: the reloaded level is 0
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"40: 01 1f"});
    }

    void coversFollowTheirLockBits_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("music volume") << int(LOCK_MUSIC_VOL) << QStringList{"THR_music"};
        QTest::newRow("mic, effect, fbc") << int(LOCK_MIC_VOL | LOCK_EFFECT_VOL | LOCK_FBC)
                                          << QStringList{"THR_mike", "THR_effect", "THR_FBX"};
        QTest::newRow("others") << int(LOCK_MIC_PARAM | LOCK_PROGRAM | LOCK_SUB_VOL) << QStringList{};
    }

    void coversFollowTheirLockBits()
    {
        QFETCH(int, flags);
        QFETCH(QStringList, shown);
        rig->model()->setStatusValue(0, quint8(flags & 0xFF));
        rig->model()->setStatusValue(1, quint8(flags >> 8));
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
        rig->model()->setStatusValue(1, quint8(LOCK_MUSIC_VOL >> 8));
        std::thread worker([] { g_pTop->device->broadcastRefresh(REFRESH_STATUS, 0, 0); });
        worker.join();
        QVERIFY(control("THR_music")->isHidden());
        QCoreApplication::processEvents();
        QVERIFY(!control("THR_music")->isHidden());
        rig->model()->setStatusValue(1, 0);
    }

    void offlineEditsAreGone()
    {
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
