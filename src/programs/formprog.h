#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "device/unitblocks.h"
#include "pages/editcycle.h"
#include "pages/language.h"
#include "pages/page.h"

class QProgressDialog;

namespace Ui {
class FormProg;
}

// The program page: the unit's 30 user programs and 15 presets by name,
// recalled, stored under a name and deleted from here. It is also the only
// reader of whole programs from the unit (fetchProgram) and the only writer
// of g_programImage: the last part of program 0, or of a recalled program,
// publishes the program to every page.
class FormProg : public CPage
{
    Q_OBJECT
public:
    // Program numbers of the unit.
    static constexpr int kUserFirst = 1;
    static constexpr int kUserLast = 30;
    static constexpr int kPresetFirst = 31;
    static constexpr int kPresetLast = 45;

    explicit FormProg(QWidget* parent = nullptr);
    ~FormProg() override;

    // Requests the five parts of 'program' (above 48 means 1) and waits for
    // them, processing events; true when all five arrived.
    bool fetchProgram(int program);
    // Sends a 320-byte block to the unit as 'program', part by part, each
    // after the one before was acknowledged; false at the first part that
    // was not (the later parts are not sent).
    bool writeProgramToUnit(const quint8* block, int program);

    // Program files (".sgf"/".agf" on the user tab, ".sef"/".aef" on the
    // preset tab). A save fetches every program it needs first and replaces
    // the chosen file only when all of them arrived; a load checks the size
    // and the end markers of every block before anything goes to the unit.
    // The saves are true when the file was written, the loads false only when
    // no file was loaded.
    bool saveUserProgramFile();
    bool savePresetFile();
    bool loadUserProgramFile();
    bool loadPresetFile();

    // An information reply in the tables, and the name kept for the store dialog.
    void showProgramInfo(int program, int inUse, const QString& name);
    void applyLanguage();

    bool partArrived(int program, int part) const;
    // The name of the last information reply, without the unit's blank padding.
    QString programName(int program) const;
    bool programInUse(int program) const;
    int writtenPartCount() const { return m_writtenParts; }
    // Program 'program' as last read from the unit (320 bytes).
    QByteArray storedProgram(int program) const;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private slots:
    void on_btn_reload_clicked();
    void on_btn_save_clicked();
    void on_btn_deleta_a_clicked();
    void on_btn_delete_all_clicked();
    void on_btn_ref_clicked();
    void on_btnclose_clicked();
    void on_btn_savefile_clicked();
    void on_btn_openfile_clicked();
    void on_btn_outtext_clicked();

private:
    static constexpr int kStoredPrograms = UNIT_PROGRAM_COUNT;
    static constexpr int kFlagRows = 50;
    static constexpr int kFlagColumns = 30;
    static constexpr int kNameEntries = 100;
    static constexpr int kStagingSize = 400;

    void takePart(int program, int part);
    void takeInfo(int program);
    void publish(int program);
    bool allPartsArrived(int program) const;
    bool userTab() const;
    // The program of the row its table shows selected (user table, or the
    // presets'); -1 when none is. The current row is not asked: a Ctrl+click
    // or Ctrl+Space takes the highlight from it and leaves it current.
    int selectedProgram(bool preset) const;
    int selectedProgram() const { return selectedProgram(!userTab()); }
    void startProgress(const QString& title, const QString& label, int value);
    void setProgressTexts(const QString& title, const QString& label);
    struct FileKind;
    static const FileKind& fileKind(bool preset);
    bool saveProgramFile(const FileKind& kind);
    bool loadProgramFile(const FileKind& kind);
    bool fetchAllForFile(const FileKind& kind);
    bool writeBlocks(const FileKind& kind, const QByteArray& blocks);
    void clearPartFlags(int program, int columns);
    void showReadError();
    bool askDelete(const QString& text);
    bool online() const;

    std::unique_ptr<Ui::FormProg> ui;
    CEditCycle m_cycle;
    // Working buffer of the file import.
    std::array<quint8, kStagingSize> m_stagingBlock{};
    // 64-byte slots: part k of program p is slot 5p + k.
    std::vector<quint8> m_programStore;
    std::array<std::array<quint8, kFlagColumns>, kFlagRows> m_partFlags{};
    std::array<quint8, kFlagRows> m_inUseFlags{};
    quint8 m_writeAck = 0;
    CLanguageWatch m_shownLanguage{235};
    std::array<QString, kNameEntries> m_programNames;
    quint8 m_recallPending = 0;
    std::unique_ptr<QProgressDialog> m_progress;
    int m_writtenParts = 0;
};
