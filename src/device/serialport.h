#pragma once

// ISerialPort over a POSIX serial device (termios). COM number n is the
// device that portDevicePath(n) names (device/portnames.h).
//
// open(): only a terminal (a character device that is a tty) is opened;
// anything else in the port list (a regular file, a FIFO, a directory,
// /dev/null) is an unavailable port and is not opened for writing.
// O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, then an exclusive
// flock() so a second opener (in this or another process) fails; the line
// is made fully raw at 38400 baud, 8 data bits, no parity, 1 stop bit,
// CLOCAL | CREAD, no hardware and no software flow control (replies end with
// 0x11, which is XON), VMIN = VTIME = 0. A refused tcsetattr is ignored.
// readByte() asks FIONREAD first and never blocks; writeByte() writes one
// byte, waiting with poll() while the driver's buffer is full (bounded, so a
// stuck line fails the write instead of hanging the caller).

#include "device/iserialport.h"

#include <QString>

class CSerialPort : public ISerialPort {
public:
    // Why the last open() failed, so the caller can say something useful
    // (a permission failure usually means the user is not in group dialout).
    enum class OpenError {
        None,             // last open succeeded (or none was tried)
        NoDevice,         // number 0 or no device for the number, or ENOENT/ENODEV/ENXIO
        PermissionDenied, // EACCES / EPERM
        Busy,             // held by another opener (flock) or EBUSY
        NotATerminal,     // the path is no tty (a file, FIFO, directory, /dev/null)
        Other             // anything else; see lastErrno()
    };

    CSerialPort() = default;
    ~CSerialPort() override; // closes the device
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    void setPort(int number) override;
    int port() const override;
    bool open() override;
    void close() override;
    bool writeByte(unsigned char byte) override;
    bool readByte(unsigned char* out) override;
    bool isOpen() const override;
    // Discards the whole input queue at once (tcflush), so a line that
    // streams bytes cannot keep it going.
    void drainInput() override;

    OpenError lastError() const { return m_lastError; }
    int lastErrno() const { return m_lastErrno; }
    // Device path of the last open attempt (empty when the number had none).
    QString devicePath() const { return m_path; }

    // Longest a single writeByte waits for room in the output buffer.
    static constexpr int kWriteTimeoutMs = 2000;

private:
    int m_fd = -1;
    int m_port = 0;
    OpenError m_lastError = OpenError::None;
    int m_lastErrno = 0;
    QString m_path;
};
