// Channel records of the parameter model: crossovers, equaliser bands, output
// and limiter fields, resets and the gain caps of setup bytes 28 and 29.
#include "device/localdevice.h"

#include "controls/frequencytable.h"
#include "device/idispwidget.h"

#include <algorithm>

namespace {
using Lock = std::lock_guard<std::recursive_mutex>;

// Setup bytes 28 and 29 each hold an offset that applyGainLimitsLocked adds to kGainLimitBase to
// get the gain cap for channel 0 and channel 1. For example, byte 28 holding 6 caps every
// channel-0 band and GEQ gain at 216.
constexpr int kSetupMikePeqMax = 28;
constexpr int kSetupMusicPeqMax = 29;
constexpr int kGainLimitBase = 210;
// Channel 2 is the only channel whose stored crossover types are read back. loadHPFFreq caps its
// high-pass index, and the shelf limits below give it its own bound.
constexpr int kSubChannel = 2;
// clampBandFreq uses these bounds. Type 1 bands are capped at 238 on channel 2 and at 382
// elsewhere. Type 2 bands are raised to at least 238 on channel 2 and to at least 65 elsewhere.
constexpr int kShelfLowCapSub = 238;
constexpr int kShelfLowCap = 382;
constexpr int kShelfHighFloor = 65;

// Largest table index whose frequency does not exceed hz.
int indexAtOrBelow(int hz)
{
    // found starts at 0, so when no table frequency is at or below hz the result is 0, the same as
    // when only index 0 qualifies. The loop keeps the last index that passes, not the first.
    int found = 0;
    for (int i = 0; i < kFrequencyCount; ++i) {
        if (frequencyAtIndex(i) <= hz)
            found = i;
    }
    return found;
}
}

// Field(v) converts the value to the member's own type, so a wider argument is narrowed by that
// conversion before it is stored.
template <typename Field, typename Value>
void CLocalDevice::storeField(int ch, Field OutputChannelRecord::*field, Value v)
{
    if (!validChannel(ch))
        return;
    Lock lock(m_mutex);
    m_channels[ch].*field = Field(v);
}

// The mutex is recursive, so storeField taking the lock again on this thread does not block. The
// partner copy happens under the same lock, so no reader sees one channel updated without the
// other.
template <typename Field, typename Value>
void CLocalDevice::storeLinked(int ch, Field OutputChannelRecord::*field, Value v)
{
    if (!validChannel(ch))
        return;
    Lock lock(m_mutex);
    storeField(ch, field, v);
    // The partner gets the value only when linking is on and linkedChannelLocked returns a channel
    // other than -1. Otherwise only ch changes.
    if (m_link != 0) {
        const int partner = linkedChannelLocked(ch);
        if (partner != -1)
            m_channels[partner].*field = Field(v);
    }
}

// ---------------------------------------------------------------------------
// Output and limiter fields

void CLocalDevice::setOutSource(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::outSource, v); }
// These fields follow channel linking through storeLinked. Name and mute below use storeField, so
// they stay on the one channel.
void CLocalDevice::setOutGain(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::outGain, v); }
void CLocalDevice::setOutPhase(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::outPhase, v); }
void CLocalDevice::setOutDelay(int ch, int v) { storeLinked(ch, &OutputChannelRecord::outDelay, v); }
void CLocalDevice::setLimitThr(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::limitThr, v); }
void CLocalDevice::setLimitAtt(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::limitAtt, v); }
void CLocalDevice::setLimitHold(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::limitHold, v); }
void CLocalDevice::setLimitRel(int ch, quint8 v) { storeLinked(ch, &OutputChannelRecord::limitRel, v); }

void CLocalDevice::setOutChName(int ch, quint8 v) { storeField(ch, &OutputChannelRecord::outChName, v); }
void CLocalDevice::setOutMute(int ch, quint8 v) { storeField(ch, &OutputChannelRecord::outMute, v); }

// An invalid channel reads as 0, which a caller cannot tell apart from a stored 0.
#define KDSP_CHANNEL_GETTER(name, field)         \
    int CLocalDevice::name(int ch)               \
    {                                            \
        if (!validChannel(ch))                   \
            return 0;                            \
        Lock lock(m_mutex);                      \
        return m_channels[ch].field;             \
    }

