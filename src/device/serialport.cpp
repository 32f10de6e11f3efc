/*
 * Opens the device that portDevicePath gives for the port number and drives it as a raw,
 * non-blocking tty. open() checks for a character device before and after opening, takes an
 * exclusive flock, then applies the line settings. Every failure leaves m_fd at -1 and records an
 * OpenError with its errno. All I/O goes through m_fd, which isOpen(), close() and both byte calls
 * test.
 */
#include "device/serialport.h"

#include "device/portnames.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Groups errno values into the reasons a caller can report; any code not listed, EIO for one,
// becomes Other.
CSerialPort::OpenError errorFromErrno(int e)
{
    switch (e) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
        return CSerialPort::OpenError::NoDevice;
    case EACCES:
    case EPERM:
        return CSerialPort::OpenError::PermissionDenied;
    case EBUSY:
    case EWOULDBLOCK:
        return CSerialPort::OpenError::Busy;
    default:
        return CSerialPort::OpenError::Other;
    }
}

void applyLineSettings(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) != 0)
        return; // not a terminal: leave it as it is
    cfmakeraw(&tio);
    cfsetispeed(&tio, B38400);
    cfsetospeed(&tio, B38400);
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With both zero a read returns at once with whatever is queued, possibly nothing.
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    (void)tcsetattr(fd, TCSANOW, &tio); // a refusal goes unnoticed
}

} // namespace

CSerialPort::~CSerialPort()
{
    close();
}

void CSerialPort::setPort(int number)
{
    if (number == m_port)
        return;
    m_port = number;
    // A failed reopen leaves the port closed, with the cause in lastError().
    if (isOpen()) {
        close();
        open();
    }
}

int CSerialPort::port() const
{
    return m_port;
}

bool CSerialPort::open()
{
    if (isOpen())
        return true;
    m_path = portDevicePath(m_port);
    if (m_path.isEmpty()) {
        m_lastError = OpenError::NoDevice;
        m_lastErrno = ENOENT;
        return false;
    }
    const QByteArray path = m_path.toLocal8Bit();
    // Only terminals: a regular file or a FIFO in the port list must never be
    // opened for writing (the probe would overwrite it or block on it).
    struct stat st{};
    if (::stat(path.constData(), &st) != 0) {
        m_lastErrno = errno;
        m_lastError = errorFromErrno(m_lastErrno);
        return false;
    }
    if (!S_ISCHR(st.st_mode)) {
        m_lastErrno = ENOTTY;
        m_lastError = OpenError::NotATerminal;
        return false;
    }
    int fd;
    // O_NONBLOCK keeps the open from waiting on the line; a call interrupted by a signal is simply
    // repeated.
    do {
        fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        m_lastErrno = errno;
        m_lastError = errorFromErrno(m_lastErrno);
        return false;
    }
    // Again on what was opened (the path may have changed since the stat),
    // and character devices that are no terminals, such as /dev/null.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || !::isatty(fd)) {
        ::close(fd);
        m_lastErrno = ENOTTY;
        m_lastError = OpenError::NotATerminal;
        return false;
    }
    // LOCK_NB makes a lock already held elsewhere fail at once instead of waiting for its release.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before ::close can overwrite it.
        m_lastErrno = errno;
        m_lastError = (m_lastErrno == EWOULDBLOCK) ? OpenError::Busy : errorFromErrno(m_lastErrno);
        ::close(fd);
        return false;
    }
    applyLineSettings(fd);
    m_fd = fd;
    m_lastError = OpenError::None;
    m_lastErrno = 0;
    return isOpen();
}

void CSerialPort::close()
{
    if (m_fd >= 0)
        ::close(m_fd); // also drops the flock
    // Reset even when nothing was open, so a second close or the destructor never closes the same
    // descriptor twice.
    m_fd = -1;
}

bool CSerialPort::writeByte(unsigned char byte)
{
    if (m_fd < 0)
        return false;
    for (;;) {
        const ssize_t n = ::write(m_fd, &byte, 1);
        if (n == 1)
            return true;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd pfd{m_fd, POLLOUT, 0};
            int r;
            do {
                // Each wait lasts at most kWriteTimeoutMs; a zero result (timeout) or an event
                // without POLLOUT ends the write as failed.
                r = ::poll(&pfd, 1, kWriteTimeoutMs);
            } while (r < 0 && errno == EINTR);
            if (r > 0 && (pfd.revents & POLLOUT))
                continue;
            return false; // timed out or the device went away
        }
        return false;
    }
}

bool CSerialPort::readByte(unsigned char* out)
{
    if (m_fd < 0 || !out)
        return false;
    int waiting = 0;
    // An empty queue answers false at once, the same as an error, so false alone does not tell the
    // two apart.
    if (::ioctl(m_fd, FIONREAD, &waiting) != 0 || waiting <= 0)
        return false;
    unsigned char b;
    ssize_t n;
    do {
        n = ::read(m_fd, &b, 1);
    } while (n < 0 && errno == EINTR);
    if (n != 1)
        return false;
    *out = b;
    return true;
}

void CSerialPort::drainInput()
{
    if (m_fd < 0)
        return;
    // If the flush is refused, the base class's own drain is used instead.
    if (::tcflush(m_fd, TCIFLUSH) != 0)
        ISerialPort::drainInput(); // bounded as well
}

bool CSerialPort::isOpen() const
{
    return m_fd >= 0;
}
