/*
 * Gives each EQ channel its drawn graphic-band centres and Q, its parameter lock bit and its
 * crossover lists, and converts between list positions and hertz. A CrossoverList only points into
 * the global arrays of labeltables.cpp, which last for the whole run.
 */
#include "pages/output/eqtables.h"

#include "device/unitblocks.h"
#include "pages/output/labeltables.h"

#include <algorithm>

namespace {

// Seven centres, then 8000 repeated up to band 12, as the band label rows repeat "8K"; the last
// three are 0.
constexpr std::array<double, kGraphBandCount> kSevenBandCentres = {
    125, 250, 500, 1000, 2000, 4000, 8000, 8000, 8000, 8000, 8000, 8000, 0, 0, 0};

template<std::size_t N>
CrossoverList listOf(const std::array<double, N>& list)
{
    return CrossoverList{list.data(), int(N)};
}

} // namespace

// Only channels 0 and 1 have graphic bands to draw; channel 5, which no page
// selects, draws as they do.
const std::array<std::array<double, kGraphBandCount>, EQ_CHANNEL_COUNT> GraphGeqCentreTable = {
    kSevenBandCentres, kSevenBandCentres, {}, {}, {}, kSevenBandCentres};

const std::array<double, EQ_CHANNEL_COUNT> GraphGeqQTable = {1.2021, 1.2021, 1.2021, 1.2021, 1.2021, 1.2021};

quint16 channelParamLock(int ch)
{
    static constexpr quint16 kLocks[EQ_CHANNEL_COUNT] = {
        LOCK_MIC_PARAM, LOCK_MUSIC_PARAM, LOCK_SUB_PARAM, LOCK_CENTER_PARAM, LOCK_EFFECT_PARAM, 0};
    return isEqChannel(ch) ? kLocks[ch] : 0;
}

double CrossoverList::at(int position) const
{
    // An empty list would make lastPosition -1, below the clamp's lower bound, so it returns 0.0
    // first.
    if (isEmpty())
        return 0.0;
    return hz[std::clamp(position, 0, lastPosition())];
}

int CrossoverList::lastBelow(double value) const
{
    // Scans every entry without stopping, so the last match wins; no match leaves 0. With mic
    // high-pass 18, 20, 30..., lastBelow(25) gives 1.
    int found = 0;
    for (int k = 0; k < size; ++k)
        if (hz[k] < value)
            found = k;
    return found;
}

int CrossoverList::lastAtOrBelow(double value) const
{
    int found = 0;
    for (int k = 0; k < size; ++k)
        if (hz[k] <= value)
            found = k;
    return found;
}

CrossoverList highPassList(int ch)
{
    switch (ch) {
    case 0: return listOf(g_micHpfHz);
    case 1: return listOf(g_musicHpfHz);
    case 3: return listOf(g_centreHpfHz);
    case 4: return listOf(g_effectHpfHz);
    default: return {};
    }
}

CrossoverList lowPassList(int ch)
{
    switch (ch) {
    case 0: return listOf(g_micLpfHz);
    case 1: return listOf(g_musicLpfHz);
    case 3: return listOf(g_centreLpfHz);
    case 4: return listOf(g_effectLpfHz);
    default: return {};
    }
}
