#include <QtTest>

#include "controls/audiocurve.h"
#include "controls/curvewidget.h"
#include "controls/frequencytable.h"
#include "controls/rawspinbox.h"
#include "device/idispwidget.h"
#include "device/unitblocks.h"
#include "outputrig.h"
#include "pages/output/labeltables.h"
#include "pages/output/widgetgraph.h"
#include "pages/output/widgetoutchannel.h"
#include "repaint.h"
#include "shell/startup.h"

// The response graph on a shown page (the mapping takes the curve widget's
// size): what a drag stores and sends, the crossover handles, the grid line
// and the cover.
class TestWidgetGraph : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<CWidgetGraph> page;
    CCoordinateCalculator mapping; // the page's pixel mapping, for expected positions

    IDEVICE* model() const { return g_pTop->device; }
    CCurveWidget* curve() const { return child<CCurveWidget>(page.get(), QStringLiteral("widgetCurve")); }
    CHoverPoint* point(const QString& label) const { return pointLabelled(curve(), label); }
    double upperLine() const { return static_cast<CCoordinateCurve*>(curve()->curves().first())->upperLine(); }

    // Presses the point where it is drawn, once painted there, and moves it
    // through `steps`.
    void drag(const QString& label, const QList<QPoint>& steps)
    {
        CHoverPoint* p = point(label);
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, QPoint(p->x, p->y));
        for (const QPoint& step : steps)
            sendMouse(curve(), QEvent::MouseMove, step);
        sendMouse(curve(), QEvent::MouseButtonRelease, steps.isEmpty() ? QPoint() : steps.last());
    }
    QTimer* bandTimer() const { return page->findChild<QTimer*>(QStringLiteral("bandTimer")); }
    void setLockBits(quint16 bits)
    {
        localModel()->setStatusValue(0, quint8(bits & 0xFF));
        localModel()->setStatusValue(1, quint8(bits >> 8));
    }
    void select(int ch)
    {
        model()->setCurrentChannel(ch);
        rig->takeSent();
    }

