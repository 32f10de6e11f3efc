#pragma once

#include <QDialog>
#include <QString>
#include <QtGlobal>

#include <memory>

namespace Ui {
class DialogInputStr;
}

// Asks for the name under which the unit stores its current settings. The
// caller runs it modally, then reads resultCode (10 only after OK) and name.
class DialogInputStr : public QDialog
{
    Q_OBJECT
public:
    static constexpr quint8 kAccepted = 10;
    // Blanks after the typed text; the caller cuts the name to the unit's size.
    static constexpr int kNamePadding = 21;

    explicit DialogInputStr(QWidget* parent = nullptr);
    ~DialogInputStr() override;

    void setName(const QString& name);

    quint8 resultCode = 0;
    QString name;

private slots:
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();

private:
    std::unique_ptr<Ui::DialogInputStr> ui;
};
