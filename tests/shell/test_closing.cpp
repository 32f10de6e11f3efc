#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "device/programimage.h"
#include "device/protocolmessage.h"
#include "device/unitblocks.h"
#include "unitemulator.h"

// kdsp in a child process (closingchild.cpp) against the emulated unit: the
// window's close, SIGTERM or SIGINT in the middle of each long operation.
// The operation stops there, the unit is logged off last, the process ends
// soon after and frees the port, and a file being saved keeps its content.
class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void closingEndsTheOperation_data();
    void closingEndsTheOperation();
};

namespace {

// Longest the child may take from the close to its end: the log-off waits
// for one exchange in flight, the rest is teardown. A loop left running
// takes many seconds more; a sanitizer build only shows that it ends.
#ifdef KDSP_CLOSING_SLOW_BUILD
constexpr int kEndBoundMs = 30000;
#else
constexpr int kEndBoundMs = 8000;
#endif

const QByteArray kOldContent("the file as it was before the save\n");

QByteArray userProgramsFile()
{
    QByteArray all;
    for (int p = 1; p <= 30; ++p) {
        QByteArray b(PROGRAM_IMAGE_SIZE, char(p));
        b[ProgramImage::inUse] = 1;
        b[ProgramImage::endMarker1] = char(0xA5);
        b[ProgramImage::endMarker2] = char(0x5A);
        all += b;
    }
    return all;
}

int countOf(const QList<EmulatedRequest>& requests, int cmd)
{
    int n = 0;
    for (const EmulatedRequest& r : requests)
        n += r.cmd == cmd ? 1 : 0;
    return n;
}

bool waitForCommand(const UnitEmulator& unit, int cmd, int count, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (countOf(unit.requests(), cmd) < count) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QThread::msleep(1);
    }
    return true;
}

// The port can be taken the way kdsp takes it.
bool portFree(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

QString describe(const QList<EmulatedRequest>& requests)
{
    QStringList out;
    for (const EmulatedRequest& r : requests)
        out << QString::number(r.cmd, 16);
    return out.join(QLatin1Char(' '));
}

} // namespace

void TestClosing::closingEndsTheOperation_data()
{
    QTest::addColumn<QString>("loop");
    QTest::addColumn<QString>("unit");     // plausible, slow (90 ms late) or silent
    QTest::addColumn<QString>("way");      // close, SIGTERM or SIGINT
    QTest::addColumn<int>("triggerCmd");   // closed once the unit saw this command
    QTest::addColumn<int>("triggerCount"); //   this often (0: 300 ms after the start)
    QTest::addColumn<int>("stopCmd");      // a later step of the loop: fewer than
    QTest::addColumn<int>("stopFull");     //   this many reach the unit (-1: not checked)
    QTest::addColumn<QString>("file");     // the file the operation uses

    struct Loop {
        const char* name;
        const char* unit;
        int triggerCmd;
        int triggerCount;
        int stopCmd;
        int stopFull;
        const char* file;
        bool everyWay; // all three ways; else the close and one of the signals
    };
    // The export and the recall read one program: only a slow unit keeps the
    // read going when the close comes. SIGTERM and SIGINT take one path, so
    // most operations meet one of them, in turn.
    const Loop loops[] = {
        {"connect", "plausible", CMD_CONNECT, 1, CMD_READ_PROGRAM_PART, 5, "", false},
        {"save", "plausible", CMD_READ_PROGRAM_PART, 12, CMD_READ_PROGRAM_PART, 150, "all.agf", true},
        {"save", "slow", CMD_READ_PROGRAM_PART, 6, CMD_READ_PROGRAM_PART, 150, "all.agf", false},
        {"save", "silent", CMD_READ_PROGRAM_PART, 3, CMD_READ_PROGRAM_PART, 150, "all.agf", false},
        {"load", "plausible", CMD_WRITE_PROGRAM_PART, 7, CMD_WRITE_PROGRAM_PART, 150, "all.agf", false},
        {"export", "slow", CMD_READ_PROGRAM_PART, 1, -1, -1, "program.txt", false},
        {"names", "plausible", CMD_READ_PROGRAM_INFO, 5, CMD_READ_PROGRAM_INFO, 45, "", false},
        {"names", "slow", CMD_READ_PROGRAM_INFO, 5, CMD_READ_PROGRAM_INFO, 45, "", true},
        {"names", "silent", CMD_READ_PROGRAM_INFO, 5, CMD_READ_PROGRAM_INFO, 45, "", true},
        {"recall", "slow", CMD_READ_PROGRAM_PART, 1, CMD_RECALL_PROGRAM, 1, "", false},
        {"deleteall", "plausible", CMD_DELETE_PROGRAM, 3, CMD_DELETE_PROGRAM, 30, "", false},
        {"eqreset", "plausible", 0, 0, CMD_EQ_BAND, 1, "", false},
        {"codes", "plausible", CMD_WRITE_IR_CODES, 1, -1, -1, "", false},
        {"logo", "plausible", CMD_LOGO_PART, 1, -1, -1, "", false},
    };
    int turn = 0;
    for (const Loop& l : loops) {
        QList<const char*> ways{"close"};
        if (l.everyWay)
            ways << "SIGTERM" << "SIGINT";
        else
            ways << (turn++ % 2 == 0 ? "SIGTERM" : "SIGINT");
        for (const char* way : ways) {
            QTest::addRow("%s %s %s", l.name, l.unit, way)
                << QString::fromLatin1(l.name) << QString::fromLatin1(l.unit) << QString::fromLatin1(way)
                << l.triggerCmd << l.triggerCount << l.stopCmd << l.stopFull << QString::fromLatin1(l.file);
        }
    }
}

