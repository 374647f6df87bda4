/*
 * Checks the byte layout of the configuration record and the helpers around it. It covers what
 * SetConfigDefaults writes and what it leaves alone, and how TCountedString assigns, appends and
 * clamps its length. It also covers Win1250 conversion, the offsets of the reaction and
 * notification bytes, and how a ticked reaction set is stored. Most checks read the record through
 * RecordBytes, so they pin byte positions rather than field names.
 */
#include "ConfigRecord.h"
#include "EventSets.h"
#include "TextCodec.h"

#include <QtTest>

class TestConfigRecord : public QObject {
    Q_OBJECT

private slots:
    void defaultsWriteOnlyTheirBytes();
    void defaultsLeaveOtherBytesAlone();
    void countedStringKeepsSlotsBeyondItsLength();
    void countedStringAppendDropsWhenFull();
    void lengthAboveCapacityReadsAsCapacity();
    void win1250Conversion_data();
    void win1250Conversion();
    void controlTextStopsAtFirstZeroByte();
    void eventOffsets_data();
    void eventOffsets();
    void composedReactionSet_data();
    void composedReactionSet();
};

void TestConfigRecord::defaultsWriteOnlyTheirBytes()
{
    TConfigRecord c{};
    SetConfigDefaults(c);
    const std::uint8_t* b = RecordBytes(c);
    for (int i = 0; i < int(ConfigRecordSize); ++i) {
        std::uint8_t expected = 0;
        // On a zeroed record, the defaults give 1 at bytes 0–7, 16–23 and from 1225 on. They give
        // 0x80 at 41–56 and 73–84, the reaction bytes checked in eventOffsets, and leave every
        // other byte zero.
        if (i <= 7 || (i >= 16 && i <= 23) || i >= 1225)
            expected = 1;
        else if ((i >= 41 && i <= 56) || (i >= 73 && i <= 84))
            expected = 0x80;
        QCOMPARE_EQ(int(b[i]), int(expected));
    }
    TUserDirectory users{};
    // A value-initialised user directory is zero in every byte.
    QCOMPARE(std::count(DirectoryBytes(users), DirectoryBytes(users) + UserDirectorySize, 0), long(UserDirectorySize));
}

void TestConfigRecord::defaultsLeaveOtherBytesAlone()
{
    // Reserved bytes, the SMS centre and the string slots are not written.
    TConfigRecord c;
    // Filling with 0x5A shows which bytes the defaults leave untouched.
    std::memset(&c, 0x5A, sizeof c);
    SetConfigDefaults(c);
    const std::uint8_t* b = RecordBytes(c);
    for (int i : {10, 11, 12, 13, 14, 15, 24, 34, 37, 38, 39, 40, 85, 88, 102, 109, 110, 126, 190, 1224})
        QCOMPARE(int(b[i]), 0x5A);
    // The defaults clear these bytes to zero even though the record started filled.
    for (int i : {25, 32, 33, 101, 125, 141, 157, 173, 189, 226, 781, 1188})
        QCOMPARE(int(b[i]), 0);
}

void TestConfigRecord::countedStringKeepsSlotsBeyondItsLength()
{
    TCountedString<36> s{};
    s.assign("abcdef", 6);
    // assign writes only the slots it is given and sets Length: "XY" over "abcdef" leaves Length 2
    // and slots "XYcdef".
    s.assign("XY", 2);
    QCOMPARE(int(s.Length), 2);
    QCOMPARE(QByteArray(s.Slots, 6), QByteArray("XYcdef"));

    TCountedString<4> code{};
    s.assign("0123456789", 10);
    // Ten bytes into a capacity of 4 are cut to the capacity, giving Length 4 and slots "0123".
    code.assign(s.Slots, 10);
    QCOMPARE(int(code.Length), 4);
    QCOMPARE(QByteArray(code.Slots, 4), QByteArray("0123"));
}

void TestConfigRecord::countedStringAppendDropsWhenFull()
{
    TCountedString<7> pin{};
    // append stops at capacity: of nine characters into capacity 7, only "1234567" stay.
    for (char c : QByteArray("123456789"))
        pin.append(c);
    QCOMPARE(int(pin.Length), 7);
    QCOMPARE(QByteArray(pin.Slots, 7), QByteArray("1234567"));
}

void TestConfigRecord::lengthAboveCapacityReadsAsCapacity()
{
    TConfigRecord c{};
    // A stored Length of 200 in a four-slot field: size() and CountedToText read it as 4. append
    // treats the field as full and leaves Length as it is.
    c.SmsAccessCode.Length = 200;
    std::memcpy(c.SmsAccessCode.Slots, "9876", 4);
    QCOMPARE(c.SmsAccessCode.size(), std::size_t(4));
    QCOMPARE(CountedToText(c.SmsAccessCode), QStringLiteral("9876"));
    c.SmsAccessCode.append('x');  // full: dropped
    QCOMPARE(int(c.SmsAccessCode.Length), 200);
}

void TestConfigRecord::win1250Conversion_data()
{
    // Each row gives the bytes ToWin1250 must produce. Rows whose text has a character with no
    // Win1250 byte contain '?', and they skip the reverse check.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("polish") << QStringLiteral("zażółć") << QByteArray::fromHex("7a61bff3b3e6");
    QTest::newRow("capitals") << QStringLiteral("ŁÓDŹ Ś") << QByteArray::fromHex("a3d3448f208c");
    QTest::newRow("no byte for it") << QStringLiteral("a€bж") << QByteArray::fromHex("6180623f");
    // A character outside the Basic Multilingual Plane, stored as two UTF-16 units, becomes a
    // single '?'.
    QTest::newRow("outside the plane") << QStringLiteral("x😀y") << QByteArray("x?y");
}

