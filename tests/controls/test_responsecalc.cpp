/*
 * Qt Test suite that checks the level curves of CPEQCalculator, CXoverCalculator and
 * CChannelCalculator against fixed expected values at chosen frequency-table indexes. The `_data`
 * slots supply settings with matching lists of indexes and levels. The paired slots build a fresh
 * calculator, configure it through setBand or setHighPass/setLowPass, and compare
 * responseAt(frequencyAtIndex(i)) with near(). The remaining slots cover several behaviours:
 * bypass, finite curves for every filter type at the table ends, skipping of unchanged filter
 * settings through recomputeCount, summing in a channel, and agreement between index-based and
 * frequency-based readings. Each slot owns its calculators, so no state carries from one slot to
 * the next.
 */
#include <QtTest>

#include <cmath>

#include "controls/responsecalc.h"

// Expected levels were worked out separately from the published formulas and
// written in here; they are not recomputed with the code under test.
class TestResponseCalc : public QObject {
    Q_OBJECT
private slots:
    void bandLevels_data();
    void bandLevels();
    void bypassedBandKeepsItsCurve();
    void filterLevels_data();
    void filterLevels();
    void filterShapesStayFinite();
    void filterSkipsUnchangedSettings();
    void channelSumsMembers();
    void responseByIndexMatchesByFrequency();
};

// Relative tolerance of 1e-9 of the expected value, floored to an absolute 1e-9 when the expected
// magnitude is below 1. For example, expected 12 allows a difference of 1.2e-8, and expected 0
// allows 1e-9.
static bool near(double actual, double expected)
{
    return std::abs(actual - expected) <= 1e-9 * std::max(1.0, std::abs(expected));
}

// Each row gives one band setting and parallel lists of table indexes and expected levels; the
// lists must be the same length. The type column goes to bandType: 0 for the peak rows, 1 for low
// shelf, 2 for high shelf, plus one out-of-range value.
void TestResponseCalc::bandLevels_data()
{
    QTest::addColumn<double>("freq");
    QTest::addColumn<double>("gain");
    QTest::addColumn<double>("q");
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QList<double>>("levels");
    // At the centre index the expected level equals the gain to within rounding (12 at index 238
    // for 1000 Hz), and it falls off on both sides.
    QTest::newRow("peak +12 @1k") << 1000.0 << 12.0 << 1.2021 << 0 << QList<int>{238, 200, 300, 0, 394} << QList<double>{12.000000000000238, 2.8852927386003513, 1.0469009295852638, 0.0011178412405055127, 0.0031065496637361356};
    QTest::newRow("peak -7.5 @184 narrow") << 184.0 << -7.5 << 4.615 << 0 << QList<int>{150, 160, 140, 100} << QList<double>{-7.500000000018421, -1.8755475104207875, -1.8924761003246093, -0.07419466654014606};
    // A zero gain must give exactly zero at every index, whatever the Q.
    QTest::newRow("peak 0 dB") << 500.0 << 0.0 << 0.3136 << 0 << QList<int>{0, 202, 394} << QList<double>{0.0, 0.0, 0.0};
    // 995 Hz falls between table points, so even the nearest indexes 237 and 238 stay just under
    // the 3.3 gain.
    QTest::newRow("peak off-table freq") << 995.0 << 3.3 << 0.8708 << 0 << QList<int>{237, 238, 250} << QList<double>{3.2979310870649936, 3.2997409149429613, 2.804952544512087};
    // A low shelf holds the full gain at and below its corner index and decays toward zero above
    // it.
    QTest::newRow("low shelf +6 @481") << 481.0 << 6.0 << 1.0 << 1 << QList<int>{0, 150, 200, 201, 260, 394} << QList<double>{5.999999999997474, 5.999999999997474, 5.999999999997474, 5.920827909190924, 0.08566693135241277, 4.612295861683435e-05};
    QTest::newRow("low shelf off-table") << 995.0 << -4.0 << 2.0 << 1 << QList<int>{0, 238, 239, 300} << QList<double>{-3.9962350629950816, -3.9962350629950816, -3.90982953035353, -0.04830056162949958};
    // A high shelf is the mirror of the low shelf: near zero low down and the full -9 from index
    // 300 up.
    QTest::newRow("high shelf -9 @3300") << 3300.0 << -9.0 << 1.0 << 2 << QList<int>{0, 250, 299, 300, 394} << QList<double>{-1.057865838705041e-05, -0.221645891863127, -8.864835001012349, -9.000000000000053, -9.000000000000053};
    // Type 7 is outside the listed band types; the row expects a peak shape, with the full 5 at
    // index 274.
    QTest::newRow("unknown type peaks") << 2000.0 << 5.0 << 2.4035 << 7 << QList<int>{274, 250, 300} << QList<double>{4.999999999999942, 0.8085875906798679, 0.6835640585684621};
    // Band centres at the two ends of the table, where part of the curve would fall outside the
    // indexed range.
    QTest::newRow("peak +12 top end") << 20000.0 << 12.0 << 131.1538 << 0 << QList<int>{393, 394, 380} << QList<double>{0.08864866861216569, 0.08103215923479734, 0.0002527872322918845};
    QTest::newRow("peak -15 bottom") << 10.0 << -15.0 << 0.3136 << 0 << QList<int>{0, 1, 40} << QList<double>{-15.000000000506262, -14.996352893279532, -11.04074274872934};
}

