/*
 * Converts between raw parameter codes and the text spin boxes show and accept. CParamSpinBox owns
 * one regular-expression validator that each subclass installs, and validate delegates to it.
 * valueFromText reads text through matchText, numberFromText, toNumber and truncToInt: it matches
 * the whole text, takes the first capture group, parses it and truncates it to an int.
 * CMultSpinBox maps its type number to a SpinKind, and setType sets suffix, pattern and maximum
 * together. Table boxes map indices through the frequency, Q and compressor time tables, choosing
 * the first entry at or above the typed number.
 */
#include "controls/paramspinbox.h"

#include "controls/frequencytable.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Level-like kinds: optional sign, digits with an optional point, blanks, unit.
const QString kLevelDbPattern = QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dB)");
// With the suffix "0ms", value 12 shows "120ms": group 1 takes "12" and "0ms" matches the tail;
// value 0 shows "0ms" and group 1 is empty, which toNumber reads as 0.
const QString kDelay10msPattern = QStringLiteral("(\\d{0,2})(\\s*)(0ms)?");

// Numbers are written in C notation: every pattern takes "." as the decimal point.
QString fixed(double x, int decimals)
{
    return QString::number(x, 'f', decimals);
}

// Half-step values show "0" rather than "0.0" at zero.
QString halfStepText(double x)
{
    const QString text = fixed(x, 1);
    // Example: level code 60 gives (60 - 60) * 0.5 = "0", code 61 "0.5", code 59 "-0.5".
    return text == QLatin1String("0.0") ? QStringLiteral("0") : text;
}

QString highPassPattern()
{
    // A chain of 62 optional groups: OFF, off, then 50..1000 in steps of 50 with "Hz", with "hz"
    // and bare. A single token matches as one group, and empty text also matches.
    QString p = QStringLiteral("(OFF)?(off)?");
    for (const char* unit : {"Hz", "hz", ""}) {
        for (int n = 1; n <= 20; ++n)
            p += QStringLiteral("(%1%2)?").arg(n * 50).arg(QLatin1String(unit));
    }
    return p;
}

QString reverbTypePattern()
{
    QString p;
    // Each name becomes one optional group, in table order.
    for (const QString& name : g_reverbTypeNames)
        p += QLatin1Char('(') + name + QStringLiteral(")?");
    return p;
}

struct KindSetup {
    const char* suffix;  // nullptr keeps the current suffix
    int maximum;
};

// Returns the suffix and maximum per kind; minimum is never set by setType.
KindSetup setupOf(SpinKind kind)
{
    switch (kind) {
    case SPIN_ON_OFF: return {"", 1};
    case SPIN_LEVEL_DB: return {"dB", 60};
    case SPIN_PHASE: return {"", 1};
    case SPIN_PERCENT: return {"%", 100};
    case SPIN_HIGHPASS_50HZ: return {"", 20};
    case SPIN_LOWPASS_KHZ: return {"", 8};
    case SPIN_DELAY_10MS: return {"0ms", 64};
    case SPIN_FILTER_COUNT: return {"", 1};
    case SPIN_REVERB_TYPE: return {"", 18};
    case SPIN_PREDELAY_10MS: return {"0ms", 25};
    case SPIN_REVERB_TIME: return {"", 60};
    case SPIN_DELAY_HALF_MS: return {"毫秒", 40};
    case SPIN_DELAY_HALF_MS_WIDE: return {nullptr, 60};
    case SPIN_THRESHOLD_DBU: return {"dBu", 40};
    case SPIN_UNLISTED: break;
    }
    return {nullptr, 0};
}

template <std::size_t N>
int firstIndexAtOrAbove(const std::array<double, N>& table, double x)
{
    // Linear scan; returns N when every entry is below x.
    for (std::size_t i = 0; i < N; ++i) {
        if (table[i] >= x)
            return int(i);
    }
    return int(N);
}

template <std::size_t N>
double entryAt(const std::array<double, N>& table, int index)
{
    // The index is clamped, so -3 shows entry 0 and 200 on a 128-entry table shows entry 127.
    return table[std::size_t(std::clamp(index, 0, int(N) - 1))];
}

}  // namespace

// ---------------------------------------------------------------------------

CParamSpinBox::CParamSpinBox(QWidget* parent) : QSpinBox(parent) {}

