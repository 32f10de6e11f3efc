/*
 * Tests the frequency table and the coordinate calculator built on it: lookups between table index
 * and hertz, gain codes and decibels, and the mapping of both onto pixels. Each `_data` slot
 * builds a row table that its twin slot reads through QFETCH, so one check runs once per row. The
 * drag tests pair each pixel reader (positionAtX, gainCodeAtY) with the matching drawer
 * (positionToX, dbToY). They require that a value read at a pixel is one that is drawn at that
 * same pixel, so a drag never jumps off the point under the pointer.
 */
#include <QtTest>

#include <cmath>
#include <limits>
#include <numeric>

#include "controls/frequencytable.h"

class TestFrequencyTable : public QObject {
    Q_OBJECT
private slots:
    void tableIntegrity();
    void indexToFreq_data();
    void indexToFreq();
    void freqToIndex_data();
    void freqToIndex();
    void gainCodes_data();
    void gainCodes();
    void freqToX_data();
    void freqToX();
    void freqToXSameIndexRangeGivesOffset();
    void dbToY_data();
    void dbToY();
    void rangesIgnoreEmptyOrReversed();
    void dragPositions_data();
    void dragPositions();
    void drawnPositionsReadBack();
    void dragLevels_data();
    void dragLevels();
    void drawnLevelsReadBack();
};

void TestFrequencyTable::tableIntegrity()
{
    QCOMPARE(int(FrequencyTable.size()), 395);
    // Sum of the stored integers as published; catches a mistyped or dropped entry.
    const auto sum = std::accumulate(FrequencyTable.begin(), FrequencyTable.end(), quint64(0));
    QCOMPARE(sum, quint64(1098156));
    // Strict increase is checked in hertz through frequencyAtIndex, not on the raw stored
    // integers, so the check holds whatever unit each entry is stored in.
    for (int i = 1; i < kFrequencyCount; ++i)
        QVERIFY2(frequencyAtIndex(i) > frequencyAtIndex(i - 1), qPrintable(QString::number(i)));
    // The uneven steps stand as stored.
    QCOMPARE(FrequencyTable[114], 901u);
    QCOMPARE(FrequencyTable[115], 940u);
    QCOMPARE(FrequencyTable[327], 5500u);
    QCOMPARE(FrequencyTable[367], 12100u);
    QCOMPARE(FrequencyTable[368], 12200u);
}

void TestFrequencyTable::indexToFreq_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("hz");
    QTest::newRow("first") << 0 << 10.0;
    QTest::newRow("last tenths") << 118 << 99.0;
    QTest::newRow("first whole") << 119 << 101.0;
    QTest::newRow("184 Hz") << 150 << 184.0;
    QTest::newRow("1 kHz") << 238 << 1000.0;
    QTest::newRow("last") << 394 << 20200.0;
    // Out-of-range indexes clamp to the table ends: 500 gives the top entry, 20200 Hz, while -1
    // and even INT_MIN give the first entry, 10 Hz.
    QTest::newRow("beyond top") << 500 << 20200.0;
    QTest::newRow("negative") << -1 << 10.0;
    QTest::newRow("very negative") << std::numeric_limits<int>::min() << 10.0;
}

void TestFrequencyTable::indexToFreq()
{
    QFETCH(int, index);
    QFETCH(double, hz);
    CCoordinateCalculator calc;
    QCOMPARE(calc.indexToFreq(index), hz);
    // The calculator method and the free function must agree on every row, including the clamped
    // ones.
    QCOMPARE(frequencyAtIndex(index), hz);
}

void TestFrequencyTable::freqToIndex_data()
{
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("index");
    QTest::newRow("exact 1 kHz") << 1000.0 << 238;
    // A frequency between entries maps to the next entry up, not the nearest: 999 Hz lies between
    // 238's neighbours and takes 238 (1000 Hz), while 1000.5 Hz passes 238 and takes 239.
    QTest::newRow("between rounds up") << 999.0 << 238;
    QTest::newRow("just above entry") << 1000.5 << 239;
    QTest::newRow("tenths range") << 10.05 << 1;
    QTest::newRow("at 10 Hz") << 10.0 << 0;
    QTest::newRow("below table") << 5.0 << 0;
    QTest::newRow("negative") << -100.0 << 0;
    QTest::newRow("top") << 20200.0 << 394;
    QTest::newRow("above table") << 25000.0 << 394;
    // NaN is expected to land on the last index rather than the first.
    QTest::newRow("nan") << std::nan("") << 394;
    // 92 Hz falls in the wide step between index 114 (90.1 Hz) and index 115 (94.0 Hz), so it
    // rounds up to 115.
    QTest::newRow("gap 90.1..94.0") << 92.0 << 115;
}

void TestFrequencyTable::freqToIndex()
{
    QFETCH(double, hz);
    QFETCH(int, index);
    CCoordinateCalculator calc;
    QCOMPARE(calc.freqToIndex(hz), index);
}

