/*
 * CRemoteDevice serves the device interface by keeping every value in an owned CLocalDevice model
 * and sending edits to the unit as protocol messages. Getters and load* calls only forward to the
 * model; most set* calls that reach the unit first change the model, then build a byte payload and
 * hand it to post(). post() filters by gate and closing state, fills a zero-initialised
 * ProtocolMessage and passes ownership to the engine set with setProtocol(). Replies are not
 * handled here: the block writers only send, and the model learns the unit's copies when a read's
 * reply arrives elsewhere. Several setters have empty bodies and change nothing.
 */
#include "device/remotedevice.h"

#include "device/localdevice.h"
#include "device/protocolmessage.h"
#include "device/setupblock.h"
#include "device/closing.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <iterator>

namespace {

// Exchange settings shared by most commands.
constexpr int kShortMs = 100;
// Time-outs in milliseconds, passed as timeoutMs; the engine turns them into reply polls of max(1,
// floor(2t/3) - 5) passes of 2 ms, so 100 gives 61 passes, 200 gives 128, 300 gives 195 and 500
// gives 328.
constexpr int kBandMs = 200;
constexpr int kBlockReadMs = 300;
constexpr int kBlockWriteMs = 500;

// A payload assembled in wire order; every value contributes its low byte.
class Payload
{
public:
    Payload() = default;
    // Builds a payload from a list, e.g. Payload{ch, band} gives two bytes in that order; each
    // value goes through put() and its range rules.
    Payload(std::initializer_list<int> values)
    {
        for (int v : values)
            put(v);
    }
    // Keeps only the low byte, so put(300) stores 0x2C; once 255 bytes are held, further values
    // are dropped silently and size() stays 255.
    Payload &put(int v)
    {
        if (m_len < int(sizeof m_bytes))
            m_bytes[m_len++] = quint8(v & 0xFF);
        return *this;
    }
    // Appends n bytes from p; a source longer than the space left is cut at 255 bytes in total,
    // never overrun.
    Payload &put(const quint8 *p, int n)
    {
        for (int i = 0; i < n; ++i)
            put(p[i]);
        return *this;
    }
    const quint8 *data() const { return m_bytes; }
    int size() const { return m_len; }

private:
    // 255 is the largest payload a ProtocolMessage can carry, since its len is one byte and post()
    // clamps to it.
    quint8 m_bytes[255] = {};
    int m_len = 0;
};

// Builds the CMD_EQ_BAND payload [ch, band, six packed bytes], eight bytes in all; ch and band
// contribute only their low bytes.
Payload bandPayload(int ch, int band, const PackedBand &packed)
{
    quint8 bytes[6];
    packed.toBytes(bytes);
    Payload p{ch, band};
    p.put(bytes, 6);
    return p;
}

} // namespace

// The model is allocated here and owned for the device's lifetime; the destructor deletes it.
CRemoteDevice::CRemoteDevice()
    : m_local(new CLocalDevice())
{
}

CRemoteDevice::~CRemoteDevice()
{
    delete m_local;
}

// Stored and read with atomic store()/load(); post() loads it once per message, so each message
// goes to exactly one engine or, with none set, is deleted.
void CRemoteDevice::setProtocol(IPROTOCOL *engine) { m_engine.store(engine); }
IPROTOCOL *CRemoteDevice::protocol() const { return m_engine.load(); }
CLocalDevice *CRemoteDevice::localDevice() const { return m_local; }

void CRemoteDevice::post(quint8 cmd, const quint8 *payload, int len, int replyLen, int timeoutMs,
                         int attempts, Gate gate, int unitNo)
{
    // Gate::Online drops the request while the model reports offline; Gate::Always and
    // Gate::AheadOfQueue skip this check, which is how probe, connect and log-off reach an offline
    // unit.
    if (gate == Gate::Online && m_local->isOnline() == 0)
        return;
    // An operation still unwinding from a close must not talk to the unit
    // after (or instead of) the log-off.
    if (isClosing() && cmd != CMD_DISCONNECT)
        return;
    // Value-initialised, so the checksum, parser state, failed flag and reply buffer all start at
    // zero.
    auto *m = new ProtocolMessage();
    m->cmd = cmd;
    // A negative unitNo means the model's current unit number; only the low byte is kept, and the
    // field is not transmitted.
    m->unitNo = quint8(unitNo >= 0 ? unitNo : m_local->getUnitNumber());
    // Clamping keeps memcpy inside data[256] and lets the length fit its byte: 300 becomes 255, -4
    // becomes 0 and copies nothing.
    len = std::clamp(len, 0, 255);
    m->len = quint8(len);
    if (payload && len > 0)
        std::memcpy(m->data, payload, size_t(len));
    // replyLen and attempts keep their low bytes; the largest replyLen used here is 2 +
    // PROGRAM_PART_SIZE for a program part read.
    m->replyLen = quint8(replyLen);
    m->timeoutMs = timeoutMs;
    m->attempts = quint8(attempts);
    m->queuedBySender = 1;
    m->next = nullptr;
    // From here the engine owns the message: postDroppingQueued always accepts it, while a false
    // result from post() means the engine refused (and deleted) it, which is reported.
    if (IPROTOCOL *engine = m_engine.load()) {
        if (gate == Gate::AheadOfQueue)
            engine->postDroppingQueued(m);
        else if (!engine->post(m))
            reportRefused(cmd);
    } else {
        // With no engine nothing would ever delete the message, so it is freed here.
        delete m;
    }
    // Reached for every request that passed the gate and closing checks, including one deleted for
    // lack of an engine.
    m_local->setRequestPending(100);
}

