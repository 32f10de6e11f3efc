/*
 * Drives the program page (FormProg) against the real device model and checks what it sends, shows
 * and publishes. Each test gets a fresh PageRig and page. The rig's engine routes every message
 * the model posts to answer(), which plays the unit's side from the test's own state: stored
 * programs, silent parts and write acknowledgements. Model refreshes are pushed with
 * broadcastFromWorker, and posted frames are read back as "cmd: payload" strings through takeSent.
 * A RecordingPage observer logs the image refresh calls, and helpers click the page's buttons or
 * answer its name dialog.
 */
#include <QtTest>

#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <map>
#include <memory>

#include "device/idevice.h"
#include "device/idispwidget.h"
#include "device/protocolmessage.h"
#include "device/remotedevice.h"
#include "pagerig.h"
#include "whenmodal.h"
#include "programs/dialoginputstr.h"
#include "programs/formprog.h"
#include "device/programimage.h"
#include "pages/messagebox.h"
#include "shell/startup.h"

// Lets QList<int> serve as a QFETCH column type in the publication rows.
Q_DECLARE_METATYPE(QList<int>)

namespace {

// A program as the tests' unit holds it: byte i is (i * 7 + seed) & 0xFF,
// then the two end markers.
QByteArray programBlock(int seed, quint8 marker1 = 0xA5, quint8 marker2 = 0x5A)
{
    // Example: for seed 2, byte 3 is (3 * 7 + 2) & 0xFF = 23. The two marker positions are
    // overwritten afterwards, so they hold the markers rather than the pattern.
    QByteArray block(PROGRAM_IMAGE_SIZE, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 7 + seed) & 0xFF);
    block[ProgramImage::endMarker1] = char(marker1);
    block[ProgramImage::endMarker2] = char(marker2);
    return block;
}

QByteArray imageBytes(const ProgramImage& image)
{
    // Copies ProgramImage::kSize bytes so an image can be compared with a programBlock directly.
    return QByteArray(reinterpret_cast<const char*>(image.data()), ProgramImage::kSize);
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// Builds one expected frame per program, with the command and program as two-digit hex. For
// example, framesFor(0xf6, {5}) gives "f6: 05".
QStringList framesFor(int cmd, const QList<int>& programs)
{
    QStringList out;
    for (int p : programs)
        out << QStringLiteral("%1: %2").arg(cmd, 2, 16, QLatin1Char('0')).arg(p, 2, 16, QLatin1Char('0'));
    return out;
}

QStringList fetchFrames(int program)
{
    QStringList out;
    // Gives one frame per part with payload "program part". For program 7 the frames run from "f1:
    // 07 00" to the last part index.
    for (int part = 0; part < PROGRAM_PART_COUNT; ++part)
        out << QStringLiteral("f1: %1 %2").arg(program, 2, 16, QLatin1Char('0')).arg(part, 2, 16, QLatin1Char('0'));
    return out;
}

// Inclusive at both ends, and empty when first is greater than last. range(1, 30) gives the 30
// user program numbers.
QList<int> range(int first, int last)
{
    QList<int> out;
    for (int i = first; i <= last; ++i)
        out << i;
    return out;
}

} // namespace

