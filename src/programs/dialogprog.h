#pragma once

#include "pages/page.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QTableWidget;

// The program manager: the model's PC-side store of 16 programs with their
// in-use flag and name, and its store, recall, delete, rename and file
// operations; a second tab keeps a crossover preset, the source of outputs
// 5 and 6 and a stereo link. Built from ":/forms/DialogProg.ui" for each
// opening. The model of the unit link keeps no such store and reads and
// writes no such files, so every operation checks what it changed and says
// so when nothing happened, rather than passing silently for done.
class CDialogProg : public CPageDialog
{
    Q_OBJECT
public:
    explicit CDialogProg(QWidget* parent = nullptr);

    int selectedProgram() const { return m_selectedProgram; }
    int presetIndex() const { return m_presetIndex; }
    int stereoLink() const { return m_stereoLink; }
    int outSource() const { return m_outSource; }

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

private slots:
    void onCellClicked(int row, int column);
    void onRefreshProg();
    void onSaveProg();
    void onLoadProg();
    void onDelProg();
    void onRenameProg();
    void onWriteProg();
    void onReadProg();
    void onWriteAllProg();
    void onReadAllProg();
    void onPresetIndexChanged();
    void onOutSourceChanged();
    void onLinkChanged();
    void onRecallPreset();

private:
    void fillTable();
    void updateButtons();
    void writeFile(const QString& caption, const QString& filter, bool all);
    void readFile(const QString& caption, const QString& filter, bool all);
    void notAvailable(const QString& text);

    QTableWidget* progTable = nullptr;
    QGroupBox* gbxOutSource = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnRename = nullptr;
    QPushButton* btnWrite = nullptr;
    QPushButton* btnRead = nullptr;
    QPushButton* btnWriteAll = nullptr;
    QPushButton* btnReadAll = nullptr;
    QPushButton* btnRecallPreset = nullptr;
    QPushButton* btnClose = nullptr;
    QRadioButton* rBtnPreset[5] = {};
    QRadioButton* rBtnSourceB = nullptr;
    QRadioButton* rBtnSourceAB = nullptr;
    QCheckBox* ckLink = nullptr;

    int m_selectedProgram = 1;
    int m_presetIndex = 0;
    int m_stereoLink = 0;
    int m_outSource = 0;
};
