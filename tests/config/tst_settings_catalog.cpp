/*
 * Checks the settings catalog, the table that gives each setting key a record, byte offset, size
 * and bit mask, against the config record and user directory it describes. Each test walks
 * SettingsCatalog() or looks entries up with FindSetting. It then reads and writes a SettingsPair
 * through SettingNumber, SetSettingNumber, SettingText, SetSettingText, SettingBytes and
 * SameSettingValue. Coverage is checked bit by bit over both records, and toModule is checked
 * against what EncodeImage puts in a module image. Data rows fix the location, number writes and
 * text problems of chosen keys.
 */
#include "EventSets.h"
#include "ImageCodec.h"
#include "SettingsCatalog.h"
#include "TextCodec.h"

#include <QtTest>

#include <cstddef>

// Registers these types with Qt's meta-type system so that QTest data columns and QTEST can carry
// them.
Q_DECLARE_METATYPE(SettingKind)
Q_DECLARE_METATYPE(SettingRecord)
Q_DECLARE_METATYPE(TextProblem)

namespace {

// A pair with something in most fields, so that a changed bit is seen.
SettingsPair Sample()
{
    // Starts from the start-up values and adds non-empty texts, a phone and a ring time, so the
    // base of toModuleMatchesTheImage is not all defaults.
    SettingsPair p = SettingsPair::StartUp();
    TextToCounted(QStringLiteral("+48601000310"), p.config.SmsCentre);
    TextToCounted(QStringLiteral("+48600100200"), p.config.UserPhone[0]);
    TextToCounted(QStringLiteral("Alarm"), p.config.InputSmsText[2][1]);
    TextToCounted(QStringLiteral("Jan"), p.users.Entry[0].Name);
    p.config.ClipRingTime = 30;
    return p;
}

// The image is value-initialised so bytes EncodeImage does not write compare as zero. Only
// p.config is passed in, so a change to the user directory cannot alter the result.
TModuleImage Encoded(const SettingsPair& p)
{
    TModuleImage image{};
    EncodeImage(p.config, image);
    return image;
}

}  // namespace

class TestSettingsCatalog : public QObject {
    Q_OBJECT

private slots:
    // Every bit of the 1228 + 1128 bytes belongs to exactly one entry.
    void everyBitHasExactlyOneOwner()
    {
        // One row per record, indexed by byte, holding the union of the masks claimed so far;
        // owners keeps the keys behind each byte so an overlap message can name them.
        std::uint8_t owned[2][ConfigRecordSize]{};
        QStringList owners[2][ConfigRecordSize];
        // sizes[0] is the config record and sizes[1] the user directory, matching r below.
        const int sizes[2] = {int(ConfigRecordSize), int(UserDirectorySize)};
        for (const SettingEntry& e : SettingsCatalog()) {
            // Any record other than Config is counted as the user directory.
            const int r = e.where.record == SettingRecord::Config ? 0 : 1;
            // The range is checked first, so the loop below only indexes inside the record.
            QVERIFY2(e.where.size >= 1 && e.where.offset >= 0 && e.where.offset + e.where.size <= sizes[r], qPrintable(e.key));
            // A zero mask would own nothing and pass the overlap check unnoticed.
            QVERIFY2(e.where.mask != 0, qPrintable(e.key));
            for (int i = e.where.offset; i < e.where.offset + e.where.size; ++i) {
                // An entry may only claim bits no earlier entry claimed. For example,
                // basic.forward_unknown_sms (0x80) and basic.clip_user_actions (0x7F) share byte
                // 38 without overlapping.
                QVERIFY2((owned[r][i] & e.where.mask) == 0,
                         qPrintable(QStringLiteral("%1 overlaps %2 at byte %3").arg(e.key, owners[r][i].join(u','), QString::number(i))));
                owned[r][i] |= e.where.mask;
                owners[r][i] << e.key;
            }
        }
        // After all entries, every byte of both records must be fully owned. The message prints
        // the missing bits as two hex digits: owned 0x7F gives "80".
        for (int r = 0; r < 2; ++r)
            for (int i = 0; i < sizes[r]; ++i)
                QVERIFY2(owned[r][i] == 0xFF, qPrintable(QStringLiteral("record %1 byte %2 has bits 0x%3 without an owner")
                                                             .arg(r)
                                                             .arg(i)
                                                             .arg(0xFF & ~owned[r][i], 2, 16, QLatin1Char('0'))));
    }

