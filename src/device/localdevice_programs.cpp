// The model's own program store: 18 records of 26 sixteen-byte chunks, and
// their transfer to and from a program file.
#include "device/localdevice.h"

#include <cstring>

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;
// Five bands of six bytes fill 30 of the 32 bytes that packChannel spreads over two chunks; the
// last two bytes stay zero.
constexpr int kStoredBands = 5;
}

// Writes only the 16 name bytes of chunk 24 and leaves the valid mark alone, so getProgramName
// shows a name set on an invalid record only once the record is marked valid.
void CLocalDevice::setProgramName(int prog, const ProgramName &name)
{
    if (!validStoreProgram(prog))
        return;
    Lock lock(m_mutex);
    std::memcpy(m_programs[prog].chunk(PROGRAM_NAME_CHUNK), name.data(), PROGRAM_NAME_SIZE);
}

void CLocalDevice::getProgramName(int prog, ProgramName &out)
{
    Lock lock(m_mutex);
    // isProgramValid also rejects out-of-range numbers, so those get blanks too. Re-locking the
    // recursive mutex inside it is allowed.
    if (!isProgramValid(prog)) {
        out = blankProgramName();
        return;
    }
    std::memcpy(out.data(), m_programs[prog].chunk(PROGRAM_NAME_CHUNK), PROGRAM_NAME_SIZE);
}

bool CLocalDevice::isProgramValid(int prog)
{
    if (!validStoreProgram(prog))
        return false;
    Lock lock(m_mutex);
    // Only 0x5A in byte 4 of the flags chunk counts as valid; 0, as written by
    // setProgramValid(prog, 0), and every other value count as invalid.
    return m_programs[prog].chunk(PROGRAM_FLAGS_CHUNK)[PROGRAM_FLAG_VALID] == PROGRAM_VALID_MARK;
}

void CLocalDevice::saveProgram(int prog, const ProgramName &name)
{
    if (!validStoreProgram(prog))
        return;
    Lock lock(m_mutex);
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch)
        packChannel(prog, ch);
    // packProgramFlags replaces the whole flags chunk with zeros apart from the input-link byte.
    // That wipes the valid mark and the link bytes, so both must be written after it.
    packProgramFlags(prog, 0);
    packProgramFlags(prog, 1);
    setProgramName(prog, name);
    quint8 *flags = m_programs[prog].chunk(PROGRAM_FLAGS_CHUNK);
    flags[PROGRAM_FLAG_LINK] = m_link;
    flags[PROGRAM_FLAG_LINK_MODE] = m_linkMode;
    setProgramValid(prog, 1);
}

void CLocalDevice::loadProgram(int prog)
{
    if (!validStoreProgram(prog))
        return;
    Lock lock(m_mutex);
    // Channel ch takes chunks 4ch to 4ch+3. The valid mark is not checked, so a deleted record
    // still loads its old settings.
    for (int ch = 0; ch < EQ_CHANNEL_COUNT; ++ch)
        unpackChannel(prog, ch);
    unpackProgramFlags(prog, 0);
    unpackProgramFlags(prog, 1);
    loadProgramName(prog);
    const quint8 *flags = m_programs[prog].chunk(PROGRAM_FLAGS_CHUNK);
    m_link = flags[PROGRAM_FLAG_LINK];
    m_linkMode = flags[PROGRAM_FLAG_LINK_MODE];
}

// Only the valid mark is cleared. Settings and name bytes stay in the record, and loadProgram
// still restores them.
void CLocalDevice::deleteProgram(int prog) { setProgramValid(prog, 0); }

void CLocalDevice::refreshProgramList() {}
void CLocalDevice::reservedProgramOp(int, int, int) {}

// No caller hands over a file the model could open; every file operation
// below therefore reports failure until one is open.
bool CLocalDevice::openProgramFile(const QString &, int) { return true; }

void CLocalDevice::closeProgramFile()
{
    Lock lock(m_mutex);
    // Setting the pointer back to nullptr makes a second call do nothing, and the file operations
    // report failure afterwards.
    if (m_programFile) {
        std::fclose(m_programFile);
        m_programFile = nullptr;
    }
}

bool CLocalDevice::transferPrograms(int first, int last, bool (CLocalDevice::*chunkOp)(int, int))
{
    Lock lock(m_mutex);
    // If first is greater than last, the loop never runs and the result is true.
    if (!m_programFile || !validStoreProgram(first) || !validStoreProgram(last))
        return false;
    // Chunks go to or from the file in sequence at its current position, 26 per record. Programs 1
    // to 16 take 416 chunk operations, or 6656 bytes. The loop stops at the first failed chunk,
    // and the chunks before it stay transferred.
    for (int prog = first; prog <= last; ++prog) {
        for (int c = 0; c < PROGRAM_CHUNK_COUNT; ++c) {
            if (!(this->*chunkOp)(prog, c))
                return false;
        }
    }
    return true;
}

