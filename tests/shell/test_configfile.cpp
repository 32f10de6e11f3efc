#include <QtTest>

#include "shell/configfile.h"
#include "shell/messagebox.h"

// config.txt is read from the current directory: every case runs in a fresh temporary one.
class TestConfigFile : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_previousDir = QDir::currentPath();
        m_dir.reset(new QTemporaryDir);
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir::setCurrent(m_dir->path()));
    }
    void cleanup()
    {
        QDir::setCurrent(m_previousDir);
        m_dir.reset();
    }

    void parsing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected"); // null: the key is absent

        QTest::newRow("count 1 keeps one word") << QByteArray("Title 1 My Editor\n") << "Title" << "My";
        QTest::newRow("count 1 without word") << QByteArray("Title 1\n") << "Title" << "";
        QTest::newRow("tabs and blank runs") << QByteArray("Title \t 1\t\tx\n") << "Title" << "x";
        QTest::newRow("multi-line text") << QByteArray("About 3\nA\nB\nC\nTitle 1 t\n") << "About" << "A\nB\nC\n";
        QTest::newRow("text lines are not entries") << QByteArray("About 2\nTitle 1 x\nB\n") << "Title" << QString();
        QTest::newRow("count 2 on the last line") << QByteArray("About 2\n") << "About" << "\n\n";
        QTest::newRow("count past the end pads") << QByteArray("About 3\nA") << "About" << "A\n\n\n";
        QTest::newRow("CRLF line ends") << QByteArray("About 2\r\nA\r\nB\r\n") << "About" << "A\nB\n";
        QTest::newRow("count 0 ignored") << QByteArray("Title 0 x\n") << "Title" << QString();
        QTest::newRow("count not a number ignored") << QByteArray("Title x y\n") << "Title" << QString();
        QTest::newRow("empty line ignored") << QByteArray("\nTitle 1 a\n") << "Title" << "a";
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
        ScopedMessageHandler handler([&](const MessageRequest&) { ++boxes; return QMessageBox::Ok; });
        CConfigFile config;
        QCOMPARE(config.value(key), expected);
        if (expected.isNull())
            QVERIFY(config.value(key).isNull());
        QCOMPARE(boxes, 0);
    }

    // A huge count (a typo, a damaged file) must neither hang nor exhaust memory.
    void hugeCountIsCapped()
    {
        writeConfig("About 2000000000\nA\nB\n");
        CConfigFile config;
        const QString text = config.value(QStringLiteral("About"));
        QCOMPARE(text, QStringLiteral("A\nB\n") + QString(CConfigFile::kMaxLinesPastEnd, QLatin1Char('\n')));
    }

    void missingFileIsReportedOnce()
    {
        QList<MessageRequest> boxes;
        ScopedMessageHandler handler([&](const MessageRequest& r) {
            boxes.append(r);
            return QMessageBox::Ok;
        });
        QVERIFY(!g_pConfigFile);
        CConfigFile* first = CConfigFile::instance();
        QCOMPARE(CConfigFile::instance(), first);
        QCOMPARE(g_pConfigFile, first);
        QCOMPARE(first->value(QStringLiteral("Title")), QString());

        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].icon, QMessageBox::Information);
        QCOMPARE(boxes[0].parent, nullptr);
        QCOMPARE(boxes[0].title, QStringLiteral("File 'config.txt' not found."));
        QCOMPARE(boxes[0].text, QStringLiteral("Current dir is:") + QDir::currentPath());
        QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

private:
    void writeConfig(const QByteArray& content)
    {
        QFile file(QStringLiteral("config.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

    QString m_previousDir;
    QScopedPointer<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestConfigFile)
#include "test_configfile.moc"
