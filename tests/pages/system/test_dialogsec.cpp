/*
 * Checks Logo::pack, which turns the top-left 132 by 32 pixels of a picture into 528 bytes at one
 * bit per pixel. It also checks Dialogsec, the dialog that reads a picture file, packs it and
 * uploads it in nine parts. Each test gets a fresh PageRig, FileFixture and Dialogsec in init, and
 * cleanup releases them in reverse order. The rig records the frames sent, and the fixture records
 * the file requests and the message boxes shown. files->pick names the file the open dialog will
 * answer with before btnfileopen is clicked. The unit's acknowledgements come back as
 * REFRESH_LOGO_PART_ACK broadcasts from the worker, after the picture is opened and btnOkk is
 * pressed.
 */
#include <QtTest>

#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <sys/stat.h>

#include "device/idispwidget.h"
#include "englishmodel.h"
#include "filefixture.h"
#include "hangguard.h"
#include "pagerig.h"
#include "pages/system/dialogsec.h"
#include "pages/system/logobitmap.h"
#include "shell/startup.h"

namespace {

using Bytes = QList<QPair<int, int>>; // bitmap byte, value; every other byte 0

// Builds a solid RGB32 picture of the given size; the tests then change single pixels to dark or
// light.
QImage plain(int width, int height, QRgb colour)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Copies the packed bitmap into a QByteArray so QCOMPARE can check it byte by byte.
QByteArray bytesOf(const Logo::Bitmap& bitmap)
{
    return QByteArray(reinterpret_cast<const char*>(bitmap.data()), int(bitmap.size()));
}

// Builds the expected upload frames. Part p carries stream bytes 64p to 64p + 63, written as "12:
// ", then p as two hex digits, then the bytes in spaced hex. Part 8 ends at byte 575, so stream
// must be 576 bytes: the 528-byte bitmap plus 48 zeros.
QStringList partFrames(const QByteArray& stream)
{
    QStringList out;
    for (int part = 0; part < 9; ++part)
        out << QStringLiteral("12: %1 %2")
                   .arg(part, 2, 16, QLatin1Char('0'))
                   .arg(QString::fromLatin1(stream.mid(64 * part, 64).toHex(' ')));
    return out;
}

// The success box text is compared whole, so its trailing spaces must match.
const QString kSuccess = QStringLiteral("LOGO: 操作成功!          ");

} // namespace

// The start-up logo: the one-bit packing of a picture and the dialog that
// reads it and uploads it in nine acknowledged parts.
class TestDialogsec : public QObject
{
    Q_OBJECT

private:
    // Created in this order in init and destroyed in reverse order in cleanup.
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<FileFixture> files;
    std::unique_ptr<Dialogsec> dialog;

