/*
 * Drives the program page's save, load and text-export buttons against a PageRig whose remote
 * model gets its replies from answer(), while file dialogs and message boxes are answered from
 * queues the test fills. Each test picks a tab and row with select(), queues a path in fileAnswers
 * and clicks a button. It then checks the dialog requests, the message-box texts, the bytes on
 * disk and the frame texts the rig recorded. programBlock gives every program distinct contents,
 * so a file or frame holding another program's bytes fails the comparison. init builds a fresh
 * rig, handlers and page for each test, and cleanup tears them down in reverse.
 */
#include <QtTest>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <map>
#include <memory>

#include <cerrno>
#include <sys/stat.h>

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/remotedevice.h"
#include "hangguard.h"
#include "pagerig.h"
#include "programs/formprog.h"
#include "device/programimage.h"
#include "programs/programtext.h"
#include "pages/filedialog.h"
#include "pages/messagebox.h"
#include "shell/startup.h"

namespace {

// Program p of the tests' unit: byte i is (i * 3 + p) & 0xFF, in use, with
// its end markers.
QByteArray programBlock(int p)
{
    QByteArray block(PROGRAM_IMAGE_SIZE, '\0');
    for (int i = 0; i < block.size(); ++i)
        block[i] = char((i * 3 + p) & 0xFF);
    block[ProgramImage::inUse] = 1;
    block[ProgramImage::endMarker1] = char(0xA5);
    block[ProgramImage::endMarker2] = char(0x5A);
    return block;
}

// Concatenates programs first to last inclusive, in order; the tests use programBlocks(1, 30) for
// all user programs and programBlocks(31, 45) for all presets.
QByteArray programBlocks(int first, int last)
{
    QByteArray out;
    for (int p = first; p <= last; ++p)
        out += programBlock(p);
    return out;
}

// Returns the text "(missing)" when the file cannot be opened, so an absent file never compares
// equal to expected contents.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// True only when the open succeeds and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Builds the frame texts a write of block to program should produce, one per part: "f0: ", program
// and part as two-digit hex, then that part's bytes as spaced hex; program 5 part 0 starts "f0: 05
// 00 ".
QStringList writeFrames(int program, const QByteArray& block)
{
    QStringList out;
    for (int part = 0; part < PROGRAM_PART_COUNT; ++part)
        out << QStringLiteral("f0: %1 %2 ").arg(program, 2, 16, QLatin1Char('0')).arg(part, 2, 16, QLatin1Char('0'))
                   + QString::fromLatin1(block.mid(part * PROGRAM_PART_SIZE, PROGRAM_PART_SIZE).toHex(' '));
    return out;
}

} // namespace