KDSP_CHANNEL_GETTER(getOutSource, outSource)
KDSP_CHANNEL_GETTER(getOutChName, outChName)
KDSP_CHANNEL_GETTER(getOutGain, outGain)
KDSP_CHANNEL_GETTER(getOutMute, outMute)
KDSP_CHANNEL_GETTER(getOutPhase, outPhase)
KDSP_CHANNEL_GETTER(getOutDelay, outDelay)
KDSP_CHANNEL_GETTER(getLimitThr, limitThr)
KDSP_CHANNEL_GETTER(getLimitAtt, limitAtt)
KDSP_CHANNEL_GETTER(getLimitHold, limitHold)
KDSP_CHANNEL_GETTER(getLimitRel, limitRel)
KDSP_CHANNEL_GETTER(getHPFFreq, hpfFreq)
KDSP_CHANNEL_GETTER(getLPFFreq, lpfFreq)

#undef KDSP_CHANNEL_GETTER

// ---------------------------------------------------------------------------
// Crossover filters. Every setter stores before it broadcasts, so an observer
// that reads the model in its callback sees the new value.

void CLocalDevice::setHPFFreq(int ch, int index)
{
    // storeField would reject a bad channel on its own, but this early return also keeps the
    // broadcast from going out for it.
    if (!validChannel(ch))
        return;
    storeField(ch, &OutputChannelRecord::hpfFreq, index);
    broadcastRefresh(REFRESH_HPF_FREQ, ch, 0);
}

// The type is stored again after the broadcasts, in case an observer wrote it.
void CLocalDevice::setHPFType(int ch, quint8 type)
{
    if (!validChannel(ch))
        return;
    storeField(ch, &OutputChannelRecord::hpfType, type);
    // Observers get the type-specific refresh first, then a curve refresh for the same channel.
    broadcastRefresh(REFRESH_HPF_TYPE, ch, 0);
    broadcastRefresh(REFRESH_CURVE, ch, 0);
    storeField(ch, &OutputChannelRecord::hpfType, type);
}

void CLocalDevice::setLPFFreq(int ch, int index)
{
    if (!validChannel(ch))
        return;
    storeField(ch, &OutputChannelRecord::lpfFreq, index);
    broadcastRefresh(REFRESH_LPF_FREQ, ch, 0);
}

void CLocalDevice::setLPFType(int ch, quint8 type)
{
    if (!validChannel(ch))
        return;
    storeField(ch, &OutputChannelRecord::lpfType, type);
    broadcastRefresh(REFRESH_LPF_TYPE, ch, 0);
    broadcastRefresh(REFRESH_CURVE, ch, 0);
    // The second store overwrites any type an observer wrote during the two broadcasts, as in
    // setHPFType.
    storeField(ch, &OutputChannelRecord::lpfType, type);
}

// No validChannel check is needed here, because storeField does it. Unlike setHPFFreq, this sends
// no broadcast. Channel 2 indexes above FREQ_INDEX_1KHZ are lowered to it.
void CLocalDevice::loadHPFFreq(int ch, int index)
{
    if (ch == kSubChannel)
        index = std::min(index, FREQ_INDEX_1KHZ);
    storeField(ch, &OutputChannelRecord::hpfFreq, index);
}

void CLocalDevice::loadHPFType(int ch, quint8 type) { storeField(ch, &OutputChannelRecord::hpfType, type); }

// Unlike loadHPFFreq, this goes through setLPFFreq, so loading a low-pass frequency does broadcast
// REFRESH_LPF_FREQ.
void CLocalDevice::loadLPFFreq(int ch, int index) { setLPFFreq(ch, index); }

// This sends only REFRESH_LPF_TYPE, not the curve refresh that setLPFType adds.
void CLocalDevice::loadLPFType(int ch, quint8 type)
{
    if (!validChannel(ch))
        return;
    storeField(ch, &OutputChannelRecord::lpfType, type);
    broadcastRefresh(REFRESH_LPF_TYPE, ch, 0);
    storeField(ch, &OutputChannelRecord::lpfType, type);
}

int CLocalDevice::getHPFType(int ch)
{
    // Every channel except 2 reports type 1 whatever its record holds. Only m_channels[2] is ever
    // read, so no channel range check is done.
    if (ch != kSubChannel)
        return 1;
    Lock lock(m_mutex);
    return m_channels[ch].hpfType;
}

