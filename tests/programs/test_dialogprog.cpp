/*
 * Tests the program manager and its name input against the PC-side store of the local device
 * behind the rig's remote-device model. Each test starts with programs 1 to 16 deleted. File
 * choosers and message boxes are replaced by handlers that record each request and answer with a
 * queued path or Ok, so prompts and messages can be checked without showing any. Cases cover the
 * table's form, keeping the selection across refills, the enabling on the preset tab, the 16-byte
 * name field, and the reports when a store or file operation does nothing.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "pagerig.h"
#include "programs/dialoginput.h"
#include "programs/dialogprog.h"
#include "pages/filedialog.h"
#include "pages/messagebox.h"
#include "shell/startup.h"
#include "whenmodal.h"

// The program manager over the model's PC-side store, and its name input.
class TestDialogProg : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;
    // Owned by the model; set again in init for each test.
    CLocalDevice* local = nullptr;
    QList<FileRequest> fileRequests;
    // Paths handed out one per file request, in order; with none queued the handler returns an
    // empty string, which the dialog takes as a cancel.
    QStringList fileAnswers;
    QStringList boxes;
    std::unique_ptr<ScopedFileHandler> files;
    std::unique_ptr<ScopedMessageHandler> messages;

    template<class W>
    static W* child(QWidget* dialog, const char* name) { return requireChild<W>(dialog, name); }
    static bool enabled(QWidget* dialog, const char* name) { return child<QWidget>(dialog, name)->isEnabled(); }
    static QString cell(QWidget* dialog, int row, int column)
    {
        return child<QTableWidget>(dialog, "progTable")->item(row, column)->text();
    }
    // The name is converted to the fixed program-name form before saving; programs are numbered 1
    // to 16.
    void storeInPc(int program, const QByteArray& name) { local->saveProgram(program, toProgramName(name)); }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init()
    {
        rig = std::make_unique<PageRig>();
        local = dynamic_cast<CRemoteDevice*>(rig->model())->localDevice();
        // Programs 1 to 16 are cleared so each test starts from an empty store.
        for (int p = 1; p <= 16; ++p)
            local->deleteProgram(p);
        fileRequests.clear();
        fileAnswers.clear();
        boxes.clear();
        files = std::make_unique<ScopedFileHandler>([this](const FileRequest& r) {
            fileRequests << r;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        messages = std::make_unique<ScopedMessageHandler>([this](const MessageRequest& r) {
            boxes << r.text;
            return QMessageBox::Ok;
        });
    }

    void cleanup()
    {
        for (int p = 1; p <= 16; ++p)
            local->deleteProgram(p);
        // The handlers are dropped before the rig, the reverse of the order init set them up.
        messages.reset();
        files.reset();
        rig.reset();
    }

    void formAndTable()
    {
        CDialogProg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Program Manager"));
        auto* table = child<QTableWidget>(&dialog, "progTable");
        QCOMPARE(table->rowCount(), 16);
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->columnWidth(2), 161);
        QCOMPARE(table->rowHeight(15), 15);
        // Rows are numbered from 1, so row 15 shows program 16.
        QCOMPARE(cell(&dialog, 15, 0), QStringLiteral("16"));
        QCOMPARE(table->currentRow(), 0);
        QCOMPARE(dialog.selectedProgram(), 1);
        // Nothing stored: every row empty, the program buttons off.
        for (int r = 0; r < 16; ++r) {
            QCOMPARE(cell(&dialog, r, 1), QString());
            QCOMPARE(cell(&dialog, r, 2), QString(16, QLatin1Char(' ')));
        }
        for (const char* name : {"btnLoad", "btnDelete", "btnWrite", "btnRename"})
            QVERIFY(!enabled(&dialog, name));
        for (const char* name : {"btnRefresh", "btnSave", "btnRead", "btnWriteAll", "btnReadAll", "btnRecallPreset"})
            QVERIFY(enabled(&dialog, name));
    }

    // A click selects the row's program; the buttons follow its use. A
    // broadcast refills the table and keeps the selection.
    void selectionAndRefill()
    {
        CDialogProg dialog;
        storeInPc(6, "Hall");
        // The broadcast refills the table from the store.
        rig->broadcast(0x33);
        QCOMPARE(cell(&dialog, 5, 1), QStringLiteral("YES"));
        // Program 6 sits in row 5, its name padded with blanks to 16 characters.
        QCOMPARE(cell(&dialog, 5, 2), QStringLiteral("Hall            "));
        // The selection is still row 0, an empty program 1, so Load stays off.
        QVERIFY(!enabled(&dialog, "btnLoad"));

        auto* table = child<QTableWidget>(&dialog, "progTable");
        // Emitting cellClicked drives the dialog's slot directly, without a mouse.
        emit table->cellClicked(5, 2);
        QCOMPARE(dialog.selectedProgram(), 6);
        for (const char* name : {"btnLoad", "btnDelete", "btnWrite", "btnRename"})
            QVERIFY(enabled(&dialog, name));
        emit table->cellClicked(4, 0);
        QCOMPARE(dialog.selectedProgram(), 5);
        // Row 4 holds the empty program 5, so Delete goes off again.
        QVERIFY(!enabled(&dialog, "btnDelete"));
        rig->broadcast(0x33);
        // The refill keeps the current row at 4.
        QCOMPARE(table->currentRow(), 4);
    }

    void presetTab_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<bool>("sourceEnabled");
        QTest::addColumn<bool>("linkEnabled");
        // Presets 1 to 5 give presetIndex 0 to 4; only 3 and 4 enable the output source group, and
        // only 1 and 2 enable the link box.
        QTest::newRow("2*2 way") << 1 << false << true;
        QTest::newRow("2*3 way") << 2 << false << true;
        QTest::newRow("4 way plus2") << 3 << true << false;
        QTest::newRow("5 way plus1") << 4 << true << false;
        QTest::newRow("6 way") << 5 << false << false;
    }

    void presetTab()
    {
        QFETCH(int, preset);
        QFETCH(bool, sourceEnabled);
        QFETCH(bool, linkEnabled);
        CDialogProg dialog;
        const QByteArray name = "rBtnPreset" + QByteArray::number(preset);
        child<QRadioButton>(&dialog, name.constData())->click();
        QCOMPARE(dialog.presetIndex(), preset - 1);
        QCOMPARE(enabled(&dialog, "gbxOutSource"), sourceEnabled);
        QCOMPARE(enabled(&dialog, "ckLink"), linkEnabled);
        // Clicking a disabled button does nothing, so outSource becomes 1 only where its group is
        // enabled and stays 0 otherwise.
        child<QRadioButton>(&dialog, "rBtnSourceAB")->click();
        QCOMPARE(dialog.outSource(), sourceEnabled ? 1 : 0);
        // The same holds for the link box: stereoLink turns to 1 only when it is enabled.
        child<QCheckBox>(&dialog, "ckLink")->click();
        QCOMPARE(dialog.stereoLink(), linkEnabled ? 1 : 0);
    }

    void nameField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("field");
        // The field is always 16 bytes: short names are padded with blanks and longer ones are cut
        // after 16.
        QTest::newRow("six letters") << "Church" << QByteArray("Church          ");
        QTest::newRow("cut after 16") << "ABCDEFGHIJKLMNOPQRST" << QByteArray("ABCDEFGHIJKLMNOP");
        // Each Chinese character becomes two blanks: nine make 18, cut to 16, and "A中B" gives A,
        // two blanks, B.
        QTest::newRow("nine Chinese") << "中文中文中文中文中" << QByteArray(16, ' ');
        QTest::newRow("mixed") << "A中B" << QByteArray("A  B            ");
        // A tab becomes a blank while DEL is kept as it is.
        QTest::newRow("control and DEL") << "a\tb\x7f" << QByteArray("a b\x7f            ");
    }

    void nameField()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, field);
        const ProgramName name = CDialogInput::nameField(text);
        // Compares the first 16 bytes of the field.
        QCOMPARE(QByteArray(name.data(), 16), field);
    }

    void nameInput()
    {
        CDialogInput input;
        auto* edit = child<QLineEdit>(&input, "edtProgName");
        // The edit holds 16 characters, so only the first 16 of the 20 typed keys are kept.
        QCOMPARE(edit->maxLength(), 16);
        QTest::keyClicks(edit, QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QCOMPARE(input.programName(), QStringLiteral("ABCDEFGHIJKLMNOP"));
        // Each zero-delay timer clicks its button once the following exec runs; the same dialog is
        // run twice, first with Cancel, then with OK.
        QTimer::singleShot(0, child<QPushButton>(&input, "btnCancel"), &QPushButton::click);
        QCOMPARE(input.exec(), int(QDialog::Rejected));
        QTimer::singleShot(0, child<QPushButton>(&input, "btnOk"), &QPushButton::click);
        QCOMPARE(input.exec(), int(QDialog::Accepted));
    }

    // The model of the unit link keeps no PC store: the manager says so
    // instead of passing over the store as done.
    void storeOperationsSayWhenNothingHappened()
    {
        CDialogProg dialog;
        // The callback receives the modal name input opened by Save, fills in "Club" and accepts
        // it, so the save reaches the store.
        whenModal([](QWidget* modal) {
            requireChild<QLineEdit>(modal, "edtProgName")->setText(QStringLiteral("Club"));
            requireChild<QPushButton>(modal, "btnOk")->click();
        });
        child<QPushButton>(&dialog, "btnSave")->click();
        // The store is not available, so the manager reports that nothing was stored.
        QCOMPARE(boxes, QStringList{"Program 1 was not stored: the program store is not available."});

        // Renaming a stored program offers its name.
        storeInPc(1, "");
        rig->broadcast(0x33);
        boxes.clear();
        QString offered;
        whenModal([&offered](QWidget* modal) {
            offered = requireChild<QLineEdit>(modal, "edtProgName")->text();
            requireChild<QPushButton>(modal, "btnCancel")->click();
        });
        child<QPushButton>(&dialog, "btnRename")->click();
        QCOMPARE(offered, QString(16, QLatin1Char(' ')));
        QCOMPARE(boxes, QStringList());
        child<QPushButton>(&dialog, "btnDelete")->click();
        // Delete on the stored program also reports that the store is not available.
        QCOMPARE(boxes, QStringList{"Program 1 was not deleted: the program store is not available."});
    }

    void fileButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("said");
        // Each row gives the chooser's mode, caption and filter; %1 in the message stands for the
        // chosen path.
        QTest::newRow("write") << "btnWrite" << int(FileRequest::Save) << "Save Program File"
                               << "Program File (*.pro)" << "Nothing was written to %1: program files are not available here.";
        QTest::newRow("read") << "btnRead" << int(FileRequest::Open) << "Open Program File"
                              << "Program File (*.pro)" << "The program store is unchanged: program files cannot be read here.";
        QTest::newRow("write all") << "btnWriteAll" << int(FileRequest::Save) << "Save Program Collection File"
                                   << "Program File (*.pros)" << "Nothing was written to %1: program files are not available here.";
        QTest::newRow("read all") << "btnReadAll" << int(FileRequest::Open) << "Open Program Collection File"
                                  << "Program File (*.pros)" << "The program store is unchanged: program files cannot be read here.";
    }

    // A cancelled dialog ends the action; a chosen file that the model did
    // not touch is reported, never passed over as written or read.
    void fileButtons()
    {
        QFETCH(QString, button);
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, filter);
        QFETCH(QString, said);
        storeInPc(1, "One");
        CDialogProg dialog;
        auto* b = child<QPushButton>(&dialog, button.toLatin1().constData());
        // No answer is queued, so the chooser returns empty, the action ends and no message
        // appears.
        b->click();
        QCOMPARE(fileRequests.size(), 1);
        QCOMPARE(int(fileRequests[0].mode), mode);
        QCOMPARE(fileRequests[0].caption, caption);
        QCOMPARE(fileRequests[0].filter, filter);
        QCOMPARE(fileRequests[0].parent, &dialog);
        QCOMPARE(boxes, QStringList());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.pro"));
        // Inside a fresh temporary directory the file cannot exist beforehand, so its absence
        // afterwards shows nothing was written.
        fileAnswers << path;
        b->click();
        // Read messages contain no %1 and are compared as written; write messages name the path.
        QCOMPARE(boxes, QStringList{said.contains(QLatin1String("%1")) ? said.arg(path) : said});
        QVERIFY(!QFile::exists(path));
    }

    void openedTwiceLeavesNoObserver()
    {
        // A dialog adds one observer to the local device and its destruction removes it, so the
        // count returns to its starting value.
        const int before = local->observerCount();
        {
            CDialogProg dialog;
            QCOMPARE(local->observerCount(), before + 1);
        }
        QCOMPARE(local->observerCount(), before);
    }
};

QTEST_MAIN(TestDialogProg)
#include "test_dialogprog.moc"
