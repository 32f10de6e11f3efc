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
        QTest::mouseClick(m_window->container()->form().formchtool->findChild<QPushButton*>(section), Qt::LeftButton);
        const int ch = section == QLatin1String("btnmike") ? 0 : 1;
        QTRY_COMPARE(dev->getCurrentChannel(), ch);

        const QString suffix = band == 0 ? QString() : QStringLiteral("_%1").arg(band + 1);
        auto* slider = child<QSlider>(outputPage(), "sldrOutEQGain" + suffix);
        auto* box = child<CRawDoubleSpinBox>(outputPage(), "spbxOutEQGain" + suffix);
        auto* zeroDb = child<QPushButton>(outputPage(), "btnset0dB" + suffix);
        CHoverPoint* point = bandPoint(band);
        QVERIFY(slider->isVisible() && point->visible);
        CCoordinateCalculator mapping;
        mapping.setDbRange(-18.0, 18.0);
        mapping.setSize(curve()->width() - 1, curve()->height() - 1);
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