int CLocalDevice::getLPFType(int ch)
{
    // Every channel except 2 reports low-pass type 0.
    if (ch != kSubChannel)
        return 0;
    Lock lock(m_mutex);
    return m_channels[ch].lpfType;
}

// ---------------------------------------------------------------------------
// Equaliser bands

int CLocalDevice::clampBandFreq(int ch, int type, int index)
{
    // Example: a type 1 band on channel 0 asked for index 400 gets 382. A type 2 band on channel 2
    // asked for 100 gets 238. Bands of any other type keep the index as given.
    if (type == 1)
        return std::min(index, ch == kSubChannel ? kShelfLowCapSub : kShelfLowCap);
    if (type == 2)
        return std::max(index, ch == kSubChannel ? kShelfLowCapSub : kShelfHighFloor);
    return index;
}

int CLocalDevice::setBandFreq(int ch, int band, int index)
{
    if (!validChannel(ch) || !validBand(band))
        return 0;
    Lock lock(m_mutex);
    // getBandType locks the recursive mutex again and reads the band's current type. The clamped
    // index is returned, so the caller learns what was actually stored.
    const int stored = clampBandFreq(ch, getBandType(ch, band), index);
    m_channels[ch].bandFreq[band] = stored;
    return stored;
}

void CLocalDevice::setBandGain(int ch, int band, int gain, quint8 isGeq)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    Lock lock(m_mutex);
    // Gain only gets an upper cap here. applyGainLimitsLocked may then lower it further, for
    // channels 0 and 1 only.
    gain = std::min(gain, GAIN_CODE_MAX);
    if (isGeq == 1)
        m_channels[ch].geqGain[band] = gain;
    else
        m_channels[ch].bandGain[band] = gain;
    applyGainLimitsLocked();
}

void CLocalDevice::loadBandGain(int ch, int band, int gain, quint8 isGeq)
{
    setBandGain(ch, band, gain, isGeq);
}

void CLocalDevice::loadGeqGain(int ch, int band, int gain)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    Lock lock(m_mutex);
    // This always writes the GEQ array, whereas setBandGain picks the array by its isGeq flag.
    m_channels[ch].geqGain[band] = std::min(gain, GAIN_CODE_MAX);
    applyGainLimitsLocked();
}

void CLocalDevice::setGeqGain(int ch, int band, int gain) { loadGeqGain(ch, band, gain); }

void CLocalDevice::loadGeqGainNotify(int ch, int band, int gain)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    loadGeqGain(ch, band, gain);
    // The refresh carries channel 0 whatever ch was loaded.
    broadcastRefresh(REFRESH_BAND, 0, 0);
}

void CLocalDevice::setBandQ(int ch, int band, quint8 q)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    // The broadcast goes out only when the Q was also copied to a linked partner. It is sent after
    // the scoped lock is released.
    bool copied = false;
    {
        Lock lock(m_mutex);
        m_channels[ch].bandQ[band] = q;
        if (m_link != 0) {
            const int partner = linkedChannelLocked(ch);
            if (partner != -1) {
                m_channels[partner].bandQ[band] = q;
                copied = true;
            }
        }
    }
    if (copied)
        broadcastRefresh(REFRESH_BAND, 0, 0);
}

void CLocalDevice::setBandType(int ch, int band, int type)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    {
        Lock lock(m_mutex);
        OutputChannelRecord &r = m_channels[ch];
        r.bandType[band] = quint8(type);
        // Any type change resets the gain to 0 dB. Type 0 also resets frequency and Q (to 10).
        // Types 1 and 2 reset only the frequency and keep the Q. Other types keep both.
        r.bandGain[band] = GAIN_CODE_0DB;
        if (type == 0) {
            r.bandFreq[band] = FREQ_INDEX_1KHZ;
            r.bandQ[band] = 10;
        } else if (type == 1 || type == 2) {
            r.bandFreq[band] = FREQ_INDEX_1KHZ;
        }
    }
    broadcastRefresh(REFRESH_BAND, 0, 0);
}

void CLocalDevice::setBandBypass(int ch, int band, quint8 on)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    // Bypass is neither linked nor broadcast.
    Lock lock(m_mutex);
    m_channels[ch].bandBypass[band] = on;
}