void TestFrequencyTable::gainCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("db");
    // The rows fit dB = (code - 150) / 10: code 270 gives 12.0, code 0 gives -15.0, and code 151
    // gives 0.1.
    QTest::newRow("0 dB") << 150 << 0.0;
    QTest::newRow("+12") << 270 << 12.0;
    QTest::newRow("-15") << 0 << -15.0;
    QTest::newRow("tenth") << 151 << 0.1;
}

void TestFrequencyTable::gainCodes()
{
    QFETCH(int, code);
    QFETCH(double, db);
    CCoordinateCalculator calc;
    QCOMPARE(calc.gainIndexToDb(code), db);
    // The check runs both ways, so each row must also survive dB back to code without being off by
    // one from float error.
    QCOMPARE(dbToGainCode(db), code);
}

void TestFrequencyTable::freqToX_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("hz");
    QTest::addColumn<int>("x");
    // As built one table index is one pixel.
    QTest::newRow("184 Hz") << 394 << 0 << 184.0 << 150;
    QTest::newRow("left end") << 394 << 0 << 10.0 << 0;
    QTest::newRow("right end") << 394 << 0 << 20200.0 << 394;
    QTest::newRow("off the top") << 394 << 0 << 30000.0 << 394;
    QTest::newRow("between entries") << 394 << 0 << 999.0 << 238;
    // 150 * 919 / 394 = 349.87 -> 349 (truncated, not rounded)
    QTest::newRow("graph width") << 919 << 0 << 184.0 << 349;
    // The offset is added after truncation: 349 + 7 = 356.
    QTest::newRow("offset") << 919 << 7 << 184.0 << 356;
}

void TestFrequencyTable::freqToX()
{
    QFETCH(int, width);
    QFETCH(int, offset);
    QFETCH(double, hz);
    QFETCH(int, x);
    CCoordinateCalculator calc;
    calc.setSize(width, 160);
    calc.setOffset(offset, 0);
    QCOMPARE(calc.freqToX(hz), x);
}

void TestFrequencyTable::freqToXSameIndexRangeGivesOffset()
{
    CCoordinateCalculator calc;
    calc.setOffset(12, 0);
    calc.setFreqRange(10.05, 10.1); // accepted (low < high), both on index 1
    QCOMPARE(calc.freqMin(), 10.05);
    // Both ends share index 1, so the index span is zero, and the expected x is just the x offset,
    // 12, for any frequency, even one far outside the range.
    QCOMPARE(calc.freqToX(1000.0), 12);
}

void TestFrequencyTable::dbToY_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("db");
    QTest::addColumn<int>("y");
    QTest::newRow("top") << 160 << 0 << 18.0 << 0;
    QTest::newRow("zero") << 160 << 0 << 0.0 << 80;
    QTest::newRow("bottom") << 160 << 0 << -18.0 << 160;
    // 160 - 19 * 160 / 36 = 75.56 -> 75
    QTest::newRow("truncates") << 160 << 0 << 1.0 << 75;
    // 160 - 38 * 160 / 36 = -8.89 -> -8 (toward zero)
    QTest::newRow("above toward zero") << 160 << 0 << 20.0 << -8;
    QTest::newRow("offset moves up") << 160 << 10 << 0.0 << 70;
    // 199 - (18 + 6) * 199 / 36 = 66.33 -> 66
    QTest::newRow("graph height") << 199 << 0 << 6.0 << 66;
}

void TestFrequencyTable::dbToY()
{
    QFETCH(int, height);
    QFETCH(int, offset);
    QFETCH(double, db);
    QFETCH(int, y);
    CCoordinateCalculator calc;
    calc.setSize(394, height);
    calc.setOffset(0, offset);
    QCOMPARE(calc.dbToY(db), y);
}

void TestFrequencyTable::rangesIgnoreEmptyOrReversed()
{
    CCoordinateCalculator calc;
    calc.setFreqRange(100.0, 100.0);
    calc.setDbRange(6.0, -6.0);
    // The empty frequency range and the reversed dB range are both refused, so the defaults of 10
    // to 20200 Hz and -18 to +18 dB stay.
    QCOMPARE(calc.freqMin(), 10.0);
    QCOMPARE(calc.freqMax(), 20200.0);
    QCOMPARE(calc.dbMin(), -18.0);
    QCOMPARE(calc.dbMax(), 18.0);
    calc.setDbRange(-6.0, 6.0);
    // An ordered range is accepted, so +6 dB now maps to the top row, y 0.
    QCOMPARE(calc.dbToY(6.0), 0);
}

