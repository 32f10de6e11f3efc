/*
 * Checks the parameter spin boxes that turn raw device codes into shown text and typed text back
 * into codes. makeBox builds one box per BoxClass, sets the type on a Mult box and optionally
 * overrides its suffix. Each test pairs a _data table of rows with a slot that drives the box in
 * one way: setValue and reading the line edit, valueFromText directly, or real key presses ending
 * in Enter. CRawDoubleSpinBox is exercised on its own with a scale, a zero and a rounding mode.
 * setTypeConfiguresBox checks what a series of setType calls leaves behind: suffix, maximum and
 * validator pattern.
 */
#include <QLineEdit>
#include <QtTest>

#include <memory>

#include "controls/paramspinbox.h"
#include "controls/rawspinbox.h"

namespace {

// The data tables store these as plain int columns, and makeBox and the tests compare the fetched
// int back against them.
enum BoxClass { Mult, Freq, EqQ, Attack, Release, Hex, OutGain, OkGain, MicGain, SubGain, MultX, MultY };

// A box of the given class; for Mult, `type` is passed to setType. An empty
// `suffix` leaves the box's own suffix.
std::unique_ptr<CParamSpinBox> makeBox(int boxClass, int type = 0, const QString& suffix = QString())
{
    std::unique_ptr<CParamSpinBox> box;
    switch (boxClass) {
    // Only the Mult class reads `type`; setType runs before the suffix override below, so a row's
    // own suffix replaces whatever suffix the type chose.
    case Mult: {
        auto* m = new CMultSpinBox;
        m->setType(type);
        box.reset(m);
        break;
    }
    case Freq: box.reset(new CFreqSpinBox); break;
    case EqQ: box.reset(new CEQQSpinBox); break;
    case Attack: box.reset(new CCOMP_ATTACKSpinBox); break;
    case Release: box.reset(new CCOMP_RELEASESpinBox); break;
    case Hex: box.reset(new CHEXSpinBox); break;
    case OutGain: box.reset(new COutGainSpinBox); break;
    case OkGain: box.reset(new COKGainSpinBox); break;
    case MicGain: box.reset(new CMICGainSpinBox); break;
    case SubGain: box.reset(new CSUBGainSpinBox); break;
    case MultX: box.reset(new CMULTX); break;
    case MultY: box.reset(new CMULTY); break;
    }
    // An empty suffix keeps the one the box or its type set, which is why rows pass QString() to
    // test the box's own text.
    if (!suffix.isEmpty())
        box->setSuffix(suffix);
    return box;
}

}  // namespace

class TestSpinBoxes : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void displayText_data();
    void displayText();
    void readBack_data();
    void readBack();
    void typing_data();
    void typing();
    void typedDecimalShowsTheCodeItGives_data();
    void typedDecimalShowsTheCodeItGives();
    void setTypeConfiguresBox_data();
    void setTypeConfiguresBox();
    void tableBoxesStayInsideTables_data();
    void tableBoxesStayInsideTables();
};

