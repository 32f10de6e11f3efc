#pragma once

// Program files on the PC: raw 320-byte program blocks without header,
// numbers or checksum. ".sgf" holds one user program, ".sef" one preset; any
// other name holds all user programs (".agf", 30 blocks) or all presets
// (".aef", 15 blocks) in program order.

#include <QByteArray>
#include <QString>

namespace ProgramFile {

inline constexpr char kUserSingle[] = ".sgf";
inline constexpr char kPresetSingle[] = ".sef";

// True when the file name (not its folders) ends in `suffix` after at least
// one character of its own; case-sensitive, so "X.SGF" is an all-programs file.
bool isSingleProgramPath(const QString& path, const QString& suffix);

// True when `data` is `blocks` whole program blocks, each ending in the
// markers A5 5A. Anything else is not one of our files and must never reach
// the unit's program memory.
bool hasProgramBlocks(const QByteArray& data, int blocks);

} // namespace ProgramFile
