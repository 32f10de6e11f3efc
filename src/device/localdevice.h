/*
 * Declares the model's full IDEVICE surface, grouped by area, and the state behind it: fixed-size
 * byte arrays for the unit blocks, one OutputChannelRecord per EQ channel, a PC-side program store
 * and a program file handle. Observers live in a list of address-plus-id entries under their own
 * mutex, separate from the state mutex that guards the rest. Private helpers test channel, band,
 * program and chunk indexes against half-open ranges. The storeField and storeLinked templates
 * write one record field through a member pointer.
 */
#pragma once

#include "device/idevice.h"

#include <QList>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

// The PC-side parameter model: holds every value in memory, applies the clamps
// and defaults, keeps the observer list and broadcasts refresh codes. It never
// talks to the unit.
//
// Threads: the protocol workers write the model and broadcast while the GUI
// thread reads it, ticks and registers pages. All state is guarded by one
// recursive mutex (the link, busy, request-pending and reply values are
// atomics). A broadcast on a worker thread holds the observer lock for its
// whole walk, so a page unregistering in its destructor waits for that walk;
// a broadcast on the GUI thread walks a copy and skips entries removed
// meanwhile, since GUI broadcasts re-enter. No lock is held while observers
// run on the GUI thread, and the state mutex is never held while observers run.
class CLocalDevice : public IDEVICE
{
public:
    CLocalDevice();
    ~CLocalDevice() override;

    // The mutex and atomic members could not be copied in any case, and pages register with the
    // address of one model.
    CLocalDevice(const CLocalDevice &) = delete;
    CLocalDevice &operator=(const CLocalDevice &) = delete;

    // --- Observers and tick
    void addDispWidget(IDISPWIDGET *widget) override;
    // Removes the first entry for that address only; false when none matches.
    bool removeDispWidget(IDISPWIDGET *widget) override;
    // Both broadcast methods share one walk; a page added during a broadcast is first called on
    // the next one.
    void broadcastRefresh(int cmd, int arg1, int arg2) override;
    void broadcastTimeOut() override;
    void searchFinished(int result) override;
    void setCommStatus(ICommStatus *status) override;
    // The watch may be null. It is stored atomically and read by setUiBusy without the state
    // mutex.
    void setBusyWatch(IBusyWatch *watch) override;

    // --- Input section
    void setTestGain(int value) override;
    // No-op in this model; getInputGain and getInputSpare answer 0 for every input.
    void setInputGain(int input, int value) override;
    // Any positive value is stored as 1.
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
    // The password is ignored; only the type is stored.
    void setLockState(quint8 type, int password) override;
    void setUnitNumber(quint8 n) override;
    void setOutSelectFlag(quint8 v) override;
    // Also resets the current band to 0, then broadcasts REFRESH_CHANNEL with ch as arg1 after the
    // state lock is released.
    void setCurrentChannel(int ch) override;
    // Broadcasts REFRESH_BAND with both arguments 0; setCurrentGeqBand, by contrast, broadcasts
    // nothing.
    void setCurrentBand(quint8 band) override;
    void setCurrentGeqBand(quint8 band) override;
    void setLink(quint8 on) override;
    void setDelayUnit(quint8 unit) override;
    // a and b are ignored; on collapses to 1 when positive, as in setInputLink.
    void setEditBlocked(int on, int a, int b) override;
    void setEditOverride(quint8 v) override;
    // Reads the atomic online value without the state mutex.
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
    // Guarded by the state mutex; decCounter sets it to 0 instead of decrementing when it is 1 or
    // 0.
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
    // Notifies the busy watch only when busyHoldsInput gives a different answer for the new value
    // than for the old one.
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
    // Partner of ch under the current link mode, or -1. For example, mode 0 maps 1 to 3 and mode 1
    // maps 4 to 1. In mode 0, channels 4 and 5 have no partner, and a channel out of range also
    // gives -1.
    int linkedChannel(int ch) override;
    void closeLink() override;

    // --- The model's own operations
    virtual void clearUnitStateByte(int i);
    virtual void resetChannel(int ch);
    // Restores the disconnected link values under the state mutex without broadcasting.
    virtual void resetLinkState();
    virtual void storeProgramName(int prog);
    virtual void loadProgramName(int prog);
    virtual void setProgramValid(int prog, int valid);
    virtual void packProgramFlags(int prog, int x);
    virtual void unpackProgramFlags(int prog, int x);
    virtual void packChannel(int prog, int ch);
    virtual void unpackChannel(int prog, int ch);
    virtual bool writeChunk(int prog, int chunk);
    virtual bool readChunk(int prog, int chunk);

    // Number of registered observer entries (a page registered twice counts twice).
    int observerCount() const;

private:
    // One registration: the page's address plus an id unique to it, so a reused address is never
    // mistaken for an old entry.
    struct ObserverEntry
    {
        IDISPWIDGET *widget;
        quint64 id;
    };

