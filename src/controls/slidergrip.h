#pragma once

class QSlider;
class QRect;
class QWidget;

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
// A press takes what the slider showed under the pointer: a handle seen
// there, or the groove. Where a handle has come under the pointer since,
// the groove seen there has nothing left to page, and the press does
// nothing. The second click of a double-click takes what the first did.
// A hold ends when its slider is hidden.
//
// Installs itself on the application once; needs the application object.
void keepSliderGrips();

// Ends a drag or paging held on a slider within `page` (or on `page` itself),
// as when its page turns to another channel: what the slider shows is no
// longer what the pointer took hold of.
void endSliderDrag(const QWidget* page);

// Where `slider` draws its handle now, and where it draws it for `value`.
QRect sliderHandleRect(const QSlider* slider);
QRect sliderHandleRect(const QSlider* slider, int value);
