/*
 * Builds the crossover frequency lists and, entry by entry with them, the selector texts, plus the
 * band names, the subwoofer low-pass names and the hertz table. The constexpr helpers lay down
 * evenly spaced runs with fillSteps and then patch single entries. The globals at the end are
 * built in declaration order from these helpers, so kOff is ready before any list appends it.
 */
#include "pages/output/labeltables.h"

#include "controls/frequencytable.h"

namespace {

// Fills list[from..] with start, start + step, ... and returns the next position.
template <std::size_t N>
constexpr std::size_t fillSteps(std::array<double, N>& list, std::size_t from, double start,
                                double step, std::size_t count)
{
    // Starts and steps are whole numbers, so each value is exact in double; replaceValue's ==
    // comparison relies on that.
    for (std::size_t k = 0; k < count; ++k)
        list[from + k] = start + step * static_cast<double>(k);
    // The returned position lets a caller set one more entry after the run, as makeMusicLpf does
    // at 1 + 24 = 25.
    return from + count;
}

// The unit takes these as a rounded-off corner; the lists carry the odd value.
template <std::size_t N>
constexpr void replaceValue(std::array<double, N>& list, double from, double to)
{
    for (auto& v : list) {
        // Every equal entry is replaced, not only the first.
        if (v == from)
            v = to;
    }
}

constexpr std::array<double, 20> makeMicHpf()
{
    std::array<double, 20> l{};
    l[0] = 18;
    l[1] = 20;
    // 18 steps of 10 from 30 end at 200, filling positions 2..19.
    fillSteps(l, 2, 30, 10, 18);
    return l;
}

constexpr std::array<double, 17> makeMicLpf()
{
    std::array<double, 17> l{};
    l[0] = 12010;
    // 16 steps of 500 reach 20000 at position 16, the last slot.
    fillSteps(l, 1, 12500, 500, 16);
    return l;
}

constexpr std::array<double, 38> makeMusicHpf()
{
    std::array<double, 38> l{};
    l[0] = 18;
    l[1] = 20;
    fillSteps(l, 2, 25, 5, 36);
    return l;
}

constexpr std::array<double, 26> makeMusicLpf()
{
    std::array<double, 26> l{};
    l[0] = 8010;
    // 24 steps end at 20000 at position 24; next is 25, the last slot, which takes 21000.
    const std::size_t next = fillSteps(l, 1, 8500, 500, 24);
    l[next] = 21000;
    // 12000 sits at position 8 (8500 + 7 * 500).
    replaceValue(l, 12000, 12010);
    return l;
}

constexpr std::array<double, 58> makeCentreHpf()
{
    std::array<double, 58> l{};
    l[0] = 18;
    l[1] = 20;
    // Position k from 2 holds 25 + 5 * (k - 2): 200 at 37, 300 at 57; the line below overwrites
    // the 210 at 39.
    fillSteps(l, 2, 25, 5, 56);
    l[39] = 200; // stored so; entries 37 and 39 name the same frequency
    return l;
}

constexpr std::array<double, 37> makeCentreLpf()
{
    std::array<double, 37> l{};
    // 37 steps from 2500 end at 20500 in the last slot.
    fillSteps(l, 0, 2500, 500, 37);
    replaceValue(l, 8000, 8010);
    replaceValue(l, 12000, 12010);
    return l;
}

constexpr std::array<double, 192> makeEffectHpf()
{
    std::array<double, 192> l{};
    l[0] = 19;
    // 191 steps of 5 from 50 end at 1000, the last slot.
    fillSteps(l, 1, 50, 5, 191);
    return l;
}

constexpr std::array<double, 18> makeEffectLpf()
{
    std::array<double, 18> l{};
    l[0] = 8010;
    // 16 steps end at 16000 at position 16; next is 17, the last slot, which takes 20500.
    const std::size_t next = fillSteps(l, 1, 8500, 500, 16);
    l[next] = 20500;
    replaceValue(l, 12000, 12010);
    return l;
}

const QString kOff = QStringLiteral("关闭");

// first, first + step, ... last as whole numbers (or with one decimal when tenths).
QStringList numbers(double first, double last, double step, bool oneDecimal,
                    const QString& suffix = QString())
{
    QStringList out;
    // Adding 0.5 before truncating rounds the quotient, so a division landing just under a whole
    // number still counts the last value: 12..20 by 0.5 gives 16 + 1 = 17 entries.
    const int count = static_cast<int>((last - first) / step + 0.5) + 1;
    for (int k = 0; k < count; ++k) {
        const double v = first + step * k;
        // Whole-number texts truncate v, so callers pass whole starts and steps then.
        out << (oneDecimal ? QString::number(v, 'f', 1) : QString::number(static_cast<int>(v)))
                   + suffix;
    }
    return out;
}

QStringList makeNum18To200()
{
    // 1 + 37 entries, matching the 38 music high-pass positions.
    return QStringList{QStringLiteral("18")} + numbers(20, 200, 5, false);
}

QStringList makeNum8To20()
{
    // 25 entries from 8.0 to 20.0, then a second "20.0" for the 26th position.
    return numbers(8.0, 20.0, 0.5, true) << QStringLiteral("20.0");
}

QStringList makeHz20To300()
{
    QStringList l = QStringList{kOff} + numbers(20, 300, 5, false, QStringLiteral("Hz"));
    // Position 10 holds 65, since numbers starts at position 1 with 20; position 39 would read 210
    // and is named 200 to match g_centreHpfHz[39].
    l[10] = QStringLiteral("65HZ");
    l[39] = QStringLiteral("200Hz");
    return l;
}

QStringList makeHz50To1000()
{
    QStringList l = QStringList{kOff} + numbers(50, 1000, 5, false, QStringLiteral("Hz"));
    // Position 4 holds 65 (50, 55, 60, 65 from position 1).
    l[4] = QStringLiteral("65HZ");
    return l;
}

std::array<QStringList, 5> makeEqBandLabels()
{
    const QStringList wide = {QStringLiteral("125"), QStringLiteral("250"), QStringLiteral("500"),
                              QStringLiteral("1K"),  QStringLiteral("2K"),  QStringLiteral("4K"),
                              QStringLiteral("8K")};
    // Repeats the last name until the row has repeatLastUpTo entries, then pads with empty strings
    // to 15: wide has 7 names, gains "8K" five more times to reach 12, then three empty ones.
    auto row = [](QStringList names, int repeatLastUpTo) {
        while (names.size() < repeatLastUpTo)
            names << names.last();
        while (names.size() < 15)
            names << QString();
        return names;
    };
    const QStringList sub = {QStringLiteral("55"), QStringLiteral("80"), QStringLiteral("120")};
    const QStringList centre = {QStringLiteral("101"), QStringLiteral("1K"), QStringLiteral("10K")};
    // Rows for channels 0..4 in order; sub repeats "120" up to 11 entries and centre repeats "10K"
    // up to 10.
    return {row(wide, 12), row(wide, 12), row(sub, 11), row(centre, 10), row(centre, 10)};
}

QStringList makeSubLpfLabels()
{
    QStringList l;
    // Indexes 65 through 155 inclusive give 91 names; frequencies under 100 Hz keep one decimal.
    for (int index = kSubLpfFirstIndex; index <= 155; ++index) {
        const double hz = frequencyAtIndex(index);
        l << (hz < 100.0 ? QString::number(hz, 'f', 1) : QString::number(static_cast<int>(hz)));
    }
    return l;
}

std::array<double, 397> makeFrequencyHz()
{
    std::array<double, 397> l{};
    for (int i = 0; i < kFrequencyCount; ++i)
        l[static_cast<std::size_t>(i)] = frequencyAtIndex(i);
    // Written after the fill, so these two slots hold 21200 and 21500 whatever the fill left
    // there.
    l[395] = 21200.0;
    l[396] = 21500.0;
    return l;
}

} // namespace

