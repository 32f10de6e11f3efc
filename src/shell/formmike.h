#pragma once

#include <QWidget>

class QPushButton;
class QRotarySlider;
class QTableWidget;

// A small test page among the others: three knobs, a table and a button that
// writes a fixed 100-byte test file. Not a model observer.
class FormMike : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* kTestFile = "c:/aaff.txt";

    explicit FormMike(QWidget* parent = nullptr);

    QPushButton* pushButton = nullptr;
    QRotarySlider* verticalSlider = nullptr;
    QRotarySlider* horizontalSlider = nullptr;
    QPushButton* pushButton_2 = nullptr;
    QPushButton* btnclose = nullptr;
    QTableWidget* EQTable = nullptr;
    QRotarySlider* verticalSlider_2 = nullptr;

public slots:
    // Writes the test file; false (after a warning) when it cannot be opened.
    bool on_pushButton_clicked();
    void on_btnclose_clicked();

private:
    void setupUi();
};