void TestConfigRecord::win1250Conversion()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(ToWin1250(text), bytes);
    if (!bytes.contains('?'))
        QCOMPARE(FromWin1250(bytes), text);
}

void TestConfigRecord::controlTextStopsAtFirstZeroByte()
{
    TCountedString<4> code{};
    code.assign("\0\0\0\0", 4);
    // CountedToText stops at the first zero byte even within Length: four zeros read as empty, and
    // "ab\0d" reads as "ab".
    QCOMPARE(CountedToText(code), QString());
    code.assign("ab\0d", 4);
    QCOMPARE(CountedToText(code), QStringLiteral("ab"));

    TCountedString<36> text{};
    std::memcpy(text.Slots, "old text here", 13);
    // TextToCounted writes only the converted bytes and the new Length: "Łą" gives Length 2, and
    // the old slots from the third on stay.
    TextToCounted(QStringLiteral("Łą"), text);
    QCOMPARE(int(text.Length), 2);
    QCOMPARE(QByteArray(text.Slots, 13), QByteArray("\xa3\xb9"
                                                    "d text here"));
}

void TestConfigRecord::eventOffsets_data()
{
    QTest::addColumn<int>("actual");
    QTest::addColumn<int>("expected");
    // Input reactions take bytes 41–56 and input notifications 57–72, two bytes per input for on
    // and off. The offset is 41 + 2·(input − 1) + (state − 1), so input 8 off is 41 + 14 + 1 = 56.
    QTest::newRow("input 1 on reaction") << InputReactionOffset(1, 1) << 41;
    QTest::newRow("input 8 off reaction") << InputReactionOffset(8, 2) << 56;
    QTest::newRow("input 1 on notification") << InputNotificationOffset(1, 1) << 57;
    QTest::newRow("input 8 off notification") << InputNotificationOffset(8, 2) << 72;
    QTest::newRow("output 1 on reaction") << SpecialReactionOffset(1, 1) << 73;
    // Special sources follow the same pattern, from 73 for reactions and from 89 for
    // notifications. Tamper off at 78 and blocking off at 82 put TamperSource at 3 and
    // BlockingSource at 5.
    QTest::newRow("tamper off reaction") << SpecialReactionOffset(TamperSource, 2) << 78;
    QTest::newRow("blocking off reaction") << SpecialReactionOffset(BlockingSource, 2) << 82;
    QTest::newRow("source 6 off reaction") << SpecialReactionOffset(6, 2) << 84;
    QTest::newRow("output 1 on notification") << SpecialNotificationOffset(1, 1) << 89;
    QTest::newRow("blocking on notification") << SpecialNotificationOffset(BlockingSource, 1) << 97;
    QTest::newRow("source 6 off notification") << SpecialNotificationOffset(6, 2) << 100;
    // The exit time function shares byte 82 with the blocking source's off reaction.
    QTest::newRow("exit time function") << ExitTimeFunctionOffset << 82;
    TConfigRecord c{};
    // The accessors take a 1-based source and state: input 3 off is InputReactions[2][1].
    QTest::newRow("field of input 3 off")
        << int(&InputReaction(c, 3, 2) - RecordBytes(c)) << int(&c.InputReactions[2][1] - RecordBytes(c));
    QTest::newRow("field of tamper on notification")
        << int(&SpecialNotification(c, 3, 1) - RecordBytes(c)) << int(&c.SpecialNotifications[2][0] - RecordBytes(c));
}

void TestConfigRecord::eventOffsets()
{
    QFETCH(int, actual);
    QFETCH(int, expected);
    QCOMPARE(actual, expected);
}

void TestConfigRecord::composedReactionSet_data()
{
    QTest::addColumn<int>("ticked");
    QTest::addColumn<int>("stored");
    // Nothing ticked is stored as 0x80, and 0x80 together with any other bit is stored as 0x80
    // alone; any other set is stored as ticked.
    QTest::newRow("nothing") << 0x00 << 0x80;
    QTest::newRow("inactive alone") << 0x80 << 0x80;
    QTest::newRow("inactive with others") << 0x88 << 0x80;
    QTest::newRow("output 1 on") << 0x08 << 0x08;
    QTest::newRow("everything but inactive") << 0x7F << 0x7F;
}

void TestConfigRecord::composedReactionSet()
{
    QFETCH(int, ticked);
    QFETCH(int, stored);
    QCOMPARE(int(ComposeReactionSet(std::uint8_t(ticked))), stored);
    // These checks do not depend on the row: tamper is offered every bit except 0x01, and blocking
    // every bit except the low three.
    QCOMPARE(int(OfferedReactionBits(ReactionEventKind::Tamper)), 0xFE);
    QCOMPARE(int(OfferedReactionBits(ReactionEventKind::Blocking)), 0xF8);
}

// QTEST_APPLESS_MAIN runs the tests without creating a QCoreApplication.
QTEST_APPLESS_MAIN(TestConfigRecord)
#include "tst_config_record.moc"
