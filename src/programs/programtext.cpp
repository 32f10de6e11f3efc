/*
 * Turns a program image into a tab-separated listing. Helpers map one raw byte or word to a label
 * with its unit, and print the unnamed mark for values their tables do not cover. Listing appends
 * the lines, each ended by CR LF. listing() walks the sections in a fixed order (mic, echo,
 * reverb, music, sub, center) and closes each with an empty line. listingBytes() hands the whole
 * text to UnitName for GBK encoding.
 */
#include "programs/programtext.h"

#include <QStringList>

#include "controls/frequencytable.h"
#include "controls/paramspinbox.h"
#include "pages/output/labeltables.h"
#include "device/programimage.h"
#include "programs/unitname.h"

namespace {

using P = ProgramImage;

const QString kTab = QStringLiteral("\t");
const QString kEnd = QStringLiteral("\r\n");
// Bytes that no table names (a damaged or foreign program) print as this.
const QString kUnnamed = QStringLiteral("--");

// Band count of each packed band array and gain array in the image.
constexpr int kBands = 7;

QString number(int v) { return QString::number(v); }

// Single precision, as the unit's values are computed, with one decimal.
QString oneDecimal(float v) { return QString::number(double(v), 'f', 1); }

// Byte 0 prints as mute. Any other byte v prints v minus offset in dB: with offset 30, v 30 gives
// 0dB and v 20 gives -10dB.
QString muteOr(quint8 v, int offset)
{
    return v == 0 ? QStringLiteral("静音") : number(int(v) - offset) + QStringLiteral("dB");
}

QString onOff(bool graphic, const char* set, const char* clear)
{
    return QString::fromUtf8(graphic ? set : clear);
}

QString pitchName(quint8 v)
{
    // Index 7 is the middle entry, with seven names on each side of it.
    static const char* const names[] = {"b7", "b6", "b5", "b4", "b3", "b2", "b1", "#",
                                        "#1", "#2", "#3", "#4", "#5", "#6", "#7"};
    // Bytes past the fifteen names fall back to the first name.
    return QString::fromLatin1(v < std::size(names) ? names[v] : names[0]);
}

// Bytes 0..19 count the right side in 5% steps (4 gives 20%), and 20 means both sides at 100%.
// Bytes 21..40 count the left side down from 95% (30 gives 50%). Anything above 40 is unnamed.
QString balanceName(quint8 v)
{
    if (v < 20)
        return QStringLiteral("右 ") + number(5 * v) + QStringLiteral("%");
    if (v == 20)
        return QStringLiteral("左右100%");
    if (v <= 40)
        return QStringLiteral("左 ") + number(5 * (40 - v)) + QStringLiteral("%");
    return kUnnamed;
}

QString subLowPassName(quint16 word)
{
    // Only the low byte of the word is used. Indices below kSubLpfFirstIndex clamp to the first
    // label, so kSubLpfFirstIndex + 2 gives label 2.
    const int index = std::max(int(word & 0xFF), kSubLpfFirstIndex) - kSubLpfFirstIndex;
    if (index >= g_subLpfLabels.size())
        return kUnnamed;
    return g_subLpfLabels.at(index) + QStringLiteral("Hz");
}

QString frequencyText(int index)
{
    // Indices past the table's end clamp to its last entry.
    index = std::min(index, kFrequencyLastIndex);
    float hz = float(FrequencyTable[size_t(index)]);
    // Entries up to kFrequencyTenthsLastIndex hold tenths of a hertz, so an entry of 205 prints
    // 20.5Hz.
    if (index <= kFrequencyTenthsLastIndex)
        hz /= 10.0f;
    return QString::number(double(hz), 'g', 6) + QStringLiteral("Hz");
}

// Codes are tenths of a dB offset by 150: 150 prints 0.0dB, 120 prints -3.0dB and 175 prints
// 2.5dB.
QString gainText(int code) { return oneDecimal(float(code - 150) / 10.0f) + QStringLiteral("dB"); }

QString qText(int q)
{
    // Q indices beyond the table print the unnamed mark rather than reading past it.
    if (q >= kQFactorCount)
        return kUnnamed;
    return QStringLiteral("Q=") + QString::number(double(float(QFactorTable[size_t(q)])), 'f', 3);
}

QString typeName(int type)
{
    switch (type) {
    case 1: return QStringLiteral("低音音调");
    case 2: return QStringLiteral("高音音调");
    // Type 0 and every value other than 1 or 2 share this name.
    default: return QStringLiteral("参量均衡");
    }
}

class Listing
{
public:
    // label TAB value TAB
    void lineA(const char* label, const QString& value) { m_text += QString::fromUtf8(label) + kTab + value + kTab + kEnd; }
    // label TAB value
    void lineB(const char* label, const QString& value) { m_text += QString::fromUtf8(label) + kTab + value + kEnd; }
    void empty() { m_text += kEnd; }

