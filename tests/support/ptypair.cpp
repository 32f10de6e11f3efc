/*
 * Opens the pty pair, sets both ends close-on-exec, and on success keeps the descriptors with the
 * slave's /proc path and device name; the destructor closes them.
 */
#include "ptypair.h"

#include <QStringList>

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair()
{
    char name[256] = {};
    int master = -1;
    int slave = -1;
    // On failure the members keep -1, so isValid() is false and the destructor closes nothing.
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0)
        return;
    fcntl(master, F_SETFD, FD_CLOEXEC);
    fcntl(slave, F_SETFD, FD_CLOEXEC);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Raw from the start: a cooked slave would echo and eat 0x11/0x13 before
    // kdsp has set the line up.
    termios tio{};
    if (tcgetattr(slave, &tio) == 0) {
        cfmakeraw(&tio);
        // Reads on the slave return at once, even empty.
        tio.c_cc[VMIN] = 0;
        tio.c_cc[VTIME] = 0;
        tcsetattr(slave, TCSANOW, &tio);
    }
    m_master = master;
    m_slave = slave;
    m_path = QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(slave);
    m_device = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair()
{
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void setKdspPorts(const QStringList& paths)
{
    qputenv("KDSP_PORTS", paths.join(QLatin1Char(':')).toLocal8Bit());
}
