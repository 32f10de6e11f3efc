#pragma once

#include <QDialog>

class QPushButton;
class QSlider;

// Starts a search for the unit on the device searcher's own engine and port:
// lists the COM ports and probes the first one; the search then runs on by
// itself. False when no port is listed.
bool startDeviceSearch();

// Communication test: search for the unit, open the main port on the port
// that answered, and drive the model's test gain and test online state.
class DialogComm : public QDialog
{
    Q_OBJECT

public:
    explicit DialogComm(QWidget *parent = nullptr);
    ~DialogComm() override;

private slots:
    void on_horizontalSlider_valueChanged(int value);
    void on_BtnGain_clicked();
    void on_BtnOffine_clicked();
    void on_BtnOnline_clicked();
    void on_BtnSearch_clicked();

private:
    void setupForm();

    QPushButton *BtnSearch = nullptr;
    QPushButton *BtnOnline = nullptr;
    QPushButton *BtnOffine = nullptr;
    QPushButton *BtnGain = nullptr;
    QPushButton *BtnOk = nullptr;
    QSlider *horizontalSlider = nullptr;
};
