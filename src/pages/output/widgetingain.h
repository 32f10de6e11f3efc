#pragma once

#include "pages/page.h"

// Frame of the input gain strip, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetInGain : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetInGain(QWidget* parent = nullptr);
};
