#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormSubParams;
}

// Subwoofer output: output gain, phase and low-pass frequency in view; the
// compressor (with its draggable curve), delay and the direct-sound and music
// levels lie outside the shown area but edit and reload all the same. The
// attack, release and limiter controls are inert.
class FormSubParams : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormSubParams(QWidget* parent = nullptr);
    ~FormSubParams() override;

protected:
    void onTimeOut() override;
    void reload(const ProgramImage& image) override;

private:
    void sync();
    void pickUpCurve();

    std::unique_ptr<Ui::FormSubParams> ui;
    CEditValue* m_compOn = nullptr;
    CEditValue* m_lowPass = nullptr; // selector position: frequency index - 65
    CEditValue* m_threshold = nullptr;
    CEditValue* m_ratio = nullptr;
    CEditValue* m_delay = nullptr;
    CEditValue* m_phase = nullptr;
    CEditValue* m_direct = nullptr;
    CEditValue* m_music = nullptr;
    CEditValue* m_output = nullptr;
};
