/*
 * Tests CompareSettings, which lists the catalog entries whose values differ between two
 * SettingsPair values. Each data row loads every-kind.orv into pair A, copies it to B and applies
 * a Change lambda to B. It then compares the reported keys and both sides' described values under
 * AllSettings or ModuleOnly scope, and checks that each difference carries its entry's section,
 * group, event and caption. A last test sets every byte of B to 0xFF, so that each entry is
 * reported once and ModuleOnly keeps exactly the toModule entries.
 */
#include "SettingsComparison.h"
#include "SettingsFile.h"
#include "TextCodec.h"

#include <QtTest>

#include <functional>

// Lets QTest data columns carry the scope.
Q_DECLARE_METATYPE(CompareScope)

namespace {

using Change = std::function<void(SettingsPair&)>;

// LoadSettingsFile throws AppError when it cannot load, so a missing sample fails the test instead
// of comparing default pairs.
SettingsPair EveryKind()
{
    SettingsPair pair;
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.orv"), pair.config, pair.users);
    return pair;
}

}  // namespace

// Declared after the Change alias so that lambdas can travel in a data column.
Q_DECLARE_METATYPE(Change)

class TestSettingsComparison : public QObject {
    Q_OBJECT

private slots:
    void differences_data()
    {
        QTest::addColumn<Change>("changeB");
        QTest::addColumn<CompareScope>("scope");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("valuesA");
        QTest::addColumn<QStringList>("valuesB");
        const auto all = CompareScope::AllSettings;
        const auto module = CompareScope::ModuleOnly;

        QTest::newRow("equal") << Change([](SettingsPair&) {}) << all << QStringList{} << QStringList{} << QStringList{};
        // Slot 10 lies past the text's length and is stale, so it is no difference.
        QTest::newRow("stale slots are no difference")
            << Change([](SettingsPair& p) { p.config.InputSmsText[0][1].Slots[10] = 'x'; }) << all
            << QStringList{} << QStringList{} << QStringList{};
        QTest::newRow("one field")
            << Change([](SettingsPair& p) { p.config.InputLockTime[0] = 4; }) << all
            << QStringList{"inputs.1.lock_time"} << QStringList{"30 s"} << QStringList{"40 s"};
        QTest::newRow("a reaction byte described both ways")
            << Change([](SettingsPair& p) { p.config.InputReactions[0][0] = 0x80; }) << all
            << QStringList{"inputs.1.on.reaction"} << QStringList{"Załącz wyjście 1, załącz alarm akustyczny"}
            << QStringList{"Opcje nieaktywne"};
        // One byte holds both the exit-time bit and the blocking "off" reaction. Writing 0x10
        // changes both, and they are reported as two keys.
        QTest::newRow("the exit-time bit and the reaction of its byte apart")
            << Change([](SettingsPair& p) { p.config.SpecialReactions[4][1] = 0x10; }) << all
            << QStringList{"basic.exit_time_function", "special_inputs.blocking.off.reaction"}
            << QStringList{"tak", "Opcje nieaktywne"} << QStringList{"nie", "Wyłącz wyjście 1"};
        // Differences come in catalog order: users.1.note before users.2.name. An empty name shows
        // as "—".
        QTest::newRow("names and notes")
            << Change([](SettingsPair& p) {
                   TextToCounted(QStringLiteral("Anna"), p.users.Entry[1].Name);
                   TextToCounted(QStringLiteral("nowa"), p.users.Entry[0].Note);
               })
            << all << QStringList{"users.1.note", "users.2.name"} << QStringList{"Brama\nwjazdowa", "—"}
            << QStringList{"nowa", "Anna"};
        QTest::newRow("module only leaves names and notes out")
            << Change([](SettingsPair& p) {
                   TextToCounted(QStringLiteral("Anna"), p.users.Entry[1].Name);
                   TextToCounted(QStringLiteral("nowa"), p.users.Entry[0].Note);
               })
            << module << QStringList{} << QStringList{} << QStringList{};
        // None of these bytes is carried in the image, so ModuleOnly reports nothing.
        QTest::newRow("module only leaves bytes the image does not carry out")
            << Change([](SettingsPair& p) {
                   p.config.Reserved13 = 0;
                   p.config.Reserved85[0] = 9;
                   p.config.SimPin.Slots[5] = '0';
               })
            << module << QStringList{} << QStringList{} << QStringList{};
        // Under AllSettings the same bytes show as hex under unedited keys.
        QTest::newRow("the same bytes in all settings")
            << Change([](SettingsPair& p) {
                   p.config.Reserved13 = 0;
                   p.config.SimPin.Slots[5] = '0';
               })
            << all << QStringList{"unedited.byte_13", "unedited.sim_pin_slots_5_7"} << QStringList{"13", "35 36 37"}
            << QStringList{"00", "35 30 37"};
        // An entry without an editor can still travel, so ModuleOnly keeps it beside the SMS
        // centre, while the name change is dropped.
        QTest::newRow("module only keeps what travels")
            << Change([](SettingsPair& p) {
                   TextToCounted(QStringLiteral("+48601000310"), p.config.SmsCentre);
                   p.config.SpecialReactions[0][0] = 0x80;  // no editor, but sent
                   TextToCounted(QStringLiteral("Anna"), p.users.Entry[1].Name);
               })
            << module << QStringList{"basic.sms_centre", "unedited.outputs.1.on.reaction"}
            << QStringList{"+48602951111 (ERA)", "Opcje nieaktywne, Załącz wyjście 1"}
            << QStringList{"+48601000310 (PLUS)", "Opcje nieaktywne"};
        // Each side's notification names come from that pair's own user directory.
        QTest::newRow("a notification set names each pair's own users")
            << Change([](SettingsPair& p) {
                   p.config.InputNotifications[0][0] = 0x01;
                   TextToCounted(QStringLiteral("Anna"), p.users.Entry[0].Name);
               })
            << module << QStringList{"inputs.1.on.notification"} << QStringList{"SMS: Jan Kowalski, Użytkownik 2; CLIP: —"}
            << QStringList{"SMS: Anna; CLIP: —"};
    }

