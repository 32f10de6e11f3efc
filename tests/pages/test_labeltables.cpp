/*
 * Checks the label tables that the selectors show against the frequency lists that the graph draws
 * from, entry by entry. It also pins a few stored entries, the values at chosen positions of the
 * long frequency table, and how list lookups treat positions outside a list. The data-driven case
 * pairs each label list with its Hz list, a unit scale and an optional off position, and parses
 * every other label as a number.
 */
#include <QtTest>

#include <QRegularExpression>

#include "pages/output/labeltables.h"

// The selectors show the label tables while the graph draws the frequency lists:
// the two must name the same frequency position by position.
class TestLabelTables : public QObject {
    Q_OBJECT
private slots:
    void labelsMatchFrequencies_data();
    void labelsMatchFrequencies();
    void fixedEntriesStandAsStored();
    void frequencyHzTableRunsPastTheTable();
    void listPositionsBeyondTheListTakeTheEnd();
};

using Hz = QList<double>;

// Copies a fixed-size array into a QList so it can travel as a QTest data column; N is deduced
// from the array passed in.
template <std::size_t N>
static Hz toList(const std::array<double, N>& a)
{
    return Hz(a.begin(), a.end());
}

void TestLabelTables::labelsMatchFrequencies_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<Hz>("hz");
    QTest::addColumn<double>("scale");  // label unit in Hz
    QTest::addColumn<int>("offEntry");  // position of the "off" entry, -1 for none
    QTest::addColumn<double>("offHz");
    // With scale 1000 a label such as "12" reads as 12000 Hz and must lie within 10 Hz of the list
    // entry at its position.
    QTest::newRow("mic low-pass") << g_num12To20Labels << toList(g_micLpfHz) << 1000.0 << -1 << 0.0;
    QTest::newRow("music high-pass") << g_num18To200Labels << toList(g_musicHpfHz) << 1.0 << -1 << 0.0;
    // Position 25 is not parsed, but its Hz must be exactly 21000, although its label repeats
    // "20.0" as the pinned entries below show.
    QTest::newRow("music low-pass") << g_num8To20Labels << toList(g_musicLpfHz) << 1000.0 << 25 << 21000.0;
    QTest::newRow("centre high-pass") << g_hz20To300Labels << toList(g_centreHpfHz) << 1.0 << 0 << 18.0;
    QTest::newRow("centre low-pass") << g_khz2p5To20Labels << toList(g_centreLpfHz) << 1000.0 << 36 << 20500.0;
    QTest::newRow("effect high-pass") << g_hz50To1000Labels << toList(g_effectHpfHz) << 1.0 << 0 << 19.0;
    QTest::newRow("effect low-pass") << g_khz8To16Labels << toList(g_effectLpfHz) << 1000.0 << 17 << 20500.0;
}

void TestLabelTables::labelsMatchFrequencies()
{
    QFETCH(QStringList, labels);
    QFETCH(Hz, hz);
    QFETCH(double, scale);
    QFETCH(int, offEntry);
    QFETCH(double, offHz);
    // The lengths must agree first, or hz[k] in the loop could index past the frequency list.
    QCOMPARE(labels.size(), hz.size());
    // Accepts digits with at most one decimal digit and an optional suffix in one of three
    // spellings; only the number is captured.
    static const QRegularExpression number(QStringLiteral("^(\\d+(?:\\.\\d)?)(Hz|HZ|KHz)?$"));
    for (int k = 0; k < labels.size(); ++k) {
        // An off entry's label is no number, so it skips the parse and its Hz must equal offHz
        // exactly.
        if (k == offEntry) {
            QCOMPARE(hz[k], offHz);
            continue;
        }
        // The suffix is ignored: "65HZ" reads as 65 and is multiplied by the row's scale, not by
        // its unit.
        const auto m = number.match(labels[k]);
        QVERIFY2(m.hasMatch(), qPrintable(labels[k]));
        // 8010 and 12010 stand for 8 and 12 kHz.
        QVERIFY2(qAbs(m.captured(1).toDouble() * scale - hz[k]) <= 10.0,
                 qPrintable(QStringLiteral("%1: %2 vs %3").arg(k).arg(labels[k]).arg(hz[k])));
    }
}