private slots:
    void initTestCase()
    {
        kdsp::prepareStartup();
        mapping.setSize(919, 199);
    }

    void init()
    {
        rig = freshRig();
        page = std::make_unique<CWidgetGraph>();
        page->resize(1000, 232);
        QVERIFY(rig->show(page.get()));
        rig->takeSent();
    }

    void cleanup()
    {
        page.reset();
        rig.reset();
    }

    void buildsItsCurvesAndPoints()
    {
        QCOMPARE(model()->getCurrentChannel(), 1);
        QCOMPARE(curve()->geometry(), QRect(40, 7, 920, 200));
        QCOMPARE(curve()->curves().size(), 7);
        QCOMPARE(curve()->points().size(), 17);
        QVERIFY(child(page.get(), QStringLiteral("THR_cur"))->isHidden());
        QCOMPARE(upperLine(), 12.0);
        int shown = 0;
        for (CHoverPoint* p : curve()->points())
            shown += p->visible;
        QCOMPARE(shown, 7); // music: seven bands, no handle
        QCOMPARE(point("4")->x, mapping.freqToX(1000.0));
        QCOMPARE(point("4")->y, mapping.dbToY(0.0));
    }

    // Pages built before the graph hear it select the music channel.
    void constructionSelectsMusicForEarlierPages()
    {
        page.reset();
        model()->setCurrentChannel(3);
        CWidgetOutChannel earlier;
        CWidgetGraph graph;
        QCOMPARE(model()->getCurrentChannel(), 1);
        QCOMPARE(child<QComboBox>(&earlier, QStringLiteral("spbxOutHPFFreq_mike"))->count(), 38);
    }

    void dragStoresTheBand_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("type");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("gain");
        QTest::newRow("top-left corner") << 1 << 0 << QPoint(0, 0) << 35 << 270;
        QTest::newRow("bottom edge") << 1 << 0 << QPoint(460, 199) << 197 << 0;
        // Each pixel reads a gain drawn at that pixel: 0 dB at y 99.
        QTest::newRow("right end") << 1 << 0 << QPoint(919, 99) << 394 << 150;
        QTest::newRow("beyond the right end") << 1 << 0 << QPoint(1500, 99) << 394 << 150;
        QTest::newRow("left of the scale, +9 dB") << 1 << 0 << QPoint(-30, 49) << 35 << 240;
        QTest::newRow("-9.2 dB") << 1 << 0 << QPoint(460, 150) << 197 << 58;
        QTest::newRow("low shelf capped") << 1 << 1 << QPoint(919, 99) << 382 << 150;
        QTest::newRow("low shelf far left") << 1 << 1 << QPoint(0, 99) << 35 << 150;
        QTest::newRow("high shelf floor") << 1 << 2 << QPoint(0, 99) << 65 << 150;
        QTest::newRow("high shelf right end") << 1 << 2 << QPoint(919, 99) << 394 << 150;
        QTest::newRow("microphone, +10.7 dB") << 0 << 0 << QPoint(300, 40) << 129 << 257;
    }

    void dragStoresTheBand()
    {
        QFETCH(int, channel);
        QFETCH(int, type);
        QFETCH(QPoint, to);
        QFETCH(int, index);
        QFETCH(int, gain);
        select(channel);
        localModel()->setBandType(channel, 2, type);
        rig->broadcast(REFRESH_CURVE);
        drag(QStringLiteral("3"), {QPoint(to.x() / 2, to.y() / 2), to});
        QCOMPARE(model()->getCurrentBand(), 2);
        QCOMPARE(model()->getBandFreq(channel, 2), index);
        QCOMPARE(model()->getBandGain(channel, 2), gain);
        QCOMPARE(rig->takeSent(), QStringList()); // stored, not yet sent
    }

    // Music band 4 at every index a drag can give it, and at every gain code
    // the graph shows: a vertical drag keeps the index, a horizontal one the
    // gain, and the pointer brought back to where the point was drawn reads
    // that index again.
    void aDragChangesOnlyWhatThePointerMoved()
    {
        const int q = model()->getBandQ(1, 3);
        auto setBand = [&](int index, int gain) {
            model()->loadBand(1, 3, index, gain, quint8(q));
            rig->broadcast(REFRESH_CURVE, 1);
        };
        auto fail = [](const char* what, int value, int got) {
            return qPrintable(QStringLiteral("%1 %2 became %3").arg(QLatin1String(what)).arg(value).arg(got));
        };
        for (int index = 35; index <= kFrequencyLastIndex; ++index) {
            setBand(index, 150);
            const QPoint at(point("4")->x, point("4")->y);
            QCOMPARE(at.x(), mapping.freqToX(frequencyAtIndex(index)));
            drag(QStringLiteral("4"), {at + QPoint(0, -25), at + QPoint(0, 30)});
            QVERIFY2(model()->getBandFreq(1, 3) == index, fail("vertically, index", index, model()->getBandFreq(1, 3)));
            QVERIFY(model()->getBandGain(1, 3) < 150);

            const QPoint away = at + QPoint(index < 300 ? 40 : -40, 0);
            drag(QStringLiteral("4"), {away, at});
            QVERIFY2(model()->getBandFreq(1, 3) == index, fail("away and back, index", index, model()->getBandFreq(1, 3)));
        }
        for (int gain = 0; gain <= 270; ++gain) {
            setBand(238, gain);
            const QPoint at(point("4")->x, point("4")->y);
            drag(QStringLiteral("4"), {at + QPoint(-30, 0), at + QPoint(50, 0)});
            QVERIFY2(model()->getBandGain(1, 3) == gain, fail("horizontally, gain", gain, model()->getBandGain(1, 3)));
            QCOMPARE(model()->getBandFreq(1, 3), mapping.positionAtX(at.x() + 50));
        }
        // Below the lowest index a drag gives, and drawn at 19.7 Hz.
        setBand(20, 150);
        const QPoint at(point("4")->x, point("4")->y);
        drag(QStringLiteral("4"), {at + QPoint(0, -25)});
        QCOMPARE(model()->getBandFreq(1, 3), 20);
    }

    // Pressed off its centre, a point dragged straight down keeps its
    // frequency; pressed and released in place it changes and sends nothing.
    void aPressInPlaceChangesNothing()
    {
        CHoverPoint* p = point("4");
        const QPoint grip = QPoint(p->x, p->y) + QPoint(6, -4);
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, grip);
        sendMouse(curve(), QEvent::MouseMove, grip);
        sendMouse(curve(), QEvent::MouseButtonRelease, grip);
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(model()->getBandFreq(1, 3), 238);
        QCOMPARE(model()->getBandGain(1, 3), 150);

        sendMouse(curve(), QEvent::MouseButtonPress, grip);
        sendMouse(curve(), QEvent::MouseMove, grip + QPoint(0, -36)); // +6.5 dB
        sendMouse(curve(), QEvent::MouseButtonRelease, grip + QPoint(0, -36));
        QCOMPARE(model()->getBandFreq(1, 3), 238);
        QCOMPARE(model()->getBandGain(1, 3), 215);
        rig->tick(6);
        QCOMPARE(rig->takeSent(), QStringList{"20: 01 03 ee 00 d7 00 20 00"});
    }

    // The microphone's high-pass handle at every list position: a drag that
    // does not go sideways keeps the position and sends nothing.
    void aHandleMovedOnlyUpOrDownKeepsItsPosition()
    {
        select(0);
        for (int position = 0; position < int(g_micHpfHz.size()); ++position) {
            model()->loadHPFFreq(0, position);
            rig->broadcast(REFRESH_HPF_FREQ, 0);
            const QPoint at(point("H")->x, point("H")->y);
            drag(QStringLiteral("H"), {at + QPoint(0, 40), at + QPoint(0, -30)});
            QCOMPARE(model()->getHPFFreq(0), position);
            rig->tick();
            QCOMPARE(rig->takeSent(), QStringList());
        }
    }

    void dragIsSentOnTheBandTicks_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("frames");
        QTest::newRow("one step from rest") << 1 << 1;
        QTest::newRow("several steps") << 4 << 2;
    }

    void dragIsSentOnTheBandTicks()
    {
        QFETCH(int, steps);
        QFETCH(int, frames);
        QList<QPoint> path;
        for (int i = 0; i < steps; ++i)
            path << QPoint(460 - i, 99);
        drag(QStringLiteral("3"), path);
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
        QStringList sent;
        rig->tick(10);
        sent = rig->takeSent();
        QCOMPARE(sent.size(), frames);
        const int index = mapping.positionAtX(460 - steps + 1);
        QCOMPARE(sent.first(), QStringLiteral("20: 01 02 %1 00 96 00 20 00").arg(index, 2, 16, QLatin1Char('0')));
    }

    void offlineDragIsNotSentLater()
    {
        rig->setOnline(false);
        drag(QStringLiteral("2"), {QPoint(300, 60), QPoint(310, 60)});
        rig->tick(9);
        rig->setOnline(true);
        rig->tick(9);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Channel 0's H handle takes the last list frequency strictly below the
    // pointer; the L handle the last at or below it.
    void handleLookups_data()
    {
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("handle");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("sent"); // none when the position stays
        QTest::newRow("H at 120 Hz -> 110 Hz") << 0 << "H" << 298 << 10 << 1;
        QTest::newRow("H right of the scale") << 0 << "H" << 2000 << 19 << 1;
        QTest::newRow("H left of the scale, already there") << 0 << "H" << -40 << 0 << 0;
        QTest::newRow("L at 12500 Hz") << 0 << "L" << 861 << 1 << 1;
        QTest::newRow("L right of the scale") << 0 << "L" << 2000 << 16 << 1;
        QTest::newRow("L left of the scale") << 0 << "L" << -40 << 0 << 1;
        QTest::newRow("subwoofer H, low end, already there") << 2 << "H" << 0 << 35 << 0;
        QTest::newRow("subwoofer H, high end") << 2 << "H" << 919 << 238 << 1;
        QTest::newRow("subwoofer L, high end") << 2 << "L" << 919 << 274 << 1;
        QTest::newRow("music L at 12500 Hz") << 1 << "L" << 861 << 9 << 1;
    }

    void handleLookups()
    {
        QFETCH(int, channel);
        QFETCH(QString, handle);
        QFETCH(int, x);
        QFETCH(int, position);
        QFETCH(int, sent);
        select(channel);
        // As the widget reports a drag; the hidden ones cannot be grabbed.
        CHoverPoint* p = point(handle);
        p->x = x;
        p->y = 100;
        emit curve()->hoverMoved(p);
        const bool low = handle == QLatin1String("L");
        QCOMPARE(low ? model()->getLPFFreq(channel) : model()->getHPFFreq(channel), position);
        QCOMPARE(rig->takeSent(), QStringList());
        rig->tick();
        QCOMPARE(rig->takeSent().size(), sent); // the position, once
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void highPassHandleIsSentOnTheNextTick()
    {
        select(0);
        QVERIFY(point("H")->visible);
        drag(QStringLiteral("H"), {QPoint(250, 100), QPoint(299, 100)});
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{"40: 02 0a"});
        QCOMPARE(point("H")->x, mapping.freqToX(g_micHpfHz[10]));
    }

    // Hidden points are not drawn and cannot be grabbed.
    void hiddenPointsTakeNoPress()
    {
        CHoverPoint* h = point("H"); // music: hidden
        const int before = model()->getHPFFreq(1);
        QVERIFY(!h->visible);
        drag(QStringLiteral("H"), {QPoint(h->x + 200, h->y)});
        QCOMPARE(model()->getHPFFreq(1), before);
        QCOMPARE(curve()->pressedPoint(), nullptr);

        select(0);
        const int lowPass = model()->getLPFFreq(0);
        drag(QStringLiteral("L"), {QPoint(10, 100)});
        QCOMPARE(model()->getLPFFreq(0), lowPass);
        rig->tick(3);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Stored positions far past a channel's list (the model's reset leaves
    // the low-passes at 394) draw as the list's last entry.
    void positionsPastTheListsDrawAsTheLastEntry()
    {
        select(0);
        QCOMPARE(model()->getLPFFreq(0), 394);
        rig->broadcast(REFRESH_LPF_FREQ, 0);
        QCOMPARE(point("L")->x, mapping.freqToX(g_micLpfHz.back()));

        select(1);
        localModel()->loadHPFFreq(1, 250);
        rig->broadcast(REFRESH_HPF_FREQ, 1);
        QCOMPARE(point("H")->x, mapping.freqToX(g_musicHpfHz.back()));
        localModel()->loadHPFFreq(1, -3);
        rig->broadcast(REFRESH_HPF_FREQ, 1);
        QCOMPARE(point("H")->x, mapping.freqToX(g_musicHpfHz.front()));
    }

    void musicHighPassRedrawsFlatUntilItsRefresh()
    {
        localModel()->loadHPFFreq(1, 10);
        rig->broadcast(REFRESH_CURVE);
        QCOMPARE(point("H")->x, mapping.freqToX(18.0));
        rig->broadcast(REFRESH_HPF_FREQ, 1);
        QCOMPARE(point("H")->x, mapping.freqToX(g_musicHpfHz[10]));
    }

    void upperLineFollowsTheMaximumLevel()
    {
        rig->broadcast(REFRESH_MAX_LEVEL, 40, 8);
        QCOMPARE(upperLine(), 12.0); // not until the next redraw
        select(0);
        QCOMPARE(upperLine(), 10.0);
        rig->broadcast(REFRESH_MAX_LEVEL, 30, 0);
        rig->broadcast(REFRESH_CURVE);
        QCOMPARE(upperLine(), 10.0);
        select(5); // no setting of its own: 12 dB
        QCOMPARE(upperLine(), 12.0);
    }

    void graphicModeDrawsTheGraphicBands()
    {
        model()->loadEqMode(1, 1);
        localModel()->loadGeqGain(1, 3, 210);
        rig->broadcast(REFRESH_CURVE);
        for (CHoverPoint* p : curve()->points())
            QVERIFY(!p->visible);
        QVERIFY(!curve()->isEnabled());
        QCOMPARE(point("4")->x, mapping.freqToX(1000.0));
        QCOMPARE(point("4")->y, mapping.dbToY(6.0));
        QCOMPARE(point("7")->x, mapping.freqToX(8000.0));
    }

    void coverFollowsTheChannelsLockBit()
    {
        select(2);
        QWidget* cover = child(page.get(), QStringLiteral("THR_cur"));
        localModel()->setStatusValue(1, quint8(LOCK_SUB_PARAM >> 8));
        page->timera_run();
        QVERIFY(!cover->isHidden());
        select(1); // the music bit is clear
        page->timera_run();
        QVERIFY(cover->isHidden());
        select(2);
        localModel()->setStatusValue(1, 0);
        page->timera_run();
        QVERIFY(cover->isHidden());
    }

    // Idle, nothing wakes the page; a band drag runs the 3 ms timer until the
    // ticks have sent the band, and a later drag starts it again.
    void bandTimerRunsOnlyWhileABandIsPending()
    {
        QVERIFY(bandTimer());
        QVERIFY(!bandTimer()->isActive());
        QTest::qWait(20);
        QVERIFY(!bandTimer()->isActive());

        drag(QStringLiteral("3"), {QPoint(400, 90), QPoint(410, 90)});
        QVERIFY(bandTimer()->isActive());
        QCOMPARE(bandTimer()->interval(), 3);
        QSignalSpy ran(bandTimer(), &QTimer::timeout);
        QTRY_VERIFY(ran.size() >= 2); // runs on while the band is pending
        QVERIFY(bandTimer()->isActive());
        rig->tick(6);
        QTRY_VERIFY(!bandTimer()->isActive());
        QCOMPARE(rig->takeSent().size(), 2);

        drag(QStringLiteral("4"), {QPoint(500, 90)});
        QVERIFY(bandTimer()->isActive());
    }

    // The band tick can send a dragged band's last count before the 3 ms
    // timer has run: the band's controls still come to show what the unit got.
    void theLastDraggedValueIsShownWhicheverTimerRunsFirst()
    {
        CWidgetOutChannel out;
        auto* box = child<CRawDoubleSpinBox>(&out, QStringLiteral("spbxOutEQGain_4"));
        CHoverPoint* p = point("4");
        drag(QStringLiteral("4"), {QPoint(p->x, p->y - 20)});
        const int gain = model()->getBandGain(1, 3);
        QVERIFY(gain > 150);
        rig->tick(3); // no event has run: the timer has not
        QCOMPARE(rig->takeSent().size(), 1);
        QCOMPARE(box->rawCode(), 150);
        QTRY_COMPARE(box->rawCode(), gain);
        QTRY_VERIFY(!bandTimer()->isActive());
    }

    // The cover follows the selected channel's lock bit on the status refresh
    // (raised by a reply, off the GUI thread) and on a channel change, with
    // no timer running; channel 5 has no bit and keeps the cover as it is.
    void coverFollowsStatusAndChannelRefreshes_data()
    {
        QTest::addColumn<int>("fromChannel");
        QTest::addColumn<int>("fromBits");
        QTest::addColumn<int>("toChannel"); // -1: a status refresh on fromChannel
        QTest::addColumn<int>("toBits");
        QTest::addColumn<bool>("shown");
        const int sub = LOCK_SUB_PARAM;
        const int music = LOCK_MUSIC_PARAM;
        const int mic = LOCK_MIC_PARAM;
        QTest::newRow("status locks the sub") << 2 << 0 << -1 << sub << true;
        QTest::newRow("status unlocks the sub") << 2 << sub << -1 << 0 << false;
        QTest::newRow("status locks another channel") << 2 << 0 << -1 << music << false;
        QTest::newRow("status locks the microphone") << 0 << 0 << -1 << (mic | sub) << true;
        QTest::newRow("to a clear channel") << 2 << sub << 1 << sub << false;
        QTest::newRow("to a locked channel") << 1 << sub << 2 << sub << true;
        QTest::newRow("to the centre, locked") << 1 << 0 << 3 << int(LOCK_CENTER_PARAM) << true;
        QTest::newRow("channel 5 keeps it shown") << 2 << sub << 5 << 0 << true;
        QTest::newRow("channel 5 keeps it hidden") << 1 << 0 << 5 << (sub | music) << false;
    }

    void coverFollowsStatusAndChannelRefreshes()
    {
        QFETCH(int, fromChannel);
        QFETCH(int, fromBits);
        QFETCH(int, toChannel);
        QFETCH(int, toBits);
        QFETCH(bool, shown);
        QWidget* cover = child(page.get(), QStringLiteral("THR_cur"));
        select(fromChannel);
        setLockBits(quint16(fromBits));
        rig->broadcastFromWorker(REFRESH_STATUS);
        setLockBits(quint16(toBits));
        if (toChannel < 0)
            rig->broadcastFromWorker(REFRESH_STATUS);
        else
            select(toChannel);
        QCOMPARE(!cover->isHidden(), shown);
        QVERIFY(!bandTimer()->isActive());
    }
};

QTEST_MAIN(TestWidgetGraph)
#include "test_widgetgraph.moc"
