#include "device/setupblock.h"

#include <algorithm>

namespace SetupBlock {

DeviceSetupBlock startValues()
{
    return {30, 32, 30, 30, 30, 30, 0, 0, 0, 30, 0, 30, 0, 30, 30,
            0,  0,  0,  0,  0,  3,  3, 71, 41, 10, 9, 6, 0, 60, 60};
}

namespace {

// Index order.
constexpr ByteRange kRanges[DEVICE_SETUP_BLOCK_SIZE] = {
    {0, 30},           // 0 music maximum
    {0, 32},           // 1 microphone maximum
    {0, 30},           // 2 effect maximum
    {0, 30},           // 3 centre maximum
    {0, 60},           // 4 surround maximum
    {0, 30},           // 5 subwoofer maximum
    {0, 2},            // 6 music line input
    {0, 1},            // 7 music switching
    {0, 1},            // 8 music signal
    {0, 30},           // 9 music detect threshold
    {0, 60},           // 10 music detect time
    {0, 30},           // 11 microphone detect threshold
    {0, 60},           // 12 microphone detect time
    {0, 30},           // 13 singing volume, also at most byte 5
    {0, 30},           // 14 disc volume, also at most byte 5
    {0, 1},            // 15 subwoofer operation
    {0, 1},            // 16 recall selection
    {0, 4},            // 17 power-on program
    {0, 1},            // 18 auto lock
    {0, 1},            // 19 AGC on
    {0, 12},           // 20 AGC boost gain
    {0, 12},           // 21 AGC cut gain
    {1, 76},           // 22 AGC big-signal threshold
    {1, 75},           // 23 AGC small-signal threshold
    {1, 74},           // 24 AGC no-signal threshold
    {2, 9, 11},        // 25 AGC attack time
    {2, 9},            // 26 AGC recovery time
    {0, 1},            // 27 subwoofer follows the music
    {0, kPeqMaxLimit}, // 28 microphone equaliser cap
    {0, kPeqMaxLimit}  // 29 music equaliser cap
};

} // namespace

ByteRange range(int index)
{
    Q_ASSERT(index >= 0 && index < DEVICE_SETUP_BLOCK_SIZE);
    return kRanges[index];
}

DeviceSetupBlock clamped(const DeviceSetupBlock& block)
{
    DeviceSetupBlock out;
    for (int i = 0; i < DEVICE_SETUP_BLOCK_SIZE; ++i)
        out[size_t(i)] = kRanges[i].clamp(block[size_t(i)]);
    for (int i : {SETUP_SUB_SING_VOL, SETUP_SUB_DISC_VOL})
        out[size_t(i)] = std::min(out[size_t(i)], out[SETUP_SUB_MAX]);
    return out;
}

QByteArray toFile(const DeviceSetupBlock& block)
{
    QByteArray file(kFileSize, '\0');
    std::copy(block.begin(), block.end(), file.begin());
    return file;
}

std::optional<DeviceSetupBlock> fromFile(const QByteArray& file)
{
    if (file.size() < DEVICE_SETUP_BLOCK_SIZE)
        return std::nullopt;
    DeviceSetupBlock block;
    std::copy(file.begin(), file.begin() + DEVICE_SETUP_BLOCK_SIZE, block.begin());
    return block;
}

DeviceSetupData toWire(const DeviceSetupBlock& block)
{
    DeviceSetupData wire{};
    std::copy(block.begin(), block.end(), wire.begin());
    return wire;
}

} // namespace SetupBlock
