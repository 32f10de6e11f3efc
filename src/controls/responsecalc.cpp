/*
 * Builds decibel response curves sampled at every index of the frequency table, so a later query
 * is only an array lookup. CPEQCalculator fills its curve from a peaking biquad, and holds the
 * level flat past the centre for shelves. CXoverCalculator fills its curve with fixed high- or
 * low-pass shapes built from a sinc arc, a linear tail or parabolas. CChannelCalculator adds its
 * members' levels at one frequency or index to give a channel's total. The setters compute the
 * curves, so the curves are only as current as the last setter call.
 */
#include "controls/responsecalc.h"

#include <algorithm>
#include <cmath>

// Falls as the index rises, the reverse of QFactorTable.
const std::array<double, kBandQCount> BandQTable = {
    131.1538, 96.1792, 65.5764, 46.5377, 38.9907, 32.7873, 27.7426, 23.2675, 19.4937, 16.2075,
    13.6073,  11.4463, 9.487,   7.9216,  7.355,   6.8313,  6.321,   5.8575,  5.416,   5.001,
    4.615,    4.246,   3.8885,  3.5594,  3.2513,  2.9545,  2.6711,  2.4035,  2.1471,  1.8995,
    1.6589,   1.4276,  1.2021,  0.9806,  0.8708,  0.7613,  0.6515,  0.5406,  0.4285,  0.3136,
};

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kSampleRate = 48000.0;

// Shelves are drawn as peaking bands of this Q held at full gain beyond the centre.
constexpr double kShelfQ = 3.0;

// Filter shape constants: depth e (dB) and width d per slope type; a pair of
// high-pass type t + 1 and low-pass type t share e and their widths add up to 180.
struct Shape {
    double e;
    double d;
};
constexpr int kShapeCount = 17;
constexpr Shape kHighPassShapes[kShapeCount] = {
    {0, 0},      {6, 71.3962},   {9, 106.9079},  {12, 106.9079}, {15, 120.5537}, {18, 120.5537},
    {21, 129.4027}, {24, 129.4027}, {18, 94.298}, {42, 144.5766}, {48, 144.5766}, {36, 120.5537},
    {12, 71.3962}, {12, 84.887},  {12, 99.2024},  {12, 115.1926}, {12, 134.9264},
};
constexpr Shape kLowPassShapes[kShapeCount] = {
    {6, 108.6038}, {9, 73.0921},  {12, 73.0921},  {15, 59.4463},  {18, 59.4463},  {21, 50.5973},
    {24, 50.5973}, {18, 85.702},  {42, 35.4234},  {48, 35.4234},  {36, 59.4463},  {0, 0},
    {12, 108.6038}, {12, 95.113}, {12, 80.7976},  {12, 64.8074},  {12, 45.0736},
};
// Both flat types have shape {0, 0}, and their compute functions return early with an all-zero
// curve.
constexpr int kHighPassFlat = 0;
constexpr int kLowPassFlat = 11;
constexpr int kCurveShift = 35; // curve[k] is evaluated at i = k - 35

bool isParabolicType(int type) { return type >= 17 && type <= 27; }

Shape shapeOf(const Shape (&table)[kShapeCount], int type)
{
    if (type < 0 || type >= kShapeCount)
        return {0, 0}; // out-of-range types are drawn with e = d = 0
    return table[type];
}

double sinc(double v)
{
    // Gives the limit 1 at zero instead of 0 / 0.
    return v == 0.0 ? 1.0 : std::sin(v) / v;
}

double square(double v) { return v * v; }

} // namespace

namespace {

// Normalised peaking biquad at 48 kHz; the level at a frequency is the squared
// magnitude written in terms of sin^2 of half the angle.
struct PeakingBiquad {
    double b0, b1, b2, a1, a2;

    // Uses the standard audio EQ cookbook peaking filter, with every coefficient divided by a0.
    // Here a = 10^(g/40) so that a squared is the linear gain: 6 dB gives a ≈ 1.413. b1 and a1
    // come out equal.
    PeakingBiquad(float f0, float gainDb, float q)
    {
        const double a = std::pow(10.0, static_cast<double>(gainDb) / 40.0);
        const double w0 = static_cast<double>(f0) * kTwoPi / kSampleRate;
        const double alpha = std::sin(w0) / (2.0 * static_cast<double>(q));
        const double cw = std::cos(w0);
        const double a0 = 1.0 + alpha / a;
        b0 = (1.0 + alpha * a) / a0;
        b1 = -2.0 * cw / a0;
        b2 = (1.0 - alpha * a) / a0;
        a1 = -2.0 * cw / a0;
        a2 = (1.0 - alpha / a) / a0;
    }

