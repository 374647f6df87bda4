// A series of modules from a CSV: the CSV as spreadsheets write it, the
// header of keys, the rows' values written as the JSON import writes them,
// and the log.
#include "AppError.h"
#include "SeriesCsv.h"
#include "SeriesLog.h"
#include "SettingAssignment.h"
#include "SettingsCatalog.h"
#include "SettingsFile.h"
#include "SettingsJson.h"
#include "SettingsSeries.h"
#include "TestBytes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

namespace {

// Reads the test data file into a fresh pair each time it is called, so a test that edits its copy
// cannot leak changes into another test or data row.
SettingsPair Fixture()
{
    // LoadSettingsFile fills both records of this default pair through its reference arguments.
    SettingsPair pair;
    LoadSettingsFile(QStringLiteral(VARNEL_TEST_DATA_DIR "/every-kind.orv"), pair.config, pair.users);
    return pair;
}

// The records as "number:field|field" lines, for a readable comparison.
QStringList Shown(const CsvTable& table)
{
    // Each record becomes its row number, a colon and its fields joined by "|", e.g. row 2 with
    // fields "1" and "2" gives "2:1|2"; the bar cannot be confused with the commas and semicolons
    // the cases put inside fields.
    QStringList lines;
    for (const CsvRecord& record : table.records)
        lines << QString::number(record.number) + u':' + record.fields.join(u'|');
    return lines;
}

// Runs the callable and returns the message of the AppError it throws, or an empty string when it
// returns normally; other exceptions pass through and fail the test, so an empty result always
// means success.
template <typename F>
QString ErrorOf(F&& f)
{
    try {
        f();
    } catch (const AppError& error) {
        return error.message();
    }
    // An empty message is how the tests recognise a call that was accepted.
    return {};
}

// Builds single-byte text from a UTF-8 literal by replacing each of the five letters listed with
// its byte; any other non-ASCII letter in the input would stay as UTF-8.
QByteArray Win1250(const char* utf8)
{
    // "ąę" and "Łódź" in Windows-1250.
    QByteArray bytes(utf8);
    // Each replace swaps a two-byte UTF-8 sequence for one byte, so the result is shorter than the
    // input and no longer valid UTF-8.
    bytes.replace("ą", "\xB9").replace("ę", "\xEA").replace("Ł", "\xA3").replace("ó", "\xF3").replace("ź", "\x9F");
    return bytes;
}

}  // namespace

