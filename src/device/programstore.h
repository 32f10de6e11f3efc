#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <array>

// The model's own program store: 18 records, each 26 chunks of 16 bytes.
constexpr int PROGRAM_STORE_COUNT = 18;
constexpr int PROGRAM_CHUNK_SIZE = 16;
constexpr int PROGRAM_CHUNK_COUNT = 26;
constexpr int PROGRAM_RECORD_SIZE = PROGRAM_CHUNK_SIZE * PROGRAM_CHUNK_COUNT;  // 416

constexpr int PROGRAM_NAME_CHUNK = 24;
constexpr int PROGRAM_FLAGS_CHUNK = 25;
constexpr int PROGRAM_FLAG_LINK = 2;       // byte of the flags chunk
constexpr int PROGRAM_FLAG_LINK_MODE = 3;
constexpr int PROGRAM_FLAG_VALID = 4;
constexpr int PROGRAM_FLAG_INPUT_LINK = 5;
constexpr quint8 PROGRAM_VALID_MARK = 0x5A;

// Programs 1 to 16 make up an all-programs file.
constexpr int PROGRAM_FILE_FIRST = 1;
constexpr int PROGRAM_FILE_LAST = 16;

using ProgramChunk = std::array<quint8, PROGRAM_CHUNK_SIZE>;

// Program names: 16 characters (8-bit, the unit's code page).
constexpr int PROGRAM_NAME_SIZE = 16;
using ProgramName = std::array<char, PROGRAM_NAME_SIZE>;

// A name of 16 blanks, the store's "no name".
inline ProgramName blankProgramName()
{
    ProgramName n;
    n.fill(' ');
    return n;
}

// Cuts or blank-pads 8-bit text to a program name.
inline ProgramName toProgramName(const QByteArray &text)
{
    ProgramName n = blankProgramName();
    for (int i = 0; i < PROGRAM_NAME_SIZE && i < text.size(); ++i)
        n[size_t(i)] = text.at(i);
    return n;
}

struct ProgramRecord
{
    quint8 bytes[PROGRAM_RECORD_SIZE] = {};

    quint8 *chunk(int c) { return bytes + PROGRAM_CHUNK_SIZE * c; }
    const quint8 *chunk(int c) const { return bytes + PROGRAM_CHUNK_SIZE * c; }
};
static_assert(sizeof(ProgramRecord) == PROGRAM_RECORD_SIZE, "ProgramRecord must stay 416 bytes");

// Stores a 14-bit value as two 7-bit bytes, high part first; bits above the
// fourteenth are lost, so 16384 and more do not come back unchanged.
inline void split14(int v, quint8 &hi, quint8 &lo)
{
    hi = quint8((unsigned(v) >> 7) & 0x7F);
    lo = quint8(unsigned(v) & 0x7F);
}
inline int join14(quint8 hi, quint8 lo) { return 128 * hi + lo; }
