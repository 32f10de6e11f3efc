#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormCenterParams;
}

// Centre output: output and effect levels in view; the direct-sound and music
// levels and the music delay lie outside the shown area but edit and reload
// all the same. Chinese texts only; starts hidden.
class FormCenterParams : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormCenterParams(QWidget* parent = nullptr);
    ~FormCenterParams() override;

protected:
    void reload(const ProgramImage& image) override;

private:
    std::unique_ptr<Ui::FormCenterParams> ui;
    CEditValue* m_music = nullptr;
    CEditValue* m_direct = nullptr;
    CEditValue* m_effect = nullptr;
    CEditValue* m_output = nullptr;
    CEditValue* m_delay = nullptr;
};
