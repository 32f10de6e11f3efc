/*
 * Reads and writes fields of the 320-byte program block kept in g_programImage. byte and word read
 * with a bounds check and give 0 outside the block, while setByte and setPart ignore writes out of
 * range. The selection getters reduce damaged bytes to an index the matching selector can show.
 */
#include "device/programimage.h"

#include <algorithm>
#include <cstring>

ProgramImage g_programImage;

namespace {
constexpr int kMicLowCutMax = 19;
constexpr int kFeedbackMax = 5;
constexpr int kMicEnhanceMax = 126;
constexpr int kEchoTypeMax = 2;
constexpr int kSubLpfFirst = 65;    // 35.1 Hz
constexpr int kSubLpfLast = 155;    // 202 Hz
} // namespace

ProgramImage ProgramImage::fromBytes(const uint8_t* block)
{
    ProgramImage image;
    if (block)
        std::memcpy(image.bytes.data(), block, kSize);
    return image;
}

uint8_t ProgramImage::byte(int offset) const
{
    if (offset < 0 || offset >= kSize)
        return 0;
    return bytes[static_cast<size_t>(offset)];
}

uint16_t ProgramImage::word(int offset) const
{
    // Little-endian: bytes 0x34 then 0x12 give 0x1234. At offset 319 the high byte is out of range
    // and reads as 0.
    return static_cast<uint16_t>(byte(offset) | (byte(offset + 1) << 8));
}

PackedBand ProgramImage::band(int base, int index) const
{
    quint8 packed[kBandSize];
    // Micro band 3 starts at 22 + 6 * 3 = 40 and takes bytes 40 to 45.
    const int start = base + kBandSize * index;
    for (int i = 0; i < kBandSize; ++i)
        packed[i] = byte(start + i);
    return PackedBand::fromBytes(packed);
}

void ProgramImage::setByte(int offset, uint8_t value)
{
    if (offset >= 0 && offset < kSize)
        bytes[static_cast<size_t>(offset)] = value;
}

void ProgramImage::setPart(int part, const uint8_t* data)
{
    if (part < 0 || part >= kPartCount || !data)
        return;
    // Part 2, for example, covers bytes 128 to 191.
    std::memcpy(bytes.data() + part * kPartSize, data, kPartSize);
}

ProgramPartData ProgramImage::part(int part) const
{
    ProgramPartData out{};
    if (part >= 0 && part < kPartCount)
        std::memcpy(out.data(), bytes.data() + part * kPartSize, kPartSize);
    return out;
}

bool ProgramImage::hasValidEndMarkers() const
{
    // Direct indexing is used here because both marker offsets are fixed inside the block.
    return bytes[endMarker1] == kEndMarker1 && bytes[endMarker2] == kEndMarker2;
}

int ProgramImage::micLowCutSelection() const
{
    return std::min<int>(byte(micHpfFreq), kMicLowCutMax);
}

int ProgramImage::feedbackSelection() const
{
    const int v = byte(micFbcLevel);
    // Unlike the low-cut getter, out-of-range values give 0 rather than the maximum: 6 to 255 all
    // read as off.
    return v > kFeedbackMax ? 0 : v;
}

int ProgramImage::micEnhanceSelection() const
{
    const int v = byte(micEnhance);
    return v > kMicEnhanceMax ? 0 : v;
}

int ProgramImage::echoToReverbSelection() const
{
    return std::min<int>(byte(echoToReverb), 1);
}

int ProgramImage::echoTypeSelection() const
{
    return std::min<int>(byte(echoType), kEchoTypeMax);
}

int ProgramImage::subLpfSelection() const
{
    // A stored 200 is held to 155 and gives 90; a stored 30 is raised to 65 and gives 0.
    return std::clamp<int>(word(subLpfFreq), kSubLpfFirst, kSubLpfLast) - kSubLpfFirst;
}