// --- Observers and tick --------------------------------------------------------

void CRemoteDevice::addDispWidget(IDISPWIDGET *widget) { m_local->addDispWidget(widget); }
// The observer, broadcast and watch calls forward to the model unchanged; the comm status pointer
// is stored with an atomic store() like the engine.
bool CRemoteDevice::removeDispWidget(IDISPWIDGET *widget) { return m_local->removeDispWidget(widget); }
void CRemoteDevice::broadcastRefresh(int cmd, int arg1, int arg2) { m_local->broadcastRefresh(cmd, arg1, arg2); }
void CRemoteDevice::broadcastTimeOut() { m_local->broadcastTimeOut(); }
void CRemoteDevice::searchFinished(int result) { m_local->searchFinished(result); }
void CRemoteDevice::setCommStatus(ICommStatus *status) { m_status.store(status); }
void CRemoteDevice::setBusyWatch(IBusyWatch *watch) { m_local->setBusyWatch(watch); }

// --- Input section ---------------------------------------------------------------

void CRemoteDevice::setTestGain(int) {}
// The input gain and link setters have empty bodies: neither the model nor the unit changes, while
// the getters below still answer from the model.
void CRemoteDevice::setInputGain(int, int) {}
void CRemoteDevice::setInputLink(int) {}
void CRemoteDevice::setInputSpare(int input, int value) { m_local->setInputSpare(input, value); }
int CRemoteDevice::getInputGain(int input) { return m_local->getInputGain(input); }
quint8 CRemoteDevice::getInputLink() { return m_local->getInputLink(); }
int CRemoteDevice::getInputSpare(int input) { return m_local->getInputSpare(input); }

// --- Output fields, unit state, program information ------------------------------

void CRemoteDevice::setOutSource(int, quint8) {}
// The output field setters have empty bodies; only the unit state and program information bytes
// reach the model.
void CRemoteDevice::setOutChName(int, quint8) {}
void CRemoteDevice::setOutGain(int, quint8) {}
void CRemoteDevice::setOutMute(int, quint8) {}
void CRemoteDevice::setOutPhase(int, quint8) {}
void CRemoteDevice::setOutDelay(int, int) {}
void CRemoteDevice::setUnitStateByte(int i, quint8 v) { m_local->setUnitStateByte(i, v); }
void CRemoteDevice::setProgramInfoByte(int prog, int i, quint8 v) { m_local->setProgramInfoByte(prog, i, v); }
quint8 CRemoteDevice::getProgramInfoByte(int prog, int i) { return m_local->getProgramInfoByte(prog, i); }
int CRemoteDevice::getOutSource(int ch) { return m_local->getOutSource(ch); }
int CRemoteDevice::getOutChName(int ch) { return m_local->getOutChName(ch); }
int CRemoteDevice::getOutGain(int ch) { return m_local->getOutGain(ch); }
int CRemoteDevice::getOutMute(int ch) { return m_local->getOutMute(ch); }
int CRemoteDevice::getOutPhase(int ch) { return m_local->getOutPhase(ch); }
int CRemoteDevice::getOutDelay(int ch) { return m_local->getOutDelay(ch); }
int CRemoteDevice::getUnitStateByte(int i) { return m_local->getUnitStateByte(i); }

// --- Crossover filters -------------------------------------------------------------
// Channels 0, 1, 3 and 4 send a list position as one byte through their
// parameter group; the subwoofer sends its frequency index as a word together
// with the slope type, so frequency and type travel in one four-byte message.

