/*
 * Tests EncodeImage and DecodeImage, which turn a TConfigRecord into a 2048-byte TModuleImage and
 * back. Numbers and the PIN travel as quoted frames laid one after another, so a long value can
 * run into the next frame. When decoding, a scan stops at a quote, a zero byte or the field's
 * capacity, while texts take fixed 36-byte slots. Decoding writes into an existing record and
 * keeps the bytes the image does not carry. Image byte 41 is a checksum over bytes 2–40.
 */
#include "ConfigRecord.h"
#include "ImageCodec.h"
#include "TestBytes.h"

#include <QtTest>

namespace {

// A zeroed record with the defaults applied, the starting point of every test here.
TConfigRecord StartupConfig()
{
    TConfigRecord c{};
    SetConfigDefaults(c);
    return c;
}

// Goes through assign, so a value longer than the capacity is cut, and slots beyond the new length
// keep their old bytes.
template <std::size_t C>
void Set(TCountedString<C>& s, const QByteArray& value)
{
    s.assign(value.constData(), std::size_t(value.size()));
}

template <std::size_t C>
QByteArray Value(const TCountedString<C>& s)
{
    // Reads size() slots, the length clamped to capacity, without stopping at a zero byte.
    return QByteArray(s.Slots, qsizetype(s.size()));
}

}  // namespace

class TestImageCodec : public QObject {
    Q_OBJECT

private slots:
    void startupConfigEncodes();
    void startupConfigSurvivesRoundTripButAccessCode();
    void ringTimeOffset_data();
    void ringTimeOffset();
    void sendAttemptsReadFromSecondCopy();
    void checksumCoversBytes2To40();
    void pinFrame();
    void pinFrameCarriesStaleSlots();
    void accessCodeSendsItsSlots();
    void numberFrames_data();
    void numberFrames();
    void fullTextsDecodeWhole();
    void pairsGroupedByReactionIndex();
    void decodeKeepsBytesOutsideTheImage();
    void unterminatedScansStopAtImageEnd();
    void everyFieldRoundTrips();
};

void TestImageCodec::startupConfigEncodes()
{
    TModuleImage image;
    // Filling with 0xEE first shows any byte Encode leaves unwritten; the checks below cover all
    // 2048 bytes.
    image.fill(0xEE);
    EncodeImage(StartupConfig(), image);
    // Byte 12 is 0x0F, which a ring time of 0 encodes to. Byte 41 is the checksum: bytes 2–40 sum
    // to 8 + 15 + 8 = 31, and 255 − 31 = 224 = 0xE0.
    QByteArray head = QByteArray::fromHex("ffff") + QByteArray(8, 1) + QByteArray::fromHex("00000f0000000000")
                      + QByteArray(8, 1) + QByteArray(15, 0) + QByteArray::fromHex("e0");
    QCOMPARE(ImageBytes(image, 0, 42), head);
    // There are 28 pairs from byte 42: 16 for the inputs and 12 for the special sources. Each pair
    // is the notification byte, then the reaction byte, so the defaults give 0x00 then 0x80.
    for (int p = 0; p < 28; ++p)
        QCOMPARE(ImageBytes(image, 42 + 2 * p, 2), QByteArray::fromHex("0080"));
    for (int i = 98; i < 2048; ++i)
        QCOMPARE(int(image[i]), i >= 1190 && i <= 1192 ? 1 : 0);
}

void TestImageCodec::startupConfigSurvivesRoundTripButAccessCode()
{
    const TConfigRecord before = StartupConfig();
    TModuleImage image;
    EncodeImage(before, image);
    TConfigRecord after = before;
    DecodeImage(image, after);
    for (int i = 0; i < int(ConfigRecordSize); ++i)
        QCOMPARE(int(RecordBytes(after)[i]), i == 33 ? 4 : int(RecordBytes(before)[i]));
    QCOMPARE(QByteArray(after.SmsAccessCode.Slots, 4), QByteArray(4, '\0'));
}