// Every code of every kind: the displayed text must pass the box's own
// validator and read back to the same code through the line edit.
void TestSpinBoxes::roundTrip_data()
{
    QTest::addColumn<int>("boxClass");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("maximum");  // -1: the box's own

    // Each entry becomes one Mult row with no suffix override and the box's own maximum, so the
    // loop in roundTrip covers every code the type allows.
    const struct { const char* name; int type; } kinds[] = {
        {"on/off", 0}, {"level dB", 1}, {"phase", 2}, {"percent", 41}, {"high-pass 50 Hz", 43},
        {"low-pass kHz", 44}, {"delay 10 ms", 46}, {"filter count", 56}, {"reverb type", 80},
        {"pre-delay 10 ms", 81}, {"reverb time", 82}, {"delay half ms", 89}, {"threshold dBu", 160},
    };
    for (const auto& k : kinds)
        QTest::newRow(k.name) << int(Mult) << k.type << QString() << -1;
    // Type 90 is tested twice: built fresh, and after type 89, where it must keep the suffix type
    // 89 left.
    QTest::newRow("delay half ms wide, no suffix") << int(Mult) << 90 << QString() << -1;
    QTest::newRow("delay half ms wide, ms suffix") << int(Mult) << 90 << QStringLiteral("毫秒") << -1;

    // The table boxes get a maximum because codes past a table's end show the end's text (see
    // tableBoxesStayInsideTables), and such text could not read back to a distinct code.
    QTest::newRow("frequency Hz") << int(Freq) << 0 << QStringLiteral("Hz") << 394;
    QTest::newRow("frequency _Hz") << int(Freq) << 0 << QStringLiteral(" Hz") << 394;
    QTest::newRow("band Q") << int(EqQ) << 0 << QString() << -1;
    QTest::newRow("attack") << int(Attack) << 0 << QStringLiteral("ms") << 127;
    QTest::newRow("release") << int(Release) << 0 << QStringLiteral("s") << 127;
    QTest::newRow("hex") << int(Hex) << 0 << QString() << -1;
    QTest::newRow("out gain") << int(OutGain) << 0 << QStringLiteral(" dB") << 255;
    QTest::newRow("OK gain") << int(OkGain) << 0 << QStringLiteral("dB") << 255;
    QTest::newRow("mic gain") << int(MicGain) << 0 << QStringLiteral("dB") << 255;
    QTest::newRow("sub gain") << int(SubGain) << 0 << QStringLiteral("dB") << 255;
    QTest::newRow("point x") << int(MultX) << 0 << QString() << -1;
    QTest::newRow("point y") << int(MultY) << 0 << QString() << -1;
}

void TestSpinBoxes::roundTrip()
{
    QFETCH(int, boxClass);
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(int, maximum);

    std::unique_ptr<CParamSpinBox> box;
    // Only the suffixed type-90 row reaches this branch; the row's suffix is what setType(89)
    // leaves, and the QCOMPARE checks that setType(90) kept it.
    if (boxClass == Mult && type == 90 && !suffix.isEmpty()) {
        // The wide kind keeps the suffix it finds, here the one of type 89.
        auto* m = new CMultSpinBox;
        m->setType(89);
        m->setType(90);
        box.reset(m);
        QCOMPARE(box->suffix(), suffix);
    } else {
        box = makeBox(boxClass, type, suffix);
    }
    // A maximum of -1 in the row means the box's own range is kept.
    if (maximum >= 0)
        box->setMaximum(maximum);
    // The spin box draws its text in a child QLineEdit; the test reads and writes that child to
    // see exactly what the operator sees and types.
    auto* edit = box->findChild<QLineEdit*>();
    QVERIFY(edit);

    // The loop is inclusive at both ends, so the minimum and maximum codes are round-tripped too.
    for (int v = box->minimum(); v <= box->maximum(); ++v) {
        box->setValue(v);
        const QString shown = edit->text();
        // validate takes the string by reference and may change it, so a copy is checked and
        // `shown` stays as displayed.
        QString probe = shown;
        int pos = 0;
        QVERIFY2(box->validate(probe, pos) == QValidator::Acceptable, qPrintable(shown));

        // The box is first moved to another code so that interpretText has to change the value;
        // for v equal to the minimum the maximum is used, e.g. code 0 on a 0..1 box first goes to
        // 1.
        box->setValue(v == box->minimum() ? box->maximum() : box->minimum());
        edit->setText(shown);
        // interpretText parses the line edit's text through the box's valueFromText and sets the
        // value from it.
        box->interpretText();
        QVERIFY2(box->value() == v,
                 qPrintable(QStringLiteral("%1 shows \"%2\", reads %3").arg(v).arg(shown).arg(box->value())));
    }
}

