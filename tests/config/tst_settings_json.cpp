/*
 * Exercises the conversion of a settings pair (a config record plus a user directory) to JSON and
 * back. It checks that a round trip keeps every byte, that an import without "bytes" rebuilds from
 * the start-up values, and that an edited key overrides the bytes while leaving every other bit
 * alone. It also checks that each bad import yields one exact message, and that the
 * documentation's example imports. The anonymous-namespace helpers underlie every check: StreamOf
 * flattens a pair into one byte stream that all comparisons use, and ImportError reduces an import
 * to its error text.
 */
#include "AppError.h"
#include "SettingsCatalog.h"
#include "SettingsComparison.h"
#include "SettingsFile.h"
#include "SettingsJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtTest>

#include <cstring>
#include <utility>

namespace {

// Reads a fixture from the directory named by the VARNEL_TEST_DATA_DIR macro; the literal and "/"
// join at compile time, and any load failure is left to LoadSettingsFile.
SettingsPair Load(const QString& name)
{
    SettingsPair pair;
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/") + name, pair.config, pair.users);
    return pair;
}

// The config record comes first and the user directory follows it; editedValueWins relies on this
// order when it shifts Users offsets by ConfigRecordSize, and the random test splits its buffer at
// the same point.
QByteArray StreamOf(const SettingsPair& pair)
{
    return QByteArray(reinterpret_cast<const char*>(RecordBytes(pair.config)), ConfigRecordSize)
           + QByteArray(reinterpret_cast<const char*>(DirectoryBytes(pair.users)), UserDirectorySize);
}

// QJsonDocument::object() gives an empty object for a non-object document, so the key-by-key
// checks assume that export always writes an object.
QJsonObject Exported(const SettingsPair& pair)
{
    return QJsonDocument::fromJson(SettingsToJson(pair)).object();
}

// Serialises an edited object for import; QJsonObject keeps its keys sorted, so this text need not
// follow export's key order.
QByteArray Json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

// The first byte where two streams differ, for a readable failure.
QString FirstDifference(const QByteArray& a, const QByteArray& b)
{
    // Scans only the common prefix; bytes print through quint8 so that 0xC8 shows as 200, not -56.
    // Streams that agree on every shared byte are reported by their sizes.
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return QStringLiteral("byte %1: %2 against %3").arg(i).arg(quint8(a[i])).arg(quint8(b[i]));
    return QStringLiteral("sizes %1 and %2").arg(a.size()).arg(b.size());
}

// An empty string means the import succeeded and its result is thrown away; only AppError is
// caught, so any other exception escapes and fails the test.
QString ImportError(const QByteArray& json)
{
    try {
        SettingsFromJson(json);
    } catch (const AppError& error) {
        return error.message();
    }
    return {};
}

}  // namespace

// Each private slot is a QTest test; a slot ending in _data supplies the rows for the slot of the
// same name without that suffix.
class TestSettingsJson : public QObject {
    Q_OBJECT

private slots:
    // Export then import gives back every byte: reserved bytes, stale slots,
    // bytes after a zero inside a text, codes with one zero byte.
    void roundTripOfTheFixtureIsByteExact()
    {
        // The whole stream is compared, so bytes that no key shows must still travel through
        // "bytes".
        const SettingsPair original = Load(QStringLiteral("every-kind.orv"));
        const SettingsPair back = SettingsFromJson(SettingsToJson(original));
        QCOMPARE(StreamOf(back), StreamOf(original));
    }

