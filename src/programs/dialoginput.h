#pragma once

#include <QDialog>

#include "device/programstore.h"

class QLineEdit;
class QPushButton;

// Asks for a program name of the program manager's store (up to 16
// characters). Built from ":/forms/DialogInput.ui" for each question.
class CDialogInput : public QDialog
{
    Q_OBJECT
public:
    explicit CDialogInput(QWidget* parent = nullptr);

    QString programName() const;
    void setProgramName(const QString& name);

    // The store's 16-byte name field of `text`: its bytes in the locale code
    // page, cut after 16, every byte outside 0x20..0x7F a blank, blank-padded.
    static ProgramName nameField(const QString& text);

private slots:
    void onProgNameEdited(const QString& text);

private:
    QLineEdit* edtProgName = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
