/*
 * Shared base of the level pages. A program-image refresh goes to reload(), which does nothing
 * unless a page overrides it; every other refresh command goes to the edit cycle. Each timeout
 * first resets the texts when the language flag has moved, then ticks the cycle. The free helpers
 * set a page's bilingual texts by object name and give knobs their look.
 */
#include "pages/levels/levelpage.h"

#include "controls/rotaryslider.h"
#include "device/idispwidget.h"
#include "device/programimage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSpinBox>

void setPageTexts(QWidget* page, const std::vector<PageText>& texts, bool chinese)
{
    // The page's class name is the translation context, so each page subclass looks up its own
    // strings.
    const char* context = page->metaObject()->className();
    for (const PageText& t : texts) {
        const QString text = QCoreApplication::translate(context, chinese ? t.zh : t.en);
        // A missing child, or one that is not a label, button or group box, leaves no text set:
        // findChild() and qobject_cast() both yield null.
        QWidget* w = page->findChild<QWidget*>(QLatin1String(t.object));
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(text);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            button->setText(text);
        else if (auto* group = qobject_cast<QGroupBox*>(w))
            group->setTitle(text);
    }
}

void setKnobLook(QRotarySlider* knob, quint8 arcScale)
{
    knob->knobImage = 1;
    knob->scaleMode = arcScale;
    knob->update();
}

CLevelPage::CLevelPage(QWidget* parent, quint8 languageStart, std::vector<PageText> texts)
    : CPage(parent)
    , m_language(languageStart)
    , m_texts(std::move(texts))
{
}

void CLevelPage::onRefresh(int cmd, int arg1, int arg2)
{
    if (cmd == REFRESH_PROGRAM_IMAGE) {
        // reload() works on this copy of the global image.
        const ProgramImage image = g_programImage;
        reload(image);
        return;
    }
    m_cycle.handleRefresh(cmd, arg1, arg2);
}

void CLevelPage::reload(const ProgramImage&) {}

void CLevelPage::onTimeOut()
{
    updateTexts();
    m_cycle.tick();
}

void CLevelPage::updateTexts()
{
    if (m_language.changed())
        retext(m_language.chinese());
}

void CLevelPage::retext(bool chinese)
{
    setPageTexts(this, m_texts, chinese);
}

void CLevelPage::bindKnobGroup(CEditValue& volume, CEditValue& mute, QRotarySlider* knob, QSpinBox* box,
                               QAbstractButton* muteButton, quint8 arcScale, int countPerClick)
{
    setKnobLook(knob, arcScale);
    m_cycle.bindPair(volume, knob, box);
    // Unlike a mute bound with an empty list, the knob and spin box are handed to this mute.
    m_cycle.bindMute(mute, muteButton, {knob, box}, countPerClick);
}
