#pragma once

#include "pages/page.h"

#include <memory>

namespace Ui {
class WidgetInGain;
}

// Gain of an input on the output gain scale (0..92, 80 = 0 dB): a slider and
// a box that do not follow each other. Hidden from the start; every change
// counts, set by the program or not, and is handed to the model's input gain,
// which neither keeps nor sends it.
class CWidgetInGain : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetInGain(QWidget* parent = nullptr);
    ~CWidgetInGain() override;

    int gainValue() const { return m_gain; }
    int changeCount() const { return m_changes; }

private slots:
    void onGainChanged(int value);

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    std::unique_ptr<Ui::WidgetInGain> ui;
    int m_input = 0;
    int m_gain = 80;
    int m_changes = 0;
};
