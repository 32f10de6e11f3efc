#pragma once

#include "pages/page.h"

// Frame of the centre volume page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormCenterVol : public CPage
{
    Q_OBJECT
public:
    explicit FormCenterVol(QWidget* parent = nullptr);
};
