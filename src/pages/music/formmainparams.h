#pragma once

#include "pages/page.h"

// Frame of the music parameters page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormMainParams : public CPage
{
    Q_OBJECT
public:
    explicit FormMainParams(QWidget* parent = nullptr);
};