// Reads each expected index back through its table frequency rather than from the curve array, so
// the frequency-to-index mapping is tested along with the shape.
void TestResponseCalc::bandLevels()
{
    QFETCH(double, freq);
    QFETCH(double, gain);
    QFETCH(double, q);
    QFETCH(int, type);
    QFETCH(QList<int>, indexes);
    QFETCH(QList<double>, levels);
    CPEQCalculator calc;
    // bandType is assigned before setBand because the curve is built only inside setBand. A type
    // change after it would not show, as the bypass test below demonstrates with the old curve
    // surviving.
    calc.bandType = type;
    calc.setBand(freq, gain, q);
    for (int n = 0; n < indexes.size(); ++n) {
        const double level = calc.responseAt(frequencyAtIndex(indexes[n]));
        // Both numbers are printed with 17 significant digits, so a mismatch at the 1e-9 level is
        // visible in the failure message.
        QVERIFY2(near(level, levels[n]),
                 qPrintable(QStringLiteral("index %1: %2, expected %3")
                                .arg(indexes[n]).arg(level, 0, 'g', 17).arg(levels[n], 0, 'g', 17)));
    }
}

// Bypass is checked in three stages: the curve is captured while active, settings change while
// bypassed, and then the band is re-enabled.
void TestResponseCalc::bypassedBandKeepsItsCurve()
{
    CPEQCalculator calc;
    calc.setBand(1000.0, 12.0, BandQTable[32]);
    // A copy of the curve is kept so the later comparison can show that setBand made no redraw
    // while bypassed.
    const ResponseCurve before = calc.curve();
    QVERIFY(near(before[238], 12.0));

    calc.bypassed = 1;
    // While bypassed, responseAt reports 0 regardless of the stored curve.
    QCOMPARE(calc.responseAt(1000.0), 0.0);
    calc.setBand(184.0, -6.0, 2.0);
    QCOMPARE(calc.bandGain(), -6.0); // stored...
    QVERIFY(calc.curve() == before); // ...but not drawn
    QCOMPARE(calc.responseAt(184.0), 0.0);

    // Clearing the flag does not rebuild anything: the 12 dB curve from before the bypass is still
    // read until setBand runs again.
    calc.bypassed = 0;
    QVERIFY(near(calc.responseAt(1000.0), 12.0)); // old curve until the next setBand
    calc.setBand(184.0, -6.0, 2.0);
    QVERIFY(near(calc.responseAt(184.0), -6.0));
}