    // Checks that keys are unique, that FindSetting returns the catalog's own entry, that sections
    // are known and that editor entries come before the rest.
    void keysAreUniqueAndEntriesComplete()
    {
        QSet<QString> keys;
        bool editorsDone = false;
        for (const SettingEntry& e : SettingsCatalog()) {
            QVERIFY2(!keys.contains(e.key), qPrintable(e.key));
            keys.insert(e.key);
            // Comparing addresses proves that FindSetting hands back the entry inside the catalog,
            // not an equal one.
            QCOMPARE(FindSetting(e.key), &e);
            QVERIFY2(SettingSections().contains(e.section), qPrintable(e.key));
            QVERIFY2(!e.group.isEmpty() && !e.caption.isEmpty(), qPrintable(e.key));
            // hasEditor must be exactly "the section is not UneditedSectionTitle".
            QCOMPARE(e.hasEditor, e.section != UneditedSectionTitle);
            // Entries with an editor come first.
            editorsDone = editorsDone || !e.hasEditor;
            // editorsDone latches at the first entry without an editor. From then on hasEditor
            // must stay false, so an edited entry after an unedited one fails here.
            QVERIFY2(e.hasEditor != editorsDone, qPrintable(e.key));
            // For the three set kinds, the named bits together must equal the entry's mask: no
            // owned bit left unnamed, and none named outside it.
            if (e.kind == SettingKind::ReactionSet || e.kind == SettingKind::NotificationSet || e.kind == SettingKind::ActionSet) {
                std::uint8_t named = 0;
                for (const NamedBit& bit : e.bits)
                    named |= bit.mask;
                QVERIFY2(named == e.where.mask, qPrintable(e.key));
            }
        }
        // An unknown key yields nullptr rather than some entry.
        QCOMPARE(FindSetting(QStringLiteral("no.such.key")), nullptr);
    }