namespace {

// Parameter group and the group indices of the high-pass and low-pass value,
// per EQ channel 0..4.
struct CrossoverRoute {
    // Group command that carries this channel's filter values.
    quint8 cmd;
    // Payload byte 0 for the high-pass value.
    quint8 hpfIndex;
    // Payload byte 0 for the low-pass value.
    quint8 lpfIndex;
};

// Rows in EQ channel order 0..4; channel 4 shares GROUP_MIKE with channel 0 but uses indices 19
// and 20.
constexpr CrossoverRoute kCrossoverRoutes[] = {
    {GROUP_MIKE, 2, 3}, {GROUP_MUSIC, 1, 2}, {GROUP_SUB, 5, 6}, {GROUP_CENTER, 5, 6}, {GROUP_MIKE, 19, 20},
};
// Row of the GROUP_SUB entry, the only channel whose filter message also carries the word index
// and the slope type.
constexpr int kSubChannel = 2;

} // namespace

// Other channels send [group index, low byte of index]; the subwoofer sends four bytes, e.g. low
// pass, index 300, type 1 gives [6, 0x2C, 0x01, 1].
void CRemoteDevice::sendCrossover(int ch, bool lowPass, int index, int type)
{
    // Channels outside the table are ignored without sending anything.
    if (ch < 0 || ch >= int(std::size(kCrossoverRoutes)))
        return;
    const CrossoverRoute &r = kCrossoverRoutes[ch];
    const int group = lowPass ? r.lpfIndex : r.hpfIndex;
    const Payload p = ch == kSubChannel ? Payload{group, index, index >> 8, type} : Payload{group, index};
    post(r.cmd, p.data(), p.size(), 0, kShortMs, 2);
}

// The index given by the caller is sent, together with the type the model holds for this channel.
void CRemoteDevice::setHPFFreq(int ch, int index)
{
    m_local->setHPFFreq(ch, index);
    sendCrossover(ch, false, index, m_local->getHPFType(ch));
}

// Only the subwoofer transmits a type change, since the other channels' message has no type byte;
// their new type stays in the model.
void CRemoteDevice::setHPFType(int ch, quint8 type)
{
    m_local->setHPFType(ch, type);
    const int index = m_local->getHPFFreq(ch);
    if (ch == kSubChannel)
        sendCrossover(ch, false, index, type);
}

// The low-pass counterpart of setHPFFreq: the caller's index is sent with the model's current
// low-pass type.
void CRemoteDevice::setLPFFreq(int ch, int index)
{
    m_local->setLPFFreq(ch, index);
    sendCrossover(ch, true, index, m_local->getLPFType(ch));
}

// As in setHPFType, a type change is sent only for the subwoofer, with the model's stored low-pass
// index.
void CRemoteDevice::setLPFType(int ch, quint8 type)
{
    m_local->setLPFType(ch, type);
    const int index = m_local->getLPFFreq(ch);
    if (ch == kSubChannel)
        sendCrossover(ch, true, index, type);
}

// The load* calls update the model only, so values arriving from the unit are not sent back.
void CRemoteDevice::loadHPFFreq(int ch, int index) { m_local->loadHPFFreq(ch, index); }
void CRemoteDevice::loadHPFType(int ch, quint8 type) { m_local->loadHPFType(ch, type); }
void CRemoteDevice::loadLPFFreq(int ch, int index) { m_local->loadLPFFreq(ch, index); }
void CRemoteDevice::loadLPFType(int ch, quint8 type) { m_local->loadLPFType(ch, type); }
int CRemoteDevice::getHPFFreq(int ch) { return m_local->getHPFFreq(ch); }
int CRemoteDevice::getHPFType(int ch) { return m_local->getHPFType(ch); }
int CRemoteDevice::getLPFFreq(int ch) { return m_local->getLPFFreq(ch); }
int CRemoteDevice::getLPFType(int ch) { return m_local->getLPFType(ch); }

// These local setters change the model without sending; the two type variants do nothing at all.
void CRemoteDevice::setLocalHPFFreq(int ch, int index) { m_local->setHPFFreq(ch, index); }
void CRemoteDevice::setLocalHPFType(int, int) {}
void CRemoteDevice::setLocalLPFFreq(int ch, int index) { m_local->setLPFFreq(ch, index); }
void CRemoteDevice::setLocalLPFType(int, int) {}

// --- Equaliser bands -----------------------------------------------------------------
// A parametric band always goes out whole, as the model packs it after the
// change (the model may have clamped the value).

void CRemoteDevice::sendStoredBand(int ch, int band)
{
    // Reads the band back from the model after the change, so any clamping the model applied is
    // what the unit receives.
    sendBand(ch, band, m_local->getBandPacked(quint8(ch), quint8(band)));
}

// Returns the index the model stored, which the caller should use instead of the requested one.
int CRemoteDevice::setBandFreq(int ch, int band, int index)
{
    const int stored = m_local->setBandFreq(ch, band, index);
    sendStoredBand(ch, band);
    return stored;
}

// Graphic EQ gains (isGeq nonzero) only change the model here; setGeqGain sends them with
// CMD_GEQ_GAIN instead.
void CRemoteDevice::setBandGain(int ch, int band, int gain, quint8 isGeq)
{
    m_local->setBandGain(ch, band, gain, isGeq);
    if (isGeq == 0)
        sendStoredBand(ch, band);
}

