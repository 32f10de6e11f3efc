/*
 * Declares IDEVICE, the abstract interface over the unit's parameters, together with
 * busyHoldsInput, the busy test that input watching uses. Every member is pure virtual, so each
 * implementation must define all of them. Channel, band and block types passed by value or
 * reference come from eqmodel.h, programstore.h and unitblocks.h. CDeviceSearcher calls
 * searchFinished and reads getLanguage to pick its texts.
 */
#pragma once

#include "device/eqmodel.h"
#include "device/programstore.h"
#include "device/unitblocks.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// These types appear only as pointers here, so forward declarations are enough. Code that calls
// their members must include their own headers.
class IDISPWIDGET;
class ICommStatus;
class IBusyWatch;

// Whether a busy value holds mouse input off: above 2, compared unsigned, so
// a negative value counts as a large one.
inline bool busyHoldsInput(int uiBusy) { return static_cast<unsigned>(uiBusy) > 2u; }

// The one interface through which the pages read and change the unit's
// parameters. CLocalDevice is the PC-side model; CRemoteDevice stores through
// its model and sends to the unit.
//
// Conventions: ch is an EQ channel (0 microphone, 1 music, 2 subwoofer,
// 3 centre, 4 effect, 5 an extra record); a quint8 parameter is stored as one
// byte (wider arguments are cut to their low byte); getters never talk to the
// unit. A set form is stored and sent, the matching load form only stored.
class IDEVICE
{
public:
    // A virtual destructor makes deleting an implementation through an IDEVICE pointer run that
    // implementation's destructor.
    virtual ~IDEVICE() = default;

    // --- Observers and tick
    virtual void addDispWidget(IDISPWIDGET *widget) = 0;
    virtual bool removeDispWidget(IDISPWIDGET *widget) = 0;
    virtual void broadcastRefresh(int cmd, int arg1, int arg2) = 0;
    virtual void broadcastTimeOut() = 0;
    // CDeviceSearcher passes 1 both when a probe is answered and when no port answers, so the
    // argument does not tell the outcome.
    virtual void searchFinished(int result) = 0;
    // The sink follows ICommStatus: it is not owned here, and its text may arrive from the
    // searcher's worker thread.
    virtual void setCommStatus(ICommStatus *status) = 0;
    // Hears every change of the busy value between holding input and not.
    virtual void setBusyWatch(IBusyWatch *watch) = 0;

    // --- Input section
    virtual void setTestGain(int value) = 0;
    virtual void setInputGain(int input, int value) = 0;
    virtual void setInputLink(int on) = 0;
    virtual void setInputSpare(int input, int value) = 0;
    virtual int getInputGain(int input) = 0;
    virtual quint8 getInputLink() = 0;
    virtual int getInputSpare(int input) = 0;

    // --- Output fields of a channel record, unit state, program information
    virtual void setOutSource(int ch, quint8 v) = 0;
    virtual void setOutChName(int ch, quint8 v) = 0;
    virtual void setOutGain(int ch, quint8 v) = 0;
    virtual void setOutMute(int ch, quint8 v) = 0;
    virtual void setOutPhase(int ch, quint8 v) = 0;
    // Takes an int rather than a quint8, to match the record's 32-bit outDelay field.
    virtual void setOutDelay(int ch, int v) = 0;
    virtual void setUnitStateByte(int i, quint8 v) = 0;
    virtual void setProgramInfoByte(int prog, int i, quint8 v) = 0;
    virtual quint8 getProgramInfoByte(int prog, int i) = 0;
    virtual int getOutSource(int ch) = 0;
    virtual int getOutChName(int ch) = 0;
    virtual int getOutGain(int ch) = 0;
    virtual int getOutMute(int ch) = 0;
    virtual int getOutPhase(int ch) = 0;
    virtual int getOutDelay(int ch) = 0;
    virtual int getUnitStateByte(int i) = 0;