// The whole line-edit text (suffix included) for chosen codes.
void TestSpinBoxes::displayText_data()
{
    QTest::addColumn<int>("boxClass");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("on/off 0") << int(Mult) << 40 << QString() << 0 << "OFF";
    QTest::newRow("on/off 1") << int(Mult) << 40 << QString() << 1 << "ON";
    QTest::newRow("level 60") << int(Mult) << 1 << QString() << 60 << "0dB";
    QTest::newRow("level 0") << int(Mult) << 1 << QString() << 0 << "-30.0dB";
    QTest::newRow("level 59") << int(Mult) << 1 << QString() << 59 << "-0.5dB";
    QTest::newRow("phase 0") << int(Mult) << 55 << QString() << 0 << "+";
    QTest::newRow("phase 1") << int(Mult) << 88 << QString() << 1 << "-";
    QTest::newRow("percent 100") << int(Mult) << 84 << QString() << 100 << "100%";
    QTest::newRow("high-pass 0") << int(Mult) << 43 << QString() << 0 << "OFF";
    QTest::newRow("high-pass 11") << int(Mult) << 83 << QString() << 11 << "550Hz";
    QTest::newRow("high-pass 20") << int(Mult) << 43 << QString() << 20 << "1000Hz";
    QTest::newRow("low-pass 0") << int(Mult) << 44 << QString() << 0 << "8KHz";
    QTest::newRow("low-pass 8") << int(Mult) << 44 << QString() << 8 << "16KHz";
    QTest::newRow("delay 0") << int(Mult) << 46 << QString() << 0 << "0ms";
    QTest::newRow("delay 12") << int(Mult) << 46 << QString() << 12 << "120ms";
    QTest::newRow("filters 0") << int(Mult) << 56 << QString() << 0 << "4 FILTERS";
    QTest::newRow("filters 1") << int(Mult) << 56 << QString() << 1 << "2 FILTERS";
    QTest::newRow("reverb type 1") << int(Mult) << 80 << QString() << 1 << "小房间A";
    QTest::newRow("reverb type 7") << int(Mult) << 80 << QString() << 7 << "小厅 B";
    QTest::newRow("pre-delay 25") << int(Mult) << 81 << QString() << 25 << "250ms";
    QTest::newRow("reverb time 25") << int(Mult) << 82 << QString() << 25 << "2.5s";
    QTest::newRow("reverb time 0") << int(Mult) << 82 << QString() << 0 << "0.0s";
    QTest::newRow("half ms 0") << int(Mult) << 89 << QString() << 0 << "0毫秒";
    QTest::newRow("half ms 5") << int(Mult) << 89 << QString() << 5 << "2.5毫秒";
    QTest::newRow("dBu 0") << int(Mult) << 160 << QString() << 0 << "-20dBu";
    QTest::newRow("dBu 8") << int(Mult) << 160 << QString() << 8 << "-12dBu";
    QTest::newRow("dBu 20") << int(Mult) << 160 << QString() << 20 << "0dBu";
    QTest::newRow("dBu 40") << int(Mult) << 160 << QString() << 40 << "20dBu";
    QTest::newRow("frequency 0") << int(Freq) << 0 << QString() << 0 << "10.0";
    QTest::newRow("frequency 118") << int(Freq) << 0 << QString() << 118 << "99.0";
    QTest::newRow("frequency 119") << int(Freq) << 0 << QString() << 119 << "101";
    QTest::newRow("frequency 394") << int(Freq) << 0 << QStringLiteral(" Hz") << 394 << "20200 Hz";
    QTest::newRow("Q 33") << int(EqQ) << 0 << QString() << 33 << "1.414";
    QTest::newRow("Q 22") << int(EqQ) << 0 << QString() << 22 << "0.370";
    QTest::newRow("attack 60") << int(Attack) << 0 << QStringLiteral("ms") << 60 << "1.00ms";
    QTest::newRow("attack 0") << int(Attack) << 0 << QString() << 0 << "0.10";
    QTest::newRow("release 100") << int(Release) << 0 << QStringLiteral("s") << 100 << "1.000s";
    QTest::newRow("hex 10") << int(Hex) << 0 << QString() << 10 << "0A";
    QTest::newRow("hex 255") << int(Hex) << 0 << QString() << 255 << "FF";
    QTest::newRow("out gain 92") << int(OutGain) << 0 << QString() << 92 << "6.0";
    QTest::newRow("out gain 80") << int(OutGain) << 0 << QStringLiteral(" dB") << 80 << "0.0 dB";
    QTest::newRow("OK gain 0") << int(OkGain) << 0 << QStringLiteral("dB") << 0 << "-30.0dB";
    QTest::newRow("mic gain 60") << int(MicGain) << 0 << QStringLiteral("dB") << 60 << "6.0dB";
    QTest::newRow("sub gain 60") << int(SubGain) << 0 << QStringLiteral("dB") << 60 << "10.0dB";
    QTest::newRow("point y 0") << int(MultY) << 0 << QString() << 0 << "6.0";
    QTest::newRow("point y 192") << int(MultY) << 0 << QString() << 192 << "-90.0";
    QTest::newRow("point x 180") << int(MultX) << 0 << QString() << 180 << "0.0";
}