void TestImageCodec::ringTimeOffset_data()
{
    QTest::addColumn<int>("config");
    QTest::addColumn<int>("image");
    // The image byte is the ring time plus 15, modulo 256: 1 gives 0x10, 240 gives 0xFF, 241 wraps
    // to 0x00, 246 to 0x05, and 0 gives 0x0F. Decoding subtracts the 15 again, so every value
    // comes back.
    QTest::newRow("1") << 1 << 0x10;
    QTest::newRow("240") << 240 << 0xFF;
    QTest::newRow("241 wraps") << 241 << 0x00;
    QTest::newRow("246 from 0x05") << 246 << 0x05;
    QTest::newRow("0") << 0 << 0x0F;
}

void TestImageCodec::ringTimeOffset()
{
    QFETCH(int, config);
    QFETCH(int, image);
    TConfigRecord c = StartupConfig();
    c.ClipRingTime = std::uint8_t(config);
    TModuleImage img;
    EncodeImage(c, img);
    QCOMPARE(int(img[12]), image);
    TConfigRecord back{};
    DecodeImage(img, back);
    QCOMPARE(int(back.ClipRingTime), config);
}

void TestImageCodec::sendAttemptsReadFromSecondCopy()
{
    TConfigRecord c = StartupConfig();
    c.SmsSendAttempts = 7;
    TModuleImage img;
    EncodeImage(c, img);
    QCOMPARE(int(img[16]), 7);
    QCOMPARE(int(img[17]), 7);
    // Both bytes carry the send attempts; when they differ, the decoded value is byte 17's.
    img[16] = 3;
    img[17] = 9;
    DecodeImage(img, c);
    QCOMPARE(int(c.SmsSendAttempts), 9);
}

void TestImageCodec::checksumCoversBytes2To40()
{
    TConfigRecord c = StartupConfig();
    c.OptionFlags = 0x3F;
    c.ClipUserActions = 0x41;
    c.ClipUnknownActions = 0x82;
    c.OutputOnCode[0][0] = 'A';
    c.OutputOnCode[0][1] = 'B';
    TModuleImage img;
    EncodeImage(c, img);
    int sum = 0;
    for (int i = 2; i <= 40; ++i)
        sum += img[i];
    QCOMPARE(int(img[41]), 255 - sum % 256);
    // Nothing past byte 40 is covered.
    Set(c.InputSmsText[0][0], "changes nothing");
    TModuleImage other;
    EncodeImage(c, other);
    // The text slots lie past byte 40, so changing one leaves the checksum byte as it was.
    QCOMPARE(int(other[41]), int(img[41]));
}

void TestImageCodec::pinFrame()
{
    TConfigRecord c = StartupConfig();
    Set(c.SimPin, "1234");
    TModuleImage img;
    EncodeImage(c, img);
    // The PIN frame starts at byte 98: a quote, four characters, a quote and a zero.
    QCOMPARE(ImageBytes(img, 98, 7), QByteArray("\"1234\"\0", 7));
    TConfigRecord back = StartupConfig();
    DecodeImage(img, back);
    QCOMPARE(Value(back.SimPin), QByteArray("1234"));

    img[98] = 0;  // no frame: the PIN decodes empty
    DecodeImage(img, back);
    QCOMPARE(int(back.SimPin.Length), 0);
}

void TestImageCodec::pinFrameCarriesStaleSlots()
{
    TConfigRecord c = StartupConfig();
    Set(c.SimPin, "9876");
    // "12" written over "9876" leaves Length 2 with slots "1276". The frame carries all four
    // slots, so "1276" is what decodes.
    Set(c.SimPin, "12");
    TModuleImage img;
    EncodeImage(c, img);
    QCOMPARE(ImageBytes(img, 98, 7), QByteArray("\"1276\"\0", 7));
    DecodeImage(img, c);
    QCOMPARE(Value(c.SimPin), QByteArray("1276"));
}

void TestImageCodec::accessCodeSendsItsSlots()
{
    TConfigRecord c = StartupConfig();
    Set(c.SmsAccessCode, "4321");
    // Even with Length 0, the four slots still go to bytes 35–38.
    c.SmsAccessCode.Length = 0;
    TModuleImage img;
    EncodeImage(c, img);
    QCOMPARE(ImageBytes(img, 35, 4), QByteArray("4321"));
    DecodeImage(img, c);
    QCOMPARE(Value(c.SmsAccessCode), QByteArray("4321"));
}

