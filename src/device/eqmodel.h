#pragma once

#include <QtGlobal>

// The parameter model's record of one EQ channel and the six-byte band form.
// EQ channels: 0 microphone, 1 music, 2 subwoofer, 3 centre, 4 effect, and a
// record 5 that no page selects.

constexpr int EQ_CHANNEL_COUNT = 6;
constexpr int EQ_BAND_COUNT = 30;

// Parametric bands in use per EQ channel.
constexpr int PeqBandCountTable[EQ_CHANNEL_COUNT] = {7, 7, 0, 0, 0, 7};

// Default band frequencies (Hz) of channels 0 and 1, bands 0 to 6.
constexpr int PeqDefaultBandHz[7] = {125, 250, 500, 1000, 2000, 4000, 8000};

// Default band Q index per EQ channel 0 to 4.
constexpr int PeqDefaultQ[5] = {32, 32, 26, 39, 39};

// Gain codes: 150 is 0 dB, one step is 0.1 dB.
constexpr int GAIN_CODE_0DB = 150;
constexpr int GAIN_CODE_MAX = 270;      // +12 dB
constexpr int FREQ_INDEX_1KHZ = 238;    // 1000 Hz in the frequency table
constexpr int FREQ_INDEX_MAX = 394;     // 20200 Hz
constexpr int BAND_Q_MAX = 39;

// One parametric band in six bytes, little-endian words; passed by value and
// also the layout of the bands inside a program image.
struct PackedBand
{
    quint16 freq = 0;        // bytes 0-1: frequency index
    quint16 gain = 0;        // bytes 2-3: gain code
    quint8 q = 0;            // byte 4: Q index
    quint8 typeFlags = 0;    // byte 5: bits 0-3 type, bit 4 bypass

    static constexpr quint8 BYPASS = 0x10;
    static constexpr quint8 TYPE_MASK = 0x0F;

    int type() const { return typeFlags & TYPE_MASK; }
    bool bypass() const { return (typeFlags & BYPASS) != 0; }

    // The wire/image byte order, independent of the host.
    void toBytes(quint8 out[6]) const
    {
        out[0] = quint8(freq & 0xFF);
        out[1] = quint8(freq >> 8);
        out[2] = quint8(gain & 0xFF);
        out[3] = quint8(gain >> 8);
        out[4] = q;
        out[5] = typeFlags;
    }
    static PackedBand fromBytes(const quint8 in[6])
    {
        PackedBand b;
        b.freq = quint16(in[0] | (in[1] << 8));
        b.gain = quint16(in[2] | (in[3] << 8));
        b.q = in[4];
        b.typeFlags = in[5];
        return b;
    }
};
static_assert(sizeof(PackedBand) == 6, "PackedBand must stay six bytes");

// The model's record of one EQ channel. Every field starts at zero; the model's
// resets give the working defaults.
struct OutputChannelRecord
{
    quint8 spare = 0;
    quint8 outGain = 0;
    quint8 outMute = 0;
    quint8 outPhase = 0;
    qint32 outDelay = 0;
    qint32 hpfFreq = 0;     // index (channels 2 and 5) or list position
    quint8 hpfType = 0;
    qint32 lpfFreq = 0;
    quint8 lpfType = 0;
    quint8 eqMode = 0;      // 0 PEQ, 1 GEQ
    quint8 eqBypass = 0;
    qint32 bandFreq[EQ_BAND_COUNT] = {};
    qint32 bandGain[EQ_BAND_COUNT] = {};
    quint8 bandQ[EQ_BAND_COUNT] = {};
    quint8 bandType[EQ_BAND_COUNT] = {};
    quint8 bandBypass[EQ_BAND_COUNT] = {};
    qint32 geqGain[EQ_BAND_COUNT] = {};
    quint8 limitThr = 0;
    quint8 limitAtt = 0;
    quint8 limitHold = 0;
    quint8 limitRel = 0;
    quint8 outSource = 0;
    quint8 outChName = 0;
};
