#pragma once

#include "pages/page.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The "Lock/Unlock" dialog of the button bar: shows the model's lock type and
// takes a lock type and a password typed twice (once while locked). The
// model keeps no lock of its own, so OK changes nothing in the unit; it says
// so and names the place where the unit is locked, the lock tab of the
// system setup page. Built for each opening from ":/forms/DialogLock.ui".
class CDialogLock : public CPageDialog
{
    Q_OBJECT
public:
    explicit CDialogLock(QWidget* parent = nullptr);

    // The lock type chosen: 1 changes only, 2 changes and view, 3 changes and
    // mutes, 4 everything.
    int lockType() const { return m_lockType; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private slots:
    void onLockTypeChanged();
    void onBtnOkClicked();

private:
    QRadioButton* typeButton(int type) const;

    QGroupBox* gbxLockType = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    QRadioButton* rBtnChangesOnly = nullptr;
    QRadioButton* rBtnChangesAndView = nullptr;
    QRadioButton* rBtnChangesAndMutes = nullptr;
    QRadioButton* rBtnEverthing = nullptr;
    QLineEdit* edtPasswd1 = nullptr;
    QLineEdit* edtPasswd2 = nullptr;
    QLabel* lblPasswd1 = nullptr;
    QLabel* lblPasswd2 = nullptr;
    int m_lockType = 1;
};
