/*
 * Builds the six-byte lock payload: lock() splits the 16-bit flags into a low byte (flagsA) and a
 * high byte (flagsB), unlock() is a lock with no flags, and encodePassword turns typed text into
 * four blank-padded bytes. For example, flags 0x0102 give flagsA 0x02 and flagsB 0x01.
 */
#include "device/lockrecord.h"

LockRecord LockRecord::lock(quint16 flags, const LockPassword& password)
{
    LockRecord r;
    r.flagsA = quint8(flags & 0xFF);
    r.flagsB = quint8(flags >> 8);
    r.password = password;
    return r;
}

LockRecord LockRecord::unlock(const LockPassword& password)
{
    return lock(0, password);
}

LockBytes LockRecord::bytes() const
{
    return {flagsA, flagsB, password[0], password[1], password[2], password[3]};
}

std::optional<LockPassword> LockRecord::encodePassword(const QString& typed)
{
    if (typed.size() > kPasswordLength)
        return std::nullopt;
    // Starting from four blanks means an empty string gives four blanks, and "ab" gives 'a', 'b',
    // ' ', ' '.
    LockPassword out{' ', ' ', ' ', ' '};
    for (int i = 0; i < typed.size(); ++i) {
        const char16_t c = typed.at(i).unicode();
        if (c < 0x20 || c > 0x7E)
            return std::nullopt;
        out[size_t(i)] = quint8(c);
    }
    return out;
}
