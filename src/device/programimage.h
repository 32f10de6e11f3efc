#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "device/eqmodel.h"
#include "device/unitblocks.h"

// The 320-byte parameter block of one program as the unit stores it (five
// parts of 64 bytes, part p holding bytes 64p..64p+63). It travels, is stored
// and is saved only as a whole, so bytes nothing reads survive unchanged.
// Pages copy it whole when REFRESH_PROGRAM_IMAGE arrives and read fields at
// fixed offsets; two-byte fields are little-endian, all values unsigned.
class ProgramImage
{
public:
    static constexpr int kSize = PROGRAM_IMAGE_SIZE;
    static constexpr int kPartSize = PROGRAM_PART_SIZE;
    static constexpr int kPartCount = PROGRAM_PART_COUNT;

    // Byte offsets of the fields. Ranges and units are those of the live
    // parameter that sets the same value (see the comments).
    enum Offset : int {
        inUse = 0,                // 1: the slot holds a program
        micVolume = 16,           // 0..32, dB = v - 26, 0 mute
        micHpfFreq = 17,          // low cut 0..19: 0 flat, v -> (v + 1) * 10 Hz
        micLpfFreq = 18,          // frequency index (8 bits)
        micNoiseGate = 19,        // 0 off, 1 on
        micFbcLevel = 20,         // feedback suppression 0 off, 1..5
        micEqFlags = 21,
        micEqBands = 22,          // 7 packed bands, 6 bytes each
        micEqGains = 64,          // 7 x 16-bit gain codes
        micEnhance = 79,          // 0..100 = -50 %..+50 %
        micDirectMode = 81,       // 0 mode 1 (10 ms), 1 mode 2 (20 ms)
        musicBalance = 82,        // 0..40, 20 both sides full
        musicCompOn = 83,
        musicCompThreshold = 86,  // 0..72, dB = v * 0.5 - 20
        musicCompRatio = 87,      // 0..6: 2:1 .. 128:1
        micEffectVolume = 100,    // 0..30, dB = v - 30, 0 mute
        micDirectGain = 101,      // 0..100 %
        micDirectPhase = 102,     // 0 = 0 deg, 1 = 180 deg
        effectHpfFreq = 103,
        effectLpfFreq = 104,
        effectEqFlags = 105,
        echoVolume = 135,         // 0..30, dB = v - 30
        echoPhase = 136,
        echoDelay = 137,          // 0..120, ms = v * 10
        echoDepth = 138,          // 0..100 %
        echoToReverb = 139,       // 0 or 1
        echoType = 140,           // 0 mono, 1 stereo, 2 dual
        echo2Delay = 141,         // 0..100, ms = 100 + 5v
        echo2Depth = 142,         // 0..100 %
        reverbVolume = 162,       // 0..30, dB = v - 30
        reverbPhase = 163,
        reverbPreDelay = 164,     // 0..20, ms = v * 10
        reverbTime = 165,         // 0..60, s = v / 10
        reverbType = 166,         // 0 room .. 5 vocal
        musicVolume = 171,        // 0..30, dB = v - 30, 0 mute
        musicHpfFreq = 172,
        musicLpfFreq = 173,
        musicNoiseGate = 174,
        musicEnhance = 175,
        musicPitch = 176,         // 0..14, 7 no shift
        musicEqFlags = 177,
        musicEqBands = 178,       // 7 packed bands, 6 bytes each
        musicEqGains = 220,       // 7 x 16-bit gain codes
        subGain = 235,            // 0..30, dB = v - 20
        subPhase = 236,           // 0 = 0 deg, other = 180 deg
        subDirectGain = 237,      // 0..61, dB = v * 0.5 - 30.5
        subMusicGain = 238,       // 0..61, dB = v * 0.5 - 30.5
        subDelay = 239,           // 0..40
        subHpfFreq = 240,         // 16-bit frequency index
        subLpfFreq = 242,         // 16-bit frequency index, 65..155
        subHpfType = 244,
        subLpfType = 245,
        subCompOn = 246,
        subCompThreshold = 249,   // as musicCompThreshold
        subCompRatio = 250,       // as musicCompRatio
        subEqFlags = 251,
        centerGain = 281,         // 0..30, dB = v - 30
        centerDirectGain = 282,   // 0..61, dB = v * 0.5 - 30.5
        centerEffectGain = 283,   // 0..30, dB = v - 30
        centerMusicGain = 284,    // 0..61, dB = v * 0.5 - 30.5
        centerMusicDelay = 285,   // 0..42, ms = v * 0.5
        centerHpfFreq = 286,
        centerLpfFreq = 287,
        centerEqFlags = 288,
        signature = 318,          // end markers A5 5A
        endMarker1 = 318,
        endMarker2 = 319
    };

