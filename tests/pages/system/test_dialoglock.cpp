/*
 * Drives the lock dialog through its widgets, found by object name, under a PageRig that supplies
 * the model and collects what is sent, and a FileFixture that records each message box instead of
 * showing it. Each test gets a fresh rig in init, and cleanup puts the model's lock type back to 0
 * before dropping the rig, so a locked state never leaks into the next test. The data-driven OK
 * test checks, for each password pair, the single box shown, whether the dialog closed, and that
 * nothing was sent.
 */
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "device/localdevice.h"
#include "device/remotedevice.h"
#include "filefixture.h"
#include "pagerig.h"
#include "pages/system/dialoglock.h"
#include "shell/startup.h"

namespace {

// Title and text, as joined by lastBox, of the box expected whenever OK is accepted, both in the
// table rows and in the locked test.
const QString kWhere = QStringLiteral("加锁/解锁: 此对话框不会改变设备的锁定状态.\n请在\"系统设置\"页的\"锁\"选项卡中加锁或解锁.");

} // namespace

// The lock dialog of the button bar: lock type and a password typed twice.
// It changes nothing in the unit and says where the unit is locked instead.
class TestDialogLock : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageRig> rig;

    // A missing object name aborts the whole run with qFatal rather than failing one test, since
    // every later step would dereference the null widget.
    template<class T>
    static T* child(QWidget* dialog, const char* name)
    {
        auto* w = dialog->findChild<T*>(QLatin1String(name));
        if (!w)
            qFatal("no %s", name);
        return w;
    }
    static void type(QWidget* dialog, const QString& first, const QString& second)
    {
        child<QLineEdit>(dialog, "edtPasswd1")->setText(first);
        child<QLineEdit>(dialog, "edtPasswd2")->setText(second);
    }
    // Sets the lock type the rig's model reports through the local device behind it; the
    // dynamic_cast relies on the rig's model being a CRemoteDevice.
    void modelLockType(int type)
    {
        dynamic_cast<CRemoteDevice*>(rig->model())->localDevice()->setLockState(quint8(type), 0);
    }

private slots:
    void initTestCase() { kdsp::prepareStartup(); }
    void init()
    {
        rig = std::make_unique<PageRig>();
        // Discards whatever building the rig sent, so the final check in okWithTwoPasswords sees
        // only traffic caused by the dialog.
        rig->takeSent();
    }
    void cleanup()
    {
        // Has to run before the rig is reset, because the model is reached through the rig.
        modelLockType(0);
        rig.reset();
    }

    void formFromTheResource()
    {
        CDialogLock dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Lock/Unlock"));
        QCOMPARE(dialog.lockType(), 1);
        QVERIFY(child<QRadioButton>(&dialog, "rBtnChangesOnly")->isChecked());
        QVERIFY(child<QGroupBox>(&dialog, "gbxLockType")->isEnabled());
        QVERIFY(!child<QLineEdit>(&dialog, "edtPasswd2")->isHidden());
        QVERIFY(!child<QLabel>(&dialog, "lblPasswd2")->isHidden());
        for (const char* name : {"edtPasswd1", "edtPasswd2"}) {
            QCOMPARE(child<QLineEdit>(&dialog, name)->echoMode(), QLineEdit::Password);
            QCOMPARE(child<QLineEdit>(&dialog, name)->maxLength(), 4);
        }
        child<QRadioButton>(&dialog, "rBtnEverthing")->click();
        QCOMPARE(dialog.lockType(), 4);
        // With the model at lock type 0, the refresh must not overwrite the user's pick, so
        // lockType stays 4.
        rig->broadcast(REFRESH_STATUS); // any code: the choice stays while unlocked
        QVERIFY(child<QRadioButton>(&dialog, "rBtnEverthing")->isChecked());
        QCOMPARE(dialog.lockType(), 4);
    }

    void okWithTwoPasswords_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("closed");
        QTest::newRow("same two characters") << "ab" << "ab" << kWhere << true;
        QTest::newRow("both empty") << "" << "" << kWhere << true;
        QTest::newRow("one character differs")
            << "abcd" << "abce" << "加锁/解锁: 两次输入的密码不一致, 请重新输入." << false;
        QTest::newRow("second missing") << "ab" << "" << "加锁/解锁: 两次输入的密码不一致, 请重新输入." << false;
        // The third character is outside ASCII, so even matching entries fail the character rule
        // and the dialog stays open.
        QTest::newRow("not ascii")
            << "ab¤" << "ab¤" << "加锁/解锁: 密码最多4个字符, 只能用英文字母、数字或键盘上的英文符号." << false;
    }
    void okWithTwoPasswords()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, box);
        QFETCH(bool, closed);
        FileFixture ui;
        CDialogLock dialog;
        dialog.show();
        type(&dialog, first, second);
        child<QPushButton>(&dialog, "btnOk")->click();
        QCOMPARE(ui.shown.size(), 1);
        QCOMPARE(ui.lastBox(), box);
        QCOMPARE(dialog.isVisible(), !closed);
        QCOMPARE(dialog.result(), closed ? int(QDialog::Accepted) : 0);
        // Only the mismatch rows check that both fields were emptied for retyping.
        if (box.contains(QStringLiteral("不一致"))) {
            QCOMPARE(child<QLineEdit>(&dialog, "edtPasswd1")->text(), QString());
            QCOMPARE(child<QLineEdit>(&dialog, "edtPasswd2")->text(), QString());
        }
        // An empty list shows that OK sent nothing to the unit in any row.
        QCOMPARE(rig->takeSent(), QStringList());
    }

    // While the model reports a lock type, the type is shown, not chosen, and
    // the second field is neither shown nor compared.
    void lockedModel()
    {
        // Type 3 is expected to check rBtnChangesAndMutes below.
        modelLockType(3);
        FileFixture ui;
        CDialogLock dialog;
        dialog.show();
        QVERIFY(!child<QGroupBox>(&dialog, "gbxLockType")->isEnabled());
        QVERIFY(child<QLineEdit>(&dialog, "edtPasswd2")->isHidden());
        QVERIFY(child<QLabel>(&dialog, "lblPasswd2")->isHidden());
        QVERIFY(child<QRadioButton>(&dialog, "rBtnChangesAndMutes")->isChecked());
        // The entries differ, yet OK is accepted because the hidden second field is not compared
        // while locked.
        type(&dialog, "ab", "zz");
        child<QPushButton>(&dialog, "btnOk")->click();
        QCOMPARE(ui.lastBox(), kWhere);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));

        // Unlocking and refreshing the same open dialog must re-enable the type choice and show
        // the second field again.
        modelLockType(0);
        rig->broadcast(REFRESH_STATUS);
        QVERIFY(child<QGroupBox>(&dialog, "gbxLockType")->isEnabled());
        QVERIFY(!child<QLineEdit>(&dialog, "edtPasswd2")->isHidden());
    }

    void cancelCloses()
    {
        CDialogLock dialog;
        dialog.show();
        child<QPushButton>(&dialog, "btnCancel")->click();
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TestDialogLock)
#include "test_dialoglock.moc"
