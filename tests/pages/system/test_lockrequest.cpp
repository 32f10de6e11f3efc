/*
 * Drives the system setup page's lock tab and the lock page through a PageRig, then reads back
 * what each click sent, the message box it showed, and which checkboxes, buttons and groups each
 * view shows. Every test gets a fresh rig and both pages, with the frames from the first tick
 * already taken. Before they are destroyed, the reported status is cleared. Password encoding is
 * checked directly on LockRecord: letters, digits, the blank and symbols are kept, blanks fill up
 * to four bytes, and longer, control or non-ASCII text is refused. Status bytes reach the pages
 * through the local device and a REFRESH_STATUS broadcast.
 */
#include <QtTest>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "device/idispwidget.h"
#include "device/localdevice.h"
#include "device/lockrecord.h"
#include "device/remotedevice.h"
#include "englishmodel.h"
#include "filefixture.h"
#include "pagerig.h"
#include "pages/system/formsystemlocka.h"
#include "pages/system/formsystemsetup.h"
#include "shell/startup.h"

namespace {

// The thirteen lock-tab checkboxes, in the order ticked() reports them. The flag bits they set
// follow another order, as the column-order row of lockTabLocks shows.
const QStringList kSetupBoxes = {"checkBox",    "checkBox_2",  "checkBox_3",  "checkBox_4", "checkBox_5",
                                 "checkBox_6",  "checkBox_10", "checkBox_11", "checkBox_12", "checkBox_14",
                                 "checkBox_15", "checkBox_16", "checkBox_17"};
// The lock page's nine lock checkboxes. checkBox_10 is left out, and lockPageStatusView relies on
// a status report never changing it.
const QStringList kLockPageBoxes = {"checkBox",   "checkBox_2", "checkBox_3", "checkBox_4", "checkBox_5",
                                    "checkBox_6", "checkBox_7", "checkBox_8", "checkBox_9"};
// This refusal text follows the action's title in the box shown when a typed password cannot be
// encoded. Expected box texts are built as the title plus this.
const QString kRefusal = QStringLiteral("密码最多4个字符, 只能用英文字母、数字或键盘上的英文符号.");

// Expected handshake frames in the form takeSent() reports them: command 02 with no data bytes, n
// times. For example, connects(2) gives {"02: ", "02: "}.
QStringList connects(int n)
{
    return QStringList(n, QStringLiteral("02: "));
}

} // namespace

// The lock request: the lock record and its password, the lock tab of the
// system setup page and the lock page, with the frames they send and the
// views they take from the status record.
class TestLockRequest : public QObject
{
    Q_OBJECT

private:
    // Created in init(), rig first, and destroyed in cleanup() in the reverse order, so neither
    // page outlives the rig.
    std::unique_ptr<PageRig> rig;
    std::unique_ptr<FormSystemSetup> setup;
    std::unique_ptr<FormSystemLockA> lockPage;