void TestClosing::closingEndsTheOperation()
{
    QFETCH(QString, loop);
    QFETCH(QString, unit);
    QFETCH(QString, way);
    QFETCH(int, triggerCmd);
    QFETCH(int, triggerCount);
    QFETCH(int, stopCmd);
    QFETCH(int, stopFull);
    QFETCH(QString, file);

    UnitEmulator emulator;
    QVERIFY(emulator.isValid());
    emulator.loadPlausibleUnit(); // with distinct key codes, which the setup page downloads

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile config(dir.filePath(QStringLiteral("config.txt")));
    QVERIFY(config.open(QIODevice::WriteOnly) && config.write("Title 1 kdsp\n") > 0);
    config.close();
    const QString path = file.isEmpty() ? QString() : dir.filePath(file);
    const QByteArray content = loop == QLatin1String("load") ? userProgramsFile() : kOldContent;
    if (!path.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(content) == content.size());
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KDSP_PORTS"), emulator.portPath());
    env.insert(QStringLiteral("KDSP_CLOSING_LOOP"), loop);
    env.insert(QStringLiteral("KDSP_CLOSING_FILE"), path);
    child.setProcessEnvironment(env);
    child.setWorkingDirectory(dir.path());
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(KDSP_CLOSING_CHILD), QStringList());
    QVERIFY(child.waitForStarted());
    auto cleanup = qScopeGuard([&child] {
        if (child.state() != QProcess::NotRunning) {
            child.kill();
            child.waitForFinished();
        }
    });

    QVERIFY(child.waitForReadyRead(60000));
    while (!child.canReadLine())
        QVERIFY(child.waitForReadyRead(10000));
    QCOMPARE(child.readLine().trimmed(), QByteArray("ready"));

    // The unit as the row wants it, for the operation only.
    if (unit == QLatin1String("slow")) {
        for (int cmd : {CMD_READ_PROGRAM_PART, CMD_READ_PROGRAM_INFO, CMD_CONNECT})
            emulator.alterReply(quint8(cmd), 90);
    } else if (unit == QLatin1String("silent")) {
        emulator.clearReplies();
    }
    emulator.clearReceived();
    child.write("go\n");
    QVERIFY(child.waitForBytesWritten(5000));

    if (triggerCount > 0)
        QVERIFY2(waitForCommand(emulator, triggerCmd, triggerCount, 30000), qPrintable(describe(emulator.requests())));
    else
        QTest::qWait(300);

    if (way == QLatin1String("close")) {
        child.write("close\n");
        QVERIFY(child.waitForBytesWritten(5000));
    } else {
        QCOMPARE(::kill(pid_t(child.processId()), way == QLatin1String("SIGTERM") ? SIGTERM : SIGINT), 0);
    }
    QVERIFY2(child.waitForFinished(kEndBoundMs), qPrintable(describe(emulator.requests())));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);

    // Logged off once, and nothing after it.
    const QList<EmulatedRequest> requests = emulator.requests();
    QVERIFY(!requests.isEmpty());
    QCOMPARE(countOf(requests, CMD_DISCONNECT), 1);
    QVERIFY2(requests.last().cmd == CMD_DISCONNECT, qPrintable(describe(requests)));
    if (stopCmd >= 0)
        QVERIFY2(countOf(requests, stopCmd) < stopFull, qPrintable(describe(requests)));

    QVERIFY(portFree(emulator.portPath()));
    if (!path.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
        // No temporary file of the save is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

QTEST_GUILESS_MAIN(TestClosing)
#include "test_closing.moc"
