/*
 * Tests saveWholeFile(), finishWholeFile() and openRegularFile() on real files in temporary
 * folders, and saveBlockFile() on a small tmpfs filled to the brim. Failures are real, not
 * simulated: /dev/full for a failed flush, a per-process file size limit for EFBIG, a full tmpfs
 * for ENOSPC, and FIFO, folder, device, missing and unreadable paths for opening. After each
 * failed save, the old contents must be intact, with no extra file left in the folder. Tests that
 * need /dev/full, mount rights or a non-root user are skipped without them.
 */
#include <QtTest>

#include <QSaveFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "hangguard.h"
#include "pages/fileio.h"
#include "pages/filedialog.h"
#include "pages/messagebox.h"
#include "pages/system/blockfile.h"

namespace {

// A file that cannot be opened reads as a marker that no expected content equals, so the
// comparison fails rather than matching empty.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// True only when the file opened and every byte was written.
bool writePlain(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files of a folder, the temporary ones of a save included.
QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Writes to files of this process fail past `bytes`, as on a full disk.
class FileSizeLimit
{
public:
    // Lowers the soft RLIMIT_FSIZE to bytes, keeping the hard limit and the saved limit, and
    // ignores SIGXFSZ, whose default action ends the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_handler = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        // isValid() tells whether the lowered limit took effect; the test asserts it before
        // relying on EFBIG.
        m_valid = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the saved limit and signal handler. The test scopes this object, so the limit is
    // gone before any file is checked.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_handler);
    }
    bool isValid() const { return m_valid; }

private:
    rlimit m_previous{};
    void (*m_handler)(int) = nullptr;
    bool m_valid = false;
};

} // namespace

// Whole-file saves and regular-file reads, the ground every save and open of
// the program's files stands on.
class TestFileIo : public QObject
{
    Q_OBJECT

private slots:
    void saveReplacesTheWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a.dvf"));
        QVERIFY(writePlain(path, QByteArray(100, 'x')));
        QString reason;
        // Three bytes over a hundred: none of the old tail may remain, and no temporary file may
        // sit next to it.
        QVERIFY(saveWholeFile(path, "new", &reason));
        QCOMPARE(contents(path), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList{"a.dvf"});
    }

    // Buffered writes to /dev/full succeed; only the flush meets ENOSPC.
    void failedFlushIsAFailure()
    {
        QFile full(QStringLiteral("/dev/full"));
        if (!full.open(QIODevice::WriteOnly))
            QSKIP("no /dev/full here");
        QString reason;
        // Even on failure the file must end closed, and the flush's errno must come back as text.
        QVERIFY(!finishWholeFile(full, QByteArray(42, 'x'), &reason));
        QCOMPARE(reason, qt_error_string(ENOSPC));
        QVERIFY(!full.isOpen());
    }

    // A write that fails at the commit's flush leaves the old file and no
    // temporary one; QSaveFile alone would put a short file in its place.
    void failedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("short file, buffered") << 100;
        QTest::newRow("long file, written at once") << 100 * 1024;
    }
    void failedSaveKeepsTheOldFile()
    {
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("old.sgf"));
        QVERIFY(writePlain(path, "old program"));
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QString reason;
        bool saved = true;
        {
            // 16 bytes: both the 100-byte buffered write and the 100 KiB direct write exceed it,
            // so the size limit fails them at different stages.
            FileSizeLimit limit(16);
            QVERIFY(limit.isValid());
            saved = finishWholeFile(file, QByteArray(size, 'n'), &reason);
        }
        QVERIFY(!saved);
        QCOMPARE(reason, qt_error_string(EFBIG));
        QCOMPARE(contents(path), QByteArray("old program"));
        QCOMPARE(entries(dir.path()), QStringList{"old.sgf"});
    }

    // A real full disk: a small tmpfs filled up, then a save over a file on it.
    void fullDiskKeepsTheOldFileAndWarns()
    {
        QTemporaryDir dir;
        const QByteArray mountPoint = QFile::encodeName(dir.path());
        // Mounting over the temporary folder needs privileges; without them the test is skipped
        // rather than failed.
        if (::mount("tmpfs", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs here (%1)").arg(qt_error_string(errno))));
        // Lazy-detach unmount at scope exit. Declared after dir, it runs before the folder is
        // removed.
        struct Unmount {
            QByteArray point;
            ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
        } unmount{mountPoint};

        const QString path = dir.filePath(QStringLiteral("old.dvf"));
        const QByteArray old(42, 'o');
        QVERIFY(writePlain(path, old));
        {
            QFile filler(dir.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(1024, 'f');
            // Unbuffered 1 KiB writes until one comes up short, leaving the 64 KiB filesystem
            // full.
            while (filler.write(block) == block.size()) {
            }
        }
        QList<MessageRequest> boxes;
        // Records each box and answers Ok, so nothing waits for an operator. The file handler
        // below picks the old file as the save target.
        ScopedMessageHandler messages([&](const MessageRequest& r) {
            boxes << r;
            return QMessageBox::Ok;
        });
        ScopedFileHandler files([&](const FileRequest&) { return path; });
        QWidget parent;
        QVERIFY(!saveBlockFile(&parent, QStringLiteral("device Files (*.dvf)"), QByteArray(42, 'n')));

        QCOMPARE(contents(path), old);
        // Only filler and the old file remain: the failed save left no temporary file behind.
        QCOMPARE(entries(dir.path()), (QStringList{"filler", "old.dvf"}));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Warning);
        QCOMPARE(boxes[0].parent, &parent);
        QCOMPARE(boxes[0].title, QStringLiteral("Write File"));
        QCOMPARE(boxes[0].text, QStringLiteral("Cannot write file %1: %2.").arg(path, qt_error_string(ENOSPC)));
    }

    // Only regular files are opened, and nothing waits for a FIFO's writer.
    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: opened

        QTest::newRow("regular file") << "file" << QString();
        QTest::newRow("FIFO") << "fifo" << "not a regular file";
        QTest::newRow("folder") << "folder" << "not a regular file";
        QTest::newRow("device") << "device" << "not a regular file";
        QTest::newRow("missing") << "missing" << qt_error_string(ENOENT);
        QTest::newRow("unreadable") << "unreadable" << qt_error_string(EACCES);
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("x"));
        // The unreadable case starts as a regular file with content, then loses its read
        // permission.
        if (kind == QLatin1String("file") || kind == QLatin1String("unreadable"))
            QVERIFY(writePlain(path, "line\r\n"));
        if (kind == QLatin1String("unreadable")) {
            if (geteuid() == 0)
                QSKIP("root reads every file");
            // Owner write only, no read, so the open fails with EACCES.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("x")));
        if (kind == QLatin1String("device"))
            path = QStringLiteral("/dev/null");

        // The guard is set on the path before the open, and must not have fired by the time the
        // open returns.
        HangGuard guard(path);
        QFile file(path);
        QString why;
        const bool opened = openRegularFile(file, &why, QIODevice::Text);
        QVERIFY(!HangGuard::fired());
        QCOMPARE(opened, reason.isEmpty());
        // A refused open leaves the file closed.
        QCOMPARE(file.isOpen(), opened);
        QCOMPARE(why, reason);
        if (opened) {
            // With QIODevice::Text, the CR LF written above reads back as a single LF.
            QCOMPARE(file.readAll(), QByteArray("line\n")); // the extra flags count
        }
    }
};

QTEST_MAIN(TestFileIo)
#include "test_fileio.moc"