QValidator::State CParamSpinBox::validate(QString& text, int& pos) const
{
    // With no validator installed, every text is rejected.
    if (!validator)
        return QValidator::Invalid;
    return validator->validate(text, pos);
}

QString CParamSpinBox::pattern() const
{
    return validator ? validator->regularExpression().pattern() : QString();
}

void CParamSpinBox::installPattern(const QString& pattern)
{
    // Deleting the old validator keeps repeated setType calls from piling up child validators. The
    // new one is parented to this box, so Qt frees it with the box.
    delete validator;
    validator = new QRegularExpressionValidator(QRegularExpression(pattern), this);
    // The anchored copy gives matchText its whole-text match.
    m_whole = QRegularExpression(QRegularExpression::anchoredPattern(pattern));
}

bool CParamSpinBox::matchText(const QString& text, QRegularExpressionMatch* match) const
{
    if (!validator)
        return false;
    *match = m_whole.match(text);
    if (!match->hasMatch())
        *match = validator->regularExpression().match(text);
    return match->hasMatch();
}

bool CParamSpinBox::numberFromText(const QString& text, double* number) const
{
    QRegularExpressionMatch match;
    if (!matchText(text, &match))
        return false;
    const QString group = match.captured(1);
    // A lone "-" is typed text on its way to a negative number, so the value stays unchanged.
    if (group == QLatin1String("-"))
        return false;
    *number = toNumber(group);
    return true;
}

double CParamSpinBox::toNumber(const QString& text) const
{
    bool ok = false;
    // C notation is tried first, then the box's locale, so "1,5" can still read as 1.5 in a locale
    // using a comma. A non-finite result becomes 0.
    double x = text.toDouble(&ok);
    if (!ok)
        x = locale().toDouble(text, &ok);
    return ok && std::isfinite(x) ? x : 0.0;
}

int CParamSpinBox::truncToInt(double x)
{
    // Truncation is toward zero: 2 * 7.75 + 60 = 75.5 gives 75, and -0.7 gives 0.
    if (std::isnan(x))
        return 0;
    if (x >= double(INT_MAX))
        return INT_MAX;
    if (x <= double(INT_MIN))
        return INT_MIN;
    return int(x);
}

int CParamSpinBox::compTimeIndexFromText(const QString& text, const QRegularExpression& unit,
                                         const std::array<double, kCompTimeCount>& table) const
{
    // Attack example: "5.00ms" loses "ms" to become 5.00, then the first attack entry at or above
    // 5.0 is chosen.
    const double time = toNumber(QString(text).remove(unit));
    QRegularExpressionMatch match;
    if (!matchText(text, &match))
        return value();
    return firstIndexAtOrAbove(table, time);
}

// ---------------------------------------------------------------------------

CMultSpinBox::CMultSpinBox(QWidget* parent) : CParamSpinBox(parent)
{
    // This pattern stays only when setType(0) below finds an unlisted kind and returns early.
    installPattern(QStringLiteral("([0-9])+(\\s*)(%)?"));
    setType(0);
}

