#pragma once

// The payload of the lock command: which function groups to lock and the
// password the unit checks. Both flag bytes 0 ask for an unlock.

#include "device/unitblocks.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// Four one-byte characters, blank-padded.
using LockPassword = std::array<quint8, 4>;

struct LockRecord
{
    static constexpr int kPasswordLength = 4;

    quint8 flagsA = 0; // lock bits 0 to 7 (StatusRecord::lockFlags low byte)
    quint8 flagsB = 0; // lock bits 8 to 15
    LockPassword password{' ', ' ', ' ', ' '};

    static LockRecord lock(quint16 flags, const LockPassword& password);
    static LockRecord unlock(const LockPassword& password);

    bool isUnlock() const { return flagsA == 0 && flagsB == 0; }
    quint16 flags() const { return quint16(flagsA | (flagsB << 8)); }
    // The six bytes on the wire: flags A, flags B, the password.
    LockBytes bytes() const;

    // The typed password as the unit takes it: one byte per character,
    // blanks after the last. Nothing when it has more than four characters
    // or a character outside printable ASCII (0x20 to 0x7E), which the
    // unit's panel could not enter.
    static std::optional<LockPassword> encodePassword(const QString& typed);
};
