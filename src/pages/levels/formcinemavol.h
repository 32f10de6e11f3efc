#pragma once

#include "pages/page.h"

// Frame of the cinema volume page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormCinemaVol : public CPage
{
    Q_OBJECT
public:
    explicit FormCinemaVol(QWidget* parent = nullptr);
};