void CLocalDevice::loadBand(int ch, int band, int freq, int gain, quint8 q)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    Lock lock(m_mutex);
    OutputChannelRecord &r = m_channels[ch];
    // The clamp uses the band's type as already stored, so a band type must be stored before
    // loadBand for the matching frequency bound to apply. Gain gets no GAIN_CODE_MAX cap here,
    // only the channel-0/1 limits.
    r.bandFreq[band] = clampBandFreq(ch, r.bandType[band], freq);
    r.bandGain[band] = gain;
    r.bandQ[band] = q;
    applyGainLimitsLocked();
}

#define KDSP_BAND_GETTER(name, field)                   \
    int CLocalDevice::name(int ch, int band)            \
    {                                                   \
        if (!validChannel(ch) || !validBand(band))      \
            return 0;                                   \
        Lock lock(m_mutex);                             \
        return m_channels[ch].field[band];              \
    }

KDSP_BAND_GETTER(getBandFreq, bandFreq)
KDSP_BAND_GETTER(getBandGain, bandGain)
KDSP_BAND_GETTER(getBandQ, bandQ)
KDSP_BAND_GETTER(getBandType, bandType)
KDSP_BAND_GETTER(getBandBypass, bandBypass)
KDSP_BAND_GETTER(getGeqGain, geqGain)

#undef KDSP_BAND_GETTER

quint8 CLocalDevice::getEqMode(int ch)
{
    if (!validChannel(ch))
        return 0;
    Lock lock(m_mutex);
    return m_channels[ch].eqMode;
}

void CLocalDevice::loadEqMode(int ch, quint8 mode) { storeField(ch, &OutputChannelRecord::eqMode, mode); }

quint8 CLocalDevice::getEqBypass(int ch)
{
    if (!validChannel(ch))
        return 0;
    Lock lock(m_mutex);
    return m_channels[ch].eqBypass;
}

void CLocalDevice::loadEqBypass(int ch, quint8 on) { storeField(ch, &OutputChannelRecord::eqBypass, on); }

// ---------------------------------------------------------------------------
// Packed bands

PackedBand CLocalDevice::getBandPacked(quint8 ch, quint8 band)
{
    // A bad channel or band returns a default-constructed PackedBand.
    PackedBand p;
    if (!validChannel(ch) || !validBand(band))
        return p;
    Lock lock(m_mutex);
    const OutputChannelRecord &r = m_channels[ch];
    p.freq = quint16(r.bandFreq[band]);
    p.gain = quint16(r.bandGain[band]);
    p.q = r.bandQ[band];
    // typeFlags is the band type plus the BYPASS flag, added only when the stored bypass is
    // exactly 1.
    p.typeFlags = quint8(r.bandType[band] + (r.bandBypass[band] == 1 ? PackedBand::BYPASS : 0));
    return p;
}

void CLocalDevice::setBandPacked(quint8 ch, quint8 band, PackedBand packed)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    Lock lock(m_mutex);
    OutputChannelRecord &r = m_channels[ch];
    // Each field is capped to its maximum before it is stored.
    r.bandFreq[band] = std::min<int>(packed.freq, FREQ_INDEX_MAX);
    r.bandGain[band] = std::min<int>(packed.gain, GAIN_CODE_MAX);
    r.bandQ[band] = quint8(std::min<int>(packed.q, BAND_Q_MAX));
    r.bandBypass[band] = packed.bypass() ? 1 : 0;
    const int type = packed.type();
    // A type above 3 is stored as 0. For example, a packed type of 5 becomes 0.
    r.bandType[band] = quint8(type > 3 ? 0 : type);
    applyGainLimitsLocked();
}

void CLocalDevice::loadBandPacked(quint8 ch, quint8 band, PackedBand packed)
{
    if (!validChannel(ch) || !validBand(band))
        return;
    setBandPacked(ch, band, packed);
    broadcastRefresh(REFRESH_BAND, 0, 0);
}

// ---------------------------------------------------------------------------
// Gain caps

