#pragma once

// The byte-serial line to the unit: a port chosen by its COM number, opened
// and closed explicitly, written one byte at a time and read one byte at a
// time without ever blocking. COM numbers map to device paths as
// device/portnames.h describes. The class holds no lock: the protocol engine
// uses its port under the engine's port mutex (CProtocol::lockPort()), and
// other code that opens, closes or renumbers that port takes the same lock.
class ISerialPort {
public:
    // Chooses the COM port number. The same number changes nothing; a new
    // number on an open port closes it and opens the new one (see isOpen()).
    virtual void setPort(int number) = 0;
    virtual int port() const = 0;
    // Opens the port; true when it is open afterwards (an open port stays).
    virtual bool open() = 0;
    virtual void close() = 0;
    // Writes one byte; true when it was written.
    virtual bool writeByte(unsigned char byte) = 0;
    // Reads one byte when one is waiting; false at once (and `out` untouched)
    // when none is.
    virtual bool readByte(unsigned char* out) = 0;
    // Always false; kept for the interface's shape.
    virtual bool spareQuery(int) { return false; }
    virtual bool isOpen() const = 0;
    // Reads and discards the bytes that are waiting, at most a UART's input
    // buffer of them: a line that streams without pause must not keep the
    // caller (who holds the port lock) here for as long as the stream lasts.
    static constexpr int kMaxDrainBytes = 4096;
    virtual void drainInput()
    {
        unsigned char b;
        for (int i = 0; i < kMaxDrainBytes && readByte(&b); ++i) {
        }
    }
    virtual ~ISerialPort() = default;
};
