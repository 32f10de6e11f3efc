/*
 * A small name dialog built from a form loaded at run time, plus the conversion of typed text into
 * the store's fixed name field.
 */
#include "programs/dialoginput.h"

#include <QLineEdit>
#include <QPushButton>

#include "pages/runtimeform.h"
#include "programs/unitname.h"

CDialogInput::CDialogInput(QWidget* parent)
    : QDialog(parent, Qt::Dialog)
{
    loadRuntimeForm(this, QStringLiteral(":/forms/DialogInput.ui"));
    btnOk = formChild<QPushButton>(this, "btnOk");
    btnCancel = formChild<QPushButton>(this, "btnCancel");
    edtProgName = formChild<QLineEdit>(this, "edtProgName");
    // OK and Cancel map to accept and reject, so callers test exec() against QDialog::Accepted.
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edtProgName, &QLineEdit::textEdited, this, &CDialogInput::onProgNameEdited);
}

QString CDialogInput::programName() const
{
    return edtProgName->text();
}

void CDialogInput::setProgramName(const QString& name)
{
    edtProgName->setText(name);
}

void CDialogInput::onProgNameEdited(const QString&) {}

ProgramName CDialogInput::nameField(const QString& text)
{
    // The text is cut after PROGRAM_NAME_SIZE bytes of its encoding, not characters. Each byte
    // below 0x20 or above 0x7F then becomes a blank, while 0x7F itself is kept.
    QByteArray bytes = UnitName::encodeText(text).left(PROGRAM_NAME_SIZE);
    for (char& c : bytes) {
        const auto b = quint8(c);
        if (b < 0x20 || b > 0x7F)
            c = ' ';
    }
    return toProgramName(bytes);
}
