#pragma once

#include "pages/levels/levelpage.h"

#include <QStringList>

#include <memory>

namespace Ui {
class FormSurroundParams;
}

// What the unit mixes into the surround outputs: volume, mute, left/right
// ratio and phase of the microphone direct sound, echo, reverb and the music,
// the surround mode and, in mode A only, the two spatial delays. The page is
// the only holder of these values: it never reloads them.
class FormSurroundParams : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormSurroundParams(QWidget* parent = nullptr);
    ~FormSurroundParams() override;

    // The 41 left/right ratio items: "R  0%" .. "LR100%" .. "L 0%".
    static QStringList ratioItems();

protected:
    void onTimeOut() override;
    void retext(bool chinese) override;

private:
    std::unique_ptr<Ui::FormSurroundParams> ui;
    CEditValue* m_mode = nullptr;
};