// The program page's files and text listing against the real model, whose
// program replies come from a small unit in the test.
class TestProgramFiles : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<FormProg> page;
    QTemporaryDir dir;
    bool silent = false;      // the unit answers no read
    // When false, write-part requests get no reply at all, as loadNotAcknowledged needs.
    bool ackWrites = true;
    QList<FileAnswer> fileAnswers; // what the next file dialogs answer, in turn
    // Every file dialog the page asked for, in order.
    QList<FileRequest> fileRequests;
    // Every message box shown; each is answered Ok.
    QList<MessageRequest> boxes;
    std::unique_ptr<ScopedFileHandler> files;
    std::unique_ptr<ScopedMessageHandler> messages;

    // Replies as the unit would here: the program number comes from the first payload byte, or 0
    // for an empty payload. std::nullopt means no reply, and an empty array means an empty reply.
    std::optional<QByteArray> answer(const PostedMessage& m)
    {
        const int program = m.payload.isEmpty() ? 0 : quint8(m.payload.at(0));
        switch (m.cmd) {
        case CMD_READ_PROGRAM_PART: {
            if (silent)
                return std::nullopt;
            // A read of part N of program P echoes the two request bytes and returns bytes N *
            // PROGRAM_PART_SIZE onward of programBlock(P), so a complete save reproduces
            // programBlock exactly.
            const int part = quint8(m.payload.at(1));
            return m.payload.left(2) + programBlock(program).mid(part * PROGRAM_PART_SIZE, PROGRAM_PART_SIZE);
        }
        case CMD_WRITE_PROGRAM_PART:
            return ackWrites ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
        case CMD_READ_PROGRAM_INFO:
            // The info reply is the program byte, a byte of 1, and "Prog" padded with spaces to
            // 15.
            return m.payload.left(1) + QByteArray(1, '\1') + QByteArray("Prog").leftJustified(15, ' ');
        default:
            return QByteArray();
        }
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QPushButton* button(const char* name) const { return requireChild<QPushButton>(page.get(), name); }
    // Tab 0 holds the user table and tab 1 the presets; in these tests user row r is program r + 1
    // and preset row r is program r + 31, so select(true, 2) picks program 33.
    void select(bool preset, int row)
    {
        requireChild<QTabWidget>(page.get(), "tabWidget")->setCurrentIndex(preset ? 1 : 0);
        requireChild<QTableWidget>(page.get(), preset ? "effectwidget" : "progwidget")->selectRow(row);
    }
    // Joins each box as "title: text", the form the expected lists use.
    QStringList boxTexts() const
    {
        QStringList out;
        for (const MessageRequest& b : boxes)
            out << b.title + QStringLiteral(": ") + b.text;
        return out;
    }
    // The frames sent, without the name requests of the refilled tables.
    QStringList sentWithoutInfo()
    {
        QStringList out;
        for (const QString& f : rig->takeSent())
            if (!f.startsWith(QLatin1String("f6:")))
                out << f;
        return out;
    }

private slots:
    void initTestCase()
    {
        kdsp::prepareStartup();
        // Every path the tests use lies inside this temporary directory.
        QVERIFY(dir.isValid());
    }

    void init()
    {
        rig = std::make_unique<PageRig>();
        silent = false;
        ackWrites = true;
        fileAnswers.clear();
        fileRequests.clear();
        boxes.clear();
        auto* remote = dynamic_cast<CRemoteDevice*>(rig->model());
        QVERIFY(remote);
        // From here on, replies for the remote model come from answer(); cleanup clears the hook
        // again.
        rig->engine().answerWith(remote, [this](const PostedMessage& m) { return answer(m); });
        // An empty queue makes the dialog return an empty path, which the page takes as cancel, as
        // cancelledOrOffline relies on.
        files = std::make_unique<ScopedFileHandler>([this](const FileRequest& r) {
            fileRequests << r;
            return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
        });
        messages = std::make_unique<ScopedMessageHandler>([this](const MessageRequest& r) {
            boxes << r;
            return QMessageBox::Ok;
        });
        page = std::make_unique<FormProg>();
        page->show();
        // Each test starts with the busy count at zero, and several tests check that it is back at
        // zero afterwards.
        rig->model()->setUiBusy(0);
    }

    void cleanup()
    {
        // Teardown runs in reverse of init: the page goes first while the handlers and rig still
        // exist, and the engine hook is cleared before the rig is destroyed.
        page.reset();
        messages.reset();
        files.reset();
        rig->engine().answerWith(nullptr, nullptr);
        rig.reset();
    }

    // The file's kind follows its name; every save reads the programs first.
    void save_data()
    {
        QTest::addColumn<bool>("preset");
        QTest::addColumn<QString>("name");
        // The exact filter string the save dialog must be given.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("one user program") << false << "a.sgf"
                                          << "单个预置文件(*.sgf);;全部预置文件 (*.agf)" << programBlock(4);
        QTest::newRow("all user programs") << false << "a.agf"
                                           << "单个预置文件(*.sgf);;全部预置文件 (*.agf)" << programBlocks(1, 30);
        // An upper-case ".SGF" is not taken as a single-program name, so the file holds all thirty
        // user programs.
        QTest::newRow("capitals mean all") << false << "b.SGF"
                                           << "单个预置文件(*.sgf);;全部预置文件 (*.agf)" << programBlocks(1, 30);
        // Only the file name's own suffix counts; a ".sgf" in the folder name still saves all
        // programs.
        QTest::newRow(".sgf in a folder name") << false << "x.sgf.d/c.bin"
                                               << "单个预置文件(*.sgf);;全部预置文件 (*.agf)" << programBlocks(1, 30);
        QTest::newRow("one preset") << true << "a.sef"
                                    << "单个预置文件 (*.sef);;全部预置文件 (*.aef)" << programBlock(33);
        QTest::newRow("all presets") << true << "a.aef"
                                     << "单个预置文件 (*.sef);;全部预置文件 (*.aef)" << programBlocks(31, 45);
    }

    void save()
    {
        QFETCH(bool, preset);
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QByteArray, content);
        // Creates the subfolder the folder-name row needs; for the other rows this is the
        // temporary directory itself.
        QDir(dir.path()).mkpath(QFileInfo(path(name)).path());
        // Selects program 33 on the preset tab or program 4 on the user tab, matching
        // programBlock(33) and programBlock(4) in the single-program rows.
        select(preset, preset ? 2 : 3);
        fileAnswers << path(name);
        QTest::mouseClick(button("btn_savefile"), Qt::LeftButton);

        QCOMPARE(fileRequests.size(), 1);
        QCOMPARE(fileRequests[0].mode, FileRequest::Save);
        QCOMPARE(fileRequests[0].filter, filter);
        QCOMPARE(boxTexts(), QStringList());
        // The file must equal the bytes answer() served, so every part of every program was read
        // and written in order.
        QCOMPARE(readFile(path(name)), content);
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    // A typed name without a suffix is saved as the kind chosen in the dialog.
    void saveTypedWithoutSuffix_data()
    {
        QTest::addColumn<bool>("preset");
        QTest::addColumn<QString>("filter"); // selected in the dialog; empty: its first
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("content");

        QTest::newRow("one user program") << false << QString() << "prog.sgf" << programBlock(4);
        QTest::newRow("all user programs") << false << "全部预置文件 (*.agf)" << "prog.agf" << programBlocks(1, 30);
        QTest::newRow("one preset") << true << QString() << "prog.sef" << programBlock(33);
        QTest::newRow("all presets") << true << "全部预置文件 (*.aef)" << "prog.aef" << programBlocks(31, 45);
    }
    void saveTypedWithoutSuffix()
    {
        QFETCH(bool, preset);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QFETCH(QByteArray, content);
        select(preset, preset ? 2 : 3);
        // The answer carries both the typed path and the filter chosen in the dialog.
        fileAnswers << FileAnswer(path("prog"), filter);
        QTest::mouseClick(button("btn_savefile"), Qt::LeftButton);

        QCOMPARE(boxTexts(), QStringList());
        // The suffix-less name itself must not be created alongside the saved file.
        QVERIFY(!QFile::exists(path("prog")));
        QCOMPARE(readFile(path(saved)), content);
    }

    // A save replaces the chosen file only with every program read whole.
    void saveFailures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("silentUnit");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("fetched");

        // This case saves over old.sgf itself, so the read error must leave its old contents in
        // place.
        QTest::newRow("unit silent") << "old.sgf" << true << QStringList{"读参数: 读参数出错"} << true;
        // The write failure is expected to be reported with no frame sent at all, so no program is
        // read first.
        QTest::newRow("no such folder") << "none/x.sgf" << false
                                        << QStringList{"Write File: Cannot write file %1: "} << false;
    }

    void saveFailures()
    {
        QFETCH(QString, name);
        QFETCH(bool, silentUnit);
        QFETCH(QStringList, texts);
        QFETCH(bool, fetched);
        // Both cases start with an existing old.sgf, so each can check that it survives.
        QVERIFY(writeFile(path("old.sgf"), "old program"));
        silent = silentUnit;
        select(false, 0);
        fileAnswers << path(name);
        QTest::mouseClick(button("btn_savefile"), Qt::LeftButton);

        QCOMPARE(boxes.size(), 1);
        QString text = texts.at(0);
        // The expected write-error text embeds the chosen path, and only its start is compared
        // because the system's reason follows.
        if (text.contains(QLatin1String("%1")))
            text = text.arg(path(name));
        QVERIFY2(boxTexts().at(0).startsWith(text), qPrintable(boxTexts().at(0)));
        QCOMPARE(readFile(path("old.sgf")), QByteArray("old program"));
        // Exactly one file name in the directory contains "old.sgf", so the failed save leaves no
        // second file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("old.sgf")).size(), 1);
        // Frames were sent only when the save got as far as reading the unit.
        QCOMPARE(!rig->takeSent().isEmpty(), fetched);
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    void loadOne_data()
    {
        QTest::addColumn<bool>("preset");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("program");

        // The selected row's program, whatever the file was saved from.
        QTest::newRow("user program 8") << false << "one.sgf" << 8;
        // Row 1 of the preset tab is program 32.
        QTest::newRow("preset 2") << true << "one.sef" << 32;
    }

    void loadOne()
    {
        QFETCH(bool, preset);
        QFETCH(QString, name);
        QFETCH(int, program);
        QVERIFY(writeFile(path(name), programBlock(17)));
        select(preset, preset ? program - 31 : program - 1);
        fileAnswers << path(name);
        QTest::mouseClick(button("btn_openfile"), Qt::LeftButton);

        QCOMPARE(fileRequests.at(0).mode, FileRequest::Open);
        QCOMPARE(boxTexts(), QStringList());
        // The selected program gets every part of the file's block, then two "f6:" name requests
        // for it.
        QCOMPARE(rig->takeSent(), writeFrames(program, programBlock(17))
                                      << QStringLiteral("f6: %1").arg(program, 2, 16, QLatin1Char('0'))
                                      << QStringLiteral("f6: %1").arg(program, 2, 16, QLatin1Char('0')));
    }

    void loadAllPresets()
    {
        // Fifteen preset blocks, programs 31 to 45.
        QByteArray file = programBlocks(31, 45);
        file[2 * PROGRAM_IMAGE_SIZE] = 0; // a preset block is written even when not in use
        QVERIFY(writeFile(path("all.aef"), file));
        select(true, 0);
        fileAnswers << path("all.aef");
        QTest::mouseClick(button("btn_openfile"), Qt::LeftButton);

        QStringList expected;
        for (int p = 31; p <= 45; ++p)
            expected << writeFrames(p, file.mid((p - 31) * PROGRAM_IMAGE_SIZE, PROGRAM_IMAGE_SIZE));
        // Name requests are dropped, so their number is not checked here.
        QCOMPARE(sentWithoutInfo(), expected);
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    // Nothing of a file that is not one of ours reaches the unit.
    void loadRejected_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");

        QByteArray badMarkers = programBlocks(1, 30);
        // Block index 5 (program 6) loses its second end marker; a bad block anywhere must reject
        // the whole file.
        badMarkers[5 * PROGRAM_IMAGE_SIZE + ProgramImage::endMarker2] = 0;
        // One byte short of a block.
        QTest::newRow("short single") << "s.sgf" << programBlock(1).left(319);
        // One byte over a block.
        QTest::newRow("long single") << "l.sgf" << programBlock(1) + 'x';
        // A correct single block is still refused under an upper-case ".SGF" name.
        QTest::newRow("single under capitals") << "c.SGF" << programBlock(1);
        // One block short of the thirty user programs.
        QTest::newRow("short collection") << "s.agf" << programBlocks(1, 29);
        QTest::newRow("bad markers in block 6") << "m.agf" << badMarkers;
        QTest::newRow("empty") << "e.sgf" << QByteArray();
    }

    void loadRejected()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QVERIFY(writeFile(path(name), content));
        // User row 2 is program 3, which must receive nothing.
        select(false, 2);
        fileAnswers << path(name);
        QTest::mouseClick(button("btn_openfile"), Qt::LeftButton);

        // Every bad file gives the same single box and sends no frame at all.
        QCOMPARE(boxTexts(), QStringList{"读文件: 文件错误."});
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // Only a regular file is read; a FIFO is refused at once, not waited on.
    void loadUnreadable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");

        // A missing file reports the system's text for ENOENT.
        QTest::newRow("missing") << "missing" << qt_error_string(ENOENT);
        QTest::newRow("FIFO") << "fifo" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file";
    }
    void loadUnreadable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString name = path(kind + ".sgf");
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(kind + ".sgf"));
        select(false, 2);
        fileAnswers << name;
        {
            // The click must complete without HangGuard having fired for this path.
            HangGuard guard(name);
            QTest::mouseClick(button("btn_openfile"), Qt::LeftButton);
            QVERIFY(!HangGuard::fired());
        }
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Read File"));
        // All three kinds give "Cannot read file <path>: <reason>." under the title "Read File".
        QCOMPARE(boxes[0].text, QStringLiteral("Cannot read file %1: %2.").arg(name, reason));
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // A program the unit did not take is named, not passed over as loaded.
    void loadNotAcknowledged()
    {
        QVERIFY(writeFile(path("n.sgf"), programBlock(9)));
        // Writes get no reply from here on.
        ackWrites = false;
        // User row 4 is program 5.
        select(false, 4);
        fileAnswers << path("n.sgf");
        QTest::mouseClick(button("btn_openfile"), Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"下载: 用户程式 5 未能写入机器."});
        const QString first = writeFrames(5, programBlock(9)).first();
        // Only the first part goes out, twice, and none of the rest; the two name requests follow
        // as after a normal load.
        QCOMPARE(rig->takeSent(), (QStringList{first, first, "f6: 05", "f6: 05"}));
    }

    void cancelledOrOffline()
    {
        // With no answers queued, every dialog returns an empty path: each button asks once, shows
        // nothing and sends nothing.
        for (const char* name : {"btn_savefile", "btn_openfile", "btn_outtext"})
            QTest::mouseClick(button(name), Qt::LeftButton);
        QCOMPARE(fileRequests.size(), 3);
        QCOMPARE(boxes.size(), 0);
        QCOMPARE(rig->takeSent(), QStringList());

        // Offline, save and open return before asking for a file (the request count stays 3), and
        // neither shows a box.
        rig->setOnline(false);
        // These queued paths are never taken.
        fileAnswers << path("never.sgf") << path("never.sgf") << path("never.txt");
        for (const char* name : {"btn_savefile", "btn_openfile"})
            QTest::mouseClick(button(name), Qt::LeftButton);
        QCOMPARE(fileRequests.size(), 3);
        // Text export offline shows the one box and asks for no file either.
        QTest::mouseClick(button("btn_outtext"), Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"保存: 在连机状态下，才能使用此功能."});
        QCOMPARE(fileRequests.size(), 3);
    }

    // The listing of the selected program, read afresh; ".txt" and ".xls"
    // get the same bytes.
    void textExport()
    {
        // Preset row 4 is program 35, which is 0x23 in the frames.
        select(true, 4);
        fileAnswers << path("p.txt") << path("p.xls");
        // The first click is answered with the .txt path and the second with the .xls path.
        QTest::mouseClick(button("btn_outtext"), Qt::LeftButton);
        QTest::mouseClick(button("btn_outtext"), Qt::LeftButton);
        QCOMPARE(fileRequests.at(0).filter, QStringLiteral("效果文本文件 (*.txt);;效果Excel文件(*.xls)"));
        QCOMPARE(boxTexts(), QStringList());
        // The expected listing comes from ProgramText::listingBytes over the same block answer()
        // serves for program 35.
        const QByteArray expected = ProgramText::listingBytes(
            ProgramImage::fromBytes(reinterpret_cast<const quint8*>(programBlock(35).constData())));
        QCOMPARE(readFile(path("p.txt")), expected);
        QCOMPARE(readFile(path("p.xls")), expected);
        QStringList fetches;
        // Each export reads all five parts again; nothing is reused between the two clicks.
        for (int part = 0; part < 5; ++part)
            fetches << QStringLiteral("f1: 23 0%1").arg(part);
        QCOMPARE(rig->takeSent(), fetches + fetches);
    }

    void textExportReadError()
    {
        QVERIFY(writeFile(path("keep.txt"), "old listing"));
        // No read is answered, so the export cannot get the program.
        silent = true;
        select(false, 0);
        fileAnswers << path("keep.txt");
        QTest::mouseClick(button("btn_outtext"), Qt::LeftButton);
        QCOMPARE(boxTexts(), QStringList{"读参数: 读参数出错"});
        // The existing file keeps its contents when the read fails.
        QCOMPARE(readFile(path("keep.txt")), QByteArray("old listing"));
    }
};

QTEST_MAIN(TestProgramFiles)
#include "test_programfiles.moc"
