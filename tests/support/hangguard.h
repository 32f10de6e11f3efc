#pragma once

// Catches a reader that opens a FIFO and waits for a writer: after `seconds`
// an alarm sets fired() and comes along as a writer for a moment, which lets
// the waiting open return (and the test fail instead of hanging). Far longer
// than any prompt answer: a bound on a hang, not a measure of speed.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

class HangGuard
{
public:
    explicit HangGuard(const QString& fifo, unsigned seconds = 20)
    {
        const QByteArray name = QFile::encodeName(fifo);
        std::memset(s_path, 0, sizeof s_path);
        std::strncpy(s_path, name.constData(), sizeof s_path - 1);
        s_fired = 0;
        struct sigaction action {};
        action.sa_handler = &onAlarm;
        sigemptyset(&action.sa_mask);
        sigaction(SIGALRM, &action, &m_previous);
        alarm(seconds);
    }
    ~HangGuard()
    {
        alarm(0);
        sigaction(SIGALRM, &m_previous, nullptr);
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

    static bool fired() { return s_fired != 0; }

private:
    static void onAlarm(int)
    {
        s_fired = 1;
        const int fd = ::open(s_path, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }

    static inline volatile sig_atomic_t s_fired = 0;
    static inline char s_path[4096] = {};
    struct sigaction m_previous {};
};