void CRemoteDevice::loadBandGain(int ch, int band, int gain, quint8 isGeq) { m_local->loadBandGain(ch, band, gain, isGeq); }
void CRemoteDevice::loadGeqGain(int ch, int band, int gain) { m_local->loadGeqGain(ch, band, gain); }

// Model first, then a five-byte CMD_GEQ_GAIN message built from the caller's gain.
void CRemoteDevice::setGeqGain(int ch, int band, int gain)
{
    m_local->setGeqGain(ch, band, gain);
    sendGeqGain(ch, band, gain);
}

void CRemoteDevice::loadGeqGainNotify(int ch, int band, int gain) { m_local->loadGeqGainNotify(ch, band, gain); }

void CRemoteDevice::setBandQ(int ch, int band, quint8 q)
{
    m_local->setBandQ(ch, band, q);
    sendStoredBand(ch, band);
}

void CRemoteDevice::setBandType(int ch, int band, int type)
{
    m_local->setBandType(ch, band, type);
    sendStoredBand(ch, band);
}

void CRemoteDevice::setBandBypass(int ch, int band, quint8 on)
{
    m_local->setBandBypass(ch, band, on);
    sendStoredBand(ch, band);
}

void CRemoteDevice::loadBand(int ch, int band, int freq, int gain, quint8 q) { m_local->loadBand(ch, band, freq, gain, q); }
int CRemoteDevice::getBandFreq(int ch, int band) { return m_local->getBandFreq(ch, band); }
int CRemoteDevice::getBandGain(int ch, int band) { return m_local->getBandGain(ch, band); }
int CRemoteDevice::getBandQ(int ch, int band) { return m_local->getBandQ(ch, band); }
int CRemoteDevice::getBandType(int ch, int band) { return m_local->getBandType(ch, band); }
int CRemoteDevice::getBandBypass(int ch, int band) { return m_local->getBandBypass(ch, band); }
int CRemoteDevice::getGeqGain(int ch, int band) { return m_local->getGeqGain(ch, band); }
quint8 CRemoteDevice::getEqMode(int ch) { return m_local->getEqMode(ch); }
void CRemoteDevice::loadEqMode(int ch, quint8 mode) { m_local->loadEqMode(ch, mode); }
quint8 CRemoteDevice::getEqBypass(int ch) { return m_local->getEqBypass(ch); }
void CRemoteDevice::loadEqBypass(int ch, quint8 on) { m_local->loadEqBypass(ch, on); }
void CRemoteDevice::resetChannelEq(int ch) { m_local->resetChannelEq(ch); }
// The limiter setters have empty bodies; the getters answer from the model.
void CRemoteDevice::setLimitThr(int, quint8) {}
void CRemoteDevice::setLimitAtt(int, quint8) {}
void CRemoteDevice::setLimitHold(int, quint8) {}
void CRemoteDevice::setLimitRel(int, quint8) {}
int CRemoteDevice::getLimitThr(int ch) { return m_local->getLimitThr(ch); }
int CRemoteDevice::getLimitAtt(int ch) { return m_local->getLimitAtt(ch); }
int CRemoteDevice::getLimitHold(int ch) { return m_local->getLimitHold(ch); }
int CRemoteDevice::getLimitRel(int ch) { return m_local->getLimitRel(ch); }

// The resend variants ignore their extra arguments and send the model's current packed band.
void CRemoteDevice::resendBandA(int ch, int band, int) { sendStoredBand(ch, band); }
void CRemoteDevice::resendBandB(int ch, int band, int) { sendStoredBand(ch, band); }
void CRemoteDevice::resendBandC(int ch, int band, int, int, int) { sendStoredBand(ch, band); }

// --- Link and selection state --------------------------------------------------------

