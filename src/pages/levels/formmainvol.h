#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormMainVol;
}

// Music input, main left and main right volumes with their mutes. The music
// input group is disabled while the unit locks the music volume.
class FormMainVol : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormMainVol(QWidget* parent = nullptr);
    ~FormMainVol() override;

private:
    std::unique_ptr<Ui::FormMainVol> ui;
};