void TestImageCodec::numberFrames_data()
{
    QTest::addColumn<QByteArray>("centre");
    QTest::addColumn<QByteArray>("user1");
    QTest::addColumn<QByteArray>("centreBack");
    QTest::addColumn<QByteArray>("user1Back");
    QTest::addColumn<QByteArray>("bytes105to135");

    const QByteArray z(1, '\0');
    // The centre's frame starts at 105 and user 1's at 120. A 12-character centre with its quotes
    // ends at 118, leaving a zero at 119.
    QTest::newRow("12 characters fill the slot")
        << QByteArray("+48601000310") << QByteArray("+48123456789")
        << QByteArray("+48601000310") << QByteArray("+48123456789")
        << QByteArray("\"+48601000310\"") + z + QByteArray("\"+48123456789\"") + z + QByteArray("\0", 1);
    // With 13 characters, the centre frame fills 105–119 exactly, so user 1's opening quote
    // follows with no zero between.
    QTest::newRow("13-character centre, user 1 set: both whole")
        << QByteArray("+486010003101") << QByteArray("+4812")
        << QByteArray("+486010003101") << QByteArray("+4812")
        << QByteArray("\"+486010003101\"\"+4812\"") + QByteArray(9, '\0');
    QTest::newRow("13-character centre, user 1 empty")
        << QByteArray("+486010003101") << QByteArray()
        << QByteArray("+486010003101") << QByteArray()
        << QByteArray("\"+486010003101\"") + QByteArray(16, '\0');
    // The centre's 15th character and closing quote would fall on 120–121. User 1's frame, written
    // there, puts its opening quote at 120, where the centre scan stops after 14 characters.
    QTest::newRow("15-character centre, user 1 set: 14 come back")
        << QByteArray("+48601000310123") << QByteArray("+4812")
        << QByteArray("+4860100031012") << QByteArray("+4812")
        << QByteArray("\"+4860100031012\"+4812\"") + QByteArray(9, '\0');
    // With user 1 empty, nothing overwrites the centre frame, which runs to byte 121 and decodes
    // whole.
    QTest::newRow("15-character centre, user 1 empty: whole")
        << QByteArray("+48601000310123") << QByteArray()
        << QByteArray("+48601000310123") << QByteArray()
        << QByteArray("\"+48601000310123\"") + QByteArray(14, '\0');
    // The centre's closing quote lands where user 1's frame starts; user 1 then
    // has no closing quote and gathers zero bytes up to its capacity, which an
    // edit shows as an empty number.
    QTest::newRow("14-character centre, user 1 empty: its quote opens user 1")
        << QByteArray("+4860100031012") << QByteArray()
        << QByteArray("+4860100031012") << QByteArray(15, '\0')
        << QByteArray("\"+4860100031012\"") + QByteArray(15, '\0');
}

void TestImageCodec::numberFrames()
{
    QFETCH(QByteArray, centre);
    QFETCH(QByteArray, user1);
    QFETCH(QByteArray, centreBack);
    QFETCH(QByteArray, user1Back);
    QFETCH(QByteArray, bytes105to135);

    TConfigRecord c = StartupConfig();
    Set(c.SmsCentre, centre);
    Set(c.UserPhone[0], user1);
    TModuleImage img;
    EncodeImage(c, img);
    // The 31 bytes are the centre's 15, user 1's 15 and the first byte of user 2.
    QCOMPARE(ImageBytes(img, 105, 31), bytes105to135);

    TConfigRecord back = StartupConfig();
    DecodeImage(img, back);
    QCOMPARE(Value(back.SmsCentre), centreBack);
    QCOMPARE(Value(back.UserPhone[0]), user1Back);
}