    // n and d are the squared magnitudes of the numerator and denominator at this angle, expanded
    // in p = 4 sin²(w/2). At fe = 0, p is 0 and both reduce to ((2 - 2cos w0) / a0)², so a peaking
    // band reads 0 dB at DC.
    double levelAt(float fe) const
    {
        const double s = std::sin(static_cast<double>(fe) * kTwoPi / kSampleRate * 0.5);
        const double p = 4.0 * s * s;
        const double n = square(b0 + b1 + b2) + p * (p * b0 * b2 - (b1 * (b0 + b2) + 4.0 * b0 * b2));
        const double d = square(1.0 + a1 + a2) + p * (p * a2 - (a1 * (1.0 + a2) + 4.0 * a2));
        return 10.0 * (std::log10(n) - std::log10(d));
    }
};

} // namespace

double peakingBiquadLevel(float f0, float gainDb, float q, float fe)
{
    return PeakingBiquad(f0, gainDb, q).levelAt(fe);
}

// A bypassed band reads 0 dB without touching its stored curve.
double CPEQCalculator::responseAt(double hz) const
{
    if (bypassed)
        return 0.0;
    return m_curve[static_cast<std::size_t>(freqToIndex(hz))];
}

double CPEQCalculator::responseAtIndex(int index) const
{
    if (bypassed)
        return 0.0;
    // Indices outside the table read the nearest end of the curve.
    return m_curve[static_cast<std::size_t>(std::clamp(index, 0, kFrequencyLastIndex))];
}

void CPEQCalculator::setBand(double freq, double gain, double q)
{
    m_bandFreq = freq;
    m_bandGain = gain;
    m_bandQ = q;
    if (bypassed)
        return;

    // The held shelf level is taken at the table frequency of the centre's index, not at the exact
    // centre the filter is built on.
    const int c = freqToIndex(m_bandFreq);
    const float fc = static_cast<float>(indexToFreq(c));
    // A shelf always uses kShelfQ, whatever Q was passed in.
    const bool shelf = bandType == 1 || bandType == 2;
    // The inputs go in single precision, as the unit's own drawing takes them.
    const PeakingBiquad biquad(static_cast<float>(m_bandFreq), static_cast<float>(m_bandGain),
                               static_cast<float>(shelf ? kShelfQ : m_bandQ));
    for (int i = 0; i < kFrequencyCount; ++i) {
        float fe = static_cast<float>(indexToFreq(i));
        // A shelf holds its centre level on the far side of the centre.
        if ((bandType == 1 && i <= c) || (bandType == 2 && i >= c))
            fe = fc;
        m_curve[static_cast<std::size_t>(i)] = biquad.levelAt(fe);
    }
}

double CXoverCalculator::responseAt(double hz) const
{
    return m_curve[static_cast<std::size_t>(freqToIndex(hz))];
}

double CXoverCalculator::responseAtIndex(int index) const
{
    return m_curve[static_cast<std::size_t>(std::clamp(index, 0, kFrequencyLastIndex))];
}

void CXoverCalculator::setHighPass(double freq, int type)
{
    // The first call always computes, because m_hpfSet starts false. Repeating the same frequency
    // and type leaves the curve and the recompute count untouched.
    if (m_hpfSet && freq == m_hpfFreq && type == m_hpfType)
        return;
    m_hpfSet = true;
    m_hpfFreq = freq;
    m_hpfType = type;
    computeHighPass();
}

void CXoverCalculator::setLowPass(double freq, int type)
{
    if (m_lpfSet && freq == m_lpfFreq && type == m_lpfType)
        return;
    m_lpfSet = true;
    m_lpfFreq = freq;
    m_lpfType = type;
    computeLowPass();
}

