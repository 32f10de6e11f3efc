#pragma once

// The program is closing: set when the main window starts to close, cleared
// when it shows again. Every long operation checks it at each step and stops
// there; delayMs no longer waits, so a wait nested below the close (and the
// quit that follows it) never holds the program up; nothing but the log-off
// is sent to the unit any more.
void setClosing(bool closing);
bool isClosing();