void TestSpinBoxes::displayText()
{
    QFETCH(int, boxClass);
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(int, value);
    QFETCH(QString, text);

    auto box = makeBox(boxClass, type, suffix);
    // Raising the maximum keeps setValue from clamping a row value above the box's default range
    // before its text is read.
    box->setMaximum(std::max(box->maximum(), value));
    box->setValue(value);
    // The whole line-edit text is compared, so the suffix and its spacing, e.g. "0.0 dB", are part
    // of the expectation.
    QCOMPARE(box->findChild<QLineEdit*>()->text(), text);
}

// Typed text (as the box hands it over, suffix included) to a raw code,
// before the box bounds it to its range.
void TestSpinBoxes::readBack_data()
{
    QTest::addColumn<int>("boxClass");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("current");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    // Level rows use half-dB codes with code 60 at 0dB: -6.5dB gives 60 + (-6.5 / 0.5) = 47. Rows
    // whose text has no digits, such as "-dB", keep the current code.
    QTest::newRow("level -6.5dB") << int(Mult) << 1 << 0 << "-6.5dB" << 47;
    QTest::newRow("level -dB keeps") << int(Mult) << 1 << 33 << "-dB" << 33;
    QTest::newRow("level 0dB") << int(Mult) << 1 << 0 << "0dB" << 60;
    // Delay codes are 10 ms each, so 120ms reads as 12 and 50ms as 5, not 50.
    QTest::newRow("delay 120ms") << int(Mult) << 46 << 0 << "120ms" << 12;
    QTest::newRow("delay 50ms is 5, not 50") << int(Mult) << 46 << 0 << "50ms" << 5;
    QTest::newRow("delay 0ms") << int(Mult) << 46 << 7 << "0ms" << 0;
    // High-pass codes are 50 Hz each: 550 / 50 = 11. The unit may be absent or in any case, and
    // OFF reads as 0.
    QTest::newRow("high-pass 550Hz") << int(Mult) << 43 << 0 << "550Hz" << 11;
    QTest::newRow("high-pass 550hz") << int(Mult) << 43 << 0 << "550hz" << 11;
    QTest::newRow("high-pass 550") << int(Mult) << 43 << 0 << "550" << 11;
    QTest::newRow("high-pass 1000") << int(Mult) << 43 << 0 << "1000" << 20;
    QTest::newRow("high-pass OFF") << int(Mult) << 43 << 5 << "OFF" << 0;
    // Low-pass code 0 is 8KHz and each code adds 1 kHz, so 9 reads as 1 and 16khz as 8.
    QTest::newRow("low-pass 9") << int(Mult) << 44 << 0 << "9" << 1;
    QTest::newRow("low-pass 16khz") << int(Mult) << 44 << 0 << "16khz" << 8;
    QTest::newRow("low-pass 8KHz") << int(Mult) << 44 << 3 << "8KHz" << 0;
    // Reverb time codes are tenths of a second: 2.5s reads as 25, so the decimal must not be
    // dropped before scaling.
    QTest::newRow("reverb time 2.5s is 25, not 20") << int(Mult) << 82 << 0 << "2.5s" << 25;
    QTest::newRow("reverb time empty keeps") << int(Mult) << 82 << 17 << "s" << 17;
    QTest::newRow("reverb type Cathedral") << int(Mult) << 80 << 0 << "Cathedral" << 14;
    // A reverb name not in the list reads as 0, not as the current code 5.
    QTest::newRow("reverb type unknown") << int(Mult) << 80 << 5 << "Hall" << 0;
    // Half-ms codes: 2.5 / 0.5 = 5, and 2.7 / 0.5 = 5.4 truncates to 5.
    QTest::newRow("half ms 2.5") << int(Mult) << 89 << 0 << "2.5毫秒" << 5;
    QTest::newRow("half ms 2.7 truncates") << int(Mult) << 89 << 0 << "2.7毫秒" << 5;
    QTest::newRow("half ms - keeps") << int(Mult) << 89 << 9 << "-毫秒" << 9;
    // dBu code 20 is 0dBu at 1 dB per code, so -12dBu reads as 20 - 12 = 8.
    QTest::newRow("dBu -12") << int(Mult) << 160 << 0 << "-12dBu" << 8;
    QTest::newRow("dBu - keeps") << int(Mult) << 160 << 9 << "-dBu" << 9;
    QTest::newRow("percent 100%") << int(Mult) << 41 << 0 << "100%" << 100;
    // A Mult type with no reading rule reads any text as 0.
    QTest::newRow("unlisted") << int(Mult) << 3 << 0 << "12" << 0;
    // Frequency text maps through the table: 999.5 lands on the same code 238 as 1000, and 25000,
    // past the table, gives 395 because valueFromText is not bounded by the 0..255 range.
    QTest::newRow("frequency 1000") << int(Freq) << 0 << 0 << "1000" << 238;
    QTest::newRow("frequency 999.5") << int(Freq) << 0 << 0 << "999.5" << 238;
    QTest::newRow("frequency 1000 Hz") << int(Freq) << 0 << 0 << "1000 Hz" << 238;
    QTest::newRow("frequency 25000") << int(Freq) << 0 << 0 << "25000" << 395;
    QTest::newRow("Q 1.4") << int(EqQ) << 0 << 0 << "1.4" << 33;
    QTest::newRow("Q 4") << int(EqQ) << 0 << 0 << "4" << 40;
    QTest::newRow("attack 1.5ms") << int(Attack) << 0 << 0 << "1.5ms" << 63;
    QTest::newRow("attack 500") << int(Attack) << 0 << 0 << "500" << 128;
    QTest::newRow("release 0.2s") << int(Release) << 0 << 0 << "0.2s" << 65;
    QTest::newRow("hex ff") << int(Hex) << 0 << 0 << "ff" << 255;
    QTest::newRow("hex 0A") << int(Hex) << 0 << 0 << "0A" << 10;
    QTest::newRow("out gain 6.0 dB") << int(OutGain) << 0 << 0 << "6.0 dB" << 92;
    QTest::newRow("OK gain -dB keeps") << int(OkGain) << 0 << 21 << "-dB" << 21;
    QTest::newRow("OK gain without unit keeps") << int(OkGain) << 0 << 21 << "-3" << 21;
    // A number too large for int yields INT_MAX rather than an overflowed value.
    QTest::newRow("huge level stays defined") << int(OkGain) << 0 << 0 << "99999999999dB" << INT_MAX;
    // Point y code 0 shows 6.0 at half a dB per code, so -90 is (6 - (-90)) / 0.5 = 192 codes
    // down.
    QTest::newRow("point x 0.0") << int(MultX) << 0 << 0 << "0.0" << 180;
    QTest::newRow("point y -90") << int(MultY) << 0 << 0 << "-90" << 192;
}

