#pragma once

// A pseudo-terminal pair for serial tests. The slave path is what kdsp opens
// as a serial port (put it into KDSP_PORTS); the master side is the "unit".
//
// The slave path names the pty through the pair's own descriptor
// (/proc/<pid>/fd/<n>), not by its /dev/pts number: the system hands a freed
// number straight to the next pty anyone creates, so a program still holding
// the number of a pair that is gone (a kdsp left running against a stopped
// emulator, say) would reach somebody else's pty. This name goes away with
// the process that holds the pair.
//
// The pair keeps its own slave descriptor open for its whole life, so the
// line stays up while kdsp closes and reopens its port, and bytes written to
// the master wait in the slave's input queue as they would in a UART.
// The slave starts fully raw (no echo, no XON/XOFF), the master is
// non-blocking.
//
// On its own a PtyPair is a "silent" port: it exists and can be opened, and
// what kdsp writes is never answered (nobody reads the master; its buffer
// holds a few kilobytes, plenty for probes).

#include <QString>

class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0 && m_slave >= 0; }
    int masterFd() const { return m_master; }
    int slaveFd() const { return m_slave; }
    QString slavePath() const { return m_path; }
    // The slave's device (/dev/pts/<n>), for people to read.
    QString deviceName() const { return m_device; }

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_path;
    QString m_device;
};

// Sets KDSP_PORTS so that COM1, COM2, ... are `paths` in order.
void setKdspPorts(const QStringList& paths);
