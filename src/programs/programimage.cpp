/*
 * Holds one program's 320 bytes and reads or writes them at offsets. Each byte access checks its
 * range: reads outside return 0 and writes outside are dropped. Word and band reads are built on
 * byte(), so they share this rule.
 */
#include "programs/programimage.h"

#include <cstring>

ProgramImage g_programImage;

uint8_t ProgramImage::byte(int offset) const
{
    if (offset < 0 || offset >= kSize)
        return 0;
    return bytes[static_cast<size_t>(offset)];
}

uint16_t ProgramImage::word(int offset) const
{
    // Low byte first: bytes 0x34 then 0x12 give 0x1234. A word at offset 319 gets 0 as its high
    // byte.
    return static_cast<uint16_t>(byte(offset) | (byte(offset + 1) << 8));
}

PackedBand ProgramImage::band(int base, int index) const
{
    quint8 packed[kBandSize];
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
    // part * kPartSize is at most 256, so the 64-byte copy ends at 320.
    std::memcpy(bytes.data() + part * kPartSize, data, kPartSize);
}

bool ProgramImage::hasValidEndMarkers() const
{
    return bytes[endMarker1] == kEndMarker1 && bytes[endMarker2] == kEndMarker2;
}