    // True on the thread of the QCoreApplication, and also when no application object exists.
    static bool onGuiThread();
    // Checks by id, not address, under the observer lock.
    bool isRegistered(quint64 id) const;
    // Copy of the list taken under the observer lock.
    std::vector<ObserverEntry> observerSnapshot() const;
    // Calls call for each snapshot entry that is still registered; holds the observer lock for the
    // whole walk only off the GUI thread.
    template <typename Call>
    void walk(Call call);
    // These validators accept 0 up to count minus 1; a negative index or the count itself fails.
    static bool validChannel(int ch) { return ch >= 0 && ch < EQ_CHANNEL_COUNT; }
    static bool validBand(int band) { return band >= 0 && band < EQ_BAND_COUNT; }
    static bool validStoreProgram(int prog) { return prog >= 0 && prog < PROGRAM_STORE_COUNT; }
    static bool validChunk(int chunk) { return chunk >= 0 && chunk < PROGRAM_CHUNK_COUNT; }
    static int clampBandFreq(int ch, int type, int index);
    static int programInfoRow(int prog);
    // Moves chunks 0 to 25 of programs first..last through chunkOp, in order,
    // stopping at the first chunk that fails.
    bool transferPrograms(int first, int last, bool (CLocalDevice::*chunkOp)(int, int));

    // Stores v in one field of channel ch (ignored for a channel out of range).
    template <typename Field, typename Value>
    void storeField(int ch, Field OutputChannelRecord::*field, Value v);
    // Stores v in ch and, while linked, in the partner channel.
    template <typename Field, typename Value>
    void storeLinked(int ch, Field OutputChannelRecord::*field, Value v);
    void applyGainLimitsLocked();
    // Takes no lock itself; linkedChannel wraps it with the state mutex.
    int linkedChannelLocked(int ch) const;

    // Recursive because a worker walk holds it while isRegistered and observerSnapshot lock it
    // again, and handlers on that thread may add or remove pages; mutable so the const readers can
    // lock it.
    mutable std::recursive_mutex m_observerMutex;
    QList<ObserverEntry> m_observers;
    // Starts at 1 and only grows under the observer lock, so ids are never reused.
    quint64 m_nextObserverId = 1;

    // Guards the non-atomic model state below. Setters hold it only around the store and release
    // it before any broadcast.
    mutable std::recursive_mutex m_mutex;

    // Read and written without the state mutex.
    std::atomic<quint8> m_replyReceived{0};
    quint8 m_statusRecord[STATUS_RECORD_SIZE] = {};
    quint8 m_lastProgramImage[PROGRAM_IMAGE_SIZE] = {};
    quint8 m_language = 0;
    quint8 m_programParts[UNIT_PROGRAM_COUNT][PROGRAM_PART_COUNT][PROGRAM_PART_SIZE] = {};
    quint8 m_spareEntries[SPARE_ENTRY_COUNT][SPARE_ENTRY_STRIDE] = {};
    OutputChannelRecord m_channels[EQ_CHANNEL_COUNT];
    quint8 m_deviceSetup[DEVICE_SETUP_AREA_SIZE] = {};
    quint8 m_irCodes[IR_CODE_AREA_SIZE] = {};
    quint8 m_rs232Codes[RS232_CODE_TABLE_SIZE] = {};
    quint8 m_unitState[UNIT_STATE_SIZE] = {};
    quint8 m_programInfo[PROGRAM_INFO_ROWS][PROGRAM_INFO_ROW_SIZE] = {};
    // Changed by setCounter, incCounter and decCounter under the state mutex. decCounter compares
    // it as unsigned when testing for 1 or less.
    int m_counter = 0;
    // Atomic, so setOnline and isOnline do not lock.
    std::atomic<quint8> m_online{0};
    quint8 m_lockState = 0;
    // resetLinkState sets this and m_outSelectFlag to 1; before that first reset both hold 0.
    quint8 m_unitNumber = 0;
    quint8 m_outSelectFlag = 0;
    quint8 m_currentChannel = 0;
    quint8 m_currentBand = 0;
    quint8 m_currentGeqBand = 0;
    quint8 m_link = 0;
    // Selects the partner table in linkedChannelLocked. Only 0 and 1 have tables; any other value
    // leaves every channel unpaired.
    quint8 m_linkMode = 0;
    quint8 m_delayUnit = 0;
    // Holds 1 for any positive setting.
    quint8 m_inputLink = 0;
    quint8 m_editBlocked = 0;
    quint8 m_editOverride = 0;
    // Exchanged atomically by setUiBusy, so the old value used in the held/released comparison is
    // the one actually replaced.
    std::atomic<int> m_uiBusy{0};
    // May stay null; setUiBusy then changes the busy value without notifying anyone.
    std::atomic<IBusyWatch *> m_busyWatch{nullptr};
    std::atomic<quint8> m_requestPending{0};
    ProgramName m_currentProgramName{};
    ProgramRecord m_programs[PROGRAM_STORE_COUNT];
    std::FILE *m_programFile = nullptr;
    quint8 m_spareFlag = 0;
    // Slot N-1 backs setInitVolN and getInitVolN, for N from 1 to 6.
    quint8 m_initVolumes[6] = {};
};