void CRemoteDevice::setOnline(quint8) {}
// Only the unit number and selection setters reach the model; setLockState and setEditBlocked have
// empty bodies.
void CRemoteDevice::setLockState(quint8, int) {}
void CRemoteDevice::setUnitNumber(quint8 n) { m_local->setUnitNumber(n); }
void CRemoteDevice::setOutSelectFlag(quint8 v) { m_local->setOutSelectFlag(v); }
void CRemoteDevice::setCurrentChannel(int ch) { m_local->setCurrentChannel(ch); }
void CRemoteDevice::setCurrentBand(quint8 band) { m_local->setCurrentBand(band); }
void CRemoteDevice::setCurrentGeqBand(quint8 band) { m_local->setCurrentGeqBand(band); }
void CRemoteDevice::setLink(quint8 on) { m_local->setLink(on); }
void CRemoteDevice::setDelayUnit(quint8 unit) { m_local->setDelayUnit(unit); }
void CRemoteDevice::setEditBlocked(int, int, int) {}
void CRemoteDevice::setEditOverride(quint8 v) { m_local->setEditOverride(v); }
int CRemoteDevice::isOnline() { return m_local->isOnline(); }
int CRemoteDevice::getLockState() { return m_local->getLockState(); }
int CRemoteDevice::getUnitNumber() { return m_local->getUnitNumber(); }
int CRemoteDevice::getOutSelectFlag() { return m_local->getOutSelectFlag(); }
int CRemoteDevice::getCurrentChannel() { return m_local->getCurrentChannel(); }
int CRemoteDevice::getCurrentBand() { return m_local->getCurrentBand(); }
int CRemoteDevice::getCurrentGeqBand() { return m_local->getCurrentGeqBand(); }
int CRemoteDevice::getLink() { return m_local->getLink(); }
int CRemoteDevice::getDelayUnit() { return m_local->getDelayUnit(); }
int CRemoteDevice::isEditBlocked() { return m_local->isEditBlocked(); }
int CRemoteDevice::getEditOverride() { return m_local->getEditOverride(); }

// --- PC-side program store -----------------------------------------------------------

void CRemoteDevice::setProgramName(int, const ProgramName &) {}
void CRemoteDevice::getProgramName(int prog, ProgramName &out) { m_local->getProgramName(prog, out); }
bool CRemoteDevice::isProgramValid(int prog) { return m_local->isProgramValid(prog); }
// Save, load, delete and the reserved operations are empty, and the four file transfer calls below
// return true without doing anything.
void CRemoteDevice::saveProgram(int, const ProgramName &) {}
void CRemoteDevice::loadProgram(int) {}
void CRemoteDevice::deleteProgram(int) {}
void CRemoteDevice::refreshProgramList() {}
void CRemoteDevice::reservedProgramOp(int, int, int) {}
bool CRemoteDevice::openProgramFile(const QString &path, int mode) { return m_local->openProgramFile(path, mode); }
void CRemoteDevice::closeProgramFile() { m_local->closeProgramFile(); }
bool CRemoteDevice::readProgramFromFile(int) { return true; }
bool CRemoteDevice::writeProgramToFile(int) { return true; }
bool CRemoteDevice::readAllProgramsFromFile() { return true; }
bool CRemoteDevice::writeAllProgramsToFile() { return true; }
void CRemoteDevice::getProgramChunk(int prog, int chunk, ProgramChunk &out) { m_local->getProgramChunk(prog, chunk, out); }
void CRemoteDevice::setProgramChunk(int prog, int chunk, const ProgramChunk &in) { m_local->setProgramChunk(prog, chunk, in); }
void CRemoteDevice::reservedOpA(int) {}
void CRemoteDevice::reservedOpB(int) {}

// --- Packed bands ----------------------------------------------------------------------

void CRemoteDevice::setBandPacked(quint8 ch, quint8 band, PackedBand packed)
{
    // Unlike the per-field setters, this sends the caller's packed value rather than re-reading
    // the model.
    m_local->setBandPacked(ch, band, packed);
    sendBand(ch, band, packed);
}

void CRemoteDevice::loadBandPacked(quint8 ch, quint8 band, PackedBand packed) { m_local->loadBandPacked(ch, band, packed); }
PackedBand CRemoteDevice::getBandPacked(quint8 ch, quint8 band) { return m_local->getBandPacked(ch, band); }

// --- Protocol operations -----------------------------------------------------------------

void CRemoteDevice::sendProbe() { post(CMD_PROBE, nullptr, 0, 0, 120, 1, Gate::Always, 1); }
// Connect expects 8 status bytes with one attempt of 300 ms; like the probe before it, it is sent
// whatever the online flag says.
void CRemoteDevice::sendConnect() { post(CMD_CONNECT, nullptr, 0, 8, 300, 1, Gate::Always); }
// The log-off is sent on the always gate with two attempts; closing uses closeLink() instead,
// which empties the queue first.
void CRemoteDevice::sendDisconnect() { post(CMD_DISCONNECT, nullptr, 0, 0, kShortMs, 2, Gate::Always); }

// The record is sent as is, with its own size as the payload length.
void CRemoteDevice::sendLock(const LockBytes &record)
{
    post(CMD_LOCK, record.data(), int(record.size()), 0, 300, 2);
}

// Payload [part, data...]; the unit answers with the part number, hence replyLen 1.
void CRemoteDevice::sendLogoPart(int part, const LogoPartData &data)
{
    Payload p{part};
    p.put(data.data(), int(data.size()));
    post(CMD_LOGO_PART, p.data(), p.size(), 1, 200, 2);
}

