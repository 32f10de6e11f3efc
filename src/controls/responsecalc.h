#pragma once

#include <array>

#include <QList>

#include "controls/frequencytable.h"

// Filter Q drawn for each band Q index 0..39: sqrt(2^b) / (2^b - 1) for the
// bandwidth b in octaves that the spin boxes show for that index.
constexpr int kBandQCount = 40;
extern const std::array<double, kBandQCount> BandQTable;

// One response curve per table index, in dB.
using ResponseCurve = std::array<double, kFrequencyCount>;

// Level in dB at fe of a peaking biquad at 48 kHz (centre f0, gain g dB, quality q).
// The inputs are single precision, as the unit's own drawing takes them.
double peakingBiquadLevel(float f0, float gainDb, float q, float fe);

// One equaliser band (peaking, low shelf, high shelf).
class CPEQCalculator : public CCoordinateCalculator {
public:
    double responseAt(double hz) const override;
    double responseAtIndex(int index) const override;

    // Stores the band; recomputes the curve unless bypassed (a bypassed band keeps
    // its old curve, so call again after clearing `bypassed`).
    void setBand(double freq, double gain, double q);

    double bandFreq() const { return m_bandFreq; }
    double bandGain() const { return m_bandGain; }
    double bandQ() const { return m_bandQ; }
    const ResponseCurve& curve() const { return m_curve; }

    // 0 peaking, 1 low shelf, 2 high shelf; anything else is drawn as peaking.
    int bandType = 0;
    // Non-zero while the band is bypassed; set before setBand.
    unsigned char bypassed = 0;

private:
    double m_bandFreq = 0.0;
    double m_bandGain = 0.0;
    double m_bandQ = 0.0;
    ResponseCurve m_curve{};
};

// One high- or low-pass filter, drawn as a fixed family of shapes per slope type.
// Each recomputation replaces the whole curve with the side being set, so one
// object draws one side; the other side's frequency still shapes types 17..27.
class CXoverCalculator : public CCoordinateCalculator {
public:
    double responseAt(double hz) const override;
    double responseAtIndex(int index) const override;

    // Recompute only when the frequency or the type changed (always the first time).
    virtual void setHighPass(double freq, int type);
    virtual void setLowPass(double freq, int type);

    double hpfFreq() const { return m_hpfFreq; }
    int hpfType() const { return m_hpfType; }
    double lpfFreq() const { return m_lpfFreq; }
    int lpfType() const { return m_lpfType; }
    const ResponseCurve& curve() const { return m_curve; }
    // Number of curve recomputations so far (cheap way to see skipped updates).
    int recomputeCount() const { return m_recomputes; }

private:
    void computeHighPass();
    void computeLowPass();

    double m_hpfFreq = 10.1;
    int m_hpfType = 0;
    double m_lpfFreq = 20200.0;
    int m_lpfType = 0;
    bool m_hpfSet = false;
    bool m_lpfSet = false;
    int m_recomputes = 0;
    ResponseCurve m_curve{};
};

// The sum of a channel's band and filter calculators; it does not own them.
class CChannelCalculator : public CCoordinateCalculator {
public:
    ~CChannelCalculator() override;
    double responseAt(double hz) const override;
    double responseAtIndex(int index) const override;
    virtual void addCalculator(CCoordinateCalculator* calculator);
    const QList<CCoordinateCalculator*>& members() const { return m_members; }

private:
    QList<CCoordinateCalculator*> m_members;
};
