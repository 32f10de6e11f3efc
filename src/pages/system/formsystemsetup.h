#pragma once

#include "device/unitblocks.h"
#include "pages/page.h"

#include <QVector>

#include <memory>

class CHEXSpinBox;
class CLockView;

namespace Ui {
class FormSystemSetup;
}

// The installer's page of the unit's remote-control code tables (infrared
// and RS-232) and of the panel lock. The editors show the codes in hex; a
// table goes to the unit only whole, when its download button is pressed and
// its key codes are distinct, and is kept as a file on the PC (".rcf",
// ".rs2"). The texts of the form are Chinese whatever the language flag;
// messages and key names follow it.
class FormSystemSetup : public CPage
{
    Q_OBJECT
public:
    explicit FormSystemSetup(QWidget* parent = nullptr);
    ~FormSystemSetup() override;

    // The page's tables: the infrared one in the first 58 bytes of the area
    // the model copies out.
    const IrCodeArea& irCodes() const { return m_irTable; }
    const Rs232CodeTable& rs232Codes() const { return m_rs232Table; }
    quint8 lockFlagsA() const { return m_lockFlagsA; }
    quint8 lockFlagsB() const { return m_lockFlagsB; }

    // Editors := table (bytes 0 to 52), and back.
    void showIrTable();
    void takeIrTable();
    void showRs232Table();
    void takeRs232Table();
    // The distinct-code check; a clash is shown in a warning box.
    bool checkIrCodes();
    bool checkRs232Codes();
    // The tables to and from files the operator picks.
    bool saveIrFile();
    bool loadIrFile();
    bool saveRs232File();
    bool loadRs232File();

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private slots:
    void on_btn_unlock_clicked();
    void on_btn_lock_clicked();
    void on_spinbox_IR1_valueChanged(int value);
    void on_btnclose_clicked();
    void on_btn_read_rs232_clicked();
    void on_btn_down_rs232_clicked();
    void on_btn_save_rs232_clicked();
    void on_btn_open_rs232_clicked();
    void on_btn_filesave_clicked();
    void on_btn_fileopen_clicked();
    void on_btn_read_clicked();
    void on_btn_down_clicked();

private:
    void takeRs232Codes();
    bool rs232EditorsUnchanged() const;
    bool online(const QString& title);
    bool acceptCodes(const QString& clashes, const QString& title);
    bool loadInto(quint8* table, int size, const QString& filter);
    QString irTitle() const;
    QString rs232Title() const;

    std::unique_ptr<Ui::FormSystemSetup> ui;
    std::unique_ptr<CLockView> m_lockView;
    QVector<CHEXSpinBox*> m_irEditors;     // byte n - 1 in spinbox_IRn
    QVector<CHEXSpinBox*> m_rs232Editors;  // in byte order
    IrCodeArea m_irTable{};
    Rs232CodeTable m_rs232Table{};
    quint8 m_lockFlagsA = 0;
    quint8 m_lockFlagsB = 0;
};
