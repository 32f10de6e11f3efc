#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

// The about box: the product picture, the revision and the text of the
// configuration key "AboutText", wrapped and scrolled in its place.
class DialogAbout : public QDialog
{
    Q_OBJECT

public:
    explicit DialogAbout(QWidget *parent = nullptr);
    ~DialogAbout() override;

    // Chinese button texts for a non-zero language, English for 0.
    void setLanguageTexts(int language);

private slots:
    void on_btn_help_clicked();
    void on_btn_about_ok_clicked();

private:
    void setupForm();

    QWidget *widget_2 = nullptr;
    QLabel *label = nullptr;
    QLabel *label_7 = nullptr;
    QLabel *label_logo = nullptr;
    QLabel *label_2 = nullptr;
    QLabel *label_6 = nullptr;
    QPushButton *btn_about_ok = nullptr;
    QPushButton *btn_help = nullptr;
    QLabel *label_4 = nullptr;
    QLabel *label_5 = nullptr;
    QLabel *labeltext = nullptr;
};