bool CLocalDevice::readProgramFromFile(int prog)
{
    // The program number picks the record in memory, not a place in the file; the read starts
    // wherever the file position is.
    return transferPrograms(prog, prog, &CLocalDevice::readChunk);
}

bool CLocalDevice::writeProgramToFile(int prog)
{
    return transferPrograms(prog, prog, &CLocalDevice::writeChunk);
}

bool CLocalDevice::readAllProgramsFromFile()
{
    return transferPrograms(PROGRAM_FILE_FIRST, PROGRAM_FILE_LAST, &CLocalDevice::readChunk);
}

bool CLocalDevice::writeAllProgramsToFile()
{
    return transferPrograms(PROGRAM_FILE_FIRST, PROGRAM_FILE_LAST, &CLocalDevice::writeChunk);
}

void CLocalDevice::getProgramChunk(int prog, int chunk, ProgramChunk &out)
{
    // On a bad program or chunk number, out is left exactly as the caller passed it.
    if (!validStoreProgram(prog) || !validChunk(chunk))
        return;
    Lock lock(m_mutex);
    std::memcpy(out.data(), m_programs[prog].chunk(chunk), PROGRAM_CHUNK_SIZE);
}

void CLocalDevice::setProgramChunk(int prog, int chunk, const ProgramChunk &in)
{
    if (!validStoreProgram(prog) || !validChunk(chunk))
        return;
    Lock lock(m_mutex);
    std::memcpy(m_programs[prog].chunk(chunk), in.data(), PROGRAM_CHUNK_SIZE);
}

void CLocalDevice::reservedOpA(int) {}
void CLocalDevice::reservedOpB(int) {}

// ---------------------------------------------------------------------------
// The model's own store operations

void CLocalDevice::storeProgramName(int prog)
{
    Lock lock(m_mutex);
    setProgramName(prog, m_currentProgramName);
}

void CLocalDevice::loadProgramName(int prog)
{
    if (!validStoreProgram(prog))
        return;
    Lock lock(m_mutex);
    std::memcpy(m_currentProgramName.data(), m_programs[prog].chunk(PROGRAM_NAME_CHUNK),
                PROGRAM_NAME_SIZE);
}

void CLocalDevice::setProgramValid(int prog, int valid)
{
    if (!validStoreProgram(prog))
        return;
    Lock lock(m_mutex);
    m_programs[prog].chunk(PROGRAM_FLAGS_CHUNK)[PROGRAM_FLAG_VALID] =
        valid != 0 ? PROGRAM_VALID_MARK : 0;
}

void CLocalDevice::packProgramFlags(int prog, int)
{
    // Starts from a zeroed chunk, so all 16 bytes of the flags chunk are rewritten on each call.
    ProgramChunk flags{};
    Lock lock(m_mutex);
    flags[PROGRAM_FLAG_INPUT_LINK] = m_inputLink;
    setProgramChunk(prog, PROGRAM_FLAGS_CHUNK, flags);
}

void CLocalDevice::unpackProgramFlags(int prog, int)
{
    if (!validStoreProgram(prog))
        return;
    Lock lock(m_mutex);
    // Only the input-link byte is read back; the link bytes are restored by loadProgram itself.
    m_inputLink = m_programs[prog].chunk(PROGRAM_FLAGS_CHUNK)[PROGRAM_FLAG_INPUT_LINK];
}