    void roundTripOfRandomRecordsIsByteExact()
    {
        // The fixed seed makes the thousand records the same on every run, so the record number in
        // a failure message can be reproduced.
        QRandomGenerator random(14);
        for (int i = 0; i < 1000; ++i) {
            SettingsPair original;
            // The buffer is later split at ConfigRecordSize, and the two memcpy calls read
            // ConfigRecordSize plus UserDirectorySize bytes from it.
            QByteArray bytes(static_cast<qsizetype>(SettingsStreamSize), '\0');
            // Half the records are all random; the others random over the
            // start-up values, so that texts are short and sets plausible.
            if (i % 2) {
                for (char& c : bytes)
                    c = static_cast<char>(random.bounded(256));
            } else {
                // For even i, between 1 and 59 positions (bounded's upper bound is exclusive) get
                // random bytes; a position may be hit twice.
                bytes = StreamOf(SettingsPair::StartUp());
                for (int n = random.bounded(1, 60); n > 0; --n)
                    bytes[random.bounded(bytes.size())] = static_cast<char>(random.bounded(256));
            }
            // Copies the raw bytes straight into the record storage, bypassing every setter, so
            // the pair may hold values that no page would accept.
            std::memcpy(RecordBytes(original.config), bytes.constData(), ConfigRecordSize);
            std::memcpy(DirectoryBytes(original.users), bytes.constData() + ConfigRecordSize, UserDirectorySize);
            const QByteArray back = StreamOf(SettingsFromJson(SettingsToJson(original)));
            // FirstDifference names the record and the first differing byte instead of dumping two
            // streams thousands of bytes long.
            if (back != bytes)
                QFAIL(qPrintable(QStringLiteral("record %1: %2").arg(i).arg(FirstDifference(back, bytes))));
        }
    }

    // Without "bytes" the settings come back whole, from the start-up values;
    // only what no value shows (slots beyond a text) is lost.
    void withoutBytesTheSettingsComeBack()
    {
        const SettingsPair original = Load(QStringLiteral("every-kind.orv"));
        QJsonObject object = Exported(original);
        // Leaves only the per-setting keys, so import has to start from the start-up values.
        object.remove(QLatin1String(SettingsJsonBytesKey));
        const SettingsPair back = SettingsFromJson(Json(object));
        // An empty comparison list means every setting's value agrees.
        QCOMPARE(CompareSettings(original, back).size(), 0);
        // This holds only while the fixture keeps content that no value shows; a fixture without
        // stale slots would fail here.
        QVERIFY(StreamOf(back) != StreamOf(original));  // the stale slots are gone
    }

    void emptyObjectIsTheStartUpValues()
    {
        // An empty object yields exactly the start-up stream, and a single key then changes only
        // its own field.
        QCOMPARE(StreamOf(SettingsFromJson("{}")), StreamOf(SettingsPair::StartUp()));
        SettingsPair expected = SettingsPair::StartUp();
        expected.config.SmsSendAttempts = 5;
        QCOMPARE(StreamOf(SettingsFromJson(R"({"basic.sms_send_attempts": 5})")), StreamOf(expected));
    }

    // An edited value wins over the bytes; everything the entry does not own
    // stays as the bytes have it.
    void editedValueWins_data()
    {
        // The value column holds JSON text, parsed in the test itself, so strings keep their
        // quotes and lists their brackets.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");  // JSON, as export writes it
        // clang-format off
        QTest::newRow("number") << "inputs.1.reaction_time" << "20";
        // Zero is accepted by import even though the editor would refuse it; import enforces only
        // 0–255, as the importErrors rows show.
        QTest::newRow("number outside the editor's range") << "basic.sms_send_attempts" << "0";
        QTest::newRow("flag in a byte of flags") << "basic.sms_programming" << "true";
        // This entry owns one bit of a byte that it shares with a reaction, so the mask check
        // below must leave the other bits of that byte untouched.
        QTest::newRow("exit-time bit of a reaction byte") << "basic.exit_time_function" << "false";
        QTest::newRow("text") << "users.1.name" << "\"Łucja Ćwik\"";
        QTest::newRow("text emptied") << "inputs.1.on.sms_text" << "\"\"";
        QTest::newRow("note with a line break") << "users.3.note" << "\"Furtka\\r\\nod ulicy\"";
        QTest::newRow("code") << "outputs.2.on_code" << "\"Z2\"";
        QTest::newRow("code removed") << "outputs.1.on_code" << "\"\"";
        QTest::newRow("reaction set") << "inputs.1.on.reaction" << "[\"Wyłącz wyjście 2\", \"załącz alarm świetlny\"]";
        QTest::newRow("reaction set beside bits without an editor")
            << "special_inputs.tamper.on.reaction" << "[\"Załącz wyjście 1\"]";
        QTest::newRow("nothing ticked") << "inputs.3.off.reaction" << "[]";
        QTest::newRow("CLIP actions") << "basic.clip_user_actions" << "[\"Załącz Wy 2\", \"Zmień stan na Wy 1\"]";
        QTest::newRow("notification") << "inputs.4.on.notification" << "{\"clip\": [2], \"sms\": [1, 4]}";
        QTest::newRow("output's notification, SMS only") << "outputs.1.on.notification" << "{\"sms\": [3]}";
        QTest::newRow("bytes without an editor") << "unedited.bytes_85_88" << "[9, 8, 7, 6]";
        // 128 lies inside mask 0xC0, bits 6 and 7; the "bits outside the mask" row below shows
        // that 1 is refused.
        QTest::newRow("bits without an editor") << "unedited.byte_12_bits_6_7" << "[128]";
        // clang-format on
    }

