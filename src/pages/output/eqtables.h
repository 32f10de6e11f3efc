#pragma once

// What the response graph and the output channel page share about the EQ
// channels: the graphic bands as the graph draws them, the crossover lists
// of each channel and the lock bit that covers a channel's parameters.

#include "device/eqmodel.h"

#include <QtGlobal>

#include <array>

constexpr int kGraphBandCount = 15;

// Centre frequency (Hz) of each graphic band as drawn, per EQ channel.
extern const std::array<std::array<double, kGraphBandCount>, EQ_CHANNEL_COUNT> GraphGeqCentreTable;
// Q of every graphic band as drawn, per EQ channel.
extern const std::array<double, EQ_CHANNEL_COUNT> GraphGeqQTable;

inline bool isEqChannel(int ch) { return ch >= 0 && ch < EQ_CHANNEL_COUNT; }
// Parametric bands of a channel; none for a channel the model does not have.
inline int peqBandCount(int ch) { return isEqChannel(ch) ? PeqBandCountTable[ch] : 0; }

// LOCK_*_PARAM bit that covers the channel's equaliser; 0 for channel 5.
quint16 channelParamLock(int ch);

// One crossover list of a channel (positions -> hertz). Channels 2 and 5 keep
// frequency table indexes instead and have no list (size 0).
struct CrossoverList
{
    const double* hz = nullptr;
    int size = 0;

    bool isEmpty() const { return size == 0; }
    int lastPosition() const { return size - 1; }
    // The entry at a stored position; past the end the last, below 0 the first.
    double at(int position) const;
    // Last position whose frequency is strictly below / at or below `hz`; 0 when none is.
    int lastBelow(double hz) const;
    int lastAtOrBelow(double hz) const;
};

CrossoverList highPassList(int ch);
CrossoverList lowPassList(int ch);
