// What every sending operation of the remote device posts (command, payload,
// reply length, time-out, attempts, unit number), what it stores in the
// model first, and that nothing but probe, connect and disconnect goes out
// while the link is offline.

#include "device/localdevice.h"
#include "device/protocolmessage.h"
#include "device/remotedevice.h"
#include "device/topdevice.h"
#include "remotefixtures.h"

#include <QtTest>

#include <functional>
#include <vector>

namespace {

// Unit number the rig gives the device, and the default unit of every expected message. Only the
// probe row expects unit 1, and idle() switches the device to 5.
constexpr int kUnit = 3;

using Op = std::function<void(CRemoteDevice &)>;
using Check = std::function<bool(CRemoteDevice &)>;

// Builds one expected message for the tables. The payload is decoded from hex, so "" means no
// payload and "13f241424344" means the six bytes 13 f2 41 42 43 44. queuedBySender is set to 1 in
// every expected message.
PostedMessage msg(quint8 cmd, const char *hex, int replyLen, int timeoutMs, int attempts, int unit = kUnit)
{
    PostedMessage p;
    p.cmd = cmd;
    p.unitNo = quint8(unit);
    p.payload = QByteArray::fromHex(hex);
    p.replyLen = replyLen;
    p.timeoutMs = timeoutMs;
    p.attempts = attempts;
    p.queuedBySender = 1;
    return p;
}

// Joins two hex texts, so a one-byte prefix such as "07" lands in front of the block's bytes once
// msg decodes the whole string.
QByteArray cat(const char *head, const QByteArray &tailHex) { return QByteArray(head) + tailHex; }

// Channel 1, band 2 before every band case: frequency 100, gain 160, Q 20, peaking.
void presetBand(CRemoteDevice &d)
{
    PackedBand b;
    b.freq = 100;
    b.gain = 160;
    b.q = 20;
    b.typeFlags = 0;
    // Written through the local device so the preset reaches the model. sends() compares every
    // message posted since the rig was built, so a prep that posted anything would fail the row.
    d.localDevice()->loadBandPacked(1, 2, b);
}

// One row of the send table, run by sends(), offline() and closing(). prep runs on a fresh rig
// before op, and an empty Check skips the model test. A row with sentOffline expects its online
// list unchanged while offline; every other row expects nothing then.
struct SendCase {
    const char *name;
    Op prep;
    Op op;
    std::vector<PostedMessage> online; // posted while online
    Check stored;                      // the model after the call, online or not
    bool sentOffline = false;          // probe, connect, disconnect
};

// Built once on the first call and returned by reference, so the data functions and the test
// functions index the same vector by row number. The hex fixtures are static locals declared
// first, so they exist before the table reads them.
const std::vector<SendCase> &sendCases()
{
    // Part number 7 as one byte, then 64 data bytes. The data half must equal the bytes of
    // counting<LogoPartData>(0) for the row to pass.
    static const QByteArray logoHex = cat("07", countingHex(0, 64));
    // Program 5 and part 2, then 64 data bytes that must match counting<ProgramPartData>(0x40).
    static const QByteArray partHex = cat("0502", countingHex(0x40, 64));
    // 33 bytes, the same length requestDeviceSetup expects as its reply.
    static const QByteArray setupHex = countingHex(1, 33);
    // 53 counted bytes followed by five 0xff bytes: 58 bytes in all, the reply length
    // requestIrCodeTable expects.
    static const QByteArray irHex = countingHex(1, 53) + "ffffffffff";
    static const QByteArray rs232Hex = countingHex(0x20, 64);
    static const QByteArray block20Hex = countingHex(1, 20);
    // Leading byte 0x21, the first argument of sendBlock13, then 12 data bytes: 13 bytes in all.
    static const QByteArray block13Hex = cat("21", countingHex(1, 12));
    // Program 9, then only the first 15 characters of the 16-character name passed to
    // storeUnitProgram, so the final 'P' must not be sent.
    static const QByteArray storeHex = cat("09", QByteArray("ABCDEFGHIJKLMNO").toHex());

    // A few rows show rules beyond the plain pattern. requestUnitProgram(7, 99) expands into five
    // reads, parts 0 to 4 of program 7, each expecting 66 reply bytes. setDeviceSetupByte uses 300
    // ms for index 4 but 100 ms for index 5. The block writes leave the model's copy at its
    // default, as their checks against default-constructed blocks show. setEqState kind 0 stores
    // bypass, while kinds 1 and 2 both store the mode.
    static const std::vector<SendCase> cases = {
        // --- link
        {"sendProbe", {}, [](CRemoteDevice &d) { d.sendProbe(); }, {msg(CMD_PROBE, "", 0, 120, 1, 1)}, {}, true},
        {"sendConnect", {}, [](CRemoteDevice &d) { d.sendConnect(); }, {msg(CMD_CONNECT, "", 8, 300, 1)}, {}, true},
        {"sendDisconnect", {}, [](CRemoteDevice &d) { d.sendDisconnect(); }, {msg(CMD_DISCONNECT, "", 0, 100, 2)}, {}, true},
        {"closeLink", {}, [](CRemoteDevice &d) { d.closeLink(); }, {msg(CMD_DISCONNECT, "", 0, 100, 2)}, {}, true},
        {"sendLock", {}, [](CRemoteDevice &d) { d.sendLock(LockBytes{0x13, 0xF2, 'A', 'B', 'C', 'D'}); },
         {msg(CMD_LOCK, "13f241424344", 0, 300, 2)}, {}},
        {"sendLogoPart", {}, [](CRemoteDevice &d) { d.sendLogoPart(7, counting<LogoPartData>(0)); },
         {msg(CMD_LOGO_PART, logoHex.constData(), 1, 200, 2)}, {}},
        {"sendBlock20", {}, [](CRemoteDevice &d) { d.sendBlock20(counting<Block20Data>(1)); },
         {msg(CMD_WRITE_20, block20Hex.constData(), 0, 200, 2)}, {}},
        {"requestUnitState", {}, [](CRemoteDevice &d) { d.requestUnitState(); },
         {msg(CMD_READ_UNIT_STATE, "", 8, 100, 2)}, {}},
        {"sendBand",
         {},
         [](CRemoteDevice &d) {
             // The packed band on the wire: channel 2 and band 4, frequency 0x0123 little-endian
             // as 23 01, gain 0x00A0 as a0 00, Q 12 as 0c, flags 0x11 as 11. Eight bytes in all.
             PackedBand b;
             b.freq = 0x0123;
             b.gain = 0x00A0;
             b.q = 12;
             b.typeFlags = 0x11;
             d.sendBand(2, 4, b);
         },
         {msg(CMD_EQ_BAND, "02042301a0000c11", 0, 200, 2)}, {}},
        {"sendGeqGain", {}, [](CRemoteDevice &d) { d.sendGeqGain(1, 5, 0x1A2); },
         {msg(CMD_GEQ_GAIN, "0105a20100", 0, 100, 2)}, {}},
        {"setEqState bypass", {}, [](CRemoteDevice &d) { d.setEqState(0, 1, 1); },
         {msg(CMD_EQ_STATE, "000101", 1, 300, 2)}, [](CRemoteDevice &d) { return d.getEqBypass(1) == 1 && d.getEqMode(1) == 0; }},
        {"setEqState mode", {}, [](CRemoteDevice &d) { d.setEqState(1, 3, 1); },
         {msg(CMD_EQ_STATE, "010301", 1, 300, 2)}, [](CRemoteDevice &d) { return d.getEqMode(3) == 1 && d.getEqBypass(3) == 0; }},
        {"setEqState other kind", {}, [](CRemoteDevice &d) { d.setEqState(2, 4, 1); },
         {msg(CMD_EQ_STATE, "020401", 1, 300, 2)}, [](CRemoteDevice &d) { return d.getEqMode(4) == 1; }},

        // --- channel family [ch, v]
        {"setCompOn", {}, [](CRemoteDevice &d) { d.setCompOn(1, 1); }, {msg(COMP_ON, "0101", 0, 100, 2)}, {}},
        {"sendChParam41", {}, [](CRemoteDevice &d) { d.sendChParam41(1, 9); }, {msg(CH_PARAM_41, "0109", 0, 100, 2)}, {}},
        {"sendChParam42", {}, [](CRemoteDevice &d) { d.sendChParam42(2, 9); }, {msg(CH_PARAM_42, "0209", 0, 100, 2)}, {}},
        {"setCompThreshold", {}, [](CRemoteDevice &d) { d.setCompThreshold(1, 72); }, {msg(COMP_THRESHOLD, "0148", 0, 100, 2)}, {}},
        {"setCompRatio", {}, [](CRemoteDevice &d) { d.setCompRatio(1, 6); }, {msg(COMP_RATIO, "0106", 0, 100, 2)}, {}},
        {"sendChParam45", {}, [](CRemoteDevice &d) { d.sendChParam45(0, 1); }, {msg(CH_PARAM_45, "0001", 0, 100, 2)}, {}},
        {"sendChParam46", {}, [](CRemoteDevice &d) { d.sendChParam46(0, 2); }, {msg(CH_PARAM_46, "0002", 0, 100, 2)}, {}},
        {"sendChParam48", {}, [](CRemoteDevice &d) { d.sendChParam48(3, 4); }, {msg(CH_PARAM_48, "0304", 0, 100, 2)}, {}},
        {"sendChParam49", {}, [](CRemoteDevice &d) { d.sendChParam49(3, 5); }, {msg(CH_PARAM_49, "0305", 0, 100, 2)}, {}},
        {"sendChParam50", {}, [](CRemoteDevice &d) { d.sendChParam50(3, 6); }, {msg(CH_PARAM_50, "0306", 0, 100, 2)}, {}},
        {"sendChParam51", {}, [](CRemoteDevice &d) { d.sendChParam51(3, 7); }, {msg(CH_PARAM_51, "0307", 0, 100, 2)}, {}},
        {"sendChParam52", {}, [](CRemoteDevice &d) { d.sendChParam52(3, 8); }, {msg(CH_PARAM_52, "0308", 0, 100, 2)}, {}},

        // --- parameter groups [index, v]
        {"setMikeParam", {}, [](CRemoteDevice &d) { d.setMikeParam(17, 80); }, {msg(GROUP_MIKE, "1150", 0, 150, 1)}, {}},
        {"requestStatusExt", {}, [](CRemoteDevice &d) { d.requestStatusExt(); }, {msg(CMD_READ_STATUS_EXT, "", 39, 100, 2)}, {}},
        {"setMusicParam", {}, [](CRemoteDevice &d) { d.setMusicParam(0, 40); }, {msg(GROUP_MUSIC, "0028", 0, 100, 2)}, {}},
        {"setMainParam", {}, [](CRemoteDevice &d) { d.setMainParam(3, 255); }, {msg(GROUP_MAIN, "03ff", 0, 100, 2)}, {}},
        {"setSurroundParam", {}, [](CRemoteDevice &d) { d.setSurroundParam(4, 1); }, {msg(GROUP_SURROUND, "0401", 0, 100, 2)}, {}},
        {"setSubParam", {}, [](CRemoteDevice &d) { d.setSubParam(1, 2); }, {msg(GROUP_SUB, "0102", 0, 100, 2)}, {}},
        {"setCenterParam", {}, [](CRemoteDevice &d) { d.setCenterParam(4, 42); }, {msg(GROUP_CENTER, "042a", 0, 100, 2)}, {}},
        {"sendRaw",
         {},
         [](CRemoteDevice &d) {
             // The caller picks the command (0x55) and the byte count (3). The three bytes go out
             // as given, with 200 ms and two attempts.
             const quint8 bytes[3] = {1, 2, 3};
             d.sendRaw(0x55, 3, bytes);
         },
         {msg(0x55, "010203", 0, 200, 2)}, {}},
        {"setCinemaParam", {}, [](CRemoteDevice &d) { d.setCinemaParam(2, 9); }, {msg(GROUP_CINEMA, "0209", 0, 100, 1)}, {}},

        // --- unit blocks: writes only send, the model keeps its copy
        {"setDeviceSetupByte 4", {}, [](CRemoteDevice &d) { d.setDeviceSetupByte(4, 7); },
         {msg(GROUP_SETUP, "0407", 0, 300, 2)}, [](CRemoteDevice &d) { return d.getDeviceSetupByte(4) == 0; }},
        {"setDeviceSetupByte 5", {}, [](CRemoteDevice &d) { d.setDeviceSetupByte(5, 7); },
         {msg(GROUP_SETUP, "0507", 0, 100, 2)}, [](CRemoteDevice &d) { return d.getDeviceSetupByte(5) == 0; }},
        {"setDeviceSetupBlock", {}, [](CRemoteDevice &d) { d.setDeviceSetupBlock(counting<DeviceSetupData>(1)); },
         {msg(CMD_WRITE_DEVICE_SETUP, setupHex.constData(), 0, 500, 2)},
         [](CRemoteDevice &d) { return d.getDeviceSetupBlock() == DeviceSetupBlock{}; }},
        {"requestDeviceSetup", {}, [](CRemoteDevice &d) { d.requestDeviceSetup(); },
         {msg(CMD_READ_DEVICE_SETUP, "", 33, 300, 2)}, {}},
        {"setIrCodeTable", {}, [](CRemoteDevice &d) { d.setIrCodeTable(counting<IrCodeTable>(1)); },
         {msg(CMD_WRITE_IR_CODES, irHex.constData(), 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getIrCodeTable() == IrCodeArea{}; }},
        {"requestIrCodeTable", {}, [](CRemoteDevice &d) { d.requestIrCodeTable(); },
         {msg(CMD_READ_IR_CODES, "", 58, 300, 2)}, {}},
        {"setRs232CodeTable", {}, [](CRemoteDevice &d) { d.setRs232CodeTable(counting<Rs232CodeTable>(0x20)); },
         {msg(CMD_WRITE_RS232_CODES, rs232Hex.constData(), 0, 500, 2)},
         [](CRemoteDevice &d) { return d.getRs232CodeTable() == Rs232CodeTable{}; }},
        {"requestRs232CodeTable", {}, [](CRemoteDevice &d) { d.requestRs232CodeTable(); },
         {msg(CMD_READ_RS232_CODES, "", 64, 300, 2)}, {}},
        {"requestBlock15", {}, [](CRemoteDevice &d) { d.requestBlock15(); }, {msg(CMD_READ_15, "", 15, 100, 2)}, {}},

        // --- programs in the unit
        {"writeUnitProgramPart", {}, [](CRemoteDevice &d) { d.writeUnitProgramPart(5, 2, counting<ProgramPartData>(0x40)); },
         {msg(CMD_WRITE_PROGRAM_PART, partHex.constData(), 0, 200, 2)}, {}},
        {"requestUnitProgram", {}, [](CRemoteDevice &d) { d.requestUnitProgram(7, 99); },
         {msg(CMD_READ_PROGRAM_PART, "0700", 66, 200, 2), msg(CMD_READ_PROGRAM_PART, "0701", 66, 200, 2),
          msg(CMD_READ_PROGRAM_PART, "0702", 66, 200, 2), msg(CMD_READ_PROGRAM_PART, "0703", 66, 200, 2),
          msg(CMD_READ_PROGRAM_PART, "0704", 66, 200, 2)},
         {}},
        {"storeUnitProgram", {}, [](CRemoteDevice &d) { d.storeUnitProgram(9, toProgramName("ABCDEFGHIJKLMNOP")); },
         {msg(CMD_STORE_PROGRAM, storeHex.constData(), 0, 200, 2)}, {}},
        {"recallUnitProgram", {}, [](CRemoteDevice &d) { d.recallUnitProgram(12); }, {msg(CMD_RECALL_PROGRAM, "0c", 0, 3500, 2)}, {}},
        {"deleteUnitProgram", {}, [](CRemoteDevice &d) { d.deleteUnitProgram(12); }, {msg(CMD_DELETE_PROGRAM, "0c", 0, 210, 2)}, {}},
        {"sendBlock13", {}, [](CRemoteDevice &d) { d.sendBlock13(0x21, counting<Block13Data>(1)); },
         {msg(CMD_WRITE_13, block13Hex.constData(), 0, 100, 2)}, {}},
        {"requestUnitProgramInfo", {}, [](CRemoteDevice &d) { d.requestUnitProgramInfo(33); },
         {msg(CMD_READ_PROGRAM_INFO, "21", 17, 120, 2)}, {}},

        // --- crossovers: list positions as one byte, the subwoofer as [n, lo, hi, type]
        {"setHPFFreq 0", {}, [](CRemoteDevice &d) { d.setHPFFreq(0, 300); }, {msg(GROUP_MIKE, "022c", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getHPFFreq(0) == 300; }},
        {"setHPFFreq 1", {}, [](CRemoteDevice &d) { d.setHPFFreq(1, 30); }, {msg(GROUP_MUSIC, "011e", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getHPFFreq(1) == 30; }},
        {"setHPFFreq 2", [](CRemoteDevice &d) { d.loadHPFType(2, 3); }, [](CRemoteDevice &d) { d.setHPFFreq(2, 300); },
         {msg(GROUP_SUB, "052c0103", 0, 100, 2)}, [](CRemoteDevice &d) { return d.getHPFFreq(2) == 300; }},
        {"setHPFFreq 3", {}, [](CRemoteDevice &d) { d.setHPFFreq(3, 12); }, {msg(GROUP_CENTER, "050c", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getHPFFreq(3) == 12; }},
        {"setHPFFreq 4", {}, [](CRemoteDevice &d) { d.setHPFFreq(4, 12); }, {msg(GROUP_MIKE, "130c", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getHPFFreq(4) == 12; }},
        {"setHPFFreq 5", {}, [](CRemoteDevice &d) { d.setHPFFreq(5, 12); }, {},
         [](CRemoteDevice &d) { return d.getHPFFreq(5) == 12; }},
        {"setLPFFreq 0", {}, [](CRemoteDevice &d) { d.setLPFFreq(0, 9); }, {msg(GROUP_MIKE, "0309", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getLPFFreq(0) == 9; }},
        {"setLPFFreq 1", {}, [](CRemoteDevice &d) { d.setLPFFreq(1, 9); }, {msg(GROUP_MUSIC, "0209", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getLPFFreq(1) == 9; }},
        {"setLPFFreq 2", [](CRemoteDevice &d) { d.loadLPFType(2, 5); }, [](CRemoteDevice &d) { d.setLPFFreq(2, 0x150); },
         {msg(GROUP_SUB, "06500105", 0, 100, 2)}, [](CRemoteDevice &d) { return d.getLPFFreq(2) == 0x150; }},
        {"setLPFFreq 3", {}, [](CRemoteDevice &d) { d.setLPFFreq(3, 9); }, {msg(GROUP_CENTER, "0609", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getLPFFreq(3) == 9; }},
        {"setLPFFreq 4", {}, [](CRemoteDevice &d) { d.setLPFFreq(4, 9); }, {msg(GROUP_MIKE, "1409", 0, 100, 2)},
         [](CRemoteDevice &d) { return d.getLPFFreq(4) == 9; }},
        {"setLPFFreq 5", {}, [](CRemoteDevice &d) { d.setLPFFreq(5, 9); }, {},
         [](CRemoteDevice &d) { return d.getLPFFreq(5) == 9; }},
        {"setHPFType 2", [](CRemoteDevice &d) { d.loadHPFFreq(2, 200); }, [](CRemoteDevice &d) { d.setHPFType(2, 4); },
         {msg(GROUP_SUB, "05c80004", 0, 100, 2)}, [](CRemoteDevice &d) { return d.getHPFType(2) == 4; }},
        {"setHPFType 1", {}, [](CRemoteDevice &d) { d.setHPFType(1, 4); }, {}, {}},
        {"setLPFType 2", [](CRemoteDevice &d) { d.loadLPFFreq(2, 0x150); }, [](CRemoteDevice &d) { d.setLPFType(2, 6); },
         {msg(GROUP_SUB, "06500106", 0, 100, 2)}, [](CRemoteDevice &d) { return d.getLPFType(2) == 6; }},
        {"setLPFType 1", {}, [](CRemoteDevice &d) { d.setLPFType(1, 6); }, {}, {}},
        {"setLocalHPFFreq", {}, [](CRemoteDevice &d) { d.setLocalHPFFreq(1, 30); }, {},
         [](CRemoteDevice &d) { return d.getHPFFreq(1) == 30; }},
        {"setLocalLPFFreq", {}, [](CRemoteDevice &d) { d.setLocalLPFFreq(3, 8); }, {},
         [](CRemoteDevice &d) { return d.getLPFFreq(3) == 8; }},
        {"setLocalHPFType", {}, [](CRemoteDevice &d) { d.setLocalHPFType(2, 4); }, {},
         {}},

        // --- bands: the model's band after the change, or the caller's bytes
        {"setBandFreq", presetBand, [](CRemoteDevice &d) { d.setBandFreq(1, 2, 300); },
         {msg(CMD_EQ_BAND, "01022c01a0001400", 0, 200, 2)}, [](CRemoteDevice &d) { return d.getBandFreq(1, 2) == 300; }},
        {"setBandGain capped", presetBand, [](CRemoteDevice &d) { d.setBandGain(1, 2, 250, 0); },
         {msg(CMD_EQ_BAND, "01026400d2001400", 0, 200, 2)}, [](CRemoteDevice &d) { return d.getBandGain(1, 2) == 210; }},
        {"setBandGain geq", presetBand, [](CRemoteDevice &d) { d.setBandGain(1, 2, 170, 1); }, {},
         [](CRemoteDevice &d) { return d.getGeqGain(1, 2) == 170 && d.getBandGain(1, 2) == 160; }},
        {"setGeqGain caller's gain", presetBand, [](CRemoteDevice &d) { d.setGeqGain(1, 2, 250); },
         {msg(CMD_GEQ_GAIN, "0102fa0000", 0, 100, 2)}, [](CRemoteDevice &d) { return d.getGeqGain(1, 2) == 210; }},
        {"setBandQ", presetBand, [](CRemoteDevice &d) { d.setBandQ(1, 2, 33); },
         {msg(CMD_EQ_BAND, "01026400a0002100", 0, 200, 2)}, [](CRemoteDevice &d) { return d.getBandQ(1, 2) == 33; }},
        {"setBandType", presetBand, [](CRemoteDevice &d) { d.setBandType(1, 2, 0); },
         {msg(CMD_EQ_BAND, "0102ee0096000a00", 0, 200, 2)}, [](CRemoteDevice &d) { return d.getBandFreq(1, 2) == 238; }},
        {"setBandBypass", presetBand, [](CRemoteDevice &d) { d.setBandBypass(1, 2, 1); },
         {msg(CMD_EQ_BAND, "01026400a0001410", 0, 200, 2)}, [](CRemoteDevice &d) { return d.getBandBypass(1, 2) == 1; }},
        {"setBandPacked caller's bytes", presetBand,
         [](CRemoteDevice &d) {
             // Sent exactly as given, gain 250 included (fa 00 on the wire), while the row's check
             // expects the model to hold 210. By contrast, the capped setBandGain row caps both:
             // 250 becomes d2 00 on the wire and 210 in the model. setGeqGain sends fa but stores
             // 210.
             PackedBand b;
             b.freq = 0x0105;
             b.gain = 250;
             b.q = 7;
             b.typeFlags = 0x12;
             d.setBandPacked(1, 2, b);
         },
         {msg(CMD_EQ_BAND, "01020501fa000712", 0, 200, 2)}, [](CRemoteDevice &d) { return d.getBandGain(1, 2) == 210; }},
        {"resendBandA", presetBand, [](CRemoteDevice &d) { d.resendBandA(1, 2, 9); },
         {msg(CMD_EQ_BAND, "01026400a0001400", 0, 200, 2)}, {}},
        {"resendBandB", presetBand, [](CRemoteDevice &d) { d.resendBandB(1, 2, 9); },
         {msg(CMD_EQ_BAND, "01026400a0001400", 0, 200, 2)}, {}},
        {"resendBandC", presetBand, [](CRemoteDevice &d) { d.resendBandC(1, 2, 9, 9, 9); },
         {msg(CMD_EQ_BAND, "01026400a0001400", 0, 200, 2)}, {}},
    };
    // In the crossover rows, list positions 0, 1, 3 and 4 go out as one byte through a parameter
    // group, so 300 becomes 2c. Position 2 goes as 05 2c 01 03 for 300, with type 3 from prep.
    // Position 5 and the setLocal rows post nothing. Type setters post only for position 2,
    // reusing prep's frequency. setBandType to 0 rewrites the preset to frequency 238, gain 150
    // and Q 10. setBandGain with GEQ flag 1 posts nothing, stores 170 as the GEQ gain and keeps
    // band gain 160.
    return cases;
}

// Operations the remote device leaves alone, with a getter that must not move.
struct IdleCase {
    const char *name;
    Op op;
    // Returns int so one field serves bool, byte and int getters, which is why some rows wrap
    // theirs in int().
    std::function<int(CRemoteDevice &)> probe;
};

const std::vector<IdleCase> &idleCases()
{
    // resetDefaults is checked through the unit number, which idle() sets to 5 first, so any
    // change of unit number by the reset fails the row. The program rows check the validity of the
    // slot they touch.
    static const std::vector<IdleCase> cases = {
        {"setOnline", [](CRemoteDevice &d) { d.setOnline(0); }, [](CRemoteDevice &d) { return d.isOnline(); }},
        {"setInputLink", [](CRemoteDevice &d) { d.setInputLink(7); }, [](CRemoteDevice &d) { return int(d.getInputLink()); }},
        {"setLockState", [](CRemoteDevice &d) { d.setLockState(3, 1234); }, [](CRemoteDevice &d) { return d.getLockState(); }},
        {"setOutGain", [](CRemoteDevice &d) { d.setOutGain(1, 99); }, [](CRemoteDevice &d) { return d.getOutGain(1); }},
        {"setOutDelay", [](CRemoteDevice &d) { d.setOutDelay(1, 99); }, [](CRemoteDevice &d) { return d.getOutDelay(1); }},
        {"setLimitThr", [](CRemoteDevice &d) { d.setLimitThr(1, 99); }, [](CRemoteDevice &d) { return d.getLimitThr(1); }},
        {"setEditBlocked", [](CRemoteDevice &d) { d.setEditBlocked(1, 0, 0); }, [](CRemoteDevice &d) { return d.isEditBlocked(); }},
        {"setInitVol5", [](CRemoteDevice &d) { d.setInitVol5(9); }, [](CRemoteDevice &d) { return int(d.getInitVol5()); }},
        {"saveProgram", [](CRemoteDevice &d) { d.saveProgram(3, blankProgramName()); },
         [](CRemoteDevice &d) { return int(d.isProgramValid(3)); }},
        {"deleteProgram", [](CRemoteDevice &d) { d.deleteProgram(0); }, [](CRemoteDevice &d) { return int(d.isProgramValid(0)); }},
        {"resetDefaults", [](CRemoteDevice &d) { d.resetDefaults(); }, [](CRemoteDevice &d) { return d.getUnitNumber(); }},
    };
    return cases;
}

} // namespace

// Table-driven tests run every SendCase online, offline and while the program closes, and every
// IdleCase online. Each row builds its own Rig; the closing flag is the only state outside it, and
// closing() resets that flag.
class TestRemoteDeviceSend : public QObject {
    Q_OBJECT

private:
    // A device with a recording engine, unit number 3 and the given link state.
    struct Rig {
        CRemoteDevice device;
        RecordingProtocol engine;
        explicit Rig(bool online)
        {
            // Every post from the device lands in engine.posted(), which the tests compare with
            // the tables.
            device.setProtocol(&engine);
            // Matches kUnit, so the unit byte of msg's default agrees.
            device.setUnitNumber(kUnit);
            // The link state lives on the local device. With 0, the remote posts only the link
            // commands, as offline() checks.
            device.localDevice()->setOnline(online ? 1 : 0);
        }
    };

    // Compares the describe() text of each message rather than the structs, so order and count
    // must match and a failure prints both lists readably.
    static void compareSent(const QList<PostedMessage> &got, const std::vector<PostedMessage> &want)
    {
        QStringList gotText, wantText;
        for (const PostedMessage &p : got)
            gotText << p.describe();
        for (const PostedMessage &p : want)
            wantText << p.describe();
        QCOMPARE(gotText, wantText);
    }

private slots:
    // One row per table index, named after the case; the index is the only column.
    void sends_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < sendCases().size(); ++i)
            QTest::newRow(sendCases()[i].name) << int(i);
    }

    // Online: store first, then exactly the table's message(s).
    void sends()
    {
        QFETCH(int, row);
        const SendCase &c = sendCases()[size_t(row)];
        Rig rig(true);
        if (c.prep)
            c.prep(rig.device);
        // Cleared after prep, so the check at the end sees only what op did.
        rig.device.setRequestPending(0);
        c.op(rig.device);
        compareSent(rig.engine.posted(), c.online);
        if (c.stored)
            QVERIFY(c.stored(rig.device));
        // The pending flag reads 100 after any post and stays 0 when the row expects nothing, as
        // for setHPFFreq 5 or the GEQ setBandGain row.
        QCOMPARE(int(rig.device.getRequestPending()), c.online.empty() ? 0 : 100);
    }

    void offline_data() { sends_data(); }

    // Offline: the same store, and nothing posted but the link commands.
    void offline()
    {
        QFETCH(int, row);
        const SendCase &c = sendCases()[size_t(row)];
        Rig rig(false);
        if (c.prep)
            c.prep(rig.device);
        c.op(rig.device);
        // Link rows expect their full online list and every other row no message at all. The
        // stored check still applies, because the model changes whether or not the link is up.
        compareSent(rig.engine.posted(), c.sentOffline ? c.online : std::vector<PostedMessage>{});
        if (c.stored)
            QVERIFY(c.stored(rig.device));
    }

    void closing_data() { sends_data(); }

    // While the program closes nothing but the disconnect goes out; the one
    // of closeLink goes ahead of every request still waiting.
    void closing()
    {
        QFETCH(int, row);
        const SendCase &c = sendCases()[size_t(row)];
        Rig rig(true);
        if (c.prep)
            c.prep(rig.device);
        // Closing is a global switch, so the guard below turns it off again even when a QCOMPARE
        // returns early. Without it, later rows and tests would run as if the program were
        // closing.
        setClosing(true);
        const auto reopen = qScopeGuard([] { setClosing(false); });
        c.op(rig.device);
        // Of the online list only the disconnect messages are expected, so sendDisconnect and
        // closeLink keep theirs and every other row expects nothing.
        std::vector<PostedMessage> logOff;
        for (const PostedMessage &m : c.online)
            if (m.cmd == CMD_DISCONNECT)
                logOff.push_back(m);
        compareSent(rig.engine.posted(), logOff);
        // The engine's droppingPosts count is 1 for the closeLink row alone; sendDisconnect posts
        // the same message with a count of 0.
        QCOMPARE(rig.engine.droppingPosts(), QByteArray(c.name) == "closeLink" ? 1 : 0);
    }

    void idle_data()
    {
        QTest::addColumn<int>("row");
        for (size_t i = 0; i < idleCases().size(); ++i)
            QTest::newRow(idleCases()[i].name) << int(i);
    }

    // The operations the remote device does nothing for: no model change, no message.
    void idle()
    {
        QFETCH(int, row);
        const IdleCase &c = idleCases()[size_t(row)];
        Rig rig(true);
        // A unit number other than kUnit, so a resetDefaults that changed it would move the probe
        // value.
        rig.device.setUnitNumber(5);
        const int before = c.probe(rig.device);
        c.op(rig.device);
        QCOMPARE(c.probe(rig.device), before);
        QVERIFY(rig.engine.posted().isEmpty());
        // After any idle operation, both file calls on the remote device still report success.
        QVERIFY(rig.device.readProgramFromFile(1));
        QVERIFY(rig.device.writeAllProgramsToFile());
    }

    // Once the link comes up, the next edit sends the whole band with the
    // changes made while offline.
    void offlineEditsGoOutWithTheNextChange()
    {
        Rig rig(false);
        presetBand(rig.device);
        rig.device.setBandGain(1, 2, 180, 0);
        rig.device.setBandQ(1, 2, 30);
        QVERIFY(rig.engine.posted().isEmpty());
        rig.device.localDevice()->setOnline(1);
        rig.device.setBandBypass(1, 2, 1);
        // The bypass change carries the offline edits: 01 02 for the channel and band, 64 00 for
        // frequency 100, b4 00 for gain 180, 1e for Q 30, and flags 10 for bypass.
        compareSent(rig.engine.posted(), {msg(CMD_EQ_BAND, "01026400b4001e10", 0, 200, 2)});
    }

    void noEngineNoPost()
    {
        // No setProtocol call, so the device has no engine; the sends must not crash or change the
        // link state.
        CRemoteDevice device;
        device.localDevice()->setOnline(1);
        device.sendConnect();
        device.setMusicParam(1, 2); // released, not leaked (checked under ASan)
        QCOMPARE(device.isOnline(), 1);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the QObject class is
// declared in this file.
QTEST_GUILESS_MAIN(TestRemoteDeviceSend)
#include "test_remotedevice_send.moc"