// The shape is centred on n, the index of half the corner frequency. Recomputing discards any
// low-pass curve this object held.
void CXoverCalculator::computeHighPass()
{
    ++m_recomputes;
    m_curve.fill(0.0);
    const int type = m_hpfType;
    if (type == kHighPassFlat)
        return;

    const int n = freqToIndex(m_hpfFreq * 0.5);
    int q4 = freqToIndex(m_hpfFreq * 0.25);
    // The parabola reaches at least 35 indices below n. If the quarter frequency lies only 20
    // indices below n, q4 becomes n - 35.
    if (n - q4 < 35)
        q4 = n - 35;
    const int m = freqToIndex(m_lpfFreq);
    const Shape shape = shapeOf(kHighPassShapes, type);

    for (int k = 0; k < kFrequencyCount; ++k) {
        const int i = k - kCurveShift;
        const int o = i - n;
        double level = 0.0;
        if (isParabolicType(type)) {
            const double base = 0.6 * (type - 17);
            if (i < n) {
                // At i = n the level is base, and at i = q4 it is 2 * base - 12. For type 17 that
                // gives 0 dB at n and -12 dB at q4.
                level = base - (12.0 - base) * square(static_cast<double>(o) / (q4 - n));
            } else {
                const int mid = (m + n) / 2;
                // The level falls back to 0 dB midway to the low-pass index. The n == mid test
                // keeps the division below from dividing by zero.
                if (i >= mid || n == mid)
                    level = 0.0;
                else
                    level = base * square(static_cast<double>(i - mid) / (n - mid));
            }
        } else {
            // u is 0 at o = -36 and d at o = 0. With d = 71.3962 (type 1), u reaches 180 and the
            // curve turns flat about 55 indices above n.
            const double u = (o + 36) * shape.d / 36.0;
            if (u > 0.0 && u < 180.0) {
                // v runs from -pi to 0 as u goes from 0 to 180. The level therefore goes from -e
                // up to 0 dB.
                const double v = u * 6.283185308 / 360.0 - 3.141592654;
                level = shape.e * (sinc(v) - 1.0);
            } else if (u >= 180.0) {
                level = 0.0;
            } else {
                // This meets the sinc arc at o = -36 with -e and keeps falling by e - 3 dB for
                // every further 36 indices. For e = 12 that gives -12 dB at o = -36 and -21 dB at
                // o = -72.
                level = -3.0 - o * (3.0 - shape.e) / 36.0;
            }
        }
        m_curve[static_cast<std::size_t>(k)] = level;
    }
}

// Mirrors computeHighPass on the other side of n, here the index of half the low-pass corner.
// Recomputing discards any high-pass curve this object held.
void CXoverCalculator::computeLowPass()
{
    ++m_recomputes;
    m_curve.fill(0.0);
    const int type = m_lpfType;
    if (type == kLowPassFlat)
        return;

    const int n = freqToIndex(m_lpfFreq * 0.5);
    const int c = freqToIndex(m_lpfFreq);
    const int h = freqToIndex(m_hpfFreq * 0.5);
    // A corner at the table's bottom (or top) puts it and its half on one index;
    // fall off over a single index there instead of dividing by zero.
    const int fall = std::max(c - n, 1);
    const Shape shape = shapeOf(kLowPassShapes, type);

    for (int k = 0; k < kFrequencyCount; ++k) {
        const int i = k - kCurveShift;
        const int o = i - n;
        double level = 0.0;
        if (isParabolicType(type)) {
            const double base = 0.6 * (type - 17);
            if (i > n) {
                // At i = n the level is base, and at the corner c it is 2 * base - 12.
                level = base - (12.0 - base) * square(static_cast<double>(o) / fall);
            } else {
                const int mid = (h + n) / 2;
                // Here mid lies midway between the half high-pass index and n. The test i <= mid
                // also covers mid == n, so the division below never meets a zero width.
                if (i <= mid)
                    level = 0.0;
                else
                    level = base * square(static_cast<double>(i - mid) / (n - mid));
            }
        } else {
            // u is d at o = 0 and reaches 180 at o = 36. It falls to 0 at o = -36 * d / (180 - d),
            // which is about -55 for type 0, and below that the level is 0 dB.
            const double u = shape.d + o * (180.0 - shape.d) / 36.0;
            if (u > 0.0 && u < 180.0) {
                const double v = u * 6.283185308 / 360.0;
                level = shape.e * (sinc(v) - 1.0);
            } else if (u <= 0.0) {
                level = 0.0;
            } else {
                // This meets the sinc arc at o = 36 with -e and falls by e - 3 dB for every
                // further 36 indices.
                level = o * (3.0 - shape.e) / 36.0 - 3.0;
            }
        }
        m_curve[static_cast<std::size_t>(k)] = level;
    }
}

CChannelCalculator::~CChannelCalculator() = default;

// Adding the members' decibel levels multiplies their gains. A channel with no members reads 0 dB.
double CChannelCalculator::responseAt(double hz) const
{
    double sum = 0.0;
    for (const CCoordinateCalculator* member : m_members)
        sum += member->responseAt(hz);
    return sum;
}

double CChannelCalculator::responseAtIndex(int index) const
{
    double sum = 0.0;
    for (const CCoordinateCalculator* member : m_members)
        sum += member->responseAtIndex(index);
    return sum;
}

void CChannelCalculator::addCalculator(CCoordinateCalculator* calculator)
{
    m_members.append(calculator);
}