// highPass selects which side is set under test, and type selects the slope or shape of that side.
// Types -1 and 30 lie outside the range and give identical rows on both sides.
void TestResponseCalc::filterLevels_data()
{
    QTest::addColumn<bool>("highPass");
    QTest::addColumn<double>("freq");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("otherFreq"); // set first on the other side; 0 for none
    QTest::addColumn<QList<int>>("indexes");
    QTest::addColumn<QList<double>>("levels");
    // On the high-pass side type 0 is flat at zero, which is why it serves as the neutral setting
    // for the other side in filterLevels.
    QTest::newRow("HP 100 type 0") << true << 100.0 << 0 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    QTest::newRow("HP 100 type 1") << true << 100.0 << 1 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-12.916666666666666, -8.0, -3.903397093781717, -2.5565061192834904, 0.0, 0.0};
    QTest::newRow("HP 100 type 2") << true << 100.0 << 2 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-22.833333333333332, -13.0, -4.107733287315758, -1.4719020517724375, 0.0, 0.0};
    QTest::newRow("HP 100 type 3") << true << 100.0 << 3 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-32.75, -18.0, -5.476977716421011, -1.9625360690299165, 0.0, 0.0};
    QTest::newRow("HP 100 type 4") << true << 100.0 << 4 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-42.666666666666664, -23.0, -5.764244295085785, -1.3506291890744027, 0.0, 0.0};
    QTest::newRow("HP 100 type 5") << true << 100.0 << 5 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-52.583333333333336, -28.0, -6.917093154102942, -1.6207550268892832, 0.0, 0.0};
    QTest::newRow("HP 100 type 6") << true << 100.0 << 6 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-62.5, -33.0, -7.122178543826465, -1.1165360012925873, 0.0, 0.0};
    QTest::newRow("HP 100 type 7") << true << 100.0 << 7 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-72.41666666666667, -38.0, -8.13963262151596, -1.2760411443343855, 0.0, 0.0};
    QTest::newRow("HP 100 type 8") << true << 100.0 << 8 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-52.583333333333336, -28.0, -9.4480555665697, -4.445045959322128, 0.0, 0.0};
    QTest::newRow("HP 100 type 9") << true << 100.0 << 9 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-131.91666666666666, -68.0, -11.164609384818682, -0.5001887598523589, 0.0, 0.0};
    QTest::newRow("HP 100 type 10") << true << 100.0 << 10 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-151.75, -78.0, -12.759553582649923, -0.5716442969741244, 0.0, 0.0};
    QTest::newRow("HP 100 type 11") << true << 100.0 << 11 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-112.08333333333333, -58.0, -13.834186308205885, -3.2415100537785664, 0.0, 0.0};
    QTest::newRow("HP 100 type 12") << true << 100.0 << 12 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-32.75, -18.0, -7.806794187563434, -5.113012238566981, 0.0, 0.0};
    QTest::newRow("HP 100 type 13") << true << 100.0 << 13 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-32.75, -18.0, -6.918616731080512, -3.80436325876557, 0.0, 0.0};
    QTest::newRow("HP 100 type 14") << true << 100.0 << 14 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-32.75, -18.0, -5.97738099860134, -2.5552269897233892, 0.0, 0.0};
    QTest::newRow("HP 100 type 15") << true << 100.0 << 15 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-32.75, -18.0, -4.947649729480995, -1.399597199240933, 0.0, 0.0};
    QTest::newRow("HP 100 type 16") << true << 100.0 << 16 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-32.75, -18.0, -3.741681654696813, -0.4180462151982036, 0.0, 0.0};
    QTest::newRow("HP 100 type 17") << true << 100.0 << 17 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-131.12037037037035, -33.333333333333336, -0.925925925925926, 0.0, 0.0, 0.0};
    QTest::newRow("HP 100 type 22") << true << 100.0 << 22 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-95.34027777777777, -22.000000000000004, 2.3055555555555554, 2.8095733610822062, 1.2486992715920915, 0.6837877211238294};
    QTest::newRow("HP 100 type 27") << true << 100.0 << 27 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{-59.560185185185176, -10.666666666666668, 5.537037037037037, 5.6191467221644125, 2.497398543184183, 1.3675754422476587};
    QTest::newRow("HP 100 type -1") << true << 100.0 << -1 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{6.916666666666666, 2.0, -2.1666666666666665, -3.4166666666666665, -7.583333333333333, -9.75};
    QTest::newRow("HP 100 type 30") << true << 100.0 << 30 << 0.0 << QList<int>{0, 59, 109, 124, 174, 200} << QList<double>{6.916666666666666, 2.0, -2.1666666666666665, -3.4166666666666665, -7.583333333333333, -9.75};
    QTest::newRow("LP 2000 type 0") << false << 2000.0 << 0 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -2.128311736143386, -3.451416449595352, -7.583333333333333, -13.083333333333334};
    QTest::newRow("LP 2000 type 1") << false << 2000.0 << 1 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.8361220284335321, -3.1400223147768727, -12.166666666666666, -23.166666666666668};
    QTest::newRow("LP 2000 type 2") << false << 2000.0 << 2 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -1.1148293712447095, -4.186696419702496, -16.75, -33.25};
    QTest::newRow("LP 2000 type 3") << false << 2000.0 << 3 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.5079459214281717, -4.045890490309828, -21.333333333333332, -43.333333333333336};
    QTest::newRow("LP 2000 type 4") << false << 2000.0 << 4 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.6095351057138061, -4.855068588371793, -25.916666666666668, -53.416666666666664};
    QTest::newRow("LP 2000 type 5") << false << 2000.0 << 5 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.22814065217989754, -4.665920843840517, -30.5, -63.5};
    QTest::newRow("LP 2000 type 6") << false << 2000.0 << 6 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.2607321739198829, -5.332480964389163, -35.083333333333336, -73.58333333333333};
    QTest::newRow("LP 2000 type 7") << false << 2000.0 << 7 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -3.066019837722343, -7.684236099331959, -25.916666666666668, -53.416666666666664};
    QTest::newRow("LP 2000 type 8") << false << 2000.0 << 8 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, 0.0, -6.267488400174982, -62.583333333333336, -134.08333333333334};
    QTest::newRow("LP 2000 type 9") << false << 2000.0 << 9 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, 0.0, -7.162843885914265, -71.75, -154.25};
    QTest::newRow("LP 2000 type 10") << false << 2000.0 << 10 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -1.2190702114276122, -9.710137176743586, -53.416666666666664, -113.91666666666667};
    // On the low-pass side type 11 is flat at zero, the neutral low-pass setting used when a row
    // configures the other side.
    QTest::newRow("LP 2000 type 11") << false << 2000.0 << 11 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    QTest::newRow("LP 2000 type 12") << false << 2000.0 << 12 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -4.256623472286772, -6.902832899190704, -16.75, -33.25};
    QTest::newRow("LP 2000 type 13") << false << 2000.0 << 13 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -2.8833212006706472, -5.846314558844413, -16.75, -33.25};
    QTest::newRow("LP 2000 type 14") << false << 2000.0 << 14 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -1.6539185965653034, -4.753340369331873, -16.75, -33.25};
    QTest::newRow("LP 2000 type 15") << false << 2000.0 << 15 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.6451483261134792, -3.6006980122191306, -16.75, -33.25};
    QTest::newRow("LP 2000 type 16") << false << 2000.0 << 16 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, -0.03510342777844189, -2.3314901417132075, -16.75, -33.25};
    QTest::newRow("LP 2000 type 17") << false << 2000.0 << 17 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, 0.0, -0.2314814814814815, -28.00925925925926, -135.5648148148148};
    QTest::newRow("LP 2000 type 22") << false << 2000.0 << 22 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.7374479203446085, 2.516983263893793, 2.826388888888889, -18.006944444444443, -98.67361111111111};
    QTest::newRow("LP 2000 type 27") << false << 2000.0 << 27 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 1.474895840689217, 5.033966527787586, 5.8842592592592595, -8.00462962962963, -61.782407407407405};
    QTest::newRow("LP 2000 type -1") << false << 2000.0 << -1 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, 0.0, -0.0, 1.583333333333333, 7.083333333333334};
    QTest::newRow("LP 2000 type 30") << false << 2000.0 << 30 << 0.0 << QList<int>{123, 213, 263, 278, 328, 394} << QList<double>{0.0, 0.0, 0.0, -0.0, 1.583333333333333, 7.083333333333334};
    // Index 0 is listed twice so the same point is read twice and must give the same value. 10.1
    // Hz sits at the bottom of the table, where the corner and the points below it crowd together.
    QTest::newRow("HP 10.1 type 3") << true << 10.1 << 3 << 0.0 << QList<int>{0, 0, 25, 40, 90, 200} << QList<double>{-11.798791472976722, -11.798791472976722, -5.476977716421011, -1.9625360690299165, 0.0, 0.0};
    QTest::newRow("HP 10.1 type 22") << true << 10.1 << 22 << 0.0 << QList<int>{0, 0, 25, 40, 90, 200} << QList<double>{-6.0, -6.0, 2.2653061224489797, 2.849648277461414, 1.5587106083640394, 0.07915689659615037};
    // This row and the next differ only in the low-pass frequency set beforehand, and their
    // expected levels differ only at index 206. The earlier low-pass setting therefore shapes the
    // high-pass result.
    QTest::newRow("HP 500 type 20 other 1000") << true << 500.0 << 20 << 1000.0 << QList<int>{51, 141, 191, 206, 256, 200} << QList<double>{-175.28333333333333, -26.533333333333335, 1.0129629629629626, 1.3347222222222224, 0.0, 1.7921296296296294};
    QTest::newRow("HP 500 type 20 other 500") << true << 500.0 << 20 << 500.0 << QList<int>{51, 141, 191, 206, 256, 200} << QList<double>{-175.28333333333333, -26.533333333333335, 1.0129629629629626, 0.9388888888888888, 0.0, 1.7921296296296294};
    QTest::newRow("LP 10 type 22") << false << 10.0 << 22 << 0.0 << QList<int>{0, 0, 25, 40, 90, 394} << QList<double>{0.0, 0.0, 0.0, -222.0, -27222.0, -1159926.0};
    QTest::newRow("LP 10 type 2") << false << 10.0 << 2 << 0.0 << QList<int>{0, 0, 25, 40, 90, 394} << QList<double>{0.0, 0.0, -1.1148293712447095, -4.186696419702496, -16.75, -92.75};
    // The corner lies above the table's top, so the repeated index 394 all read the same level.
    QTest::newRow("LP 50000 type 27") << false << 50000.0 << 27 << 0.0 << QList<int>{279, 369, 394, 394, 394, 394} << QList<double>{0.34151871988456284, 2.9017495941663016, 4.0574093638073645, 4.0574093638073645, 4.0574093638073645, 4.0574093638073645};
    QTest::newRow("LP 150 type 19 other 100") << false << 150.0 << 19 << 100.0 << QList<int>{0, 80, 130, 145, 195, 394} << QList<double>{0.0, 0.0, 0.009917355371900827, 0.9795918367346939, -25.46938775510204, -567.5941224489796};
}

