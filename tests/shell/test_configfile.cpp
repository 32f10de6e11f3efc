/*
 * Tests the reader of config.txt, which turns the file in the current directory into keyed text
 * entries that value() returns, null for a key it never read. Each case gets a fresh temporary
 * directory from init, writes the file with writeConfig, constructs a CConfigFile and queries it;
 * cleanup restores the old directory. The rows check the entry format, the caps named by
 * kMaxLinesPastEnd, kMaxTextLength, kMaxKeys and kMaxReadLength, the early stop once title and
 * about text are known, and peak memory. They also check the message boxes for a missing or
 * unreadable file, caught by ScopedMessageHandler so none blocks.
 */
#include <QtTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "hangguard.h"
#include "shell/configfile.h"
#include "pages/messagebox.h"

// config.txt is read from the current directory: every case runs in a fresh temporary one.
class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        // Saved so cleanup can leave the temporary directory before it is deleted.
        m_previousDir = QDir::currentPath();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        // CConfigFile opens the relative name config.txt, so moving here makes each case see only
        // the file it wrote.
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        // Restored first: resetting m_dir removes the directory, which must no longer be the
        // current one.
        QDir::setCurrent(m_previousDir);
        m_dir.reset();
    }

    void parsing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        // A null QString means the key is absent; an empty one means the key exists with empty
        // text.
        QTest::addColumn<QString>("expected"); // null: the key is absent

        // The number after the key counts text lines; with 1 only the first word after the count
        // is kept, so "My Editor" gives "My".
        QTest::newRow("count 1 keeps one word") << QByteArray("Title 1 My Editor\n") << "Title" << "My";
        QTest::newRow("count 1 without word") << QByteArray("Title 1\n") << "Title" << "";
        QTest::newRow("tabs and blank runs") << QByteArray("Title \t 1\t\tx\n") << "Title" << "x";
        // With a count above 1 the next lines are taken whole, each ending in "\n", and parsing
        // resumes after them, so the later Title still counts.
        QTest::newRow("multi-line text") << QByteArray("About 3\nA\nB\nC\nTitle 1 t\n") << "About" << "A\nB\nC\n";
        // "Title 1 x" is swallowed as the first of About's two text lines, so Title never becomes
        // a key.
        QTest::newRow("text lines are not entries") << QByteArray("About 2\nTitle 1 x\nB\n") << "Title" << QString();
        QTest::newRow("count 2 on the last line") << QByteArray("About 2\n") << "About" << "\n\n";
        // Only "A" follows, so the two missing lines are padded as empty ones: "A\n\n\n".
        QTest::newRow("count past the end pads") << QByteArray("About 3\nA") << "About" << "A\n\n\n";
        QTest::newRow("CRLF line ends") << QByteArray("About 2\r\nA\r\nB\r\n") << "About" << "A\nB\n";
        QTest::newRow("count 0 ignored") << QByteArray("Title 0 x\n") << "Title" << QString();
        QTest::newRow("count not a number ignored") << QByteArray("Title x y\n") << "Title" << QString();
        QTest::newRow("empty line ignored") << QByteArray("\nTitle 1 a\n") << "Title" << "a";
        // Splitting on the leading blank yields an empty key, so "Title" itself is never stored.
        QTest::newRow("leading blank makes an empty key") << QByteArray(" Title 1 x\n") << "Title" << QString();
        QTest::newRow("later entry wins") << QByteArray("Title 1 A\nTitle 1 B\n") << "Title" << "B";
        QTest::newRow("negative count makes no entry") << QByteArray("Title 1 A\nOther -1 B\n") << "Other" << QString();
        QTest::newRow("negative count keeps previous") << QByteArray("Title 1 A\nOther -1 B\n") << "Title" << "A";
        QTest::newRow("UTF-8 text") << QByteArray("Title 1 卡拉OK处理器\n") << "Title" << QStringLiteral("卡拉OK处理器");
        QTest::newRow("absent key") << QByteArray("Title 1 A\n") << "AboutText" << QString();
    }
    void parsing()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        writeConfig(content);
        int boxes = 0;
        // Counts every box; parsing must report nothing, and returning Ok keeps any box from
        // waiting.
        ScopedMessageHandler handler([&](const MessageRequest&) { ++boxes; return QMessageBox::Ok; });
        CConfigFile config;
        QCOMPARE(config.value(key), expected);
        // QCOMPARE treats null and empty strings as equal, so absence is checked separately.
        if (expected.isNull())
            QVERIFY(config.value(key).isNull());
        QCOMPARE(boxes, 0);
    }

    // A huge count (a typo, a damaged file) must neither hang nor exhaust memory.
    void hugeCountIsCapped()
    {
        // Two real lines follow, so the text is "A\nB\n" plus exactly kMaxLinesPastEnd padding
        // newlines, not two billion.
        writeConfig("About 2000000000\nA\nB\n");
        CConfigFile config;
        const QString text = config.value(QStringLiteral("About"));
        QCOMPARE(text, QStringLiteral("A\nB\n") + QString(CConfigFile::kMaxLinesPastEnd, QLatin1Char('\n')));
    }

    // What is kept of a damaged or hostile file is bounded; what remains of a cut line
    // is never read as lines of its own.
    void bounds_data()
    {
        const int limit = CConfigFile::kMaxTextLength;
        // Four MiB, longer than both a text and the part of the file that is read.
        const QByteArray longWord(4 * 1024 * 1024, 'x');
        // Longer than a text, well within what is read of a file.
        const QByteArray longLine(CConfigFile::kMaxReadLength / 4, 'x');
        // Pads the line so far with one word up to `width` characters.
        const auto padTo = [](QByteArray line, int width) { return line + QByteArray(width - line.size(), 'p'); };
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // null: the key is absent

        QTest::newRow("megabyte title")
            << "Title 1 " + longWord + "\n" << "Title" << QString(limit - 8, QLatin1Char('x'));
        QTest::newRow("line of the limit, then an entry")
            << padTo("Title 1 ", limit) + "\nAbout 1 y\n" << "About" << "y";
        QTest::newRow("line of the limit is whole")
            << padTo("Title 1 ", limit) + "\nAbout 1 y\n" << "Title" << QString(limit - 8, QLatin1Char('p'));
        // The cut falls inside the padded line; "Title 1 hijack" is its rest and must be dropped
        // with it.
        QTest::newRow("rest of a cut line is no entry")
            << padTo("Junk 0 ", limit) + "Title 1 hijack\n" << "Title" << QString();
        // Here the rest begins exactly two limits in, where a third piece of the line would start.
        QTest::newRow("rest at a chunk boundary is no entry")
            << padTo("Junk 0 ", 2 * limit) + "Title 1 hijack\n" << "Title" << QString();
        QTest::newRow("entry after a long line")
            << "Junk 0 " + longLine + "\nTitle 1 t\n" << "Title" << "t";
        QTest::newRow("long text lines are consumed")
            << "About 2\n" + longLine + "\n" + longLine + "\nTitle 1 t\n" << "Title" << "t";
        // The four-MiB line carries the title past the head of the file that is read.
        QTest::newRow("entry after a megabyte line is not read")
            << "Junk 0 " + longWord + "\nTitle 1 t\n" << "Title" << QString();
        QTest::newRow("multi-line text is cut")
            << "About 2\n" + longWord + "\nB\n" << "About" << QString(limit, QLatin1Char('x'));
        QTest::newRow("many short lines are cut")
            << "About 1000\n" + QByteArray("abc\n").repeated(1000) << "About"
            << QStringLiteral("abc\n").repeated(limit / 4);
    }
    void bounds()
    {
        // parsing's QFETCH reads this row's columns, which bounds_data declares with the same
        // names and types.
        parsing(); // the same check, on the rows above
    }

    void keysAreBounded()
    {
        QByteArray content;
        // Ten times the cap of distinct keys; only the first kMaxKeys become entries.
        for (int k = 0; k < 10 * CConfigFile::kMaxKeys; ++k)
            content += "k" + QByteArray::number(k) + " 1 v\n";
        // Once the cap is reached an existing key is still overwritten.
        content += "k0 1 again\n";
        writeConfig(content);
        CConfigFile config;
        QCOMPARE(config.value(QStringLiteral("k0")), QStringLiteral("again"));
        const QString lastKept = QStringLiteral("k%1").arg(CConfigFile::kMaxKeys - 1);
        QCOMPARE(config.value(lastKept), QStringLiteral("v"));
        QVERIFY(config.value(QStringLiteral("k%1").arg(CConfigFile::kMaxKeys)).isNull());
    }

    // The file is read line by line, and only its head: a big file costs the reader
    // no memory of its size, and what lies past the head is never looked at.
    void bigFileIsNotHeldWhole()
    {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        // Freed memory held by the sanitizers would inflate the peak and fail the check.
        QSKIP("the sanitizers hold on to freed memory");
#endif
        constexpr qint64 kFileBytes = 48 * 1024 * 1024;
        {
            QFile file(QStringLiteral("config.txt"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("Title 1 head\n") > 0);
            // Each filler line is 9 + 54 + 1 = 64 bytes, so one block is 64 KiB.
            const QByteArray block = QByteArray("filler 0 " + QByteArray(54, 'f') + "\n").repeated(1024);
            for (qint64 written = 0; written < kFileBytes; written += block.size())
                QCOMPARE(file.write(block), block.size());
            QVERIFY(file.write("Title 1 end\nAboutText 1 end\n") > 0);
        }
        // The peak only rises, so growth is measured across the constructor alone.
        const long before = peakResidentKiB();
        CConfigFile config;
        const long grown = peakResidentKiB() - before;
        QCOMPARE(config.value(CConfigFile::kTitle), QStringLiteral("head"));
        // The AboutText entry sits only at the end, so its absence shows the end was never
        // reached; the title keeps "head", not "end".
        QVERIFY(config.value(CConfigFile::kAboutText).isNull());
        // 16 MiB is a third of the 48 MiB file.
        QVERIFY2(grown < 16 * 1024, qPrintable(QStringLiteral("peak grew by %1 KiB").arg(grown)));
    }

    // Reading stops once the title and the about text both have an entry: the rest
    // of the file (here later entries of both and bytes that are no text) is never
    // read. Until then a later entry wins.
    void readingStopsOnceBothKeysAreRead_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("about");

        QTest::newRow("title, then about text") << QByteArray("Title 1 first\nAboutText 2\nA\nB\n") << "first"
                                                << "A\nB\n";
        QTest::newRow("about text, then title") << QByteArray("AboutText 1 a\nOther 1 o\nTitle 1 t\n") << "t" << "a";
        QTest::newRow("a later title before the about text")
            << QByteArray("Title 1 one\nTitle 1 two\nAboutText 1 a\n") << "two" << "a";
        // B and C never join the about text once it is cut; by then both keys are known, so
        // reading stops before the tail.
        QTest::newRow("about text cut at the limit")
            << "Title 1 t\nAboutText 3\n" + QByteArray(4 * CConfigFile::kMaxTextLength, 'x') + "\nB\nC\n" << "t"
            << QString(CConfigFile::kMaxTextLength, QLatin1Char('x'));
    }
    void readingStopsOnceBothKeysAreRead()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, title);
        QFETCH(QString, about);
        QByteArray tail;
        for (int i = 0; i < 4096; ++i)
            tail += "Title 1 late\nAboutText 1 late\n" + QByteArray::fromHex("00ff80fe0a") + "\n";
        writeConfig(head + tail);
        CConfigFile config;
        QCOMPARE(config.value(CConfigFile::kTitle), title);
        QCOMPARE(config.value(CConfigFile::kAboutText), about);
    }

    // A file without the two keys is read up to its first kMaxReadLength
    // characters, not to its end.
    void onlyTheHeadIsRead_data()
    {
        QTest::addColumn<int>("filler"); // characters of short entries before the title
        QTest::addColumn<QString>("title");
        QTest::newRow("within the head") << CConfigFile::kMaxReadLength / 2 << "t";
        // 64 characters short of the head leaves room for the 10-character title line.
        QTest::newRow("just within") << CConfigFile::kMaxReadLength - 64 << "t";
        QTest::newRow("past the head") << CConfigFile::kMaxReadLength << QString();
        QTest::newRow("far past the head") << 16 * CConfigFile::kMaxReadLength << QString();
    }
    void onlyTheHeadIsRead()
    {
        QFETCH(int, filler);
        QFETCH(QString, title);
        const QByteArray entry("k 1 v\n");
        // Integer division rounds filler down to whole 6-byte "k 1 v\n" entries; k is always
        // present because the filler starts the file.
        writeConfig(entry.repeated(filler / entry.size()) + "Title 1 t\n");
        CConfigFile config;
        QCOMPARE(config.value(CConfigFile::kTitle), title);
        QCOMPARE(config.value(QStringLiteral("k")), QStringLiteral("v"));
    }

    void missingFileIsReportedOnce()
    {
        QList<MessageRequest> boxes;
        ScopedMessageHandler handler([&](const MessageRequest& r) {
            boxes.append(r);
            return QMessageBox::Ok;
        });
        // The global stays null until instance() first creates the object.
        QVERIFY(!g_pConfigFile);
        CConfigFile* first = CConfigFile::instance();
        QCOMPARE(CConfigFile::instance(), first);
        QCOMPARE(g_pConfigFile, first);
        QCOMPARE(first->value(QStringLiteral("Title")), QString());

        // One box, though instance() ran twice and value() was called.
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Information);
        QCOMPARE(boxes[0].parent, nullptr);
        QCOMPARE(boxes[0].title, QStringLiteral("File 'config.txt' not found."));
        QCOMPARE(boxes[0].text, QStringLiteral("Current dir is:") + QDir::currentPath());
        QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // A config.txt that is there but no readable regular file is reported as
    // such, without waiting for a FIFO's writer; the program goes on without it.
    void unreadableFileIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");

        QTest::newRow("FIFO") << "fifo" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file";
        QTest::newRow("no permission") << "unreadable" << qt_error_string(EACCES);
    }
    void unreadableFileIsReported()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString name = QStringLiteral("config.txt");
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo("config.txt", 0600), 0);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(name));
        if (kind == QLatin1String("unreadable")) {
            // Root passes permission checks, so removing read access would have no effect.
            if (geteuid() == 0)
                QSKIP("root reads every file");
            writeConfig("Title 1 T\n");
            // Leaves only owner write, taking away read permission.
            QVERIFY(QFile::setPermissions(name, QFileDevice::WriteOwner));
        }
        QList<MessageRequest> boxes;
        ScopedMessageHandler handler([&](const MessageRequest& r) {
            boxes.append(r);
            return QMessageBox::Ok;
        });
        HangGuard guard(name);
        CConfigFile config;
        QVERIFY(!HangGuard::fired());
        QCOMPARE(config.value(QStringLiteral("Title")), QString());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Information);
        QCOMPARE(boxes[0].title, QStringLiteral("File 'config.txt' cannot be read."));
        QCOMPARE(boxes[0].text,
                 QStringLiteral("Cannot read file %1: %2.").arg(QDir::current().absoluteFilePath(name), reason));
    }

private:
    static long peakResidentKiB()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // On Linux ru_maxrss is the peak resident size in KiB.
        return usage.ru_maxrss;
    }
    void writeConfig(const QByteArray& content)
    {
        QFile file(QStringLiteral("config.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A short write would leave the file the case describes incomplete.
        QCOMPARE(file.write(content), content.size());
    }

    QString m_previousDir;
    // Owns the temporary directory; resetting it deletes the directory and its config.txt.
    QScopedPointer<QTemporaryDir> m_dir;
};

// A core application without widgets; boxes go only to the scoped handlers.
QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_configfile.moc"
