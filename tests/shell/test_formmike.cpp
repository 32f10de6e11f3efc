/*
 * Drives the microphone test page's file button inside a temporary working directory. The first
 * case writes the file twice and spot-checks its bytes. The second case removes the directory the
 * file goes into and expects one message box instead. The second case depends on the first, run
 * before it in declaration order, having created that directory.
 */
#include <QtTest>

#include <QDir>
#include <QTemporaryDir>

#include "shell/formmike.h"
#include "pages/messagebox.h"

// The microphone test page's file button writes its fixed 100-byte pattern.
class TestFormMike : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_oldDir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_dir.path());
    }

    void cleanupTestCase() { QDir::setCurrent(m_oldDir); }

    void writesTheFixedPatternOnce()
    {
        // The file's path starts with this relative directory, which lands inside the temporary
        // working directory set in initTestCase; without it the write fails as in the next case.
        QVERIFY(QDir().mkpath(QStringLiteral("c:")));
        FormMike page;
        QVERIFY(page.on_pushButton_clicked());
        QVERIFY(page.on_pushButton_clicked());
        // Two clicks still leave exactly 100 bytes, so each write replaces the file rather than
        // adding to it.
        QFile file(QString::fromLatin1(FormMike::kTestFile));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 100);
        QCOMPARE(int(bytes[0]), 0);
        QCOMPARE(int(bytes[37]), 8);
        QCOMPARE(int(bytes[38]), 1);
        QCOMPARE(int(bytes[80]), 4);
        QCOMPARE(int(bytes[99]), 9);
    }

    void unwritableFileIsReported()
    {
        QDir(QStringLiteral("c:")).removeRecursively();
        QList<MessageRequest> boxes;
        ScopedMessageHandler handler([&](const MessageRequest& r) {
            boxes << r;
            return QMessageBox::Ok;
        });
        FormMike page;
        QVERIFY(!page.on_pushButton_clicked());
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.first().title, QStringLiteral("Write File"));
        QVERIFY(boxes.first().text.startsWith(QStringLiteral("Cannot write file c:/aaff.txt: ")));
        QCOMPARE(boxes.first().parent, &page);
        QVERIFY(!QFile::exists(QString::fromLatin1(FormMike::kTestFile)));
    }
};

QTEST_MAIN(TestFormMike)
#include "test_formmike.moc"
