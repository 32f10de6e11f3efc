#include <QtTest>

#include <QScopeGuard>
#include <QSlider>

#include <atomic>
#include <functional>

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/iserialport.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "controls/rawspinbox.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "configdir.h"
#include "mainlink.h"
#include "unitemulator.h"

namespace {

// What the unit must see for the music group, index 0 (music volume): the
// markers, unit 1, command 0x70, two bytes, the 7-bit checksum.
const QByteArray kMusicVolume22 = QByteArray::fromHex("11223302017002001609445566");

// Registered last, it sees each tick after every page has had it.
struct TickCounter : IDISPWIDGET
{
    std::atomic<int> ticks{0};
    std::function<void(int tick)> then; // run on the GUI thread, no later tick before it returns
    void refresh(int, int, int) override {}
    void timeOut() override
    {
        ++ticks;
        if (then)
            then(ticks);
    }
};

} // namespace

// The whole program in-process, its own 50 ms timer running, online with the
// emulated unit over a pseudo-terminal: an operator's move of the strip's
// music fader reaches the unit as one exact frame.
class TestStripEndToEnd : public QObject
{
    Q_OBJECT

private:
    UnitEmulator m_unit;
    ConfigDir m_config{"Title 1 KaraokeEditor\n"};
    std::unique_ptr<CMainWindow> m_window;
    TickCounter m_ticks;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());

        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
        g_pTop->device->addDispWidget(&m_ticks);
        // The first ticks run offline, as after a real start-up.
        QTRY_VERIFY(m_ticks.ticks >= 2);
        QVERIFY(logOnMainLink(1));
        // What the pages send on their first ticks online goes out first.
        const int online = m_ticks.ticks;
        QTRY_VERIFY(m_ticks.ticks >= online + 3);
        QVERIFY(g_pTop->waitLinkIdle(2000));
    }

    void cleanupTestCase()
    {
        g_pTop->device->removeDispWidget(&m_ticks);
        kdsp::finishApplication(std::move(m_window));
    }

    void musicFaderReachesTheUnitOnce()
    {
        auto* fader = m_window->findChild<QWidget*>(QStringLiteral("widget_2"))
                          ->findChild<QSlider*>(QStringLiteral("sldrmusicvol"));
        QVERIFY(fader);
        QCOMPARE(fader->value(), 21);
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));

        m_unit.clearReceived();

        // One step up, as the operator's click on the fader and arrow key give it.
        fader->setFocus(Qt::MouseFocusReason);
        QVERIFY(fader->hasFocus());
        const int editedAtTick = m_ticks.ticks;
        // Within two ticks the frame is on the line: at the end of the second
        // the window waits for the unit to have it, so no third tick can
        // pass first, however slowly the link's threads run.
        bool sentInTwoTicks = false;
        m_ticks.then = [&](int tick) {
            if (tick == editedAtTick + 2)
                sentInTwoTicks = m_unit.waitForRequests(1, 10000);
        };
        auto noHook = qScopeGuard([this] { m_ticks.then = nullptr; });
        QTest::keyClick(fader, Qt::Key_Right);
        QCOMPARE(fader->value(), 22);

        QVERIFY(postedFramesArrived(m_unit, 10));
        QVERIFY(sentInTwoTicks);
        const QList<EmulatedRequest> got = m_unit.requests();
        QCOMPARE(got.size(), 2); // and the marker
        QCOMPARE(got.first().raw, kMusicVolume22);
        QCOMPARE(m_unit.received(), kMusicVolume22 + got.last().raw);
    }

    // Connected through the tool bar (search, log-on, block reads under the
    // progress box), the window left inactive as a window manager may leave
    // it: the operator's first click on the fader is sent, and shown.
    void firstClickAfterConnectIsSent()
    {
        g_pTop->device->sendDisconnect();
        QTRY_COMPARE_WITH_TIMEOUT(g_pTop->device->isOnline(), 0, 5000);
        QVERIFY(g_pTop->waitLinkIdle(2000));
        QTest::mouseClick(m_window->container()->form().formtoolbutton->connectButton(), Qt::LeftButton);
        QVERIFY(g_pTop->device->isOnline());
        // What the pages send on their first ticks online goes out first.
        const int online = m_ticks.ticks;
        QTRY_VERIFY(m_ticks.ticks >= online + 3);
        QVERIFY(g_pTop->waitLinkIdle(2000));
        m_unit.setReply(GROUP_MUSIC, EmulatedReply::ack());

        QWidget other;
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!m_window->isActiveWindow());

        auto* strip = m_window->findChild<QWidget*>(QStringLiteral("widget_2"));
        auto* fader = strip->findChild<QSlider*>(QStringLiteral("sldrmusicvol"));
        auto* box = strip->findChild<CRawDoubleSpinBox*>(QStringLiteral("spinBox_musicvol"));
        const int before = fader->value();
        m_unit.clearReceived();
        QTest::mouseClick(fader, Qt::LeftButton, Qt::NoModifier, QPoint(3, fader->height() / 2));
        const int v = fader->value();
        QVERIFY(v < before);
        QCOMPARE(int(box->raw()), v);

        QVERIFY(postedFramesArrived(m_unit, 10));
        const QList<EmulatedRequest> got = m_unit.requests();
        QCOMPARE(got.size(), 2); // and the marker
        QCOMPARE(got.first().cmd, quint8(GROUP_MUSIC));
        QCOMPARE(got.first().payload, QByteArray::fromHex("00") + char(v));
    }
};

QTEST_MAIN(TestStripEndToEnd)
#include "test_stripendtoend.moc"