    // Looks a widget up by object name and stops the whole run with qFatal when it is missing. A
    // renamed widget then fails by name instead of through a null pointer.
    template<class T = QWidget>
    static T* child(QWidget* page, const QString& name)
    {
        auto* w = page->findChild<T*>(name);
        if (!w)
            qFatal("no %s", qPrintable(name));
        return w;
    }
    static void click(QWidget* page, const char* name) { child<QPushButton>(page, QLatin1String(name))->click(); }
    // Lists the names whose boxes are checked, in the order of names rather than the page's. The
    // data columns are therefore written in kSetupBoxes or kLockPageBoxes order.
    static QStringList ticked(QWidget* page, const QStringList& names)
    {
        QStringList out;
        for (const QString& name : names)
            if (child<QCheckBox>(page, name)->isChecked())
                out << name;
        return out;
    }
    static void tick(QWidget* page, const QStringList& names)
    {
        for (const QString& name : names)
            child<QCheckBox>(page, name)->setChecked(true);
    }
    // What the views show: the buttons and option group not hidden.
    static QString view(QWidget* page)
    {
        QStringList shown;
        // The fixed order gives exact strings to compare: an unlocked page shows "btn_lock
        // groupBox_2 groupBox", a locked one "btn_unlock groupBox".
        for (const char* name : {"btn_lock", "btn_unlock", "groupBox_2", "groupBox"})
            if (!child(page, QLatin1String(name))->isHidden())
                shown << QLatin1String(name);
        return shown.join(' ');
    }
    // Plays a status report from the unit: status bytes 0 and 1 become flags A and B on the local
    // device behind the rig's model. The REFRESH_STATUS broadcast is what makes both pages redraw
    // their boxes, field and buttons.
    void unitReports(quint8 a, quint8 b)
    {
        CLocalDevice* local = dynamic_cast<CRemoteDevice*>(rig->model())->localDevice();
        local->setStatusValue(0, a);
        local->setStatusValue(1, b);
        rig->broadcastFromWorker(REFRESH_STATUS);
    }

private slots:
    // Runs once, before init() makes the first rig or page.
    void initTestCase() { kdsp::prepareStartup(); }
    void init()
    {
        rig = std::make_unique<PageRig>();
        setup = std::make_unique<FormSystemSetup>();
        lockPage = std::make_unique<FormSystemLockA>();
        rig->tick();
        // Frames sent by the first tick are taken and dropped here, so each test's takeSent()
        // holds only what its own clicks sent.
        rig->takeSent();
    }
    void cleanup()
    {
        // Clears the reported lock flags while the rig and both pages still exist, then destroys
        // them, pages first.
        unitReports(0, 0);
        lockPage.reset();
        setup.reset();
        rig.reset();
    }

