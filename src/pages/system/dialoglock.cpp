/*
 * Lets the operator choose a lock type and enter a password, then hands both to the model's lock
 * state. The form is loaded at run time and its widgets are found by name. The constructor runs
 * one refresh, so the controls match the model before any broadcast arrives. A refresh enables the
 * type group only while unlocked (state ≤ 0) and shows the confirming password field only at state
 * 0. The OK handler reads that state again to choose between unlocking and locking.
 */
#include "pages/system/dialoglock.h"

#include "device/idevice.h"
#include "device/lockrecord.h"
#include "device/topdevice.h"
#include "pages/language.h"
#include "pages/runtimeform.h"
#include "pages/system/lockrequest.h"
#include "pages/messagebox.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template<class T>
T* lookUp(QWidget* dialog, const char* name)
{
    auto* w = dialog->findChild<T*>(QLatin1String(name));
    Q_ASSERT(w);
    return w;
}

// The model's lock operation takes the four password bytes as one word.
int passwordWord(const LockPassword& p)
{
    // Byte 0 is the low byte: the bytes 1, 2, 3, 4 give 0x04030201.
    return int(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

} // namespace

CDialogLock::CDialogLock(QWidget* parent)
    : CPageDialog(parent)
{
    loadRuntimeForm(this, QStringLiteral(":/forms/DialogLock.ui"));
    setWindowTitle(tr("Lock/Unlock"));

    gbxLockType = lookUp<QGroupBox>(this, "gbxLockType");
    btnOk = lookUp<QPushButton>(this, "btnOk");
    btnCancel = lookUp<QPushButton>(this, "btnCancel");
    rBtnChangesOnly = lookUp<QRadioButton>(this, "rBtnChangesOnly");
    rBtnChangesAndView = lookUp<QRadioButton>(this, "rBtnChangesAndView");
    rBtnChangesAndMutes = lookUp<QRadioButton>(this, "rBtnChangesAndMutes");
    rBtnEverthing = lookUp<QRadioButton>(this, "rBtnEverthing");
    edtPasswd1 = lookUp<QLineEdit>(this, "edtPasswd1");
    edtPasswd2 = lookUp<QLineEdit>(this, "edtPasswd2");
    lblPasswd1 = lookUp<QLabel>(this, "lblPasswd1");
    lblPasswd2 = lookUp<QLabel>(this, "lblPasswd2");

    connect(btnOk, &QPushButton::clicked, this, &CDialogLock::onBtnOkClicked);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (int type = 1; type <= 4; ++type)
        connect(typeButton(type), &QRadioButton::clicked, this, &CDialogLock::onLockTypeChanged);

    onRefresh(0, 0, 0);
}

QRadioButton* CDialogLock::typeButton(int type) const
{
    QRadioButton* const buttons[] = {rBtnChangesOnly, rBtnChangesAndView, rBtnChangesAndMutes, rBtnEverthing};
    // Lock types 1 to 4 map to indices 0 to 3, the same numbering that onRefresh compares against
    // the lock state.
    return buttons[type - 1];
}

void CDialogLock::onRefresh(int, int, int)
{
    const int state = g_pTop->device->getLockState();
    gbxLockType->setEnabled(state <= 0);
    lblPasswd2->setVisible(state == 0);
    edtPasswd2->setVisible(state == 0);
    // The buttons are exclusive: unchecking the checked one does nothing, so
    // while unlocked the operator's choice stays.
    for (int type = 1; type <= 4; ++type)
        typeButton(type)->setChecked(state == type);
}

void CDialogLock::onLockTypeChanged()
{
    // Takes the type of the first checked button; if none is checked, m_lockType keeps its earlier
    // value.
    for (int type = 1; type <= 4; ++type) {
        if (typeButton(type)->isChecked()) {
            m_lockType = type;
            return;
        }
    }
}

void CDialogLock::onBtnOkClicked()
{
    IDEVICE* device = g_pTop->device;
    const bool zh = Language::chinese();
    const QString title = zh ? tr("加锁/解锁") : tr("Lock/Unlock");
    const bool locked = device->getLockState() > 0;

    const auto first = LockRequest::password(this, edtPasswd1->text(), title);
    // An empty result ends the click with the dialog still open.
    if (!first)
        return;
    if (locked) {
        // The second field is hidden while locked and not compared.
        device->setLockState(0, passwordWord(*first));
    } else {
        const auto second = LockRecord::encodePassword(edtPasswd2->text());
        // On a mismatch both fields are emptied and the dialog stays open for a fresh pair of
        // entries.
        if (second != first) {
            edtPasswd1->clear();
            edtPasswd2->clear();
            showWarning(this, title,
                        zh ? tr("两次输入的密码不一致, 请重新输入.") : tr("The passwords differ. Please enter them again."));
            return;
        }
        // m_lockType holds the last type clicked, or its initial value; the buttons are not read
        // again here.
        device->setLockState(quint8(m_lockType), passwordWord(*first));
    }
    // The model has no lock of its own: say where the unit is really locked
    // rather than close as though it were.
    showInformation(this, title,
                    zh ? tr("此对话框不会改变设备的锁定状态.\n请在\"系统设置\"页的\"锁\"选项卡中加锁或解锁.")
                       : tr("This dialog does not change the unit's lock.\n"
                            "Lock and unlock the unit on the lock tab (锁) of the system setup page."));
    accept();
}
