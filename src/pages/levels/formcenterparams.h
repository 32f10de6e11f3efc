#pragma once

#include "pages/page.h"

// Frame of the centre parameters page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormCenterParams : public CPage
{
    Q_OBJECT
public:
    explicit FormCenterParams(QWidget* parent = nullptr);
};
