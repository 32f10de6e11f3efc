/*
 * Checks the text listing that ProgramText builds from a ProgramImage. It first compares the exact
 * GBK bytes for an all-zero image. It then pokes single bytes or six-byte band records into an
 * otherwise zero image and compares the one listing line each must change, in full. The helpers
 * split the listing into its lines and place band records at their byte offsets, so every case
 * compares whole lines.
 */
#include <QtTest>

#include <QTextCodec>

#include "device/programimage.h"
#include "programs/programtext.h"

namespace {

// Returns the listing as lines without their CRLF ends; any image gives 46 of them, so index n-1
// is listing line n.
QStringList lines(const ProgramImage& image)
{
    QStringList out = ProgramText::listing(image).split(QStringLiteral("\r\n"));
    out.removeLast(); // after the last line end
    return out;
}

// A parametric band line of channel 0 with the given record.
QString micBandLine(int band, int freq, int gain, int q, int typeFlags)
{
    ProgramImage image;
    // Band records are six bytes each, counted from micEqBands, so band 3 starts at micEqBands +
    // 12. Frequency and gain are little-endian 16-bit values: freq 500 goes in as 0xF4, then 0x01.
    // Q and the type flags take one byte each.
    const int at = ProgramImage::micEqBands + 6 * (band - 1);
    image.setByte(at, quint8(freq & 0xFF));
    image.setByte(at + 1, quint8(freq >> 8));
    image.setByte(at + 2, quint8(gain & 0xFF));
    image.setByte(at + 3, quint8(gain >> 8));
    image.setByte(at + 4, quint8(q));
    image.setByte(at + 5, quint8(typeFlags));
    return lines(image).at(6 + band - 1);
}

} // namespace

// The text listing of a program: exact bytes, labels and value rules.
class TestProgramText : public QObject
{
    Q_OBJECT

private slots:
    void zeroImageListing()
    {
        // With every byte zero, all fourteen band lines (seven per channel) are this same text.
        const QString band = QStringLiteral("频率=10Hz\t增益=-15.0dB\tQ=0.011\t参量均衡\t     \t\r\n");
        QString expected = QStringLiteral(
            "参数项\t参数值\t\r\n"
            "话筒音量：\t静音\t\r\n"
            "话筒低切：\t静音\t\r\n"
            "话筒反馈抑制：\t关\r\n"
            "话筒滤波器类型：\t参量均衡\r\n"
            "话筒滤波器：\t有效\r\n");
        for (int n = 1; n <= 7; ++n)
            expected += QStringLiteral("话筒滤波器%1:\t").arg(n) + band;
        expected += QStringLiteral(
            "\r\n"
            "话筒效果音量：\t静音\t\r\n"
            "话筒直达声音量：\t0%\t\r\n"
            "回声模式：\t单声道\t\r\n"
            "回声音量：\t静音\t\r\n"
            "回声时间：\t0毫秒\t\r\n"
            "回声深度：\t0%\t\r\n"
            "\r\n"
            "混响音量：\t静音\t\r\n"
            "混响预延时：\t0毫秒\t\r\n"
            "混响时间：\t0.0秒\t\r\n"
            "\r\n"
            "音乐音量：\t静音\t\r\n"
            "音乐变调：\tb7\r\n"
            "音乐滤波器类型：\t参量均衡\r\n"
            "效果滤波器：\t有效\r\n");
        for (int n = 1; n <= 7; ++n)
            expected += QStringLiteral("音乐滤波器%1:\t").arg(n) + band;
        expected += QStringLiteral(
            "音乐平衡：\t右 0%\r\n"
            "音乐延时：\t0.0毫秒\r\n"
            "\r\n"
            "超低音音量：\t静音\t\r\n"
            "超低音相位：\t0度\t\r\n"
            "超低音 低切：\t35.1Hz\t\r\n"
            "\r\n"
            "中置音量：\t静音\t\r\n"
            "中置效果音量：\t静音\t\r\n"
            "\r\n");

        const QByteArray bytes = ProgramText::listingBytes(ProgramImage());
        // The listing bytes are GBK, so the expected text is encoded the same way and compared
        // byte for byte.
        QCOMPARE(bytes, QTextCodec::codecForName("GBK")->fromUnicode(expected));
        QVERIFY(bytes.startsWith("\xB2\xCE\xCA\xFD\xCF\xEE\t")); // GBK, no byte-order mark
        // Forty-six line ends, counting the blank separator lines; this matches the 46 entries
        // that lines() yields.
        QCOMPARE(bytes.count("\r\n"), 46);
        // Blank lines are a bare CRLF, so neither end character is ever doubled on its own.
        QVERIFY(!bytes.contains("\n\n") && !bytes.contains("\r\r"));
    }

