#pragma once

#include "device/idevice.h"
#include "device/iprotocol.h"

#include <atomic>

class CLocalDevice;
struct ProtocolMessage;

// The IDEVICE that the pages call: stores through its own CLocalDevice and,
// while the link is online, sends the matching command to the unit through
// the main protocol engine. As that engine's listener it applies the replies
// to the model (remotedevice_reply.cpp).
//
// Every sender builds one ProtocolMessage and returns at once; nothing waits
// for the line. Only probe, connect and disconnect (and closeLink) are sent
// while offline, and only the disconnect while the program is closing. The link state is written only by the reply handling, on the
// local model: setOnline() here does nothing.
class CRemoteDevice : public IDEVICE, public IProtocolEvent
{
public:
    CRemoteDevice();
    ~CRemoteDevice() override;

    CRemoteDevice(const CRemoteDevice &) = delete;
    CRemoteDevice &operator=(const CRemoteDevice &) = delete;

    // The engine that gets the messages; not owned. Without one nothing is
    // posted.
    void setProtocol(IPROTOCOL *engine);
    IPROTOCOL *protocol() const;
    // The model this device stores into; owned.
    CLocalDevice *localDevice() const;

    // IProtocolEvent: applies a finished message and deletes it (and every
    // message linked behind it).
    void onMessage(ProtocolMessage *message) override;

    // --- Observers and tick
    void addDispWidget(IDISPWIDGET *widget) override;
    bool removeDispWidget(IDISPWIDGET *widget) override;
    void broadcastRefresh(int cmd, int arg1, int arg2) override;
    void broadcastTimeOut() override;
    void searchFinished(int result) override;
    void setCommStatus(ICommStatus *status) override;
    void setBusyWatch(IBusyWatch *watch) override;

    // --- Input section
    void setTestGain(int value) override;
    void setInputGain(int input, int value) override;
    void setInputLink(int on) override;
    void setInputSpare(int input, int value) override;
    int getInputGain(int input) override;
    quint8 getInputLink() override;
    int getInputSpare(int input) override;

    // --- Output fields of a channel record, unit state, program information
    void setOutSource(int ch, quint8 v) override;
    void setOutChName(int ch, quint8 v) override;
    void setOutGain(int ch, quint8 v) override;
    void setOutMute(int ch, quint8 v) override;
    void setOutPhase(int ch, quint8 v) override;
    void setOutDelay(int ch, int v) override;
    void setUnitStateByte(int i, quint8 v) override;
    void setProgramInfoByte(int prog, int i, quint8 v) override;
    quint8 getProgramInfoByte(int prog, int i) override;
    int getOutSource(int ch) override;
    int getOutChName(int ch) override;
    int getOutGain(int ch) override;
    int getOutMute(int ch) override;
    int getOutPhase(int ch) override;
    int getOutDelay(int ch) override;
    int getUnitStateByte(int i) override;

    // --- Crossover filters
    void setHPFFreq(int ch, int index) override;
    void setHPFType(int ch, quint8 type) override;
    void setLPFFreq(int ch, int index) override;
    void setLPFType(int ch, quint8 type) override;
    void loadHPFFreq(int ch, int index) override;
    void loadHPFType(int ch, quint8 type) override;
    void loadLPFFreq(int ch, int index) override;
    void loadLPFType(int ch, quint8 type) override;
    int getHPFFreq(int ch) override;
    int getHPFType(int ch) override;
    int getLPFFreq(int ch) override;
    int getLPFType(int ch) override;

    // --- Equaliser bands
    int setBandFreq(int ch, int band, int index) override;
    void setBandGain(int ch, int band, int gain, quint8 isGeq) override;
    void loadBandGain(int ch, int band, int gain, quint8 isGeq) override;
    void loadGeqGain(int ch, int band, int gain) override;
    void setGeqGain(int ch, int band, int gain) override;
    void loadGeqGainNotify(int ch, int band, int gain) override;
    void setBandQ(int ch, int band, quint8 q) override;
    void setBandType(int ch, int band, int type) override;
    void setBandBypass(int ch, int band, quint8 on) override;
    void loadBand(int ch, int band, int freq, int gain, quint8 q) override;
    int getBandFreq(int ch, int band) override;
    int getBandGain(int ch, int band) override;
    int getBandQ(int ch, int band) override;
    int getBandType(int ch, int band) override;
    int getBandBypass(int ch, int band) override;
    int getGeqGain(int ch, int band) override;
    quint8 getEqMode(int ch) override;
    void loadEqMode(int ch, quint8 mode) override;
    quint8 getEqBypass(int ch) override;
    void loadEqBypass(int ch, quint8 on) override;
    void resetChannelEq(int ch) override;
    void setLimitThr(int ch, quint8 v) override;
    void setLimitAtt(int ch, quint8 v) override;
    void setLimitHold(int ch, quint8 v) override;
    void setLimitRel(int ch, quint8 v) override;
    int getLimitThr(int ch) override;
    int getLimitAtt(int ch) override;
    int getLimitHold(int ch) override;
    int getLimitRel(int ch) override;

