#include <QtTest>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <memory>

#include "busyprobe.h"
#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "configdir.h"
#include "mainlink.h"
#include "pagerig.h"
#include "programs/dialoginputstr.h"
#include "programs/formprog.h"
#include "device/programimage.h"
#include "shell/globals.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/widgetdevice.h"
#include "shell/widgetstatus.h"
#include "pages/messagebox.h"
#include "shell/startup.h"
#include "unitemulator.h"
#include "whenmodal.h"

// The whole program in-process against the emulated unit on a pseudo-
// terminal: a program is recalled into every page, stored under a name and
// deleted, and the unit sees exactly the frames of these operations.
class TestProgramsOnUnit : public QObject
{
    Q_OBJECT

private:
    UnitEmulator m_unit;
    ConfigDir m_config{"Title 1 kdsp\n"};
    std::unique_ptr<CMainWindow> m_window;

    QWidget* page(const char* name) const { return requireChild(m_window.get(), name); }
    template<class W>
    W* control(const char* pageName, const char* name) const
    {
        return requireChild<W>(page(pageName), name);
    }
    QPushButton* progButton(const char* name) const { return control<QPushButton>("formprog", name); }
    QTableWidget* userTable() const { return control<QTableWidget>("formprog", "progwidget"); }

    // The frames the unit received once it has `count` of them, the program
    // has ticked a few times more and the link has sent what it holds. (No
    // marker frame: its answer would change the status line under test.)
    QList<EmulatedRequest> requestsAfter(int count)
    {
        m_unit.waitForRequests(count, 10000);
        MainWindowRig::waitForTicks(3);
        g_pTop->waitLinkIdle(5000);
        return m_unit.takeRequests();
    }

    static QString cell(QTableWidget* table, int row, int column)
    {
        const QTableWidgetItem* item = table->item(row, column);
        return item ? item->text() : QString();
    }

