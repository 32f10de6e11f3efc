#include <QtTest>

#include <QPushButton>

#include "device/idevice.h"
#include "device/protocolmessage.h"
#include "device/topdevice.h"
#include "mainlink.h"
#include "shell/formchtool.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "unitemulator.h"

// The program as the operator runs it, online with an emulated unit: a key
// change on the music page reaches the unit as its frame.
class TestMusicEndToEnd : public QObject
{
    Q_OBJECT

    UnitEmulator m_unit;
    std::unique_ptr<CMainWindow> m_window;

private slots:
    void initTestCase()
    {
        QVERIFY(m_unit.isValid());
        m_window = startOnUnit(m_unit);
        QVERIFY(logOnMainLink(1));
    }

    void cleanupTestCase()
    {
        kdsp::finishApplication(std::move(m_window));
    }

    void pitchButtonReachesTheUnit()
    {
        auto* section = m_window->findChild<FormChTool*>(QStringLiteral("formchtool"))
                            ->findChild<QPushButton*>(QStringLiteral("btnmusic"));
        QTest::mouseClick(section, Qt::LeftButton);
        QWidget* page = m_window->findChild<QWidget*>(QStringLiteral("formmainparams"));
        QTRY_VERIFY(page->isVisible());

        auto* button = page->findChild<QPushButton*>(QStringLiteral("btnp10"));
        QVERIFY(button->isVisible());
        m_unit.clearReceived();
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());

        // GROUP_MUSIC, [MUSIC_PITCH, one step up], checksum (1 + 0x70 + 2 + 4 + 9) & 0x7F.
        const QByteArray frame = QByteArray::fromHex("11223302017002040900445566");
        auto pitchFrames = [this] {
            QList<QByteArray> out;
            for (const EmulatedRequest& r : m_unit.requests())
                if (r.cmd == GROUP_MUSIC)
                    out << r.raw;
            return out;
        };
        // One click, one frame: the ticks that could send it again have run,
        // and what they sent has arrived.
        QVERIFY(postedFramesArrived(m_unit, 3));
        QCOMPARE(pitchFrames(), QList<QByteArray>{frame});
    }
};

QTEST_MAIN(TestMusicEndToEnd)
#include "test_musicendtoend.moc"
