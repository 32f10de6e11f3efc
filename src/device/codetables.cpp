/*
 * Builds the default infrared and RS-232 code tables and turns key bytes into display names. The
 * RS-232 names are found by first mapping an RS-232 byte onto the infrared byte of the same key.
 * For clash reports, each table has a fixed list order of key bytes, built once. Every key byte in
 * that order is counted by the code it holds, and each code held twice or more is listed with the
 * names of the bytes holding it.
 */
#include "device/codetables.h"


#include <array>
#include <vector>

namespace CodeTables {

namespace {

struct KeyName
{
    const char* en;
    const char* zh;
};

// Names of infrared bytes 1 to 22 and 30; the rows of pitch, user and preset
// keys are numbered below.
const std::array<KeyName, 23> kIrNames = {{
    {" Music Vol Inc", " 音乐音量加"},
    {" Music Vol Dec", " 音乐音量减"},
    {" Mic Vol Inc", " 麦克风音量加"},
    {" Mic Vol Dec", " 麦克风音量减"},
    {" Effect Vol Inc", " 效果音量加"},
    {" Effect Vol Dec", " 效果音量减"},
    {" Sub Vol Inc", " 超低音音量加"},
    {" Sub Vol Dec", " 超低音音量减"},
    {" Cent Vol Inc", " 中置音量加"},
    {" Cent Vol Dec", " 中置音量减"},
    {"Balance Inc", "平衡加"},
    {"Balance Dec", "平衡减"},
    {" FBC", " FBC"},
    {"Preset/User", "预置/用户"},
    {" Rising tone", " 升调"},
    {" falling tone", " 降调"},
    {" BGM", " BGM"},
    {" DVD", " DVD"},
    {" AUX", " AUX"},
    {"0/30", "0/30"},
    {"10+", "10+"},
    {"20+", "20+"},
    {" Pitch Reset", " 变调复位"},
}};

constexpr int kPitchFlat = 23;   // b7 .. b1
constexpr int kPitchReset = 30;
constexpr int kPitchSharp = 31;  // #1 .. #7
constexpr int kUserPrograms = 38;
constexpr int kPresets = 48;
constexpr int kLastKey = 52;

// The RS-232 command bytes carry the infrared functions without the balance,
// preset/user and number keys: 7..16 are infrared 1..10, 17 is FBC (13),
// 18..22 are infrared 15..19, and 23..52 are the same bytes.
int irByteOfRs232(int byte)
{
    // Worked example: RS-232 byte 9 maps to 9 - 6 = 3, so its name is " Mic Vol Inc".
    if (byte >= 7 && byte <= 16)
        return byte - 6;
    if (byte == 17)
        return 13;
    if (byte >= 18 && byte <= 22)
        return byte - 3;
    if (byte >= kPitchFlat && byte <= kLastKey)
        return byte;
    // Framing and reply bytes 0 to 6, and every byte above 52, give -1, so rs232KeyName returns an
    // empty string for them.
    return -1;
}

// The key bytes in the order their names are listed for one clashing code.
std::vector<int> listOrder(std::initializer_list<int> head)
{
    // The head lists the keys that are not numbered; pitch, user and preset bytes 23 to 52 always
    // follow in ascending order. Only bytes in this order are counted for clashes.
    std::vector<int> order(head);
    for (int byte = kPitchFlat; byte <= kLastKey; ++byte)
        order.push_back(byte);
    return order;
}

const std::vector<int>& irOrder()
{
    // The head holds each of bytes 1 to 22 once, so bytes 1 to 52 are all checked. Byte 0, the
    // user code, is never checked.
    static const std::vector<int> order =
        listOrder({1, 11, 12, 14, 20, 21, 22, 2, 3, 4, 7, 8, 9, 10, 5, 6, 18, 17, 19, 13, 15, 16});
    return order;
}

const std::vector<int>& rs232Order()
{
    // The head holds each of bytes 7 to 22 once, so key bytes 7 to 52 are checked and the framing
    // bytes never are.
    static const std::vector<int> order = listOrder({7, 8, 9, 10, 13, 14, 15, 16, 11, 12, 21, 20, 22, 17, 18, 19});
    return order;
}

using NameOf = QString (*)(int byte, bool chinese);

QString codeNames(const quint8* table, int code, const std::vector<int>& order, NameOf nameOf, bool chinese)
{
    QString names;
    // Names are joined with no separator, so the leading space of most names is the only gap
    // between them.
    for (int byte : order)
        if (table[byte] == code)
            names += nameOf(byte, chinese);
    return names;
}

QString clashes(const quint8* table, const std::vector<int>& order, NameOf nameOf, bool chinese)
{
    // Indexed by code value; the bytes are quint8, so every code falls within 0 to 255.
    std::array<int, 256> count{};
    for (int byte : order)
        ++count[table[byte]];
    QString list;
    for (int code = 0; code < 256; ++code)
        if (count[code] >= 2)
            list += QStringLiteral("\n\r%1:").arg(code, 2, 16, QLatin1Char('0')).toUpper()
                  + codeNames(table, code, order, nameOf, chinese);
    return list;
}

} // namespace

IrCodeTable irStart()
{
    IrCodeTable table;
    // Byte 0 holds 0, and key byte 1 holds 1.
    for (int i = 0; i < IR_CODE_TABLE_SIZE; ++i)
        table[i] = quint8(i);
    return table;
}

Rs232CodeTable rs232Start()
{
    Rs232CodeTable table{0x99, 0xAA, 0xBB, 0x55, 0x66, 0x77, 0xFA};
    // Byte 7 holds 1 and byte 52 holds 46.
    for (int i = 7; i < RS232_CODE_TABLE_SIZE; ++i)
        table[i] = quint8(i - 6);
    return table;
}

QString irKeyName(int byte, bool chinese)
{
    const auto pick = [chinese](const QString& en, const QString& zh) { return chinese ? zh : en; };
    if (byte >= 1 && byte <= 22)
        return QString::fromUtf8(chinese ? kIrNames[byte - 1].zh : kIrNames[byte - 1].en);
    if (byte >= kPitchFlat && byte < kPitchReset)
        return QStringLiteral(" b%1").arg(7 - (byte - kPitchFlat));
    // The pitch reset name is the 23rd row of kIrNames, after the 22 rows of bytes 1 to 22.
    if (byte == kPitchReset)
        return QString::fromUtf8(chinese ? kIrNames[22].zh : kIrNames[22].en);
    if (byte >= kPitchSharp && byte < kUserPrograms)
        return QStringLiteral(" #%1").arg(byte - kPitchSharp + 1);
    if (byte >= kUserPrograms && byte < kPresets) {
        const int n = byte - kUserPrograms + 1;
        // Below ten a space is put before the number: byte 40 gives " user 3", while byte 47 gives
        // " user10".
        return pick(n < 10 ? QStringLiteral(" user %1").arg(n) : QStringLiteral(" user%1").arg(n),
                    QStringLiteral(" 用户程式%1").arg(n));
    }
    if (byte >= kPresets && byte <= kLastKey) {
        const int n = byte - kPresets + 1;
        // Byte 48 gives " Preset 1" and byte 52 gives " Preset 5".
        return pick(QStringLiteral(" Preset %1").arg(n), QStringLiteral(" 预置程式%1").arg(n));
    }
    return QString();
}

QString rs232KeyName(int byte, bool chinese)
{
    const int ir = irByteOfRs232(byte);
    return ir < 0 ? QString() : irKeyName(ir, chinese);
}

QString irCodeNames(const quint8* table, int code, bool chinese)
{
    return codeNames(table, code, irOrder(), &irKeyName, chinese);
}

QString rs232CodeNames(const quint8* table, int code, bool chinese)
{
    return codeNames(table, code, rs232Order(), &rs232KeyName, chinese);
}

QString irClashes(const quint8* table, bool chinese)
{
    return clashes(table, irOrder(), &irKeyName, chinese);
}

QString rs232Clashes(const quint8* table, bool chinese)
{
    return clashes(table, rs232Order(), &rs232KeyName, chinese);
}

} // namespace CodeTables
