#pragma once

// The unit's two remote-control code tables: the infrared table (user code of
// the handset, 52 key codes, five further bytes) and the RS-232 table of the
// extended serial protocol (three start bytes, three end bytes, the reply
// byte, 46 named command codes, eleven further codes). Key and command codes
// must be distinct; a clash is reported with the names of the keys involved.

#include "device/unitblocks.h"

#include <QString>

namespace CodeTables {

// Bytes 0 to 52 of both tables have an editor on the system setup page.
constexpr int kEditedBytes = 53;

IrCodeTable irStart();         // byte i holds i
Rs232CodeTable rs232Start();   // 99 AA BB, 55 66 77, FA, then 1, 2, 3 ...

// Name of the key a byte holds, in the language picked; empty for bytes
// without one (user code, framing, the further bytes).
QString irKeyName(int byte, bool chinese);
QString rs232KeyName(int byte, bool chinese);

// The names of the key bytes that hold `code`, run together in the order
// the clash list uses.
QString irCodeNames(const quint8* table, int code, bool chinese);
QString rs232CodeNames(const quint8* table, int code, bool chinese);

// Every code that two or more key bytes share, in ascending order: a line
// feed and a carriage return, the code as two hex digits, ":" and the names
// of the bytes holding it, run together. Empty when all codes are distinct.
QString irClashes(const quint8* table, bool chinese);
QString rs232Clashes(const quint8* table, bool chinese);

} // namespace CodeTables
