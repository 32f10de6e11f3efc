#include <QtTest>

#include <QPushButton>

#include "controls/rawspinbox.h"
#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/protocol.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "filefixture.h"
#include "pages/system/formdevicesetup.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "unitemulator.h"

// The device setup page in the real program, against an emulated unit on a
// pseudo-terminal: connect, edit, save and reload the setup file.
class TestSetupEndToEnd : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<CMainWindow> m_window;
    std::unique_ptr<UnitEmulator> m_unit;

    QList<EmulatedRequest> requestsOf(quint8 cmd) const
    {
        QList<EmulatedRequest> out;
        for (const EmulatedRequest& r : m_unit->requests())
            if (r.cmd == cmd)
                out << r;
        return out;
    }

private slots:
    void initTestCase()
    {
        m_unit = std::make_unique<UnitEmulator>();
        QVERIFY(m_unit->isValid());
        setKdspPorts({m_unit->portPath()});
        m_unit->loadPlausibleUnit();
        QByteArray connect = QByteArray::fromHex("0000010100000001");
        connect[6] = 10; // the product the program is made for
        m_unit->setReply(CMD_CONNECT, EmulatedReply::withData(connect));
        m_unit->setHandler(CMD_READ_DEVICE_SETUP,
                           [](const EmulatedRequest&) { return EmulatedReply::withData(QByteArray(33, '\0')); });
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

    void editSaveAndReload()
    {
        FileFixture files; // also answers any message box
        QTest::mouseClick(m_window->container()->form().formtoolbutton->connectButton(), Qt::LeftButton);
        QCOMPARE(g_pTop->device->isOnline(), 1);
        QCOMPARE(files.shown.size(), 0);

        FormDeviceSetup* page = m_window->container()->form().Formdevicesetup;
        g_pTop->device->broadcastRefresh(REFRESH_SHOW_PAGE, 0, 0);
        QVERIFY(page->isVisible());
        auto* music = page->findChild<CRawDoubleSpinBox*>("spinbox_music_max");
        QCOMPARE(music->text(), QStringLiteral("静音")); // the unit's block is all zeros

        // The operator sets the music maximum to -10 dB; the main window's
        // tick sends it.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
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
        QCOMPARE(file, QByteArray(1, 20) + QByteArray(41, '\0'));
        file[3] = 25;
        files.write("unit.dvf", file);
        QTest::mouseClick(page->findChild<QPushButton*>("btnopen"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(requestsOf(CMD_WRITE_DEVICE_SETUP).size(), 1, 5000);
        const EmulatedRequest write = requestsOf(CMD_WRITE_DEVICE_SETUP).first();
        QVERIFY(write.checksumOk);
        QCOMPARE(write.payload, file.left(30) + QByteArray(3, '\0'));
        QTest::qWait(200);
        QCOMPARE(requestsOf(GROUP_SETUP).size(), 1);
        QCOMPARE(files.shown.size(), 0);
    }
};

QTEST_MAIN(TestSetupEndToEnd)
#include "test_setupendtoend.moc"