    // --- Crossover filters
    virtual void setHPFFreq(int ch, int index) = 0;
    virtual void setHPFType(int ch, quint8 type) = 0;
    virtual void setLPFFreq(int ch, int index) = 0;
    virtual void setLPFType(int ch, quint8 type) = 0;
    virtual void loadHPFFreq(int ch, int index) = 0;
    virtual void loadHPFType(int ch, quint8 type) = 0;
    virtual void loadLPFFreq(int ch, int index) = 0;
    virtual void loadLPFType(int ch, quint8 type) = 0;
    virtual int getHPFFreq(int ch) = 0;
    virtual int getHPFType(int ch) = 0;
    virtual int getLPFFreq(int ch) = 0;
    virtual int getLPFType(int ch) = 0;

    // --- Equaliser bands
    virtual int setBandFreq(int ch, int band, int index) = 0;
    // Gains are codes where 150 is 0 dB and each step is 0.1 dB. For example, 180 is +3 dB and
    // GAIN_CODE_MAX, 270, is +12 dB.
    virtual void setBandGain(int ch, int band, int gain, quint8 isGeq) = 0;
    virtual void loadBandGain(int ch, int band, int gain, quint8 isGeq) = 0;
    virtual void loadGeqGain(int ch, int band, int gain) = 0;
    virtual void setGeqGain(int ch, int band, int gain) = 0;
    virtual void loadGeqGainNotify(int ch, int band, int gain) = 0;
    // Q is an index up to BAND_Q_MAX, 39; the default indexes per channel are in PeqDefaultQ.
    virtual void setBandQ(int ch, int band, quint8 q) = 0;
    virtual void setBandType(int ch, int band, int type) = 0;
    virtual void setBandBypass(int ch, int band, quint8 on) = 0;
    // freq is a frequency index, where 238 is 1000 Hz and 394, the maximum, is 20200 Hz.
    virtual void loadBand(int ch, int band, int freq, int gain, quint8 q) = 0;
    virtual int getBandFreq(int ch, int band) = 0;
    virtual int getBandGain(int ch, int band) = 0;
    virtual int getBandQ(int ch, int band) = 0;
    virtual int getBandType(int ch, int band) = 0;
    virtual int getBandBypass(int ch, int band) = 0;
    virtual int getGeqGain(int ch, int band) = 0;
    // 0 means PEQ and 1 means GEQ, matching OutputChannelRecord::eqMode.
    virtual quint8 getEqMode(int ch) = 0;
    virtual void loadEqMode(int ch, quint8 mode) = 0;
    virtual quint8 getEqBypass(int ch) = 0;
    virtual void loadEqBypass(int ch, quint8 on) = 0;
    virtual void resetChannelEq(int ch) = 0;
    virtual void setLimitThr(int ch, quint8 v) = 0;
    virtual void setLimitAtt(int ch, quint8 v) = 0;
    virtual void setLimitHold(int ch, quint8 v) = 0;
    virtual void setLimitRel(int ch, quint8 v) = 0;
    virtual int getLimitThr(int ch) = 0;
    virtual int getLimitAtt(int ch) = 0;
    virtual int getLimitHold(int ch) = 0;
    virtual int getLimitRel(int ch) = 0;

    // --- Link and selection state
    virtual void setOnline(quint8 state) = 0;
    virtual void setLockState(quint8 type, int password) = 0;
    virtual void setUnitNumber(quint8 n) = 0;
    virtual void setOutSelectFlag(quint8 v) = 0;
    virtual void setCurrentChannel(int ch) = 0;
    virtual void setCurrentBand(quint8 band) = 0;
    virtual void setCurrentGeqBand(quint8 band) = 0;
    virtual void setLink(quint8 on) = 0;
    virtual void setDelayUnit(quint8 unit) = 0;
    virtual void setEditBlocked(int on, int a, int b) = 0;
    virtual void setEditOverride(quint8 v) = 0;
    // Returns an int, although setOnline takes a quint8.
    virtual int isOnline() = 0;
    virtual int getLockState() = 0;
    virtual int getUnitNumber() = 0;
    virtual int getOutSelectFlag() = 0;
    virtual int getCurrentChannel() = 0;
    virtual int getCurrentBand() = 0;
    virtual int getCurrentGeqBand() = 0;
    virtual int getLink() = 0;
    virtual int getDelayUnit() = 0;
    virtual int isEditBlocked() = 0;
    virtual int getEditOverride() = 0;

