/*
 * Checks that ProgramImage::band reads the six bytes at base + kBandSize * index exactly as
 * PackedBand::fromBytes decodes them, and pins the decoded fields to fixed values. The rows fix
 * the layout. In 8a 01 0e 01 27 12, freq is 0x018a = 394 from the first two bytes, low byte first.
 * Gain is 0x010e = 270 and q is 0x27 = 39. The last byte, 0x12, gives type 2 with bypass set.
 */
#include <QtTest>

#include "device/eqmodel.h"
#include "programs/programimage.h"

// Bands inside a program image are the model's packed bands: a band read
// through the image is what PackedBand makes of the same six bytes, whatever
// lies around it.
class TestProgramImage : public QObject
{
    Q_OBJECT

private slots:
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
        QTest::newRow("all ones") << mic << 3 << QByteArray(6, '\xFF') << 0xFFFF << 0xFFFF << 0xFF << 15 << true;
        QTest::newRow("highest in range, high shelf bypassed")
            << mic << 6 << QByteArray::fromHex("8a010e012712") << 394 << 270 << 39 << 2 << true;
        // Top bits set in the low bytes must come out as unsigned values, 0x0080 for freq and 0x80
        // for q.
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
        // Offset of the band under test; mic band 6 starts six band sizes past micEqBands.
        const int at = base + ProgramImage::kBandSize * index;
        for (int i = 0; i < packed.size(); ++i)
            image.setByte(at + i, quint8(packed[i]));

        const PackedBand band = image.band(base, index);
        const PackedBand expected = PackedBand::fromBytes(reinterpret_cast<const quint8*>(packed.constData()));
        // The fields are compared with PackedBand's decoding first, then with the literal
        // expectations below.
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

QTEST_GUILESS_MAIN(TestProgramImage)
#include "test_programimage.moc"
