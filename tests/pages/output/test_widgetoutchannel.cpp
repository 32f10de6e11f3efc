/*
 * Runs the output channel page under a PageRig and checks, by object name, the widgets it builds
 * and the frames the rig collects. Each test gets a fresh rig and page from init, with the music
 * channel selected and any frames already sent thrown away. The page and the tests share the
 * global device model, reached through g_pTop and localModel(), and the global g_programImage.
 * Expected frames are "cmd: payload" strings from takeSent(), compared after a given number of rig
 * ticks. Several cases rebuild the page so they can see it before init's channel switch.
 */
#include <QtTest>

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "controls/paramspinbox.h"
#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "outputrig.h"
#include "pages/output/widgetoutchannel.h"
#include "device/programimage.h"
#include "shell/startup.h"

// The output channel page: its form, the edits it sends and when, how it
// follows channel switches and program images.
class TestWidgetOutChannel : public QObject
{
    Q_OBJECT

private:
    // Owns the rig for one test; cleanup resets it only after the page is gone.
    std::unique_ptr<PageRig> rig;
    // Rebuilt by build(); cleanup destroys it before the rig it was shown in.
    std::unique_ptr<CWidgetOutChannel> page;

    // Finds a named widget anywhere under the page; W defaults to QWidget for checks that need
    // only geometry, parent or visibility.
    template<class W = QWidget>
    W* find(const QString& name) const
    {
        return child<W>(page.get(), name);
    }
    // The global device model the page reads and writes; the tests set and read its values
    // directly.
    IDEVICE* model() const { return g_pTop->device; }

    // Selects a channel as the selector bar does; the page follows.
    void select(int ch)
    {
        // The tick lets the page follow the switch, and takeSent() empties the frame list so later
        // comparisons start from nothing.
        model()->setCurrentChannel(ch);
        rig->tick();
        rig->takeSent();
    }
    // Every test starts from this: the page is sized, shown through the rig, and left with no
    // focused control.
    void build()
    {
        page = std::make_unique<CWidgetOutChannel>();
        page->resize(930, 370);
        QVERIFY(rig->show(page.get()));
        // With focus cleared, edits the tests make without focus count as program changes and not
        // as operator edits.
        rig->clearFocus();
    }
    // Answers the next modal question box with the button of that text.
    void answerQuestion(const QString& button)
    {
        // Posted with a zero delay, so the lambda runs inside the event loop of the modal box that
        // the next click() opens; the click does not return until the box closes.
        QTimer::singleShot(0, this, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            // The button is matched by its exact text, so callers pass the label exactly as the
            // box shows it.
            for (QAbstractButton* b : box->buttons())
                if (b->text() == button)
                    b->click();
        });
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    // Rig, page and the music channel are set up again for each test, so no frames or focus carry
    // over.
    void init()
    {
        rig = freshRig();
        build();
        select(1);
    }

    void cleanup()
    {
        page.reset();
        rig.reset();
        // Assigning a default ProgramImage drops the bytes that the program image tests write.
        g_programImage = ProgramImage();
    }

