/*
 * Collects a settings name and reports it through public fields rather than the dialog's result.
 */
#include "programs/dialoginputstr.h"
#include "ui_dialoginputstr.h"

DialogInputStr::DialogInputStr(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::DialogInputStr>())
{
    ui->setupUi(this);
}

DialogInputStr::~DialogInputStr() = default;

void DialogInputStr::setName(const QString& text)
{
    ui->lineEdit->setText(text);
}

void DialogInputStr::on_pushButton_clicked()
{
    resultCode = kAccepted;
    // Example: typing Show gives Show followed by 21 blanks, 25 characters in all.
    name = ui->lineEdit->text() + QString(kNamePadding, QLatin1Char(' '));
    close();
}

void DialogInputStr::on_pushButton_2_clicked()
{
    // Cancel leaves resultCode as it was: 0 unless OK was pressed before.
    close();
}
