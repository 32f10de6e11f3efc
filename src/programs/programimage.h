#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 320-byte parameter block of one program as the unit stores it (five
// parts of 64 bytes). Pages copy it whole when REFRESH_PROGRAM_IMAGE arrives
// and read fields at fixed offsets; multi-byte fields are little-endian.
class ProgramImage
{
public:
    static constexpr int kSize = 320;
    static constexpr int kPartSize = 64;
    static constexpr int kPartCount = 5;

    // Byte offsets of the fields the pages read.
    enum Offset : int {
        micVolume = 16,
        micHpfFreq = 17,
        micLpfFreq = 18,
        micNoiseGate = 19,
        micFbcLevel = 20,
        micEqFlags = 21,
        micEqBands = 22,          // 7 packed bands, 6 bytes each
        micEqGains = 64,          // 7 x 16-bit gain codes
        micEnhance = 79,
        micDirectMode = 81,
        musicBalance = 82,
        musicCompOn = 83,
        musicCompThreshold = 86,
        musicCompRatio = 87,
        micEffectVolume = 100,
        micDirectGain = 101,
        micDirectPhase = 102,
        effectHpfFreq = 103,
        effectLpfFreq = 104,
        effectEqFlags = 105,
        echoVolume = 135,
        echoPhase = 136,
        echoDelay = 137,
        echoDepth = 138,
        echoToReverb = 139,
        echoType = 140,
        echo2Delay = 141,
        echo2Depth = 142,
        reverbVolume = 162,
        reverbPhase = 163,
        reverbPreDelay = 164,
        reverbTime = 165,
        reverbType = 166,
        musicVolume = 171,
        musicHpfFreq = 172,
        musicLpfFreq = 173,
        musicNoiseGate = 174,
        musicEnhance = 175,
        musicPitch = 176,
        musicEqFlags = 177,
        musicEqBands = 178,       // 7 packed bands, 6 bytes each
        musicEqGains = 220,       // 7 x 16-bit gain codes
        subGain = 235,
        subPhase = 236,
        subDirectGain = 237,
        subMusicGain = 238,
        subDelay = 239,
        subHpfFreq = 240,         // 16-bit frequency index
        subLpfFreq = 242,         // 16-bit frequency index
        subHpfType = 244,
        subLpfType = 245,
        subCompOn = 246,
        subCompThreshold = 249,
        subCompRatio = 250,
        subEqFlags = 251,
        centerGain = 281,
        centerDirectGain = 282,
        centerEffectGain = 283,
        centerMusicGain = 284,
        centerMusicDelay = 285,
        centerHpfFreq = 286,
        centerLpfFreq = 287,
        centerEqFlags = 288,
        endMarker1 = 318,
        endMarker2 = 319
    };

    static constexpr int kBandSize = 6;       // packed band: freq16, gain16, q8, type8
    static constexpr uint8_t kEndMarker1 = 0xA5;
    static constexpr uint8_t kEndMarker2 = 0x5A;
    // Equaliser flag bits (micEqFlags and the other *EqFlags bytes).
    static constexpr uint8_t kEqBypassBit = 0x01;
    static constexpr uint8_t kEqGraphicBit = 0x80;

    ProgramImage() { bytes.fill(0); }

    uint8_t byte(int offset) const;
    uint16_t word(int offset) const;          // little-endian
    void setByte(int offset, uint8_t value);

    // Band i (0..6) of a packed band array starting at 'base'.
    uint16_t bandFreq(int base, int band) const { return word(base + kBandSize * band); }
    uint16_t bandGain(int base, int band) const { return word(base + kBandSize * band + 2); }
    uint8_t bandQ(int base, int band) const { return byte(base + kBandSize * band + 4); }
    uint8_t bandType(int base, int band) const { return byte(base + kBandSize * band + 5); }
    // Graphic band i (0..6) of a gain array starting at 'base'.
    uint16_t geqGain(int base, int band) const { return word(base + 2 * band); }

    // Copies 64 bytes into part 'part' (0..4); other parts are ignored.
    void setPart(int part, const uint8_t* data);
    bool hasValidEndMarkers() const;

    const uint8_t* data() const { return bytes.data(); }
    uint8_t* data() { return bytes.data(); }

    std::array<uint8_t, kSize> bytes;
};

// The unit's current settings, or the program recalled last. Written only by
// the program page; every other page reads it.
extern ProgramImage g_programImage;
