#pragma once

class QWidget;

// Gives activation back where the operator works: the topmost modal dialog
// when one is open, else the main window (raised and activated). A
// progress box, once gone, leaves no window active under a window manager,
// and the operator's next click would only activate the window.
void activateMainWindow();

// Calls activateMainWindow() each time `box` (a progress box) hides, which
// is how every progress box ends.
void activateMainWindowAfter(QWidget* box);