    void passwordEncoding_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("bytes"); // empty: refused
        // Blanks (0x20) fill all four bytes, so even an empty password encodes: it becomes 20 20
        // 20 20.
        QTest::newRow("empty") << "" << "20 20 20 20";
        QTest::newRow("two") << "ab" << "61 62 20 20";
        // The blank and symbols are kept as typed: A, 1, ~ and blank give 41 31 7e 20.
        QTest::newRow("four with symbol and blank") << "A1~ " << "41 31 7e 20";
        // Five characters are refused by the encoder itself; the lock-tab test below shows the
        // field cutting them to four before that.
        QTest::newRow("five") << "abcde" << "";
        QTest::newRow("chinese") << "密码" << "";
        // U+00E9 fits one byte but is outside ASCII, so it is refused like the Chinese row. The
        // tab and 0x7F rows show that control characters are refused too.
        QTest::newRow("latin-1") << QString(QChar(0xE9)) << "";
        QTest::newRow("control") << "a\tb" << "";
        QTest::newRow("delete") << QString(QChar(0x7F)) << "";
    }
    void passwordEncoding()
    {
        QFETCH(QString, typed);
        QFETCH(QString, bytes);
        // An empty optional means refused. On success, the four bytes are compared as
        // blank-separated hex.
        const auto password = LockRecord::encodePassword(typed);
        QCOMPARE(password.has_value(), !bytes.isEmpty());
        if (password)
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(password->data()), 4).toHex(' '), bytes.toLatin1());
    }

    // The lock tab: boxes -> flag bits (not in the boxes' order), then the
    // password; two handshakes follow the record.
    void lockTabLocks_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("box");
        // checkBox sets 0x01 and checkBox_5 sets 0x10 of flags A, and checkBox_17 sets 0x80 of
        // flags B. That gives 11 80, followed by "ab" padded to 61 62 20 20.
        QTest::newRow("three boxes, two characters")
            << QStringList{"checkBox", "checkBox_5", "checkBox_17"} << "ab"
            << QStringList{"10: 11 80 61 62 20 20"} + connects(2) << "";
        // All thirteen boxes give 3f f7: flags A has no box for 0x40 or 0x80, and flags B none for
        // 0x08, as setupStatusView also shows.
        QTest::newRow("every box") << kSetupBoxes << "1234" << QStringList{"10: 3f f7 31 32 33 34"} + connects(2)
                                   << "";
        // checkBox_3 (0x04) and checkBox_6 (0x20) give 24 in flags A, while checkBox_12 and
        // checkBox_16 both land in flags B as 44.
        QTest::newRow("column order is not bit order")
            << QStringList{"checkBox_3", "checkBox_6", "checkBox_12", "checkBox_16"} << ""
            << QStringList{"10: 24 44 20 20 20 20"} + connects(2) << "";
        // The field's maxLength of 4 cuts abcde to abcd before the click, so the lock goes out
        // instead of being refused. checkBox_14 is 0x10 of flags B.
        QTest::newRow("five typed, four kept") << QStringList{"checkBox_14"} << "abcde"
                                               << QStringList{"10: 00 10 61 62 63 64"} + connects(2) << "";
        QTest::newRow("no box") << QStringList{} << "ab" << QStringList{} << "加锁: 请选择加锁选项.";
        // ñ is not ASCII, so neither the record nor any handshake is sent.
        QTest::newRow("not ascii") << QStringList{"checkBox"} << "ñ7" << QStringList{} << "加锁: " + kRefusal;
    }
    void lockTabLocks()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QString, box);
        // Catches every message box shown during the test; lastBox() is the text of the last one,
        // empty when none was shown.
        FileFixture ui;
        tick(setup.get(), boxes);
        child<QLineEdit>(setup.get(), "lineEdit")->setText(typed);
        click(setup.get(), "btn_lock");
        QCOMPARE(rig->takeSent(), sent);
        QCOMPARE(ui.lastBox(), box);
        // Busy is back to 0 after the click, whether the record was sent or refused.
        QCOMPARE(rig->model()->getUiBusy(), 0);
        // The tab changes only with the unit's next status.
        QCOMPARE(ticked(setup.get(), kSetupBoxes), boxes);
        QCOMPARE(view(setup.get()), QStringLiteral("btn_lock groupBox_2 groupBox"));
    }

    void lockTabUnlocks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QString>("box");
        // An unlock sends both flag bytes as zero, followed by the password encoded as for a lock.
        QTest::newRow("empty") << "" << QStringList{"10: 00 00 20 20 20 20"} + connects(2) << "";
        QTest::newRow("four") << "z9Q!" << QStringList{"10: 00 00 7a 39 51 21"} + connects(2) << "";
        QTest::newRow("chinese") << "密" << QStringList{} << "解锁: " + kRefusal;
    }
    void lockTabUnlocks()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        QFETCH(QString, box);
        FileFixture ui;
        // Reports a lock in bit 0x01 of flags A first, so the tab is in its locked view with
        // btn_unlock shown.
        unitReports(0x01, 0x00);
        child<QLineEdit>(setup.get(), "lineEdit")->setText(typed);
        click(setup.get(), "btn_unlock");
        QCOMPARE(rig->takeSent(), sent);
        QCOMPARE(ui.lastBox(), box);
        QCOMPARE(rig->model()->getUiBusy(), 0);
    }

    void offlineButtonsDoNothing()
    {
        FileFixture ui;
        // Offline, none of the three clicks below sends a frame or shows a box.
        rig->setOnline(false);
        click(setup.get(), "btn_lock"); // no box either: still no warning
        tick(setup.get(), {"checkBox"});
        click(setup.get(), "btn_lock");
        click(setup.get(), "btn_unlock");
        QCOMPARE(rig->takeSent(), QStringList());
        QCOMPARE(ui.shown.size(), 0);
    }

    // The password is a masked four-character field and never shown back.
    void passwordStaysSecret()
    {
        for (QWidget* page : {static_cast<QWidget*>(setup.get()), static_cast<QWidget*>(lockPage.get())}) {
            auto* field = child<QLineEdit>(page, "lineEdit");
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QCOMPARE(field->maxLength(), 4);
        }
        FileFixture ui;
        tick(setup.get(), {"checkBox"});
        // é makes the password unencodable, so exactly one refusal box is shown, and the typed x7
        // must not appear in it.
        child<QLineEdit>(setup.get(), "lineEdit")->setText(QStringLiteral("x7é"));
        click(setup.get(), "btn_lock");
        QCOMPARE(ui.shown.size(), 1);
        QVERIFY(!ui.shown.first().text.contains(QStringLiteral("x7")));
    }

    void setupStatusView_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("unlocked") << 0 << 0 << QStringList{};
        QTest::newRow("programs and effect volume") << 0x30 << 0 << QStringList{"checkBox_5", "checkBox_6"};
        // Bit 0x08 of flags B, like 0x40 and 0x80 of flags A in the next row, ticks no box. Yet
        // the flags still read back, and the view still turns to locked.
        QTest::newRow("bit 11 alone") << 0 << 0x08 << QStringList{};
        QTest::newRow("bits 6 and 7 alone") << 0xC0 << 0 << QStringList{};
        // Bit 0x01 of A is checkBox and 0x80 of B is checkBox_17: the same bits the lock record
        // sets.
        QTest::newRow("microphone volume, centre parameters") << 0x01 << 0x80
                                                              << QStringList{"checkBox", "checkBox_17"};
        QTest::newRow("all") << 0xFF << 0xFF << kSetupBoxes;
    }
    void setupStatusView()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QStringList, boxes);
        tick(setup.get(), {"checkBox_2", "checkBox_15"}); // the operator's choice gives way
        child<QLineEdit>(setup.get(), "lineEdit")->setText("ab");
        unitReports(quint8(a), quint8(b));
        QCOMPARE(ticked(setup.get(), kSetupBoxes), boxes);
        // A status report also empties the password field.
        QCOMPARE(child<QLineEdit>(setup.get(), "lineEdit")->text(), QString());
        QCOMPARE(int(setup->lockFlagsA()), a);
        QCOMPARE(int(setup->lockFlagsB()), b);
        // Any nonzero flag byte counts as locked: btn_lock and the option group hide, and
        // btn_unlock shows.
        QCOMPARE(view(setup.get()), a || b ? QStringLiteral("btn_unlock groupBox")
                                           : QStringLiteral("btn_lock groupBox_2 groupBox"));
        // Redrawing from a status report sends nothing back to the unit.
        QCOMPARE(rig->takeSent(), QStringList());
    }

    void lockPageStatusView_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("unlocked") << 0 << 0 << QStringList{};
        // Bit 0x20 of flags A, which is checkBox_6 on the setup tab, has no box on this page.
        QTest::newRow("effect volume has no box") << 0x20 << 0 << QStringList{};
        QTest::newRow("master volume") << 0 << 0x08 << QStringList{"checkBox_9"};
        QTest::newRow("music side") << 0x10 << 0x07 << QStringList{"checkBox_5", "checkBox_6", "checkBox_7", "checkBox_8"};
        // 0xF0 of flags B ticks nothing here, yet the view still turns to locked.
        QTest::newRow("subwoofer and centre have none") << 0 << 0xF0 << QStringList{};
        QTest::newRow("all") << 0xFF << 0xFF << kLockPageBoxes;
    }
    void lockPageStatusView()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QStringList, boxes);
        // Only the "all" row sets checkBox_3's bit, so every other row must clear it. checkBox_10
        // must stay as ticked in every row.
        tick(lockPage.get(), {"checkBox_3", "checkBox_10"});
        unitReports(quint8(a), quint8(b));
        QCOMPARE(ticked(lockPage.get(), kLockPageBoxes), boxes);
        QVERIFY(child<QCheckBox>(lockPage.get(), "checkBox_10")->isChecked()); // never touched
        QCOMPARE(int(lockPage->lockFlagsA()), a);
        QCOMPARE(int(lockPage->lockFlagsB()), b);
        QCOMPARE(view(lockPage.get()), a || b ? QStringLiteral("btn_unlock groupBox")
                                              : QStringLiteral("btn_lock groupBox_2 groupBox"));
    }

    void lockPageUnlocks_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("sent");
        // The lock page sends one handshake after the record, where the setup tab sends two.
        QTest::newRow("empty") << true << "" << QStringList{"10: 00 00 20 20 20 20", "02: "};
        QTest::newRow("two") << true << "ab" << QStringList{"10: 00 00 61 62 20 20", "02: "};
        // The model drops the record offline; the handshake goes out anyway.
        QTest::newRow("offline") << false << "ab" << QStringList{"02: "};
        // ¢ refuses the whole password: nothing is sent, not even the handshake, and the refusal
        // box appears.
        QTest::newRow("not ascii") << true << "ab¢" << QStringList{};
    }
    void lockPageUnlocks()
    {
        QFETCH(bool, online);
        QFETCH(QString, typed);
        QFETCH(QStringList, sent);
        FileFixture ui;
        rig->setOnline(online);
        child<QLineEdit>(lockPage.get(), "lineEdit")->setText(typed);
        click(lockPage.get(), "btn_unlock");
        QCOMPARE(rig->takeSent(), sent);
        QCOMPARE(ui.lastBox(), sent.isEmpty() ? "解锁: " + kRefusal : QString());
    }

    void lockPageLockButtonOnlyAsks()
    {
        FileFixture ui;
        // Even with every lock box ticked, the lock button only shows the box asking for lock
        // options and sends nothing.
        tick(lockPage.get(), kLockPageBoxes);
        click(lockPage.get(), "btn_lock");
        QCOMPARE(ui.lastBox(), QStringLiteral("加锁: 请选择加锁选项."));
        QCOMPARE(rig->takeSent(), QStringList());
        click(lockPage.get(), "btnclose");
        QVERIFY(lockPage->isHidden());
    }

    void lockPageTexts_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("chinese") << false
                                 << QStringList{"密码", "密码(字母或数字):", "加锁选项", "音量变调", "主音量", "低音参数",
                                                "中置参数", "加锁", "解锁"};
        // checkBox_10 and checkBox_12 keep their Chinese text with the English model as well.
        QTest::newRow("english") << true
                                 << QStringList{"Password", "Password:", "Lock flag", "Music Pitch", "Master Volume",
                                                "低音参数", "中置参数", "Lock", "unlock"};
    }
    void lockPageTexts()
    {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        // Declared before the page, so the English model outlives it.
        std::unique_ptr<EnglishModel> model;
        if (english)
            model = std::make_unique<EnglishModel>();
        FormSystemLockA page;
        QCOMPARE(child<QGroupBox>(&page, "groupBox_2")->title(), QStringLiteral("lock flag")); // until the tick
        // English texts arrive through the device's timeout broadcast, Chinese ones through the
        // rig's tick. Either comes after the page exists, so the page receives it.
        if (english)
            g_pTop->device->broadcastTimeOut();
        else
            rig->tick();
        const QStringList shown = {child<QGroupBox>(&page, "groupBox")->title(),
                                   child<QLabel>(&page, "label")->text(),
                                   child<QGroupBox>(&page, "groupBox_2")->title(),
                                   child<QCheckBox>(&page, "checkBox_8")->text(),
                                   child<QCheckBox>(&page, "checkBox_9")->text(),
                                   child<QCheckBox>(&page, "checkBox_10")->text(),
                                   child<QCheckBox>(&page, "checkBox_12")->text(),
                                   child<QPushButton>(&page, "btn_lock")->text(),
                                   child<QPushButton>(&page, "btn_unlock")->text()};
        QCOMPARE(shown, texts);
    }
};

QTEST_MAIN(TestLockRequest)
#include "test_lockrequest.moc"
