#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include <QColor>
#include <QStringList>

// Crossover lists of channels 0, 1, 3 and 4: the model stores a position in one of
// these lists (channel 2 stores a frequency table index instead). The frequency
// lists give the hertz the graph draws; the first entry of every high-pass list and
// the last of the music, centre and effect low-pass lists stand for "off".
extern const std::array<double, 20> g_micHpfHz;
extern const std::array<double, 17> g_micLpfHz;
extern const std::array<double, 38> g_musicHpfHz;
extern const std::array<double, 26> g_musicLpfHz;
extern const std::array<double, 58> g_centreHpfHz;
extern const std::array<double, 37> g_centreLpfHz;
extern const std::array<double, 192> g_effectHpfHz;
extern const std::array<double, 18> g_effectLpfHz;

// Entry at a stored position; a position outside the list takes the nearer end,
// since the model's values are list positions only by agreement of the pages.
template <std::size_t N>
double crossoverListHz(const std::array<double, N>& list, int position)
{
    const int last = static_cast<int>(N) - 1;
    return list[static_cast<std::size_t>(std::clamp(position, 0, last))];
}

// Texts of the crossover selectors, entry by entry with the lists above.
extern const QStringList g_num12To20Labels;   // 17, mic low-pass ("KHz" appended by the page)
extern const QStringList g_num18To200Labels;  // 38, music high-pass
extern const QStringList g_num8To20Labels;    // 26, music low-pass
extern const QStringList g_hz20To300Labels;   // 58, centre high-pass
extern const QStringList g_khz2p5To20Labels;  // 37, centre low-pass
extern const QStringList g_hz50To1000Labels;  // 192, effect high-pass
extern const QStringList g_khz8To16Labels;    // 18, effect low-pass
extern const QStringList g_num20To200Labels;  // 37, mic high-pass selector ("Hz" appended)

// Graphic-equaliser band names per channel 0..4, 15 each.
extern const std::array<QStringList, 5> g_eqBandLabels;

// Names of frequency table indexes 65..155 (the subwoofer low-pass selector).
constexpr int kSubLpfFirstIndex = 65;
extern const QStringList g_subLpfLabels;

// The frequency table in hertz, then two positions past its end (21200, 21500).
extern const std::array<double, 397> FrequencyHzTable;

// Curve colour of channel 0..5 on the response graph.
extern const std::array<QColor, 7> g_curveColors;
