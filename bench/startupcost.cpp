// What kdsp costs a desktop next to a bare Qt window of the same size: the
// time from starting the process to a shown window, the resident memory once
// shown, and the CPU taken while idle (kdsp online against the emulated unit).
// Each figure comes from a fresh child process of this program, so both sides
// pay the same process start, library loading and QApplication set-up.
//
//   startupcost [--runs N] [--idle SECONDS] [--unitemu PATH]
//
// Runs on whatever platform the environment names (an X server through
// DISPLAY, or QT_QPA_PLATFORM=offscreen); bench/startupcost.sh runs it under
// its own Xvfb.
#include <QPushButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "device/idevice.h"
#include "device/topdevice.h"
#include "shell/formtoolbutton.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// ---------------------------------------------------------------------------
// Child side: show a window, say so on stdout, then idle in the event loop.

// Until the window system shows the window; its first paint follows at once.
bool waitExposed(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // the loop below must not sleep past the deadline
    wake.start(20);
    while (!(window->windowHandle() && window->windowHandle()->isExposed())) {
        if (clock.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    QCoreApplication::processEvents();
    return true;
}

void say(const char* format, int a = 0, int b = 0)
{
    std::printf(format, a, b);
    std::fflush(stdout);
}

int runBare(int argc, char** argv, int width, int height)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(width, height);
    window.show();
    if (!waitExposed(&window))
        return 1;
    say("visible %d %d\n", window.width(), window.height());
    return app.exec();
}

// kdsp's window and pages as kdsp builds them, but shown without the
// application style sheet: what the style sheet's share of the cost is.
int runUnstyled(int argc, char** argv)
{
    kdsp::prepareStartup();
    QApplication app(argc, argv);
    CMainWindow window;
    window.show();
    if (!waitExposed(&window))
        return 1;
    say("visible %d %d\n", window.width(), window.height());
    return app.exec();
}

// As kdsp's own main, plus a press on the connect button when asked.
int runKdsp(int argc, char** argv, bool online)
{
    kdsp::prepareStartup();
    auto app = std::make_unique<QApplication>(argc, argv);
    std::unique_ptr<CMainWindow> window = kdsp::startApplication();
    if (!waitExposed(window.get()))
        return 1;
    say("visible %d %d\n", window->width(), window->height());
    if (online) {
        auto* tools = window->findChild<FormToolButton*>();
        if (tools)
            tools->connectButton()->click(); // the whole search and log-on
        say(g_pTop->device->isOnline() > 0 ? "online\n" : "offline\n");
    }
    const int status = app->exec();
    kdsp::finishApplication(std::move(window));
    return status;
}

// ---------------------------------------------------------------------------
// Parent side.

using Clock = std::chrono::steady_clock;

struct Child
{
    pid_t pid = -1;
    int out = -1;
    std::string buffer;

    // The next line within `timeoutMs`, or "" at its end.
    std::string line(int timeoutMs)
    {
        const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const auto nl = buffer.find('\n');
            if (nl != std::string::npos) {
                std::string l = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                return l;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return {};
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, int(left)) <= 0)
                continue;
            char chunk[512];
            const ssize_t n = read(out, chunk, sizeof chunk);
            if (n <= 0)
                return {};
            buffer.append(chunk, std::size_t(n));
        }
    }

    void stop()
    {
        if (pid <= 0)
            return;
        kill(pid, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                pid = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
        close(out);
        out = -1;
    }
};

Child spawn(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {})
{
    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);

    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> env(extraEnv);
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e); // the first of a name wins, so extraEnv overrides
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    Child child;
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    child.out = fds[0];
    return child;
}

long statusKb(pid_t pid, const char* field)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line))
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    return -1;
}

// utime + stime of the process, in clock ticks.
long long cpuTicks(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto close = all.rfind(')'); // the command name may hold spaces
    if (close == std::string::npos)
        return -1;
    std::istringstream rest(all.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14)
            utime = std::atoll(field.c_str());
        else if (i == 15)
            stime = std::atoll(field.c_str());
    }
    return utime + stime;
}

double percentOfCore(pid_t pid, double seconds)
{
    const long long before = cpuTicks(pid);
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long long after = cpuTicks(pid);
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    return 100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / elapsed;
}

struct Shown
{
    double ms = 0;
    long rssKb = 0;
    int width = 0;
    int height = 0;
};

// One start: spawn to "visible", then the resident memory a second later.
bool startOnce(const std::vector<std::string>& args, Shown& out)
{
    const auto start = Clock::now();
    Child child = spawn(args);
    const std::string line = child.line(30000);
    out.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const bool ok = std::sscanf(line.c_str(), "visible %d %d", &out.width, &out.height) == 2;
    if (ok) {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        out.rssKb = statusKb(child.pid, "VmRSS");
    }
    child.stop();
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::string selfPath()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return {};
    self[n] = 0;
    return self;
}

std::string siblingPath(const std::string& relative)
{
    const std::string self = selfPath();
    return self.substr(0, self.rfind('/') + 1) + relative;
}

