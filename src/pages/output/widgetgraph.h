#pragma once

#include "pages/page.h"

// Frame of the response graph page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetGraph : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetGraph(QWidget* parent = nullptr);
};
