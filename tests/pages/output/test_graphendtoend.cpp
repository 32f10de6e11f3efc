#include <QtTest>

#include <QPushButton>
#include <QSlider>
#include <QWindow>

#include "configdir.h"
#include "controls/curvewidget.h"
#include "controls/frequencytable.h"
#include "controls/rawspinbox.h"
#include "controls/slidergrip.h"
#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "mainlink.h"
#include "mainwindowrig.h"
#include "operatorinput.h"
#include "outputrig.h"
#include "repaint.h"
#include "pages/output/labeltables.h"
#include "pages/output/widgetoutchannel.h"
#include "shell/formchtool.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "unitemulator.h"

// Drags one after another; each is pressed where the model's values draw the
// point at the time and moves the pointer through offsets from there.
using Drags = QList<QPolygon>;

// The whole program in-process, online against the emulated unit: a band
// point dragged on the graph reaches the unit as one band frame, and every
// way of editing a band leaves its controls, the graph and the unit at one
// gain.
class TestGraphEndToEnd : public QObject
{
    Q_OBJECT

private:
    UnitEmulator m_unit;
    ConfigDir m_config{"Title 1 kdsp\n"};
    std::unique_ptr<CMainWindow> m_window;

    CCurveWidget* curve() const { return m_window->findChild<CCurveWidget*>(QStringLiteral("widgetCurve")); }
    CHoverPoint* bandPoint(int band) const { return pointLabelled(QString::number(band + 1)); }
    // The page the operator sees of the three output channel pages.
    QWidget* outputPage() const { return m_window->container()->form().widget_3; }

