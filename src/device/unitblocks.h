#pragma once

#include <QtGlobal>
#include <array>

// Blocks of the unit that the parameter model stores as a whole.

// Lock bits of StatusRecord::lockFlags (masks; bit n of the 16-bit word). The
// two lock flag bytes of the lock command use the same layout.
enum LockFlag : quint16 {
    LOCK_MIC_VOL = 1u << 0,
    LOCK_MIC_PARAM = 1u << 1,
    LOCK_EFFECT_PARAM = 1u << 2,
    LOCK_FBC = 1u << 3,
    LOCK_PROGRAM = 1u << 4,
    LOCK_EFFECT_VOL = 1u << 5,
    LOCK_MUSIC_VOL = 1u << 8,
    LOCK_MUSIC_PARAM = 1u << 9,
    LOCK_MUSIC_PITCH = 1u << 10,
    LOCK_SUB_VOL = 1u << 12,
    LOCK_SUB_PARAM = 1u << 13,
    LOCK_CENTER_VOL = 1u << 14,
    LOCK_CENTER_PARAM = 1u << 15
};

constexpr int STATUS_RECORD_SIZE = 62;

// The status record as the model holds it (62 bytes, little-endian words).
struct StatusRecord
{
    quint16 lockFlags = 0;        // bytes 0-1: LOCK_* bits
    quint8 status2[4] = {};       // bytes 2-5: connect reply bytes 2 to 5
    quint8 productCode = 0;       // byte 6: the connect flow accepts only 10
    quint8 reserved7 = 0;         // byte 7
    quint8 status8[12] = {};      // bytes 8-19
    quint16 extWords[12] = {};    // bytes 20-43: extended status words
    quint8 ext44[15] = {};        // bytes 44-58
    quint8 reserved59 = 0;        // byte 59
    quint8 spdifInput = 0;        // byte 60: non-zero with the S/PDIF option
    quint8 reserved61 = 0;        // byte 61

    // Builds the record from its 62 stored bytes, independent of the host's
    // byte order.
    static StatusRecord fromBytes(const quint8 in[STATUS_RECORD_SIZE]);
    void toBytes(quint8 out[STATUS_RECORD_SIZE]) const;
};
static_assert(sizeof(StatusRecord) == STATUS_RECORD_SIZE, "StatusRecord must stay 62 bytes");

// Device setup: the model keeps a 34-byte area; bytes 0 to 32 are what the unit
// sends and takes, byte 33 is spare. Pages read the first 30 bytes.
constexpr int DEVICE_SETUP_AREA_SIZE = 34;
constexpr int DEVICE_SETUP_WIRE_SIZE = 33;
constexpr int DEVICE_SETUP_BLOCK_SIZE = 30;
using DeviceSetupBlock = std::array<quint8, DEVICE_SETUP_BLOCK_SIZE>;  // bytes 0..29
using DeviceSetupData = std::array<quint8, DEVICE_SETUP_WIRE_SIZE>;    // bytes 0..32

// Infrared code table: 58 bytes; the model's area is 83 bytes, of which 58 to
// 82 are returned but written by nothing.
constexpr int IR_CODE_TABLE_SIZE = 58;
constexpr int IR_CODE_AREA_SIZE = 83;
using IrCodeTable = std::array<quint8, IR_CODE_TABLE_SIZE>;
using IrCodeArea = std::array<quint8, IR_CODE_AREA_SIZE>;

constexpr int RS232_CODE_TABLE_SIZE = 64;
using Rs232CodeTable = std::array<quint8, RS232_CODE_TABLE_SIZE>;

constexpr int UNIT_STATE_SIZE = 8;

// Program information rows: one per unit program number used by the pages
// (0 to 48); higher numbers share the last row.
constexpr int PROGRAM_INFO_ROWS = 49;
constexpr int PROGRAM_INFO_ROW_SIZE = 30;
constexpr int PROGRAM_INFO_MAX_INDEX = 20;

// Program parts received from the unit.
constexpr int UNIT_PROGRAM_COUNT = 160;
constexpr int PROGRAM_PART_COUNT = 5;
constexpr int PROGRAM_PART_SIZE = 64;
constexpr int PROGRAM_IMAGE_SIZE = PROGRAM_PART_COUNT * PROGRAM_PART_SIZE;  // 320
using ProgramPartData = std::array<quint8, PROGRAM_PART_SIZE>;
using ProgramImageBytes = std::array<quint8, PROGRAM_IMAGE_SIZE>;

// Spare entries: 41 entries of 20 bytes, 17 used.
constexpr int SPARE_ENTRY_COUNT = 41;
constexpr int SPARE_ENTRY_STRIDE = 20;
constexpr int SPARE_ENTRY_SIZE = 17;
using SpareEntry = std::array<quint8, SPARE_ENTRY_SIZE>;

// Fixed-size payloads of the protocol operations.
using LockBytes = std::array<quint8, 6>;          // lock flags A, B, four password chars
using LogoPartData = std::array<quint8, 64>;
using Block20Data = std::array<quint8, 20>;
using Block13Data = std::array<quint8, 12>;

inline StatusRecord StatusRecord::fromBytes(const quint8 in[STATUS_RECORD_SIZE])
{
    StatusRecord r;
    r.lockFlags = quint16(in[0] | (in[1] << 8));
    for (int i = 0; i < 4; ++i)
        r.status2[i] = in[2 + i];
    r.productCode = in[6];
    r.reserved7 = in[7];
    for (int i = 0; i < 12; ++i)
        r.status8[i] = in[8 + i];
    for (int i = 0; i < 12; ++i)
        r.extWords[i] = quint16(in[20 + 2 * i] | (in[21 + 2 * i] << 8));
    for (int i = 0; i < 15; ++i)
        r.ext44[i] = in[44 + i];
    r.reserved59 = in[59];
    r.spdifInput = in[60];
    r.reserved61 = in[61];
    return r;
}

inline void StatusRecord::toBytes(quint8 out[STATUS_RECORD_SIZE]) const
{
    out[0] = quint8(lockFlags & 0xFF);
    out[1] = quint8(lockFlags >> 8);
    for (int i = 0; i < 4; ++i)
        out[2 + i] = status2[i];
    out[6] = productCode;
    out[7] = reserved7;
    for (int i = 0; i < 12; ++i)
        out[8 + i] = status8[i];
    for (int i = 0; i < 12; ++i) {
        out[20 + 2 * i] = quint8(extWords[i] & 0xFF);
        out[21 + 2 * i] = quint8(extWords[i] >> 8);
    }
    for (int i = 0; i < 15; ++i)
        out[44 + i] = ext44[i];
    out[59] = reserved59;
    out[60] = spdifInput;
    out[61] = reserved61;
}
