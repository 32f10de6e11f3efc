/*
 * Runs the main window in-process against the emulated unit and sends all user programs through
 * one collection file and back. initTestCase starts the window on the emulator, logs on the main
 * link, waits out the pages' first frames and opens the device page. The single test saves
 * programs 1 to 30, changes program 2 on the unit and loads the file again. It compares the saved
 * bytes, the request texts the emulator received, and program 2 read back. File dialogs take their
 * paths from a list, and message boxes are recorded and answered Ok.
 */
#include <QtTest>

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>

#include <memory>

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "configdir.h"
#include "mainlink.h"
#include "pagerig.h"
#include "programs/formprog.h"
#include "device/programimage.h"
#include "pages/filedialog.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "pages/messagebox.h"
#include "shell/startup.h"
#include "unitemulator.h"

// The whole program against the emulated unit on a pseudo-terminal: all user
// programs go to a file, one is changed on the unit, and loading the file
// puts it back; the unit sees exactly the frames of both operations.
class TestProgramFilesOnUnit : public QObject
{
    Q_OBJECT

private:
    UnitEmulator m_unit;
    ConfigDir m_config{"Title 1 kdsp\n"};
    std::unique_ptr<CMainWindow> m_window;
    QTemporaryDir m_dir;

    QPushButton* progButton(const char* name) const
    {
        return requireChild<QPushButton>(requireChild(m_window.get(), "formprog"), name);
    }

    // A whole block of one seed byte, marked in use, with both end markers set.
    static QByteArray block(quint8 seed)
    {
        QByteArray b(PROGRAM_IMAGE_SIZE, char(seed));
        b[ProgramImage::inUse] = 1;
        b[ProgramImage::endMarker1] = char(0xA5);
        b[ProgramImage::endMarker2] = char(0x5A);
        return b;
    }

    static QStringList writeFrames(int program, const QByteArray& b)
    {
        QStringList out;
        for (int part = 0; part < PROGRAM_PART_COUNT; ++part)
            out << QStringLiteral("f0: %1 %2 ").arg(program, 2, 16, QLatin1Char('0')).arg(part, 2, 16, QLatin1Char('0'))
                       + QString::fromLatin1(b.mid(part * PROGRAM_PART_SIZE, PROGRAM_PART_SIZE).toHex(' '));
        return out;
    }

    // Reads a program from the unit through the page; an empty array when the fetch fails, so a
    // size or content comparison then fails.
    QByteArray unitProgram(int program)
    {
        if (!g_pFormProg->fetchProgram(program))
            return QByteArray();
        return g_pFormProg->storedProgram(program);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        QVERIFY(m_dir.isValid());
        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
        QVERIFY(logOnMainLink(1));
        // What the pages send on their first ticks online goes before.
        QVERIFY(postedFramesArrived(m_unit, 3));
        QTest::mouseClick(m_window->findChild<QPushButton*>(QStringLiteral("btnDevice")), Qt::LeftButton);
        QTRY_VERIFY(requireChild(m_window.get(), "formprog")->isVisible());
        QVERIFY(g_pFormProg);
    }

    void cleanupTestCase()
    {
        QVERIFY(logOffMainLink());
        kdsp::finishApplication(std::move(m_window));
    }

    void allUserProgramsThroughAFile()
    {
        // Program 2 is in use on the unit; the others are the emulator's.
        const QByteArray kept = block(0x22);
        QVERIFY(g_pFormProg->writeProgramToUnit(reinterpret_cast<const quint8*>(kept.constData()), 2));
        // Program 5 is never written here, so its contents serve as every program the emulator
        // started with.
        const QByteArray plain = unitProgram(5);
        QCOMPARE(plain.size(), PROGRAM_IMAGE_SIZE);
        // Clears the frames of this setup so the save's requests are compared from the first.
        QVERIFY(postedFramesArrived(m_unit));
        m_unit.clearReceived();

        const QString path = m_dir.filePath(QStringLiteral("venue.agf"));
        // One path for the save dialog, then the same path for the open dialog.
        QStringList answers{path, path};
        ScopedFileHandler files([&answers](const FileRequest&) { return answers.takeFirst(); });
        QList<MessageRequest> boxes;
        ScopedMessageHandler messages([&boxes](const MessageRequest& r) {
            boxes << r;
            return QMessageBox::Ok;
        });
        requireChild<QTabWidget>(m_window.get(), "tabWidget")->setCurrentIndex(0);

        QTest::mouseClick(progButton("btn_savefile"), Qt::LeftButton);
        QByteArray expectedFile;
        QStringList reads;
        // Expected file: program 2's block and plain for every other program, with five part reads
        // per program written "f1: PP 0N".
        for (int p = 1; p <= 30; ++p) {
            expectedFile += p == 2 ? kept : plain;
            for (int part = 0; part < 5; ++part)
                reads << QStringLiteral("f1: %1 0%2").arg(p, 2, 16, QLatin1Char('0')).arg(part);
        }
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), expectedFile);
        // 150 requests: 30 programs times five parts.
        QVERIFY(m_unit.waitForRequests(150, 10000));
        QVERIFY(postedFramesArrived(m_unit));
        QCOMPARE(describeRequests(takeRequestsButMarkers(m_unit)), reads);

        // The unit's program 2 changes; the file puts it back and deletes the
        // programs the file holds as not in use.
        const QByteArray changed = block(0x77);
        QVERIFY(g_pFormProg->writeProgramToUnit(reinterpret_cast<const quint8*>(changed.constData()), 2));
        QVERIFY(postedFramesArrived(m_unit));
        m_unit.clearReceived();
        QTest::mouseClick(progButton("btn_openfile"), Qt::LeftButton);
        QStringList loads;
        for (int p = 1; p <= 30; ++p) {
            const QString n = QStringLiteral("%1").arg(p, 2, 16, QLatin1Char('0'));
            // Only program 2, held in use, is written back; every other program gets an "f4:"
            // delete, and each program is followed by two name requests.
            if (p == 2)
                loads << writeFrames(2, kept);
            else
                loads << QStringLiteral("f4: ") + n;
            loads << QStringLiteral("f6: ") + n << QStringLiteral("f6: ") + n;
        }
        QVERIFY(m_unit.waitForRequests(loads.size(), 10000));
        QVERIFY(postedFramesArrived(m_unit, 3));
        QCOMPARE(describeRequests(takeRequestsButMarkers(m_unit)), loads);
        QCOMPARE(boxes.size(), 0);
        // Reading program 2 back shows the file restored it over the changed block.
        QCOMPARE(unitProgram(2), kept);
    }
};

QTEST_MAIN(TestProgramFilesOnUnit)
#include "test_programfilesonunit.moc"
