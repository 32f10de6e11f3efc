#pragma once

#include "pages/page.h"

// Frame of the microphone parameters page, to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormMikeParams : public CPage
{
    Q_OBJECT
public:
    explicit FormMikeParams(QWidget* parent = nullptr);
};