    // --- PC-side program store
    virtual void setProgramName(int prog, const ProgramName &name) = 0;
    virtual void getProgramName(int prog, ProgramName &out) = 0;
    virtual bool isProgramValid(int prog) = 0;
    virtual void saveProgram(int prog, const ProgramName &name) = 0;
    virtual void loadProgram(int prog) = 0;
    virtual void deleteProgram(int prog) = 0;
    virtual void refreshProgramList() = 0;
    virtual void reservedProgramOp(int a, int b, int c) = 0;
    virtual bool openProgramFile(const QString &path, int mode) = 0;
    virtual void closeProgramFile() = 0;
    virtual bool readProgramFromFile(int prog) = 0;
    virtual bool writeProgramToFile(int prog) = 0;
    virtual bool readAllProgramsFromFile() = 0;
    virtual bool writeAllProgramsToFile() = 0;
    virtual void getProgramChunk(int prog, int chunk, ProgramChunk &out) = 0;
    virtual void setProgramChunk(int prog, int chunk, const ProgramChunk &in) = 0;
    virtual void reservedOpA(int a) = 0;
    virtual void reservedOpB(int a) = 0;

    // --- Packed bands
    virtual void setBandPacked(quint8 ch, quint8 band, PackedBand packed) = 0;
    virtual void loadBandPacked(quint8 ch, quint8 band, PackedBand packed) = 0;
    virtual PackedBand getBandPacked(quint8 ch, quint8 band) = 0;

    // --- Protocol operations (sent by the remote device; nothing in the model)
    virtual void sendProbe() = 0;
    virtual void sendConnect() = 0;
    virtual void sendDisconnect() = 0;
    virtual void sendLock(const LockBytes &record) = 0;
    virtual void sendLogoPart(int part, const LogoPartData &data) = 0;
    virtual void sendBlock20(const Block20Data &data) = 0;
    virtual void requestUnitState() = 0;
    virtual void sendBand(int ch, int band, PackedBand packed) = 0;
    virtual void sendGeqGain(int ch, int band, int gain) = 0;
    virtual void setEqState(int kind, int ch, quint8 value) = 0;

    // --- Channel parameters and parameter groups (sent only)
    virtual void setCompOn(quint8 ch, quint8 v) = 0;
    virtual void sendChParam41(quint8 ch, quint8 v) = 0;
    virtual void sendChParam42(quint8 ch, quint8 v) = 0;
    virtual void setCompThreshold(quint8 ch, quint8 v) = 0;
    virtual void setCompRatio(quint8 ch, quint8 v) = 0;
    virtual void sendChParam45(quint8 ch, quint8 v) = 0;
    virtual void sendChParam46(quint8 ch, quint8 v) = 0;
    virtual void sendChParam48(quint8 ch, quint8 v) = 0;
    virtual void sendChParam49(quint8 ch, quint8 v) = 0;
    virtual void sendChParam50(quint8 ch, quint8 v) = 0;
    virtual void sendChParam51(quint8 ch, quint8 v) = 0;
    virtual void sendChParam52(quint8 ch, quint8 v) = 0;
    virtual void setMikeParam(quint8 index, quint8 v) = 0;
    virtual void requestStatusExt() = 0;
    virtual void setMusicParam(quint8 index, quint8 v) = 0;
    virtual void setMainParam(quint8 index, quint8 v) = 0;
    virtual void setSurroundParam(quint8 index, quint8 v) = 0;
    virtual void setSubParam(quint8 index, quint8 v) = 0;
    virtual void setCenterParam(quint8 index, quint8 v) = 0;
    virtual void sendRaw(quint8 cmd, int len, const quint8 *data) = 0;
    virtual void setCinemaParam(quint8 index, quint8 v) = 0;

    // --- Unit blocks
    virtual void setDeviceSetupByte(quint8 index, quint8 value) = 0;
    virtual void setDeviceSetupBlock(const DeviceSetupData &block) = 0;
    virtual void loadDeviceSetupByte(quint8 index, quint8 value) = 0;
    virtual void applyGainLimit(quint8 kind, quint8 limit) = 0;
    virtual void applyGainLimits() = 0;
    virtual quint8 getDeviceSetupByte(quint8 index) = 0;
    virtual void requestDeviceSetup() = 0;
    // CodeTables::irStart and rs232Start build starting tables of these types, and irClashes and
    // rs232Clashes check the tables' bytes for shared codes before they are sent.
    virtual void setIrCodeTable(const IrCodeTable &table) = 0;
    virtual void requestIrCodeTable() = 0;
    virtual void setRs232CodeTable(const Rs232CodeTable &table) = 0;
    virtual void requestRs232CodeTable() = 0;
    virtual void requestBlock15() = 0;