// The program page against the real model, whose program replies come from a
// small unit in the test: fetches, recalls, stores, deletes and names.
class TestFormProg : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<FormProg> page;
    std::unique_ptr<RecordingPage> observer;

    // The unit: its programs, which parts it leaves unanswered, whether it
    // acknowledges written parts, and what the busy value was when the recall
    // command went out.
    std::map<int, QByteArray> programs;
    // Part indexes that answer() gives no reply to for any program, which simulates lost replies.
    QSet<int> silentParts;
    // When false, written parts get no reply, so a write stops after its first frame.
    bool ackWrites = true;
    // One busy value is appended per recall command, read when answer() sees it.
    QList<int> busyAtRecall;

    // Plays the unit for one posted message: nullopt means no reply and an empty array means a
    // bare acknowledgement. The program number comes from payload byte 0, or is 0 when the payload
    // is empty.
    std::optional<QByteArray> answer(const PostedMessage& m)
    {
        const int program = m.payload.isEmpty() ? 0 : quint8(m.payload.at(0));
        switch (m.cmd) {
        case CMD_READ_PROGRAM_PART: {
            // Part requests carry program then part, so byte 1 is the part index.
            const int part = quint8(m.payload.at(1));
            if (silentParts.contains(part))
                return std::nullopt;
            // A program the test did not set up is served as programBlock(program).
            const QByteArray block = programs.count(program) ? programs[program] : programBlock(program);
            // The reply echoes program and part, then carries the part's PROGRAM_PART_SIZE-byte
            // slice. Part 2 is bytes 2 * PROGRAM_PART_SIZE onwards.
            return m.payload.left(2) + block.mid(part * PROGRAM_PART_SIZE, PROGRAM_PART_SIZE);
        }
        case CMD_WRITE_PROGRAM_PART:
            return ackWrites ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        case CMD_READ_PROGRAM_INFO:
            // Every information reply reports in-use byte 1 and the name "Prog" padded to 15
            // blanks, which is what storeUnderName sees after its re-read.
            return m.payload.left(1) + QByteArray(1, '\1') + QByteArray("Prog").leftJustified(15, ' ');
        case CMD_RECALL_PROGRAM:
            // Records the busy value while the recall command is being sent, for
            // recallPublishesTheRecalledProgram.
            busyAtRecall << rig->model()->getUiBusy();
            return QByteArray();
        default:
            return QByteArray();
        }
    }

    template<class W = QWidget>
    W* find(const char* name) const
    {
        return requireChild<W>(page.get(), name);
    }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    QTableWidget* userTable() const { return find<QTableWidget>("progwidget"); }
    QTableWidget* presetTable() const { return find<QTableWidget>("effectwidget"); }
    QTabWidget* tabs() const { return find<QTabWidget>("tabWidget"); }
    QString userCell(int row, int column) const
    {
        const QTableWidgetItem* item = userTable()->item(row, column);
        // Returns "(none)" for an empty cell so a comparison fails readably instead of
        // dereferencing null.
        return item ? item->text() : QStringLiteral("(none)");
    }

    // Keeps only the observer calls beginning "225," or "227,", the two refresh codes the
    // publication tests compare against.
    QStringList imageRefreshes() const
    {
        QStringList out;
        for (const QString& call : observer->calls())
            if (call.startsWith(QLatin1String("225,")) || call.startsWith(QLatin1String("227,")))
                out << call;
        return out;
    }

    void selectUser(int program)
    {
        tabs()->setCurrentIndex(0);
        // User programs 1..30 are rows 0..29.
        userTable()->selectRow(program - 1);
    }
    void selectPreset(int program)
    {
        tabs()->setCurrentIndex(1);
        // Presets are numbered from 31, so preset 33 is row 2 of the second tab.
        presetTable()->selectRow(program - 31);
    }

    // Answers the next name dialog: notes the name it offers, types `text`
    // and presses OK or Cancel.
    void answerNameDialog(const QString& text, bool ok, QString* offered = nullptr)
    {
        // The callback receives the modal dialog. The name is captured before the edit is
        // overwritten, so `offered` is what the page proposed.
        whenModal([=](QWidget* modal) {
            auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("lineEdit"));
            if (offered && edit)
                *offered = edit->text();
            if (edit)
                edit->setText(text);
            QPushButton* button =
                modal->findChild<QPushButton*>(ok ? QStringLiteral("pushButton") : QStringLiteral("pushButton_2"));
            button ? QTest::mouseClick(button, Qt::LeftButton) : void(modal->close());
        });
    }

    // Fills the model's information bytes as a reply would: byte 0 is the program, byte 1 the
    // in-use flag, and bytes 2..16 the name. Then it broadcasts the refresh the page listens for.
    void giveInfo(int program, int inUse, const QByteArray& name)
    {
        rig->model()->setProgramInfoByte(program, 0, quint8(program));
        rig->model()->setProgramInfoByte(program, 1, quint8(inUse));
        // Truncates or pads to exactly 15 bytes, so "Seven" becomes "Seven" followed by ten
        // blanks.
        const QByteArray padded = name.leftJustified(15, ' ', true);
        for (int i = 0; i < 15; ++i)
            rig->model()->setProgramInfoByte(program, 2 + i, quint8(padded.at(i)));
        rig->broadcastFromWorker(REFRESH_PROGRAM_INFO, program, 0);
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    // Clears all unit state between tests so rows from one test cannot leak silent parts or
    // refused writes into the next.
    void init()
    {
        rig = std::make_unique<PageRig>();
        programs.clear();
        silentParts.clear();
        ackWrites = true;
        busyAtRecall.clear();
        auto* remote = dynamic_cast<CRemoteDevice*>(rig->model());
        // answerWith needs the remote device type, and the test stops here if the model is not
        // one.
        QVERIFY(remote);
        rig->engine().answerWith(remote, [this](const PostedMessage& m) { return answer(m); });
        page = std::make_unique<FormProg>();
        page->show();
        observer = std::make_unique<RecordingPage>();
        // The observer is registered after the page exists, so it records only what the tests
        // trigger.
        rig->model()->addDispWidget(observer.get());
        rig->model()->setUiBusy(0);
        // Resets the shared image so that checks against a default ProgramImage mean nothing was
        // published.
        g_programImage = ProgramImage();
    }

    void cleanup()
    {
        // Unregisters the observer before destroying it so the model keeps no dangling display
        // pointer.
        rig->model()->removeDispWidget(observer.get());
        observer.reset();
        page.reset();
        rig->engine().answerWith(nullptr, nullptr);
        // Clears status byte 0, which lockCoverFollowsProgramLock sets to a lock value.
        rig->model()->setStatusValue(0, 0);
        rig.reset();
    }

    void formAndTables()
    {
        QCOMPARE(page->objectName(), QStringLiteral("FormProg"));
        QCOMPARE(page->size(), QSize(930, 370));
        QCOMPARE(tabs()->geometry(), QRect(290, 10, 221, 355));
        QCOMPARE(find<QGroupBox>("groupBox_prog")->geometry(), QRect(524, 30, 121, 261));
        QCOMPARE(button("btn_outtext")->geometry(), QRect(12, 221, 98, 24));
        QCOMPARE(find("THR_prog")->geometry(), QRect(520, 20, 131, 281));
        QVERIFY(find("THR_prog")->isHidden());

        QCOMPARE(userTable()->rowCount(), 30);
        QCOMPARE(userTable()->columnCount(), 3);
        QCOMPARE(presetTable()->rowCount(), 15);
        QCOMPARE(userTable()->item(29, 0)->text(), QStringLiteral("30"));
        QCOMPARE(presetTable()->item(14, 0)->text(), QStringLiteral("15"));
        QCOMPARE(userTable()->currentRow(), 0);
        QCOMPARE(presetTable()->currentRow(), 0);
        QVERIFY(userTable()->horizontalHeader()->isHidden());
        QCOMPARE(userTable()->editTriggers(), QAbstractItemView::NoEditTriggers);

        // The form's texts until the first tick gives the language's.
        QCOMPARE(tabs()->tabText(0), QStringLiteral("程式选择"));
        QCOMPARE(button("btn_reload")->text(), QStringLiteral("调用程式"));
        // The first tick replaces the form's built-in labels with the language's texts.
        rig->tick();
        QCOMPARE(tabs()->tabText(0), QStringLiteral("用户程式"));
        QCOMPARE(tabs()->tabText(1), QStringLiteral("预置程式"));
        QCOMPARE(button("btn_reload")->text(), QStringLiteral("调用"));
        QCOMPARE(button("btn_outtext")->text(), QStringLiteral("保存参数到文档"));

        QTest::mouseClick(button("btnclose"), Qt::LeftButton);
        QVERIFY(page->isHidden());
    }

    // What each operation sends, in order ("cmd: payload").
    void operationFrames_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("frames");

        // Program 0 is the current settings, and fetching it reads every part.
        QTest::newRow("fetch current settings") << "fetch 0" << fetchFrames(0);
        QTest::newRow("fetch above 48 fetches 1") << "fetch 49" << fetchFrames(1);
        // Preset 33 is 0x21, so the recall frame follows the five part reads.
        QTest::newRow("recall preset 3") << "recall preset 33" << (fetchFrames(33) << QStringLiteral("f3: 21"));
        QTest::newRow("recall user program") << "recall user 7" << (fetchFrames(7) << QStringLiteral("f3: 07"));
        // Deleting sends the delete command, then re-reads that program's name.
        QTest::newRow("delete one") << "delete 3" << QStringList{"f4: 03", "f6: 03"};
        QTest::newRow("delete one declined") << "delete-no 3" << QStringList{};
        QTest::newRow("delete all declined") << "delete-all-no" << QStringList{};
        QTest::newRow("read user names") << "refresh user" << framesFor(0xf6, range(1, 30));
        QTest::newRow("read preset names") << "refresh preset" << framesFor(0xf6, range(31, 45));
    }

    void operationFrames()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, frames);
        giveInfo(7, 1, "Seven");
        // Records every message box the page requests and answers Yes, or No for "-no" rows.
        QList<MessageRequest> boxes;
        const bool yes = !operation.contains(QLatin1String("-no"));
        ScopedMessageHandler handler([&](const MessageRequest& r) {
            boxes << r;
            return yes ? QMessageBox::Yes : QMessageBox::No;
        });
        const QStringList words = operation.split(QLatin1Char(' '));
        // Rows without a trailing number, such as "delete-all-no", parse to 0 here, and that value
        // is unused.
        const int program = words.last().toInt();
        // Discards anything posted during setup so only the operation's frames are compared.
        rig->takeSent();

        if (words[0] == QLatin1String("fetch")) {
            QVERIFY(page->fetchProgram(program));
        } else if (words[0] == QLatin1String("recall")) {
            words[1] == QLatin1String("preset") ? selectPreset(program) : selectUser(program);
            QTest::mouseClick(button("btn_reload"), Qt::LeftButton);
        } else if (words[0].startsWith(QLatin1String("delete-all"))) {
            QTest::mouseClick(button("btn_delete_all"), Qt::LeftButton);
        } else if (words[0].startsWith(QLatin1String("delete"))) {
            selectUser(program);
            QTest::mouseClick(button("btn_deleta_a"), Qt::LeftButton);
        } else if (words[0] == QLatin1String("refresh")) {
            words[1] == QLatin1String("preset") ? selectPreset(31) : selectUser(1);
            QTest::mouseClick(button("btn_ref"), Qt::LeftButton);
        }
        QCOMPARE(rig->takeSent(), frames);
        // Each operation, finished or declined, returns the busy value to 0.
        QCOMPARE(rig->model()->getUiBusy(), 0);

        if (words[0].startsWith(QLatin1String("delete"))) {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].icon, QMessageBox::Warning);
            QCOMPARE(boxes[0].title, QStringLiteral("删除"));
            QCOMPARE(boxes[0].text, words[0] == QLatin1String("delete-all-no") ? QStringLiteral("删除全部程式?")
                                                                                : QStringLiteral("你想删除程式?"));
            QCOMPARE(boxes[0].buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(boxes[0].buttonTexts.value(QMessageBox::Yes), QStringLiteral("是"));
            QCOMPARE(boxes[0].buttonTexts.value(QMessageBox::No), QStringLiteral("否"));
        }
    }

    void deleteAllRereadsEveryUserProgram()
    {
        QList<int> busy;
        ScopedMessageHandler handler([](const MessageRequest&) { return QMessageBox::Yes; });
        // Replaces the responder for this test only, to log the busy value seen by each of the 60
        // messages.
        rig->engine().answerWith(dynamic_cast<CRemoteDevice*>(rig->model()), [&](const PostedMessage& m) {
            busy << rig->model()->getUiBusy();
            return answer(m);
        });
        selectUser(12);
        QTest::mouseClick(button("btn_delete_all"), Qt::LeftButton);

        QStringList expected;
        for (int p = 1; p <= 30; ++p)
            expected << framesFor(0xf4, {p}) << framesFor(0xf6, {p});
        QCOMPARE(rig->takeSent(), expected);
        QCOMPARE(busy, QList<int>(60, 100));
        QCOMPARE(rig->model()->getUiBusy(), 0);
        // The selection returns to the first row after the whole table is re-read.
        QCOMPARE(userTable()->currentRow(), 0);
    }

    // The name bytes of the store command: GBK, cut before a character that
    // would not fit whole, padded with blanks to 15.
    void storeUnderName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("nameBytes");
        const QString blank = QStringLiteral(" 20");
        // "Hall" fills 4 bytes, and 11 blanks make 15.
        QTest::newRow("ascii") << "Hall" << "48 61 6c 6c" + blank.repeated(11);
        // Fifteen " 20" pieces with the leading space dropped, so the whole name is blanks.
        QTest::newRow("empty") << "" << QString(blank.repeated(15)).mid(1);
        QTest::newRow("fifteen ascii") << "ABCDEFGHIJKLMNO" << "41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f";
        QTest::newRow("two-byte characters") << "中文" << "d6 d0 ce c4" + blank.repeated(11);
        // 1 + 7 × 2 = 15 bytes, so nothing is cut or padded.
        QTest::newRow("fits exactly") << "A中中中中中中中" << "41" + QStringLiteral(" d6 d0").repeated(7);
        // 2 + 6 × 2 = 14 bytes. A seventh character would need 16, so it is dropped and one blank
        // pads to 15.
        QTest::newRow("cut on a boundary") << "AB中中中中中中中" << "41 42" + QStringLiteral(" d6 d0").repeated(6) + blank;
        // Seven characters fill 14 bytes, and the eighth cannot fit whole, so one blank follows.
        QTest::newRow("fifteen two-byte characters") << QString(15, QChar(0x4E2D))
                                                     << QStringLiteral("d6 d0 ").repeated(7) + "20";
    }

    void storeUnderName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, nameBytes);
        selectUser(5);
        rig->takeSent();
        QString offered;
        answerNameDialog(typed, true, &offered);
        QTest::mouseClick(button("btn_save"), Qt::LeftButton);
        // A program never read offers the page's starting name.
        QCOMPARE(offered, QStringLiteral("Preset "));
        // The store frame carries program 5 and the 15 name bytes, then the name is re-read.
        QCOMPARE(rig->takeSent(), (QStringList{"f2: 05 " + nameBytes, "f6: 05"}));
        // The re-read name shows in the table.
        QTRY_COMPARE(userCell(4, 2), QStringLiteral("Prog           "));
    }

    void storeOffersLastNameAndCancelSendsNothing()
    {
        giveInfo(33, 1, "PRESET 03");
        selectPreset(33);
        rig->takeSent();
        QString offered;
        answerNameDialog(QStringLiteral("changed"), false, &offered);
        QTest::mouseClick(button("btn_save"), Qt::LeftButton);
        // The offered name keeps the blanks the information reply padded it with.
        QCOMPARE(offered, QStringLiteral("PRESET 03      "));
        // Cancelling the dialog sends neither the store nor the re-read.
        QCOMPARE(rig->takeSent(), QStringList{});
    }

    // Information replies: the name is the reply's text after its first two
    // bytes, up to a zero byte; blanks stay.
    void namesFromInformation_data()
    {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("inUse");
        QTest::addColumn<QByteArray>("nameBytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("flagShown");
        QTest::newRow("ascii") << 7 << 1 << QByteArray("Party Hall") << "Party Hall     " << "Party Hall     "
                               << true;
        QTest::newRow("gbk") << 8 << 1 << QByteArray("\xd6\xd0\xce\xc4 KTV") << "中文 KTV       "
                             << "中文 KTV       " << true;
        QTest::newRow("not in use") << 9 << 0 << QByteArray("Old") << "" << "" << false;
        // A use byte of 2 keeps the name but leaves the user cell empty and shows no flag.
        QTest::newRow("use byte other than 1") << 11 << 2 << QByteArray("Odd") << "Odd            " << ""
                                               << false;
        // The name stops at the zero byte, so "cd" is never shown.
        QTest::newRow("zero ends the name") << 10 << 1 << QByteArray("Ab\0cd", 5) << "Ab" << "Ab" << true;
        QTest::newRow("preset whatever the use byte") << 33 << 2 << QByteArray("PRESET 03")
                                                      << "PRESET 03      " << "PRESET 03      " << false;
        QTest::newRow("current settings") << 0 << 1 << QByteArray("Now") << "" << "" << false;
    }

    void namesFromInformation()
    {
        QFETCH(int, program);
        QFETCH(int, inUse);
        QFETCH(QByteArray, nameBytes);
        QFETCH(QString, name);
        QFETCH(QString, cell);
        QFETCH(bool, flagShown);
        // Gives row 0 a known name so the program 0 row can prove it changed nothing.
        giveInfo(1, 1, "Before");   // program 0 changes no row
        g_pTop->replyArrived = 0;
        giveInfo(program, inUse, nameBytes);
        // Each information refresh sets the top-level reply flag to 100, starting from the 0 set
        // just before.
        QCOMPARE(int(g_pTop->replyArrived), 100);
        QCOMPARE(page->programInUse(program), inUse != 0);
        // programName is compared without trailing blanks, while the cell and dialog keep them.
        QCOMPARE(page->programName(program), QString(name).remove(QRegularExpression(QStringLiteral(" +$"))));

        if (program == 0) {
            QCOMPARE(userTable()->item(0, 2)->text(), QStringLiteral("Before         "));
            return;
        }
        if (program <= 30) {
            QCOMPARE(userTable()->item(program - 1, 2)->text(), cell);
            // Column 1 holds an icon only for user programs whose use byte is 1.
            QCOMPARE(!userTable()->item(program - 1, 1)->icon().isNull(), flagShown);
            selectUser(program);
        } else {
            QCOMPARE(presetTable()->item(program - 31, 1)->text(), cell);
            selectPreset(program);
        }
        // The store dialog offers the name with its blanks.
        QString offered;
        answerNameDialog(QString(), false, &offered);
        QTest::mouseClick(button("btn_save"), Qt::LeftButton);
        QCOMPARE(offered, name);
    }

    // The program image: published when all five parts of program 0 came,
    // never from a part 4 alone, never with wrong end markers.
    void publication_data()
    {
        QTest::addColumn<QList<int>>("silent");
        QTest::addColumn<int>("marker1");
        QTest::addColumn<int>("marker2");
        QTest::addColumn<bool>("fetched");
        QTest::addColumn<QStringList>("refreshes");
        QTest::newRow("all five parts") << QList<int>{} << 0xA5 << 0x5A << true << QStringList{"225,0,0"};
        QTest::newRow("part 4 without the others") << QList<int>{0, 1, 2, 3} << 0xA5 << 0x5A << false
                                                   << QStringList{};
        // Swapped markers still complete the fetch but give refresh 227 with the marker values
        // 0x5A = 90 and 0xA5 = 165, and nothing is published.
        QTest::newRow("wrong markers") << QList<int>{} << 0x5A << 0xA5 << true << QStringList{"227,90,165"};
    }

    void publication()
    {
        QFETCH(QList<int>, silent);
        QFETCH(int, marker1);
        QFETCH(int, marker2);
        QFETCH(bool, fetched);
        QFETCH(QStringList, refreshes);

        // An earlier program 0 is the current image; its parts stay in the store.
        programs[0] = programBlock(1);
        // Publishes programBlock(1) first, so each row can check whether the second fetch replaced
        // it.
        QVERIFY(page->fetchProgram(0));
        QCOMPARE(imageBytes(g_programImage), programs[0]);
        observer->clear();

        programs[0] = programBlock(2, quint8(marker1), quint8(marker2));
        // Silencing parts 0..3 leaves only part 4 answering, so the fetch fails without
        // publishing.
        silentParts = QSet<int>(silent.begin(), silent.end());
        QCOMPARE(page->fetchProgram(0), fetched);
        QCOMPARE(imageRefreshes(), refreshes);
        // Only a "225,0,0" refresh replaces the image. Otherwise the first fetch's block must
        // still be current.
        QCOMPARE(imageBytes(g_programImage), refreshes == QStringList{"225,0,0"} ? programs[0] : programBlock(1));
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    void recallPublishesTheRecalledProgram()
    {
        programs[33] = programBlock(33);
        selectPreset(33);
        QTest::mouseClick(button("btn_reload"), Qt::LeftButton);
        QCOMPARE(imageRefreshes(), QStringList{"225,0,0"});
        QCOMPARE(imageBytes(g_programImage), programs[33]);
        // The page's own store also holds the recalled program.
        QCOMPARE(page->storedProgram(33), programs[33]);
        // The recall command goes out while the recall still holds the busy value.
        QCOMPARE(busyAtRecall, QList<int>{100});
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    // A recall whose last part never came must not make a later program the
    // current one.
    void unfinishedRecallPublishesNothingLater()
    {
        // Only the last part goes unanswered, so the recall never completes.
        silentParts = {4};
        selectPreset(33);
        QTest::mouseClick(button("btn_reload"), Qt::LeftButton);
        QCOMPARE(imageRefreshes(), QStringList{});
        QCOMPARE(rig->model()->getUiBusy(), 0);

        // Program 5 read later (for a file, say).
        silentParts.clear();
        QVERIFY(page->fetchProgram(5));
        QCOMPARE(imageRefreshes(), QStringList{});
        // Still the default image set in init: neither the broken recall nor the later fetch
        // published.
        QCOMPARE(imageBytes(g_programImage), imageBytes(ProgramImage()));
    }

    void busyValueNests()
    {
        // Inside an operation that holds the busy value, a fetch gives it back.
        rig->model()->setUiBusy(100);
        // A fetch started at busy 100 leaves it at 100 instead of clearing it.
        QVERIFY(page->fetchProgram(0));
        QCOMPARE(rig->model()->getUiBusy(), 100);
        rig->model()->setUiBusy(0);
        QVERIFY(page->fetchProgram(0));
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    // Part replies land in 64-byte slots 5 * program + part; numbers above
    // the page's store are taken as its last program and part.
    void storeLayout()
    {
        for (int i = 0; i < PROGRAM_PART_SIZE; ++i) {
            // Program 47 part 1 gets bytes 1..64, and program 4 part 2 is all 0x33.
            rig->model()->setProgramPartByte(47, 1, quint8(i), quint8(i + 1));
            rig->model()->setProgramPartByte(4, 2, quint8(i), quint8(0x33));
        }
        rig->broadcastFromWorker(REFRESH_PROGRAM_PART, 4, 2);
        // Part 2 is slot 5 × 4 + 2 = 22, at offset 2 × 64 = 128 within program 4.
        QCOMPARE(page->storedProgram(4).mid(128, 64), QByteArray(64, '\x33'));
        // The model has no part 7: the slot it names (block 4, bytes 128..191) gets blanks.
        rig->broadcastFromWorker(REFRESH_PROGRAM_PART, 3, 7);
        QCOMPARE(page->storedProgram(4).mid(128, 64), QByteArray(64, ' '));
        QVERIFY(page->partArrived(3, 7));

        // Program 60 is beyond the store and is treated as program 47.
        rig->broadcastFromWorker(REFRESH_PROGRAM_PART, 60, 1);
        QVERIFY(page->partArrived(47, 1));
        QVERIFY(!page->partArrived(60, 1));
        QCOMPARE(quint8(page->storedProgram(47).at(64)), quint8(1));
        // Offset 64 starts part 1. Byte 127 is i = 63, which holds 64.
        QCOMPARE(quint8(page->storedProgram(47).at(127)), quint8(64));
        QCOMPARE(imageRefreshes(), QStringList{});
    }

    void writeProgramToUnit_data()
    {
        QTest::addColumn<bool>("acked");
        QTest::addColumn<int>("framesSent");
        QTest::newRow("every part acknowledged") << true << 5;
        QTest::newRow("first part not acknowledged") << false << 1;
    }

    void writeProgramToUnit()
    {
        QFETCH(bool, acked);
        QFETCH(int, framesSent);
        ackWrites = acked;
        rig->takeSent();
        const QByteArray block = programBlock(9);
        // Program 12 goes out as "0c" in each frame's payload.
        QCOMPARE(page->writeProgramToUnit(reinterpret_cast<const quint8*>(block.constData()), 12), acked);
        const QStringList sent = rig->takeSent();
        QCOMPARE(sent.size(), framesSent);
        for (int part = 0; part < framesSent; ++part)
            QCOMPARE(sent[part], QStringLiteral("f0: 0c %1 ").arg(part, 2, 16, QLatin1Char('0'))
                                     + hex(block.mid(part * 64, 64)));
        // With no acknowledgement, the write stops after one frame and counts no parts written.
        QCOMPARE(page->writtenPartCount(), acked ? 5 : 0);
    }

    // Which buttons the tick shows: user programs not in use cannot be
    // recalled, deleted, saved or listed; presets cannot be deleted.
    void tickShowsButtons_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("program");
        QTest::addColumn<QStringList>("hidden");
        const QStringList fourButtons{"btn_reload", "btn_deleta_a", "btn_savefile", "btn_outtext"};
        QTest::newRow("user program in use") << 0 << 2 << QStringList{};
        QTest::newRow("user program not in use") << 0 << 3 << fourButtons;
        QTest::newRow("preset tab") << 1 << 33 << QStringList{"btn_deleta_a", "btn_delete_all"};
    }

    void tickShowsButtons()
    {
        QFETCH(int, tab);
        QFETCH(int, program);
        QFETCH(QStringList, hidden);
        // Program 2 is in use and program 3 is not, so the rows can tell the two apart.
        giveInfo(2, 1, "Two");
        giveInfo(3, 0, QByteArray());
        tab == 0 ? selectUser(program) : selectPreset(program);
        rig->tick();
        // Checks every button in the group both ways, so an unexpected hidden button fails just as
        // a missing one does.
        for (QPushButton* b : find<QGroupBox>("groupBox_prog")->findChildren<QPushButton*>())
            QVERIFY2(b->isHidden() == hidden.contains(b->objectName()), qPrintable(b->objectName()));
    }

    void lockCoverFollowsProgramLock()
    {
        QWidget* cover = find("THR_prog");
        // Status byte 0 carries the lock kind, and the cover shows only for the program lock.
        rig->model()->setStatusValue(0, quint8(LOCK_PROGRAM));
        rig->broadcastFromWorker(REFRESH_STATUS);
        QVERIFY(cover->isVisible());
        rig->model()->setStatusValue(0, quint8(LOCK_MIC_VOL));
        rig->broadcastFromWorker(REFRESH_STATUS);
        QVERIFY(cover->isHidden());
    }

    void offlineButtonsDoNothing()
    {
        rig->setOnline(false);
        int boxes = 0;
        ScopedMessageHandler handler([&](const MessageRequest&) {
            ++boxes;
            return QMessageBox::Yes;
        });
        // A dialog that opens anyway is counted and closed, so the test fails
        // instead of hanging.
        int dialogs = 0;
        QTimer guard;
        connect(&guard, &QTimer::timeout, this, [&dialogs] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++dialogs;
                modal->close();
            }
        });
        // Polls every 20 ms while the clicks run on this thread.
        guard.start(20);
        for (const char* name : {"btn_reload", "btn_save", "btn_deleta_a", "btn_delete_all", "btn_ref"}) {
            for (int tab : {0, 1}) {
                tabs()->setCurrentIndex(tab);
                // Each of the five buttons is clicked on both tabs, ten clicks in all, and none
                // may post a frame, ask a question or change the busy value.
                button(name)->click();
            }
        }
        QCOMPARE(boxes, 0);
        QCOMPARE(dialogs, 0);
        QCOMPARE(rig->takeSent(), QStringList{});
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }
};

// Generates main(), which creates the application and runs every private slot of TestFormProg.
QTEST_MAIN(TestFormProg)
#include "test_formprog.moc"
