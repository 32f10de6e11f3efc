#pragma once

// The installer's settings the unit keeps apart from its programs: output
// maxima, music input and signal detection, subwoofer behaviour, recall and
// power-on program, auto lock, music AGC and the equaliser gain caps. Every
// byte is the unit's raw code.

#include "device/unitblocks.h"

#include <QByteArray>

#include <optional>

enum SetupIndex : int {
    SETUP_MUSIC_MAX = 0,
    SETUP_MIKE_MAX = 1,
    SETUP_FX_MAX = 2,
    SETUP_CENTER_MAX = 3,
    SETUP_SURROUND_MAX = 4,
    SETUP_SUB_MAX = 5,
    SETUP_MUSIC_INPUT = 6,
    SETUP_MUSIC_SWITCH = 7,
    SETUP_MUSIC_SIGNAL = 8,
    SETUP_MUSIC_DETECT_THR = 9,
    SETUP_MUSIC_DETECT_TIME = 10,
    SETUP_MIKE_DETECT_THR = 11,
    SETUP_MIKE_DETECT_TIME = 12,
    SETUP_SUB_SING_VOL = 13,
    SETUP_SUB_DISC_VOL = 14,
    SETUP_SUB_MODE = 15,
    SETUP_RECALL_SELECT = 16,
    SETUP_POWERON_EFFECT = 17,
    SETUP_AUTO_LOCK = 18,
    SETUP_AGC_ON = 19,
    SETUP_AGC_ATTACK_GAIN = 20,
    SETUP_AGC_DECAY_GAIN = 21,
    SETUP_AGC_BIG_THR = 22,
    SETUP_AGC_LOW_THR = 23,
    SETUP_AGC_NOSIG_THR = 24,
    SETUP_AGC_ATTACK_TIME = 25,
    SETUP_AGC_DECAY_TIME = 26,
    SETUP_SUB_FOLLOW_MUSIC = 27,
    SETUP_MIKE_PEQ_MAX = 28,
    SETUP_MUSIC_PEQ_MAX = 29
};

namespace SetupBlock {

// The highest equaliser gain cap (raw 60 = 12 dB).
constexpr quint8 kPeqMaxLimit = 60;

// What the page holds before the unit or a file gives it anything.
DeviceSetupBlock startValues();

// The codes the setup page can give a byte: min..max, and `also` besides
// (the attack time's "long" step, 11, above its slider's 2..9; -1: none).
// Bytes 13 and 14 are bounded by byte 5 as well.
struct ByteRange
{
    quint8 min;
    quint8 max;
    int also = -1;

    quint8 clamp(quint8 code) const { return code == also ? code : qBound(min, code, max); }
};
ByteRange range(int index);

// The block with every byte brought into the page's range, so a file or a
// unit cannot put a code on the page (or back on the wire) that no control
// could have given.
DeviceSetupBlock clamped(const DeviceSetupBlock& block);

// ".dvf": the 30 bytes, then three 32-bit zeros (42 bytes, nothing else).
constexpr int kFileSize = 42;
QByteArray toFile(const DeviceSetupBlock& block);
// The block from the head of a file; none when the file is shorter than the
// block. Bytes past the block are not read.
std::optional<DeviceSetupBlock> fromFile(const QByteArray& file);

// The whole setup area for a block write: the 30 block bytes, then zeros in
// the three bytes the system does not interpret (the model gives no copy of
// the unit's own).
DeviceSetupData toWire(const DeviceSetupBlock& block);

} // namespace SetupBlock
