#pragma once

#include "device/unitblocks.h"
#include "pages/editcycle.h"
#include "pages/language.h"
#include "pages/page.h"

#include <array>
#include <functional>
#include <memory>

class QEvent;

namespace Ui {
class FormDeviceSetup;
}

// The installer's page of the unit's setup block: output maxima, music input
// and signal detection, subwoofer behaviour, recall and power-on program, and,
// on parts of the form never in view, surround maximum, music AGC, equaliser
// caps and auto lock. Each edited byte is sent on the next ticks; every
// changed maximum is announced to the other pages (REFRESH_MAX_LEVEL). The
// block is kept as a ".dvf" file on the PC.
class FormDeviceSetup : public CPage
{
    Q_OBJECT
public:
    explicit FormDeviceSetup(QWidget* parent = nullptr);

    // How the page reads a whole program from the unit (the program page's
    // fetch); without one, reloading the stored settings reads nothing back.
    using ProgramFetch = std::function<bool(int program)>;
    void setProgramFetch(ProgramFetch fetch) { m_fetchProgram = std::move(fetch); }
    ~FormDeviceSetup() override;

    // The block as the unit last sent it, before the page clamped it to show it.
    const DeviceSetupBlock& setupBlock() const { return m_setup; }
    // The page's own copy: what it shows, saves and sends.
    DeviceSetupBlock block() const;

    // Brings every byte of the page's block into the range its control can
    // give (SetupBlock::clamped) and shows it.
    void showSetupBlock();
    // The page's block to and from a ".dvf" file the operator picks.
    bool saveSetupFile();
    bool loadSetupFile();

signals:
    // Declared for the page's interface; maxima reach the other pages only
    // through REFRESH_MAX_LEVEL.
    void SEND_MIKE_MAX(unsigned char max);
    void SEND_SUB_MAX(unsigned char max);
    void SEND_MUSIC_MAX(unsigned char max);
    void SEND_CENTER_MAX(unsigned char max);
    void SEND_SURROUND_MAX(unsigned char max);
    void SEND_EFFECT_MAX(unsigned char max);

protected:
    void changeEvent(QEvent* event) override;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    void TimeOutSlot();
    void on_spinbox_music_max_valueChanged(double shown);
    void on_spinbox_cent_max_valueChanged(int value);
    void on_spinbox_surround_max_valueChanged(int value);
    void on_comboBox_att_currentIndexChanged(int index);
    void on_spinbox_AGC_bigsig_thre_valueChanged(int value);
    void on_spinbox_AGC_lowsig_thre_valueChanged(int value);
    void on_spinbox_AGC_nosig_thre_valueChanged(int value);
    void on_btnsave_clicked();
    void on_btnopen_clicked();
    void on_btnread_clicked();
    void on_btnclose_clicked();
    void on_saveprog_clicked();
    void on_reloadprog_clicked();

private:
    ProgramFetch m_fetchProgram;
    void bindControls();
    void fillLevelList();
    void announceMaxima();
    void applyLanguage();
    quint8& byte(int index) { return m_bytes[size_t(index)]->raw; }

    std::unique_ptr<Ui::FormDeviceSetup> ui;
    CEditCycle m_cycle;
    std::array<CEditValue*, DEVICE_SETUP_BLOCK_SIZE> m_bytes{};
    // Bytes 0, 1, 2, 3, 4, 5, 28 and 29 as last announced.
    std::array<quint8, 8> m_announced{};
    CLanguageWatch m_language;
    DeviceSetupBlock m_setup{};
};
