/*
 * Runs the whole program against an emulated unit and performs each operation that holds mouse
 * input off, while a probe watches the busy cursor. initTestCase starts the main window on the
 * unit once. init brings the link back online and checks that no cursor is left, so rows can
 * follow one another, including after Disconnect. run() performs one Op through the real buttons
 * and dialogs, with file dialogs and message boxes answered automatically. The test slot then
 * checks the probe's counts and that nothing busy remains.
 */
#include <QtTest>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "busyprobe.h"
#include "configdir.h"
#include "device/idevice.h"
#include "device/lockrecord.h"
#include "device/programimage.h"
#include "device/topdevice.h"
#include "mainlink.h"
#include "pagerig.h"
#include "pages/filedialog.h"
#include "pages/messagebox.h"
#include "pages/output/widgetoutchannel.h"
#include "pages/system/dialogsec.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/lockrequest.h"
#include "programs/formprog.h"
#include "shell/formchtool.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "unitemulator.h"
#include "whenmodal.h"

// Every operation that has the main window swallow mouse input, run in the
// whole program against the emulated unit: at every moment input is held off
// the busy cursor shows, and once the operation is over no cursor is left.
class TestBusyCursor : public QObject
{
    Q_OBJECT

public:
    // One value per data row; run() has a case for each.
    enum class Op {
        Connect,
        Disconnect,
        NamesRead,
        NamesRefresh,
        Recall,
        SaveAll,
        LoadAll,
        DeleteAll,
        EqReset,
        LogoUpload,
        Lock,
        CinemaSwitch,
        EffectLoad,
    };
    Q_ENUM(Op)

private:
    // The emulated unit the window is started on; LoadAll counts the requests it receives.
    UnitEmulator m_unit;
    ConfigDir m_config{"Title 1 kdsp\n"};
    // Owned here from initTestCase until cleanupTestCase, which hands it to finishApplication.
    std::unique_ptr<CMainWindow> m_window;
    // Holds the presets file and the logo picture that the operations write or read.
    QTemporaryDir m_dir;

    const WidgetDeviceForm& form() const { return m_window->container()->form(); }
    QPushButton* progButton(const char* name) const { return requireChild<QPushButton>(form().formprog, name); }
    // Tab 0 uses the program table and any other tab the effect table; the row is selected before
    // the button is clicked.
    void showProgramTab(int tab, int row)
    {
        requireChild<QTabWidget>(form().formprog, "tabWidget")->setCurrentIndex(tab);
        requireChild<QTableWidget>(form().formprog, tab == 0 ? "progwidget" : "effectwidget")->selectRow(row);
    }

    // Leaves the unit logged off and the serial port closed, so Connect starts from an offline
    // device. The port is closed while its lock is held, and the lock is released when the
    // function returns.
    static void goOffline()
    {
        QVERIFY(logOffMainLink());
        auto lock = g_pTop->lockPort();
        g_pTop->serialPort->close();
    }

