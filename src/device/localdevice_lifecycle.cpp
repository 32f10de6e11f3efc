#include "device/localdevice.h"

#include <cstring>

// Building, resetting and tearing down the model: the one place that reaches
// into every part of it (equaliser, blocks, program store).

namespace {
constexpr quint8 kLanguageAtStart = 21;
constexpr quint8 kInitVolume = 60;
// Construction blanks the name bytes of the first 40 information rows only.
constexpr int kBlankProgramInfoRows = 40;
constexpr int kBlankProgramInfoBytes = 20;
} // namespace

CLocalDevice::CLocalDevice()
{
    m_currentProgramName = blankProgramName();
    m_programFile = nullptr;
    m_spareFlag = 0;
    m_language = kLanguageAtStart;
    resetDefaults();
    std::memset(m_programParts, 0x20, sizeof m_programParts);
    std::memset(m_initVolumes, kInitVolume, sizeof m_initVolumes);
    m_requestPending = 0;
    m_counter = 0;
    m_uiBusy = 0;
    for (int row = 0; row < kBlankProgramInfoRows; ++row)
        std::memset(m_programInfo[row], 0x20, kBlankProgramInfoBytes);
    m_replyReceived = 0;
    m_statusRecord[6] = 0;
    m_statusRecord[60] = 0;
    m_statusRecord[0] = 0;
    m_statusRecord[1] = 0;
}

CLocalDevice::~CLocalDevice()
{
    closeProgramFile();
    std::lock_guard<std::recursive_mutex> lock(m_observerMutex);
    m_observers.clear();
}

void CLocalDevice::resetDefaults()
{
    for (int ch = 0; ch <= 4; ++ch) {
        resetChannel(ch);
        resetChannelEq(ch);
    }
    clearUnitStateByte(0);
    clearUnitStateByte(1);
    resetLinkState();
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        const ProgramName blanks = blankProgramName();
        for (int prog = 0; prog < PROGRAM_STORE_COUNT; ++prog) {
            saveProgram(prog, blanks);
            if (prog != 0)
                setProgramValid(prog, 0);
        }
        for (int i = 0; i < UNIT_STATE_SIZE; ++i)
            m_unitState[i] = 0;
    }
}