class TestSettingsSeries : public QObject {
    Q_OBJECT

private slots:
    // Each row gives raw file bytes, the separator ReadCsv must choose, and the records as Shown
    // prints them.
    void csvAsSpreadsheetsWriteIt_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("records");
        // clang-format off
        QTest::newRow("commas, LF") << QByteArray("a,b\n1,2\n") << "," << QStringList{"1:a|b", "2:1|2"};
        // The file holds two semicolons and one comma, so ';' wins and "1,5" stays one field.
        QTest::newRow("semicolons, CR LF") << QByteArray("a;b\r\n1,5;2\r\n") << ";" << QStringList{"1:a|b", "2:1,5|2"};
        // Three commas against one semicolon pick ',', leaving "c;d" as one field.
        QTest::newRow("more commas than semicolons") << QByteArray("a,b,c;d\n") << "," << QStringList{"1:a|b|c;d"};
        // Counting the quoted semicolons would give 2 against 1 comma and pick ';'; only the comma
        // outside quotes counts.
        QTest::newRow("separator in quotes does not count") << QByteArray("\"a;b;c\",d\n") << "," << QStringList{"1:a;b;c|d"};
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBFmodul;x\r\n") << ";" << QStringList{"1:modul|x"};
        // A doubled quote inside quotes becomes one quote, and the CR LF inside quotes stays part
        // of the field instead of ending the row.
        QTest::newRow("quoted separator, quote, line break") << QByteArray("a;b\r\n\"x;y\";\"say \"\"hi\"\"\r\nnow\"\r\n") << ";"
                                                             << QStringList{"1:a|b", "2:x;y|say \"hi\"\r\nnow"};
        // The number counts rows, not physical lines: "b" is on the fourth line but is row 3
        // because the quoted field spans two lines.
        QTest::newRow("line break in quotes keeps the row's number") << QByteArray("a\n\"1\n2\"\nb\n") << ","
                                                                     << QStringList{"1:a", "2:1\n2", "3:b"};
        // A row of only empty fields is dropped like an empty line, yet both still count, so "1;2"
        // keeps number 4.
        QTest::newRow("blank rows left out, numbers kept") << QByteArray("a;b\r\n;\r\n\r\n1;2") << ";" << QStringList{"1:a|b", "4:1|2"};
        QTest::newRow("no line end at the end") << QByteArray("a,b\n1,2") << "," << QStringList{"1:a|b", "2:1|2"};
        // The empty quoted field is kept, giving three fields with an empty middle one.
        QTest::newRow("empty quoted field") << QByteArray("a,\"\",c\n") << "," << QStringList{"1:a||c"};
        QTest::newRow("Polish letters, UTF-8") << QByteArray("Łódź;ąę\n") << ";" << QStringList{"1:Łódź|ąę"};
        // The same fields must come from Windows-1250 bytes, which are not valid UTF-8, so ReadCsv
        // has to decode either encoding.
        QTest::newRow("Polish letters, Windows-1250") << Win1250("Łódź;ąę\n") << ";" << QStringList{"1:Łódź|ąę"};
        // With no bytes there are no records and the separator falls back to a comma.
        QTest::newRow("empty file") << QByteArray() << "," << QStringList{};
        // clang-format on
    }
    void csvAsSpreadsheetsWriteIt()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, separator);
        QFETCH(QStringList, records);
        const CsvTable table = ReadCsv(csv);
        QCOMPARE(QString(table.separator), separator);
        QCOMPARE(Shown(table), records);
    }

    // The quote opens on row 2 and the file runs on to its end; the message names the row where
    // the quote began.
    void csvQuoteNeverClosed()
    {
        QCOMPARE(ErrorOf([] { ReadCsv("a;b\n1;\"open\n\nmore"); }),
                 QStringLiteral("wiersz pliku 2: cudzysłów otwarty, ale niezamknięty."));
    }

    // What the log writes, read back as a spreadsheet reads it.
    void csvLineReadsBack()
    {
        // Each field needs care when written: a comma, quotes, an embedded CR LF, a leading blank,
        // Polish letters and an empty last field; reading back must return all of them unchanged,
        // so ReadCsv must not trim blanks.
        const QStringList fields{"1", "a,b", "say \"hi\"", "two\r\nlines", " blank", "Łódź", ""};
        const QByteArray line = CsvLine(fields);
        QVERIFY(line.endsWith("\r\n"));
        QCOMPARE(ReadCsv(line).records.value(0).fields, fields);
        // With ';' the six separators outnumber the single comma inside "a,b", so ReadCsv detects
        // ';' again.
        QCOMPARE(ReadCsv(CsvLine(fields, u';')).records.value(0).fields, fields);
    }

    void seriesHeaderAndRows()
    {
        // The first column "Moduł" is a label, not a key; empty header columns at the end are
        // dropped, while an empty one between keys is refused (see "empty key"). "  Brama  " is
        // trimmed, ";;" is skipped, and "Furtka;;Anna" fills only the columns it has.
        const SettingsSeries series = ReadSettingsSeries("Moduł;basic.sim_pin;users.1.name;;\r\n"
                                                         "  Brama  ;1234;Jan;;\r\n"
                                                         ";;\r\n"
                                                         "Furtka;;Anna\r\n");
        QCOMPARE(series.keys, (QStringList{"basic.sim_pin", "users.1.name"}));
        QCOMPARE(series.rows.size(), 2);
        // Rows keep their file row numbers, 2 and 4, skipping the blank row 3.
        QCOMPARE(series.rows[0].number, 2);
        QCOMPARE(series.rows[0].label, QStringLiteral("Brama"));
        QCOMPARE(series.rows[0].values, (QStringList{"1234", "Jan"}));
        QCOMPARE(series.rows[1].number, 4);
        QCOMPARE(series.rows[1].values, (QStringList{"", "Anna"}));
        // A row's name is "wiersz" and its number, with the label in parentheses when there is
        // one.
        QCOMPARE(SeriesRowName(series.rows[1]), QStringLiteral("wiersz 4 (Furtka)"));

        // Without a label column the only column is a key, and the row name is just the number.
        const SettingsSeries unlabelled = ReadSettingsSeries("basic.sim_pin\n1111\n");
        QCOMPARE(unlabelled.keys, QStringList{"basic.sim_pin"});
        QCOMPARE(SeriesRowName(unlabelled.rows.value(0)), QStringLiteral("wiersz 2"));
    }

    // Messages are compared whole, so their wording and Polish forms are part of the rule.
    void seriesRefused_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray("\r\n") << "Plik nie zawiera nagłówka z kluczami ustawień.";
        QTest::newRow("unknown key") << QByteArray("modul;basic.sim_pn\n") << "Nagłówek, kolumna 2: Nieznany klucz \"basic.sim_pn\".";
        // Only the first column may be a label; "modul" in column 2 is looked up as a key and
        // refused.
        QTest::newRow("label not first") << QByteArray("basic.sim_pin,modul\n") << "Nagłówek, kolumna 2: Nieznany klucz \"modul\".";
        QTest::newRow("repeated key") << QByteArray("basic.sim_pin,basic.sim_pin\n")
                                      << "Nagłówek, kolumna 2: klucz \"basic.sim_pin\" powtórzony.";
        // Columns are counted from 1 and include the label column, so the empty one is column 2.
        QTest::newRow("empty key") << QByteArray("modul,,basic.sim_pin\n") << "Nagłówek, kolumna 2: brak klucza.";
        // Too many cells: the row by its module, the counts in their Polish forms.
        QTest::newRow("too many cells") << QByteArray("modul,basic.sim_pin\na,1\nb,2,3\n")
                                        << "wiersz 3 (b): 3 pola, a nagłówek ma 2 kolumny.";
        // Five cells take the form "pól", unlike 3 in the row above.
        QTest::newRow("five cells, no label column") << QByteArray("basic.sim_pin;users.1.name\n1111;Ola;x;y;z\n")
                                                     << "wiersz 2: 5 pól, a nagłówek ma 2 kolumny.";
        // Twenty-one commas each become ",x", giving an empty cell and 21 "x" cells, 22 in all; 22
        // takes the form of 3 ("pola"), and one column takes "kolumnę".
        QTest::newRow("22 cells under one column")
            << QByteArray("basic.sim_pin\n1111\n" + QByteArray(21, ',').replace(",", ",x") + "\n")
            << "wiersz 3: 22 pola, a nagłówek ma 1 kolumnę.";
    }
    void seriesRefused()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QString, message);
        // Captures by reference so the lambda reads the fetched bytes without copying them.
        QCOMPARE(ErrorOf([&] { ReadSettingsSeries(csv); }), message);
    }

    // A typed value is what the same value in a JSON import gives, with the
    // same message when it is refused: both go through SetSettingFromJson.
    void typedValueAsJsonImport_data()
    {
        // Each row gives a key, the value as a cell would hold it, and the same value as JSON;
        // both paths must give the same pair or the same message.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("json");  // the value as JSON
        QTest::newRow("text") << "users.1.name"
                              << "Jan \"Kowalski\"" << QByteArray("\"Jan \\\"Kowalski\\\"\"");
        QTest::newRow("text of digits") << "basic.sim_pin"
                                        << "0012" << QByteArray("\"0012\"");
        QTest::newRow("PIN whose leading zeros a spreadsheet dropped") << "basic.sim_pin"
                                                                       << "12" << QByteArray("\"12\"");
        QTest::newRow("text with blanks") << "inputs.1.on.sms_text"
                                          << " Alarm " << QByteArray("\" Alarm \"");
        QTest::newRow("code") << "outputs.1.on_code"
                              << "Z9" << QByteArray("\"Z9\"");
        QTest::newRow("code, too long") << "outputs.1.on_code"
                                        << "Z99" << QByteArray("\"Z99\"");
        // Blanks around typed digits must give what the bare JSON number 7 gives.
        QTest::newRow("number") << "inputs.1.lock_time"
                                << " 7 " << QByteArray("7");
        QTest::newRow("number out of range") << "inputs.1.lock_time"
                                             << "256" << QByteArray("256");
        // Typed text that is not a number corresponds to a JSON string, so both paths must report
        // the same message for it.
        QTest::newRow("number, not a number") << "inputs.1.lock_time"
                                              << "siedem" << QByteArray("\"siedem\"");
        QTest::newRow("flag") << "basic.periodic_report"
                              << "false" << QByteArray("false");
        // The words a spreadsheet writes for a flag, English or Polish, correspond to JSON
        // booleans; "tak" corresponds to a string instead.
        QTest::newRow("flag as a spreadsheet") << "basic.periodic_report"
                                               << "TRUE" << QByteArray("true");
        QTest::newRow("flag as a Polish spreadsheet") << "basic.periodic_report"
                                                      << "FAŁSZ" << QByteArray("false");
        QTest::newRow("flag, other word") << "basic.periodic_report"
                                          << "tak" << QByteArray("\"tak\"");
        // A reaction set is typed as the JSON array of captions itself.
        QTest::newRow("reaction set") << "inputs.2.on.reaction"
                                      << "[\"Załącz wyjście 1\"]" << QByteArray("[\"Załącz wyjście 1\"]");
        QTest::newRow("reaction, unknown caption") << "inputs.2.on.reaction"
                                                   << "[\"Załącz wyjscie 1\"]"
                                                   << QByteArray("[\"Załącz wyjscie 1\"]");
        QTest::newRow("notification") << "inputs.2.on.notification"
                                      << "{\"sms\": [2], \"clip\": [1]}"
                                      << QByteArray("{\"sms\": [2], \"clip\": [1]}");
        QTest::newRow("text too long") << "users.1.phone"
                                       << "+4860010020030040050" << QByteArray("\"+4860010020030040050\"");
        QTest::newRow("outside Windows-1250") << "users.1.name"
                                              << "Jan 😀" << QByteArray("\"Jan 😀\"");
        QTest::newRow("unknown key") << "users.5.name"
                                     << "Jan" << QByteArray("\"Jan\"");
    }
    void typedValueAsJsonImport()
    {
        QFETCH(QString, key);
        QFETCH(QString, typed);
        QFETCH(QByteArray, json);
        const SettingsPair file = Fixture();
        // The file's own export with the key's value replaced.
        QJsonObject object = QJsonDocument::fromJson(SettingsToJson(file)).object();
        // The value is parsed inside brackets because a bare string or number is not a JSON
        // document; the first array element is the value.
        object.insert(key, QJsonDocument::fromJson("[" + json + "]").array().first());
        SettingsPair imported;
        const QString importError = ErrorOf([&] { imported = SettingsFromJson(QJsonDocument(object).toJson()); });

        SettingsPair assigned = file;
        // The fixture is passed both as the pair to write and, separately, as the unchanged
        // template.
        const QString assignError = ErrorOf([&] { AssignSetting(assigned, file, key, typed); });
        QCOMPARE(assignError, importError);
        // The whole pair is compared byte for byte, so both paths must write exactly the same
        // bytes.
        if (importError.isEmpty())
            QVERIFY(std::memcmp(&assigned, &imported, sizeof assigned) == 0);
        else  // nothing written
            QVERIFY(std::memcmp(&assigned, &file, sizeof assigned) == 0);
    }

    void rowIsTheTemplateWithItsValues()
    {
        const SettingsPair base = Fixture();
        // The sim_pin column is empty in both rows, and row 3's lock time, 300, is out of range.
        const SettingsSeries series = ReadSettingsSeries("modul;users.2.name;inputs.3.lock_time;basic.sim_pin\n"
                                                         "Brama;Ewa;9;\n"
                                                         "Furtka;;300;\n");
        // The expected pair applies each non-empty cell of the row to the template in header
        // order, skipping the empty one.
        const SettingsPair first = SeriesRowSettings(base, series, series.rows[0]);
        SettingsPair expected = base;
        AssignSetting(expected, base, QStringLiteral("users.2.name"), QStringLiteral("Ewa"));
        AssignSetting(expected, base, QStringLiteral("inputs.3.lock_time"), QStringLiteral("9"));
        QVERIFY(std::memcmp(&first, &expected, sizeof first) == 0);
        // An empty cell keeps the template's value.
        QCOMPARE(SettingText(*FindSetting("basic.sim_pin"), first), SettingText(*FindSetting("basic.sim_pin"), base));

        // Changes are listed as key=value in header order; sim_pin is missing because its cell is
        // empty.
        QCOMPARE(SeriesRowDifferences(base, series, series.rows[0]),
                 (QStringList{"users.2.name=Ewa", "inputs.3.lock_time=9"}));
        // The row's name prefixes the same key-and-range message an assignment gives, so 300
        // against 0–255 is refused for the whole row.
        QCOMPARE(ErrorOf([&] { SeriesRowSettings(base, series, series.rows[1]); }),
                 QStringLiteral("wiersz 3 (Furtka): \"inputs.3.lock_time\": liczba 300 poza zakresem 0–255."));
    }

    // The log takes the CSV's separator and starts with UTF-8's byte-order
    // mark; a log already begun keeps its own header's separator.
    void logAppendsUnderOneHeader_data()
    {
        // Each row gives the log's content before the test, the separator passed in, and the exact
        // bytes expected afterwards.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<QByteArray>("log");
        // The backup path is expected in the platform's native separators, as the log writes it.
        const QByteArray backup = QDir::toNativeSeparators(QStringLiteral("/kopie/modul-1.orv")).toUtf8();
        // The label is quoted for its comma, the failure line leaves verification and backup
        // empty, so it ends in two separators.
        QTest::newRow("new, commas") << QByteArray() << QChar(u',')
                                     << "\xEF\xBB\xBF"
                                        "wiersz,modul,czas,wynik,weryfikacja,kopia\r\n"
                                        "3,\"Pompownia, Łódź\",2026-12-13 07:05:09,błąd: Brak odpowiedzi z modułu.,,\r\n"
                                        "3,\"Pompownia, Łódź\",2026-12-13 07:05:09,sprawdzony,zgodny,"
                                            + backup + "\r\n";
        // The label is quoted here too although it holds no semicolon.
        QTest::newRow("new, semicolons") << QByteArray() << QChar(u';')
                                         << "\xEF\xBB\xBF"
                                            "wiersz;modul;czas;wynik;weryfikacja;kopia\r\n"
                                            "3;\"Pompownia, Łódź\";2026-12-13 07:05:09;błąd: Brak odpowiedzi z modułu.;;\r\n"
                                            "3;\"Pompownia, Łódź\";2026-12-13 07:05:09;sprawdzony;zgodny;"
                                                + backup + "\r\n";
        // The existing header decides: commas are kept although ';' is passed, and no byte-order
        // mark is added to a log that already has content.
        QTest::newRow("begun with commas, without a mark")
            << QByteArray("wiersz,modul,czas,wynik,weryfikacja,kopia\r\n") << QChar(u';')
            << QByteArray("wiersz,modul,czas,wynik,weryfikacja,kopia\r\n"
                          "3,\"Pompownia, Łódź\",2026-12-13 07:05:09,błąd: Brak odpowiedzi z modułu.,,\r\n"
                          "3,\"Pompownia, Łódź\",2026-12-13 07:05:09,sprawdzony,zgodny,")
                   + backup + "\r\n";
        // A log saved again without a line break after its last line.
        QTest::newRow("begun, its last line without a line break")
            << QByteArray("\xEF\xBB\xBFwiersz;modul;czas;wynik;weryfikacja;kopia\r\n2;A;2026-12-01 10:00:00;sprawdzony;zgodny;")
            << QChar(u',')
            << QByteArray("\xEF\xBB\xBFwiersz;modul;czas;wynik;weryfikacja;kopia\r\n2;A;2026-12-01 10:00:00;sprawdzony;zgodny;\r\n"
                          "3;\"Pompownia, Łódź\";2026-12-13 07:05:09;błąd: Brak odpowiedzi z modułu.;;\r\n"
                          "3;\"Pompownia, Łódź\";2026-12-13 07:05:09;sprawdzony;zgodny;")
                   + backup + "\r\n";
    }
    // The log is started twice before anything is appended; the expected bytes hold one header, so
    // the second start must add nothing.
    void logAppendsUnderOneHeader()
    {
        QFETCH(QByteArray, before);
        QFETCH(QChar, separator);
        QFETCH(QByteArray, log);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wynik.csv"));
        if (!before.isEmpty())
            QVERIFY(WriteWholeFile(path, before));
        StartSeriesLog(path, separator);
        StartSeriesLog(path, separator);
        // One entry is reused: the first append logs a failure, then the same row is logged again
        // with result, verification and backup filled in.
        SeriesLogEntry entry;
        entry.row = 3;
        entry.label = QStringLiteral("Pompownia, Łódź");
        // A fixed timestamp makes the expected bytes exact; it is written as year-month-day and
        // 24-hour time.
        entry.at = QDateTime(QDate(2026, 12, 13), QTime(7, 5, 9));
        entry.result = SeriesWords::FailedBecause(QStringLiteral("Brak odpowiedzi z modułu."));
        AppendSeriesLog(path, entry, separator);
        entry.result = SeriesWords::Verified();
        entry.verification = SeriesWords::Matched();
        entry.backup = QStringLiteral("/kopie/modul-1.orv");
        AppendSeriesLog(path, entry, separator);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), log);
        // A file in a folder that does not exist makes StartSeriesLog throw an AppError; only that
        // a message comes back is checked.
        QVERIFY(!ErrorOf([&] { StartSeriesLog(dir.filePath(QStringLiteral("no/such/folder.csv")), separator); }).isEmpty());
    }
};

// The tests need no widgets, so a console application object is enough.
QTEST_GUILESS_MAIN(TestSettingsSeries)
#include "tst_settings_series.moc"