// The opposite side is set first, with the neutral types 11 and 0, and the side under test last.
// The result therefore reflects the row's own setting applied on top of the other side's
// frequency.
void TestResponseCalc::filterLevels()
{
    QFETCH(bool, highPass);
    QFETCH(double, freq);
    QFETCH(int, type);
    QFETCH(double, otherFreq);
    QFETCH(QList<int>, indexes);
    QFETCH(QList<double>, levels);
    CXoverCalculator calc;
    if (highPass) {
        if (otherFreq > 0)
            calc.setLowPass(otherFreq, 11);
        calc.setHighPass(freq, type);
    } else {
        if (otherFreq > 0)
            calc.setHighPass(otherFreq, 0);
        calc.setLowPass(freq, type);
    }
    for (int n = 0; n < indexes.size(); ++n) {
        const double level = calc.responseAt(frequencyAtIndex(indexes[n]));
        QVERIFY2(near(level, levels[n]),
                 qPrintable(QStringLiteral("index %1: %2, expected %3")
                                .arg(indexes[n]).arg(level, 0, 'g', 17).arg(levels[n], 0, 'g', 17)));
    }
}

void TestResponseCalc::filterShapesStayFinite()
{
    // Every type at the ends of the table, where a corner and its half share an index.
    for (double freq : {5.0, 10.0, 10.1, 1000.0, 20200.0, 50000.0}) {
        for (int type = -2; type <= 30; ++type) {
            CXoverCalculator hp;
            hp.setHighPass(freq, type);
            CXoverCalculator lp;
            lp.setLowPass(freq, type);
            // Reads curve() directly at every index instead of going through responseAt, so no
            // point that is never sampled by the tables escapes the check.
            for (int k = 0; k < kFrequencyCount; ++k) {
                QVERIFY2(std::isfinite(hp.curve()[k]) && std::isfinite(lp.curve()[k]),
                         qPrintable(QStringLiteral("%1 Hz type %2 index %3").arg(freq).arg(type).arg(k)));
            }
        }
    }
}