    static constexpr int kBandSize = 6;       // packed band: freq16, gain16, q8, type8
    static constexpr uint8_t kEndMarker1 = 0xA5;
    static constexpr uint8_t kEndMarker2 = 0x5A;
    // Equaliser flag bits (micEqFlags and the other *EqFlags bytes).
    static constexpr uint8_t kEqBypassBit = 0x01;
    static constexpr uint8_t kEqGraphicBit = 0x80;

    // The equaliser section of one EQ channel (0 microphone, 1 music,
    // 2 subwoofer, 3 centre, 4 effect). Channels without bands in use carry
    // areas that nothing reads.
    struct EqSection
    {
        int flags;
        int bands;
        int gains;
        int bandsInUse;
    };
    static constexpr int kEqChannels = 5;
    static constexpr EqSection eqSection(int channel)
    {
        switch (channel) {
        case 0: return {micEqFlags, micEqBands, micEqGains, PeqBandCountTable[0]};
        case 1: return {musicEqFlags, musicEqBands, musicEqGains, PeqBandCountTable[1]};
        case 2: return {subEqFlags, 252, 270, PeqBandCountTable[2]};
        case 3: return {centerEqFlags, 289, 307, PeqBandCountTable[3]};
        case 4: return {effectEqFlags, 106, 124, PeqBandCountTable[4]};
        default: return {-1, -1, -1, 0};
        }
    }

    ProgramImage() { bytes.fill(0); }
    // The first kSize bytes of `block`.
    static ProgramImage fromBytes(const uint8_t* block);

    uint8_t byte(int offset) const;
    uint16_t word(int offset) const;          // little-endian
    void setByte(int offset, uint8_t value);

    // Band i of a packed band array starting at 'base'.
    PackedBand band(int base, int band) const;
    uint16_t bandFreq(int base, int i) const { return band(base, i).freq; }
    uint16_t bandGain(int base, int i) const { return band(base, i).gain; }
    uint8_t bandQ(int base, int i) const { return band(base, i).q; }
    uint8_t bandType(int base, int i) const { return band(base, i).typeFlags; }
    // Graphic band i of a gain array starting at 'base'.
    uint16_t geqGain(int base, int band) const { return word(base + 2 * band); }

    // Copies 64 bytes into / out of part 'part' (0..4); other parts are ignored.
    void setPart(int part, const uint8_t* data);
    ProgramPartData part(int part) const;
    bool hasValidEndMarkers() const;

    // What each reader takes from a damaged block: values outside a
    // selector's list fall back as the reader's page does.
    int micLowCutSelection() const;     // byte 17, above 19 taken as 19
    int feedbackSelection() const;      // byte 20, above 5 taken as off
    int micEnhanceSelection() const;    // byte 79, above 126 taken as 0
    int echoToReverbSelection() const;  // byte 139, above 1 taken as 1
    int echoTypeSelection() const;      // byte 140, above 2 taken as 2
    int subLpfSelection() const;        // bytes 242-243 kept to 65..155, less 65 (0..90)

    const uint8_t* data() const { return bytes.data(); }
    uint8_t* data() { return bytes.data(); }

    std::array<uint8_t, kSize> bytes;
};

// The unit's current settings, or the program recalled last. Written only by
// the program page; every other page reads it.
extern ProgramImage g_programImage;
