#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormSubVol;
}

// Subwoofer output volume, and the microphone and music levels into the
// subwoofer, each with its mute.
class FormSubVol : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormSubVol(QWidget* parent = nullptr);
    ~FormSubVol() override;

private:
    std::unique_ptr<Ui::FormSubVol> ui;
};
