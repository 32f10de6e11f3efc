/*
 * Holds the unit's frequency table, converts between table indexes, hertz, dB and gain codes, and
 * maps all of them onto graph pixels. A hertz copy of the table is built once on first use and
 * serves every lookup, both index to frequency and frequency to index. CCoordinateCalculator
 * places table positions linearly along x between the indexes of its frequency range, and dB
 * linearly along y. positionAtX and gainCodeAtY read pixels back by going through the same
 * positionToX and dbToY code that draws them, so a value picked from a pixel draws on that pixel
 * again.
 */
#include "controls/frequencytable.h"

#include <algorithm>
#include <climits>
#include <cmath>

const std::array<std::uint32_t, kFrequencyCount> FrequencyTable = {
    100,   102,   104,   106,   108,   110,   113,   115,   117,   119,   122,   124,   126,   129,   131,   134,   137,   139,   142,   145,
    147,   150,   153,   156,   159,   162,   166,   169,   172,   175,   179,   182,   186,   189,   193,   197,   201,   205,   209,   213,
    217,   221,   225,   230,   234,   239,   243,   248,   253,   258,   263,   268,   273,   278,   284,   289,   295,   301,   307,   313,
    319,   325,   331,   338,   344,   351,   358,   365,   372,   379,   386,   394,   401,   409,   417,   425,   434,   442,   451,   459,
    468,   477,   487,   496,   506,   516,   526,   536,   546,   557,   568,   579,   590,   601,   613,   625,   637,   650,   662,   675,
    688,   702,   715,   729,   743,   758,   772,   787,   803,   818,   834,   850,   867,   884,   901,   940,   950,   970,   990,   101,
    103,   105,   107,   109,   111,   114,   116,   118,   120,   123,   125,   127,   130,   132,   135,   138,   140,   143,   146,   149,
    152,   154,   157,   161,   164,   167,   170,   173,   177,   180,   184,   187,   191,   195,   198,   202,   206,   210,   214,   218,
    223,   227,   231,   236,   241,   245,   250,   255,   260,   265,   270,   275,   281,   286,   292,   297,   303,   309,   315,   321,
    327,   334,   340,   347,   354,   360,   367,   375,   382,   389,   397,   405,   412,   420,   429,   437,   445,   454,   463,   472,
    481,   490,   500,   510,   520,   530,   540,   551,   561,   572,   583,   595,   606,   618,   630,   642,   655,   667,   680,   694,
    707,   721,   735,   749,   764,   779,   794,   809,   825,   841,   857,   874,   891,   908,   926,   944,   962,   981,   1000,  1020,
    1040,  1060,  1080,  1100,  1120,  1140,  1170,  1190,  1210,  1240,  1260,  1280,  1310,  1330,  1360,  1390,  1410,  1440,  1470,  1500,
    1530,  1560,  1590,  1620,  1650,  1680,  1710,  1750,  1780,  1820,  1850,  1890,  1920,  1960,  2000,  2040,  2080,  2120,  2160,  2200,
    2240,  2290,  2330,  2380,  2420,  2470,  2520,  2570,  2620,  2670,  2720,  2770,  2830,  2880,  2940,  3000,  3050,  3110,  3170,  3240,
    3300,  3360,  3430,  3500,  3560,  3630,  3700,  3780,  3850,  3920,  4000,  4080,  4160,  4240,  4320,  4400,  4490,  4580,  4670,  4760,
    4850,  4940,  5040,  5140,  5240,  5340,  5440,  5500,  5660,  5770,  5880,  5990,  6110,  6230,  6350,  6470,  6600,  6730,  6860,  6990,
    7130,  7270,  7410,  7550,  7700,  7850,  8000,  8160,  8310,  8480,  8640,  8810,  8980,  9150,  9330,  9510,  9700,  9890,  10100, 10300,
    10500, 10700, 10900, 11100, 11300, 11500, 11800, 12100, 12200, 12500, 12700, 12900, 13200, 13500, 13700, 14000, 14300, 14500, 14800, 15100,
    15400, 15700, 16000, 16300, 16600, 17000, 17300, 17600, 18000, 18300, 18700, 19000, 19400, 19800, 20200,
};