    void run(Op op)
    {
        IDEVICE* device = g_pTop->device;
        QPushButton* connectButton = form().formtoolbutton->connectButton();
        const QString presets = m_dir.filePath(QStringLiteral("presets.aef"));
        // For the whole of run(), any file dialog answers the presets path and any message box
        // answers Yes.
        ScopedFileHandler files([&presets](const FileRequest&) { return presets; });
        ScopedMessageHandler boxes([](const MessageRequest&) { return QMessageBox::Yes; });
        switch (op) {
        case Op::Connect:
            goOffline();
            connectButton->click();
            QCOMPARE(device->isOnline(), 1);
            break;
        case Op::Disconnect:
            connectButton->click();
            QCOMPARE(device->isOnline(), 0);
            break;
        case Op::NamesRead:
            // Marking the names read as due makes the click perform the first read after a
            // connect; the state must then move to done.
            form().formtoolbutton->programInfoState = FormToolButton::kProgramInfoDue;
            requireChild<QPushButton>(form().formtoolbutton, "btnDevice")->click();
            QCOMPARE(form().formtoolbutton->programInfoState, FormToolButton::kProgramInfoDone);
            break;
        case Op::NamesRefresh:
            showProgramTab(0, 0);
            progButton("btn_ref")->click();
            break;
        case Op::Recall:
            showProgramTab(1, 2);
            progButton("btn_reload")->click();
            break;
        case Op::SaveAll:
            showProgramTab(1, 0);
            progButton("btn_savefile")->click();
            QCOMPARE(QFileInfo(presets).size(), qint64(15 * PROGRAM_IMAGE_SIZE));
            break;
        case Op::LoadAll: {
            // Each block is an in-use program with both end markers set and zero elsewhere;
            // fifteen copies fill the file.
            QByteArray block(PROGRAM_IMAGE_SIZE, '\0');
            block[ProgramImage::inUse] = 1;
            block[ProgramImage::endMarker1] = char(0xA5);
            block[ProgramImage::endMarker2] = char(0x5A);
            QFile file(presets);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(block.repeated(15));
            file.close();
            showProgramTab(1, 0);
            // Cleared first so that only the load's requests are counted.
            m_unit.clearReceived();
            progButton("btn_openfile")->click();
            QVERIFY(m_unit.waitForRequests(15 * 7, 5000)); // five parts and two name reads each
            break;
        }
        case Op::DeleteAll:
            showProgramTab(0, 0);
            progButton("btn_delete_all")->click();
            break;
        case Op::EqReset:
            // Registered before the click because the reset question is modal: once the question
            // shows, the callback presses its button labelled 是.
            whenModal([](QWidget* question) {
                for (QPushButton* b : question->findChildren<QPushButton*>())
                    if (b->text() == QStringLiteral("是"))
                        b->click();
            });
            requireChild<QPushButton>(form().widget_3, "btnOutEQReset")->click();
            break;
        case Op::LogoUpload: {
            const QString picture = m_dir.filePath(QStringLiteral("logo.png"));
            // A white 132x32 picture saved as PNG gives the dialog's open button a file to read.
            QImage image(132, 32, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(picture));
            ScopedFileHandler pictureFile([&picture](const FileRequest&) { return picture; });
            Dialogsec dialog(m_window->container());
            requireChild<QPushButton>(&dialog, "btnfileopen")->click();
            requireChild<QPushButton>(&dialog, "btnOkk")->click();
            break;
        }
        case Op::Lock:
            LockRequest::send(LockRecord::unlock({' ', ' ', ' ', ' '}));
            break;
        case Op::CinemaSwitch:
            form().formchtool->btndvd->click();
            form().formchtool->btndvd->click();
            break;
        case Op::EffectLoad:
            requireChild<QPushButton>(form().Formdevicesetup, "reloadprog")->click();
            break;
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
    }

    // Logs off before the window is handed over, so the unit ends logged off.
    void cleanupTestCase()
    {
        QVERIFY(logOffMainLink());
        kdsp::finishApplication(std::move(m_window));
    }

    void init()
    {
        // A Disconnect row leaves the device offline, so the link is logged on again and each row
        // starts online.
        if (!g_pTop->device->isOnline())
            QVERIFY(logOnMainLink(1));
        // A cursor found here would be left over from an earlier row.
        QVERIFY(!QApplication::overrideCursor());
    }

    void busyCursorWhileInputIsHeld_data()
    {
        QTest::addColumn<Op>("op");
        QTest::newRow("connect") << Op::Connect;
        QTest::newRow("disconnect") << Op::Disconnect;
        QTest::newRow("first names read after a connect") << Op::NamesRead;
        QTest::newRow("names read again") << Op::NamesRefresh;
        QTest::newRow("recall") << Op::Recall;
        QTest::newRow("save all presets to a file") << Op::SaveAll;
        QTest::newRow("load all presets from a file") << Op::LoadAll;
        QTest::newRow("delete all programs") << Op::DeleteAll;
        QTest::newRow("equaliser reset") << Op::EqReset;
        QTest::newRow("logo upload") << Op::LogoUpload;
        QTest::newRow("lock request") << Op::Lock;
        QTest::newRow("cinema switch") << Op::CinemaSwitch;
        QTest::newRow("effect load") << Op::EffectLoad;
    }

    void busyCursorWhileInputIsHeld()
    {
        QFETCH(Op, op);
        // Created before the operation so that it sees every event during it.
        BusyProbe probe;
        run(op);
        // A failure inside run() is already reported, so the probe checks are skipped.
        if (QTest::currentTestFailed())
            return;
        // At least one event must have been held off, otherwise the row would prove nothing about
        // the cursor.
        QVERIFY2(probe.heldEvents > 0, "the operation never held input off");
        QCOMPARE(probe.unseenEvents, 0);
        // Once the operation returns, the device's busy state must no longer hold input.
        QVERIFY(!busyHoldsInput(g_pTop->device->getUiBusy()));
        QVERIFY(!QApplication::overrideCursor());
    }
};

// QTEST_MAIN creates a QApplication, which the main window and the override cursor need.
QTEST_MAIN(TestBusyCursor)
#include "test_busycursor.moc"
