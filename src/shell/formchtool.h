#pragma once

#include <QWidget>

#include "pages/page.h"

class QPushButton;

// The vertical bar of section buttons at the right edge of the main window.
// A section button makes its EQ channel current and has the page container
// lay out that section; the hidden btndvd switches the unit's cinema mode.
class FormChTool : public CPage
{
    Q_OBJECT
public:
    explicit FormChTool(QWidget* parent = nullptr);

    // Sections 0..4 (0 microphone, 1 music, 2 subwoofer, 3 centre, 4 effect).
    void selectSection(int section);

    QPushButton* btndvd = nullptr;
    QWidget* widget = nullptr;
    QPushButton* btnmike = nullptr;
    QPushButton* btnmusic = nullptr;
    QPushButton* btncenter = nullptr;
    QPushButton* btnsurround = nullptr;
    QPushButton* btnsub = nullptr;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;

public slots:
    void on_btnmike_clicked(bool checked);
    void on_btnmusic_clicked(bool checked);
    void on_btndvd_clicked(bool checked);
    void on_btnsurround_clicked();
    void on_btnsub_clicked();
    void on_btncenter_clicked();
    void on_btnmike_clicked();
    void on_btnmusic_clicked();
    void on_btndvd_clicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    QPushButton* sectionButton(int section) const;
    void fitButtonsToPictures();
};