    // Looks up one of the dialog's buttons by its object name.
    QPushButton* button(const char* name) const { return dialog->findChild<QPushButton*>(QLatin1String(name)); }
    // The operator opens `name`, a picture saved in the folder (or raw bytes).
    void open(const QString& name, const QImage& picture)
    {
        // If the save fails, QVERIFY returns from open, so the button is never clicked. The suffix
        // of name decides the format the picture is saved in.
        QVERIFY(picture.save(files->pick(name)));
        button("btnfileopen")->click();
    }
    // Feeds each number to the dialog in the given order, as if the unit had acknowledged that
    // part. Numbers outside 0..8 are passed on too, so tests can show they are ignored.
    void acknowledge(const QList<int>& parts)
    {
        for (int part : parts)
            rig->broadcastFromWorker(REFRESH_LOGO_PART_ACK, part);
    }
    // Returns parts 0 through last, inclusive; upTo(8) gives all nine.
    QList<int> upTo(int last)
    {
        QList<int> parts;
        for (int p = 0; p <= last; ++p)
            parts << p;
        return parts;
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    // takeSent throws away any frames sent while the dialog was being built, so each test sees
    // only the frames it causes.
    void init()
    {
        rig = std::make_unique<PageRig>();
        files = std::make_unique<FileFixture>();
        dialog = std::make_unique<Dialogsec>();
        rig->takeSent();
    }
    void cleanup()
    {
        dialog.reset();
        files.reset();
        rig.reset();
    }

    void packing_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<Bytes>("bytes");
        QImage topLeft = plain(132, 32, qRgb(255, 255, 255));
        topLeft.setPixel(0, 0, qRgb(0, 0, 0));
        // Byte index is 132 * page + column, where page is row / 8, and the bit is row % 8. A dark
        // pixel sets its bit, so (0, 0) gives byte 0, bit 0: 0x01.
        QTest::newRow("top-left pixel") << topLeft << Bytes{{0, 0x01}};
        QImage bottom = plain(132, 32, qRgb(255, 255, 255));
        bottom.setPixel(5, 31, qRgb(10, 10, 10));
        // Row 31 is page 3, bit 7, so column 5 lands in byte 3 * 132 + 5 = 401 with value 0x80.
        QTest::newRow("column 5, row 31") << bottom << Bytes{{401, 0x80}};
        QImage page1 = plain(132, 32, qRgb(255, 255, 255));
        page1.setPixel(131, 8, qRgb(252, 252, 252));
        page1.setPixel(131, 10, qRgb(252, 252, 252));
        // Rows 8 and 10 are page 1, bits 0 and 2, so column 131 gives byte 132 + 131 = 263 with
        // value 0x05.
        QTest::newRow("last column of page 1, rows 8 and 10") << page1 << Bytes{{263, 0x05}};
        QTest::newRow("white") << plain(132, 32, qRgb(255, 255, 255)) << Bytes{};
        // Gray 252 is the lightest level still counted as dark; 253 is the darkest level counted
        // as light.
        QTest::newRow("gray 253 is light") << plain(132, 32, qRgb(253, 253, 253)) << Bytes{};
        // Weights 11, 16, 5 of 32: blue counts least.
        QTest::newRow("gray 254 from a blue 250") << plain(132, 32, qRgb(255, 255, 250)) << Bytes{};
        Bytes all;
        for (int i = 0; i < 528; ++i)
            all << qMakePair(i, 0xFF);
        QTest::newRow("gray 252 is dark") << plain(132, 32, qRgb(252, 252, 252)) << all;
        // With blue 240 the weighted sum is (11*255 + 16*255 + 5*240) / 32 = 8085 / 32 = 252.7.
        // Since the expected result is all dark, this counts as 252, below the light threshold of
        // 253.
        QTest::newRow("gray 252 from a blue 240") << plain(132, 32, qRgb(255, 255, 240)) << all;
        // The pixels at column 132 and at row 32 lie outside the 132 by 32 corner, so they set no
        // bit. Only (131, 31) shows, as byte 527, bit 7.
        QImage big = plain(640, 480, qRgb(255, 255, 255));
        big.setPixel(131, 31, qRgb(0, 0, 0));
        big.setPixel(132, 0, qRgb(0, 0, 0));
        big.setPixel(0, 32, qRgb(0, 0, 0));
        QTest::newRow("bigger picture: its corner, not scaled") << big << Bytes{{527, 0x80}};
        // Beyond a small picture every pixel counts as dark.
        Bytes small;
        for (int page = 0; page < 4; ++page)
            for (int x = 0; x < 132; ++x) {
                // Columns 100 to 131 lie outside on every page, so those bytes are 0xFF. Page 2
                // holds rows 16 to 23, and rows 20 to 23 are outside, which sets bits 4 to 7:
                // 0xF0. Page 3, rows 24 to 31, is wholly outside.
                const int value = x >= 100 || page == 3 ? 0xFF : page == 2 ? 0xF0 : 0;
                if (value)
                    small << qMakePair(132 * page + x, value);
            }
        QTest::newRow("100 by 20") << plain(100, 20, qRgb(255, 255, 255)) << small;
    }
    void packing()
    {
        QFETCH(QImage, picture);
        QFETCH(Bytes, bytes);
        // Starts from 528 zero bytes and sets only the listed ones, so any stray bit in pack's
        // output fails the comparison.
        QByteArray expected(528, '\0');
        for (const auto& [at, value] : bytes)
            expected[at] = char(value);
        QCOMPARE(bytesOf(Logo::pack(picture)), expected);
    }