// Pins entries that break the regular pattern: the "HZ" spelling, a non-numeric first label, a
// repeated last label, a change of number format and empty band slots.
void TestLabelTables::fixedEntriesStandAsStored()
{
    // The odd entries stand as stored.
    QVERIFY(g_hz20To300Labels[10] == QStringLiteral("65HZ") && g_hz50To1000Labels[4] == QStringLiteral("65HZ"));
    QCOMPARE(g_hz20To300Labels[0], QStringLiteral("关闭"));
    QCOMPARE(g_centreHpfHz[39], 200.0);
    // The last two labels of this list are both "20.0", while the Hz list gives 21000 for the
    // second.
    QCOMPARE(g_num8To20Labels.mid(24), (QStringList{QStringLiteral("20.0"), QStringLiteral("20.0")}));
    // 91 labels run from "35.1" to "202"; the format drops its decimal from position 54 ("101")
    // on, right after "99.0" at 53.
    QCOMPARE(g_subLpfLabels.size(), 91);
    QCOMPARE(g_subLpfLabels.first(), QStringLiteral("35.1"));
    QCOMPARE(g_subLpfLabels[50], QStringLiteral("94.0"));
    QCOMPARE(g_subLpfLabels[53], QStringLiteral("99.0"));
    QCOMPARE(g_subLpfLabels[54], QStringLiteral("101"));
    QCOMPARE(g_subLpfLabels.last(), QStringLiteral("202"));
    // Every band row holds 15 slots: a shorter row is filled with empty strings, e.g. row 0 ends
    // with "8K" at 11 and is empty from 12.
    for (const QStringList& row : g_eqBandLabels)
        QCOMPARE(row.size(), 15);
    QCOMPARE(g_eqBandLabels[0][11], QStringLiteral("8K"));
    QVERIFY(g_eqBandLabels[0][12].isEmpty());
    QCOMPARE(g_eqBandLabels[2][10], QStringLiteral("120"));
    QVERIFY(g_eqBandLabels[2][11].isEmpty());
    QCOMPARE(g_eqBandLabels[3][9], QStringLiteral("10K"));
    QVERIFY(g_eqBandLabels[4][10].isEmpty());
}

void TestLabelTables::frequencyHzTableRunsPastTheTable()
{
    // Pins the first value, the step from 99 to 101 Hz at positions 118 and 119, and the values at
    // 394, 395 and 396.
    QCOMPARE(FrequencyHzTable[0], 10.0);
    QCOMPARE(FrequencyHzTable[118], 99.0);
    QCOMPARE(FrequencyHzTable[119], 101.0);
    QCOMPARE(FrequencyHzTable[394], 20200.0);
    QCOMPARE(FrequencyHzTable[395], 21200.0);
    QCOMPARE(FrequencyHzTable[396], 21500.0);
}

void TestLabelTables::listPositionsBeyondTheListTakeTheEnd()
{
    // The model resets low-pass positions to 394, far past these lists.
    QCOMPARE(crossoverListHz(g_micLpfHz, 394), 20000.0);
    // Past the end a position yields the list's last value: 394 gives 20000 Hz for the mic list
    // and 21000 Hz for the music list.
    QCOMPARE(crossoverListHz(g_musicLpfHz, 394), 21000.0);
    // A negative position yields 18 Hz here; position 10 lies inside the list and yields 110 Hz.
    QCOMPARE(crossoverListHz(g_micHpfHz, -1), 18.0);
    QCOMPARE(crossoverListHz(g_micHpfHz, 10), 110.0);
}

// Runs without a widget application, since only tables and functions are compared.
QTEST_GUILESS_MAIN(TestLabelTables)
#include "test_labeltables.moc"
