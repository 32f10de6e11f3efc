#pragma once

#include "pages/page.h"

// Frame of the output channel page (equaliser and crossover), to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class CWidgetOutChannel : public CPage
{
    Q_OBJECT
public:
    explicit CWidgetOutChannel(QWidget* parent = nullptr);
};