void CLocalDevice::applyGainLimitsLocked()
{
    // The caller must already hold m_mutex. Only channels 0 and 1 are capped, each over its own
    // band count from PeqBandCountTable, and both the PEQ and GEQ gains are lowered, never raised.
    const int limits[2] = {kGainLimitBase + m_deviceSetup[kSetupMikePeqMax],
                           kGainLimitBase + m_deviceSetup[kSetupMusicPeqMax]};
    for (int ch = 0; ch < 2; ++ch) {
        OutputChannelRecord &r = m_channels[ch];
        for (int band = 0; band < PeqBandCountTable[ch]; ++band) {
            r.bandGain[band] = std::min(r.bandGain[band], limits[ch]);
            r.geqGain[band] = std::min(r.geqGain[band], limits[ch]);
        }
    }
}

void CLocalDevice::applyGainLimits()
{
    Lock lock(m_mutex);
    applyGainLimitsLocked();
}

// The caps come from applyGainLimits alone; no kind is acted on here.
void CLocalDevice::applyGainLimit(quint8, quint8) {}

// ---------------------------------------------------------------------------
// Resets

void CLocalDevice::resetChannel(int ch)
{
    // resetChannel sends no broadcast and applies no gain limits. Callers see the defaults only on
    // their next read.
    if (!validChannel(ch))
        return;
    Lock lock(m_mutex);
    OutputChannelRecord &r = m_channels[ch];
    r.outGain = 80;
    r.outMute = 0;
    r.outPhase = 0;
    r.outDelay = 0;
    r.hpfFreq = 35;
    r.hpfType = 8;
    r.lpfFreq = FREQ_INDEX_MAX;
    r.lpfType = 7;
    // Channels 0 and 3 start with high-pass index 0, and channel 3 also gets high-pass type 19.
    if (ch == 0)
        r.hpfFreq = 0;
    if (ch == 3) {
        r.hpfFreq = 0;
        r.hpfType = 19;
    }
    // All 15 bands are reset, unlike resetChannelEq, which resets only the band count in
    // PeqBandCountTable.
    for (int band = 0; band < 15; ++band) {
        r.bandFreq[band] = FREQ_INDEX_1KHZ;
        r.bandGain[band] = GAIN_CODE_0DB;
        r.bandQ[band] = 10;
        r.bandType[band] = 0;
        r.bandBypass[band] = 0;
    }
    r.eqBypass = 0;
    r.limitHold = 0;
    r.spare = 0;
    r.outSource = 0;
    r.limitThr = 30;
    r.limitAtt = 11;
    r.limitRel = 11;
}

void CLocalDevice::resetChannelEq(int ch)
{
    // Channel 5 has no default Q; no caller resets it, so its bands stay.
    if (ch < 0 || ch >= EQ_CHANNEL_COUNT)
        return;
    // defaultIndex is built once, on the first call, and has seven entries. So this relies on
    // PeqBandCountTable[ch] being at most 7 for channels 0 to 4.
    if (ch < 5) {
        static const int defaultIndex[7] = {
            indexAtOrBelow(PeqDefaultBandHz[0]), indexAtOrBelow(PeqDefaultBandHz[1]),
            indexAtOrBelow(PeqDefaultBandHz[2]), indexAtOrBelow(PeqDefaultBandHz[3]),
            indexAtOrBelow(PeqDefaultBandHz[4]), indexAtOrBelow(PeqDefaultBandHz[5]),
            indexAtOrBelow(PeqDefaultBandHz[6])};
        Lock lock(m_mutex);
        OutputChannelRecord &r = m_channels[ch];
        for (int band = 0; band < PeqBandCountTable[ch]; ++band) {
            r.geqGain[band] = GAIN_CODE_0DB;
            r.bandGain[band] = GAIN_CODE_0DB;
            r.bandBypass[band] = 0;
            r.bandFreq[band] = defaultIndex[band];
            r.bandQ[band] = quint8(PeqDefaultQ[ch]);
            r.bandType[band] = 0;
        }
    }
    // Channels from 5 up to EQ_CHANNEL_COUNT - 1 still get this refresh, even though nothing was
    // changed for them.
    broadcastRefresh(REFRESH_CHANNEL, ch, 0);
}

void CLocalDevice::setEqState(int kind, int ch, quint8 value)
{
    // Kind 0 sets EQ bypass and kind 1 sets EQ mode. Any other kind is ignored.
    if (kind == 0)
        loadEqBypass(ch, value);
    else if (kind == 1)
        loadEqMode(ch, value);
}
