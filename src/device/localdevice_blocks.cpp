// Unit blocks of the parameter model: status record, unit state, device setup,
// code tables, program information, program parts and spare entries. Indexes
// that come from the unit's replies are checked before any store.
#include "device/localdevice.h"

#include <algorithm>
#include <cstring>

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

constexpr int kSetupMikePeqMax = 28;
constexpr int kSetupMusicPeqMax = 29;
constexpr int kSetupLastReadable = 25;

// Copies the head of a stored block out under the model's lock.
template <typename Block>
Block copyOut(std::recursive_mutex &mutex, const quint8 *stored)
{
    Block block;
    Lock lock(mutex);
    std::memcpy(block.data(), stored, block.size());
    return block;
}
}

// ---------------------------------------------------------------------------
// Status record

StatusRecord CLocalDevice::getStatusRecord()
{
    Lock lock(m_mutex);
    return StatusRecord::fromBytes(m_statusRecord);
}

void CLocalDevice::setStatusValue(quint8 i, quint8 v)
{
    Lock lock(m_mutex);
    if (i <= 6) {
        m_statusRecord[i] = v;
    } else if (i <= 18) {
        m_statusRecord[i + 1] = v;  // byte 7 is skipped
    } else if (i >= 20 && i <= 43) {
        // Word pairs: the even value replaces the word, the odd one adds its
        // high byte on top.
        const int at = i & ~1;
        int word = m_statusRecord[at] | (m_statusRecord[at + 1] << 8);
        if ((i & 1) == 0)
            word = v;
        else
            word += v * 256;
        m_statusRecord[at] = quint8(word & 0xFF);
        m_statusRecord[at + 1] = quint8((word >> 8) & 0xFF);
    } else if (i >= 44 && i <= 58) {
        m_statusRecord[i] = v;
    } else if (i == 60) {
        m_statusRecord[60] = v;
    }
}

// ---------------------------------------------------------------------------
// Unit state

void CLocalDevice::setUnitStateByte(int i, quint8 v)
{
    if (i < 0 || i >= UNIT_STATE_SIZE)
        return;
    Lock lock(m_mutex);
    m_unitState[i] = v;
}

int CLocalDevice::getUnitStateByte(int i)
{
    if (i < 0 || i >= UNIT_STATE_SIZE)
        return 0;
    Lock lock(m_mutex);
    return m_unitState[i];
}

void CLocalDevice::clearUnitStateByte(int i) { setUnitStateByte(i, 0); }

// ---------------------------------------------------------------------------
// Device setup

void CLocalDevice::setDeviceSetupByte(quint8 index, quint8 value)
{
    if (index >= DEVICE_SETUP_AREA_SIZE)
        return;
    Lock lock(m_mutex);
    m_deviceSetup[index] = value;
}

void CLocalDevice::setDeviceSetupBlock(const DeviceSetupData &block)
{
    Lock lock(m_mutex);
    std::memcpy(m_deviceSetup, block.data(), DEVICE_SETUP_WIRE_SIZE);
}

void CLocalDevice::loadDeviceSetupByte(quint8 index, quint8 value)
{
    index = std::min<quint8>(index, DEVICE_SETUP_AREA_SIZE - 1);
    Lock lock(m_mutex);
    m_deviceSetup[index] = value;
    if (index == kSetupMikePeqMax || index == kSetupMusicPeqMax) {
        applyGainLimit(index == kSetupMikePeqMax ? 0 : 1, value);
        applyGainLimitsLocked();
    }
}

quint8 CLocalDevice::getDeviceSetupByte(quint8 index)
{
    Lock lock(m_mutex);
    return m_deviceSetup[std::min<int>(index, kSetupLastReadable)];
}

DeviceSetupBlock CLocalDevice::getDeviceSetupBlock()
{
    return copyOut<DeviceSetupBlock>(m_mutex, m_deviceSetup);
}

// ---------------------------------------------------------------------------
// Code tables

void CLocalDevice::setIrCodeTable(const IrCodeTable &table)
{
    Lock lock(m_mutex);
    std::memcpy(m_irCodes, table.data(), table.size());
}

IrCodeArea CLocalDevice::getIrCodeTable()
{
    return copyOut<IrCodeArea>(m_mutex, m_irCodes);
}

void CLocalDevice::setRs232CodeTable(const Rs232CodeTable &table)
{
    Lock lock(m_mutex);
    std::memcpy(m_rs232Codes, table.data(), table.size());
}

Rs232CodeTable CLocalDevice::getRs232CodeTable()
{
    return copyOut<Rs232CodeTable>(m_mutex, m_rs232Codes);
}

// ---------------------------------------------------------------------------
// Program information: one row per program number the pages use; numbers
// beyond share the last row, indexes above 20 share byte 20.

int CLocalDevice::programInfoRow(int prog)
{
    return std::min(prog, PROGRAM_INFO_ROWS - 1);
}

void CLocalDevice::setProgramInfoByte(int prog, int i, quint8 v)
{
    if (prog < 0 || i < 0)
        return;
    Lock lock(m_mutex);
    m_programInfo[programInfoRow(prog)][std::min(i, PROGRAM_INFO_MAX_INDEX)] = v;
}

quint8 CLocalDevice::getProgramInfoByte(int prog, int i)
{
    if (prog < 0 || i < 0)
        return 0;
    Lock lock(m_mutex);
    return m_programInfo[programInfoRow(prog)][std::min(i, PROGRAM_INFO_MAX_INDEX)];
}

// ---------------------------------------------------------------------------
// Program parts received from the unit. Program, part and byte numbers come
// from replies: out-of-range ones are dropped.

void CLocalDevice::getProgramPart(quint8 prog, quint8 part, ProgramPartData &out)
{
    if (prog >= UNIT_PROGRAM_COUNT || part >= PROGRAM_PART_COUNT)
        return;
    Lock lock(m_mutex);
    std::memcpy(out.data(), m_programParts[prog][part], PROGRAM_PART_SIZE);
}

void CLocalDevice::setProgramPartByte(quint8 prog, quint8 part, quint8 i, quint8 c)
{
    if (prog >= UNIT_PROGRAM_COUNT || part >= PROGRAM_PART_COUNT || i >= PROGRAM_PART_SIZE)
        return;
    Lock lock(m_mutex);
    m_programParts[prog][part][i] = c;
    m_lastProgramImage[PROGRAM_PART_SIZE * part + i] = c;
}

ProgramImageBytes CLocalDevice::getLastProgramImage(int)
{
    return copyOut<ProgramImageBytes>(m_mutex, m_lastProgramImage);
}

// ---------------------------------------------------------------------------
// Spare entries

void CLocalDevice::getSpareEntry(quint8 index, QByteArray &out)
{
    if (index >= SPARE_ENTRY_COUNT)
        return;
    Lock lock(m_mutex);
    out.append(reinterpret_cast<const char *>(m_spareEntries[index]), SPARE_ENTRY_SIZE);
}

void CLocalDevice::setSpareEntry(quint8 index, const SpareEntry &entry)
{
    if (index >= SPARE_ENTRY_COUNT)
        return;
    Lock lock(m_mutex);
    std::memcpy(m_spareEntries[index], entry.data(), SPARE_ENTRY_SIZE);
}