    // One field set on an empty program: the line it lands on, in full.
    void singleFields_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("text");

        // Offset is the byte written and line is the 1-based listing line checked. Rows that share
        // an offset show how a value is chosen: echo mode 9 falls back to mono like 0, and pitch
        // 15 reads like the zero image. Balance 41 and sub low-pass 156 fall outside their range
        // and print "--".
        QTest::newRow("mic volume -6dB") << 16 << 20 << 2 << "话筒音量：\t-6dB\t";
        QTest::newRow("mic low cut 20Hz") << 17 << 1 << 3 << "话筒低切：\t20Hz\t";
        QTest::newRow("mic low cut 200Hz") << 17 << 19 << 3 << "话筒低切：\t200Hz\t";
        QTest::newRow("feedback level") << 20 << 3 << 4 << "话筒反馈抑制：\t3级";
        QTest::newRow("mic graphic") << 21 << 0x80 << 5 << "话筒滤波器类型：\t图示均衡";
        QTest::newRow("mic bypass") << 21 << 0x01 << 6 << "话筒滤波器：\t全直通";
        QTest::newRow("effect volume") << 100 << 30 << 15 << "话筒效果音量：\t0dB\t";
        QTest::newRow("echo stereo") << 140 << 1 << 17 << "回声模式：\t立体声\t";
        QTest::newRow("echo dual") << 140 << 2 << 17 << "回声模式：\t双回声\t";
        QTest::newRow("echo other") << 140 << 9 << 17 << "回声模式：\t单声道\t";
        QTest::newRow("echo time") << 137 << 12 << 19 << "回声时间：\t120毫秒\t";
        QTest::newRow("reverb time") << 165 << 55 << 24 << "混响时间：\t5.5秒\t";
        QTest::newRow("pitch #") << 176 << 7 << 27 << "音乐变调：\t#";
        QTest::newRow("pitch 15 is b7") << 176 << 15 << 27 << "音乐变调：\tb7";
        QTest::newRow("effect bypass") << 105 << 1 << 29 << "效果滤波器：\t全直通";
        // Byte 177 set alone leaves the effect filter line as in the zero image, while byte 105
        // switches it to bypass.
        QTest::newRow("music bypass not listed") << 177 << 1 << 29 << "效果滤波器：\t有效";
        QTest::newRow("balance centre") << 82 << 20 << 37 << "音乐平衡：\t左右100%";
        QTest::newRow("balance right") << 82 << 3 << 37 << "音乐平衡：\t右 15%";
        QTest::newRow("balance left end") << 82 << 40 << 37 << "音乐平衡：\t左 0%";
        QTest::newRow("balance above 40") << 82 << 41 << 37 << "音乐平衡：\t--";
        QTest::newRow("music delay") << 285 << 7 << 38 << "音乐延时：\t3.5毫秒";
        QTest::newRow("sub volume") << 235 << 26 << 40 << "超低音音量：\t6dB\t";
        QTest::newRow("sub phase") << 236 << 2 << 41 << "超低音相位：\t180度\t";
        QTest::newRow("sub low-pass 155") << 242 << 155 << 42 << "超低音 低切：\t202Hz\t";
        QTest::newRow("sub low-pass above 155") << 242 << 156 << 42 << "超低音 低切：\t--\t";
        QTest::newRow("centre effect") << 283 << 1 << 45 << "中置效果音量：\t-29dB\t";
    }

    void singleFields()
    {
        QFETCH(int, offset);
        QFETCH(int, value);
        QFETCH(int, line);
        QFETCH(QString, text);
        ProgramImage image;
        image.setByte(offset, quint8(value));
        const QStringList out = lines(image);
        // The line count stays the same whatever byte is set.
        QCOMPARE(out.size(), 46);
        QCOMPARE(out.at(line - 1), text);
    }

    void bands_data()
    {
        QTest::addColumn<int>("freq");
        QTest::addColumn<int>("gain");
        QTest::addColumn<int>("q");
        QTest::addColumn<int>("typeFlags");
        QTest::addColumn<QString>("fields");

        // Gain reads in 0.1 dB steps around 150: 155 gives 0.5 dB, 140 gives -1.0 dB, 270 gives
        // 12.0 dB, and 0 gives the zero image's -15.0 dB.
        QTest::newRow("1 kHz") << 238 << 150 << 33 << 0 << "频率=1000Hz\t增益=0.0dB\tQ=1.414\t参量均衡\t     \t";
        QTest::newRow("tenths") << 1 << 155 << 0 << 0 << "频率=10.2Hz\t增益=0.5dB\tQ=0.011\t参量均衡\t     \t";
        QTest::newRow("above the table") << 500 << 270 << 39 << 0 << "频率=20200Hz\t增益=12.0dB\tQ=3.595\t参量均衡\t     \t";
        // Type flags 0x11 give a low-shelf line marked bypassed, and 0x02 gives a high shelf. For
        // shelves, and for Q above 39, the Q field prints "--".
        QTest::newRow("low shelf bypassed") << 238 << 140 << 5 << 0x11 << "频率=1000Hz\t增益=-1.0dB\t--\t低音音调\t直通\t";
        QTest::newRow("high shelf") << 238 << 150 << 5 << 2 << "频率=1000Hz\t增益=0.0dB\t--\t高音音调\t     \t";
        QTest::newRow("Q above 39") << 238 << 150 << 40 << 0 << "频率=1000Hz\t增益=0.0dB\t--\t参量均衡\t     \t";
    }

    void bands()
    {
        QFETCH(int, freq);
        QFETCH(int, gain);
        QFETCH(int, q);
        QFETCH(int, typeFlags);
        QFETCH(QString, fields);
        // Every row is written as band 3 of the mic channel, so the line starts with that band's
        // label.
        QCOMPARE(micBandLine(3, freq, gain, q, typeFlags), QStringLiteral("话筒滤波器3:\t") + fields);
    }

    void graphicBand()
    {
        ProgramImage image;
        // 0x80 switches the music filter type to graphic, as the same value does for the mic at
        // byte 21. Band 4's line then shows its frequency as 1K, with no Q and no type.
        image.setByte(ProgramImage::musicEqFlags, 0x80);
        // Graphic gains take two bytes per band, so band 4 sits at musicEqGains + 6.
        image.setByte(ProgramImage::musicEqGains + 2 * 3, 180);  // band 4: +3 dB
        // Byte 5 of band 4's six-byte record; 0x10 marks the band bypassed.
        image.setByte(ProgramImage::musicEqBands + 6 * 3 + 5, 0x10);
        QCOMPARE(lines(image).at(29 + 3), QStringLiteral("音乐滤波器4:\t频率=1K\t增益=3.0dB\t--\t  \t直通\t"));
    }
};

// No application object is created for these tests.
QTEST_APPLESS_MAIN(TestProgramText)
#include "test_programtext.moc"