    // --- Programs in the unit (sent only)
    virtual void writeUnitProgramPart(int prog, int part, const ProgramPartData &data) = 0;
    virtual void requestUnitProgram(int prog, int unused) = 0;
    virtual void storeUnitProgram(int prog, const ProgramName &name) = 0;
    virtual void recallUnitProgram(int prog) = 0;
    virtual void deleteUnitProgram(int prog) = 0;
    virtual void sendBlock13(quint8 a, const Block13Data &data) = 0;
    virtual void requestUnitProgramInfo(int prog) = 0;

    // --- Bookkeeping, stores and state
    virtual quint8 getRequestPending() = 0;
    virtual void setRequestPending(quint8 v) = 0;
    virtual int getCounter() = 0;
    virtual void setCounter(int v) = 0;
    virtual void incCounter() = 0;
    virtual void decCounter() = 0;
    virtual void getSpareEntry(quint8 index, QByteArray &out) = 0;
    virtual void setSpareEntry(quint8 index, const SpareEntry &entry) = 0;
    virtual void getProgramPart(quint8 prog, quint8 part, ProgramPartData &out) = 0;
    virtual void setProgramPartByte(quint8 prog, quint8 part, quint8 i, quint8 c) = 0;
    virtual void setInitVol1(quint8 v) = 0;
    virtual void setInitVol2(quint8 v) = 0;
    virtual void setInitVol3(quint8 v) = 0;
    virtual void setInitVol4(quint8 v) = 0;
    virtual void setInitVol5(quint8 v) = 0;
    virtual void setInitVol6(quint8 v) = 0;
    // The value holds input off when busyHoldsInput is true. Example: 3 holds input and 2 does
    // not, while -1 becomes a large unsigned value and holds it.
    virtual int getUiBusy() = 0;
    // A change that crosses the busyHoldsInput threshold is reported to the IBusyWatch on the
    // thread that calls this.
    virtual void setUiBusy(int v) = 0;
    virtual quint8 getReplyReceived() = 0;
    virtual void setReplyReceived(quint8 v) = 0;
    virtual quint8 getInitVol1() = 0;
    virtual quint8 getInitVol2() = 0;
    virtual quint8 getInitVol3() = 0;
    virtual quint8 getInitVol4() = 0;
    // getInitVol6 is declared before getInitVol5. Declaration order fixes the virtual table
    // layout, so reordering these means rebuilding both implementations and callers.
    virtual quint8 getInitVol6() = 0;
    virtual quint8 getInitVol5() = 0;
    virtual DeviceSetupBlock getDeviceSetupBlock() = 0;
    // Returns an IrCodeArea, not the IrCodeTable that setIrCodeTable takes.
    virtual IrCodeArea getIrCodeTable() = 0;
    virtual Rs232CodeTable getRs232CodeTable() = 0;
    virtual void setLanguage(quint8 lang) = 0;
    // CDeviceSearcher shows English texts for 0 and Chinese texts for any other value.
    virtual quint8 getLanguage() = 0;
    virtual ProgramImageBytes getLastProgramImage(int unused) = 0;
    virtual StatusRecord getStatusRecord() = 0;
    virtual void setStatusValue(quint8 i, quint8 v) = 0;
    virtual void setTestOnline(int on) = 0;
    virtual void resetDefaults() = 0;
    virtual void copyChannel(int src, int dst) = 0;
    virtual void reservedOpC() = 0;
    virtual void setSpareFlag(quint8 v) = 0;
    virtual quint8 getSpareFlag() = 0;
    virtual int linkedChannel(int ch) = 0;
    // The log-off when the program closes: sent ahead of every request still
    // waiting for the line, which is dropped.
    virtual void closeLink() = 0;
};