void TestSpinBoxes::readBack()
{
    QFETCH(int, boxClass);
    QFETCH(int, type);
    QFETCH(int, current);
    QFETCH(QString, text);
    QFETCH(int, expected);

    auto box = makeBox(boxClass, type);
    // The range 0..255 lets every row's current code, such as 33 or 21, be set unclamped; the
    // value read back is not bounded by it.
    box->setRange(0, 255);
    box->setValue(current);
    QCOMPARE(box->valueFromText(text), expected);
}

// Keys typed over the selected number, then Enter: the suffix stays in the
// line edit and the box reads the whole text.
void TestSpinBoxes::typing_data()
{
    QTest::addColumn<int>("boxClass");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("expected");

    QTest::newRow("reverb time 2.5") << int(Mult) << 82 << QString() << "2.5" << 25;
    QTest::newRow("delay 5 (50ms)") << int(Mult) << 46 << QString() << "5" << 5;
    QTest::newRow("level -6.5") << int(Mult) << 1 << QString() << "-6.5" << 47;
    QTest::newRow("half ms 7.5") << int(Mult) << 89 << QString() << "7.5" << 15;
    QTest::newRow("dBu -12") << int(Mult) << 160 << QString() << "-12" << 8;
    QTest::newRow("frequency 1000") << int(Freq) << 0 << QStringLiteral(" Hz") << "1000" << 238;
    QTest::newRow("mic gain -3.5") << int(MicGain) << 0 << QStringLiteral("dB") << "-3.5" << 41;
}

