#include <QtTest>

#include "configdir.h"
#include "controls/curvewidget.h"
#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "mainlink.h"
#include "outputrig.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "unitemulator.h"

// The whole program in-process, online against the emulated unit: a band
// point dragged on the graph reaches the unit as one band frame.
class TestGraphEndToEnd : public QObject
{
    Q_OBJECT

private:
    UnitEmulator m_unit;
    ConfigDir m_config{"Title 1 kdsp\n"};
    std::unique_ptr<CMainWindow> m_window;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());

        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanupTestCase()
    {
        QVERIFY(logOffMainLink());
        kdsp::finishApplication(std::move(m_window));
    }

    void draggedBandReachesTheUnit()
    {
        QVERIFY(logOnMainLink(1));
        QCOMPARE(g_pTop->device->getCurrentChannel(), 0);
        auto* curve = m_window->findChild<CCurveWidget*>(QStringLiteral("widgetCurve"));
        QVERIFY(curve);
        CHoverPoint* band = nullptr;
        for (CHoverPoint* p : curve->points())
            if (p->label == QLatin1String("3"))
                band = p;
        QVERIFY(band && band->visible);
        m_unit.clearReceived();

        // One step to 197 on the frequency table at 0 dB.
        sendMouse(curve, QEvent::MouseButtonPress, QPoint(band->x, band->y));
        sendMouse(curve, QEvent::MouseMove, QPoint(460, 100));
        sendMouse(curve, QEvent::MouseButtonRelease, QPoint(460, 100));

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
};

QTEST_MAIN(TestGraphEndToEnd)
#include "test_graphendtoend.moc"
