#pragma once

#include "pages/language.h"
#include "pages/page.h"

#include <memory>

class CLockView;

namespace Ui {
class FormSystemLockA;
}

// The panel lock page: shows which lock options the unit reports and unlocks
// it with the password, then asks for the status again. Its lock button only
// points the operator at the lock options; locking is done on the system
// setup page. Built hidden; no control of the program shows it.
class FormSystemLockA : public CPage
{
    Q_OBJECT
public:
    explicit FormSystemLockA(QWidget* parent = nullptr);
    ~FormSystemLockA() override;

    quint8 lockFlagsA() const { return m_lockFlagsA; }
    quint8 lockFlagsB() const { return m_lockFlagsB; }

    // Sets the texts of the language the model's flag picks.
    void applyLanguage();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    void on_btnclose_clicked();
    void on_btn_unlock_clicked();
    void on_btn_lock_clicked();

private:
    std::unique_ptr<Ui::FormSystemLockA> ui;
    std::unique_ptr<CLockView> m_lockView;
    quint8 m_lockFlagsA = 0;
    quint8 m_lockFlagsB = 0;
    CLanguageWatch m_language{237};
};