void CRemoteDevice::sendBlock20(const Block20Data &data) { post(CMD_WRITE_20, data.data(), int(data.size()), 0, 200, 2); }
// Asks for the 8 unit state bytes; the answer is stored by whoever handles the reply.
void CRemoteDevice::requestUnitState() { post(CMD_READ_UNIT_STATE, nullptr, 0, 8, kShortMs, 2); }

void CRemoteDevice::sendBand(int ch, int band, PackedBand packed)
{
    const Payload p = bandPayload(ch, band, packed);
    post(CMD_EQ_BAND, p.data(), p.size(), 0, kBandMs, 2);
}

// Gain is split little-endian and followed by a zero byte, e.g. gain 300 gives [ch, band, 0x2C,
// 0x01, 0].
void CRemoteDevice::sendGeqGain(int ch, int band, int gain)
{
    const Payload p{ch, band, gain, gain >> 8, 0};
    post(CMD_GEQ_GAIN, p.data(), p.size(), 0, kShortMs, 2);
}

// Kind 0 loads the bypass flag and any other kind the mode, then sends [kind, ch, value] and
// expects one reply byte within 300 ms.
void CRemoteDevice::setEqState(int kind, int ch, quint8 value)
{
    if (kind == 0)
        m_local->loadEqBypass(ch, value);
    else
        m_local->loadEqMode(ch, value);
    const Payload p{kind, ch, value};
    post(CMD_EQ_STATE, p.data(), p.size(), 1, 300, 2);
}

// --- Channel parameters and parameter groups ----------------------------------------------

#define KDSP_PAIR_SENDER(name, command, ms, tries)          \
    void CRemoteDevice::name(quint8 a, quint8 v)            \
    {                                                       \
        const quint8 p[2] = {a, v};                         \
        post(command, p, 2, 0, ms, tries);                  \
    }

// Each line expands to a sender of the two-byte payload [a, v] with no reply data; none of them
// touches the model, unlike setMikeParam and setCinemaParam.
KDSP_PAIR_SENDER(setCompOn, COMP_ON, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam41, CH_PARAM_41, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam42, CH_PARAM_42, kShortMs, 2)
KDSP_PAIR_SENDER(setCompThreshold, COMP_THRESHOLD, kShortMs, 2)
KDSP_PAIR_SENDER(setCompRatio, COMP_RATIO, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam45, CH_PARAM_45, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam46, CH_PARAM_46, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam48, CH_PARAM_48, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam49, CH_PARAM_49, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam50, CH_PARAM_50, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam51, CH_PARAM_51, kShortMs, 2)
KDSP_PAIR_SENDER(sendChParam52, CH_PARAM_52, kShortMs, 2)
KDSP_PAIR_SENDER(setMusicParam, GROUP_MUSIC, kShortMs, 2)
KDSP_PAIR_SENDER(setMainParam, GROUP_MAIN, kShortMs, 2)
KDSP_PAIR_SENDER(setSurroundParam, GROUP_SURROUND, kShortMs, 2)
KDSP_PAIR_SENDER(setSubParam, GROUP_SUB, kShortMs, 2)
KDSP_PAIR_SENDER(setCenterParam, GROUP_CENTER, kShortMs, 2)

#undef KDSP_PAIR_SENDER

void CRemoteDevice::setMikeParam(quint8 index, quint8 v)
{
    // The model is updated first; the message then gets a single attempt with a 150 ms time-out.
    m_local->setMikeParam(index, v);
    const quint8 p[2] = {index, v};
    post(GROUP_MIKE, p, 2, 0, 150, 1);
}

void CRemoteDevice::requestStatusExt() { post(CMD_READ_STATUS_EXT, nullptr, 0, 39, kShortMs, 2); }

// A null data pointer forces length 0, so post() copies nothing; otherwise at most 255 bytes are
// taken.
void CRemoteDevice::sendRaw(quint8 cmd, int len, const quint8 *data)
{
    // The message holds at most 255 payload bytes; no data means no payload.
    post(cmd, data, data ? std::clamp(len, 0, 255) : 0, 0, 200, 2);
}

// The model is updated first; unlike most groups this gets only one attempt.
void CRemoteDevice::setCinemaParam(quint8 index, quint8 v)
{
    m_local->setCinemaParam(index, v);
    const quint8 p[2] = {index, v};
    post(GROUP_CINEMA, p, 2, 0, kShortMs, 1);
}

// --- Unit blocks ---------------------------------------------------------------------------
// The block writers only send: the model's copies change when the unit's
// reply to the matching read arrives.

void CRemoteDevice::setDeviceSetupByte(quint8 index, quint8 value)
{
    // The index SETUP_SURROUND_MAX waits 300 ms for its reply; every other setup byte waits 100
    // ms.
    const quint8 p[2] = {index, value};
    post(GROUP_SETUP, p, 2, 0, index == SETUP_SURROUND_MAX ? 300 : kShortMs, 2);
}

