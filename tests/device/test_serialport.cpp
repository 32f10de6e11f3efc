/*
 * Exercises CSerialPort through its port numbers. setKdspPorts installs a list of device paths,
 * and number n opens the n-th entry. Each UnitEmulator supplies a terminal device whose received()
 * and send() show the other side of the line. The tests cover raw transfer of all 256 byte values,
 * which list entries and file kinds open, which error each failure reports, how setPort moves an
 * open port, exclusive opening, repeated reopening, and the /dev scan used when no list is set.
 * init clears KDSP_PORTS before every test, so no list carries over.
 */
#include <QtTest>

#include "device/portnames.h"
#include "device/serialport.h"
#include "unitemulator.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

// The termios port against a pseudo-terminal whose other end is the emulator.

// Waits for the emulator's thread, which a loaded machine may hold back; only
// a failing test waits this long.
constexpr int kGenerousMs = 30000;
class TestSerialPort : public QObject {
    Q_OBJECT
private slots:
    void init();
    void everyByteValuePassesBothWays();
    void openByNumber_data();
    void openByNumber();
    void permissionFailureIsRecognisable();
    void onlyTerminalsOpen_data();
    void onlyTerminalsOpen();
    void setPortTransitions();
    void readOnEmptyLineLeavesOutUntouched();
    void exclusiveUse();
    void manyReopenCyclesKeepTheLine();
    void enumerationWithoutEnvironment();

private:
    static QByteArray readBytes(ISerialPort& port, int count, int timeoutMs);
    static QByteArray allByteValues();
};

// Polls readByte and sleeps 1 ms whenever no byte is waiting, until count bytes arrive or
// timeoutMs passes. A short result is returned as it is, so the caller's compare shows what went
// missing.
QByteArray TestSerialPort::readBytes(ISerialPort& port, int count, int timeoutMs)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    unsigned char b;
    while (got.size() < count && t.elapsed() < timeoutMs) {
        if (port.readByte(&b))
            got.append(static_cast<char>(b));
        else
            QThread::msleep(1);
    }
    return got;
}

// Values 0 to 255 in order, so a dropped, doubled or translated byte shows at its own position in
// the hex dump.
QByteArray TestSerialPort::allByteValues()
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(static_cast<char>(i));
    return all;
}

void TestSerialPort::init()
{
    // Runs before every test function; enumerationWithoutEnvironment depends on the variable being
    // absent.
    qunsetenv("KDSP_PORTS");
}

void TestSerialPort::everyByteValuePassesBothWays()
{
    UnitEmulator unit;
    QVERIFY(unit.isValid());
    setKdspPorts({unit.portPath()});
    CSerialPort port;
    // Numbers are 1-based: 1 picks the first list entry.
    port.setPort(1);
    QVERIFY(port.open());

    // 0x11/0x13 (XON/XOFF), CR, LF, 0x7F, 0xFF must not be eaten or translated.
    const QByteArray all = allByteValues();
    for (char c : all)
        QVERIFY(port.writeByte(static_cast<unsigned char>(c)));
    // Retries until the emulator thread has taken in all 256 bytes or kGenerousMs passes.
    QTRY_COMPARE_WITH_TIMEOUT(unit.received().toHex(' '), all.toHex(' '), kGenerousMs);

    unit.send(all);
    QCOMPARE(readBytes(port, all.size(), kGenerousMs).toHex(' '), all.toHex(' '));
    unsigned char extra;
    // No byte may follow the 256, so nothing is echoed or added on the way in.
    QVERIFY(!port.readByte(&extra));
}

// Entries are separated by ':' and numbered from 1. Number 1 on "-:EMU" hits the missing path and
// fails without falling through to the next entry. The eleven-entry row puts the emulator
// eleventh, so two-digit numbers work like one-digit ones. "::EMU::" must open EMU as number 1, so
// empty entries take no number.
void TestSerialPort::openByNumber_data()
{
    // "EMU" stands for the emulator's device; "-" for a path that does not exist.
    QTest::addColumn<QString>("ports");
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("opens");

    QTest::newRow("COM1") << "EMU" << 1 << true;
    QTest::newRow("number 0 never opens") << "EMU" << 0 << false;
    QTest::newRow("number past the list") << "EMU" << 2 << false;
    QTest::newRow("negative number") << "EMU" << -3 << false;
    QTest::newRow("device missing") << "-:EMU" << 1 << false;
    QTest::newRow("second entry") << "-:EMU" << 2 << true;
    QTest::newRow("COM11 like COM1") << "-:-:-:-:-:-:-:-:-:-:EMU" << 11 << true;
    QTest::newRow("empty entries skipped") << "::EMU::" << 1 << true;
}

