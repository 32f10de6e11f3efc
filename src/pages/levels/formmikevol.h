#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormMikeVol;
}

// Microphone input and microphone effect volumes with their mutes.
class FormMikeVol : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormMikeVol(QWidget* parent = nullptr);
    ~FormMikeVol() override;

private:
    std::unique_ptr<Ui::FormMikeVol> ui;
};
