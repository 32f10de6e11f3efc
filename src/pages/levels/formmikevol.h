#pragma once

#include "pages/page.h"

// Frame of the microphone volume page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormMikeVol : public CPage
{
    Q_OBJECT
public:
    explicit FormMikeVol(QWidget* parent = nullptr);
};