// recomputeCount counts curve rebuilds. A call with the same frequency and type as the last one
// must not rebuild, while any change to either must.
void TestResponseCalc::filterSkipsUnchangedSettings()
{
    CXoverCalculator calc;
    calc.setHighPass(10.1, 0); // equals the built frequency, still computed the first time
    QCOMPARE(calc.recomputeCount(), 1);
    calc.setHighPass(10.1, 0);
    QCOMPARE(calc.recomputeCount(), 1);
    // Same frequency with a new type still counts as a change: 1 becomes 2.
    calc.setHighPass(10.1, 3);
    QCOMPARE(calc.recomputeCount(), 2);
    calc.setHighPass(100.0, 3);
    QCOMPARE(calc.recomputeCount(), 3);
    // responseAt(10) reads 0 right after this call, although a high pass at 100 Hz type 3 cuts
    // deeply at that frequency. The low-pass call's curve therefore does not keep that cut.
    calc.setLowPass(20200.0, 11); // first low-pass call recomputes and replaces the curve
    QCOMPARE(calc.recomputeCount(), 4);
    QCOMPARE(calc.responseAt(10.0), 0.0);
    calc.setLowPass(20200.0, 11);
    QCOMPARE(calc.recomputeCount(), 4);
}

// An empty channel reads 0. After members are added, each reading must equal the plain sum of the
// members' readings at the same frequency.
void TestResponseCalc::channelSumsMembers()
{
    CChannelCalculator channel;
    QCOMPARE(channel.responseAt(1000.0), 0.0);

    CPEQCalculator a, b;
    a.setBand(1000.0, 6.0, 1.0);
    b.setBand(2000.0, -3.0, 2.0);
    CXoverCalculator hp;
    hp.setHighPass(100.0, 3);
    // The channel is given raw pointers to local calculators declared in the same scope, so they
    // stay alive for every reading below.
    channel.addCalculator(&a);
    channel.addCalculator(&b);
    channel.addCalculator(&hp);
    // The frequencies include the table's ends and two points between table entries, so summing is
    // checked off-grid as well.
    for (double hz : {20.0, 999.0, 1500.0, 20200.0})
        QCOMPARE(channel.responseAt(hz), a.responseAt(hz) + b.responseAt(hz) + hp.responseAt(hz));
}

