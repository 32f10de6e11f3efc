/*
 * Checks ProgramImage as a fixed block of bytes. It covers splitting the block into parts and
 * putting them back, the two marker bytes, the fixed offsets of each equaliser section, how the
 * reader methods clamp or remap stored values, and whether band() decodes as PackedBand does. Each
 * test builds a default image, writes raw bytes with setByte and reads them back through the
 * accessors. Every data-driven test takes its rows from the matching _data slot through QFETCH.
 */
#include <QtTest>

#include "device/eqmodel.h"
#include "device/programimage.h"

// The program image: its parts, its end markers, its equaliser sections and
// what the reading pages take from a damaged block.
class TestProgramImage : public QObject
{
    Q_OBJECT

private slots:
    void partsMakeTheBlock()
    {
        ProgramImage source;
        // Each byte is set to i*13+5 truncated to eight bits, so neighbouring bytes differ. For
        // example, byte 64 holds 837 & 0xFF = 69, so a part copied to the wrong place cannot pass
        // unnoticed.
        for (int i = 0; i < ProgramImage::kSize; ++i)
            source.bytes[size_t(i)] = quint8(i * 13 + 5);
        ProgramImage copy;
        // Copying part by part with setPart must cover every byte up to kSize, or the whole-block
        // comparison below fails.
        for (int part = 0; part < ProgramImage::kPartCount; ++part) {
            const ProgramPartData data = source.part(part);
            copy.setPart(part, data.data());
        }
        QVERIFY(copy.bytes == source.bytes);
        // Part 1 starts at byte 64 and the last byte of part 4 is 319, so the parts are 64 bytes
        // each, laid end to end.
        QCOMPARE(int(source.part(1)[0]), int(source.byte(64)));
        QCOMPARE(int(source.part(4)[63]), int(source.byte(319)));
        QCOMPARE(int(source.byte(320)), 0);   // outside the block
    }

    void endMarkers_data()
    {
        QTest::addColumn<int>("b318");
        QTest::addColumn<int>("b319");
        QTest::addColumn<bool>("valid");
        // Only 0xA5 followed by 0x5A is valid. A swapped pair, zeros and a wrong second byte all
        // fail, so both values and their order are checked.
        QTest::newRow("A5 5A") << 0xA5 << 0x5A << true;
        QTest::newRow("swapped") << 0x5A << 0xA5 << false;
        QTest::newRow("zero") << 0 << 0 << false;
        QTest::newRow("second wrong") << 0xA5 << 0x5B << false;
    }

    void endMarkers()
    {
        QFETCH(int, b318);
        QFETCH(int, b319);
        QFETCH(bool, valid);
        ProgramImage image;
        image.setByte(ProgramImage::signature, quint8(b318));
        image.setByte(ProgramImage::endMarker2, quint8(b319));
        QCOMPARE(image.hasValidEndMarkers(), valid);
    }

    void equaliserSections()
    {
        ProgramImage image;
        // The gains start at 220, which is 178 + 7 * 6, directly after the seven six-byte bands.
        const ProgramImage::EqSection music = ProgramImage::eqSection(1);
        QCOMPARE(music.flags, 177);
        QCOMPARE(music.bands, 178);
        QCOMPARE(music.gains, 220);
        QCOMPARE(music.bandsInUse, 7);
        for (int channel : {2, 3, 4})
            QCOMPARE(ProgramImage::eqSection(channel).bandsInUse, 0);
        QCOMPARE(ProgramImage::eqSection(4).flags, 105);

        // Band 6 of the microphone: frequency 0x0123, gain 160, Q 33, high
        // shelf with the band bypassed.
        const int at = ProgramImage::micEqBands + 6 * ProgramImage::kBandSize;
        // The frequency is stored low byte first, so 0x23, 0x01 reads as 0x0123, and the gain is
        // 160, 0. The rows in the band test fit type() as the low four bits of the last byte and
        // bypass() as bit 0x10, so 0x12 gives type 2 and bypassed.
        for (const auto& [offset, value] : {std::pair{0, 0x23}, {1, 0x01}, {2, 160}, {3, 0}, {4, 33}, {5, 0x12}})
            image.setByte(at + offset, quint8(value));
        // Band 6 uses bytes +12 and +13, two bytes per gain with the low byte first, so 140, 0
        // reads as 140.
        image.setByte(ProgramImage::micEqGains + 12, 140);
        image.setByte(ProgramImage::micEqGains + 13, 0);
        const PackedBand band = image.band(ProgramImage::micEqBands, 6);
        QCOMPARE(int(band.freq), 0x0123);
        QCOMPARE(int(band.gain), 160);
        QCOMPARE(int(band.q), 33);
        QCOMPARE(band.type(), 2);
        QVERIFY(band.bypass());
        QCOMPARE(int(image.geqGain(ProgramImage::micEqGains, 6)), 140);
    }