    // Writes seven lines, one per band. In graphic mode the frequency comes from the fixed band
    // labels and the gain from the separate gain array, while Q prints as unnamed and the type as
    // blanks. Otherwise all fields come from the packed band, and Q is shown only for type 0.
    // Bypass is taken from the packed band in both modes.
    void bands(const P& image, const char* label, int flags, int bandBase, int gainBase)
    {
        const bool graphic = (image.byte(flags) & P::kEqGraphicBit) != 0;
        for (int n = 1; n <= kBands; ++n) {
            const PackedBand band = image.band(bandBase, n - 1);
            QStringList fields{QString::fromUtf8(label) + number(n) + QStringLiteral(":")};
            if (graphic) {
                fields << QStringLiteral("频率=") + g_eqBandLabels[0].at(n - 1)
                       << QStringLiteral("增益=") + gainText(image.geqGain(gainBase, n - 1)) << kUnnamed
                       << QStringLiteral("  ");
            } else {
                fields << QStringLiteral("频率=") + frequencyText(band.freq)
                       << QStringLiteral("增益=") + gainText(band.gain)
                       << (band.type() == 0 ? qText(band.q) : kUnnamed) << typeName(band.type());
            }
            fields << (band.bypass() ? QStringLiteral("直通") : QStringLiteral("     "));
            // Ends with TAB before CR LF, like lineA.
            m_text += fields.join(kTab) + kTab + kEnd;
        }
    }

    QString text() const { return m_text; }

private:
    QString m_text;
};

} // namespace

QString ProgramText::listing(const ProgramImage& image)
{
    const auto b = [&image](int offset) { return image.byte(offset); };
    Listing out;
    out.lineA("参数项", QStringLiteral("参数值"));
    out.lineA("话筒音量：", muteOr(b(P::micVolume), 26));
    // Byte 0 prints as mute. Otherwise the cutoff is (v + 1) * 10 Hz, so 4 gives 50Hz.
    out.lineA("话筒低切：", b(P::micHpfFreq) == 0 ? QStringLiteral("静音")
                                                  : number((b(P::micHpfFreq) + 1) * 10) + QStringLiteral("Hz"));
    out.lineB("话筒反馈抑制：", b(P::micFbcLevel) == 0 ? QStringLiteral("关")
                                                      : number(b(P::micFbcLevel)) + QStringLiteral("级"));
    out.lineB("话筒滤波器类型：", onOff(b(P::micEqFlags) & P::kEqGraphicBit, "图示均衡", "参量均衡"));
    out.lineB("话筒滤波器：", onOff(b(P::micEqFlags) & P::kEqBypassBit, "全直通", "有效"));
    out.bands(image, "话筒滤波器", P::micEqFlags, P::micEqBands, P::micEqGains);
    out.empty();

    out.lineA("话筒效果音量：", muteOr(b(P::micEffectVolume), 30));
    out.lineA("话筒直达声音量：", number(b(P::micDirectGain)) + QStringLiteral("%"));
    const quint8 echoType = b(P::echoType);
    // Types 1 and 2 have their own names; 0 and any other value share the third.
    out.lineA("回声模式：", echoType == 1   ? QStringLiteral("立体声")
                           : echoType == 2 ? QStringLiteral("双回声")
                                           : QStringLiteral("单声道"));
    out.lineA("回声音量：", muteOr(b(P::echoVolume), 30));
    // The delay counts in 10 ms steps: 25 prints 250.
    out.lineA("回声时间：", number(b(P::echoDelay) * 10) + QStringLiteral("毫秒"));
    out.lineA("回声深度：", number(b(P::echoDepth)) + QStringLiteral("%"));
    out.empty();

    out.lineA("混响音量：", muteOr(b(P::reverbVolume), 30));
    out.lineA("混响预延时：", number(b(P::reverbPreDelay) * 10) + QStringLiteral("毫秒"));
    // The time counts in tenths of a second: 35 prints 3.5.
    out.lineA("混响时间：", oneDecimal(float(b(P::reverbTime)) / 10.0f) + QStringLiteral("秒"));
    out.empty();

    out.lineA("音乐音量：", muteOr(b(P::musicVolume), 30));
    out.lineB("音乐变调：", pitchName(b(P::musicPitch)));
    out.lineB("音乐滤波器类型：", onOff(b(P::musicEqFlags) & P::kEqGraphicBit, "图示均衡", "参量均衡"));
    out.lineB("效果滤波器：", onOff(b(P::effectEqFlags) & P::kEqBypassBit, "全直通", "有效"));
    out.bands(image, "音乐滤波器", P::musicEqFlags, P::musicEqBands, P::musicEqGains);
    out.lineB("音乐平衡：", balanceName(b(P::musicBalance)));
    // The delay counts in half milliseconds: 7 prints 3.5.
    out.lineB("音乐延时：", oneDecimal(float(b(P::centerMusicDelay)) * 0.5f) + QStringLiteral("毫秒"));
    out.empty();

    out.lineA("超低音音量：", muteOr(b(P::subGain), 20));
    // Any nonzero byte prints as 180 degrees.
    out.lineA("超低音相位：", b(P::subPhase) == 0 ? QStringLiteral("0度") : QStringLiteral("180度"));
    // The whole 16-bit word is read here; the helper uses only its low byte.
    out.lineA("超低音 低切：", subLowPassName(image.word(P::subLpfFreq)));
    out.empty();

    out.lineA("中置音量：", muteOr(b(P::centerGain), 30));
    out.lineA("中置效果音量：", muteOr(b(P::centerEffectGain), 30));
    out.empty();
    return out.text();
}

QByteArray ProgramText::listingBytes(const ProgramImage& image)
{
    return UnitName::encodeText(listing(image));
}