void CMultSpinBox::setType(int newType)
{
    type = newType;
    const SpinKind k = kind();
    // An unlisted kind records the type but keeps the previous suffix, pattern and maximum.
    if (k == SPIN_UNLISTED)
        return;
    const KindSetup setup = setupOf(k);
    // The suffix is set before the pattern so that the wide kind builds its pattern from the
    // suffix the box has now.
    if (setup.suffix)
        setSuffix(QString::fromUtf8(setup.suffix));

    switch (k) {
    case SPIN_ON_OFF: installPattern(QStringLiteral("(off)?(OFF)?(ON)?(on)?")); break;
    case SPIN_LEVEL_DB: installPattern(kLevelDbPattern); break;
    case SPIN_PHASE: installPattern(QStringLiteral("([+-])?")); break;
    case SPIN_PERCENT: installPattern(QStringLiteral("(\\d{0,3})(\\s*)(%)?")); break;
    case SPIN_HIGHPASS_50HZ: installPattern(highPassPattern()); break;
    case SPIN_LOWPASS_KHZ:
        installPattern(QStringLiteral("(8)?(9)?(10)?(11)?(12)?(13)?(14)?(15)?(16)?(KHz)?(khz)?"));
        break;
    case SPIN_DELAY_10MS:
    case SPIN_PREDELAY_10MS: installPattern(kDelay10msPattern); break;
    case SPIN_FILTER_COUNT:
        installPattern(QStringLiteral("(4 FILTERS)?(2 FILTERS)?(4 filters)?(2 filters)?"));
        break;
    case SPIN_REVERB_TYPE: installPattern(reverbTypePattern()); break;
    case SPIN_REVERB_TIME: installPattern(QStringLiteral("((\\d)|(\\d\\.)|(\\d\\.\\d)|(\\ ))(s)?")); break;
    // The three kinds below accept exactly what they display: a number and
    // their unit. The wide kind keeps whatever suffix the box already has.
    case SPIN_DELAY_HALF_MS:
        installPattern(QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(毫秒)"));
        break;
    case SPIN_DELAY_HALF_MS_WIDE:
        installPattern(QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(%1)")
                           .arg(QRegularExpression::escape(suffix())));
        break;
    case SPIN_THRESHOLD_DBU:
        installPattern(QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dBu)"));
        break;
    case SPIN_UNLISTED: break;
    }
    setMaximum(setup.maximum);
}

QString CMultSpinBox::textFromValue(int v) const
{
    switch (kind()) {
    case SPIN_ON_OFF:
        return v == 0 ? QStringLiteral("OFF") : QStringLiteral("ON");
    case SPIN_LEVEL_DB:
        // Codes 0..60 show -30.0..0 dB, in half steps; code 41 shows "-9.5".
        return halfStepText((v - 60) * 0.5);
    case SPIN_PHASE:
        return v == 0 ? QStringLiteral("+") : QStringLiteral("-");
    case SPIN_PERCENT:
        return QString::number(v);
    case SPIN_HIGHPASS_50HZ:
        if (v == 0)
            return QStringLiteral("OFF");
        if (v >= 1 && v <= 20)
            return QString::number(v * 50) + QStringLiteral("Hz");
        return QString();
    case SPIN_LOWPASS_KHZ:
        if (v >= 0 && v <= 8)
            return QString::number(v + 8) + QStringLiteral("KHz");
        return QString();
    case SPIN_DELAY_10MS:
    case SPIN_PREDELAY_10MS:
        // The suffix "0ms" supplies the last digit: 0 shows "0ms", 12 "120ms".
        return v == 0 ? QString() : QString::number(v);
    case SPIN_FILTER_COUNT:
        return v == 0 ? QStringLiteral("4 FILTERS") : QStringLiteral("2 FILTERS");
    case SPIN_REVERB_TYPE:
        if (v >= 0 && v < g_reverbTypeNames.size())
            return g_reverbTypeNames.at(v);
        return QStringLiteral("off");
    case SPIN_REVERB_TIME:
        // Tenths of a second: 25 shows "2.5s".
        return fixed(v / 10.0, 1) + QLatin1Char('s');
    case SPIN_DELAY_HALF_MS:
    case SPIN_DELAY_HALF_MS_WIDE:
        // Half milliseconds: 7 shows "3.5" before the suffix.
        return halfStepText(v * 0.5);
    case SPIN_THRESHOLD_DBU:
        // Codes 0..40 show -20..20 dBu with no decimals, e.g. 0 shows "-20".
        return QString::number(double(v - 20), 'g', 6);
    case SPIN_UNLISTED:
        break;
    }
    return QString();
}

int CMultSpinBox::valueFromText(const QString& text) const
{
    double x = 0.0;
    switch (kind()) {
    case SPIN_ON_OFF:
        // Any other text, empty included, reads as off.
        return text == QLatin1String("ON") || text == QLatin1String("on") ? 1 : 0;
    case SPIN_LEVEL_DB:
        // Example: "-9.5 dB" reads -9.5, and 2 * -9.5 + 60 = 41.
        return numberFromText(text, &x) ? truncToInt(2 * x + 60) : value();
    case SPIN_PHASE:
        // Any text other than "+" reads as code 1.
        return text == QLatin1String("+") ? 0 : 1;
    case SPIN_PERCENT:
    case SPIN_DELAY_10MS:
    case SPIN_PREDELAY_10MS:
        // "75 %" reads 75; "120ms" gives group "12", so 12.
        return numberFromText(text, &x) ? truncToInt(x) : value();
    case SPIN_HIGHPASS_50HZ:
        // Text must equal one token exactly; OFF, off or anything unknown reads 0.
        for (int n = 1; n <= 20; ++n) {
            const QString hz = QString::number(n * 50);
            if (text == hz + QLatin1String("Hz") || text == hz + QLatin1String("hz") || text == hz)
                return n;
        }
        return 0;
    case SPIN_LOWPASS_KHZ:
        // The scan starts at 9 because 8 KHz is code 0, the fallback below.
        for (int n = 9; n <= 16; ++n) {
            const QString khz = QString::number(n);
            if (text == khz || text == khz + QLatin1String("KHz") || text == khz + QLatin1String("khz"))
                return n - 8;
        }
        return 0;
    case SPIN_FILTER_COUNT:
        return text == QLatin1String("2 FILTERS") || text == QLatin1String("2 filters") ? 1 : 0;
    case SPIN_REVERB_TYPE:
        // The scan runs from the end, so a name listed twice reads as its last index.
        for (int i = g_reverbTypeNames.size() - 1; i >= 0; --i) {
            if (g_reverbTypeNames.at(i) == text)
                return i;
        }
        return 0;
    case SPIN_REVERB_TIME: {
        QRegularExpressionMatch match;
        if (!matchText(text, &match))
            return value();
        const QString group = match.captured(1);
        if (group.isEmpty() || group == QLatin1String("-"))
            return value();
        // Example: "2.5s" gives group "2.5", so 25. Empty text keeps the value.
        return truncToInt(10 * toNumber(group));
    }
    case SPIN_DELAY_HALF_MS:
    case SPIN_DELAY_HALF_MS_WIDE:
        // "3.5 ms" in the box's unit reads as 7.
        return numberFromText(text, &x) ? truncToInt(2 * x) : value();
    case SPIN_THRESHOLD_DBU:
        // Example: "-4dBu" gives -4 + 20 = 16.
        return numberFromText(text, &x) ? truncToInt(x + 20) : value();
    case SPIN_UNLISTED:
        break;
    }
    // Reached only for an unlisted kind; every listed kind returns above.
    return 0;
}

// ---------------------------------------------------------------------------

CFreqSpinBox::CFreqSpinBox(QWidget* parent) : CParamSpinBox(parent)
{
    installPattern(QStringLiteral("(([0-9]+(\\.))?[0-9]*)(\\s*)(Hz)?"));
}

QString CFreqSpinBox::textFromValue(int v) const
{
    // Held on the table so an out-of-range code never reads past it.
    const int index = std::clamp(v, 0, kFrequencyLastIndex);
    const double hz = frequencyAtIndex(index);
    // Entries up to kFrequencyTenthsLastIndex show one decimal, the rest whole hertz; asprintf
    // writes a C decimal point.
    return index <= kFrequencyTenthsLastIndex ? QString::asprintf("%.1f", hz)
                                              : QString::asprintf("%.0f", hz);
}

int CFreqSpinBox::valueFromText(const QString& text) const
{
    QRegularExpressionMatch match;
    // Text that does not match counts as 0 Hz. A value above the last entry reads kFrequencyCount,
    // one past the table.
    const double hz = toNumber(matchText(text, &match) ? match.captured(1) : QStringLiteral("0.0"));
    for (int i = 0; i < kFrequencyCount; ++i) {
        if (frequencyAtIndex(i) >= hz)
            return i;
    }
    return kFrequencyCount;
}

// ---------------------------------------------------------------------------

CEQQSpinBox::CEQQSpinBox(QWidget* parent) : CParamSpinBox(parent)
{
    setType(0);
}

void CEQQSpinBox::setType(int)
{
    // The argument is ignored; this box has one kind only.
    type = 0;
    installPattern(QStringLiteral("([0-9]+\\.)?[0-9]?[0-9]?[0-9]*"));
    setMaximum(kQFactorCount - 1);
}

QString CEQQSpinBox::textFromValue(int v) const
{
    // Three decimals of the table entry; out-of-range codes show the nearest end entry.
    return fixed(entryAt(QFactorTable, v), 3);
}

int CEQQSpinBox::valueFromText(const QString& text) const
{
    // The text goes to toNumber unmatched; text that is not a number reads 0.
    return firstIndexAtOrAbove(QFactorTable, toNumber(text));
}

// ---------------------------------------------------------------------------

CCOMP_ATTACKSpinBox::CCOMP_ATTACKSpinBox(QWidget* parent) : CParamSpinBox(parent)
{
    installPattern(QStringLiteral("([0-9]+\\.)?[0-9]*(ms)?"));
}

QString CCOMP_ATTACKSpinBox::textFromValue(int v) const
{
    // Attack shows two decimals, release three.
    return QString::asprintf("%.2f", entryAt(AttackTimeTable, v));
}

int CCOMP_ATTACKSpinBox::valueFromText(const QString& text) const
{
    // The class removes an m or s together with the character after it, so "ms" goes as one pair.
    static const QRegularExpression unit(QStringLiteral("[ms]."));
    return compTimeIndexFromText(text, unit, AttackTimeTable);
}

// ---------------------------------------------------------------------------

CCOMP_RELEASESpinBox::CCOMP_RELEASESpinBox(QWidget* parent) : CParamSpinBox(parent)
{
    installPattern(QStringLiteral("([0-9]+\\.)?[0-9]*[0-9]*[0-9]*(s)?"));
}

QString CCOMP_RELEASESpinBox::textFromValue(int v) const
{
    return QString::asprintf("%.3f", entryAt(ReleaseTimeTable, v));
}

int CCOMP_RELEASESpinBox::valueFromText(const QString& text) const
{
    static const QRegularExpression unit(QStringLiteral("[s]"));
    return compTimeIndexFromText(text, unit, ReleaseTimeTable);
}

// ---------------------------------------------------------------------------

CHEXSpinBox::CHEXSpinBox(QWidget* parent) : CParamSpinBox(parent)
{
    installPattern(QStringLiteral("[0-9A-Fa-f]{1,2}"));
    setRange(0, 255);
}

QString CHEXSpinBox::textFromValue(int v) const
{
    // Only the low byte is shown: 255 shows "FF", 10 shows "0A".
    return QString::asprintf("%02X", unsigned(v) & 0xFFu);
}

int CHEXSpinBox::valueFromText(const QString& text) const
{
    bool ok = false;
    // Base-16 reading; text that does not parse gives 0.
    const int v = text.toInt(&ok, 16);
    return ok ? v : 0;
}

// ---------------------------------------------------------------------------

CGainSpinBox::CGainSpinBox(int offset, QWidget* parent) : CParamSpinBox(parent), m_offset(offset)
{
    installPattern(kLevelDbPattern);
}

QString CGainSpinBox::textFromValue(int v) const
{
    // Example with offset 80: code 80 shows "0.0", code 100 shows "10.0"; unlike halfStepText,
    // zero keeps its decimal.
    return fixed((v - m_offset) * 0.5, 1);
}

int CGainSpinBox::valueFromText(const QString& text) const
{
    double db = 0.0;
    // Inverse of the display: "10.0 dB" with offset 80 reads 2 * 10 + 80 = 100.
    return numberFromText(text, &db) ? truncToInt(2 * db + m_offset) : value();
}

// ---------------------------------------------------------------------------

namespace {
const QString kMultPointPattern = QStringLiteral("((\\-)?([0-9]+(\\.))?[0-9]*)");
}

CMULTX::CMULTX(QWidget* parent) : CParamSpinBox(parent)
{
    installPattern(kMultPointPattern);
    setMaximum(192);
}

QString CMULTX::textFromValue(int v) const
{
    // Pixel 180 shows 0.0, pixel 0 shows -90.0, pixel 192 shows 6.0.
    return fixed((v - 180) * 0.5, 1);
}

int CMULTX::valueFromText(const QString& text) const
{
    double db = 0.0;
    // "-90" reads 2 * -90 + 180 = 0.
    return numberFromText(text, &db) ? truncToInt(2 * db + 180) : value();
}

CMULTY::CMULTY(QWidget* parent) : CParamSpinBox(parent)
{
    installPattern(kMultPointPattern);
    setMaximum(192);
}

QString CMULTY::textFromValue(int v) const
{
    // Pixel 12 shows 0.0, pixel 192 shows -90.0, pixel 0 shows 6.0.
    return fixed((12 - v) * 0.5, 1);
}

int CMULTY::valueFromText(const QString& text) const
{
    double db = 0.0;
    // "-90" reads 12 + 180 = 192.
    return numberFromText(text, &db) ? truncToInt(12 - 2 * db) : value();
}