const std::array<double, 20> g_micHpfHz = makeMicHpf();
const std::array<double, 17> g_micLpfHz = makeMicLpf();
const std::array<double, 38> g_musicHpfHz = makeMusicHpf();
const std::array<double, 26> g_musicLpfHz = makeMusicLpf();
const std::array<double, 58> g_centreHpfHz = makeCentreHpf();
const std::array<double, 37> g_centreLpfHz = makeCentreLpf();
const std::array<double, 192> g_effectHpfHz = makeEffectHpf();
const std::array<double, 18> g_effectLpfHz = makeEffectLpf();

const QStringList g_num12To20Labels = numbers(12.0, 20.0, 0.5, true);
const QStringList g_num18To200Labels = makeNum18To200();
const QStringList g_num8To20Labels = makeNum8To20();
const QStringList g_hz20To300Labels = makeHz20To300();
// kOff is defined earlier in this file, so it is initialised before this line runs.
const QStringList g_khz2p5To20Labels = numbers(2.5, 20.0, 0.5, true, QStringLiteral("KHz")) << kOff;
const QStringList g_hz50To1000Labels = makeHz50To1000();
const QStringList g_khz8To16Labels = numbers(8.0, 16.0, 0.5, true, QStringLiteral("KHz")) << kOff;
const QStringList g_num20To200Labels = numbers(20, 200, 5, false);

const std::array<QStringList, 5> g_eqBandLabels = makeEqBandLabels();
const QStringList g_subLpfLabels = makeSubLpfLabels();
const std::array<double, 397> FrequencyHzTable = makeFrequencyHz();

const std::array<QColor, 7> g_curveColors = {
    QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(0, 0, 255),   QColor(255, 255, 0),
    QColor(255, 0, 255), QColor(255, 255, 0), QColor(255, 0, 255),
};
