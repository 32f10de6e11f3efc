#pragma once

#include "pages/editcycle.h"
#include "pages/language.h"
#include "pages/page.h"

#include <QList>

#include <memory>

class QPushButton;

namespace Ui {
class FormMainParams;
}

// The music input: key (pitch) in fifteen steps, balance and delay, in view in
// the music section; beside them, out of sight but kept in step with the
// unit, the music compressor (with its curve), noise gate and enhancer.
class FormMainParams : public CPage
{
    Q_OBJECT
public:
    explicit FormMainParams(QWidget* parent = nullptr);
    ~FormMainParams() override;

protected slots:
    void onRefresh(int cmd, int arg1, int arg2) override;
    void onTimeOut() override;

private:
    void pitchClicked();
    void showValues();
    void showCurve();
    void takeCurveDrag();
    void applyTexts();

    std::unique_ptr<Ui::FormMainParams> ui;
    QList<QPushButton*> m_pitchButtons; // btnp1 .. btnp15: steps 0 .. 14
    CEditCycle m_cycle;
    CEditValue* m_noiseGate = nullptr;
    CEditValue* m_balance = nullptr;
    CEditValue* m_enhance = nullptr;
    CEditValue* m_pitch = nullptr;
    CEditValue* m_delay = nullptr;
    CEditValue* m_compOn = nullptr;
    CEditValue* m_threshold = nullptr;
    CEditValue* m_ratio = nullptr;
    CLanguageWatch m_language{37};
};