    // A picture read and uploaded: nine parts of 64 bytes, the last one with
    // the end of page 3 and 48 zeros; all nine acknowledged -> one box.
    void readAndUpload()
    {
        // The upload button stays disabled until a picture has been opened.
        QVERIFY(!button("btnOkk")->isEnabled());
        QImage picture = plain(132, 32, qRgb(250, 250, 250));
        // Gray 250 is dark everywhere, so every byte is 0xFF. The one white pixel at the top left
        // clears bit 0 of byte 0, giving 0xFE.
        picture.setPixel(0, 0, qRgb(255, 255, 255));
        open("logo.png", picture);
        QCOMPARE(files->asked.last().filter, QStringLiteral("打开图形文件 (*.bmp *.jpg *.png *.JPEG)"));
        QVERIFY(button("btnOkk")->isEnabled());
        QVERIFY(!dialog->findChild<QLabel*>("label_6")->pixmap().isNull());

        // Pressing upload sends all nine frames at once, without waiting for any acknowledgement
        // in between.
        button("btnOkk")->click();
        QByteArray stream = QByteArray(528, char(0xFF)) + QByteArray(48, '\0');
        stream[0] = char(0xFE);
        QCOMPARE(rig->takeSent(), partFrames(stream));
        QCOMPARE(rig->model()->getUiBusy(), 0);
        QVERIFY(dialog->uploading());

        // Acknowledgements arrive out of order and include a stray 10. The dialog counts part
        // numbers, not arrivals, so nothing completes while part 7 is missing.
        acknowledge({8, 0, 1, 2, 3, 4, 5, 6, 10});
        QCOMPARE(files->shown.size(), 0); // part 7 still missing; 10 is no part
        acknowledge({7});
        QCOMPARE(files->lastBox(), kSuccess);
        // Once the set is complete the dialog is idle, so repeated acknowledgements raise no
        // further box.
        acknowledge(upTo(8)); // again, idle: no second box
        QCOMPARE(files->shown.size(), 1);
        QVERIFY(!dialog->uploading());
    }

    // Pressed again before every part came back, the set starts over.
    void uploadAgainStartsTheSetOver()
    {
        open("logo.bmp", plain(132, 32, qRgb(0, 0, 0)));
        button("btnOkk")->click();
        acknowledge(upTo(4));
        // The second press clears the parts already acknowledged. Parts 5 to 8 alone then do not
        // finish the upload; 0 to 4 must come back again.
        button("btnOkk")->click();
        acknowledge({5, 6, 7, 8});
        QCOMPARE(files->shown.size(), 0);
        acknowledge(upTo(4));
        QCOMPARE(files->lastBox(), kSuccess);
    }

    void missingAcknowledgementsAreReported()
    {
        open("logo.png", plain(132, 32, qRgb(0, 0, 0)));
        button("btnOkk")->click();
        // Parts 5 and 7 never arrive.
        acknowledge({0, 1, 2, 3, 4, 6, 8});
        QCOMPARE(files->shown.size(), 0);
        // The deadline passes now rather than after the full wait.
        dialog->findChild<QTimer*>("ackDeadline")->start(1);
        // QTRY_COMPARE keeps running the event loop until the restarted deadline fires and the
        // warning appears.
        QTRY_COMPARE(files->shown.size(), 1);
        QCOMPARE(files->shown.last().icon, QMessageBox::Warning);
        QVERIFY2(files->shown.last().text.contains(QStringLiteral("第 5, 7 部分")), qPrintable(files->lastBox()));
        QVERIFY(!dialog->uploading());
        acknowledge({5, 7}); // too late to count as this upload
        QCOMPARE(files->shown.size(), 1);

        // Offline nothing goes out and nothing comes back; the operator can
        // try again.
        rig->setOnline(false);
        rig->takeSent();
        // Offline, the press sends no frame, so when the deadline passes the warning lists every
        // part as missing.
        button("btnOkk")->click();
        QCOMPARE(rig->takeSent(), QStringList());
        QTRY_COMPARE(files->shown.size(), 2);
        QVERIFY(files->shown.last().text.contains(QStringLiteral("第 0, 1, 2, 3, 4, 5, 6, 7, 8 部分")));
        QVERIFY(button("btnOkk")->isEnabled());
    }

