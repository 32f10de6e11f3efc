/*
 * Declares the surround output volume page, whose controls and bindings are made in its
 * constructor.
 */
#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormSurroundVol;
}

// Surround output volume and mute.
class FormSurroundVol : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormSurroundVol(QWidget* parent = nullptr);
    ~FormSurroundVol() override;

private:
    std::unique_ptr<Ui::FormSurroundVol> ui;
};
