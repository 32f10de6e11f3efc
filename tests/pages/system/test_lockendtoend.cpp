#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "device/idispwidget.h"
#include "emulatedapp.h"
#include "filefixture.h"
#include "pages/system/formsystemsetup.h"
#include "shell/formtoolbutton.h"
#include "shell/widgetdevice.h"

// The lock tab of the system setup page in the real program, against an
// emulated unit on a pseudo-terminal: the frames on the unit's side of a
// lock and an unlock, and the tab following the state the unit reports.
class TestLockEndToEnd : public QObject
{
    Q_OBJECT

private:
    EmulatedApp m_app;

    // The unit's answer to the handshake, with its lock flag bytes.
    void unitReportsLocks(quint8 a, quint8 b)
    {
        QByteArray reply = QByteArray::fromHex("000001010000" "0a01");
        reply[0] = char(a);
        reply[1] = char(b);
        m_app.unit().setReply(CMD_CONNECT, EmulatedReply::withData(reply));
    }
    // The lock and handshake frames the unit got since the last call, as
    // they were on the line.
    QList<QByteArray> lockFrames()
    {
        QList<QByteArray> out;
        for (const EmulatedRequest& r : m_app.unit().takeRequests())
            if (r.cmd == CMD_LOCK || r.cmd == CMD_CONNECT)
                out << r.raw;
        return out;
    }

private slots:
    void initTestCase() { QVERIFY(m_app.start()); }
    void cleanupTestCase() { m_app.stop(); }

    void lockAndUnlock()
    {
        FileFixture boxes;
        QTest::mouseClick(m_app.window()->container()->form().formtoolbutton->connectButton(), Qt::LeftButton);
        QCOMPARE(g_pTop->device->isOnline(), 1);
        QCOMPARE(boxes.shown.size(), 0);
        QVERIFY(g_pTop->waitLinkIdle(5000));
        m_app.unit().takeRequests();

        FormSystemSetup* page = m_app.window()->container()->form().formsystemsetup;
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
        QVERIFY(postedFramesArrived(m_app.unit()));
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
        QVERIFY(postedFramesArrived(m_app.unit()));
        QCOMPARE(lockFrames(), (QList<QByteArray>{requestFrameBytes(CMD_LOCK, QByteArray::fromHex("000061622020")),
                                                  handshake, handshake}));
        QCOMPARE(g_pTop->device->getUiBusy(), 0);
        QCOMPARE(boxes.shown.size(), 0);
    }
};

QTEST_MAIN(TestLockEndToEnd)
#include "test_lockendtoend.moc"