void TestImageCodec::fullTextsDecodeWhole()
{
    TConfigRecord c = StartupConfig();
    const QByteArray a(36, 'a'), b(36, 'b');
    Set(c.InputSmsText[0][0], a);
    Set(c.InputSmsText[1][0], b);
    Set(c.SpecialSmsText[5][1], a);           // the last slot, followed by zeros
    Set(c.UserPhone[3], "+480000000000123");  // 15 characters run into the first text slot
    TModuleImage img;
    EncodeImage(c, img);
    // On-state input texts take 36-byte slots from byte 180, so inputs 1 and 2 sit at 180 and 216
    // with no terminator between them.
    QCOMPARE(ImageBytes(img, 180, 72), a + b);
    // Off-state texts of the special sources start at 972, so source 6's slot ends at 1187.
    QCOMPARE(ImageBytes(img, 972 + 5 * 36, 36), a);

    TConfigRecord back = StartupConfig();
    DecodeImage(img, back);
    QCOMPARE(Value(back.InputSmsText[0][0]), a);
    QCOMPARE(Value(back.InputSmsText[1][0]), b);
    QCOMPARE(Value(back.SpecialSmsText[5][1]), a);
    // The text overwrote the number's closing quote: the number scans on to the
    // next quote and keeps the capacity's worth of characters.
    QCOMPARE(int(back.UserPhone[3].size()), 15);
}

void TestImageCodec::pairsGroupedByReactionIndex()
{
    TConfigRecord c = StartupConfig();
    for (int n = 0; n < 8; ++n)
        for (int m = 0; m < 2; ++m) {
            // Each value encodes its place (2n + m above a base per array), so the image positions
            // below show how the bytes are ordered.
            c.InputReactions[n][m] = std::uint8_t(0x10 + 2 * n + m);
            c.InputNotifications[n][m] = std::uint8_t(0x50 + 2 * n + m);
        }
    for (int k = 0; k < 6; ++k)
        for (int m = 0; m < 2; ++m) {
            c.SpecialReactions[k][m] = std::uint8_t(0xA0 + 2 * k + m);
            c.SpecialNotifications[k][m] = std::uint8_t(0xC0 + 2 * k + m);
        }
    TModuleImage img;
    EncodeImage(c, img);
    // The image groups by state: the on pairs of inputs 1–8 at 42–57, then the off pairs from 58.
    // Special sources follow from 74, so source 6 off is at 74 + 2·(6 + 5) = 96.
    QCOMPARE(ImageBytes(img, 42, 4), QByteArray::fromHex("50105212"));  // input 1 on, input 2 on
    QCOMPARE(ImageBytes(img, 56, 4), QByteArray::fromHex("5e1e5111"));  // input 8 on, input 1 off
    QCOMPARE(ImageBytes(img, 74, 2), QByteArray::fromHex("c0a0"));      // output 1 on
    QCOMPARE(ImageBytes(img, 96, 2), QByteArray::fromHex("cbab"));      // source 6 off

    TConfigRecord back = StartupConfig();
    DecodeImage(img, back);
    // The record keeps a source's on and off bytes side by side, so decoding must regroup them.
    // Bytes 41–84 hold the input reactions, input notifications and special reactions; bytes
    // 89–100 hold the special notifications.
    QCOMPARE(RecordSlice(back, 41, 44),
             RecordSlice(c, 41, 44));
    QCOMPARE(RecordSlice(back, 89, 12),
             RecordSlice(c, 89, 12));
}

void TestImageCodec::decodeKeepsBytesOutsideTheImage()
{
    TConfigRecord c = StartupConfig();
    c.Reserved13 = 0x13;
    c.Reserved40 = 0x40;
    std::memset(c.Reserved85, 0x85, 4);
    Set(c.InputSmsText[2][1], "a long old text");
    Set(c.SimPin, "1234567");
    TModuleImage img;
    EncodeImage(c, img);
    Set(c.InputSmsText[2][1], "a long old text");
    // Writes "No" and a zero into input 3's off-state text slot, at 468 + 2·36.
    img[468 + 2 * 36] = 'N';
    img[468 + 2 * 36 + 1] = 'o';
    img[468 + 2 * 36 + 2] = 0;
    TConfigRecord back = c;
    back.Reserved13 = 0x31;  // whatever the record held stays
    DecodeImage(img, back);
    QCOMPARE(int(back.Reserved13), 0x31);
    QCOMPARE(int(back.Reserved40), 0x40);
    // Reserved bytes the image does not carry keep the record's values, including the 0x31 set
    // just before decoding.
    QCOMPARE(QByteArray(reinterpret_cast<char*>(back.Reserved85), 4), QByteArray(4, char(0x85)));
    QCOMPARE(Value(back.InputSmsText[2][1]), QByteArray("No"));
    // Decoding wrote only "N", "o" and the length, so the old slots from the third on still read
    // "long old text".
    QCOMPARE(QByteArray(back.InputSmsText[2][1].Slots, 15), QByteArray("Nolong old text"));
    QCOMPARE(QByteArray(back.SimPin.Slots, 7), QByteArray("1234567"));
    // The PIN frame holds four characters, so decoding sets Length 4 and leaves slots five to
    // seven as they were.
    QCOMPARE(int(back.SimPin.Length), 4);
}