    void editedValueWins()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        const SettingsPair original = Load(QStringLiteral("every-kind.orv"));
        QJsonObject object = Exported(original);
        // Wrapping the value in brackets lets scalars such as 20 or true parse, since
        // QJsonDocument::fromJson takes only an object or an array at the top level.
        const QJsonValue edited = QJsonDocument::fromJson(("[" + value + "]").toUtf8()).array().first();
        // An edit that matched the exported value would prove nothing, so the row must really
        // change the key.
        QVERIFY(edited != object.value(key));
        object.insert(key, edited);

        const SettingsPair back = SettingsFromJson(Json(object));
        const QJsonObject again = Exported(back);
        // After a second export, the edited key shows the new value and every other key its old
        // one; "bytes" is skipped because it is bound to change.
        for (auto it = again.begin(); it != again.end(); ++it) {
            if (it.key() == key)
                QCOMPARE(it.value(), edited);
            else if (it.key() != QLatin1String(SettingsJsonBytesKey))
                QVERIFY2(it.value() == object.value(it.key()), qPrintable(it.key()));
        }
        // Bytes outside the entry's bytes are untouched; a shorter text keeps the old slots.
        const SettingEntry& e = *FindSetting(key);
        QByteArray before = StreamOf(original);
        QByteArray after = StreamOf(back);
        // Users entries sit after the config record in the stream: a users entry at offset 4 lands
        // at ConfigRecordSize + 4.
        const int at = (e.where.record == SettingRecord::Users ? int(ConfigRecordSize) : 0) + e.where.offset;
        // A text spans a length byte plus capacity slots, so capacity 15 covers 16 bytes; other
        // kinds span where.size bytes.
        const int size = e.kind == SettingKind::Text ? e.capacity + 1 : e.where.size;
        for (int i = at; i < at + size; ++i) {
            // A one-byte entry owns only its mask bits; with mask 0xC0, bits 0–5 are kept for the
            // final comparison. Longer entries own whole bytes.
            const std::uint8_t owned = e.where.size == 1 ? e.where.mask : 0xFF;
            before[i] = static_cast<char>(before[i] & ~owned);
            after[i] = static_cast<char>(after[i] & ~owned);
        }
        // The masking above hid the whole text, so this loop checks separately that slots past the
        // new length still hold their old bytes.
        if (e.kind == SettingKind::Text) {
            // The length byte sits at the text's first position: with length 3 and capacity 15,
            // positions at+4 to at+15 must be unchanged.
            const int newLength = static_cast<std::uint8_t>(StreamOf(back)[at]);
            for (int i = at + 1 + newLength; i < at + size; ++i)
                QCOMPARE(StreamOf(back)[i], StreamOf(original)[i]);
        }
        // After masking, only bytes and bits that the entry does not own are left, and they must
        // not have moved.
        QCOMPARE(after, before);
    }

    void importErrors_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");

        QTest::newRow("not JSON at all") << QByteArray("Pin: 1234") << "To nie jest poprawny JSON: wiersz 1, kolumna 1: niedozwolona wartość.";
        // Columns count characters, not bytes: the quote after "Żółw" is character 26, while in
        // UTF-8 bytes it would be 29.
        QTest::newRow("missing comma, column in characters")
            << QByteArray("{\n  \"users.1.name\": \"Żółw\" \"users.2.name\": \"x\"\n}")
            << "To nie jest poprawny JSON: wiersz 2, kolumna 26: obiekt nie jest zamknięty (brak przecinka albo \"}\").";
        // Column 21 is just past the final character of the second line, where the string ends
        // unclosed.
        QTest::newRow("unterminated") << QByteArray("{\n\"basic.sim_pin\": \"12")
                                      << "To nie jest poprawny JSON: wiersz 2, kolumna 21: tekst w cudzysłowie nie jest zamknięty.";
        // Input made only of whitespace counts as an empty file.
        QTest::newRow("empty file") << QByteArray(" \n") << "To nie jest poprawny JSON: plik jest pusty.";
        QTest::newRow("a list") << QByteArray("[1, 2]") << "JSON nie zawiera obiektu z ustawieniami.";
        QTest::newRow("unknown key") << QByteArray(R"({"basic.sim_pn": "1234"})") << "Nieznany klucz \"basic.sim_pn\".";
        QTest::newRow("number as text") << QByteArray(R"({"inputs.1.lock_time": "3"})")
                                        << "\"inputs.1.lock_time\": oczekiwana liczba.";
        // Both ends of the 0–255 range are checked, as 256 here and -1 in the next row show.
        QTest::newRow("number too big") << QByteArray(R"({"inputs.1.lock_time": 256})")
                                        << "\"inputs.1.lock_time\": liczba 256 poza zakresem 0–255.";
        QTest::newRow("negative number") << QByteArray(R"({"basic.exit_delay": -1})")
                                         << "\"basic.exit_delay\": liczba -1 poza zakresem 0–255.";
        QTest::newRow("fraction") << QByteArray(R"({"inputs.1.reaction_time": 1.5})")
                                  << "\"inputs.1.reaction_time\": liczba 1.5 nie jest całkowita.";
        QTest::newRow("flag as number") << QByteArray(R"({"basic.sms_programming": 1})")
                                        << "\"basic.sms_programming\": oczekiwane true albo false.";
        QTest::newRow("text as number") << QByteArray(R"({"basic.sim_pin": 1234})")
                                        << "\"basic.sim_pin\": oczekiwany tekst.";
        // The record holds at most 15 characters, and the text has 19.
        QTest::newRow("text too long") << QByteArray(R"({"basic.sms_centre": "+48 600 100 200 300"})")
                                       << "\"basic.sms_centre\": tekst ma 19 znaków, a mieści się najwyżej 15.";
        // A user's number has a place of 12 characters in the module; the record would hold 15.
        const QString longNumber = "\": tekst ma %1, a na stronie \"numery telefonów\" można wpisać najwyżej 12 "
                                   "(dłuższego moduł nie przechowa w całości).";
        // The page's limit of 12 applies even where the record would hold 15; the 12-character row
        // in namesThatAreNotRepeatedKeys shows the limit itself passes.
        QTest::newRow("user's number of 13") << QByteArray(R"({"users.1.phone": "+486001002001"})")
                                             << "\"users.1.phone" + longNumber.arg("13 znaków");
        QTest::newRow("user's number of 15") << QByteArray(R"({"users.4.phone": "+48600100200123"})")
                                             << "\"users.4.phone" + longNumber.arg("15 znaków");
        QTest::newRow("user's number of 19") << QByteArray(R"({"users.2.phone": "+48 600 100 200 300"})")
                                             << "\"users.2.phone" + longNumber.arg("19 znaków");
        QTest::newRow("zero character in a text") << QByteArray(R"({"users.1.name": "Jan\u0000Kowalski"})")
                                                  << "\"users.1.name\": tekst zawiera znak \\u0000, na którym okno i moduł go urywają.";
        QTest::newRow("zero character in a code") << QByteArray(R"({"outputs.1.on_code": "\u0000Z"})")
                                                  << "\"outputs.1.on_code\": tekst zawiera znak \\u0000, na którym okno i moduł go urywają.";
        // A duplicate is reported with the line of each occurrence.
        QTest::newRow("key given twice")
            << QByteArray("{\n    \"basic.sim_pin\": \"1111\",\n    \"basic.sim_pin\": \"2222\"\n}")
            << "Klucz \"basic.sim_pin\" występuje dwa razy: w wierszu 2 i w wierszu 3.";
        QTest::newRow("key given twice on one line")
            << QByteArray(R"({"basic.sim_pin":"1111","basic.sim_pin":"2222"})")
            << "Klucz \"basic.sim_pin\" występuje dwa razy: w wierszu 1 i w wierszu 1.";
        QTest::newRow("key written once with an escape")
            << QByteArray("{\"users.1.name\": \"A\",\n\n\"users.1.n\\u0061me\": \"B\"}")
            << "Klucz \"users.1.name\" występuje dwa razy: w wierszu 1 i w wierszu 3.";
        // Even an identical value counts as a repeat.
        QTest::newRow("same value given twice") << QByteArray("{\"basic.sim_pin\": \"1111\",\n\"basic.sim_pin\": \"1111\"}")
                                                << "Klucz \"basic.sim_pin\" występuje dwa razy: w wierszu 1 i w wierszu 2.";
        // The text ends in an escaped backslash, so the quote after it closes the string; a scan
        // that treated that quote as escaped would miss the second key.
        QTest::newRow("key given twice after a backslash")
            << QByteArray("{\"users.1.name\": \"C:\\\\\", \"users.1.name\": \"x\"}")
            << "Klucz \"users.1.name\" występuje dwa razy: w wierszu 1 i w wierszu 1.";
        // Repeats are also found inside a notification's object, and the message names the part.
        QTest::newRow("part given twice")
            << QByteArray("{\"inputs.1.on.notification\": {\n  \"sms\": [1],\n  \"sms\": [2]\n}}")
            << "\"inputs.1.on.notification\": \"sms\" występuje dwa razy: w wierszu 2 i w wierszu 3.";
        // Objects in a list are objects of their own: nothing repeats, the key is what is wrong.
        QTest::newRow("the same name in two objects of a list")
            << QByteArray(R"({"x": [{"a": 1}, {"a": 2}]})") << "Nieznany klucz \"x\".";
        QTest::newRow("bytes given twice") << QByteArray("{\"bytes\": [],\n\"x\": {\"bytes\": 1},\n\"bytes\": []}")
                                           << "Klucz \"bytes\" występuje dwa razy: w wierszu 1 i w wierszu 3.";
        // The character has no place in Windows-1250, so the text cannot be stored.
        QTest::newRow("not Windows-1250") << QByteArray(R"({"users.1.name": "Jan 😀 Kowalski"})")
                                          << "\"users.1.name\": znaku \"😀\" nie da się zapisać w stronie kodowej Windows-1250.";
        // A typed value passes the page's own checks, with the page's message.
        QTest::newRow("code of three") << QByteArray(R"({"outputs.1.on_code": "Z12"})")
                                       << "\"outputs.1.on_code\": Sms sterujący musi mieć formę dwóch znaków.";
        QTest::newRow("code of one") << QByteArray(R"({"outputs.1.off_code": "W"})")
                                     << "\"outputs.1.off_code\": Sms sterujący musi mieć formę dwóch znaków.";
        QTest::newRow("PIN of three") << QByteArray(R"({"basic.sim_pin": "123"})")
                                      << "\"basic.sim_pin\": Kod pin musi mieć 4 znaki.";
        QTest::newRow("PIN of five") << QByteArray(R"({"basic.sim_pin": "12345"})")
                                     << "\"basic.sim_pin\": Kod pin musi mieć 4 znaki.";
        QTest::newRow("PIN with a letter") << QByteArray(R"({"basic.sim_pin": "12a4"})")
                                           << "\"basic.sim_pin\": znak \"a\" jest niedozwolony: w polu \"Pin karty\" na "
                                              "stronie \"Podstawowe\" można wpisać tylko cyfry.";
        QTest::newRow("access code of two") << QByteArray(R"({"basic.sms_access_code": "ab"})")
                                            << "\"basic.sms_access_code\": Kod pin musi mieć 4 znaki.";
        QTest::newRow("number with blanks") << QByteArray(R"({"users.3.phone": "+48 600 100"})")
                                            << "\"users.3.phone\": znak \" \" jest niedozwolony: w polu \"tel.\" na stronie "
                                               "\"numery telefonów\" można wpisać tylko cyfry i jeden znak \"+\" albo \"-\" na "
                                               "pierwszym lub drugim miejscu.";
        QTest::newRow("set as text") << QByteArray(R"({"inputs.1.on.reaction": "Załącz wyjście 1"})")
                                     << "\"inputs.1.on.reaction\": oczekiwana lista nazw.";
        QTest::newRow("unknown action") << QByteArray(R"({"inputs.1.on.reaction": ["Załącz wyjscie 1"]})")
                                        << "\"inputs.1.on.reaction\": nieznana nazwa \"Załącz wyjscie 1\".";
        // An action the event does not offer is reported like any unknown name.
        QTest::newRow("action the event does not offer")
            << QByteArray(R"({"special_inputs.blocking.on.reaction": ["załącz alarm akustyczny"]})")
            << "\"special_inputs.blocking.on.reaction\": nieznana nazwa \"załącz alarm akustyczny\".";
        QTest::newRow("notification as list") << QByteArray(R"({"inputs.1.on.notification": [1]})")
                                              << "\"inputs.1.on.notification\": oczekiwany obiekt {\"sms\": [...], \"clip\": [...]} z numerami użytkowników.";
        QTest::newRow("user 5") << QByteArray(R"({"inputs.1.on.notification": {"sms": [5]}})")
                                << "\"inputs.1.on.notification\": \"sms\": numer użytkownika musi być liczbą od 1 do 4.";
        // An output's notification takes only "sms".
        QTest::newRow("CLIP for an output") << QByteArray(R"({"outputs.1.on.notification": {"clip": [1]}})")
                                            << "\"outputs.1.on.notification\": nieznana część \"clip\", oczekiwany obiekt {\"sms\": [...]}.";
        QTest::newRow("bytes, wrong count") << QByteArray(R"({"unedited.bytes_85_88": [1, 2, 3]})")
                                            << "\"unedited.bytes_85_88\": oczekiwana lista 4 liczb.";
        // 1 lies in bit 0, outside mask 0xC0.
        QTest::newRow("bits outside the mask") << QByteArray(R"({"unedited.byte_12_bits_6_7": [1]})")
                                               << "\"unedited.byte_12_bits_6_7\": liczba 1 ma bity poza maską 0xC0.";
        // "bytes" is a list of hex strings; "0102" makes 2 bytes, and the word for "bytes" changes
        // form with the count, as the next two rows show.
        QTest::newRow("bytes too short") << QByteArray(R"({"bytes": ["0102"]})") << "\"bytes\": 2 bajty zamiast 2356.";
        QTest::newRow("one byte") << QByteArray(R"({"bytes": ["01"]})") << "\"bytes\": 1 bajt zamiast 2356.";
        QTest::newRow("five bytes") << QByteArray(R"({"bytes": ["0102030405"]})") << "\"bytes\": 5 bajtów zamiast 2356.";
        QTest::newRow("bytes not hex") << QByteArray(R"({"bytes": ["01G2"]})")
                                       << "\"bytes\": znak \"G\" nie jest cyfrą szesnastkową.";
        QTest::newRow("bytes as number") << QByteArray(R"({"bytes": 12})")
                                         << "\"bytes\": oczekiwana lista wierszy cyfr szesnastkowych.";
    }

    void importErrors()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        // The whole message must match, including its punctuation.
        QCOMPARE(ImportError(json), message);
    }

    // Names inside nested objects and strings that only look like names are
    // not members of the settings object: none of these is refused.
    void namesThatAreNotRepeatedKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("same part in two notifications")
            << QByteArray(R"({"inputs.1.on.notification": {"sms": [1]}, "inputs.2.on.notification": {"sms": [2]}})");
        // A value equal to another key's name is text, not a key.
        QTest::newRow("a key's name as a text") << QByteArray(R"({"users.1.name": "users.2.name", "users.2.name": "x"})");
        QTest::newRow("quotes and colons in a text")
            << QByteArray("{\"users.1.note\": \"\\\"users.1.note\\\": tak\", \"users.2.note\": \"a:b,{c}[d]\"}");
        // Twelve characters is the longest phone number the page takes, so it passes.
        QTest::newRow("the longest number the page takes") << QByteArray(R"({"users.1.phone": "+48600100200"})");
    }
    void namesThatAreNotRepeatedKeys()
    {
        QFETCH(QByteArray, json);
        QCOMPARE(ImportError(json), QString());
    }

    // A file that holds a longer number (the record has room for 15) still
    // goes through its own export: the bytes carry the number, the key repeats it.
    void exportOfALongNumberImportsAgain()
    {
        SettingsPair pair = SettingsPair::StartUp();
        // SetSettingText stores 15 characters without the page's 12-character limit.
        QCOMPARE(SetSettingText(*FindSetting("users.1.phone"), pair, "+48600100200123"), TextProblem::None);
        // Export writes the long number into both the key and "bytes", and the import must accept
        // the key because it repeats what the bytes hold.
        QCOMPARE(StreamOf(SettingsFromJson(SettingsToJson(pair))), StreamOf(pair));
    }

    // Values that no page lets a user type, as a file written by the module or
    // by an older program may hold them, go through the file's own export and
    // import byte for byte; a value written anew must pass the page's checks.
    void exportOfValuesThePageRefusesImportsAgain()
    {
        SettingsPair pair = Load(QStringLiteral("every-kind.orv"));
        // Each value breaks a page rule: a letter and three digits in the PIN, two characters for
        // the access code, and a blank with a "+" outside the first two places.
        for (const auto& [key, text] : {std::pair{"basic.sim_pin", "12a"}, std::pair{"basic.sms_access_code", "ab"},
                                        std::pair{"users.2.phone", "48 600+1"}}) {
            QCOMPARE(SetSettingText(*FindSetting(QString::fromLatin1(key)), pair, QString::fromLatin1(text)), TextProblem::None);
        }
        const QByteArray json = SettingsToJson(pair);
        // Export writes a space after the colon; the replacement below depends on that exact text.
        QVERIFY(json.contains("\"basic.sim_pin\": \"12a\""));
        const SettingsPair back = SettingsFromJson(json);
        // The refused values come back unchanged while the key matches the bytes.
        QVERIFY2(StreamOf(back) == StreamOf(pair), qPrintable(FirstDifference(StreamOf(back), StreamOf(pair))));

        QByteArray edited = json;
        // Once the key differs from the bytes, the page's check runs and names the offending
        // letter.
        edited.replace("\"basic.sim_pin\": \"12a\"", "\"basic.sim_pin\": \"12b\"");
        QCOMPARE(ImportError(edited), QStringLiteral("\"basic.sim_pin\": znak \"b\" jest niedozwolony: w polu \"Pin karty\" "
                                                     "na stronie \"Podstawowe\" można wpisać tylko cyfry."));
    }

    // The example of the format's description is a good import.
    void exampleOfTheDocumentationImports()
    {
        // The documentation is found two directories above the test data.
        QFile doc(QStringLiteral(VARNEL_TEST_DATA_DIR "/../../docs/settings-json.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(doc.readAll());
        // Eight is the length of the opening fence "```json\n", so the example starts just after
        // it; only the first json block is taken.
        const qsizetype start = text.indexOf(QLatin1String("```json\n"));
        QVERIFY(start >= 0);
        const qsizetype end = text.indexOf(QLatin1String("```"), start + 8);
        const QByteArray example = text.mid(start + 8, end - start - 8).toUtf8();
        QCOMPARE(ImportError(example), QString());
    }
};

// Supplies main without a GUI application; the moc include is needed because a Q_OBJECT class is
// defined in this .cpp file.
QTEST_GUILESS_MAIN(TestSettingsJson)
#include "tst_settings_json.moc"
