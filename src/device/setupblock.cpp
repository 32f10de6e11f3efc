#include "device/setupblock.h"

#include <algorithm>

namespace SetupBlock {

DeviceSetupBlock startValues()
{
    return {30, 32, 30, 30, 30, 30, 0, 0, 0, 30, 0, 30, 0, 30, 30,
            0,  0,  0,  0,  0,  3,  3, 71, 41, 10, 9, 6, 0, 60, 60};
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
