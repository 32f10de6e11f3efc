#include <QtTest>

#include <QPushButton>
#include <QSlider>
#include <QStyleOptionSlider>

#include "configdir.h"
#include "controls/curvewidget.h"
#include "controls/frequencytable.h"
#include "controls/rawspinbox.h"
#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "mainlink.h"
#include "operatorinput.h"
#include "outputrig.h"
#include "pages/output/labeltables.h"
#include "pages/output/widgetoutchannel.h"
#include "shell/formchtool.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "unitemulator.h"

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
    CHoverPoint* bandPoint(int band) const
    {
        for (CHoverPoint* p : curve()->points())
            if (p->label == QString::number(band + 1))
                return p;
        qFatal("no point %d", band + 1);
        return nullptr;
    }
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

    // The graph's pixel mapping at the curve widget's size.
    void fitToCurve(CCoordinateCalculator& mapping) const
    {
        mapping.setDbRange(-18.0, 18.0);
        mapping.setSize(curve()->width() - 1, curve()->height() - 1);
    }

    // Where a slider's handle is drawn.
    static QPoint handleOf(QSlider* slider)
    {
        QStyleOptionSlider option;
        option.initFrom(slider);
        option.orientation = slider->orientation();
        option.minimum = slider->minimum();
        option.maximum = slider->maximum();
        option.sliderPosition = slider->sliderPosition();
        option.sliderValue = slider->value();
        option.upsideDown = slider->orientation() == Qt::Vertical ? !slider->invertedAppearance()
                                                                  : slider->invertedAppearance();
        option.subControls = QStyle::SC_SliderHandle;
        return slider->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, slider).center();
    }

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
        sendMouse(curve(), QEvent::MouseButtonPress, QPoint(band->x, band->y));
        sendMouse(curve(), QEvent::MouseMove, QPoint(460, 100));
        sendMouse(curve(), QEvent::MouseButtonRelease, QPoint(460, 100));

        auto bandFrames = [this] {
            QList<EmulatedRequest> out;
            for (const EmulatedRequest& r : m_unit.requests())
                if (r.cmd == CMD_EQ_BAND)
                    out << r;
            return out;
        };
        QTRY_COMPARE_WITH_TIMEOUT(bandFrames().size(), 1, 3000);
        const EmulatedRequest frame = bandFrames().first();
        QVERIFY(frame.checksumOk);
        QCOMPARE(frame.payload.toHex(' '), QByteArray("00 02 c5 00 96 00 20 00"));
        // A single step from rest is sent once.
        QTest::qWait(600);
        QCOMPARE(bandFrames().size(), 1);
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
        sendMouse(curve(), QEvent::MouseButtonPress, grip);
        for (int step = 1; step <= 3; ++step)
            sendMouse(curve(), QEvent::MouseMove, grip + way * step / 3);
        sendMouse(curve(), QEvent::MouseButtonRelease, grip + way);
        const bool vertical = way.x() == 0;
        QVERIFY(vertical ? dev->getBandGain(ch, band) != gain : dev->getBandFreq(ch, band) != freq);
        QCOMPARE(vertical ? dev->getBandFreq(ch, band) : dev->getBandGain(ch, band), vertical ? freq : gain);

        QTRY_VERIFY_WITH_TIMEOUT(lastBandFrame(ch, band).startsWith(storedBand(ch, band)), 3000);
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
        CHoverPoint* handle = nullptr;
        for (CHoverPoint* p : curve()->points())
            if (p->label == QLatin1String("H"))
                handle = p;
        QVERIFY(handle && handle->visible);
        CCoordinateCalculator mapping;
        fitToCurve(mapping);
        m_unit.clearReceived();
        dev->setHPFFreq(0, 11);
        QTRY_COMPARE(handle->x, mapping.freqToX(g_micHpfHz[11]));
        auto highPassFrames = [this] {
            QStringList out;
            for (const EmulatedRequest& r : m_unit.requests())
                if (r.cmd == GROUP_MIKE && r.payload.size() == 2 && r.payload[0] == 2)
                    out << QString::fromLatin1(r.payload.toHex(' '));
            return out;
        };
        QTRY_COMPARE(highPassFrames(), QStringList{"02 0b"});

        const QPoint grip(handle->x, handle->y);
        sendMouse(curve(), QEvent::MouseButtonPress, grip);
        sendMouse(curve(), QEvent::MouseMove, grip + QPoint(0, 30));
        sendMouse(curve(), QEvent::MouseMove, grip + QPoint(0, -20));
        sendMouse(curve(), QEvent::MouseButtonRelease, grip + QPoint(0, -20));
        QCOMPARE(dev->getHPFFreq(0), 11);

        CHoverPoint* point = bandPoint(4);
        const QPoint from(point->x, point->y);
        sendMouse(curve(), QEvent::MouseButtonPress, from);
        sendMouse(curve(), QEvent::MouseMove, from + QPoint(0, 10));
        sendMouse(curve(), QEvent::MouseButtonRelease, from + QPoint(0, 10));
        QTRY_VERIFY_WITH_TIMEOUT(lastBandFrame(0, 4).startsWith(storedBand(0, 4)), 3000);
        QCOMPARE(highPassFrames(), QStringList{"02 0b"});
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
