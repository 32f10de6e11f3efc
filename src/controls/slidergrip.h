#pragma once

class QSlider;
class QRect;

// Every slider's handle is taken where the operator saw it. A value can reach
// a slider as a press begins (a number typed into its box is taken by the
// focus change the press makes) and move its handle before the press
// arrives: Qt would then find the press in the groove and page toward it. A
// press on the handle as it was last painted takes the handle where it is
// now, at the same offset. A drag of a taken handle moves it as far as the
// pointer moved, to the value drawn there, and brought back to the pixel it
// took hold at gives back the value the handle held then, as the response
// graph's points do.
//
// Installs itself on the application once; needs the application object.
void keepSliderGrips();

// Where `slider` draws its handle now, and where it draws it for `value`.
QRect sliderHandleRect(const QSlider* slider);
QRect sliderHandleRect(const QSlider* slider, int value);