void TestSerialPort::openByNumber()
{
    QFETCH(QString, ports);
    QFETCH(int, number);
    QFETCH(bool, opens);

    UnitEmulator unit;
    // split keeps empty strings, so the empty entries reach setKdspPorts and the port code has to
    // skip them.
    QStringList paths = ports.split(QLatin1Char(':'));
    for (QString& p : paths) {
        if (p == QLatin1String("EMU"))
            p = unit.portPath();
        else if (p == QLatin1String("-"))
            p = QStringLiteral("/dev/kdsp-no-such-port");
    }
    setKdspPorts(paths);

    CSerialPort port;
    port.setPort(number);
    QCOMPARE(port.open(), opens);
    QCOMPARE(port.isOpen(), opens);
    // lastError is None exactly when the open succeeded.
    QCOMPARE(port.lastError() == CSerialPort::OpenError::None, opens);
    if (!opens) {
        QCOMPARE(port.lastError(), CSerialPort::OpenError::NoDevice);
        // After a failed open the port refuses writes.
        QVERIFY(!port.writeByte(0x55));
        return;
    }
    QCOMPARE(port.devicePath(), unit.portPath());
    QVERIFY(port.writeByte(0x5A));
    QTRY_COMPARE_WITH_TIMEOUT(unit.received(), QByteArray("\x5A"), kGenerousMs);
}

void TestSerialPort::permissionFailureIsRecognisable()
{
    // Root opens files whatever their mode bits, so the refusal cannot be produced.
    if (::geteuid() == 0)
        QSKIP("root is never refused by file permissions");
    PtyPair locked; // a terminal of ours that nobody may open
    const QString path = locked.slavePath();
    // Mode 0 clears every permission bit on the terminal's device node, so open fails on access
    // rather than on existence.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0) == 0);
    setKdspPorts({path});

    CSerialPort port;
    port.setPort(1);
    QVERIFY(!port.open());
    QCOMPARE(port.lastError(), CSerialPort::OpenError::PermissionDenied);
}

// Each kind becomes a path in onlyTerminalsOpen. Only the symlink to the emulator's terminal is
// expected to open, so links are followed and their target decides.
void TestSerialPort::onlyTerminalsOpen_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("opens");
    QTest::newRow("regular file") << "file" << false;
    QTest::newRow("empty regular file") << "empty" << false;
    QTest::newRow("link to a regular file") << "filelink" << false;
    QTest::newRow("directory") << "dir" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("/dev/null: a character device but no terminal") << "null" << false;
    QTest::newRow("link to a terminal") << "ttylink" << true;
}

// Anything in the port list that is no terminal is an unavailable port, and
// a file is left as it was.
void TestSerialPort::onlyTerminalsOpen()
{
    QFETCH(QString, kind);
    QFETCH(bool, opens);

    QTemporaryDir dir;
    UnitEmulator unit;
    const QByteArray content("a config file, not a serial port\n");
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The "empty" kind leaves a zero-length file, so an empty file must be refused too.
        if (kind != QLatin1String("empty"))
            f.write(content);
    }
    QString path = file;
    // Both link kinds make a symbolic link named link in the temporary directory, pointing at the
    // terminal or at the file.
    if (kind == QLatin1String("filelink") || kind == QLatin1String("ttylink")) {
        path = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(kind == QLatin1String("ttylink") ? unit.portPath() : file, path));
    } else if (kind == QLatin1String("dir")) {
        path = dir.path();
    } else if (kind == QLatin1String("fifo")) {
        path = dir.filePath(QStringLiteral("fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
    } else if (kind == QLatin1String("null")) {
        path = QStringLiteral("/dev/null");
    }
    setKdspPorts({path});

    CSerialPort port;
    port.setPort(1);
    QCOMPARE(port.open(), opens);
    QCOMPARE(port.isOpen(), opens);
    if (opens) {
        QVERIFY(port.writeByte(0x5A));
        QTRY_COMPARE_WITH_TIMEOUT(unit.received(), QByteArray("\x5A"), kGenerousMs);
        return;
    }
    // Every refused kind reports NotATerminal, and the port then refuses writes.
    QCOMPARE(port.lastError(), CSerialPort::OpenError::NotATerminal);
    QVERIFY(!port.writeByte(0x11));
    // The file must still hold what was written, so a refused open neither truncates it nor writes
    // to it.
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), kind == QLatin1String("empty") ? QByteArray() : content);
}