// The curve reads responses by table index; it must see what the frequency
// reading gives, bypassed bands and every member of a sum included.
void TestResponseCalc::responseByIndexMatchesByFrequency()
{
    // A bypassed band is included so the index path must also honour the bypass and report 0 for
    // it.
    CPEQCalculator peak, shelf, bypassed;
    peak.setBand(1000.0, 6.0, 1.0);
    shelf.bandType = 1;
    shelf.setBand(300.0, -4.5, 0.7);
    bypassed.setBand(5000.0, 9.0, 2.0);
    bypassed.bypassed = 1;
    CXoverCalculator hp, lp;
    hp.setHighPass(80.0, 3);
    lp.setLowPass(12000.0, 2);
    CChannelCalculator channel;
    // An explicit initializer_list of base pointers is needed because the braced list mixes
    // different derived types.
    for (CCoordinateCalculator* c : std::initializer_list<CCoordinateCalculator*>{&peak, &shelf, &bypassed, &hp, &lp})
        channel.addCalculator(c);
    for (CCoordinateCalculator* c :
         std::initializer_list<CCoordinateCalculator*>{&peak, &shelf, &bypassed, &hp, &lp, &channel}) {
        // Each calculator's own indexToFreq supplies the frequency, so the two readings must agree
        // exactly, not just within near().
        for (int i = 0; i < kFrequencyCount; ++i)
            QCOMPARE(c->responseAtIndex(i), c->responseAt(c->indexToFreq(i)));
    }
}

// QTEST_GUILESS_MAIN runs the suite with a QCoreApplication, since none of these checks create
// widgets.
QTEST_GUILESS_MAIN(TestResponseCalc)
#include "test_responsecalc.moc"
