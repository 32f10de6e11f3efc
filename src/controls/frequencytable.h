#pragma once

#include <array>
#include <cstdint>

// Every frequency parameter of the unit travels as an index into this table.
// Entries 0..118 are tenths of a hertz, entries 119..394 whole hertz.
constexpr int kFrequencyCount = 395;
constexpr int kFrequencyLastIndex = kFrequencyCount - 1;
constexpr int kFrequencyTenthsLastIndex = 118;

extern const std::array<std::uint32_t, kFrequencyCount> FrequencyTable;

// Frequency in hertz of a table index; indexes outside 0..394 take the nearer end.
double frequencyAtIndex(int index);

// First index whose frequency is at or above hz (a frequency between two entries
// maps to the higher one); 0 at or below 10 Hz, 394 above 20200 Hz or for NaN.
int indexOfFrequency(double hz);

// Equaliser gain code: 150 is 0 dB, one step is 0.1 dB.
constexpr int kGainCodeZeroDb = 150;
constexpr double gainCodeToDb(int code) { return (code - kGainCodeZeroDb) / 10.0; }
// 150 + trunc(10 * dB), truncated toward zero.
int dbToGainCode(double db);
// The codes a band's gain can take: -15 .. +12 dB.
constexpr int kBandGainCodeMin = 0;
constexpr int kBandGainCodeMax = 270;

// Maps frequency and level to pixels on a response graph: linear in table index
// along x (about 36 entries per octave, so it reads as a log axis) and linear in dB
// along y. Base of the response calculators, which override responseAt only.
class CCoordinateCalculator {
public:
    CCoordinateCalculator() = default;
    CCoordinateCalculator(const CCoordinateCalculator&) = delete;
    CCoordinateCalculator& operator=(const CCoordinateCalculator&) = delete;
    virtual ~CCoordinateCalculator();

    virtual int freqToX(double hz) const;
    virtual int dbToY(double db) const;
    virtual int indexToX(int index) const;
    virtual double spareIndexMapA(int) const { return 0.0; }
    virtual double spareIndexMapB(int) const { return 0.0; }
    virtual double indexToFreq(int index) const;
    virtual double gainIndexToDb(int code) const;
    virtual int freqToIndex(double hz) const;
    virtual int spareValueMap(double) const { return 0; }
    virtual double responseAt(double hz) const;
    // The response at a table index: responseAt(indexToFreq(index)), which the
    // calculators holding a curve per index answer without a search.
    virtual double responseAtIndex(int index) const { return responseAt(indexToFreq(index)); }
    virtual void setFreqRange(double low, double high);
    virtual void setDbRange(double low, double high);
    virtual void setSize(int width, int height);
    virtual void setOffset(int x, int y);

    // x of a table position, as freqToX draws it; positions past 394 continue
    // the scale (crossover lists have "off" entries past the table).
    int positionToX(int position) const;
    // The table position drawn nearest x (ties to the lower one), held within
    // 0..lastIndex. On a plot at least 394 pixels wide every position's own
    // pixel reads back as that position, so a point is never moved by being
    // picked up where it is drawn.
    int positionAtX(int x, int lastIndex = kFrequencyLastIndex) const;
    // The gain code drawn at y (dbToY) nearest the pixel's middle, so drawing
    // what a pixel reads lands on that pixel again; at or past the pixel of an
    // end code, that end code.
    int gainCodeAtY(int y, int lowCode = kBandGainCodeMin, int highCode = kBandGainCodeMax) const;

    double freqMin() const { return m_freqMin; }
    double freqMax() const { return m_freqMax; }
    double dbMin() const { return m_dbMin; }
    double dbMax() const { return m_dbMax; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int offsetX() const { return m_offsetX; }
    int offsetY() const { return m_offsetY; }

protected:
    // dbToY before truncation.
    double levelY(double db) const;

    double m_freqMin = 10.0;
    double m_freqMax = 20200.0;
    double m_dbMin = -18.0;
    double m_dbMax = 18.0;
    int m_width = 394;
    int m_height = 160;
    int m_offsetX = 0;
    int m_offsetY = 0;
};
