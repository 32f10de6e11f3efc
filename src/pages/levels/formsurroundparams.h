#pragma once

#include "pages/page.h"

// Frame of the surround parameters page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormSurroundParams : public CPage
{
    Q_OBJECT
public:
    explicit FormSurroundParams(QWidget* parent = nullptr);
};
