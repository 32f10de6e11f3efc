#pragma once

#include "pages/page.h"

// Frame of the main volume page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormMainVol : public CPage
{
    Q_OBJECT
public:
    explicit FormMainVol(QWidget* parent = nullptr);
};