void TestImageCodec::unterminatedScansStopAtImageEnd()
{
    TModuleImage img;
    img.fill('x');
    // With every byte 'x', only the quotes at 105 and at 120, 135, 150 and 165 end a scan.
    img[105] = 0x22;
    for (int u = 0; u < 4; ++u)
        img[120 + 15 * u] = 0x22;  // user 4's number has no closing quote
    TConfigRecord c = StartupConfig();
    DecodeImage(img, c);
    // The centre stops at user 1's opening quote after 14 characters. User 4 has no later quote,
    // so it takes its capacity of 15.
    QCOMPARE(Value(c.SmsCentre), QByteArray(14, 'x'));
    QCOMPARE(int(c.UserPhone[3].size()), 15);
    QCOMPARE(Value(c.SpecialSmsText[5][1]), QByteArray(36, 'x'));  // no zero byte before the end
}

void TestImageCodec::everyFieldRoundTrips()
{
    TConfigRecord c = StartupConfig();
    for (int i = 0; i < 8; ++i) {
        c.InputReactionTime[i] = std::uint8_t(10 + i);
        c.InputLockTime[i] = std::uint8_t(200 + i);
    }
    c.OutputOffTime[0] = 5;
    c.OutputOffTime[1] = 255;
    c.ClipRingTime = 30;
    c.ClipRejectTime = 12;
    c.OptionFlags = 0x2A;
    c.SmsConfirmWait = 60;
    c.SmsSendAttempts = 3;
    c.ReportInterval = 24;
    std::memcpy(c.OutputOnCode, "A1B2", 4);
    std::memcpy(c.OutputOffCode, "*1*0", 4);
    Set(c.SmsAccessCode, "0000");
    c.ClipUserActions = 0xC5;
    c.ClipUnknownActions = 0x7A;
    Set(c.SimPin, "4444");
    Set(c.SmsCentre, "+48602951111");
    Set(c.UserPhone[1], "+4860");
    Set(c.UserPhone[3], "-1");
    Set(c.InputSmsText[7][1], "Wejście 8 wyłączone");
    Set(c.SpecialSmsText[2][0], "Sabotaż!");
    c.ExitDelay = 0;
    c.EntryDelay = 255;
    c.AcousticAlarmTime = 90;

    TModuleImage img;
    EncodeImage(c, img);
    TConfigRecord back = StartupConfig();
    DecodeImage(img, back);
    TModuleImage again;
    EncodeImage(back, again);
    // Encode, decode into a fresh startup record, then encode again: the two images must match
    // byte for byte.
    QCOMPARE(ImageBytes(again, 0, 2048), ImageBytes(img, 0, 2048));
    // Record bytes 0–32 are compared whole; byte 33 lies outside the slice.
    QCOMPARE(RecordSlice(back, 0, 33),
             RecordSlice(c, 0, 33));
    QCOMPARE(Value(back.UserPhone[1]), QByteArray("+4860"));
    QCOMPARE(Value(back.UserPhone[3]), QByteArray("-1"));
    // Set stores the literal's UTF-8 bytes unconverted, and they come back as the same bytes.
    QCOMPARE(Value(back.InputSmsText[7][1]), QByteArray("Wejście 8 wyłączone"));
    QCOMPARE(int(back.AcousticAlarmTime), 90);
    QCOMPARE(int(back.EntryDelay), 255);
}

// QTEST_APPLESS_MAIN runs the tests without creating a QCoreApplication.
QTEST_APPLESS_MAIN(TestImageCodec)
#include "tst_image_codec.moc"