    void differences()
    {
        QFETCH(Change, changeB);
        QFETCH(CompareScope, scope);
        const SettingsPair a = EveryKind();
        SettingsPair b = a;
        changeB(b);
        const QList<SettingDifference> found = CompareSettings(a, b, scope);
        QStringList keys, valuesA, valuesB;
        // Besides its values, each difference must carry exactly its catalog entry's section,
        // group, event title and caption.
        for (const SettingDifference& d : found) {
            keys << d.key;
            valuesA << d.valueA;
            valuesB << d.valueB;
            const SettingEntry* e = FindSetting(d.key);
            QVERIFY(e);
            QCOMPARE(d.section, e->section);
            QCOMPARE(d.group, e->group);
            QCOMPARE(d.event, EventTitle(*e));
            QCOMPARE(d.caption, e->caption);
        }
        QTEST(keys, "keys");
        QTEST(valuesA, "valuesA");
        QTEST(valuesB, "valuesB");
    }

    void everySettingDifferingFromStartUp()
    {
        const SettingsPair a = SettingsPair::StartUp();
        SettingsPair b = a;
        // Both buffers are filled with 0xFF; the size is chosen by checking which pointer is the
        // config record.
        for (std::uint8_t* bytes : {RecordBytes(b.config), DirectoryBytes(b.users)})
            std::memset(bytes, 0xFF, bytes == RecordBytes(b.config) ? ConfigRecordSize : UserDirectorySize);
        // Every bit set: each entry differs from its start-up value.
        QCOMPARE(CompareSettings(a, b).size(), SettingsCatalog().size());
        // Counts the entries marked toModule, which must match the ModuleOnly result.
        qsizetype travelling = 0;
        for (const SettingEntry& e : SettingsCatalog())
            travelling += e.toModule ? 1 : 0;
        QCOMPARE(CompareSettings(a, b, CompareScope::ModuleOnly).size(), travelling);
        // A pair compared with itself has no differences.
        QVERIFY(CompareSettings(b, b).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsComparison)
#include "tst_settings_comparison.moc"
