#pragma once

#include "pages/page.h"

// Frame of the subwoofer volume page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormSubVol : public CPage
{
    Q_OBJECT
public:
    explicit FormSubVol(QWidget* parent = nullptr);
};
