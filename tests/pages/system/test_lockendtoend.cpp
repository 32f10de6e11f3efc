#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "filefixture.h"
#include "pages/system/formsystemsetup.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "unitemulator.h"

// The lock tab of the system setup page in the real program, against an
// emulated unit on a pseudo-terminal: the frames on the unit's side of a
// lock and an unlock, and the tab following the state the unit reports.
class TestLockEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<UnitEmulator> m_unit;

    // The unit's answer to the handshake, with its lock flag bytes.
    void unitReportsLocks(quint8 a, quint8 b)
    {
        QByteArray reply = QByteArray::fromHex("000001010000" "0a01");
        reply[0] = char(a);
        reply[1] = char(b);
        m_unit->setReply(CMD_CONNECT, EmulatedReply::withData(reply));
    }
    // The lock and handshake frames the unit got since the last call, as
    // they were on the line.
    QList<QByteArray> lockFrames()
    {
        QList<QByteArray> out;
        for (const EmulatedRequest& r : m_unit->takeRequests())
            if (r.cmd == CMD_LOCK || r.cmd == CMD_CONNECT)
                out << r.raw;
        return out;
    }

private slots:
    void initTestCase()
    {
        m_unit = std::make_unique<UnitEmulator>();
        QVERIFY(m_unit->isValid());
        setKdspPorts({m_unit->portPath()});
        m_unit->loadPlausibleUnit();
        QByteArray image(320, '\0');
        image[318] = char(0xA5);
        image[319] = char(0x5A);
        m_unit->setHandler(CMD_READ_PROGRAM_PART, [image](const EmulatedRequest& r) {
            if (r.payload.size() != 2 || quint8(r.payload[1]) > 4)
                return EmulatedReply::none();
            return EmulatedReply::withData(r.payload + image.mid(quint8(r.payload[1]) * 64, 64));
        });
        kdsp::prepareStartup();
        m_window = kdsp::startApplication();
        QVERIFY(m_window);
    }

    void cleanupTestCase()
    {
        IDEVICE* dev = g_pTop->device;
        if (dev->isOnline()) {
            dev->sendDisconnect();
            QTRY_COMPARE_WITH_TIMEOUT(dev->isOnline(), 0, 5000);
        }
        if (auto* engine = dynamic_cast<CProtocol*>(g_pTop->protocol))
            engine->waitIdle(5000);
        kdsp::finishApplication(std::move(m_window));
        m_unit.reset();
        setKdspPorts({});
    }

    void lockAndUnlock()
    {
        FileFixture boxes;
        QTest::mouseClick(m_window->container()->form().formtoolbutton->connectButton(), Qt::LeftButton);
        QCOMPARE(g_pTop->device->isOnline(), 1);
        QCOMPARE(boxes.shown.size(), 0);
        QVERIFY(g_pTop->waitLinkIdle(5000));
        m_unit->takeRequests();

        FormSystemSetup* page = m_window->container()->form().formsystemsetup;
        g_pTop->device->broadcastRefresh(REFRESH_SHOW_PAGE, 2, 0);
        QVERIFY(page->isVisible());
        page->findChild<QTabWidget*>("setuptabWidget")->setCurrentIndex(2);
        auto* lockButton = page->findChild<QPushButton*>("btn_lock");
        auto* unlockButton = page->findChild<QPushButton*>("btn_unlock");
        auto* password = page->findChild<QLineEdit*>("lineEdit");
        QVERIFY(lockButton->isVisible());

        // Lock the microphone volume, the programs and the centre parameters
        // under "ab"; the unit then reports those locks.
        for (const char* name : {"checkBox", "checkBox_5", "checkBox_17"})
            QTest::mouseClick(page->findChild<QCheckBox*>(name), Qt::LeftButton, {}, QPoint(8, 8));
        QTest::keyClicks(password, QStringLiteral("ab"));
        unitReportsLocks(0x11, 0x80);
        QTest::mouseClick(lockButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(unlockButton->isVisible(), 5000);
        QVERIFY(!lockButton->isVisible());
        QCOMPARE(password->text(), QString());
        QVERIFY(g_pTop->waitLinkIdle(5000));
        const QByteArray handshake = requestFrameBytes(CMD_CONNECT, QByteArray());
        QCOMPARE(lockFrames(), (QList<QByteArray>{QByteArray::fromHex("112233020110061180616220202b445566"),
                                                  handshake, handshake}));
        QCOMPARE(g_pTop->device->getStatusRecord().lockFlags, quint16(0x8011));

        // Unlock with the same password; the unit reports no locks any more.
        QTest::keyClicks(password, QStringLiteral("ab"));
        unitReportsLocks(0, 0);
        QTest::mouseClick(unlockButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(lockButton->isVisible(), 5000);
        QVERIFY(!unlockButton->isVisible());
        QVERIFY(g_pTop->waitLinkIdle(5000));
        QCOMPARE(lockFrames(), (QList<QByteArray>{requestFrameBytes(CMD_LOCK, QByteArray::fromHex("000061622020")),
                                                  handshake, handshake}));
        QCOMPARE(g_pTop->device->getUiBusy(), 0);
        QCOMPARE(boxes.shown.size(), 0);
    }
};

QTEST_MAIN(TestLockEndToEnd)
#include "test_lockendtoend.moc"
