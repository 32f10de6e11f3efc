#pragma once

#include "pages/page.h"

// Frame of the three-fader strip (music, microphone, effect levels), to be filled in: it takes its place
// in the page container and follows the model, nothing more yet.
class Form3Vol : public CPage
{
    Q_OBJECT
public:
    explicit Form3Vol(QWidget* parent = nullptr);
};