namespace {

// The table in hertz, so lookups neither branch on the tenths range nor walk it.
struct HzTable {
    std::array<double, kFrequencyCount> hz{};
    HzTable()
    {
        for (int i = 0; i < kFrequencyCount; ++i) {
            const double v = static_cast<double>(FrequencyTable[static_cast<std::size_t>(i)]);
            // Index 0 holds 100 and reads as 10.0 Hz; index 119 holds 101 and reads as 101 Hz.
            hz[static_cast<std::size_t>(i)] = i <= kFrequencyTenthsLastIndex ? v / 10.0 : v;
        }
    }
};

const HzTable& hzTable()
{
    // A function-local static is built on the first call, and C++ makes that one-time
    // initialisation thread-safe.
    static const HzTable table;
    return table;
}

// Truncation toward zero that stays defined for values beyond int (or NaN).
int truncToInt(double v)
{
    // NaN, and values at or past either int limit, would be undefined in a plain cast, so they are
    // mapped to 0 or to the limit.
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (v <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

double frequencyAtIndex(int index)
{
    const int i = std::clamp(index, 0, kFrequencyLastIndex);
    return hzTable().hz[static_cast<std::size_t>(i)];
}

int indexOfFrequency(double hz)
{
    // NaN would compare false against every entry, so it is sent to the last index here, as the
    // header promises.
    if (std::isnan(hz))
        return kFrequencyLastIndex;
    const auto& t = hzTable().hz;
    // The table rises strictly, so the first entry >= hz is a lower bound.
    const auto it = std::lower_bound(t.begin(), t.end(), hz);
    if (it == t.end())
        return kFrequencyLastIndex;
    return static_cast<int>(it - t.begin());
}

int dbToGainCode(double db)
{
    // -1.25 dB gives trunc(-12.5) = -12, so code 138.
    return kGainCodeZeroDb + truncToInt(10.0 * db);
}

CCoordinateCalculator::~CCoordinateCalculator() = default;

int CCoordinateCalculator::freqToX(double hz) const
{
    return positionToX(freqToIndex(hz));
}

int CCoordinateCalculator::positionToX(int position) const
{
    // With the default range, 10 Hz is index 0 and 20200 Hz is index 394.
    const int lo = freqToIndex(m_freqMin);
    const int hi = freqToIndex(m_freqMax);
    // Both ends of the range can fall on one table index: no scale to speak of.
    if (hi == lo)
        return m_offsetX;
    // The default 394-pixel width over 394 indexes gives one pixel per index, so position 100
    // lands at 100 + offsetX.
    const double scale = static_cast<double>(m_width) / (hi - lo);
    return truncToInt((position - lo) * scale + m_offsetX);
}

int CCoordinateCalculator::positionAtX(int x, int lastIndex) const
{
    const int last = std::max(lastIndex, 0);
    // Read back through the drawing itself, so both agree to the pixel.
    int lo = 0, hi = last;
    // Positions at or beyond either end are answered directly, which also keeps the search below
    // from reading position -1.
    if (x <= positionToX(0))
        return 0;
    if (x >= positionToX(last))
        return last;
    // First position drawn at or right of x.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        // positionToX never decreases as the position grows, so this finds the first position
        // drawn at or right of x.
        if (positionToX(mid) < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int right = positionToX(lo);
    if (right == x)
        return lo;
    // When x lies between two drawn positions, the one drawn closer wins, and an equal distance
    // goes to the lower position.
    return x - positionToX(lo - 1) <= right - x ? lo - 1 : lo;
}

double CCoordinateCalculator::levelY(double db) const
{
    // With the defaults (height 160, -18..18 dB), 0 dB gives 160 - (18 * 160 / 36) = 80.
    return m_height - ((db - m_dbMin) * m_height / (m_dbMax - m_dbMin) + m_offsetY);
}

int CCoordinateCalculator::dbToY(double db) const
{
    return truncToInt(levelY(db));
}

int CCoordinateCalculator::gainCodeAtY(int y, int lowCode, int highCode) const
{
    // Higher codes are drawn higher up, at smaller y.
    if (highCode <= lowCode || y <= dbToY(gainCodeToDb(highCode)))
        return highCode;
    if (y >= dbToY(gainCodeToDb(lowCode)))
        return lowCode;
    // The code whose exact drawn y is nearest the pixel's middle: levelY is
    // linear in the code, so invert it there and round.
    const double atMiddle = levelY(gainCodeToDb(lowCode)) - (y + 0.5);
    const double perCode = levelY(gainCodeToDb(lowCode)) - levelY(gainCodeToDb(lowCode + 1));
    // With the defaults and y 80: atMiddle = 146.67 - 80.5 = 66.17, perCode = 0.444, so 148.9
    // rounds to code 149, and code 149 is drawn at trunc(80.44) = 80, which matches y.
    const int nearest = std::clamp(lowCode + static_cast<int>(std::lround(atMiddle / perCode)), lowCode, highCode);
    // Rounding on the pixel's edge can land one code off it.
    for (int code : {nearest, nearest - 1, nearest + 1})
        if (code >= lowCode && code <= highCode && dbToY(gainCodeToDb(code)) == y)
            return code;
    return nearest; // a plot so tall that no code is drawn at y
}

int CCoordinateCalculator::indexToX(int index) const
{
    return freqToX(indexToFreq(index));
}

double CCoordinateCalculator::indexToFreq(int index) const
{
    return frequencyAtIndex(index);
}

double CCoordinateCalculator::gainIndexToDb(int code) const
{
    return gainCodeToDb(code);
}

int CCoordinateCalculator::freqToIndex(double hz) const
{
    return indexOfFrequency(hz);
}

double CCoordinateCalculator::responseAt(double) const
{
    // The base calculator draws a flat 0 dB response; the response calculators supply the real
    // one.
    return 0.0;
}

void CCoordinateCalculator::setFreqRange(double low, double high)
{
    // An empty or reversed range is ignored and the previous range kept, so the dB span that
    // levelY divides by is never set to zero or a negative value here.
    if (low < high) {
        m_freqMin = low;
        m_freqMax = high;
    }
}

void CCoordinateCalculator::setDbRange(double low, double high)
{
    if (low < high) {
        m_dbMin = low;
        m_dbMax = high;
    }
}

void CCoordinateCalculator::setSize(int width, int height)
{
    m_width = width;
    m_height = height;
}

void CCoordinateCalculator::setOffset(int x, int y)
{
    m_offsetX = x;
    m_offsetY = y;
}