    // What the reading pages take from each byte: values outside a page's
    // list fall back as the page does.
    void readerLimits_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("stored");      // a two-byte value for the subwoofer low-pass
        QTest::addColumn<QString>("reader");
        QTest::addColumn<int>("taken");
        // Out-of-range values follow each reader's own rule. Low cut clamps to 19, feedback 9 and
        // enhance 127 drop to 0, and echo type 3 folds onto 2. The subwoofer rows expect a list
        // position, not the stored value.
        QTest::newRow("low cut in range") << 17 << 19 << "micLowCut" << 19;
        QTest::newRow("low cut above 19") << 17 << 40 << "micLowCut" << 19;
        QTest::newRow("feedback 5") << 20 << 5 << "feedback" << 5;
        QTest::newRow("feedback 9 is off") << 20 << 9 << "feedback" << 0;
        QTest::newRow("enhance 126") << 79 << 126 << "micEnhance" << 126;
        QTest::newRow("enhance 127 is 0") << 79 << 127 << "micEnhance" << 0;
        QTest::newRow("echo to reverb 7") << 139 << 7 << "echoToReverb" << 1;
        QTest::newRow("echo type 3") << 140 << 3 << "echoType" << 2;
        QTest::newRow("echo type 2") << 140 << 2 << "echoType" << 2;
        QTest::newRow("sub low-pass 300") << 242 << 300 << "subLpf" << 90;
        QTest::newRow("sub low-pass 10") << 242 << 10 << "subLpf" << 0;
        QTest::newRow("sub low-pass 100") << 242 << 100 << "subLpf" << 35;
    }

    void readerLimits()
    {
        QFETCH(int, offset);
        QFETCH(int, stored);
        QFETCH(QString, reader);
        QFETCH(int, taken);
        ProgramImage image;
        // For subLpf, 300 (0x012C) becomes 0x2C at 242 and 0x01 at 243. Every other reader gets
        // only the low byte, so nearby bytes stay zero.
        image.setByte(offset, quint8(stored & 0xFF));
        if (reader == QLatin1String("subLpf"))
            image.setByte(offset + 1, quint8(stored >> 8));
        // Every reader runs over an otherwise zero image, but only the one named in the row is
        // compared.
        const std::map<QString, int> values = {
            {"micLowCut", image.micLowCutSelection()},     {"feedback", image.feedbackSelection()},
            {"micEnhance", image.micEnhanceSelection()},   {"echoToReverb", image.echoToReverbSelection()},
            {"echoType", image.echoTypeSelection()},       {"subLpf", image.subLpfSelection()},
        };
        QCOMPARE(values.at(reader), taken);
    }

    // Bands inside an image are the model's packed bands: a band read through
    // the image is what PackedBand makes of the same six bytes.
    void bandDecodesAsPackedBand_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("packed");
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("bypass");

        const int mic = ProgramImage::micEqBands;
        const int music = ProgramImage::musicEqBands;
        QTest::newRow("all zero") << mic << 0 << QByteArray(6, '\0') << 0 << 0 << 0 << 0 << false;
        // All-ones bytes give 0xFFFF for both frequency and gain, so those fields keep all sixteen
        // bits.
        QTest::newRow("all ones") << mic << 3 << QByteArray(6, '\xFF') << 0xFFFF << 0xFFFF << 0xFF << 15 << true;
        QTest::newRow("highest in range, high shelf bypassed")
            << mic << 6 << QByteArray::fromHex("8a010e012712") << 394 << 270 << 39 << 2 << true;
        // The bytes 80 00, ff 7f and 80 give 0x0080, 0x7FFF and 0x80. A set top bit carries no
        // sign into the result.
        QTest::newRow("high bits of both bytes") << music << 0 << QByteArray::fromHex("8000ff7f80ef") << 0x0080
                                                 << 0x7FFF << 0x80 << 15 << false;
        QTest::newRow("last music band, 1 kHz 0 dB") << music << 6 << QByteArray::fromHex("ee0096000a01") << 238
                                                     << 150 << 10 << 1 << false;
    }
    void bandDecodesAsPackedBand()
    {
        QFETCH(int, base);
        QFETCH(int, index);
        QFETCH(QByteArray, packed);
        QFETCH(int, freq);
        QFETCH(int, gain);
        QFETCH(int, q);
        QFETCH(int, type);
        QFETCH(bool, bypass);

        ProgramImage image;
        image.bytes.fill(0xA5); // neighbours that must not leak in
        const int at = base + ProgramImage::kBandSize * index;
        for (int i = 0; i < packed.size(); ++i)
            image.setByte(at + i, quint8(packed[i]));

        const PackedBand band = image.band(base, index);
        // The band is compared field by field with PackedBand::fromBytes on the same bytes, then
        // with literal values. This pins down both the image path and the decoder.
        const PackedBand expected = PackedBand::fromBytes(reinterpret_cast<const quint8*>(packed.constData()));
        QCOMPARE(band.freq, expected.freq);
        QCOMPARE(band.gain, expected.gain);
        QCOMPARE(band.q, expected.q);
        QCOMPARE(band.typeFlags, expected.typeFlags);

        QCOMPARE(int(band.freq), freq);
        QCOMPARE(int(band.gain), gain);
        QCOMPARE(int(band.q), q);
        QCOMPARE(band.type(), type);
        QCOMPARE(band.bypass(), bypass);
    }
};

// The .moc include is needed because this Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestProgramImage)
#include "test_programimage.moc"