    void unreadableFilesKeepTheLastPicture()
    {
        const QImage dark = plain(132, 32, qRgb(0, 0, 0));
        // Text saved under a picture suffix: the file exists, but the reader finds no image in it.
        files->write("notes.png", "this is no picture");
        files->pick("notes.png");
        button("btnfileopen")->click();
        QCOMPARE(files->lastBox(), "Read File: Cannot read file " + files->path("notes.png") + ": not a picture.");
        // A failed read before any good picture leaves the dialog with nothing to upload.
        QVERIFY(!button("btnOkk")->isEnabled()); // still nothing to upload

        // After a good, all-dark picture, a failed read keeps that bitmap (every byte 0xFF) and
        // leaves the upload button enabled.
        open("dark.png", dark);
        files->pick("notes.png");
        button("btnfileopen")->click();
        QCOMPARE(files->shown.size(), 2);
        QCOMPARE(bytesOf(dialog->bitmap()), QByteArray(528, char(0xFF)));
        QVERIFY(button("btnOkk")->isEnabled());

        // For a file that does not exist, only the start of the message is checked; the reason
        // after the colon is left open.
        files->pick("gone.png");
        button("btnfileopen")->click();
        QVERIFY(files->lastBox().startsWith("Read File: Cannot read file " + files->path("gone.png") + ": "));
        QCOMPARE(bytesOf(dialog->bitmap()), QByteArray(528, char(0xFF)));

        // A FIFO is refused at once, not waited on.
        const QString fifo = files->pick("pipe.png");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        {
            // The guard covers only the click; fired() being false means the guard never had to
            // act during it.
            HangGuard guard(fifo);
            button("btnfileopen")->click();
            QVERIFY(!HangGuard::fired());
        }
        QCOMPARE(files->lastBox(), "Read File: Cannot read file " + fifo + ": not a regular file.");
        QCOMPARE(bytesOf(dialog->bitmap()), QByteArray(528, char(0xFF)));

        files->answer.clear(); // cancelled
        button("btnfileopen")->click();
        // Cancelling shows no box: the count stays at the four failures above, and nothing is
        // sent.
        QCOMPARE(files->shown.size(), 4);
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void tooLargePicturesSaySo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("gray");
        QTest::newRow("JPEG") << QStringLiteral("big.jpg") << false;
        QTest::newRow("gray JPEG") << QStringLiteral("big.jpg") << true;
        QTest::newRow("PNG") << QStringLiteral("big.png") << false;
    }

    // The image library refuses a picture that needs more memory than its
    // limit allows; the operator learns that and the size, not "no picture".
    void tooLargePicturesSaySo()
    {
        QFETCH(QString, name);
        QFETCH(bool, gray);
        // A dark picture is loaded first, so the bitmap that must survive the failure is all 0xFF.
        open("dark.png", plain(132, 32, qRgb(0, 0, 0)));
        QImage big = plain(1200, 1000, qRgb(255, 255, 255));
        if (gray)
            big.convertTo(QImage::Format_Grayscale8);
        // Saved straight to the path rather than through open(), so the dialog first reads it on
        // the click below.
        QVERIFY(big.save(files->path(name)));
        const int limit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(2); // megabytes; the picture takes 4.6 at 32 bits
        files->pick(name);
        button("btnfileopen")->click();
        // The limit is restored before any QCOMPARE can return early, so later rows and tests read
        // with the normal limit.
        QImageReader::setAllocationLimit(limit);
        QCOMPARE(files->lastBox(),
                 "Read File: Cannot read file " + files->path(name) + ": the picture is too large (1200 x 1000).");
        QCOMPARE(bytesOf(dialog->bitmap()), QByteArray(528, char(0xFF)));

        // Under the limit the same file reads.
        button("btnfileopen")->click();
        // The white picture packs to all zeros, which shows that the second click read the same
        // picked file again.
        QCOMPARE(bytesOf(dialog->bitmap()), QByteArray(528, char(0x00)));
    }

    void englishFilter()
    {
        // Destroys the dialog built in init, so inEnglish, built while EnglishModel is alive, is
        // the only dialog left.
        dialog.reset();
        EnglishModel english;
        Dialogsec inEnglish;
        // Cancelled, so the click only asks for a file and reads nothing; the request, with its
        // filter, is still recorded.
        files->answer.clear();
        inEnglish.findChild<QPushButton*>("btnfileopen")->click();
        QCOMPARE(files->asked.last().filter, QStringLiteral("single program File (*.bmp *.jpg *.png *.JPEG)"));
    }

    void closeButton()
    {
        dialog->show();
        button("btnCancell")->click();
        QVERIFY(!dialog->isVisible());
        // The cancel button closes the dialog as a rejection.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestDialogsec)
#include "test_dialogsec.moc"