void CRemoteDevice::setDeviceSetupBlock(const DeviceSetupData &block)
{
    // Always sends DEVICE_SETUP_WIRE_SIZE bytes from the block, whatever its contents; the model
    // changes only when a later read is answered.
    post(CMD_WRITE_DEVICE_SETUP, block.data(), DEVICE_SETUP_WIRE_SIZE, 0, kBlockWriteMs, 2);
}

void CRemoteDevice::loadDeviceSetupByte(quint8 index, quint8 value) { m_local->loadDeviceSetupByte(index, value); }
void CRemoteDevice::applyGainLimit(quint8 kind, quint8 limit) { m_local->applyGainLimit(kind, limit); }
void CRemoteDevice::applyGainLimits() { m_local->applyGainLimits(); }
quint8 CRemoteDevice::getDeviceSetupByte(quint8 index) { return m_local->getDeviceSetupByte(index); }
// Each block read passes the block size as replyLen, so the parser stores exactly that many data
// bytes.
void CRemoteDevice::requestDeviceSetup() { post(CMD_READ_DEVICE_SETUP, nullptr, 0, DEVICE_SETUP_WIRE_SIZE, kBlockReadMs, 2); }

void CRemoteDevice::setIrCodeTable(const IrCodeTable &table)
{
    // The unit keeps its own values in the table's last five bytes.
    IrCodeTable bytes = table;
    // The fill works on a copy, leaving the caller's table intact; bytes 53 onward are set to
    // 0xFF.
    std::fill(bytes.begin() + 53, bytes.end(), quint8(0xFF));
    post(CMD_WRITE_IR_CODES, bytes.data(), IR_CODE_TABLE_SIZE, 0, kShortMs, 2);
}

void CRemoteDevice::requestIrCodeTable() { post(CMD_READ_IR_CODES, nullptr, 0, IR_CODE_TABLE_SIZE, kBlockReadMs, 2); }

void CRemoteDevice::setRs232CodeTable(const Rs232CodeTable &table)
{
    // Sent with the 500 ms write time-out, whereas the IR table above uses 100 ms.
    post(CMD_WRITE_RS232_CODES, table.data(), RS232_CODE_TABLE_SIZE, 0, kBlockWriteMs, 2);
}

void CRemoteDevice::requestRs232CodeTable() { post(CMD_READ_RS232_CODES, nullptr, 0, RS232_CODE_TABLE_SIZE, kBlockReadMs, 2); }
void CRemoteDevice::requestBlock15() { post(CMD_READ_15, nullptr, 0, 15, kShortMs, 2); }

// --- Programs in the unit ------------------------------------------------------------------

void CRemoteDevice::writeUnitProgramPart(int prog, int part, const ProgramPartData &data)
{
    // Payload [prog, part, data...], e.g. 2 + 64 = 66 bytes for a 64-byte part.
    Payload p{prog, part};
    p.put(data.data(), int(data.size()));
    post(CMD_WRITE_PROGRAM_PART, p.data(), p.size(), 0, 200, 2);
}

// The online check is done once here; the parts then use Gate::Always, so all PROGRAM_PART_COUNT
// reads are posted even if the flag changes during the loop. The second argument is ignored.
void CRemoteDevice::requestUnitProgram(int prog, int)
{
    if (m_local->isOnline() == 0)
        return;
    for (int part = 0; part < PROGRAM_PART_COUNT; ++part) {
        const Payload p{prog, part};
        post(CMD_READ_PROGRAM_PART, p.data(), p.size(), 2 + PROGRAM_PART_SIZE, 200, 2, Gate::Always);
    }
}

// Payload is the program byte followed by 15 name bytes, 16 in all.
void CRemoteDevice::storeUnitProgram(int prog, const ProgramName &name)
{
    Payload p{prog};
    for (int i = 0; i < 15; ++i)
        p.put(quint8(name[size_t(i)]));
    post(CMD_STORE_PROGRAM, p.data(), p.size(), 0, 200, 2);
}

void CRemoteDevice::recallUnitProgram(int prog)
{
    const Payload p{prog};
    // The 3500 ms time-out gives max(1, 2333 - 5) = 2328 poll passes, a far longer wait than any
    // other command here.
    post(CMD_RECALL_PROGRAM, p.data(), p.size(), 0, 3500, 2);
}

void CRemoteDevice::deleteUnitProgram(int prog)
{
    const Payload p{prog};
    post(CMD_DELETE_PROGRAM, p.data(), p.size(), 0, 210, 2);
}

void CRemoteDevice::sendBlock13(quint8 a, const Block13Data &data)
{
    Payload p{a};
    p.put(data.data(), int(data.size()));
    post(CMD_WRITE_13, p.data(), p.size(), 0, kShortMs, 2);
}

