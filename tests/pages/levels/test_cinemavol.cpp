/*
 * Tests for FormCinemaVol, which has six output channels, each with a volume slider, a spin box
 * and a mute button. The page runs on the page rig and is rebuilt for every test. The tests check
 * the d0 frames each edit sends, in which order they go and when. They also check how a mute
 * disables its channel's group, the texts in both languages, and the hidden read-out button, which
 * sends nothing.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "controls/paramspinbox.h"
#include "levelfixture.h"
#include "pages/levels/formcinemavol.h"
#include "shell/startup.h"

namespace {
// Channel c: its controls' middle names, volume index 3 + 2c, mute 4 + 2c.
const char* const kChannels[] = {"music_left", "music_right", "sur_left", "sur_right", "cent", "sub"};
} // namespace

// The cinema page: six output volumes and mutes.
class TestCinemaVol : public QObject, PageFixture<FormCinemaVol>
{
    Q_OBJECT

private:
    // For example, control("slider", 0) gives slider_music_left_gain.
    static QString control(const char* kind, int c) { return QStringLiteral("%1_%2_gain").arg(kind, kChannels[c]); }
    static QString frame(int index, int value)
    {
        // Index and value are written as two lowercase hex digits: frame(5, 30) gives "d0: 05 1e".
        return QStringLiteral("d0: %1 %2").arg(index, 2, 16, QLatin1Char('0')).arg(value, 2, 16, QLatin1Char('0'));
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }

    void init() { buildPage(); }
    void cleanup() { dropPage(); }

    void startsAsBuilt()
    {
        for (int c = 0; c < 6; ++c) {
            // Index 60 is 0.0 dB; each step is 0.5 dB.
            QCOMPARE(on<QSlider>(control("slider", c))->value(), 60);
            QCOMPARE(on<QSpinBox>(control("spinbox", c))->text(), QStringLiteral("0.0dB"));
            QVERIFY(!on<QPushButton>(control("btn", c))->isChecked());
        }
        // The read-out line edit and button are hidden from the operator.
        QVERIFY(on("lineEdit")->isHidden());
        QVERIFY(on("pushButton")->isHidden());
        QCOMPARE(on<QLabel>("label_6")->text(), QStringLiteral("CENTER"));
    }

    void editSendsItsIndex_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<double>("value"); // NaN: a click
        QTest::addColumn<QString>("sent");
        for (int c = 0; c < 6; ++c) {
            // Channel c's volume goes to index 3 + 2c: for cent (c = 4), value 14 goes out as "d0:
            // 0b 0e".
            QTest::addRow("%s volume", kChannels[c]) << control("slider", c) << 10.0 + c << frame(3 + 2 * c, 10 + c);
            // The box holds the same raw index as the slider, so setting it to 0 sends 0.
            QTest::addRow("%s box", kChannels[c]) << control("spinbox", c) << 0.0 << frame(3 + 2 * c, 0);
            // A click checks the mute, which goes to index 4 + 2c with the value 1.
            QTest::addRow("%s mute", kChannels[c]) << control("btn", c) << qQNaN() << frame(4 + 2 * c, 1);
        }
    }

    void editSendsItsIndex() { editIsSentOnce(); }

    void volumeGoesBeforeMute()
    {
        // The edits run from the last channel to the first, each mute before its volume.
        for (int c = 5; c >= 0; --c) {
            QVERIFY(sets(control("btn", c), qQNaN()));
            QVERIFY(sets(control("slider", c), 2 * c));
        }
        rig->tick();
        QStringList order;
        for (int c = 0; c < 6; ++c)
            order << frame(3 + 2 * c, 2 * c) << frame(4 + 2 * c, 1);
        QCOMPARE(rig->takeSent(), order);
    }

    void muteDisablesTheChannelsGroup()
    {
        // Cent is channel 4, so its mute goes to index 12.
        QVERIFY(sets("btn_cent_gain", qQNaN()));
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{frame(12, 1)});
        // The mute disables the channel's group box and its slider, but the mute button, the label
        // and the neighbouring group stay enabled.
        QVERIFY(!on("groupBox5")->isEnabled());
        QVERIFY(!on("slider_cent_gain")->isEnabled());
        QVERIFY(on("btn_cent_gain")->isEnabled());
        QVERIFY(on("label_6")->isEnabled());
        QVERIFY(on("groupBox6")->isEnabled());
        // A second click unmutes, sends 0 and enables the group again.
        QVERIFY(sets("btn_cent_gain", qQNaN()));
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{frame(12, 0)});
        QVERIFY(on("groupBox5")->isEnabled());
    }

    // A wheel turn gives the slider focus (its policy), so the turn is the
    // operator's edit.
    void sliderTurnShowsDecibels()
    {
        for (int c = 0; c < 6; ++c)
            QCOMPARE(on(control("slider", c))->focusPolicy(), Qt::WheelFocus);
        QVERIFY(sets("slider_music_right_gain", 30));
        QCOMPARE(on<QSpinBox>("spinbox_music_right_gain")->text(), QStringLiteral("-15.0dB"));
        rig->tick();
        QCOMPARE(rig->takeSent(), QStringList{frame(5, 30)});
    }

    void spinBoxTakesTypedValueOnEnter()
    {
        auto* box = on<QSpinBox>("spinbox_sub_gain");
        QVERIFY(rig->focus(box));
        // Ctrl+A selects the current text so that the typed −10 replaces it.
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "-10");
        rig->tick();
        // Typing alone sends nothing; only Enter commits the value.
        QCOMPARE(rig->takeSent(), QStringList());
        QTest::keyClick(box, Qt::Key_Enter);
        rig->tick();
        // −10 dB is 20 half-dB steps below index 60, so index 40 (0x28) is sent.
        QCOMPARE(rig->takeSent(), QStringList{frame(13, 40)});
    }

    void textsFollowTheLanguage()
    {
        rig->tick();
        QCOMPARE(on<QLabel>("label_6")->text(), QStringLiteral("中置"));
        QCOMPARE(on<QLabel>("label_4")->text(), QStringLiteral("环绕左"));
        QCOMPARE(on<QPushButton>("btn_sub_gain")->text(), QStringLiteral("静音"));
        // The English tick swaps the labels and button texts but sends no frame.
        tickInEnglish(page.get());
        QCOMPARE(on<QLabel>("label_6")->text(), QStringLiteral("CENT"));
        QCOMPARE(on<QLabel>("label_5")->text(), QStringLiteral("SUR R"));
        QCOMPARE(on<QPushButton>("btn_music_left_gain")->text(), QStringLiteral("Mute"));
        QCOMPARE(on<QSpinBox>("spinbox_cent_gain")->suffix(), QStringLiteral("dB"));
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // The hidden read-out shows the first ten bytes of the typed text as
    // signed numbers; it reads no further than the text goes.
    void readOutShowsTenBytes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        // An empty text still shows ten zeros.
        QTest::newRow("empty") << QString() << "0 0 0 0 0 0 0 0 0 0 ";
        QTest::newRow("short") << "AB" << "65 66 0 0 0 0 0 0 0 0 ";
        // Bytes past the tenth are dropped.
        QTest::newRow("long") << "0123456789XYZ" << "48 49 50 51 52 53 54 55 56 57 ";
        // Bytes above 0x7f print as negative signed numbers.
        QTest::newRow("high bytes") << QString::fromLocal8Bit("\xc3\xa9") << "-61 -87 0 0 0 0 0 0 0 0 ";
    }

    void readOutShowsTenBytes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        on<QLineEdit>("lineEdit")->setText(text);
        on<QPushButton>("pushButton")->click();
        QCOMPARE(on<QPushButton>("pushButton")->text(), shown);
        // Using the read-out adds nothing to what the next ticks send.
        rig->tick(2);
        QCOMPARE(rig->takeSent(), QStringList());
    }
};

QTEST_MAIN(TestCinemaVol)
#include "test_cinemavol.moc"
