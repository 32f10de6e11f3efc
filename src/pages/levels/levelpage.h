#pragma once

#include "pages/editcycle.h"
#include "pages/language.h"
#include "pages/page.h"

#include <vector>

class ProgramImage;
class QAbstractButton;
class QRotarySlider;
class QSpinBox;

// One text of a page in both languages, found by object name: the text of a
// label or button, the title of a group box.
struct PageText
{
    const char* object;
    const char* zh;
    const char* en;
};

// Sets `texts` on the children of `page` in the page's translation context.
void setPageTexts(QWidget* page, const std::vector<PageText>& texts, bool chinese);

// The pointer image and arc scale the level pages give their knobs.
void setKnobLook(QRotarySlider* knob, quint8 arcScale);

// A level page: its controls bound to one edit cycle, and its bilingual texts
// set again whenever the model's language flag moves.
class CLevelPage : public CPage
{
public:
    // `languageStart` is the cached flag before the first tick; every flag the
    // model can hold differs from it, so the first tick sets the texts.
    CLevelPage(QWidget* parent, quint8 languageStart, std::vector<PageText> texts);

protected:
    // Reload from a valid program image; lock covers and locks; maxima.
    void onRefresh(int cmd, int arg1, int arg2) override;
    // Texts when the flag moved, then mute states and sends.
    void onTimeOut() override;

    // Takes the page's values from its own copy of the program image and
    // shows them; nothing is sent. Pages that hold no program values keep
    // theirs.
    virtual void reload(const ProgramImage& image);

    void updateTexts();
    // The page's text routine; by default its text table.
    virtual void retext(bool chinese);

    // A knob, its spin box and its mute button over one volume and its flag.
    void bindKnobGroup(CEditValue& volume, CEditValue& mute, QRotarySlider* knob, QSpinBox* box,
                       QAbstractButton* muteButton, quint8 arcScale, int countPerClick = 1);

    CEditCycle m_cycle;

private:
    CLanguageWatch m_language;
    std::vector<PageText> m_texts;
};