void TestFrequencyTable::dragPositions_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("lastIndex");
    QTest::addColumn<int>("index");
    // Graph widget 920 wide: 394 positions over 919 pixels, 2.33 pixels each.
    QTest::newRow("left edge") << 0 << 394 << 0;
    QTest::newRow("right edge") << 919 << 394 << 394;
    QTest::newRow("position 1's own pixel") << 2 << 394 << 1; // 0.86 by the pixel ratio alone
    QTest::newRow("between 0 and 1, nearer neither") << 1 << 394 << 0;
    QTest::newRow("middle, between 197 and 198") << 460 << 394 << 197;
    QTest::newRow("position 128's pixel") << 298 << 394 << 128;
    // By the pixel ratio, 369 * 919 / 394 truncates to 860 and 370 * 919 / 394 to 863, and pixel
    // 862 lies nearer 863.
    QTest::newRow("nearer the right") << 862 << 394 << 370; // 369 at 860, 370 at 863
    QTest::newRow("left of widget") << -40 << 394 << 0;
    QTest::newRow("right of widget") << 1500 << 394 << 394;
    // lastIndex caps the result rather than the table size: with 395 allowed, a point far right
    // reads 395, one past the last table entry.
    QTest::newRow("right, past the table") << 1500 << 395 << 395;
    QTest::newRow("just past the edge") << 919 << 395 << 394; // 394 drawn at 918, 395 at 921
    QTest::newRow("the off end's pixel") << 921 << 395 << 395;
}

void TestFrequencyTable::dragPositions()
{
    QFETCH(int, x);
    QFETCH(int, lastIndex);
    QFETCH(int, index);
    CCoordinateCalculator calc;
    calc.setSize(919, 199);
    QCOMPARE(calc.positionAtX(x, lastIndex), index);
}

// Every position read back at the pixel it is drawn at, on the graph's real
// plot, on the scale as built, and past the table's end.
void TestFrequencyTable::drawnPositionsReadBack()
{
    for (int width : {919, 394, 1200}) {
        CCoordinateCalculator calc;
        calc.setSize(width, 199);
        // Positions run to 396, past the last table index of 394, so the read-back also holds
        // where no table frequency exists.
        for (int i = 0; i <= 396; ++i) {
            const int x = calc.positionToX(i);
            // Within the table, positionToX must agree with the frequency path
            // freqToX(indexToFreq(i)), so drawn markers and the curve line up.
            if (i <= kFrequencyLastIndex)
                QCOMPARE(x, calc.freqToX(calc.indexToFreq(i)));
            if (calc.positionAtX(x, 396) != i)
                QFAIL(qPrintable(QStringLiteral("width %1: position %2 drawn at x %3 reads back as %4")
                                     .arg(width).arg(i).arg(x).arg(calc.positionAtX(x, 396))));
        }
    }
}

void TestFrequencyTable::dragLevels_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("code");
    // Graph widget 200 high: +12 dB drawn at y 33, 0 dB at 99, -15 dB at 182.
    QTest::newRow("0 dB's pixel") << 99 << 150;
    // With height 199, code 149 (-0.1 dB) lands at 199 - 17.9 * 199 / 36 = 100.05, so y 100. Code
    // 148 lands at 100.6, also y 100. Where two codes share a pixel, the rows expect the one
    // farther from 0 dB.
    QTest::newRow("one below, 148 and 149 drawn there") << 100 << 148;
    QTest::newRow("one above, 151 and 152 drawn there") << 98 << 152;
    QTest::newRow("top line") << 33 << 270;
    // Pixels above the +12 dB line clamp to the top code, 270, and pixels below the -15 dB line
    // clamp to code 0.
    QTest::newRow("above the scale") << 0 << 270;
    QTest::newRow("above the widget") << -300 << 270;
    QTest::newRow("bottom line") << 182 << 0;
    QTest::newRow("below the scale") << 199 << 0;
    QTest::newRow("below the widget") << 900 << 0;
}

void TestFrequencyTable::dragLevels()
{
    QFETCH(int, y);
    QFETCH(int, code);
    CCoordinateCalculator calc;
    calc.setSize(919, 199);
    QCOMPARE(calc.gainCodeAtY(y), code);
}

// Every pixel of the gain range reads a code drawn at that very pixel, on the
// graph's plot and on the scale as built; and within a narrower range of
// codes (a channel's cap) the ends hold.
void TestFrequencyTable::drawnLevelsReadBack()
{
    for (int height : {199, 160}) {
        CCoordinateCalculator calc;
        calc.setSize(919, height);
        // The loop spans the rows from the highest code's line down to the lowest code's line, top
        // to bottom, because y grows downward.
        const int top = calc.dbToY(gainCodeToDb(kBandGainCodeMax));
        const int bottom = calc.dbToY(gainCodeToDb(kBandGainCodeMin));
        for (int y = top; y <= bottom; ++y) {
            const int code = calc.gainCodeAtY(y);
            // Each y must read a code whose own drawn y is that same y, so no pixel in the range
            // reads a code drawn elsewhere.
            if (calc.dbToY(gainCodeToDb(code)) != y)
                QFAIL(qPrintable(QStringLiteral("height %1: y %2 reads %3, drawn at %4")
                                     .arg(height).arg(y).arg(code).arg(calc.dbToY(gainCodeToDb(code)))));
        }
        // The three-argument form clamps to the given code bounds instead of the full scale: just
        // above the top line it reads the cap of 240, not 270.
        QCOMPARE(calc.gainCodeAtY(top - 1, 30, 240), 240);
        QCOMPARE(calc.gainCodeAtY(bottom + 1, 30, 240), 30);
    }
}

// Runs without a GUI application, since these checks only compute numbers and paint nothing.
QTEST_GUILESS_MAIN(TestFrequencyTable)
#include "test_frequencytable.moc"
