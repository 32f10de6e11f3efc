#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class Form3Vol;
}

// The strip of three faders (music, microphone and effect volume) and the
// feedback suppressor level, always in view above the section pages. Texts
// are Chinese only; values reload from every valid program image.
class Form3Vol : public CLevelPage
{
    Q_OBJECT
public:
    explicit Form3Vol(QWidget* parent = nullptr);
    ~Form3Vol() override;

protected:
    void reload(const ProgramImage& image) override;

private:
    void sync();

    std::unique_ptr<Ui::Form3Vol> ui;
    CEditValue* m_music = nullptr;
    CEditValue* m_effect = nullptr;
    CEditValue* m_mike = nullptr;
    CEditValue* m_feedback = nullptr;
};