void TestSpinBoxes::typing()
{
    QFETCH(int, boxClass);
    QFETCH(int, type);
    QFETCH(QString, suffix);
    QFETCH(QString, keys);
    QFETCH(int, expected);

    auto box = makeBox(boxClass, type, suffix);
    // Ranges are widened so each expected code lies inside: 238 within 35..394 for frequency, 41
    // within 0..60 for the others. Mic gain -3.5 is 60 + (-3.5 - 6.0) / 0.5 = 41.
    if (boxClass == Freq)
        box->setRange(35, 394);
    else if (boxClass != Mult)
        box->setRange(0, 60);
    // Without keyboard tracking the typed text is interpreted only when Enter is pressed, so
    // partial keys such as "-" never set a value on the way.
    box->setKeyboardTracking(false);
    box->show();
    box->setFocus();
    // QAbstractSpinBox::selectAll leaves the prefix and suffix unselected, so the keys replace
    // only the number and the suffix stays in the text the box reads.
    box->selectAll();
    QTest::keyClicks(box.get(), keys);
    QTest::keyClick(box.get(), Qt::Key_Return);
    QCOMPARE(box->value(), expected);
}

// A number typed finer than the box's codes shows, once taken, the code the
// unit gets, not the digits typed.
void TestSpinBoxes::typedDecimalShowsTheCodeItGives_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("zero");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("maximum");
    QTest::addColumn<bool>("nearest");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("code");

    // Codes count from `zero` in steps of `scale`, rounded toward zero unless `nearest` is set:
    // 7.25 ms is 14.5 half-ms codes, giving 14 and shown 7.0; 107 ms from 100 in 5 ms steps is
    // 1.4, giving 1 and shown 105; -18.3 from -30.5 in half dB is 24.4, giving 24 and shown -18.5.
    QTest::newRow("delay 7.25 ms in half ms") << 0.5 << 0.0 << 1 << 21.0 << false << "7.25" << "7.0" << 14;
    QTest::newRow("delay 3.25 ms") << 0.5 << 0.0 << 1 << 21.0 << false << "3.25" << "3.0" << 6;
    QTest::newRow("delay 0.3 ms") << 0.5 << 0.0 << 1 << 21.0 << false << "0.3" << "0.0" << 0;
    QTest::newRow("delay on a code") << 0.5 << 0.0 << 1 << 21.0 << false << "7.5" << "7.5" << 15;
    QTest::newRow("echo 355 ms in 10 ms") << 10.0 << 0.0 << 0 << 1200.0 << false << "355" << "350" << 35;
    QTest::newRow("echo 105 ms in 5 ms from 100") << 5.0 << 100.0 << 0 << 600.0 << false << "107" << "105" << 1;
    QTest::newRow("half dB -18.3 from -30.5") << 0.5 << -30.5 << 1 << 0.0 << false << "-18.3" << "-18.5" << 24;
    QTest::newRow("threshold 8.7 dB in tenths from 6") << 0.1 << 6.0 << 1 << 12.0 << false << "8.7" << "8.7" << 27;
    // 2.3 / 0.1 in floating point may fall just below 23, so truncation could give 22; nearest
    // rounding gives 23.
    QTest::newRow("reverb 2.3 s rounds to nearest") << 0.1 << 0.0 << 1 << 6.0 << true << "2.3" << "2.3" << 23;
}

void TestSpinBoxes::typedDecimalShowsTheCodeItGives()
{
    QFETCH(double, scale);
    QFETCH(double, zero);
    QFETCH(int, decimals);
    QFETCH(double, maximum);
    QFETCH(bool, nearest);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, code);

    CRawDoubleSpinBox box;
    box.setRawScale(scale, zero, nearest ? CRawDoubleSpinBox::Rounding::Nearest : CRawDoubleSpinBox::Rounding::TowardZero);
    box.setDecimals(decimals);
    // The minimum is the zero point, so code 0 is the lowest value the box accepts.
    box.setRange(zero, maximum);
    box.setKeyboardTracking(false);
    box.show();
    box.setFocus();
    box.selectAll();
    QTest::keyClicks(&box, keys);
    QTest::keyClick(&box, Qt::Key_Return);
    QCOMPARE(box.cleanText(), shown);
    // cleanText above checks the number shown after the code was taken; this checks the code
    // itself.
    QCOMPARE(int(box.raw()), code);
}

