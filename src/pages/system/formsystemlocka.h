#pragma once

#include "pages/page.h"

// Frame of the panel lock page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormSystemLockA : public CPage
{
    Q_OBJECT
public:
    explicit FormSystemLockA(QWidget* parent = nullptr);
};