int runParent(const std::string& self, int runs, double idleSeconds, const std::string& unitemu)
{
    std::vector<double> kdspMs, bareMs, plainMs, kdspRss, bareRss, plainRss;
    Shown shown;
    for (int r = 0; r < runs; ++r) {
        // kdsp first: the bare window takes its size.
        if (!startOnce({self, "--child", "kdsp"}, shown)) {
            std::fprintf(stderr, "kdsp showed no window\n");
            return 1;
        }
        kdspMs.push_back(shown.ms);
        kdspRss.push_back(shown.rssKb / 1024.0);
        const std::string size = std::to_string(shown.width) + "x" + std::to_string(shown.height);
        Shown bare;
        if (!startOnce({self, "--child", "bare", size}, bare)) {
            std::fprintf(stderr, "the bare window was not shown\n");
            return 1;
        }
        bareMs.push_back(bare.ms);
        bareRss.push_back(bare.rssKb / 1024.0);
        Shown plain;
        if (!startOnce({self, "--child", "unstyled"}, plain)) {
            std::fprintf(stderr, "the unstyled window was not shown\n");
            return 1;
        }
        plainMs.push_back(plain.ms);
        plainRss.push_back(plain.rssKb / 1024.0);
    }

    // Idle: kdsp logged on to the emulated unit, the bare window as it is.
    double kdspIdle = -1;
    double bareIdle = -1;
    std::string onlineNote;
    Child unit = spawn({unitemu});
    std::string port;
    for (std::string l = unit.line(5000); !l.empty() && port.empty(); l = unit.line(5000)) {
        const auto on = l.find(" on /");
        if (l.rfind("Emulated unit", 0) == 0 && on != std::string::npos)
            port = l.substr(on + 4);
    }
    if (port.empty()) {
        std::fprintf(stderr, "no emulated unit (%s)\n", unitemu.c_str());
        unit.stop();
        return 1;
    }
    {
        Child app = spawn({self, "--child", "kdsp", "--online"}, {"KDSP_PORTS=" + port});
        const bool visible = app.line(30000).rfind("visible", 0) == 0;
        const std::string state = visible ? app.line(60000) : std::string();
        if (state == "online") {
            std::this_thread::sleep_for(std::chrono::seconds(2)); // the log-on's reads settle
            kdspIdle = percentOfCore(app.pid, idleSeconds);
        } else {
            onlineNote = " (kdsp did not go online)";
        }
        app.stop();
    }
    unit.stop();
    {
        Child bare = spawn({self, "--child", "bare", std::to_string(shown.width) + "x" + std::to_string(shown.height)});
        if (bare.line(30000).rfind("visible", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            bareIdle = percentOfCore(bare.pid, idleSeconds);
        }
        bare.stop();
    }

    const double kMs = median(kdspMs);
    const double bMs = median(bareMs);
    const double pMs = median(plainMs);
    const double kRss = median(kdspRss);
    const double bRss = median(bareRss);
    const double pRss = median(plainRss);
    std::printf("window %dx%d, median of %d start(s), idle over %.0f s\n", shown.width, shown.height, runs,
                idleSeconds);
    std::printf("%-28s %12s %12s %8s %15s\n", "", "bare window", "kdsp", "ratio", "kdsp, no sheet");
    std::printf("%-28s %9.1f ms %9.1f ms %7.2fx %9.1f ms %4.2fx\n", "start-up to visible window", bMs, kMs,
                kMs / bMs, pMs, pMs / bMs);
    std::printf("%-28s %9.1f MB %9.1f MB %7.2fx %9.1f MB %4.2fx\n", "RSS 1 s after shown", bRss, kRss, kRss / bRss,
                pRss, pRss / bRss);
    std::printf("%-28s %10.2f %% %10.2f %%%s\n", "idle CPU (kdsp online)", bareIdle, kdspIdle, onlineNote.c_str());
    return kdspIdle < 0 ? 1 : 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
        if (std::strcmp(argv[2], "bare") == 0 && argc >= 4) {
            int w = 0, h = 0;
            if (std::sscanf(argv[3], "%dx%d", &w, &h) != 2)
                return 2;
            int qtArgc = 1;
            return runBare(qtArgc, argv, w, h);
        }
        if (std::strcmp(argv[2], "unstyled") == 0) {
            int qtArgc = 1;
            return runUnstyled(qtArgc, argv);
        }
        if (std::strcmp(argv[2], "kdsp") == 0) {
            const bool online = argc >= 4 && std::strcmp(argv[3], "--online") == 0;
            int qtArgc = 1;
            return runKdsp(qtArgc, argv, online);
        }
        return 2;
    }

    int runs = 5;
    double idleSeconds = 10;
    std::string unitemu = siblingPath("../tools/unitemu/kdsp-unitemu");
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--idle") == 0)
            idleSeconds = std::max(1.0, std::atof(argv[i + 1]));
        else if (std::strcmp(argv[i], "--unitemu") == 0)
            unitemu = argv[i + 1];
    }
    signal(SIGPIPE, SIG_IGN);
    return runParent(selfPath(), runs, idleSeconds, unitemu);
}