    // --- Link and selection state
    void setOnline(quint8 state) override;
    void setLockState(quint8 type, int password) override;
    void setUnitNumber(quint8 n) override;
    void setOutSelectFlag(quint8 v) override;
    void setCurrentChannel(int ch) override;
    void setCurrentBand(quint8 band) override;
    void setCurrentGeqBand(quint8 band) override;
    void setLink(quint8 on) override;
    void setDelayUnit(quint8 unit) override;
    void setEditBlocked(int on, int a, int b) override;
    void setEditOverride(quint8 v) override;
    int isOnline() override;
    int getLockState() override;
    int getUnitNumber() override;
    int getOutSelectFlag() override;
    int getCurrentChannel() override;
    int getCurrentBand() override;
    int getCurrentGeqBand() override;
    int getLink() override;
    int getDelayUnit() override;
    int isEditBlocked() override;
    int getEditOverride() override;

    // --- PC-side program store
    void setProgramName(int prog, const ProgramName &name) override;
    void getProgramName(int prog, ProgramName &out) override;
    bool isProgramValid(int prog) override;
    void saveProgram(int prog, const ProgramName &name) override;
    void loadProgram(int prog) override;
    void deleteProgram(int prog) override;
    void refreshProgramList() override;
    void reservedProgramOp(int a, int b, int c) override;
    bool openProgramFile(const QString &path, int mode) override;
    void closeProgramFile() override;
    bool readProgramFromFile(int prog) override;
    bool writeProgramToFile(int prog) override;
    bool readAllProgramsFromFile() override;
    bool writeAllProgramsToFile() override;
    void getProgramChunk(int prog, int chunk, ProgramChunk &out) override;
    void setProgramChunk(int prog, int chunk, const ProgramChunk &in) override;
    void reservedOpA(int a) override;
    void reservedOpB(int a) override;

    // --- Packed bands
    void setBandPacked(quint8 ch, quint8 band, PackedBand packed) override;
    void loadBandPacked(quint8 ch, quint8 band, PackedBand packed) override;
    PackedBand getBandPacked(quint8 ch, quint8 band) override;

    // --- Protocol operations (sent by the remote device; nothing in the model)
    void sendProbe() override;
    void sendConnect() override;
    void sendDisconnect() override;
    void sendLock(const LockBytes &record) override;
    void sendLogoPart(int part, const LogoPartData &data) override;
    void sendBlock20(const Block20Data &data) override;
    void requestUnitState() override;
    void sendBand(int ch, int band, PackedBand packed) override;
    void sendGeqGain(int ch, int band, int gain) override;
    void setEqState(int kind, int ch, quint8 value) override;

    // --- Channel parameters and parameter groups (sent only)
    void setCompOn(quint8 ch, quint8 v) override;
    void sendChParam41(quint8 ch, quint8 v) override;
    void sendChParam42(quint8 ch, quint8 v) override;
    void setCompThreshold(quint8 ch, quint8 v) override;
    void setCompRatio(quint8 ch, quint8 v) override;
    void sendChParam45(quint8 ch, quint8 v) override;
    void sendChParam46(quint8 ch, quint8 v) override;
    void sendChParam48(quint8 ch, quint8 v) override;
    void sendChParam49(quint8 ch, quint8 v) override;
    void sendChParam50(quint8 ch, quint8 v) override;
    void sendChParam51(quint8 ch, quint8 v) override;
    void sendChParam52(quint8 ch, quint8 v) override;
    void setMikeParam(quint8 index, quint8 v) override;
    void requestStatusExt() override;
    void setMusicParam(quint8 index, quint8 v) override;
    void setMainParam(quint8 index, quint8 v) override;
    void setSurroundParam(quint8 index, quint8 v) override;
    void setSubParam(quint8 index, quint8 v) override;
    void setCenterParam(quint8 index, quint8 v) override;
    void sendRaw(quint8 cmd, int len, const quint8 *data) override;
    void setCinemaParam(quint8 index, quint8 v) override;

