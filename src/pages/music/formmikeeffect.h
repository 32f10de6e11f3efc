#pragma once

#include "pages/page.h"

// Frame of the microphone effect page (direct sound, echo, reverb), to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class FormMikeEffect : public CPage
{
    Q_OBJECT
public:
    explicit FormMikeEffect(QWidget* parent = nullptr);
};