    // The row the user table shows selected; -1 for none.
    int shownRow() const
    {
        const QModelIndexList rows = userTable()->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTableWidget* table = userTable();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                          table->visualItemRect(table->item(row, 0)).center());
    }

    // The program frames of the unit (reads, store, recall, delete, names)
    // once the link has answered everything sent so far.
    QStringList programFramesSent()
    {
        if (!g_pTop->waitLinkIdle(5000))
            return {QStringLiteral("the link stays busy")};
        QList<EmulatedRequest> program;
        for (const EmulatedRequest& r : m_unit.takeRequests())
            if (r.cmd >= CMD_READ_PROGRAM_PART && r.cmd <= CMD_READ_PROGRAM_INFO)
                program << r;
        return describeRequests(program);
    }

    static const QByteArray& storedName()
    {
        static const QByteArray name = QByteArray("Song").leftJustified(15, ' ');
        return name;
    }

    // What the unit gets when `button` acts on `program` (0: on none).
    static QStringList actingFrames(const QString& button, int program)
    {
        if (program == 0)
            return {};
        const QString n = QStringLiteral("%1").arg(program, 2, 16, QLatin1Char('0'));
        if (button == QLatin1String("btn_save"))
            return {"f2: " + n + ' ' + QString::fromLatin1(storedName().toHex(' ')), "f6: " + n};
        if (button == QLatin1String("btn_reload"))
            return {"f1: " + n + " 00", "f1: " + n + " 01", "f1: " + n + " 02", "f1: " + n + " 03",
                    "f1: " + n + " 04", "f3: " + n};
        return {"f4: " + n, "f6: " + n};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());

        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
        QVERIFY(logOnMainLink(1));
        // What the pages send on their first ticks online goes before.
        QVERIFY(postedFramesArrived(m_unit, 3));
        m_unit.clearReceived();
        QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("btnDevice")), Qt::LeftButton);
        QTRY_VERIFY(page("formprog")->isVisible());
        QVERIFY(g_pFormProg);
    }

    void cleanupTestCase()
    {
        QVERIFY(logOffMainLink());
        kdsp::finishApplication(std::move(m_window));
    }

    void recallStoreAndDelete()
    {
        // Preset 3 (program 33) on the unit gets volumes and a feedback level
        // of its own.
        QByteArray block(PROGRAM_IMAGE_SIZE, '\0');
        block[ProgramImage::inUse] = 1;
        block[ProgramImage::micVolume] = 12;
        block[ProgramImage::micFbcLevel] = 3;
        block[ProgramImage::micEffectVolume] = 25;
        block[ProgramImage::musicVolume] = 17;
        block[ProgramImage::endMarker1] = char(0xA5);
        block[ProgramImage::endMarker2] = char(0x5A);
        QVERIFY(g_pFormProg->writeProgramToUnit(reinterpret_cast<const quint8*>(block.constData()), 33));
        QCOMPARE(describeRequests(requestsAfter(5)),
                 (QStringList{"f0: 21 00 " + QString::fromLatin1(block.left(64).toHex(' ')),
                              "f0: 21 01 " + QString::fromLatin1(block.mid(64, 64).toHex(' ')),
                              "f0: 21 02 " + QString::fromLatin1(block.mid(128, 64).toHex(' ')),
                              "f0: 21 03 " + QString::fromLatin1(block.mid(192, 64).toHex(' ')),
                              "f0: 21 04 " + QString::fromLatin1(block.mid(256, 64).toHex(' '))}));

        // Recall it: the program is read, every page takes its values, the
        // unit is told to load it, and nothing goes back to the unit.
        auto* tabs = control<QTabWidget>("formprog", "tabWidget");
        tabs->setCurrentIndex(1);
        control<QTableWidget>("formprog", "effectwidget")->selectRow(2);
        QTest::mouseClick(progButton("btn_reload"), Qt::LeftButton);
        QCOMPARE(describeRequests(requestsAfter(6)),
                 (QStringList{"f1: 21 00", "f1: 21 01", "f1: 21 02", "f1: 21 03", "f1: 21 04", "f3: 21"}));
        QCOMPARE(control<QSlider>("widget_2", "sldrmikevol")->value(), 12);
        QCOMPARE(control<QComboBox>("widget_2", "comboBox_FBX")->currentIndex(), 3);
        QCOMPARE(control<QSlider>("widget_2", "sldreffectvol")->value(), 25);
        QCOMPARE(control<QSlider>("widget_2", "sldrmusicvol")->value(), 17);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(g_programImage.data()), PROGRAM_IMAGE_SIZE), block);
        QCOMPARE(g_pTop->device->getUiBusy(), 0);

        // Store the current settings as user program 7 under a name.
        tabs->setCurrentIndex(0);
        userTable()->selectRow(6);
        QString offered;
        whenModal([&offered](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
            offered = edit->text();
            edit->setText(QStringLiteral("Party 中文"));
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        });
        QTest::mouseClick(progButton("btn_save"), Qt::LeftButton);
        QCOMPARE(offered, QStringLiteral("Preset "));   // never read from the unit
        const QByteArray name = QByteArray("Party \xd6\xd0\xce\xc4").leftJustified(15, ' ');
        const QList<EmulatedRequest> stored = requestsAfter(2);
        QCOMPARE(describeRequests(stored), (QStringList{"f2: 07 " + QString::fromLatin1(name.toHex(' ')), "f6: 07"}));
        QCOMPARE(stored.first().raw, requestFrameBytes(CMD_STORE_PROGRAM, QByteArray(1, '\7') + name));
        QTRY_COMPARE(cell(userTable(), 6, 2), QStringLiteral("Party 中文     "));
        QVERIFY(g_pFormProg->programInUse(7));

        // Delete it again.
        QList<MessageRequest> boxes;
        ScopedMessageHandler yes([&boxes](const MessageRequest& r) {
            boxes << r;
            return QMessageBox::Yes;
        });
        QTRY_VERIFY(progButton("btn_deleta_a")->isVisible());
        QTest::mouseClick(progButton("btn_deleta_a"), Qt::LeftButton);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(describeRequests(requestsAfter(2)), (QStringList{"f4: 07", "f6: 07"}));
        QTRY_COMPARE(cell(userTable(), 6, 2), QString());
        QVERIFY(!g_pFormProg->programInUse(7));
        // The tick offers no recall of an empty slot.
        QTRY_VERIFY(progButton("btn_reload")->isHidden());
    }

    // A store that the unit never acknowledges says so on the status line,
    // and the link stays up; once the unit answers again, so does the line.
    void storeToAFrozenUnit()
    {
        QLabel* status = m_window->container()->form().formtoolbutton->statusLine()->label();
        const auto storeAs = [this](const QString& name) {
            whenModal([name](QWidget* modal) {
                modal->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(name);
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
            });
            QTest::mouseClick(progButton("btn_save"), Qt::LeftButton);
        };
        control<QTabWidget>("formprog", "tabWidget")->setCurrentIndex(0);
        userTable()->selectRow(7);
        m_unit.takeRequests();

        m_unit.alterReply(CMD_STORE_PROGRAM, 0, ReplyFault::NoAnswer);
        m_unit.alterReply(CMD_READ_PROGRAM_INFO, 0, ReplyFault::NoAnswer);
        storeAs(QStringLiteral("lost"));
        QCOMPARE(describeRequests(requestsAfter(2)), (QStringList{"f2: 08 6c 6f 73 74 20 20 20 20 20 20 20 20 20 20 20", "f6: 08"}));
        QTRY_COMPARE(status->text(), QStringLiteral("发送失败"));
        QVERIFY(!g_pFormProg->programInUse(8));
        QCOMPARE(g_pTop->device->isOnline(), 1);

        m_unit.alterReply(CMD_STORE_PROGRAM, 0);
        m_unit.alterReply(CMD_READ_PROGRAM_INFO, 0);
        storeAs(QStringLiteral("kept"));
        QTRY_COMPARE(cell(userTable(), 7, 2), QStringLiteral("kept           "));
        QTRY_VERIFY(status->text().startsWith(QStringLiteral("发送成功.")));
        m_unit.takeRequests();
    }

    // Store, recall and delete act on the row the operator sees selected.
    // Row 1 is selected when he tries to pick row 3: while the names are read
    // after a connect the click is swallowed under the busy cursor and row 1
    // stays; a Ctrl+click on row 1 takes its highlight away and leaves it
    // current, and then no program is acted on.
    void actsOnTheRowShownSelected_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<int>("shown");
        for (const char* button : {"btn_save", "btn_reload", "btn_deleta_a"}) {
            QTest::addRow("%s, click during the names read", button) << button << "during read" << 0;
            QTest::addRow("%s, click", button) << button << "click" << 2;
            QTest::addRow("%s, Ctrl+click on the selected row", button) << button << "ctrl+click" << -1;
        }
    }

    void actsOnTheRowShownSelected()
    {
        QFETCH(QString, button);
        QFETCH(QString, pick);
        QFETCH(int, shown);

        // Programs 1 and 3 are in use, so that every button is offered.
        IDEVICE* device = g_pTop->device;
        for (int p : {1, 3}) {
            if (!g_pFormProg->programInUse(p)) {
                device->storeUnitProgram(p, blankProgramName());
                device->requestUnitProgramInfo(p);
                QTRY_VERIFY(g_pFormProg->programInUse(p));
            }
        }
        control<QTabWidget>("formprog", "tabWidget")->setCurrentIndex(0);
        userTable()->selectRow(0);

        if (pick == QLatin1String("during read")) {
            // The first program press after a connect shows the page and reads the names.
            FormToolButton* bar = m_window->container()->form().formtoolbutton;
            auto* pages = requireChild<QPushButton>(bar, "btnDevice");
            if (page("formprog")->isVisible())
                QTest::mouseClick(pages, Qt::LeftButton);
            bar->programInfoState = FormToolButton::kProgramInfoDue;
            BusyProbe probe;
            bool clicked = false;
            bool cursorAtClick = false;
            probe.whenHeld([&] {
                clicked = true;
                cursorAtClick = busyCursorShown();
                clickRow(2);
            });
            QTest::mouseClick(pages, Qt::LeftButton);
            QCOMPARE(bar->programInfoState, FormToolButton::kProgramInfoDone);
            QVERIFY(clicked);
            QVERIFY(cursorAtClick);
            QCOMPARE(probe.unseenEvents, 0);
        } else {
            clickRow(pick == QLatin1String("click") ? 2 : 0,
                     pick == QLatin1String("click") ? Qt::NoModifier : Qt::ControlModifier);
        }
        QCOMPARE(shownRow(), shown);
        QVERIFY(page("formprog")->isVisible());
        programFramesSent();

        QPushButton* act = progButton(qPrintable(button));
        // Recall and delete are offered for a row shown in use only.
        QTRY_COMPARE(act->isVisible(), shown >= 0 || button == QLatin1String("btn_save"));
        bool asked = false;
        QTimer storeDialog;
        connect(&storeDialog, &QTimer::timeout, this, [&asked] {
            auto* dialog = qobject_cast<DialogInputStr*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            asked = true;
            dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->setText(QString::fromLatin1(storedName()));
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pushButton")), Qt::LeftButton);
        });
        storeDialog.start(10);
        ScopedMessageHandler yes([](const MessageRequest&) { return QMessageBox::Yes; });
        if (act->isVisible())
            QTest::mouseClick(act, Qt::LeftButton);
        storeDialog.stop();
        QCOMPARE(asked, button == QLatin1String("btn_save") && shown >= 0);
        QCOMPARE(programFramesSent(), actingFrames(button, shown + 1));
    }
};

QTEST_MAIN(TestProgramsOnUnit)
#include "test_programsonunit.moc"