void TestSerialPort::setPortTransitions()
{
    UnitEmulator a;
    UnitEmulator b;
    setKdspPorts({a.portPath(), b.portPath()});
    CSerialPort port;
    // A new port has number 0, which never opens.
    QCOMPARE(port.port(), 0);

    port.setPort(2); // closed: only stored
    QCOMPARE(port.port(), 2);
    QVERIFY(!port.isOpen());

    port.setPort(1);
    QVERIFY(port.open());
    QVERIFY(port.open()); // already open: stays
    port.setPort(1);      // same number: unchanged
    QVERIFY(port.isOpen());
    QVERIFY(port.writeByte(0x01));
    QTRY_COMPARE_WITH_TIMEOUT(a.received(), QByteArray("\x01"), kGenerousMs);

    port.setPort(2); // open: moves to the new device
    QVERIFY(port.isOpen());
    QCOMPARE(port.devicePath(), b.portPath());
    QVERIFY(port.writeByte(0x02));
    QTRY_COMPARE_WITH_TIMEOUT(b.received(), QByteArray("\x02"), kGenerousMs);
    // The first emulator still holds only its 0x01, so 0x02 went only to the new device.
    QCOMPARE(a.received(), QByteArray("\x01"));

    port.setPort(3); // no such device: the port ends closed
    QVERIFY(!port.isOpen());
    QCOMPARE(port.lastError(), CSerialPort::OpenError::NoDevice);

    port.setPort(2);
    QVERIFY(!port.isOpen()); // a closed port is not opened by setPort
    QVERIFY(port.open());
    port.close();
    QVERIFY(!port.isOpen());
    // A second close on a closed port is allowed; afterwards reads and writes both fail.
    port.close();
    unsigned char out = 0;
    QVERIFY(!port.readByte(&out));
    QVERIFY(!port.writeByte(0));
}

void TestSerialPort::readOnEmptyLineLeavesOutUntouched()
{
    UnitEmulator unit;
    setKdspPorts({unit.portPath()});
    CSerialPort port;
    port.setPort(1);
    QVERIFY(port.open());
    // 0xA7 is a sentinel: a failed read must not write to out.
    unsigned char out = 0xA7;
    QVERIFY(!port.readByte(&out));
    QCOMPARE(int(out), 0xA7);

    unit.send(QByteArray("\x44\x55\x66"));
    QCOMPARE(readBytes(port, 1, kGenerousMs), QByteArray("\x44"));
    // Gives 0x55 and 0x66 time to arrive, so drainInput has bytes to discard; the failing read
    // after it shows they were dropped.
    QTest::qWait(50);
    port.drainInput();
    QVERIFY(!port.readByte(&out));
}

void TestSerialPort::exclusiveUse()
{
    UnitEmulator unit;
    setKdspPorts({unit.portPath()});
    CSerialPort first;
    CSerialPort second;
    first.setPort(1);
    second.setPort(1);

    QVERIFY(first.open());
    // While first holds the device, a second port on the same device is refused with Busy.
    QVERIFY(!second.open());
    QVERIFY(!second.isOpen());
    QCOMPARE(second.lastError(), CSerialPort::OpenError::Busy);

    first.close();
    QVERIFY(second.open());
    // Once second has the device, first is refused in turn.
    QVERIFY(!first.open());
}

void TestSerialPort::manyReopenCyclesKeepTheLine()
{
    UnitEmulator unit;
    setKdspPorts({unit.portPath()});
    CSerialPort port;
    port.setPort(1);
    QByteArray sent;
    // Fifty open-write-read-close cycles. The written bytes run upward from 0x11 (XON), and the
    // emulator answers each with its bitwise complement, which must be read back within the same
    // cycle.
    for (int i = 0; i < 50; ++i) {
        QVERIFY2(port.open(), qPrintable(QStringLiteral("cycle %1").arg(i)));
        const char b = static_cast<char>(0x11 + i);
        QVERIFY(port.writeByte(static_cast<unsigned char>(b)));
        sent.append(b);
        unit.send(QByteArray(1, static_cast<char>(~b)));
        QCOMPARE(readBytes(port, 1, kGenerousMs), QByteArray(1, static_cast<char>(~b)));
        port.close();
    }
    // All 50 bytes must reach the emulator in order, so closing does not drop bytes already
    // written.
    QTRY_COMPARE_WITH_TIMEOUT(unit.received().toHex(), sent.toHex(), kGenerousMs);
}

void TestSerialPort::enumerationWithoutEnvironment()
{
    // Without KDSP_PORTS the list comes from /dev; whatever the machine has,
    // it is stable between calls and names no device twice.
    const QStringList a = portDevicePaths();
    QCOMPARE(portDevicePaths(), a);
    QCOMPARE(portCount(), int(a.size()));
    // Numbers stay 1-based without the variable too: 0 and one past the count give an empty path.
    QCOMPARE(portDevicePath(0), QString());
    QCOMPARE(portDevicePath(a.size() + 1), QString());
    // Comparing canonical paths catches two names for the same device, such as a symlink and its
    // target.
    QStringList canonical;
    for (const QString& p : a) {
        const QString c = QFileInfo(p).canonicalFilePath();
        QVERIFY2(!canonical.contains(c), qPrintable(p));
        canonical << c;
    }
    for (int i = 1; i < a.size(); ++i) {
        // ttyS ports come after USB and ACM adapters.
        if (a.at(i - 1).startsWith(QLatin1String("/dev/ttyS")))
            QVERIFY(a.at(i).startsWith(QLatin1String("/dev/ttyS")));
    }
}

// Runs without a GUI application; the moc include is needed because the QObject class is declared
// in this file.
QTEST_GUILESS_MAIN(TestSerialPort)
#include "test_serialport.moc"