void TestSpinBoxes::setTypeConfiguresBox_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QString>("pattern");

    // A box with no setType call behaves as on/off: no suffix, maximum 1.
    QTest::newRow("new box is on/off") << QList<int>{} << "" << 1 << "(off)?(OFF)?(ON)?(on)?";
    QTest::newRow("level") << QList<int>{57} << "dB" << 60
                           << "((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dB)";
    // An unlisted type such as 3 changes nothing but the stored type, so the level setup from type
    // 1 remains.
    QTest::newRow("unlisted keeps everything") << QList<int>{1, 3} << "dB" << 60
                                               << "((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dB)";
    // Types above 160 count as unlisted, so type 46's suffix, maximum and pattern remain.
    QTest::newRow("above 160 is unlisted") << QList<int>{46, 200} << "0ms" << 64 << "(\\d{0,2})(\\s*)(0ms)?";
    QTest::newRow("wide keeps suffix") << QList<int>{1, 90} << "dB" << 60
                                       << "((\\-)?([0-9]+(\\.))?[0-9]*)(\\s*)(dB)";
    // On/off after level clears the level suffix and drops the maximum to 1.
    QTest::newRow("on/off after level drops suffix") << QList<int>{1, 0} << "" << 1
                                                     << "(off)?(OFF)?(ON)?(on)?";
    QTest::newRow("reverb type") << QList<int>{80} << "" << 18
                                 << "(关)?(小房间A)?(小房间B)?(小房间C)?(房间A)?(房间B)?(小厅A)?(小厅 B)?(大厅A)?"
                                    "(大厅B)?(Short Plate)?(Vocal Plate)?(Church A)?(Church B)?(Cathedral)?"
                                    "(Gated Reverb A)?(Gated Reverb B)?(Gated Plate A)?(Gated Plate B)?";
}

void TestSpinBoxes::setTypeConfiguresBox()
{
    QFETCH(QList<int>, types);
    QFETCH(QString, suffix);
    QFETCH(int, maximum);
    QFETCH(QString, pattern);

    CMultSpinBox box;
    // Types are applied in order; each may keep or replace what the earlier ones set.
    for (int t : types)
        box.setType(t);
    // The public type field holds the last type passed, even an unlisted one whose setup was
    // ignored.
    if (!types.isEmpty())
        QCOMPARE(box.type, types.last());
    QCOMPARE(box.suffix(), suffix);
    QCOMPARE(box.maximum(), maximum);
    QCOMPARE(box.pattern(), pattern);
}

// A code outside a table box's table is shown as the nearest end of the table.
void TestSpinBoxes::tableBoxesStayInsideTables_data()
{
    QTest::addColumn<int>("boxClass");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // Codes outside the table show the nearest end: frequency -1 shows the first entry 10.0 and
    // 395 the last, 20200.
    QTest::newRow("frequency -1") << int(Freq) << -1 << "10.0";
    QTest::newRow("frequency 395") << int(Freq) << 395 << "20200";
    QTest::newRow("Q -3") << int(EqQ) << -3 << "0.011";
    QTest::newRow("Q 40") << int(EqQ) << 40 << "3.595";
    QTest::newRow("attack 128") << int(Attack) << 128 << "100.00";
    QTest::newRow("release 500") << int(Release) << 500 << "5.000";
    QTest::newRow("release -1") << int(Release) << -1 << "0.010";
}

void TestSpinBoxes::tableBoxesStayInsideTables()
{
    QFETCH(int, boxClass);
    QFETCH(int, value);
    QFETCH(QString, text);

    auto box = makeBox(boxClass);
    // The wide range lets setValue pass codes outside the table without clamping, so the display
    // code itself must keep them in bounds.
    box->setRange(-10, 1000);
    box->setValue(value);
    QCOMPARE(box->findChild<QLineEdit*>()->text(), text);
}

QTEST_MAIN(TestSpinBoxes)
#include "test_spinboxes.moc"
