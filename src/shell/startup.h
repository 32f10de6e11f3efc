#pragma once

#include <memory>

class CMainWindow;

namespace kdsp {

// Before the application object: registers the embedded resources and creates
// the top device facade (once per process).
void prepareStartup();

// With the application object in place: builds the main window and its pages,
// publishes the page globals, announces the first section and a full refresh,
// centres, styles, titles and shows the window and selects the microphone
// section; from then on SIGTERM and SIGINT close the windows (and so log the
// unit off) instead of killing the program. Throws QString on a fatal error.
std::unique_ptr<CMainWindow> startApplication();

// After the event loop: the signals get their previous handling back; no
// status text and no reply may reach a page any more, so the sinks are cleared and the protocol workers stopped before the window
// and its pages are destroyed; then the page globals are cleared.
void finishApplication(std::unique_ptr<CMainWindow> window);

// The whole program: returns the exit status (non-zero on a fatal start-up
// error).
int runKdsp(int argc, char** argv);

} // namespace kdsp
