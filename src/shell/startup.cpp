#include "shell/startup.h"

#include <QApplication>
#include <QFile>
#include <QScreen>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "controls/rotaryslider.h"
#include "pages/levels/formsubvol.h"
#include "pages/music/formmikeparams.h"
#include "pages/output/widgetgraph.h"
#include "pages/system/formdevicesetup.h"
#include "pages/system/formsystemsetup.h"
#include "programs/formprog.h"
#include "shell/configfile.h"
#include "shell/formchtool.h"
#include "shell/formmike.h"
#include "shell/globals.h"
#include "shell/mainwindow.h"
#include "pages/messagebox.h"
#include "shell/resources.h"
#include "shell/widgetdevice.h"

#include <QPushButton>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kdsp {

namespace {

void publishPages(const WidgetDeviceForm& pages)
{
    g_pFormMike = pages.widget;
    g_pFormDeviceSetup = pages.Formdevicesetup;
    g_pFormProg = pages.formprog;
    g_pFormSystemSetup = pages.formsystemsetup;
    g_pWidgetGraph = pages.widget_curve;
    g_pFormMikeParams = pages.formmikeparams;
    g_pFormSubVol = pages.formsubvol;
    g_pFormChTool = pages.formchtool;
}

void clearPublishedPages()
{
    g_pFormMike = nullptr;
    g_pFormDeviceSetup = nullptr;
    g_pFormProg = nullptr;
    g_pFormSystemSetup = nullptr;
    g_pWidgetGraph = nullptr;
    g_pFormMikeParams = nullptr;
    g_pFormSubVol = nullptr;
    g_pFormChTool = nullptr;
}

// The whole desktop, not the available area, as the window's frame of
// reference; integer division rounds toward zero, so a small screen gives
// negative coordinates, which are kept.
void centreOnDesktop(QWidget* window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->virtualGeometry();
    window->move((desktop.width() - window->width()) / 2,
                 (desktop.height() - window->height()) / 2);
}

void applyStyleSheet(QWidget* window)
{
    QFile styleFile(QStringLiteral(":/stylesheet/styleSheet.txt"));
    if (!styleFile.open(QIODevice::ReadOnly))
        return;
    window->setStyleSheet(QString::fromUtf8(styleFile.readAll()));
}

// Longest a queued exchange may still take at shutdown.
constexpr int kWorkerDrainMs = 3000;

// No status text and no reply may reach a page from here on: the sinks go,
// a running search is called off and both engines are left idle.
void stopLinkForShutdown()
{
    if (g_pTop)
        g_pTop->quiesceLink(kWorkerDrainMs, true);
}

// SIGTERM and SIGINT close the program the way closing its window does, so
// a unit online is logged off first. The handler only writes a byte to a
// pipe; the event loop reads it and closes the windows.
int g_signalPipe[2] = {-1, -1};
volatile sig_atomic_t g_signalUnread = 0;
struct sigaction g_previousTerm;
struct sigaction g_previousInt;
QSocketNotifier* g_signalNotifier = nullptr;

void onTerminationSignal(int number)
{
    const int savedErrno = errno;
    if (g_signalUnread) {
        // The event loop never took up the first one: it is stuck, and this
        // signal ends the program the default way.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        sigaction(number, &fallback, nullptr);
        raise(number);
    } else {
        g_signalUnread = 1;
        const char byte = 1;
        const ssize_t written = write(g_signalPipe[1], &byte, 1);
        (void)written; // a full pipe already holds a wake-up
    }
    errno = savedErrno;
}

void closeOnTerminationSignals()
{
    if (g_signalNotifier || pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    g_signalNotifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(g_signalNotifier, &QSocketNotifier::activated, [] {
        g_signalUnread = 0;
        char bytes[16];
        while (read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
        }
        // Modal dialogs first, then the main window through its close path.
        QApplication::closeAllWindows();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, &g_previousTerm);
    sigaction(SIGINT, &action, &g_previousInt);
}

void restoreTerminationSignals()
{
    if (!g_signalNotifier)
        return;
    sigaction(SIGTERM, &g_previousTerm, nullptr);
    sigaction(SIGINT, &g_previousInt, nullptr);
    delete g_signalNotifier;
    g_signalNotifier = nullptr;
    for (int& fd : g_signalPipe) {
        close(fd);
        fd = -1;
    }
    g_signalUnread = 0;
}

} // namespace

void prepareStartup()
{
    initResources();
    if (!g_pTop)
        g_pTop = new CTOPVORX;
}

std::unique_ptr<CMainWindow> startApplication()
{
    auto window = std::make_unique<CMainWindow>();
    const WidgetDeviceForm& pages = window->container()->form();
    publishPages(pages);

    pages.widget->verticalSlider->knobImage = 1;

    IDEVICE* device = g_pTop->device;
    device->broadcastRefresh(REFRESH_SECTION_HINT, 1, 0);
    device->setCurrentBand(14);
    device->broadcastRefresh(REFRESH_ALL, 0, 0);

    centreOnDesktop(window.get());
    applyStyleSheet(window.get());
    window->setWindowTitle(CConfigFile::instance()->value(CConfigFile::kTitle));
    window->show();

    pages.formchtool->btnmike->setChecked(true);
    pages.formchtool->selectSection(0);
    closeOnTerminationSignals();
    return window;
}

void finishApplication(std::unique_ptr<CMainWindow> window)
{
    restoreTerminationSignals();
    stopLinkForShutdown();
    window.reset();
    clearPublishedPages();
}

int runKdsp(int argc, char** argv)
{
    std::unique_ptr<QApplication> app;
    std::unique_ptr<CMainWindow> window;
    try {
        prepareStartup();
        app = std::make_unique<QApplication>(argc, argv);
        window = startApplication();
        // The window's close ends the program even when an operation is still
        // unwinding below it with a progress box up: Qt's own quit after the
        // last window would be ignored then, and the program would stay.
        QObject::connect(window.get(), &CMainWindow::closed, app.get(), [] { QCoreApplication::exit(0); });
        const int status = app->exec();
        finishApplication(std::move(window));
        app.reset();
        // With the pages gone the facade can go too; its destructor joins the
        // protocol workers.
        delete g_pTop;
        g_pTop = nullptr;
        return status;
    } catch (const QString& text) {
        if (!app)
            app = std::make_unique<QApplication>(argc, argv);
        MessageRequest box;
        box.title = QStringLiteral("Error");
        box.text = text;
        showMessage(box);
        if (window)
            finishApplication(std::move(window));
        return 1;
    }
}

} // namespace kdsp