void CLocalDevice::packChannel(int prog, int ch)
{
    if (!validStoreProgram(prog) || !validChannel(ch))
        return;
    Lock lock(m_mutex);
    const OutputChannelRecord &r = m_channels[ch];

    quint8 bands[2 * PROGRAM_CHUNK_SIZE] = {};
    for (int b = 0; b < kStoredBands; ++b) {
        // Band b takes bytes 6b to 6b+5 of the 32-byte buffer. Band 2, for example, uses bytes 12
        // to 17, so it straddles chunk 4ch (bytes 12 to 15) and chunk 4ch+1 (bytes 16 to 17).
        quint8 *p = bands + 6 * b;
        // A frequency of 1000 becomes hi 7 and lo 104, since 7 * 128 + 104 = 1000.
        split14(r.bandFreq[b], p[0], p[1]);
        split14(r.bandGain[b], p[2], p[3]);
        p[4] = r.bandQ[b];
        // The type keeps its low four bits and the bypass goes into the high four, so
        // unpackChannel recovers the bypass only when it is below 16.
        p[5] = quint8((r.bandType[b] & 0x0F) | (r.bandBypass[b] << 4));
    }
    ProgramChunk c{};
    std::memcpy(c.data(), bands, PROGRAM_CHUNK_SIZE);
    setProgramChunk(prog, 4 * ch, c);
    std::memcpy(c.data(), bands + PROGRAM_CHUNK_SIZE, PROGRAM_CHUNK_SIZE);
    setProgramChunk(prog, 4 * ch + 1, c);

    // The third chunk holds sixteen one-byte or split fields in fixed positions, and the fourth
    // holds only the mute byte, with the rest zero.
    c.fill(0);
    c[0] = r.outGain;
    c[1] = r.outPhase;
    split14(r.outDelay, c[2], c[3]);
    split14(r.hpfFreq, c[4], c[5]);
    c[6] = r.hpfType;
    split14(r.lpfFreq, c[7], c[8]);
    c[9] = r.lpfType;
    c[10] = r.limitThr;
    c[11] = r.limitAtt;
    c[12] = r.limitHold;
    c[13] = r.limitRel;
    c[14] = r.outSource;
    c[15] = r.outChName;
    setProgramChunk(prog, 4 * ch + 2, c);

    c.fill(0);
    c[0] = r.outMute;
    setProgramChunk(prog, 4 * ch + 3, c);
}

void CLocalDevice::unpackChannel(int prog, int ch)
{
    if (!validStoreProgram(prog) || !validChannel(ch))
        return;
    Lock lock(m_mutex);
    OutputChannelRecord &r = m_channels[ch];

    quint8 bands[2 * PROGRAM_CHUNK_SIZE];
    ProgramChunk c;
    getProgramChunk(prog, 4 * ch, c);
    std::memcpy(bands, c.data(), PROGRAM_CHUNK_SIZE);
    getProgramChunk(prog, 4 * ch + 1, c);
    std::memcpy(bands + PROGRAM_CHUNK_SIZE, c.data(), PROGRAM_CHUNK_SIZE);
    for (int b = 0; b < kStoredBands; ++b) {
        const quint8 *p = bands + 6 * b;
        r.bandFreq[b] = join14(p[0], p[1]);
        r.bandGain[b] = join14(p[2], p[3]);
        r.bandQ[b] = p[4];
        // This mirrors packChannel: the low nibble is the type and the high nibble the bypass.
        r.bandType[b] = p[5] & 0x0F;
        r.bandBypass[b] = p[5] >> 4;
    }

    getProgramChunk(prog, 4 * ch + 2, c);
    r.outGain = c[0];
    r.outPhase = c[1];
    r.outDelay = join14(c[2], c[3]);
    r.hpfFreq = join14(c[4], c[5]);
    r.hpfType = c[6];
    r.lpfFreq = join14(c[7], c[8]);
    r.lpfType = c[9];
    r.limitThr = c[10];
    r.limitAtt = c[11];
    r.limitHold = c[12];
    r.limitRel = c[13];
    r.outSource = c[14];
    r.outChName = c[15];

    getProgramChunk(prog, 4 * ch + 3, c);
    r.outMute = c[0];
}

bool CLocalDevice::writeChunk(int prog, int chunk)
{
    Lock lock(m_mutex);
    if (!m_programFile || !validStoreProgram(prog) || !validChunk(chunk))
        return false;
    const long at = std::ftell(m_programFile);
    const size_t written =
        std::fwrite(m_programs[prog].chunk(chunk), 1, PROGRAM_CHUNK_SIZE, m_programFile);
    // On a short write the file position goes back to where this chunk began, and false stops
    // transferPrograms.
    if (written < size_t(PROGRAM_CHUNK_SIZE)) {
        std::fseek(m_programFile, at, SEEK_SET);
        return false;
    }
    return true;
}

bool CLocalDevice::readChunk(int prog, int chunk)
{
    Lock lock(m_mutex);
    if (!m_programFile || !validStoreProgram(prog) || !validChunk(chunk))
        return false;
    const long at = std::ftell(m_programFile);
    quint8 buffer[PROGRAM_CHUNK_SIZE];
    const size_t got = std::fread(buffer, 1, PROGRAM_CHUNK_SIZE, m_programFile);
    // The record is changed only after a full 16 bytes arrive, so a short read leaves both the
    // record and the file position as they were.
    if (got < size_t(PROGRAM_CHUNK_SIZE)) {
        std::fseek(m_programFile, at, SEEK_SET);
        return false;
    }
    std::memcpy(m_programs[prog].chunk(chunk), buffer, PROGRAM_CHUNK_SIZE);
    return true;
}