    // The gain of the last band frame the unit got for a band; -1 for none.
    int lastGainSent(int ch, int band) const
    {
        int gain = -1;
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == CMD_EQ_BAND && r.payload.size() == 8 && r.payload[0] == ch && r.payload[1] == band)
                gain = quint8(r.payload[4]) | quint8(r.payload[5]) << 8;
        return gain;
    }

    // The payload of the last band frame the unit got for a band; empty for none.
    QByteArray lastBandFrame(int ch, int band) const
    {
        QByteArray last;
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == CMD_EQ_BAND && r.payload.size() == 8 && r.payload[0] == ch && r.payload[1] == band)
                last = r.payload;
        return last;
    }

    // Clicks the channel tool bar's section button; true once the model has
    // the section's channel.
    bool showSection(const QString& button, int ch) const
    {
        QTest::mouseClick(m_window->container()->form().formchtool->findChild<QPushButton*>(button), Qt::LeftButton);
        return QTest::qWaitFor([ch] { return g_pTop->device->getCurrentChannel() == ch; });
    }

    // A band frame's channel, band, frequency and gain as the model holds them.
    static QByteArray storedBand(int ch, int band)
    {
        const int freq = g_pTop->device->getBandFreq(ch, band);
        const int gain = g_pTop->device->getBandGain(ch, band);
        return QByteArray(1, char(ch)) + char(band) + char(freq & 0xFF) + char(freq >> 8) + char(gain & 0xFF)
            + char(gain >> 8);
    }

    CHoverPoint* pointLabelled(const QString& label) const { return ::pointLabelled(curve(), label); }

    // The microphone high-pass positions the unit got, as "02 pp".
    QStringList highPassFrames() const
    {
        QStringList out;
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == GROUP_MIKE && r.payload.size() == 2 && r.payload[0] == 2)
                out << QString::fromLatin1(r.payload.toHex(' '));
        return out;
    }

    // The graph's pixel mapping at the curve widget's size.
    void fitToCurve(CCoordinateCalculator& mapping) const
    {
        mapping.setDbRange(-18.0, 18.0);
        mapping.setSize(curve()->width() - 1, curve()->height() - 1);
    }

    // A microphone band's gain controls, the band's gain set to `gain`,
    // shown, sent and painted, with nothing received since; false when that
    // did not come about.
    struct MicBand
    {
        QString suffix;
        QSlider* slider = nullptr;
        CRawDoubleSpinBox* box = nullptr;
    };
    bool micBandAt(int band, int gain, MicBand* mic)
    {
        IDEVICE* dev = g_pTop->device;
        if (!showSection(QStringLiteral("btnmike"), 0))
            return false;
        mic->suffix = band == 0 ? QString() : QStringLiteral("_%1").arg(band + 1);
        mic->slider = child<QSlider>(outputPage(), "sldrOutEQGain" + mic->suffix);
        mic->box = child<CRawDoubleSpinBox>(outputPage(), "spbxOutEQGain" + mic->suffix);
        dev->setBandGain(0, band, gain, 0);
        dev->broadcastRefresh(REFRESH_CURVE, 0, 0);
        if (!QTest::qWaitFor([&] { return mic->box->rawCode() == gain && mic->slider->value() == gain; })
            || !allSent())
            return false;
        m_unit.clearReceived();
        return true;
    }

    // Where a slider's handle is drawn.
    static QPoint handleOf(QSlider* slider) { return sliderHandleRect(slider).center(); }

    // The operator's mouse through the window, as the window system gives it:
    // the window finds the widget under the pointer, moves the focus on a
    // press and makes a press soon after a click into a double-click. Each
    // step is `ms` after the last; the ticks and repaints run after it.
    bool byHand(QWidget* w, QEvent::Type type, QPoint pos, int ms = 80)
    {
        QWindow* window = m_window->windowHandle();
        const QPoint at = w->mapTo(m_window.get(), pos);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QTest::lastMouseTimestamp += ms;
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), held,
                            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, type, Qt::NoModifier,
                            QTest::lastMouseTimestamp);
        return MainWindowRig::waitForTicks(1);
    }

    // The held pointer moved down `w` from `from` by each offset in turn, at
    // a hand's pace.
    bool moveDownByHand(QWidget* w, QPoint from, std::initializer_list<int> offsets)
    {
        for (int dy : offsets)
            if (!byHand(w, QEvent::MouseMove, from + QPoint(0, dy)))
                return false;
        return true;
    }

    // Each band's frames the unit got, as (frequency index, gain).
    QList<QPoint> bandFrames(int ch, int band) const
    {
        QList<QPoint> out;
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == CMD_EQ_BAND && r.payload.size() == 8 && r.payload[0] == ch && r.payload[1] == band)
                out << QPoint(quint8(r.payload[2]) | quint8(r.payload[3]) << 8,
                              quint8(r.payload[4]) | quint8(r.payload[5]) << 8);
        return out;
    }

    // Waits until every edit the ticks owe has been served and has reached
    // the unit.
    bool allSent() { return postedFramesArrived(m_unit, 7); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());

        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(logOnMainLink(1));
    }

    void cleanupTestCase()
    {
        QVERIFY(logOffMainLink());
        kdsp::finishApplication(std::move(m_window));
    }

    void draggedBandReachesTheUnit()
    {
        QCOMPARE(g_pTop->device->getCurrentChannel(), 0);
        CHoverPoint* band = bandPoint(2);
        QVERIFY(band->visible);
        m_unit.clearReceived();

        // One step to 197 on the frequency table at 0 dB.
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, QPoint(band->x, band->y));
        sendMouse(curve(), QEvent::MouseMove, QPoint(460, 99));
        sendMouse(curve(), QEvent::MouseButtonRelease, QPoint(460, 99));

        // A single step from rest is sent once, and no other band.
        QVERIFY(allSent());
        QList<EmulatedRequest> frames;
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == CMD_EQ_BAND && !isMarkerFrame(r))
                frames << r;
        QCOMPARE(frames.size(), 1);
        const EmulatedRequest frame = frames.first();
        QVERIFY(frame.checksumOk);
        QCOMPARE(frame.payload.toHex(' '), QByteArray("00 02 c5 00 96 00 20 00"));
    }

    // Pressed a little off its centre and dragged straight up, a point keeps
    // its band's frequency on the unit; dragged sideways, its gain. Each case
    // drags a band of its own, so that no case sees another's last sends.
    void aGraphDragSendsOnlyWhatThePointerMoved_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("band");
        QTest::addColumn<QPoint>("way");
        QTest::newRow("microphone band 3, up") << "btnmike" << 2 << QPoint(0, -12);
        QTest::newRow("microphone band 5, sideways") << "btnmike" << 4 << QPoint(-15, 0);
        QTest::newRow("music band 4, down") << "btnmusic" << 3 << QPoint(0, 14);
        QTest::newRow("music band 3, sideways") << "btnmusic" << 2 << QPoint(17, 0);
    }

    void aGraphDragSendsOnlyWhatThePointerMoved()
    {
        QFETCH(QString, section);
        QFETCH(int, band);
        QFETCH(QPoint, way);
        IDEVICE* dev = g_pTop->device;
        const int ch = section == QLatin1String("btnmike") ? 0 : 1;
        QVERIFY(showSection(section, ch));
        CHoverPoint* point = bandPoint(band);
        QVERIFY(point->visible);
        const int freq = dev->getBandFreq(ch, band);
        const int gain = dev->getBandGain(ch, band);
        m_unit.clearReceived();

        const QPoint grip = QPoint(point->x, point->y) + QPoint(4, 3);
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, grip);
        for (int step = 1; step <= 3; ++step)
            sendMouse(curve(), QEvent::MouseMove, grip + way * step / 3);
        sendMouse(curve(), QEvent::MouseButtonRelease, grip + way);
        const bool vertical = way.x() == 0;
        QVERIFY(vertical ? dev->getBandGain(ch, band) != gain : dev->getBandFreq(ch, band) != freq);
        QCOMPARE(vertical ? dev->getBandFreq(ch, band) : dev->getBandGain(ch, band), vertical ? freq : gain);

        QVERIFY(allSent());
        QVERIFY(lastBandFrame(ch, band).startsWith(storedBand(ch, band)));
        for (const EmulatedRequest& r : m_unit.requests()) {
            if (r.cmd != CMD_EQ_BAND || r.payload[0] != ch || r.payload[1] != band)
                continue;
            const int sentFreq = quint8(r.payload[2]) | quint8(r.payload[3]) << 8;
            const int sentGain = quint8(r.payload[4]) | quint8(r.payload[5]) << 8;
            QCOMPARE(vertical ? sentFreq : sentGain, vertical ? freq : gain);
        }
    }

    // The microphone's high-pass handle taken and moved only up and down:
    // the unit gets nothing for it (a band drag after it shows the ticks ran,
    // and the handle would have gone on the first).
    void aHandleMovedUpAndDownSendsNothing()
    {
        IDEVICE* dev = g_pTop->device;
        QVERIFY(showSection(QStringLiteral("btnmike"), 0));
        CHoverPoint* handle = pointLabelled(QStringLiteral("H"));
        QVERIFY(handle->visible);
        CCoordinateCalculator mapping;
        fitToCurve(mapping);
        m_unit.clearReceived();
        dev->setHPFFreq(0, 11);
        QTRY_COMPARE(handle->x, mapping.freqToX(g_micHpfHz[11]));
        QTRY_COMPARE(highPassFrames(), QStringList{"02 0b"});

        const QPoint grip(handle->x, handle->y);
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, grip);
        sendMouse(curve(), QEvent::MouseMove, grip + QPoint(0, 30));
        sendMouse(curve(), QEvent::MouseMove, grip + QPoint(0, -20));
        sendMouse(curve(), QEvent::MouseButtonRelease, grip + QPoint(0, -20));
        QCOMPARE(dev->getHPFFreq(0), 11);

        CHoverPoint* point = bandPoint(4);
        const QPoint from(point->x, point->y);
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, from);
        sendMouse(curve(), QEvent::MouseMove, from + QPoint(0, 10));
        sendMouse(curve(), QEvent::MouseButtonRelease, from + QPoint(0, 10));
        QVERIFY(allSent());
        QVERIFY(lastBandFrame(0, 4).startsWith(storedBand(0, 4)));
        QCOMPARE(highPassFrames(), QStringList{"02 0b"});
    }

    // Paths of the pointer in and beyond the plot, some after a number typed
    // into the band's box and not ended. After them the model holds `at` and
    // `gain`, the unit got exactly that (or nothing), every control of the
    // band shows it, and the point is drawn, and taken, where it puts it.
    void dragPaths_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("label"); // a band's number, or "H"
        QTest::addColumn<int>("startAt");   // frequency index, or high-pass position
        QTest::addColumn<int>("startGain");
        QTest::addColumn<QString>("typedInto"); // "gain", "freq" or none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Drags>("drags");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("gain");
        QTest::addColumn<bool>("sends");
        const QString none;
        auto path = [](std::initializer_list<QPoint> offsets) { return QPolygon(QList<QPoint>(offsets)); };
        Drags cycles;
        for (int i = 0; i < 10; ++i)
            cycles << path({{0, -5}}) << path({{0, 5}});

        QTest::newRow("pressed and let go in place") << "btnmike" << "3" << 180 << 150 << none << none
                                                     << Drags{path({{0, 0}})} << 180 << 150 << false;
        QTest::newRow("up 17 and back to the pixel it was pressed at")
            << "btnmusic" << "3" << 190 << 124 << none << none << Drags{path({{0, -8}, {0, -17}, {0, 0}})} << 190
            << 124 << true;
        QTest::newRow("ten drags up 5 and down 5") << "btnmusic" << "5" << 300 << 148 << none << none << cycles << 300
                                                   << 148 << true;
        QTest::newRow("past the top twice, then down 30")
            << "btnmusic" << "6" << 330 << 150 << none << none
            << Drags{path({{0, -300}}), path({{0, -300}}), path({{0, 30}})} << 330 << 215 << true;
        QTest::newRow("past the right end twice, then left 50")
            << "btnmusic" << "7" << 350 << 150 << none << none
            << Drags{path({{1500, 0}}), path({{1500, 0}}), path({{-50, 0}})} << 372 << 150 << true;
        QTest::newRow("past the left and bottom edges, then up 20")
            << "btnmusic" << "1" << 100 << 150 << none << none << Drags{path({{-1500, 1500}}), path({{0, -20}})} << 35
            << 36 << true;
        // H at 18 Hz is drawn at x 72; 75 Hz at x 244.
        QTest::newRow("H up and down only, then sideways to 75 Hz")
            << "btnmike" << "H" << 0 << -1 << none << none
            << Drags{path({{0, 40}, {0, -30}}), path({{172, 0}})} << 6 << -1 << true;
        QTest::newRow("H left between two list steps, then taken and moved on")
            << "btnmike" << "H" << 0 << -1 << none << none << Drags{path({{128, 0}}), path({{60, 0}})} << 7 << -1
            << true;
        QTest::newRow("H past the left end, then taken and moved on")
            << "btnmike" << "H" << 5 << -1 << none << none << Drags{path({{-1500, 0}}), path({{100, 0}})} << 3 << -1
            << true;
        QTest::newRow("typed gain, then down 30") << "btnmusic" << "4" << 200 << 150 << "gain" << "4.5"
                                                  << Drags{path({{0, 30}})} << 200 << 141 << true;
        QTest::newRow("typed gain, then sideways") << "btnmusic" << "2" << 250 << 150 << "gain" << "4.5"
                                                   << Drags{path({{40, 0}})} << 267 << 195 << true;
        QTest::newRow("typed frequency, then sideways") << "btnmusic" << "3" << 238 << 150 << "freq" << "5000"
                                                        << Drags{path({{-40, 0}})} << 305 << 150 << true;
        QTest::newRow("typed frequency, then up") << "btnmusic" << "1" << 238 << 150 << "freq" << "5000"
                                                  << Drags{path({{0, -20}})} << 322 << 186 << true;
        // The typed number is what the press takes hold of, where the point
        // was seen, and the drag moves it from there by what the pointer moved.
        QTest::newRow("typed gain, then sideways in steps") << "btnmike" << "4" << 225 << 180 << "gain" << "-6"
                                                            << Drags{path({{10, 0}, {20, 0}, {30, 0}, {40, 0}})}
                                                            << 242 << 90 << true;
        QTest::newRow("typed frequency, then down in steps") << "btnmike" << "5" << 260 << 150 << "freq" << "1000"
                                                             << Drags{path({{0, 5}, {0, 10}})} << 238 << 132 << true;
        QTest::newRow("typed gain, then up 1, back, up 1, 3 and 10")
            << "btnmike" << "4" << 225 << 180 << "gain" << "-6"
            << Drags{path({{0, -1}, {0, 0}, {0, -1}, {0, -3}, {0, -10}})} << 225 << 108 << true;
        QTest::newRow("typed frequency, then right 40 in steps")
            << "btnmike" << "5" << 260 << 150 << "freq" << "1000"
            << Drags{path({{10, 0}, {20, 0}, {30, 0}, {40, 0}})} << 255 << 150 << true;
        QTest::newRow("typed gain, then pressed in place") << "btnmike" << "6" << 300 << 150 << "gain" << "2.5"
                                                           << Drags{path({{0, 0}})} << 300 << 175 << true;
    }

    void dragPaths()
    {
        QFETCH(QString, section);
        QFETCH(QString, label);
        QFETCH(int, startAt);
        QFETCH(int, startGain);
        QFETCH(QString, typedInto);
        QFETCH(QString, typed);
        QFETCH(Drags, drags);
        QFETCH(int, at);
        QFETCH(int, gain);
        QFETCH(bool, sends);
        IDEVICE* dev = g_pTop->device;
        const int ch = section == QLatin1String("btnmike") ? 0 : 1;
        QVERIFY(showSection(section, ch));
        const bool handle = label == QLatin1String("H");
        const int band = handle ? 0 : label.toInt() - 1;
        const QString suffix = band == 0 ? QString() : QStringLiteral("_%1").arg(band + 1);
        CHoverPoint* point = pointLabelled(label);
        CCoordinateCalculator mapping;
        fitToCurve(mapping);
        // Where the model's values put the point.
        auto drawn = [&] {
            if (handle)
                return QPoint(mapping.freqToX(g_micHpfHz.at(dev->getHPFFreq(0))), mapping.dbToY(0.0));
            const double hz = frequencyAtIndex(dev->getBandFreq(ch, band));
            const double db = gainCodeToDb(dev->getBandGain(ch, band));
            return QPoint(mapping.freqToX(hz < 19.8 ? 19.7 : hz), mapping.dbToY(std::clamp(db, -15.0, 12.0)));
        };

        if (handle) {
            dev->loadHPFFreq(0, startAt);
            dev->broadcastRefresh(REFRESH_HPF_FREQ, 0, 0);
        } else {
            dev->loadBand(ch, band, startAt, startGain, quint8(dev->getBandQ(ch, band)));
            dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
        }
        QTRY_COMPARE(QPoint(point->x, point->y), drawn());
        m_unit.clearReceived();
        if (!typed.isEmpty()) {
            auto* box = child<QAbstractSpinBox>(outputPage(), (typedInto == "gain" ? "spbxOutEQGain" : "spbxOutEQFreq") + suffix);
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, typed);
            QVERIFY(MainWindowRig::waitForTicks(1)); // on the way to the point
        }

        // At a hand's pace: the ticks, and the graph's repaints, run between
        // the pointer's steps.
        auto step = [this](QEvent::Type type, QPoint at) {
            sendMouse(curve(), type, at);
            return MainWindowRig::waitForTicks(1);
        };
        QPoint taken(-1, -1); // the frequency index and gain the first press took
        for (const QPolygon& way : drags) {
            const QPoint from = drawn();
            QVERIFY(waitForRepaint(curve()));
            QVERIFY(step(QEvent::MouseButtonPress, from));
            QVERIFY2(curve()->pressedPoint() == point, qPrintable(curve()->pressedPoint() ? curve()->pressedPoint()->label : "none"));
            if (taken.x() < 0 && !handle)
                taken = QPoint(dev->getBandFreq(ch, band), dev->getBandGain(ch, band));
            for (const QPoint& offset : way)
                QVERIFY(step(QEvent::MouseMove, from + offset));
            QVERIFY(step(QEvent::MouseButtonRelease, from + way.last()));
        }
        // Another control taken afterwards brings back nothing typed before.
        if (!typed.isEmpty())
            QTest::mouseClick(child(outputPage(), QStringLiteral("spbxOutEQQ")), Qt::LeftButton);
        QCOMPARE(QPoint(point->x, point->y), drawn());

        // Every edit the ticks owe has been served (a band's at most on two
        // band ticks), and a frame sent after them has reached the unit.
        QVERIFY(MainWindowRig::waitForTicks(7));
        const int other = band == 6 ? 5 : 6;
        dev->setBandGain(ch, other, dev->getBandGain(ch, other), 0);
        QTRY_VERIFY(!lastBandFrame(ch, other).isEmpty());
        QCOMPARE(handle ? dev->getHPFFreq(0) : dev->getBandFreq(ch, band), at);
        if (!handle)
            QCOMPARE(dev->getBandGain(ch, band), gain);
        if (handle) {
            const QStringList expected{QStringLiteral("02 %1").arg(at, 2, 16, QLatin1Char('0'))};
            QCOMPARE(highPassFrames().mid(highPassFrames().size() - 1), sends ? expected : QStringList());
            QCOMPARE(child<QComboBox>(outputPage(), QStringLiteral("ComboBox_MIKE_HPF"))->currentIndex(), at);
        } else {
            QCOMPARE(lastBandFrame(ch, band).left(6), sends ? storedBand(ch, band) : QByteArray());
            // After a typed number the drags go one way from what the press
            // took: no frame went past where they ended, nor back to the
            // value before the number.
            for (const EmulatedRequest& r : m_unit.requests())
                if (!typed.isEmpty() && r.cmd == CMD_EQ_BAND && r.payload.size() == 8 && r.payload[0] == ch && r.payload[1] == band) {
                    const int i = quint8(r.payload[2]) | quint8(r.payload[3]) << 8;
                    const int g = quint8(r.payload[4]) | quint8(r.payload[5]) << 8;
                    QVERIFY2(i >= qMin(taken.x(), at) && i <= qMax(taken.x(), at) && g >= qMin(taken.y(), gain)
                                 && g <= qMax(taken.y(), gain),
                             r.payload.toHex(' ').constData());
                }
            QCOMPARE(child<QSlider>(outputPage(), "sldrOutEQGain" + suffix)->value(), gain);
            QCOMPARE(child<CRawDoubleSpinBox>(outputPage(), "spbxOutEQGain" + suffix)->rawCode(), gain);
            QCOMPARE(child<QSpinBox>(outputPage(), "spbxOutEQFreq" + suffix)->value(), at);
        }

        // Taken where it is drawn: a press there holds it.
        const QPoint from = drawn();
        QVERIFY(waitForRepaint(curve()));
        sendMouse(curve(), QEvent::MouseButtonPress, from);
        QCOMPARE(curve()->pressedPoint(), point);
        sendMouse(curve(), QEvent::MouseButtonRelease, from);
    }

    // A number typed into a band's box and not ended is taken by a press
    // anywhere in the window, as by a click on another control.
    void aPressAnywhereEndsTheTypedValue_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("the page's background") << "page";
        QTest::newRow("the graph, off every point") << "graph";
    }

    void aPressAnywhereEndsTheTypedValue()
    {
        QFETCH(QString, where);
        IDEVICE* dev = g_pTop->device;
        QVERIFY(showSection(QStringLiteral("btnmusic"), 1));
        auto* box = child<CRawDoubleSpinBox>(outputPage(), QStringLiteral("spbxOutEQGain_5"));
        dev->setBandGain(1, 4, 150, 0);
        dev->broadcastRefresh(REFRESH_CURVE, 1, 0);
        QTRY_COMPARE(box->rawCode(), 150);
        m_unit.clearReceived();
        const int typed = where == QLatin1String("page") ? 195 : 105;
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number((typed - 150) / 10.0, 'f', 1));

        QWidget* target = curve();
        QPoint at(5, curve()->height() - 5);
        if (where == QLatin1String("page")) {
            target = outputPage();
            for (int y = 0; y < target->height() && target->childAt(at); y += 4)
                for (int x = 0; x < target->width() && target->childAt(at = QPoint(x, y)); x += 4) {
                }
            QVERIFY(!target->childAt(at));
        }
        QVERIFY(!curve()->pointAt(at) || target != curve());
        sendMouse(target, QEvent::MouseButtonPress, at);
        sendMouse(target, QEvent::MouseButtonRelease, at);
        QCOMPARE(box->rawCode(), typed);
        QVERIFY(allSent());
        QCOMPARE(lastGainSent(1, 4), typed);
        QCOMPARE(dev->getBandGain(1, 4), typed);
        QVERIFY(box->hasFocus());
    }

    // A gain typed into a band's box and not ended, then a press on the same
    // band's own controls: the press acts on the typed number, every control
    // ends showing what the unit got, and no frame after the press carries
    // the gain from before it. The clicks take the focus from the box first,
    // as the window system's do.
    void aPressActsOnTheTypedNumber_data()
    {
        QTest::addColumn<int>("band"); // microphone, counted from 0
        QTest::addColumn<int>("startGain");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("press"); // 0dB, groove or bypass
        QTest::addColumn<int>("gain");
        QTest::addColumn<QList<int>>("sent"); // the gains the unit may get
        QTest::newRow("0dB of a band at 0 dB") << 0 << 150 << "5" << "0dB" << 150 << QList<int>{200, 150};
        QTest::newRow("low in the slider's groove") << 5 << 200 << "3" << "groove" << 170 << QList<int>{180, 170};
        QTest::newRow("the band's bypass") << 2 << 170 << "6" << "bypass" << 210 << QList<int>{210};
    }

    void aPressActsOnTheTypedNumber()
    {
        QFETCH(int, band);
        QFETCH(int, startGain);
        QFETCH(QString, typed);
        QFETCH(QString, press);
        QFETCH(int, gain);
        QFETCH(QList<int>, sent);
        IDEVICE* dev = g_pTop->device;
        MicBand mic;
        QVERIFY(micBandAt(band, startGain, &mic));
        const QString& suffix = mic.suffix;
        QSlider* slider = mic.slider;
        CRawDoubleSpinBox* box = mic.box;

        typeInto(box, typed);
        QVERIFY(MainWindowRig::waitForTicks(1));

        QWidget* target = press == "0dB" ? child(outputPage(), "btnset0dB" + suffix)
            : press == "groove"          ? static_cast<QWidget*>(slider)
                                         : child(outputPage(), "btnOutEQBypass" + suffix);
        const QPoint at = target == slider ? handleOf(slider) + QPoint(0, 40) : target->rect().center();
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);

        QVERIFY(allSent());
        QCOMPARE(lastGainSent(0, band), gain);
        QCOMPARE(dev->getBandGain(0, band), gain);
        QCOMPARE(slider->value(), gain);
        QCOMPARE(box->rawCode(), gain);
        QCOMPARE(box->cleanText(), QString::number((gain - 150) / 10.0, 'f', 1));
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == CMD_EQ_BAND && r.payload[0] == 0 && r.payload[1] == band)
                QVERIFY2(sent.contains(quint8(r.payload[4]) | quint8(r.payload[5]) << 8),
                         r.payload.toHex(' ').constData());
        if (press == QLatin1String("bypass")) {
            QVERIFY(dev->getBandBypass(0, band));
            QTest::mouseClick(target, Qt::LeftButton);
            QTRY_VERIFY(!dev->getBandBypass(0, band));
        }
    }

    // A gain typed into a band's box and not ended, then its slider's
    // handle pressed where the operator saw it and moved at a hand's pace:
    // the handle is taken holding the typed gain and moves from there as far
    // as the pointer. Band gains keep their cadence: the unit gets the gain
    // of the band ticks, all within what the drag went through from the
    // typed gain, and the typed gain alone for a press in place.
    void aPressOnTheHandleWhereSeenMovesFromTheTypedGain_data()
    {
        QTest::addColumn<int>("band"); // microphone, counted from 0
        QTest::addColumn<int>("startGain");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<int>>("steps"); // pixels down from the press
        QTest::newRow("+5.0 dB, -6 typed, down 30") << 5 << 200 << "-6" << QList<int>{5, 10, 20, 30};
        QTest::newRow("+6.0 dB, -6 typed, up 15") << 6 << 210 << "-6" << QList<int>{-1, -5, -10, -15};
        QTest::newRow("+1.0 dB, -3 typed, in place") << 1 << 160 << "-3" << QList<int>{0};
        QTest::newRow("+2.0 dB, -3 typed, down 1 and back") << 2 << 170 << "-3" << QList<int>{1, 0};
    }

    void aPressOnTheHandleWhereSeenMovesFromTheTypedGain()
    {
        QFETCH(int, band);
        QFETCH(int, startGain);
        QFETCH(QString, typed);
        QFETCH(QList<int>, steps);
        IDEVICE* dev = g_pTop->device;
        MicBand mic;
        QVERIFY(micBandAt(band, startGain, &mic));
        QSlider* slider = mic.slider;
        CRawDoubleSpinBox* box = mic.box;
        QVERIFY(waitForRepaint(slider));
        const QPoint seen = handleOf(slider);

        typeInto(box, typed);
        QVERIFY(MainWindowRig::waitForTicks(1));
        const int typedGain = 150 + qRound(typed.toDouble() * 10);

        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, seen);
        QCOMPARE(slider->value(), typedGain);
        const int heldTop = sliderHandleRect(slider).top();
        int low = typedGain, high = typedGain; // what the drag went through
        QVERIFY(MainWindowRig::waitForTicks(1));
        for (int step : steps) {
            QTest::mouseMove(slider, seen + QPoint(0, step));
            QCOMPARE(sliderHandleRect(slider).top(), heldTop + step);
            low = qMin(low, slider->value());
            high = qMax(high, slider->value());
            QVERIFY(MainWindowRig::waitForTicks(1));
        }
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, seen + QPoint(0, steps.last()));
        const int gain = slider->value();
        if (steps.last() == 0)
            QCOMPARE(gain, typedGain);
        else
            QVERIFY2(steps.last() > 0 ? gain < typedGain : gain > typedGain, qPrintable(QString::number(gain)));

        QVERIFY(allSent());
        QCOMPARE(lastGainSent(0, band), gain);
        QCOMPARE(dev->getBandGain(0, band), gain);
        QCOMPARE(box->rawCode(), gain);
        QList<int> sent;
        for (const EmulatedRequest& r : m_unit.requests())
            if (r.cmd == CMD_EQ_BAND && r.payload[0] == 0 && r.payload[1] == band)
                sent << (quint8(r.payload[4]) | quint8(r.payload[5]) << 8);
        for (int g : sent)
            QVERIFY2(g >= low && g <= high, qPrintable(QString::number(g)));
        if (steps == QList<int>{0})
            QCOMPARE(sent, QList<int>{typedGain});
    }

    // The microphone bands at 103 Hz ... 5880 Hz, 0 ... +6 dB, band 3 drawn
    // over band 4 when `stacked`, the high-pass at 50 Hz; a number typed
    // into a band's box, not ended; then a press where the operator saw
    // something drawn (a point) or nothing, moved at a hand's pace. The
    // press takes what was drawn there: never a point the typed number has
    // just moved under the pointer. A typed band left alone gets its typed
    // number once; the band taken (and only that) moves from what the press
    // took by what the pointer moved.
    void aPressTakesWhatWasDrawnUnderThePointer_data()
    {
        QTest::addColumn<int>("typedBand"); // counted from 0
        QTest::addColumn<QString>("typedInto");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pressed"); // a point where drawn; none: where the typed band goes
        QTest::addColumn<QPoint>("way");
        QTest::addColumn<int>("band3Gain"); // at 180 (+3 dB), drawn over band 4
        QTest::newRow("the empty graph, where -6 dB puts band 5") << 4 << "gain"
                                                                  << "-6" << QString() << QPoint(0, 8) << 170;
        QTest::newRow("band 7, where band 6's typed frequency puts band 6") << 5 << "freq"
                                                                            << "5880"
                                                                            << "7" << QPoint(0, -20) << 170;
        QTest::newRow("band 4, where band 3's typed gain puts band 3") << 2 << "gain"
                                                                       << "3"
                                                                       << "4" << QPoint(0, -20) << 90;
        QTest::newRow("band 3 drawn over band 4, its gain typed") << 2 << "gain"
                                                                  << "-6"
                                                                  << "3" << QPoint(0, -20) << 180;
        // 32 pixels right of 50 Hz lies past the list's 60 Hz.
        QTest::newRow("H, where band 1's typed frequency puts band 1") << 0 << "freq"
                                                                       << "50"
                                                                       << "H" << QPoint(32, 0) << 170;
    }

    void aPressTakesWhatWasDrawnUnderThePointer()
    {
        QFETCH(int, typedBand);
        QFETCH(QString, typedInto);
        QFETCH(QString, typed);
        QFETCH(QString, pressed);
        QFETCH(QPoint, way);
        QFETCH(int, band3Gain);
        const bool stacked = band3Gain == 180;
        IDEVICE* dev = g_pTop->device;
        QVERIFY(showSection(QStringLiteral("btnmike"), 0));
        const QList<int> indexes{120, 155, 227, 225, 260, 295, 330};
        for (int band = 0; band < 7; ++band)
            dev->loadBand(0, band, indexes[band], band == 2 ? band3Gain : 150 + 10 * band,
                          quint8(dev->getBandQ(0, band)));
        const int hpf50 = int(std::find(g_micHpfHz.begin(), g_micHpfHz.end(), 50.0) - g_micHpfHz.begin());
        QVERIFY(hpf50 < int(g_micHpfHz.size()));
        dev->loadHPFFreq(0, hpf50);
        dev->broadcastRefresh(REFRESH_HPF_FREQ, 0, 0);
        dev->setCurrentBand(quint8(stacked ? 2 : 0));
        dev->broadcastRefresh(REFRESH_CURVE, 0, 0);
        QVERIFY(MainWindowRig::waitForTicks(2));
        QVERIFY(waitForRepaint(curve()));
        const QPoint start[7] = {{indexes[0], 150}, {indexes[1], 160}, {indexes[2], band3Gain}, {indexes[3], 180},
                                 {indexes[4], 190}, {indexes[5], 200}, {indexes[6], 210}};
        m_unit.clearReceived();

        const QString suffix = typedBand == 0 ? QString() : QStringLiteral("_%1").arg(typedBand + 1);
        auto* box
            = child<QAbstractSpinBox>(outputPage(), (typedInto == "gain" ? "spbxOutEQGain" : "spbxOutEQFreq") + suffix);
        typeInto(box, typed);
        QVERIFY(MainWindowRig::waitForTicks(1));
        CCoordinateCalculator mapping;
        fitToCurve(mapping);
        QPoint from;
        if (pressed.isEmpty()) {
            from = QPoint(mapping.freqToX(frequencyAtIndex(indexes[typedBand])), mapping.dbToY(typed.toDouble()));
            QCOMPARE(curve()->pointAt(from), nullptr);
        } else {
            from = QPoint(pointLabelled(pressed)->x, pointLabelled(pressed)->y);
        }
        QVERIFY(byHand(curve(), QEvent::MouseButtonPress, from));
        const QPoint typedFrame(dev->getBandFreq(0, typedBand), dev->getBandGain(0, typedBand));
        QVERIFY(typedFrame != start[typedBand]);
        QCOMPARE(curve()->pressedPoint(), pressed.isEmpty() ? nullptr : pointLabelled(pressed));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(byHand(curve(), QEvent::MouseMove, from + way * i / 4));
        QVERIFY(byHand(curve(), QEvent::MouseButtonRelease, from + way));
        QVERIFY(allSent());

        const int taken = pressed.isEmpty() || pressed == "H" ? -1 : pressed.toInt() - 1;
        for (int band = 0; band < 7; ++band) {
            const QList<QPoint> frames = bandFrames(0, band);
            QStringList listed;
            for (const QPoint& f : frames)
                listed << QStringLiteral("%1/%2").arg(f.x()).arg(f.y());
            const QString got = QStringLiteral("band %1: %2").arg(band + 1).arg(listed.join(QLatin1Char(' ')));
            if (band == taken) {
                // From what the press took, up by what the pointer moved. A
                // typed gain may go out alone first or not, as the band
                // tick's phase falls; no frame goes below it.
                const QPoint from = band == typedBand ? typedFrame : start[band];
                const QPoint to(from.x(), mapping.gainCodeAtY(mapping.dbToY(gainCodeToDb(from.y())) + way.y()));
                QVERIFY2(to.y() > from.y(), qPrintable(got));
                QVERIFY2(!frames.isEmpty() && frames.last() == to, qPrintable(got));
                QCOMPARE(dev->getBandGain(0, band), to.y());
                for (const QPoint& f : frames)
                    QVERIFY2(f.x() == from.x() && f.y() >= from.y() && f.y() <= to.y(), qPrintable(got));
            } else if (band == typedBand) {
                QVERIFY2(frames == QList<QPoint>{typedFrame}, qPrintable(got));
            } else {
                QVERIFY2(frames.isEmpty(), qPrintable(got));
            }
        }
        if (pressed == "H") {
            QVERIFY(!highPassFrames().isEmpty());
            QVERIFY2(dev->getHPFFreq(0) > hpf50, qPrintable(highPassFrames().join(',')));
        } else {
            QCOMPARE(highPassFrames(), QStringList());
            QCOMPARE(dev->getHPFFreq(0), hpf50);
        }
        dev->loadHPFFreq(0, 0);
        dev->broadcastRefresh(REFRESH_HPF_FREQ, 0, 0);
    }

    // A gain typed into band 1's box, then its handle double-clicked where
    // it was seen, the handle redrawn at the typed gain between the clicks:
    // the second click takes the handle as the first did, and the unit gets
    // the typed gain alone.
    void aDoubleClickOnTheHandleWhereSeenSendsTheTypedGainOnly()
    {
        IDEVICE* dev = g_pTop->device;
        MicBand mic;
        QVERIFY(micBandAt(0, 150, &mic));
        QVERIFY(waitForRepaint(mic.slider));
        const QPoint seen = handleOf(mic.slider);
        typeInto(mic.box, QStringLiteral("-5"));
        QVERIFY(MainWindowRig::waitForTicks(1));

        QVERIFY(byHand(mic.slider, QEvent::MouseButtonPress, seen));
        QVERIFY(byHand(mic.slider, QEvent::MouseButtonRelease, seen, 60));
        QVERIFY(waitForRepaint(mic.slider));
        QVERIFY(!sliderHandleRect(mic.slider).contains(seen));
        QVERIFY(byHand(mic.slider, QEvent::MouseButtonPress, seen, 60));
        QVERIFY(byHand(mic.slider, QEvent::MouseButtonRelease, seen, 60));
        QTest::lastMouseTimestamp += 1000; // no later press makes a double-click
        QVERIFY(allSent());

        QCOMPARE(bandFrames(0, 0), QList<QPoint>{QPoint(dev->getBandFreq(0, 0), 100)});
        QCOMPARE(mic.slider->value(), 100);
        QCOMPARE(mic.box->rawCode(), 100);
    }

    // A band's handle or point held and dragged, the section turned to
    // another channel from the keyboard with the button still held, the
    // pointer moved on and back: the drag ended with the turn. The other
    // channel's band is kept and gets nothing.
    void aDragEndsWhenItsPageTurnsToAnotherChannel_data()
    {
        QTest::addColumn<bool>("onGraph");
        QTest::newRow("band 7's slider handle") << false;
        QTest::newRow("band 7's point on the graph") << true;
    }

    void aDragEndsWhenItsPageTurnsToAnotherChannel()
    {
        QFETCH(bool, onGraph);
        IDEVICE* dev = g_pTop->device;
        dev->setBandGain(1, 6, 120, 0);
        MicBand mic;
        QVERIFY(micBandAt(6, 210, &mic));
        QVERIFY(waitForRepaint(mic.slider));
        QVERIFY(waitForRepaint(curve()));
        QWidget* held = onGraph ? static_cast<QWidget*>(curve()) : mic.slider;
        const QPoint from = onGraph ? QPoint(bandPoint(6)->x, bandPoint(6)->y) : handleOf(mic.slider);

        QVERIFY(byHand(held, QEvent::MouseButtonPress, from));
        QVERIFY(moveDownByHand(held, from, {4, 8, 12}));
        const int dragged = dev->getBandGain(0, 6);
        QVERIFY(dragged < 210);
        auto* sections = m_window->container()->form().formchtool;
        auto* mike = sections->findChild<QPushButton*>(QStringLiteral("btnmike"));
        mike->setFocus();
        QTest::keyClick(mike, Qt::Key_Down);
        QTRY_COMPARE(dev->getCurrentChannel(), 1);
        QVERIFY(moveDownByHand(held, from, {16, 20, 8, 0}));
        QVERIFY(byHand(held, QEvent::MouseButtonRelease, from));
        QVERIFY(allSent());

        QCOMPARE(bandFrames(1, 6), QList<QPoint>());
        QCOMPARE(dev->getBandGain(1, 6), 120);
        QCOMPARE(mic.slider->value(), 120);
        QCOMPARE(dev->getBandGain(0, 6), dragged);
        QCOMPARE(bandFrames(0, 6).last().y(), dragged);
    }

    // A band point or H held and dragged; with the button still held, the
    // equaliser turned to graphic and back from the keyboard between two
    // moves of the pointer (the points hidden, then shown): the drag ended
    // when the points were hidden, and the pointer moves nothing more.
    void aHeldPointLetsGoWhenTheGraphHidesItsPoints_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QPoint>("way"); // one step of the pointer
        QTest::newRow("band 5, up") << "5" << QPoint(0, -4);
        QTest::newRow("H, right") << "H" << QPoint(20, 0);
    }

    void aHeldPointLetsGoWhenTheGraphHidesItsPoints()
    {
        QFETCH(QString, label);
        QFETCH(QPoint, way);
        IDEVICE* dev = g_pTop->device;
        const bool handle = label == QLatin1String("H");
        MicBand mic;
        QVERIFY(micBandAt(4, 170, &mic));
        dev->loadHPFFreq(0, 0);
        dev->broadcastRefresh(REFRESH_HPF_FREQ, 0, 0);
        QVERIFY(MainWindowRig::waitForTicks(2));
        QVERIFY(waitForRepaint(curve()));
        CHoverPoint* point = pointLabelled(label);
        const QPoint from(point->x, point->y);
        auto value = [&] { return handle ? dev->getHPFFreq(0) : dev->getBandGain(0, 4); };
        const int before = value();
        m_unit.clearReceived();

        QVERIFY(byHand(curve(), QEvent::MouseButtonPress, from));
        QCOMPARE(curve()->pressedPoint(), point);
        for (int i = 1; i <= 3; ++i)
            QVERIFY(byHand(curve(), QEvent::MouseMove, from + way * i));
        const int dragged = value();
        QVERIFY(dragged > before);
        for (const auto& [mode, shown] : {std::pair{"radioButton_geq", 0}, std::pair{"radioButton_peq", 1}}) {
            auto* button = child<QAbstractButton>(outputPage(), QLatin1String(mode));
            button->setFocus();
            QTest::keyClick(button, Qt::Key_Space);
            QTRY_COMPARE(int(point->visible), shown);
        }
        for (int i = 4; i <= 6; ++i)
            QVERIFY(byHand(curve(), QEvent::MouseMove, from + way * i));
        QVERIFY(byHand(curve(), QEvent::MouseButtonRelease, from + way * 6));
        QVERIFY(allSent());

        QCOMPARE(value(), dragged);
        QCOMPARE(dev->getEqMode(0), 0);
        if (handle) {
            QVERIFY(!highPassFrames().isEmpty());
            QCOMPARE(highPassFrames().last(), QStringLiteral("02 %1").arg(dragged, 2, 16, QLatin1Char('0')));
            QCOMPARE(child<QComboBox>(outputPage(), QStringLiteral("ComboBox_MIKE_HPF"))->currentIndex(), dragged);
        } else {
            QVERIFY(!bandFrames(0, 4).isEmpty());
            QCOMPARE(bandFrames(0, 4).last().y(), dragged);
            for (const QPoint& f : bandFrames(0, 4))
                QVERIFY(f.y() > before && f.y() <= dragged);
            QCOMPARE(mic.slider->value(), dragged);
            QCOMPARE(mic.box->rawCode(), dragged);
        }
    }

    // The effect page's echo delay held and dragged; with the button still
    // held, the section turned from the keyboard (the page is hidden) or the
    // system setup page opened over it. The drag ends there, and the unit
    // gets nothing more for the echo delay.
    void aDragEndsWhenItsSliderIsHiddenOrCovered_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("hidden by a turn of the section") << false;
        QTest::newRow("covered by the system setup page") << true;
    }

    void aDragEndsWhenItsSliderIsHiddenOrCovered()
    {
        QFETCH(bool, covered);
        IDEVICE* dev = g_pTop->device;
        QVERIFY(showSection(QStringLiteral("btnsurround"), 4));
        auto* delay = m_window->findChild<QSlider*>(QStringLiteral("sld_echo_delay"));
        QVERIFY(delay && seenByOperator(delay));
        QVERIFY(waitForRepaint(delay));
        auto echoDelays = [this] {
            QList<int> out;
            for (const EmulatedRequest& r : m_unit.requests())
                if (r.cmd == GROUP_MIKE && r.payload.size() == 2 && r.payload[0] == MIKE_ECHO_DELAY)
                    out << quint8(r.payload[1]);
            return out;
        };
        m_unit.clearReceived();
        const QPoint from = handleOf(delay);
        QVERIFY(byHand(delay, QEvent::MouseButtonPress, from));
        QVERIFY(moveDownByHand(delay, from, {-6, -12, -18}));
        const int dragged = delay->value();
        auto* button = covered
            ? m_window->findChild<QPushButton*>(QStringLiteral("btnsystemsetup"))
            : m_window->container()->form().formchtool->findChild<QPushButton*>(QStringLiteral("btnsurround"));
        button->setFocus();
        QTest::keyClick(button, covered ? Qt::Key_Space : Qt::Key_Up);
        QTRY_VERIFY(!seenByOperator(delay));
        QVERIFY(allSent());
        const int sentBefore = echoDelays().size();
        QVERIFY(sentBefore > 0);
        QVERIFY(moveDownByHand(delay, from, {-30, -40, 0}));
        QVERIFY(byHand(delay, QEvent::MouseButtonRelease, from));
        QVERIFY(allSent());

        QCOMPARE(echoDelays().size(), sentBefore);
        QCOMPARE(echoDelays().last(), dragged);
        QCOMPARE(delay->value(), dragged);
        QCOMPARE(dev->getCurrentChannel() == 4, covered);
        if (covered) {
            QTest::keyClick(button, Qt::Key_Space);
            QTRY_VERIFY(seenByOperator(delay));
        }
    }

    // A frequency typed and not ended, then the graphic EQ mode: the band
    // reaches the unit before the mode does.
    void theTypedNumberGoesBeforeThePressesCommand()
    {
        IDEVICE* dev = g_pTop->device;
        QVERIFY(showSection(QStringLiteral("btnmusic"), 1));
        auto* freq = child<QSpinBox>(outputPage(), QStringLiteral("spbxOutEQFreq_4"));
        dev->setBandFreq(1, 3, 238);
        dev->broadcastRefresh(REFRESH_CURVE, 1, 0);
        QTRY_COMPARE(freq->value(), 238);
        QVERIFY(allSent());
        m_unit.clearReceived();

        QTest::mouseClick(freq, Qt::LeftButton, Qt::NoModifier, QPoint(8, freq->height() / 2));
        QTest::keyClick(freq, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(freq, QStringLiteral("1500"));
        QVERIFY(MainWindowRig::waitForTicks(1));
        QTest::mouseClick(child(outputPage(), QStringLiteral("radioButton_geq")), Qt::LeftButton);
        QTRY_COMPARE(dev->getEqMode(1), quint8(1));
        auto order = [this] {
            QStringList out;
            for (const EmulatedRequest& r : m_unit.requests())
                if (r.cmd == CMD_EQ_BAND || r.cmd == CMD_EQ_STATE)
                    out << QString::number(r.cmd) + QLatin1Char(':') + QString::fromLatin1(r.payload.left(4).toHex(' '));
            return out;
        };
        QTRY_VERIFY(order().contains(QStringLiteral("33:01 01 01")));
        QCOMPARE(order().first(), QStringLiteral("32:01 03 03 01")); // 1500 Hz is index 259
        QCOMPARE(dev->getBandFreq(1, 3), 259);
        QTest::mouseClick(child(outputPage(), QStringLiteral("radioButton_peq")), Qt::LeftButton);
        QTRY_COMPARE(dev->getEqMode(1), quint8(0));
    }

    // Each case edits a band of its own, so that no case waits for the
    // sends of another.
    void everyEditOfABandEndsInStep_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<int>("band"); // counted from 0
        QTest::addColumn<QString>("edit");
        QTest::newRow("wheel notch on the slider") << "btnmike" << 0 << "wheel";
        QTest::newRow("drag of the slider") << "btnmike" << 3 << "drag";
        QTest::newRow("up arrow of the box") << "btnmike" << 5 << "arrow";
        QTest::newRow("typed gain and Enter") << "btnmusic" << 4 << "typed";
        QTest::newRow("0dB button") << "btnmike" << 1 << "0dB";
        QTest::newRow("graph drag while the slider has focus") << "btnmike" << 6 << "graph";
    }

    // The slider, the box, the point on the graph and the unit end at the
    // gain the operator set, from a band at +8.8 dB.
    void everyEditOfABandEndsInStep()
    {
        QFETCH(QString, section);
        QFETCH(int, band);
        QFETCH(QString, edit);
        IDEVICE* dev = g_pTop->device;
        const int ch = section == QLatin1String("btnmike") ? 0 : 1;
        QVERIFY(showSection(section, ch));

        const QString suffix = band == 0 ? QString() : QStringLiteral("_%1").arg(band + 1);
        auto* slider = child<QSlider>(outputPage(), "sldrOutEQGain" + suffix);
        auto* box = child<CRawDoubleSpinBox>(outputPage(), "spbxOutEQGain" + suffix);
        auto* zeroDb = child<QPushButton>(outputPage(), "btnset0dB" + suffix);
        CHoverPoint* point = bandPoint(band);
        QVERIFY(slider->isVisible() && point->visible);
        CCoordinateCalculator mapping;
        fitToCurve(mapping);
        auto inStep = [&](int gain) {
            return QStringLiteral("unit %1, slider %2, box %3, graph %4")
                .arg(lastGainSent(ch, band))
                .arg(slider->value())
                .arg(box->rawCode())
                .arg(point->y == mapping.dbToY(mapping.gainIndexToDb(gain)) ? gain : -1);
        };
        auto expect = [](int gain) { return QStringLiteral("unit %1, slider %1, box %1, graph %1").arg(gain); };

        constexpr int kStart = 238;
        dev->setBandGain(ch, band, kStart, 0);
        dev->broadcastRefresh(REFRESH_CURVE, ch, 0);
        QTRY_COMPARE(inStep(kStart), expect(kStart));

        int gain = -1;
        if (edit == "wheel") {
            wheelOver(slider, 1);
            gain = kStart + 3;
        } else if (edit == "drag") {
            QVERIFY(waitForRepaint(slider));
            const QPoint from = handleOf(slider);
            QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
            QTest::mouseMove(slider, from + QPoint(0, 15));
            QTest::mouseMove(slider, from + QPoint(0, 30));
            QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, from + QPoint(0, 30));
            gain = slider->value();
            QVERIFY2(gain < kStart, qPrintable(QString::number(gain)));
        } else if (edit == "arrow") {
            clickUpArrow(box);
            gain = kStart + 1;
        } else if (edit == "typed") {
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, QStringLiteral("-6.5"));
            QTest::keyClick(box, Qt::Key_Enter);
            gain = 85;
        } else if (edit == "0dB") {
            QTest::mouseClick(zeroDb, Qt::LeftButton);
            gain = 150;
        } else {
            // The operator used the slider just before.
            wheelOver(slider, 1);
            QTRY_COMPARE(inStep(kStart + 3), expect(kStart + 3));
            QCOMPARE(QApplication::focusWidget(), slider);
            const QPoint from(point->x, point->y);
            QVERIFY(waitForRepaint(curve()));
            sendMouse(curve(), QEvent::MouseButtonPress, from);
            sendMouse(curve(), QEvent::MouseMove, from + QPoint(0, 20));
            const int first = dev->getBandGain(ch, band);
            QTRY_COMPARE(slider->value(), first); // the page follows the point
            sendMouse(curve(), QEvent::MouseMove, from + QPoint(0, 40));
            sendMouse(curve(), QEvent::MouseButtonRelease, from + QPoint(0, 40));
            gain = dev->getBandGain(ch, band);
            QVERIFY(gain < first);
        }
        QTRY_COMPARE(inStep(gain), expect(gain));
        QCOMPARE(dev->getBandGain(ch, band), gain);
    }
};

QTEST_MAIN(TestGraphEndToEnd)
#include "test_graphendtoend.moc"
