#pragma once

#include <QWidget>

#include "pages/page.h"

// Frame of the button bar, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetButtons : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetButtons(QWidget* parent = nullptr);
};
