#pragma once

#include "pages/levels/levelpage.h"

#include <memory>

namespace Ui {
class FormCenterVol;
}

// Centre output volume and mute; starts hidden.
class FormCenterVol : public CLevelPage
{
    Q_OBJECT
public:
    explicit FormCenterVol(QWidget* parent = nullptr);
    ~FormCenterVol() override;

private:
    std::unique_ptr<Ui::FormCenterVol> ui;
};