void CRemoteDevice::requestUnitProgramInfo(int prog)
{
    const Payload p{prog};
    // Expects 17 reply bytes: program, in-use flag and 15 name characters.
    post(CMD_READ_PROGRAM_INFO, p.data(), p.size(), 17, 120, 2);
}

// --- Bookkeeping, stores and state -----------------------------------------------------------

quint8 CRemoteDevice::getRequestPending() { return m_local->getRequestPending(); }
void CRemoteDevice::setRequestPending(quint8 v) { m_local->setRequestPending(v); }
int CRemoteDevice::getCounter() { return m_local->getCounter(); }
void CRemoteDevice::setCounter(int v) { m_local->setCounter(v); }
void CRemoteDevice::incCounter() { m_local->incCounter(); }
void CRemoteDevice::decCounter() { m_local->decCounter(); }
void CRemoteDevice::getSpareEntry(quint8 index, QByteArray &out) { m_local->getSpareEntry(index, out); }
void CRemoteDevice::setSpareEntry(quint8 index, const SpareEntry &entry) { m_local->setSpareEntry(index, entry); }
void CRemoteDevice::getProgramPart(quint8 prog, quint8 part, ProgramPartData &out) { m_local->getProgramPart(prog, part, out); }
void CRemoteDevice::setProgramPartByte(quint8 prog, quint8 part, quint8 i, quint8 c) { m_local->setProgramPartByte(prog, part, i, c); }
void CRemoteDevice::setInitVol1(quint8 v) { m_local->setInitVol1(v); }
void CRemoteDevice::setInitVol2(quint8 v) { m_local->setInitVol2(v); }
void CRemoteDevice::setInitVol3(quint8 v) { m_local->setInitVol3(v); }
void CRemoteDevice::setInitVol4(quint8 v) { m_local->setInitVol4(v); }
// setInitVol5 has an empty body, while getInitVol5 below still reads the model.
void CRemoteDevice::setInitVol5(quint8) {}
void CRemoteDevice::setInitVol6(quint8 v) { m_local->setInitVol6(v); }
int CRemoteDevice::getUiBusy() { return m_local->getUiBusy(); }
void CRemoteDevice::setUiBusy(int v) { m_local->setUiBusy(v); }
quint8 CRemoteDevice::getReplyReceived() { return m_local->getReplyReceived(); }
void CRemoteDevice::setReplyReceived(quint8 v) { m_local->setReplyReceived(v); }
quint8 CRemoteDevice::getInitVol1() { return m_local->getInitVol1(); }
quint8 CRemoteDevice::getInitVol2() { return m_local->getInitVol2(); }
quint8 CRemoteDevice::getInitVol3() { return m_local->getInitVol3(); }
quint8 CRemoteDevice::getInitVol4() { return m_local->getInitVol4(); }
quint8 CRemoteDevice::getInitVol6() { return m_local->getInitVol6(); }
quint8 CRemoteDevice::getInitVol5() { return m_local->getInitVol5(); }
DeviceSetupBlock CRemoteDevice::getDeviceSetupBlock() { return m_local->getDeviceSetupBlock(); }
IrCodeArea CRemoteDevice::getIrCodeTable() { return m_local->getIrCodeTable(); }
Rs232CodeTable CRemoteDevice::getRs232CodeTable() { return m_local->getRs232CodeTable(); }
void CRemoteDevice::setLanguage(quint8 lang) { m_local->setLanguage(lang); }
quint8 CRemoteDevice::getLanguage() { return m_local->getLanguage(); }
ProgramImageBytes CRemoteDevice::getLastProgramImage(int unused) { return m_local->getLastProgramImage(unused); }
StatusRecord CRemoteDevice::getStatusRecord() { return m_local->getStatusRecord(); }
void CRemoteDevice::setStatusValue(quint8 i, quint8 v) { m_local->setStatusValue(i, v); }
// These calls have empty bodies and change neither model nor unit.
void CRemoteDevice::setTestOnline(int) {}
void CRemoteDevice::resetDefaults() {}
void CRemoteDevice::copyChannel(int, int) {}
void CRemoteDevice::reservedOpC() {}
void CRemoteDevice::setSpareFlag(quint8 v) { m_local->setSpareFlag(v); }
quint8 CRemoteDevice::getSpareFlag() { return m_local->getSpareFlag(); }
int CRemoteDevice::linkedChannel(int ch) { return m_local->linkedChannel(ch); }
// The log-off at closing: what is still queued would only delay it, and a
// full queue would refuse it.
void CRemoteDevice::closeLink() { post(CMD_DISCONNECT, nullptr, 0, 0, kShortMs, 2, Gate::AheadOfQueue); }