    // --- Unit blocks
    void setDeviceSetupByte(quint8 index, quint8 value) override;
    void setDeviceSetupBlock(const DeviceSetupData &block) override;
    void loadDeviceSetupByte(quint8 index, quint8 value) override;
    void applyGainLimit(quint8 kind, quint8 limit) override;
    void applyGainLimits() override;
    quint8 getDeviceSetupByte(quint8 index) override;
    void requestDeviceSetup() override;
    void setIrCodeTable(const IrCodeTable &table) override;
    void requestIrCodeTable() override;
    void setRs232CodeTable(const Rs232CodeTable &table) override;
    void requestRs232CodeTable() override;
    void requestBlock15() override;

    // --- Programs in the unit (sent only)
    void writeUnitProgramPart(int prog, int part, const ProgramPartData &data) override;
    void requestUnitProgram(int prog, int unused) override;
    void storeUnitProgram(int prog, const ProgramName &name) override;
    void recallUnitProgram(int prog) override;
    void deleteUnitProgram(int prog) override;
    void sendBlock13(quint8 a, const Block13Data &data) override;
    void requestUnitProgramInfo(int prog) override;

    // --- Bookkeeping, stores and state
    quint8 getRequestPending() override;
    void setRequestPending(quint8 v) override;
    int getCounter() override;
    void setCounter(int v) override;
    void incCounter() override;
    void decCounter() override;
    void getSpareEntry(quint8 index, QByteArray &out) override;
    void setSpareEntry(quint8 index, const SpareEntry &entry) override;
    void getProgramPart(quint8 prog, quint8 part, ProgramPartData &out) override;
    void setProgramPartByte(quint8 prog, quint8 part, quint8 i, quint8 c) override;
    void setInitVol1(quint8 v) override;
    void setInitVol2(quint8 v) override;
    void setInitVol3(quint8 v) override;
    void setInitVol4(quint8 v) override;
    void setInitVol5(quint8 v) override;
    void setInitVol6(quint8 v) override;
    int getUiBusy() override;
    void setUiBusy(int v) override;
    quint8 getReplyReceived() override;
    void setReplyReceived(quint8 v) override;
    quint8 getInitVol1() override;
    quint8 getInitVol2() override;
    quint8 getInitVol3() override;
    quint8 getInitVol4() override;
    quint8 getInitVol6() override;
    quint8 getInitVol5() override;
    DeviceSetupBlock getDeviceSetupBlock() override;
    IrCodeArea getIrCodeTable() override;
    Rs232CodeTable getRs232CodeTable() override;
    void setLanguage(quint8 lang) override;
    quint8 getLanguage() override;
    ProgramImageBytes getLastProgramImage(int unused) override;
    StatusRecord getStatusRecord() override;
    void setStatusValue(quint8 i, quint8 v) override;
    void setTestOnline(int on) override;
    void resetDefaults() override;
    void copyChannel(int src, int dst) override;
    void reservedOpC() override;
    void setSpareFlag(quint8 v) override;
    quint8 getSpareFlag() override;
    int linkedChannel(int ch) override;
    void closeLink() override;

    // --- Own operations for the response graph: store and broadcast only.
    virtual void setLocalHPFFreq(int ch, int index);
    virtual void setLocalHPFType(int ch, int type);
    virtual void setLocalLPFFreq(int ch, int index);
    virtual void setLocalLPFType(int ch, int type);
    // Send the band as the model holds it; the further arguments are unused.
    virtual void resendBandA(int ch, int band, int x);
    virtual void resendBandB(int ch, int band, int x);
    virtual void resendBandC(int ch, int band, int f, int g, int q);

private:
    // Online: only while online. Always: online or not. AheadOfQueue: online
    // or not, after the engine dropped every message still waiting.
    enum class Gate { Online, Always, AheadOfQueue };

    // Builds one message and posts it; Gate::Online stops while offline.
    // While the program is closing only the disconnect is posted.
    void post(quint8 cmd, const quint8 *payload, int len, int replyLen, int timeoutMs,
              int attempts, Gate gate = Gate::Online, int unitNo = -1);
    // The crossover message of one channel: a list position as one byte, the
    // subwoofer's frequency index as a word followed by its slope type.
    void sendCrossover(int ch, bool lowPass, int index, int type);
    // Sends the band as the model holds it after a change.
    void sendStoredBand(int ch, int band);
    void showText(const QString &text);
    void showDots();
    // A message the full queue refused never reaches the unit: a transfer
    // says so as a failed one would.
    void reportRefused(quint8 cmd);
    bool chineseTexts();

    std::atomic<ICommStatus *> m_status{nullptr};
    quint8 m_dots = 0;              // touched only by the reply handling
    CLocalDevice *m_local = nullptr;
    std::atomic<IPROTOCOL *> m_engine{nullptr};
};
