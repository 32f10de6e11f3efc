// kdsp as test_closing runs it in a child process: the whole program
// (kdsp::runKdsp) against the unit on COM1, driven from its standard streams.
//
// Once the event loop runs it logs on with the connect button (except for
// the loop "connect") and prints "ready". On "go" it starts the long
// operation named by KDSP_CLOSING_LOOP; on "close", or when its standard
// input ends, it closes the main window.
// File dialogs answer KDSP_CLOSING_FILE, message boxes Yes (or OK), the
// equaliser's reset question its Yes button.

#include "device/idevice.h"
#include "device/topdevice.h"
#include "pages/filedialog.h"
#include "pages/messagebox.h"
#include "pages/system/dialogsec.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/widgetdevice.h"
#include "whenmodal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

CMainWindow* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CMainWindow*>(w))
            return window;
    return nullptr;
}

QPushButton* button(const char* name)
{
    CMainWindow* window = mainWindow();
    QPushButton* b = window ? window->findChild<QPushButton*>(QLatin1String(name)) : nullptr;
    if (!b)
        std::fprintf(stderr, "closingchild: no button %s\n", name);
    return b;
}

void click(const char* name)
{
    if (QPushButton* b = button(name))
        b->click();
}

void startLoop(const QString& loop)
{
    if (loop == QLatin1String("connect")) {
        click("btnConnect");
    } else if (loop == QLatin1String("save")) {
        click("btn_savefile");
    } else if (loop == QLatin1String("load")) {
        click("btn_openfile");
    } else if (loop == QLatin1String("export")) {
        click("btn_outtext");
    } else if (loop == QLatin1String("names")) {
        click("btnDevice");
    } else if (loop == QLatin1String("recall")) {
        click("btn_reload");
    } else if (loop == QLatin1String("deleteall")) {
        click("btn_delete_all");
    } else if (loop == QLatin1String("eqreset")) {
        whenModal([](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::AcceptRole)
                        b->click();
        });
        click("btnOutEQReset");
    } else if (loop == QLatin1String("codes")) {
        click("btn_down");
    } else if (loop == QLatin1String("logo")) {
        // A blank logo: the upload needs no picture.
        auto* dialog = new Dialogsec(mainWindow()->container());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("btnOkk"));
        ok->setEnabled(true);
        ok->click();
    } else {
        std::fprintf(stderr, "closingchild: unknown loop %s\n", qPrintable(loop));
    }
}

void onCommand(QSocketNotifier* commands)
{
    char bytes[64];
    const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n == 0) {
        // The test driving this child is gone: end as on "close" instead of
        // running on, woken by the closed stream over and over.
        commands->setEnabled(false);
        if (CMainWindow* window = mainWindow())
            window->close();
        return;
    }
    if (n < 0)
        return;
    const QByteArray command(bytes, int(n));
    if (command.contains("close")) {
        mainWindow()->close();
    } else if (command.contains("go")) {
        // Out of the notifier's slot first: the operation waits with events
        // running, and the close arrives through this notifier.
        QTimer::singleShot(0, [] { startLoop(qEnvironmentVariable("KDSP_CLOSING_LOOP")); });
    }
}

void drive()
{
    setMessageHandler([](const MessageRequest& r) {
        std::fprintf(stderr, "closingchild: box %s: %s\n", qPrintable(r.title), qPrintable(r.text));
        return r.buttons.testFlag(QMessageBox::Yes) ? QMessageBox::Yes : QMessageBox::Ok;
    });
    setFileHandler([](const FileRequest&) { return qEnvironmentVariable("KDSP_CLOSING_FILE"); });
    auto* commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, qApp);
    QObject::connect(commands, &QSocketNotifier::activated, [commands] { onCommand(commands); });

    if (qEnvironmentVariable("KDSP_CLOSING_LOOP") != QLatin1String("connect")) {
        click("btnConnect");
        if (g_pTop->device->isOnline() < 1) {
            say("offline");
            return;
        }
    }
    say("ready");
}

// Runs as the application object is built: the scenario starts with its
// event loop.
void scheduleDrive()
{
    QTimer::singleShot(0, [] { drive(); });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleDrive)

int main(int argc, char* argv[])
{
    return kdsp::runKdsp(argc, argv);
}