    // Each row names a widget, the objectName of its parent and the geometry it has as built.
    void formIsBuiltAsDrawn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("band 1 column") << "widget_2" << "peqwidget" << QRect(0, 2, 85, 361);
        QTest::newRow("band 7 column") << "widgetEQ_7" << "peqwidget" << QRect(522, 2, 85, 361);
        QTest::newRow("band 1 gain") << "sldrOutEQGain" << "widget_2" << QRect(10, 30, 62, 198);
        QTest::newRow("band 3 gain") << "sldrOutEQGain_3" << "widgetEQ_3" << QRect(10, 30, 62, 198);
        QTest::newRow("band 2 frequency") << "spbxOutEQFreq_2" << "widgetEQ_2" << QRect(3, 257, 78, 20);
        QTest::newRow("band 5 frequency") << "spbxOutEQFreq_5" << "widgetEQ_5" << QRect(4, 257, 78, 20);
        QTest::newRow("band 2 bypass") << "btnOutEQBypass_2" << "widgetEQ_2" << QRect(10, 331, 62, 25);
        QTest::newRow("band 6 bypass") << "btnOutEQBypass_6" << "widgetEQ_6" << QRect(10, 330, 62, 25);
        QTest::newRow("band 4 type") << "cbxOutEQType_4" << "widgetEQ_4" << QRect(3, 308, 81, 20);
        QTest::newRow("graphic column 5") << "widget_geq5" << "geqwidget" << QRect(348, 2, 85, 301);
        QTest::newRow("graphic slider 5") << "slider_g5" << "widget_geq5" << QRect(10, 30, 62, 198);
        QTest::newRow("graphic 0dB 1") << "btnset0dB_g1" << "widget_geq1" << QRect(12, 2, 44, 28);
        QTest::newRow("graphic slider 12") << "slider_g12" << "geqwidget" << QRect(805, 310, 26, 96);
        QTest::newRow("graphic name 15") << "str_g15" << "geqwidget" << QRect(910, 406, 21, 10);
        QTest::newRow("mic list") << "ComboBox_MIKE_HPF" << "widget_button" << QRect(4, 44, 71, 20);
        QTest::newRow("high-pass box") << "spbxOutHPFFreq" << "groupBox" << QRect(130, 41, 71, 18);
        // The cover starts larger than the page and 10 pixels to its left;
        // lockCoverFollowsTheChannelsBit expects other geometries once a lock bit is seen.
        QTest::newRow("lock cover") << "THR_param" << "WidgetOutChannel" << QRect(-10, 0, 941, 371);
    }

    void formIsBuiltAsDrawn()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, geometry);
        // Rebuilt so that init's select(1) and its tick have not yet changed the layout.
        page.reset();
        build(); // as built, before any tick or channel switch
        QWidget* w = find(name);
        QCOMPARE(w->parentWidget()->objectName(), parent);
        QCOMPARE(w->geometry(), geometry);
    }

    void controlsStartAsSpecified()
    {
        // Built again for the same reason: these are the values from construction, before any
        // channel is selected.
        page.reset();
        build();
        QCOMPARE(find<QComboBox>("ComboBox_MIKE_HPF")->count(), 20);
        QCOMPARE(find<QComboBox>("ComboBox_MIKE_HPF")->itemText(0), QStringLiteral("平直"));
        QCOMPARE(find<QComboBox>("ComboBox_MIKE_HPF")->itemText(19), QStringLiteral("200Hz"));
        // 37 entries before any switch; channelSwitchLaysOutThePage expects the lists refilled per
        // channel, with 38 for music.
        QCOMPARE(find<QComboBox>("spbxOutHPFFreq_mike")->count(), 37);
        QCOMPARE(find<QComboBox>("spbxOutLPFFreq_mike")->itemText(16), QStringLiteral("20.0KHz"));
        QCOMPARE(find<QComboBox>("cbxHPFSlope")->count(), 9);
        QCOMPARE(find<QComboBox>("cbxHPFSlope")->currentText(), QStringLiteral("-24dB林奎瑞利"));
        QCOMPARE(find<QComboBox>("cbxLPFSlope")->count(), 11);
        QCOMPARE(find<QComboBox>("cbxLPFSlope")->currentIndex(), 7);
        QCOMPARE(find<QComboBox>("cbxOutEQType_3")->itemText(2), QStringLiteral("高音音调"));
        QCOMPARE(find<CFreqSpinBox>("spbxOutEQFreq_6")->value(), 238);
        QCOMPARE(find<CRawDoubleSpinBox>("spbxOutEQGain_4")->value(), 0.0);
        QCOMPARE(find<CRawDoubleSpinBox>("spbxOutEQGain_4")->minimum(), -15.0);
        QCOMPARE(find<CEQQSpinBox>("spbxOutEQQ_7")->value(), 10);
        QCOMPARE(find<QSlider>("slider_g9")->maximum(), 270);
        QCOMPARE(find<QLabel>("str_g9")->text(), QStringLiteral("1K6"));
        QVERIFY(find("THR_param")->isHidden());
        // As built the graphic panel is laid out and the band panel hidden.
        QCOMPARE(find("geqwidget")->geometry(), QRect(90, 2, 610, 368));
        QVERIFY(find("peqwidget")->isHidden());
    }

    // Built while online with channel 2 holding its own slopes: the start
    // values go to channel 0 only, which sends no slope.
    void constructionSendsNothing()
    {
        // Channel 2 is made current with its own high-pass type before the page exists, so a start
        // value written to it would show as a changed type below.
        page.reset();
        model()->setCurrentChannel(2);
        localModel()->loadHPFType(2, 3);
        rig->takeSent();
        build();
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(model()->getHPFType(2), 3);
        // Six ticks cover two full three-tick send cycles, so a delayed send would still be
        // caught.
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void firstTickSetsTheTexts()
    {
        find<QLabel>("label")->setText(QStringLiteral("x"));
        // The label written above belongs to the page dropped here; the texts are read from the
        // new page after its first tick.
        page.reset();
        build();
        rig->tick();
        QCOMPARE(find<QLabel>("label")->text(), QStringLiteral("频率"));
        QCOMPARE(find<QLabel>("label_2")->text(), QStringLiteral("增益"));
        QCOMPARE(find<QLabel>("label_4")->text(), QStringLiteral("EQ类型"));
    }

    // Operator edits -> frames ("cmd: payload"), at the edit and on the
    // next three ticks; a focus-gated edit set by the program sends nothing.
    void editsAreSentOnTheirCadence_data()
    {
        // gated rows first set the control without focus to check that such a change sends
        // nothing; atEdit and tick1 to tick3 are the frames expected at the edit and after each of
        // the next three ticks.
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("graphic");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("gated");
        QTest::addColumn<QStringList>("atEdit");
        QTest::addColumn<QStringList>("tick1");
        QTest::addColumn<QStringList>("tick2");
        QTest::addColumn<QStringList>("tick3");
        const QStringList none;

        // Sent on the first tick; 250 shows up in the frame as fa.
        QTest::newRow("frequency") << 1 << false << "spbxOutEQFreq" << QList<double>{250} << true << none
                                   << QStringList{"20: 01 00 fa 00 96 00 20 00"} << none << none;
        // Only the last value is sent, once: 260 is 0x104, written as 04 01.
        QTest::newRow("frequency twice") << 1 << false << "spbxOutEQFreq" << QList<double>{250, 260} << true << none
                                         << QStringList{"20: 01 00 04 01 96 00 20 00"} << none << none;
        QTest::newRow("gain slider, third tick") << 1 << false << "sldrOutEQGain_3" << QList<double>{200} << true
                                                 << none << none << none
                                                 << QStringList{"20: 01 02 ca 00 c8 00 20 00"};
        // Gain codes in these rows are 150 plus ten per dB: -3.5 dB gives 115, written 73; in the
        // next row 11.9 dB gives 269, 0x10d, written 0d 01.
        QTest::newRow("gain box -3.5 dB") << 1 << false << "spbxOutEQGain_2" << QList<double>{-3.5} << true << none
                                          << none << none << QStringList{"20: 01 01 a6 00 73 00 20 00"};
        QTest::newRow("gain box 11.9 dB, code past a byte")
            << 1 << false << "spbxOutEQGain_7" << QList<double>{11.9} << true << none << none << none
            << QStringList{"20: 01 06 5a 01 0d 01 20 00"};
        QTest::newRow("band 4 Q") << 1 << false << "spbxOutEQQ_4" << QList<double>{20} << true << none
                                  << QStringList{"20: 01 03 ee 00 96 00 14 00"} << none << none;
        // Type and bypass rows are sent at the edit itself, not on a tick.
        QTest::newRow("band 5 low shelf") << 1 << false << "cbxOutEQType_5" << QList<double>{1} << true
                                          << QStringList{"20: 01 04 ee 00 96 00 20 01"} << none << none << none;
        QTest::newRow("band 6 bypass") << 1 << false << "btnOutEQBypass_6" << QList<double>{1} << true
                                       << QStringList{"20: 01 05 36 01 96 00 20 10"} << none << none << none;
        // Graphic gains use command 22 and go out on the third tick, like band gains; 170 is
        // written aa.
        QTest::newRow("graphic band 2") << 1 << true << "slider_g2" << QList<double>{170} << true << none << none
                                        << none << QStringList{"22: 01 01 aa 00 00"};
        QTest::newRow("graphic 0dB") << 1 << true << "btnset0dB_g3" << QList<double>{1} << true << none << none
                                     << none << QStringList{"22: 01 02 96 00 00"};
        QTest::newRow("mic high-pass list") << 0 << false << "ComboBox_MIKE_HPF" << QList<double>{5} << true
                                            << none << QStringList{"40: 02 05"} << none << none;
        // The mode and bypass rows are not gated and are sent straight away.
        QTest::newRow("graphic mode") << 1 << false << "radioButton_geq" << QList<double>{1} << false
                                      << QStringList{"21: 01 01 01"} << none << none << none;
        QTest::newRow("parametric mode") << 1 << true << "radioButton_peq" << QList<double>{1} << false
                                         << QStringList{"21: 01 01 00"} << none << none << none;
        QTest::newRow("equaliser bypass") << 0 << false << "btnBypass" << QList<double>{1} << false
                                          << QStringList{"21: 00 00 01"} << none << none << none;
    }

    void editsAreSentOnTheirCadence()
    {
        QFETCH(int, channel);
        QFETCH(bool, graphic);
        QFETCH(QString, control);
        QFETCH(QList<double>, values);
        QFETCH(bool, gated);
        QFETCH(QStringList, atEdit);
        QFETCH(QStringList, tick1);
        QFETCH(QStringList, tick2);
        QFETCH(QStringList, tick3);

        // The mode is stored before the page is rebuilt so the page opens with the matching panel.
        model()->loadEqMode(channel, graphic ? 1 : 0);
        page.reset();
        build();
        select(channel);
        QWidget* w = find(control);
        if (gated) {
            for (double v : values)
                setControl(*rig, w, v, false);
            // With the one of select(), three ticks of the new page so far:
            // the third ticks below are its sending ticks.
            rig->tick(2);
            QCOMPARE(rig->takeSent(), QStringList());
            // The refresh puts the controls back to the model's values, so the focused edits below
            // are real changes again.
            rig->broadcast(REFRESH_CURVE); // back to the model's values
        }
        // The final true argument marks these as operator edits made with the control focused.
        for (double v : values)
            setControl(*rig, w, v, true);
        QCOMPARE(rig->takeSent(), atEdit);
        rig->tick();
        QCOMPARE(rig->takeSent(), tick1);
        rig->tick();
        QCOMPARE(rig->takeSent(), tick2);
        rig->tick();
        QCOMPARE(rig->takeSent(), tick3);
        // After the third tick the burst is over; six more ticks must stay silent.
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Two slider moves before a tick: only the last one, 200 (c8), reaches the model and the unit.
    void gainIsStoredEveryTickAndSentEveryThird()
    {
        setControl(*rig, find("sldrOutEQGain_3"), 180, true);
        setControl(*rig, find("sldrOutEQGain_3"), 200, true);
        rig->tick();
        QCOMPARE(model()->getBandGain(1, 2), 200); // the graph follows at once
        QCOMPARE(rig->takeSent(), QStringList());
        // Two more ticks make three since the edit, the first send.
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList{"20: 01 02 ca 00 c8 00 20 00"});
        // Three ticks later the same frame is sent a second time, and after that nothing more.
        rig->tick(3); // the burst's second send
        QCOMPARE(rig->takeSent(), QStringList{"20: 01 02 ca 00 c8 00 20 00"});
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Five changes to one graphic slider within twelve ticks: band 4 expects three frames, band 2
    // two.
    void graphicBandsFourAndTenCountEveryChange_data()
    {
        QTest::addColumn<QString>("slider");
        QTest::addColumn<int>("sends");
        QTest::newRow("band 4") << "slider_g4" << 3;
        QTest::newRow("band 2") << "slider_g2" << 2;
    }

    void graphicBandsFourAndTenCountEveryChange()
    {
        QFETCH(QString, slider);
        QFETCH(int, sends);
        model()->loadEqMode(1, 1);
        select(1);
        for (int v = 151; v <= 155; ++v)
            setControl(*rig, find(slider), v, true);
        rig->tick(12);
        QCOMPARE(rig->takeSent().size(), sends);
    }

    // An edit of a band that stops being current, or of the microphone's list
    // just before a channel switch, is still sent.
    void pendingEditsOutliveBandAndChannelSwitches()
    {
        // Edits to two different bands before one tick; both frames come out on that tick in edit
        // order, and the band of the last edit becomes current.
        setControl(*rig, find("spbxOutEQFreq_2"), 180, true);
        setControl(*rig, find("spbxOutEQQ_5"), 5, true);
        QCOMPARE(model()->getCurrentBand(), 4);
        rig->tick();
        QCOMPARE(rig->takeSent(), (QStringList{"20: 01 01 b4 00 96 00 20 00", "20: 01 04 12 01 96 00 05 00"}));

        select(0);
        setControl(*rig, find("ComboBox_MIKE_HPF"), 7, true);
        // The switch goes straight to the model, with no tick between it and the edit; the
        // microphone frame is still sent and its position kept.
        model()->setCurrentChannel(3);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"40: 02 07"});
        QCOMPARE(model()->getHPFFreq(0), 7);
    }

    void micListCounterSaturates()
    {
        // 128 changes alternate between 3 and 4; the last one, i = 127, is odd and leaves 4.
        select(0);
        // Each change counts twice (the combo is connected twice): 256 counts.
        for (int i = 0; i < 128; ++i)
            setControl(*rig, find("ComboBox_MIKE_HPF"), i % 2 ? 4 : 3, true);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"40: 02 04"});
    }

    void graphicBandOutOfRangeStopsNothing()
    {
        // 200 is outside the range of graphic bands; a parametric frequency edit is still sent on
        // the next tick.
        localModel()->setCurrentGeqBand(200);
        setControl(*rig, find("spbxOutEQFreq"), 250, true);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"20: 01 00 fa 00 96 00 20 00"});
    }

    void channelSwitchLaysOutThePage_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<bool>("bands");
        QTest::addColumn<int>("bandsX");
        QTest::addColumn<bool>("micList");
        QTest::addColumn<bool>("band4");
        QTest::addColumn<QStringList>("hpfList"); // count, first, last; empty: not refilled
        QTest::addColumn<int>("hpfSliderMax");
        QTest::addColumn<int>("freqMax");
        QTest::addColumn<QString>("firstGraphicName");
        // Microphone: bands shown at x 240 with the microphone list and band 4; high-pass list of
        // 37 from 20Hz to 200Hz.
        QTest::newRow("microphone") << 0 << true << 240 << true << true << QStringList{"37", "20Hz", "200Hz"} << 36
                                    << 394 << "125Hz";
        QTest::newRow("music") << 1 << true << 90 << false << true << QStringList{"38", "关", "200Hz"} << 37 << 394
                               << "125Hz";
        // Subwoofer: no bands and no list refill, so the slope box shows instead; slider and
        // frequency ranges shrink to 238 and 274.
        QTest::newRow("subwoofer") << 2 << false << 90 << false << false << QStringList{} << 238 << 274 << "55Hz";
        QTest::newRow("centre") << 3 << false << 90 << false << false << QStringList{"58", "关", "300Hz"} << 57
                                << 394 << "101Hz";
        QTest::newRow("effect") << 4 << false << 90 << false << false << QStringList{"192", "关", "1000Hz"} << 191
                                << 394 << "101Hz";
    }

    void channelSwitchLaysOutThePage()
    {
        QFETCH(int, channel);
        QFETCH(bool, bands);
        QFETCH(int, bandsX);
        QFETCH(bool, micList);
        QFETCH(bool, band4);
        QFETCH(QStringList, hpfList);
        QFETCH(int, hpfSliderMax);
        QFETCH(int, freqMax);
        QFETCH(QString, firstGraphicName);

        select(channel);
        // The peqwidget panel is shown only for the channels that have bands, and the graphic
        // panel is hidden on every channel, as none of them is in graphic mode here.
        QCOMPARE(!find("peqwidget")->isHidden(), bands);
        QVERIFY(find("geqwidget")->isHidden());
        QCOMPARE(find("peqwidget")->x(), bandsX);
        QCOMPARE(!find("ComboBox_MIKE_HPF")->isHidden(), micList);
        QCOMPARE(!find("widgetEQ_4")->isHidden(), band4);
        QCOMPARE(find("widget_button")->isHidden(), !bands);
        auto* list = find<QComboBox>("spbxOutHPFFreq_mike");
        // The high-pass list and the slope box are never shown together: a channel that refills
        // the list hides the slope box.
        QCOMPARE(list->isHidden(), hpfList.isEmpty());
        QCOMPARE(find("cbxHPFSlope")->isHidden(), !hpfList.isEmpty());
        if (!hpfList.isEmpty()) {
            QCOMPARE(QString::number(list->count()), hpfList[0]);
            QCOMPARE(list->itemText(0), hpfList[1]);
            QCOMPARE(list->itemText(list->count() - 1), hpfList[2]);
        }
        QCOMPARE(find<QSlider>("sldrOutHPFFreq")->maximum(), hpfSliderMax);
        QCOMPARE(find<QSpinBox>("spbxOutEQFreq_3")->maximum(), freqMax);
        QCOMPARE(find<QLabel>("str_g1")->text(), firstGraphicName);
        // A channel switch by itself sends nothing.
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void programImageIsLoadedAndNothingSent()
    {
        using P = ProgramImage;
        ProgramImage& image = g_programImage;
        // Flag bytes: 0x81 is expected to read as bypass 1 and graphic 1, 0x01 as bypass only,
        // 0x80 as graphic only.
        image.setByte(P::micEqFlags, 0x81);
        image.setByte(P::musicEqFlags, 0x01);
        image.setByte(P::subEqFlags, 0x80);
        image.setByte(P::centerEqFlags, 0x01);
        image.setByte(P::micHpfFreq, 7);
        image.setByte(P::micLpfFreq, 3);
        image.setByte(P::musicHpfFreq, 5);
        image.setByte(P::musicLpfFreq, 9);
        image.setByte(P::subHpfFreq, 100);
        // Two bytes, low first: 0x10 and 0x01 make 0x110, the 272 expected for the subwoofer
        // low-pass.
        image.setByte(P::subLpfFreq, 0x10);
        image.setByte(P::subLpfFreq + 1, 0x01);
        image.setByte(P::subHpfType, 4);
        image.setByte(P::subLpfType, 9);
        image.setByte(P::centerHpfFreq, 12);
        image.setByte(P::centerLpfFreq, 20);
        image.setByte(P::effectHpfFreq, 30);
        image.setByte(P::effectLpfFreq, 2);
        const quint8 band[6] = {0x2c, 0x01, 0xb4, 0x00, 7, 0x12}; // 300, 180, Q 7, high shelf, bypassed
        // Offset 12 at six bytes per band is the third band, read back as band index 2; the last
        // byte 0x12 is expected as type 2 with bypass 1.
        for (int k = 0; k < 6; ++k)
            image.setByte(P::micEqBands + 12 + k, band[k]);
        // Offset 6 is expected to land on graphic band index 3 of the music channel.
        image.setByte(P::musicEqGains + 6, 100);

        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        const QList<QPair<QString, int>> checks = {
            {"mic bypass", model()->getEqBypass(0)},     {"mic graphic", model()->getEqMode(0)},
            {"music bypass", model()->getEqBypass(1)},   {"music mode", model()->getEqMode(1)},
            {"sub graphic", model()->getEqMode(2)},      {"centre bypass", model()->getEqBypass(3)},
            {"mic hpf", model()->getHPFFreq(0)},         {"mic lpf", model()->getLPFFreq(0)},
            {"music hpf", model()->getHPFFreq(1)},       {"music lpf", model()->getLPFFreq(1)},
            {"sub hpf", model()->getHPFFreq(2)},         {"sub lpf", model()->getLPFFreq(2)},
            {"sub hpf type", model()->getHPFType(2)},    {"sub lpf type", model()->getLPFType(2)},
            {"centre hpf", model()->getHPFFreq(3)},      {"centre lpf", model()->getLPFFreq(3)},
            {"effect hpf", model()->getHPFFreq(4)},      {"effect lpf", model()->getLPFFreq(4)},
            {"mic band 3 freq", model()->getBandFreq(0, 2)}, {"mic band 3 gain", model()->getBandGain(0, 2)},
            {"mic band 3 Q", model()->getBandQ(0, 2)},   {"mic band 3 type", model()->getBandType(0, 2)},
            {"mic band 3 bypass", model()->getBandBypass(0, 2)}, {"music graphic 4", model()->getGeqGain(1, 3)},
        };
        // Given in the same order as checks; each failure message names the entry that differs.
        const QList<int> expected = {1, 1, 1, 0, 1, 1, 7, 3, 5, 9, 100, 272, 4, 9, 12, 20, 30, 2, 300, 180, 7, 2, 1, 100};
        for (int i = 0; i < checks.size(); ++i)
            QVERIFY2(checks[i].second == expected[i], qPrintable(checks[i].first));
        // Music is the shown channel and its flag byte set bypass, so the page's bypass button
        // follows the image.
        QVERIFY(find<QPushButton>("btnBypass")->isChecked()); // music shown
        // Loading an image sets model and controls but must not send anything back.
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void micListPositionPastTheListIsShownAsNone()
    {
        select(0);
        // Position 25 is past the microphone list of 20 entries; the model keeps it and the combo
        // shows no selection.
        g_programImage.setByte(ProgramImage::micHpfFreq, 25);
        rig->broadcast(REFRESH_PROGRAM_IMAGE);
        QCOMPARE(model()->getHPFFreq(0), 25);
        QCOMPARE(find<QComboBox>("ComboBox_MIKE_HPF")->currentIndex(), -1);
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void highlightMovesOnlyWhenSomethingChanged()
    {
        const QString selected = QStringLiteral("::handle:vertical{background-image:url(:/z9/Z9/gain_handle03.png);}");
        // Selecting band index 2 marks the third band's gain slider with the selected style; other
        // sliders keep a different style.
        model()->setCurrentBand(2);
        QCOMPARE(find("sldrOutEQGain_3")->styleSheet(), selected);
        QVERIFY(find("sldrOutEQGain")->styleSheet() != selected);
        // A refresh with nothing changed leaves this stand-out style sheet in place, so the
        // highlight is only rewritten when the current band changes.
        find("sldrOutEQGain_3")->setStyleSheet(QStringLiteral("x"));
        rig->broadcast(REFRESH_CURVE);
        QCOMPARE(find("sldrOutEQGain_3")->styleSheet(), QStringLiteral("x"));

        // Graphic band 9 is not among the seven shown: none is selected.
        model()->loadEqMode(1, 1);
        // Index 8 is the ninth graphic band, past the seven sliders checked below.
        localModel()->setCurrentGeqBand(8);
        rig->broadcast(REFRESH_CURVE);
        for (int k = 1; k <= 7; ++k)
            QVERIFY(find(QStringLiteral("slider_g%1").arg(k))->styleSheet() != selected);
    }

    void lockCoverFollowsTheChannelsBit()
    {
        // The music lock bit sits in status byte 1 and gives a cover 700 wide; the microphone bit
        // sits in byte 0 and widens it to 880.
        localModel()->setStatusValue(1, quint8(LOCK_MUSIC_PARAM >> 8));
        rig->tick();
        QVERIFY(!find("THR_param")->isHidden());
        QCOMPARE(find("THR_param")->geometry(), QRect(2, 2, 700, 370));
        select(0); // the microphone's bit is clear
        QVERIFY(find("THR_param")->isHidden());
        localModel()->setStatusValue(0, quint8(LOCK_MIC_PARAM));
        rig->tick();
        QCOMPARE(find("THR_param")->geometry(), QRect(2, 2, 880, 370));
        QVERIFY(!find("THR_param")->isHidden());
        // The subwoofer's bit is clear, and it has no band buttons either.
        select(2);
        QVERIFY(find("THR_param")->isHidden());
        QVERIFY(find("widget_button")->isHidden());
    }

    void blockedEditingDisablesThePage()
    {
        localModel()->setEditBlocked(1, 0, 0);
        rig->broadcast(REFRESH_STATUS);
        QVERIFY(!page->isEnabled());
        // The override puts the page back to enabled while editing stays blocked.
        localModel()->setEditOverride(1);
        rig->broadcast(REFRESH_STATUS);
        QVERIFY(page->isEnabled());
        // Restored before the test ends, so the override does not stay set in the shared model.
        localModel()->setEditOverride(0);
    }

    // An edited gain ends in its slider and in the twin that shows it as
    // text, at what the model kept (music caps at +6 dB here) and the unit got.
    void editedGainShowsWhatTheUnitGot_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value"); // NaN: a click
        QTest::addColumn<QString>("slider");
        QTest::addColumn<QString>("twin");
        QTest::addColumn<int>("gain");
        QTest::addColumn<QString>("twinText");
        QTest::addColumn<QString>("frame");
        // NaN stands for a click on the 0 dB button instead of a value.
        const double click = qQNaN();
        const QString band = QStringLiteral("20: 01 02 ca 00 %1 00 20 00");
        const QString graphic = QStringLiteral("22: 01 02 %1 00 00");
        QTest::newRow("band slider") << "sldrOutEQGain_3" << 170.0 << "sldrOutEQGain_3" << "spbxOutEQGain_3" << 170
                                     << "2.0dB" << band.arg("aa");
        QTest::newRow("band box") << "spbxOutEQGain_3" << -6.5 << "sldrOutEQGain_3" << "spbxOutEQGain_3" << 85
                                  << "-6.5dB" << band.arg("55");
        QTest::newRow("band 0dB") << "btnset0dB_3" << click << "sldrOutEQGain_3" << "spbxOutEQGain_3" << 150
                                  << "0.0dB" << band.arg("96");
        // 250 is past the cap: the model keeps 210, that is 150 + 60, +6.0 dB, sent as d2.
        QTest::newRow("band slider past the cap") << "sldrOutEQGain_3" << 250.0 << "sldrOutEQGain_3"
                                                  << "spbxOutEQGain_3" << 210 << "6.0dB" << band.arg("d2");
        QTest::newRow("band box past the cap") << "spbxOutEQGain_3" << 10.0 << "sldrOutEQGain_3" << "spbxOutEQGain_3"
                                               << 210 << "6.0dB" << band.arg("d2");
        QTest::newRow("graphic slider") << "slider_g3" << 170.0 << "slider_g3" << "label_g3" << 170 << "2.0dB"
                                        << graphic.arg("aa");
        QTest::newRow("graphic 0dB") << "btnset0dB_g3" << click << "slider_g3" << "label_g3" << 150 << "0.0dB"
                                     << graphic.arg("96");
        QTest::newRow("graphic slider past the cap") << "slider_g3" << 250.0 << "slider_g3" << "label_g3" << 210
                                                     << "6.0dB" << graphic.arg("d2");
    }

    void editedGainShowsWhatTheUnitGot()
    {
        QFETCH(QString, control);
        QFETCH(double, value);
        QFETCH(QString, slider);
        QFETCH(QString, twin);
        QFETCH(int, gain);
        QFETCH(QString, twinText);
        QFETCH(QString, frame);
        // Graphic rows are recognised by the slider name and put the channel into graphic mode.
        const bool graphic = slider.startsWith(QLatin1String("slider_g"));
        localModel()->loadDeviceSetupByte(29, 0);
        model()->loadEqMode(1, graphic ? 1 : 0);
        // Both gains start at 200, so every row ends at a value different from the start.
        model()->loadBandGain(1, 2, 200, 0);
        model()->loadGeqGain(1, 2, 200);
        select(1);
        QCOMPARE(find<QSlider>(slider)->value(), 200);

        setControl(*rig, find(control), value, true);
        // Six ticks take the edit through its whole send burst before the controls are read.
        rig->tick(6);
        QCOMPARE(find<QSlider>(slider)->value(), gain);
        // The graphic twin is a label; the band twin is a spin box whose text includes the unit.
        const QString shown = graphic ? find<QLabel>(twin)->text() : find<QAbstractSpinBox>(twin)->text();
        QCOMPARE(shown, twinText);
        QCOMPARE(graphic ? model()->getGeqGain(1, 2) : model()->getBandGain(1, 2), gain);
        const QStringList sent = rig->takeSent();
        QVERIFY(!sent.isEmpty());
        // The last frame sent is what the unit got, and it must match the slider and twin.
        QCOMPARE(sent.last(), frame);
    }

    // Two steps up past a low shelf's highest frequency: the box shows the
    // frequency the model kept, not the second step.
    void frequencyBoxShowsWhatTheModelKept()
    {
        // A low shelf at 381; graph tests expect a low shelf capped at 382, so the second step
        // cannot go higher.
        localModel()->setBandType(1, 2, 1);
        localModel()->setBandFreq(1, 2, 381);
        select(1);
        auto* box = find<CFreqSpinBox>("spbxOutEQFreq_3");
        QCOMPARE(box->value(), 381);
        QVERIFY(rig->focus(box));
        box->stepBy(1);
        box->stepBy(1);
        rig->tick(3);
        QCOMPARE(model()->getBandFreq(1, 2), 382);
        QCOMPARE(box->value(), 382);
        // 382 is 0x17e, written 7e 01, with type 01.
        QCOMPARE(rig->takeSent(), QStringList{"20: 01 02 7e 01 96 00 20 01"});
    }

    // A value the page shows is no edit, also in the control the operator
    // last used: the model's newer gain is not sent back, and an edit not
    // yet served outlives a refresh.
    void refreshesIntoFocusedControlsCountNothing()
    {
        auto* slider = find<QSlider>("sldrOutEQGain_3");
        // A focused operator edit, finished over six ticks, so the slider keeps focus for the
        // refresh below.
        setControl(*rig, slider, 170, true);
        rig->tick(6);
        rig->takeSent();
        QVERIFY(slider->hasFocus());
        // The model changes behind the focused slider; the refresh shows 120 in slider and twin
        // without counting it as an edit to send.
        model()->loadBandGain(1, 2, 120, 0); // as a program or the graph stores it
        rig->broadcast(REFRESH_CURVE, 1);
        QCOMPARE(slider->value(), 120);
        QCOMPARE(find<CRawDoubleSpinBox>("spbxOutEQGain_3")->rawCode(), 120);
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList());

        select(0);
        setControl(*rig, find("ComboBox_MIKE_HPF"), 5, true);
        // The edit is still unsent when this refresh comes; the combo keeps 5 and the next tick
        // sends it.
        rig->broadcast(REFRESH_CURVE); // before the tick serves the edit
        QCOMPARE(find<QComboBox>("ComboBox_MIKE_HPF")->currentIndex(), 5);
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"40: 02 05"});
    }

    // Text the operator is typing stays as typed through a refresh; Enter
    // takes all of it.
    void typingOutlivesARefresh_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("frame");
        // -6.5 dB gives code 85, written 55; 500Hz is sent as ca.
        QTest::newRow("gain") << "spbxOutEQGain_2" << "-6" << ".5" << "-6.5dB" << "20: 01 01 a6 00 55 00 20 00";
        QTest::newRow("frequency") << "spbxOutEQFreq_2" << "50" << "0" << "500Hz" << "20: 01 01 ca 00 96 00 20 00";
    }

    void typingOutlivesARefresh()
    {
        QFETCH(QString, box);
        QFETCH(QString, head);
        QFETCH(QString, tail);
        QFETCH(QString, shown);
        QFETCH(QString, frame);
        auto* w = find<QAbstractSpinBox>(box);
        QVERIFY(rig->focus(w));
        // Ctrl+A selects the whole text, so the typed keys replace it.
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w, head);
        const QString typed = w->text();
        QVERIFY2(typed.startsWith(head), qPrintable(typed));
        rig->tick(); // stores what the box took so far, and raises a refresh
        rig->broadcast(REFRESH_CURVE, 1);
        // The refresh must not overwrite text the operator has only half typed.
        QCOMPARE(w->text(), typed);
        QTest::keyClicks(w, tail);
        // Enter commits the whole typed text; the box then shows it formatted with its unit.
        QTest::keyClick(w, Qt::Key_Enter);
        QCOMPARE(w->text(), shown);
        rig->tick(6);
        QCOMPARE(w->text(), shown);
        const QStringList sent = rig->takeSent();
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last(), frame);
    }

    void resetAsksFirst()
    {
        // Band 3 is moved off its reset value first, so a reset has something to undo.
        setControl(*rig, find("spbxOutEQFreq_3"), 300, true);
        rig->tick();
        rig->takeSent();
        // Focus is cleared before the question box opens.
        rig->clearFocus();

        // Declining leaves the band at 300, leaves the busy flag at 0 and sends nothing.
        answerQuestion(QStringLiteral("否"));
        find<QPushButton>("btnOutEQReset")->click();
        QCOMPARE(model()->getBandFreq(1, 2), 300);
        QCOMPARE(model()->getUiBusy(), 0);
        QCOMPARE(rig->takeSent(), QStringList());

        answerQuestion(QStringLiteral("是"));
        find<QPushButton>("btnOutEQReset")->click();
        QCOMPARE(model()->getUiBusy(), 0);
        const QStringList sent = rig->takeSent();
        // Accepting sends seven frames, one per band in order, each at gain code 150 (96), that is
        // 0 dB; band 3's box shows 202 again.
        QCOMPARE(sent.size(), 7);
        QCOMPARE(sent[0], QStringLiteral("20: 01 00 82 00 96 00 20 00"));
        QCOMPARE(sent[2], QStringLiteral("20: 01 02 ca 00 96 00 20 00"));
        QCOMPARE(sent[6], QStringLiteral("20: 01 06 5a 01 96 00 20 00"));
        QCOMPARE(find<QSpinBox>("spbxOutEQFreq_3")->value(), 202);
    }
};

// Supplies main, which creates the application and runs each private slot in the order declared,
// with init and cleanup around every test.
QTEST_MAIN(TestWidgetOutChannel)
#include "test_widgetoutchannel.moc"