    // Keys as other code and files name them, against the record's own layout.
    void locations_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<SettingKind>("kind");
        QTest::addColumn<SettingRecord>("record");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("mask");
        // Most expected offsets come from offsetof on the record types, so they follow the struct
        // layout. The bare numbers fix byte positions directly.
        const auto C = SettingRecord::Config;
        const auto U = SettingRecord::Users;
        QTest::newRow("sim pin") << "basic.sim_pin" << SettingKind::Text << C << int(offsetof(TConfigRecord, SimPin)) << 5 << 0xFF;
        QTest::newRow("sms centre") << "basic.sms_centre" << SettingKind::Text << C << int(offsetof(TConfigRecord, SmsCentre)) << 16 << 0xFF;
        QTest::newRow("report flag") << "basic.periodic_report" << SettingKind::Flag << C << 12 << 1 << int(PeriodicReport);
        QTest::newRow("forward sms") << "basic.forward_unknown_sms" << SettingKind::Flag << C << 38 << 1 << 0x80;
        QTest::newRow("clip user") << "basic.clip_user_actions" << SettingKind::ActionSet << C << 38 << 1 << 0x7F;
        QTest::newRow("exit time") << "basic.exit_time_function" << SettingKind::ExitTimeFlag << C << 82 << 1 << 0x01;
        QTest::newRow("exit delay") << "basic.exit_delay" << SettingKind::Number << C << int(offsetof(TConfigRecord, ExitDelay)) << 1 << 0xFF;
        // Keys count users from 1 and the array from 0, so user 2's phone is the second 16-byte
        // slot of UserPhone, at +16.
        QTest::newRow("phone 2") << "users.2.phone" << SettingKind::Text << C << int(offsetof(TConfigRecord, UserPhone) + 16) << 16 << 0xFF;
        // User 2's name starts exactly one entry size into the directory, so the name opens each
        // entry.
        QTest::newRow("name 2") << "users.2.name" << SettingKind::Text << U << int(UserEntrySize) << 31 << 0xFF;
        // User 4 is entry index 3: 3 * UserEntrySize plus the Note offset inside an entry.
        QTest::newRow("note 4") << "users.4.note" << SettingKind::Text << U << int(3 * UserEntrySize + offsetof(TUserEntry, Note)) << 251 << 0xFF;
        QTest::newRow("reaction time 3") << "inputs.3.reaction_time" << SettingKind::Number << C << 2 << 1 << 0xFF;
        QTest::newRow("lock time 8") << "inputs.8.lock_time" << SettingKind::Number << C << int(offsetof(TConfigRecord, InputLockTime) + 7) << 1 << 0xFF;
        // Each input has two reaction bytes, "on" then "off", so input 3 "on" is (3 - 1) * 2 + 0 =
        // 4, and "off" notification in the next row is +5.
        QTest::newRow("input 3 on reaction") << "inputs.3.on.reaction" << SettingKind::ReactionSet << C << int(offsetof(TConfigRecord, InputReactions) + 4) << 1 << 0xFF;
        QTest::newRow("input 3 off notification") << "inputs.3.off.notification" << SettingKind::NotificationSet << C << int(offsetof(TConfigRecord, InputNotifications) + 5) << 1 << 0xFF;
        // Each input has 74 bytes of texts, two 37-byte texts, so input 3's "on" text starts at 2
        // * 74.
        QTest::newRow("input 3 on text") << "inputs.3.on.sms_text" << SettingKind::Text << C << int(offsetof(TConfigRecord, InputSmsText) + 2 * 74) << 37 << 0xFF;
        // Tamper "off" owns only 0xFE of byte 78; bit 0 belongs to another entry.
        QTest::newRow("tamper off reaction") << "special_inputs.tamper.off.reaction" << SettingKind::ReactionSet << C << 78 << 1 << 0xFE;
        // Byte 82 is shared: basic.exit_time_function owns 0x01 and the blocking "off" reaction
        // owns 0xF8.
        QTest::newRow("blocking off reaction") << "special_inputs.blocking.off.reaction" << SettingKind::ReactionSet << C << 82 << 1 << 0xF8;
        QTest::newRow("blocking on text") << "special_inputs.blocking.on.sms_text" << SettingKind::Text << C << int(offsetof(TConfigRecord, SpecialSmsText) + 4 * 74) << 37 << 0xFF;
        QTest::newRow("output 1 off code") << "outputs.1.off_code" << SettingKind::Code << C << int(offsetof(TConfigRecord, OutputOffCode)) << 2 << 0xFF;
        QTest::newRow("output 2 sms control") << "outputs.2.sms_control" << SettingKind::Flag << C << 12 << 1 << int(Output2SmsControl);
        QTest::newRow("output 2 off time") << "outputs.2.off_time" << SettingKind::Number << C << 9 << 1 << 0xFF;
        // Output 2's "off" notification owns only 0x55 of its byte.
        QTest::newRow("output 2 off notification") << "outputs.2.off.notification" << SettingKind::NotificationSet << C << 92 << 1 << 0x55;
        // Output 1's "on" text sits at the very start of SpecialSmsText.
        QTest::newRow("output 1 on text") << "outputs.1.on.sms_text" << SettingKind::Text << C << int(offsetof(TConfigRecord, SpecialSmsText)) << 37 << 0xFF;
        QTest::newRow("pin slots 5-7") << "unedited.sim_pin_slots_5_7" << SettingKind::Bytes << C << 106 << 3 << 0xFF;
        // The sixth source's "off" text is its second 37-byte half: 5 * 74 + 37.
        QTest::newRow("source 6 off text") << "unedited.source_6.off.sms_text" << SettingKind::Text << C << int(offsetof(TConfigRecord, SpecialSmsText) + 5 * 74 + 37) << 37 << 0xFF;
    }

    void locations()
    {
        QFETCH(QString, key);
        const SettingEntry* e = FindSetting(key);
        QVERIFY(e);
        QTEST(e->kind, "kind");
        QTEST(e->where.record, "record");
        QTEST(e->where.offset, "offset");
        QTEST(e->where.size, "size");
        // The mask column is an int, so the byte mask is widened before comparing.
        QTEST(int(e->where.mask), "mask");
    }

    // toModule says exactly what EncodeImage carries: a change of a setting
    // that travels changes the image, a change of one that does not leaves it.
    void toModuleMatchesTheImage()
    {
        // Text entries are changed as whole texts, and every other entry has each owned bit
        // flipped alone. In each case the image must differ exactly when toModule is set.
        const SettingsPair base = Sample();
        const TModuleImage baseImage = Encoded(base);
        for (const SettingEntry& e : SettingsCatalog()) {
            if (e.kind == SettingKind::Text) {
                SettingsPair changed = base;
                // The new text must differ from the current one, so "Yy" is used only when the
                // base already reads "Zz".
                const QString other = SettingText(e, base) == QLatin1String("Zz") ? QStringLiteral("Yy") : QStringLiteral("Zz");
                QCOMPARE(SetSettingText(e, changed, other), TextProblem::None);
                QVERIFY2((Encoded(changed) != baseImage) == e.toModule, qPrintable(e.key));
                continue;
            }
            // Every owned bit on its own.
            for (int i = e.where.offset; i < e.where.offset + e.where.size; ++i)
                for (int bit = 0; bit < 8; ++bit) {
                    // Bits outside the mask belong to other entries sharing the byte and must not
                    // be credited to this one.
                    if (!(e.where.mask & (1u << bit)))
                        continue;
                    SettingsPair changed = base;
                    // Each flip works on a fresh copy of the base, so only one bit differs.
                    // RecordBytesOf gives the writable bytes of the chosen record.
                    RecordBytesOf(changed, e.where.record)[i] ^= static_cast<std::uint8_t>(1u << bit);
                    QVERIFY2((Encoded(changed) != baseImage) == e.toModule,
                             qPrintable(QStringLiteral("%1 byte %2 bit %3").arg(e.key).arg(i).arg(bit)));
                }
        }
    }

    // "before" seeds the entry's first byte and "after" is that byte once the call returns, so
    // each row shows which bits a write keeps.
    void numbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("before");  // the byte before the write
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("written");
        QTest::addColumn<int>("after");  // the byte after it
        QTest::addColumn<int>("read");   // SettingNumber after it
        QTest::newRow("number") << "inputs.1.reaction_time" << 1 << 200 << true << 200 << 200;
        // 0 lies outside what the editor offers but still fits a byte, so it is written.
        QTest::newRow("number beyond the editor's range is still a byte") << "basic.clip_ring_time" << 1 << 0 << true << 0 << 0;
        // 256 does not fit a byte, so it is refused and the byte stays 7.
        QTest::newRow("number above a byte") << "basic.clip_ring_time" << 7 << 256 << false << 7 << 7;
        QTest::newRow("negative") << "basic.exit_delay" << 7 << -1 << false << 7 << 7;
        // 0x21 with the flag set becomes 0x31: only this entry's bit, 0x10, changes, and it reads
        // back as 1.
        QTest::newRow("flag keeps the other bits") << "basic.periodic_report" << 0x21 << 1 << true << 0x31 << 1;
        // Clearing outputs.2.timed_off turns 0xFF into 0xF7, so its bit is 0x08.
        QTest::newRow("flag cleared") << "outputs.2.timed_off" << 0xFF << 0 << true << 0xF7 << 0;
        // A flag takes only 0 or 1; 2 is refused and nothing is written.
        QTest::newRow("flag of 2") << "outputs.2.timed_off" << 0x00 << 2 << false << 0x00 << 0;
        QTest::newRow("exit time over inactive") << "basic.exit_time_function" << 0x80 << 1 << true << 0x81 << 1;
        QTest::newRow("exit time cleared to zero") << "basic.exit_time_function" << 0x01 << 0 << true << 0x00 << 0;
        // 0x81 written with 0x08 gives 0x09. Bit 0 is kept because it is outside the mask 0xF8,
        // and 0x80 is cleared because it is inside it.
        QTest::newRow("blocking reaction keeps bit 0") << "special_inputs.blocking.off.reaction" << 0x81 << 0x08 << true << 0x09 << 0x08;
        // 0x01 is outside the reaction's mask, so the write is refused and the read shows the
        // masked byte, 0x80.
        QTest::newRow("bit the dialog does not offer") << "special_inputs.blocking.off.reaction" << 0x80 << 0x01 << false << 0x80 << 0x80;
        // 0x02 is outside what this entry writes and survives the write of 0x41, giving 0x43.
        QTest::newRow("sms bits of an output event keep clip") << "outputs.1.on.notification" << 0x02 << 0x41 << true << 0x43 << 0x41;
        QTest::newRow("clip bit of an output event") << "outputs.1.on.notification" << 0x00 << 0x02 << false << 0x00 << 0x00;
        // The forward bit 0x80 survives a write of 0x11 to the clip actions, giving 0x91.
        QTest::newRow("clip actions keep the forward bit") << "basic.clip_user_actions" << 0x80 << 0x11 << true << 0x91 << 0x11;
    }

    void numbers()
    {
        QFETCH(QString, key);
        QFETCH(int, before);
        QFETCH(int, value);
        const SettingEntry* e = FindSetting(key);
        QVERIFY(e);
        SettingsPair p = SettingsPair::StartUp();
        // A reference into the pair, so the checks after the call see what the setter left. Only
        // the entry's first byte is seeded and checked.
        std::uint8_t& byte = RecordBytesOf(p, e->where.record)[e->where.offset];
        byte = static_cast<std::uint8_t>(before);
        // QTEST compares the return value with the "written" column.
        QTEST(SetSettingNumber(*e, p, value), "written");
        QTEST(int(byte), "after");
        QTEST(SettingNumber(*e, p), "read");
    }

    void rangesAndKindsWithoutANumber()
    {
        const SettingEntry* wait = FindSetting(QStringLiteral("basic.sms_confirm_wait"));
        // The wait accepts 10 to 255: 9 is out, and both ends are in.
        QVERIFY(!InRange(*wait, 9));
        QVERIFY(InRange(*wait, 10));
        QVERIFY(InRange(*wait, 255));
        QVERIFY(InRange(*FindSetting(QStringLiteral("basic.periodic_report")), 1));
        // The calls below only check that text and byte entries have no number (-1) and refuse a
        // number write.
        SettingsPair p;
        const SettingEntry* text = FindSetting(QStringLiteral("basic.sim_pin"));
        QCOMPARE(SettingNumber(*text, p), -1);
        QVERIFY(!SetSettingNumber(*text, p, 1));
        QCOMPARE(SettingNumber(*FindSetting(QStringLiteral("unedited.bytes_85_88")), p), -1);
        // A number entry refuses a text with NotText.
        QCOMPARE(SetSettingText(*wait, p, QStringLiteral("1")), TextProblem::NotText);
    }

    void texts_data()
    {
        // "read" is what SettingText returns after the call; when a row is refused, it is the
        // start-up text, empty in these rows.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextProblem>("problem");
        QTest::addColumn<QString>("read");
        // clang-format off
        QTest::newRow("polish letters") << "inputs.1.on.sms_text" << "Zażółć gęślą jaźń" << TextProblem::None << "Zażółć gęślą jaźń";
        // Fifteen characters fit the 16-byte centre and sixteen are TooLong.
        QTest::newRow("full capacity") << "basic.sms_centre" << "+48123456789012" << TextProblem::None << "+48123456789012";
        QTest::newRow("above capacity") << "basic.sms_centre" << "+481234567890123" << TextProblem::TooLong << "";
        // The PIN accepts seven characters and refuses eight.
        QTest::newRow("pin up to its capacity, past the typing limit") << "basic.sim_pin" << "1234567" << TextProblem::None << "1234567";
        QTest::newRow("pin above capacity") << "basic.sim_pin" << "12345678" << TextProblem::TooLong << "";
        // A character outside Windows-1250 is refused rather than replaced.
        QTest::newRow("not in windows-1250") << "users.1.name" << "Jan ☃" << TextProblem::NotWindows1250 << "";
        // A code takes exactly two characters, or none to empty it; one or three give
        // NotTwoCharacters.
        QTest::newRow("code") << "outputs.2.on_code" << "Ł1" << TextProblem::None << "Ł1";
        QTest::newRow("code emptied") << "outputs.2.on_code" << "" << TextProblem::None << "";
        QTest::newRow("code of one character") << "outputs.2.on_code" << "A" << TextProblem::NotTwoCharacters << "";
        QTest::newRow("code of three") << "outputs.2.off_code" << "ABC" << TextProblem::NotTwoCharacters << "";
        QTest::newRow("flag") << "basic.periodic_report" << "tak" << TextProblem::NotText << "";
        // clang-format on
    }

    void texts()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        const SettingEntry* e = FindSetting(key);
        QVERIFY(e);
        SettingsPair p = SettingsPair::StartUp();
        // Kept whole so that a refused write can be checked byte for byte.
        const SettingsPair before = p;
        QFETCH(TextProblem, problem);
        QCOMPARE(SetSettingText(*e, p, text), problem);
        QTEST(SettingText(*e, p), "read");
        // memcmp over the whole pair proves that a refused write touched nothing, stale slots
        // included.
        if (problem != TextProblem::None)
            QVERIFY(memcmp(&p, &before, sizeof p) == 0);  // nothing written
    }

    // Shows how counted texts behave: a shorter write leaves the old slots, comparison ignores
    // them, and an oversized length byte is clamped.
    void shorterTextKeepsStaleSlotsAndReadsAsTheWindowShows()
    {
        const SettingEntry* e = FindSetting(QStringLiteral("inputs.2.off.sms_text"));
        SettingsPair p = SettingsPair::StartUp();
        QCOMPARE(SetSettingText(*e, p, QStringLiteral("abcdef")), TextProblem::None);
        const SettingsPair longer = p;
        QCOMPARE(SetSettingText(*e, p, QStringLiteral("xy")), TextProblem::None);
        // Writing "abcdef" and then "xy" leaves length 2, "xy", the stale "cdef" and zero padding:
        // 1 + 6 + 30 = 37 bytes.
        QCOMPARE(SettingBytes(*e, p), QByteArray("\x02xycdef", 7) + QByteArray(30, '\0'));
        // SameSettingValue compares texts, so "xy" differs from "abcdef".
        QVERIFY(!SameSettingValue(*e, p, longer));

        // Stale slots do not make two values differ.
        SettingsPair fresh = SettingsPair::StartUp();
        QCOMPARE(SetSettingText(*e, fresh, QStringLiteral("xy")), TextProblem::None);
        // Both read "xy", so the stale "cdef" in p does not make them differ.
        QVERIFY(SameSettingValue(*e, p, fresh));

        // A length byte above the capacity reads as the capacity; a zero byte ends the text.
        p.config.InputSmsText[1][1].Length = 200;
        // With length 200, the read takes the slots up to the first zero, so the stale "cdef"
        // shows.
        QCOMPARE(SettingText(*e, p), QStringLiteral("xycdef"));
        // p now reads "xycdef" and fresh reads "xy", so they differ.
        QVERIFY(!SameSettingValue(*e, p, fresh));

        // An empty access code and one read back from a module as four zero
        // bytes are the same code; four stale characters sent as it are not.
        const SettingEntry* access = FindSetting(QStringLiteral("basic.sms_access_code"));
        SettingsPair readBack = SettingsPair::StartUp();
        // Length 4 with all-zero slots counts as the same code as an empty one.
        readBack.config.SmsAccessCode.Length = 4;
        QVERIFY(SameSettingValue(*access, fresh, readBack));
        // The same length with real characters is a different code.
        std::memcpy(readBack.config.SmsAccessCode.Slots, "1234", 4);
        QVERIFY(!SameSettingValue(*access, fresh, readBack));
        const SettingEntry* code = FindSetting(QStringLiteral("outputs.1.on_code"));
        // A code whose second byte is zero reads as empty, not as "A".
        p.config.OutputOnCode[0][0] = 'A';
        p.config.OutputOnCode[0][1] = 0;
        QCOMPARE(SettingText(*code, p), QString());
    }
};

// Builds main around a QCoreApplication with no GUI.
QTEST_GUILESS_MAIN(TestSettingsCatalog)
#include "tst_settings_catalog.moc"
