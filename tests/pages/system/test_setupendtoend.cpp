#include <QtTest>

#include <QPushButton>

#include "controls/rawspinbox.h"
#include "device/codetables.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "emulatedapp.h"
#include "filefixture.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/formsystemsetup.h"
#include "shell/formtoolbutton.h"
#include "shell/widgetdevice.h"

// The setup pages in the real program, against an emulated unit on a
// pseudo-terminal: connect, edit, save and reload the setup file; download
// the code tables the unit gave.
class TestSetupEndToEnd : public QObject
{
    Q_OBJECT

private:
    EmulatedApp m_app;

    QList<EmulatedRequest> requestsOf(quint8 cmd) const
    {
        QList<EmulatedRequest> out;
        for (const EmulatedRequest& r : m_app.unit().requests())
            if (r.cmd == cmd)
                out << r;
        return out;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_app.start());
        QByteArray connect = QByteArray::fromHex("0000010100000001");
        connect[6] = 10; // the product the program is made for
        m_app.unit().setReply(CMD_CONNECT, EmulatedReply::withData(connect));
        m_app.unit().setHandler(CMD_READ_DEVICE_SETUP,
                                [](const EmulatedRequest&) { return EmulatedReply::withData(QByteArray(33, '\0')); });
    }

    void cleanupTestCase() { m_app.stop(); }

    void editSaveAndReload()
    {
        FileFixture files; // also answers any message box
        QTest::mouseClick(m_app.window()->container()->form().formtoolbutton->connectButton(), Qt::LeftButton);
        QCOMPARE(g_pTop->device->isOnline(), 1);
        QCOMPARE(files.shown.size(), 0);

        FormDeviceSetup* page = m_app.window()->container()->form().Formdevicesetup;
        g_pTop->device->broadcastRefresh(REFRESH_SHOW_PAGE, 0, 0);
        QVERIFY(page->isVisible());
        auto* music = page->findChild<CRawDoubleSpinBox*>("spinbox_music_max");
        QCOMPARE(music->text(), QStringLiteral("静音")); // the unit's block is all zeros

        // The operator sets the music maximum to -10 dB; the main window's
        // tick sends it.
        m_app.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app.window()));
        music->setFocus();
        QVERIFY(music->hasFocus());
        music->setValue(-10);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(GROUP_SETUP).size(), 1, 5000);
        QCOMPARE(requestsOf(GROUP_SETUP).first().raw, QByteArray::fromHex("1122330201d102001468445566"));
        music->clearFocus();

        // Saved to a file, changed there and opened again: one block write.
        files.pick("unit.dvf");
        QTest::mouseClick(page->findChild<QPushButton*>("btnsave"), Qt::LeftButton);
        QByteArray file = files.read("unit.dvf");
        // The unit's zeros as the page holds them: each within its range
        // (the AGC thresholds from 1, its times from 2).
        QCOMPARE(file, QByteArray(1, 20) + QByteArray(21, '\0') + QByteArray::fromHex("0101010202")
                           + QByteArray(15, '\0'));
        file[3] = 25;
        files.write("unit.dvf", file);
        QTest::mouseClick(page->findChild<QPushButton*>("btnopen"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(CMD_WRITE_DEVICE_SETUP).size(), 1, 5000);
        const EmulatedRequest write = requestsOf(CMD_WRITE_DEVICE_SETUP).first();
        QVERIFY(write.checksumOk);
        QCOMPARE(write.payload, file.left(30) + QByteArray(3, '\0'));
        // The reload sends no maximum again.
        QVERIFY(postedFramesArrived(m_app.unit(), 3));
        QCOMPARE(requestsOf(GROUP_SETUP).size(), 1);
        QCOMPARE(files.shown.size(), 0);
    }

    // The emulated unit's code tables are the system setup page's start
    // tables, distinct codes: after the connect has read them, both
    // downloads ("更新编码") send them back, with no word of clashing codes.
    void codeTablesReadAtConnectDownload()
    {
        FileFixture files;
        if (!g_pTop->device->isOnline())
            QTest::mouseClick(m_app.window()->container()->form().formtoolbutton->connectButton(), Qt::LeftButton);
        QCOMPARE(g_pTop->device->isOnline(), 1);
        QVERIFY(!requestsOf(CMD_READ_IR_CODES).isEmpty());
        QVERIFY(!requestsOf(CMD_READ_RS232_CODES).isEmpty());
        const IrCodeTable irStart = CodeTables::irStart();
        const QByteArray ir(reinterpret_cast<const char*>(irStart.data()), IR_CODE_TABLE_SIZE);
        const Rs232CodeTable rs232Start = CodeTables::rs232Start();
        const QByteArray rs232(reinterpret_cast<const char*>(rs232Start.data()), RS232_CODE_TABLE_SIZE);

        FormSystemSetup* page = m_app.window()->container()->form().formsystemsetup;
        page->findChild<QPushButton*>("btn_down")->click();
        page->findChild<QPushButton*>("btn_down_rs232")->click();
        QCOMPARE(files.lastBox(), QString());
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(CMD_WRITE_RS232_CODES).size(), 1, 5000);
        QCOMPARE(requestsOf(CMD_WRITE_IR_CODES).size(), 1);
        // The unit keeps its own last five bytes of the infrared table.
        QCOMPARE(requestsOf(CMD_WRITE_IR_CODES).first().payload, ir.left(53) + QByteArray(5, '\xff'));
        QCOMPARE(requestsOf(CMD_WRITE_RS232_CODES).first().payload, rs232);
    }
};

QTEST_MAIN(TestSetupEndToEnd)
#include "test_setupendtoend.moc"
