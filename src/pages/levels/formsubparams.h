#pragma once

#include "pages/page.h"

// Frame of the subwoofer parameters page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormSubParams : public CPage
{
    Q_OBJECT
public:
    explicit FormSubParams(QWidget* parent = nullptr);
};
