#pragma once

#include "pages/page.h"

// Frame of the surround volume page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormSurroundVol : public CPage
{
    Q_OBJECT
public:
    explicit FormSurroundVol(QWidget* parent = nullptr);
};
