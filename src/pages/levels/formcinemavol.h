#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormCinemaVol;
}

// Volumes and mutes of the six cinema outputs (main, surround, centre and
// subwoofer). A mute disables its channel's slider and spin box. The page is
// the only holder of these values: it never reloads them.
class FormCinemaVol : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormCinemaVol(QWidget* parent = nullptr);
    ~FormCinemaVol() override;

private:
    void showTextBytes();

    std::unique_ptr<Ui::FormCinemaVol> ui;
};
