// varnel-cli set and a series of modules (program --series), run as processes;
// the series against the module simulator on a pseudo-terminal.
#include "CliModule.h"
#include "CliRun.h"
#include "ImageCodec.h"
#include "ModuleSimulator.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "SettingsPair.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Loads the every-kind.orv test data into a fresh pair. initTestCase builds the template from it,
// and oddValuesOfAFileGoThroughExportAndImport starts from it.
SettingsPair Fixture()
{
    SettingsPair pair;
    LoadSettingsFile(TestData(QStringLiteral("every-kind.orv")), pair.config, pair.users);
    return pair;
}

// Reads back a settings file the command wrote, so its fields can be compared one by one.
SettingsPair Load(const QString& path)
{
    SettingsPair pair;
    LoadSettingsFile(path, pair.config, pair.users);
    return pair;
}

// Three modules as a Polish spreadsheet saves them: a byte-order mark,
// semicolons, Windows line ends, a quoted text with a semicolon and a line break.
const QByteArray ThreeModules = "\xEF\xBB\xBFmodul;basic.sim_pin;users.1.phone;inputs.1.on.sms_text\r\n"
                                "Pompownia 1;1111;+48600100201;\"Alarm; pompa 1\"\r\n"
                                "Pompownia 2;2222;+48600100202;\"Alarm\r\npompa 2\"\r\n"
                                "Pompownia 3;1333;;\r\n";

}  // namespace

// Each slot runs varnel-cli as a separate process through RunCli. All slots share one temporary
// folder, so wzor.orv and trzy.csv written by initTestCase must exist before any series slot reads
// them. Slots that write their own files there (set.orv, stop.csv, the logs) either overwrite them
// or remove them first.
class TestCliSeries : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Joins a name onto the shared folder. Names with a subfolder or "./" in front, such as
    // "minus/-" or "./trzy.csv", are joined the same way.
    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // The template's own user 1 number is local: every row but the last gives its own.
        SettingsPair pair = Fixture();
        // Pompownia 3 leaves users.1.phone empty in ThreeModules, so this is the number its module
        // gets from the template.
        TextToCounted(QStringLiteral("+48600999999"), pair.config.UserPhone[0]);
        QVERIFY(SaveSettingsFile(pair.config, path("wzor.orv"), pair.users));
        QVERIFY(WriteBytes(path("trzy.csv"), ThreeModules));
    }

    // Each row gives the assignments placed after the file, the expected exit status and a pattern
    // that must match the whole of stderr. Every refusal ends with status 2, and only the first
    // row succeeds with an empty stderr.
    void set_data()
    {
        QTest::addColumn<QStringList>("assignments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("stderrPattern");
        QTest::newRow("texts, a number, a flag, a set")
            << QStringList{"basic.sim_pin=4321", "users.2.name=Jan Kowalski", "inputs.1.lock_time=9",
                           "basic.periodic_report=false", "inputs.2.on.notification={\"sms\": [2]}"}
            << 0 << "";
        // The first assignment is valid, yet the whole command is refused, and set() then checks
        // that no output file was made.
        QTest::newRow("unknown key") << QStringList{"basic.sim_pin=4321", "basic.sim_pn=1"} << 2
                                     << "varnel-cli: set: Nieznany klucz \"basic.sim_pn\"\\.\n";
        // 256 is one past the upper bound of 255 that the message names.
        QTest::newRow("value out of range") << QStringList{"basic.sim_pin=4321", "inputs.1.lock_time=256"} << 2
                                            << "varnel-cli: set: \"inputs.1.lock_time\": liczba 256 poza zakresem 0–255\\.\n";
        // "+4860010020030040050" is a plus sign followed by 19 digits, 20 characters in all,
        // against the page's limit of 12.
        QTest::newRow("number longer than the page allows")
            << QStringList{"users.1.phone=+4860010020030040050"} << 2
            << "varnel-cli: set: \"users.1.phone\": tekst ma 20 znaków, a na stronie \"numery telefonów\" można "
               "wpisać najwyżej 12 \\(dłuższego moduł nie przechowa w całości\\)\\.\n";
        // Only the words true and false are taken for a flag, so "tak" is refused.
        QTest::newRow("flag") << QStringList{"basic.periodic_report=tak"} << 2
                              << "varnel-cli: set: \"basic.periodic_report\": oczekiwane true albo false\\.\n";
        QTest::newRow("no =") << QStringList{"basic.sim_pin"} << 2
                              << "varnel-cli: set: \"basic.sim_pin\": oczekiwane KLUCZ=WARTOŚĆ, np\\. basic\\.sim_pin=1234\\.\n";
        QTest::newRow("key twice") << QStringList{"basic.sim_pin=1111", "basic.sim_pin=2222"} << 2
                                   << "varnel-cli: set: Klucz \"basic.sim_pin\" podany dwa razy\\.\n";
        // A value is held to the checks the page makes of what a user types.
        QTest::newRow("PIN of two digits") << QStringList{"basic.sim_pin=12"} << 2
                                           << "varnel-cli: set: \"basic.sim_pin\": Kod pin musi mieć 4 znaki\\.\n";
        // The valid users.2.name before the bad PIN does not save the command, and the message
        // names only the PIN's field and page.
        QTest::newRow("PIN with a letter")
            << QStringList{"users.2.name=Jan", "basic.sim_pin=12a4"} << 2
            << "varnel-cli: set: \"basic.sim_pin\": znak \"a\" jest niedozwolony: w polu \"Pin karty\" na stronie "
               "\"Podstawowe\" można wpisać tylko cyfry\\.\n";
        QTest::newRow("code of one character") << QStringList{"outputs.2.on_code=Z"} << 2
                                               << "varnel-cli: set: \"outputs\\.2\\.on_code\": Sms sterujący musi mieć formę "
                                                  "dwóch znaków\\.\n";
        // With no assignments, the pattern fixes only the start of the message and ".*" takes
        // whatever follows.
        QTest::newRow("nothing to set") << QStringList{} << 2 << "varnel-cli: set: brak ustawień do zmiany .*";
    }
    // Copies the fixture to set.orv each time and writes to set-out.orv with -o, so every data row
    // starts from the same bytes.
    void set()
    {
        QFETCH(QStringList, assignments);
        QFETCH(int, status);
        QFETCH(QString, stderrPattern);
        const QString file = path("set.orv");
        const QString out = path("set-out.orv");
        // Removes the output left by an earlier data row, so the QFile::exists check below sees
        // only this run.
        QFile::remove(out);
        QVERIFY(WriteBytes(file, ReadBytes(TestData("every-kind.orv"))));
        const CliResult result = RunCli(QStringList{"set", file} + assignments + QStringList{"-o", out});
        QCOMPARE(result.exitCode, status);
        QVERIFY2(WhollyMatches(result.err, stderrPattern), qPrintable(result.err));
        // The file given is never changed with -o; on an error nothing is written.
        QCOMPARE(ReadBytes(file), ReadBytes(TestData("every-kind.orv")));
        // The output exists exactly when the status is 0.
        QCOMPARE(QFile::exists(out), status == 0);
        if (status != 0)
            return;
        const SettingsPair changed = Load(out);
        QCOMPARE(CountedToText(changed.config.SimPin), QStringLiteral("4321"));
        QCOMPARE(CountedToText(changed.users.Entry[1].Name), QStringLiteral("Jan Kowalski"));
        QCOMPARE(changed.config.InputLockTime[0], 9);
        // Only what was named changed: the description differs in those five lines.
        const CliResult diff = RunCli({"diff", TestData("every-kind.orv"), out});
        QCOMPARE(diff.exitCode, 1);
        // Counts description lines of two spaces, a bracketed lowercase key and a line end. There
        // should be one per assigned key, and five were set in the successful row.
        QCOMPARE(diff.out.count(QRegularExpression("  \\[[a-z0-9_.]+\\]\n")), 5);
    }

    void setInPlaceAndToStandardOutput()
    {
        const QString file = path("in-place.orv");
        QVERIFY(WriteBytes(file, ReadBytes(TestData("every-kind.orv"))));
        // "-" after -o sends the file to standard output and leaves the named file unchanged, as
        // the next check shows.
        const CliResult toStdout = RunCli({"set", file, "users.3.name=Ola", "-o", "-"});
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(ReadBytes(file), ReadBytes(TestData("every-kind.orv")));
        // Without -o the named file itself is rewritten.
        QCOMPARE(RunCli({"set", file, "users.3.name=Ola"}).exitCode, 0);
        // The bytes of the file, no text: read them from the process itself.
        QProcess process;
        // RunCli gives text, so a QProcess is used to read the raw bytes. Setting the pristine
        // fixture to standard output must give exactly the bytes of the file changed in place
        // above. VARNEL_CLI is the path of the executable under test.
        process.start(QStringLiteral(VARNEL_CLI), {"set", TestData("every-kind.orv"), "users.3.name=Ola", "-o", "-"});
        // Waits up to 30 seconds for the process to finish before the check fails.
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.readAllStandardOutput(), ReadBytes(file));
        QCOMPARE(CountedToText(Load(file).users.Entry[2].Name), QStringLiteral("Ola"));

        // import takes "-" after -o as set does: the settings file on standard output.
        const QString imported = path("imported.orv");
        QCOMPARE(RunCli({"import", TestData("every-kind.json"), "-o", imported}).exitCode, 0);
        QProcess importing;
        importing.start(QStringLiteral(VARNEL_CLI), {"import", TestData("every-kind.json"), "-o", "-"});
        QVERIFY(importing.waitForFinished(30000));
        QCOMPARE(importing.exitCode(), 0);
        // The same "-" after -o is checked for import: its standard output must equal a normal
        // import written to a file.
        QCOMPARE(importing.readAllStandardOutput(), ReadBytes(imported));

        // A file named "-" is changed in place like any other, with nothing on standard output.
        QVERIFY(QDir(dir.path()).mkpath("minus"));
        QVERIFY(WriteBytes(path("minus/-"), ReadBytes(TestData("every-kind.orv"))));
        QProcess named;
        named.setWorkingDirectory(path("minus"));
        // Run in the folder "minus", where "-" as the file argument is a file name rather than
        // standard output. The file is changed in place, nothing is printed, and the result equals
        // in-place.orv from above.
        named.start(QStringLiteral(VARNEL_CLI), {"set", "-", "users.3.name=Ola"});
        QVERIFY(named.waitForFinished(30000));
        QCOMPARE(named.exitCode(), 0);
        QCOMPARE(named.readAllStandardOutput(), QByteArray());
        QCOMPARE(ReadBytes(path("minus/-")), ReadBytes(file));
    }

    // A file may hold values that no page lets a user type (a PIN of three
    // characters written by the module or an older program): its export
    // imports back to the same bytes, and set takes the same value again.
    void oddValuesOfAFileGoThroughExportAndImport()
    {
        SettingsPair pair = Fixture();
        // These three values are of kinds the set_data rows show being refused as new input: a
        // three-digit PIN, and a phone with a space and a plus in the middle.
        TextToCounted(QStringLiteral("123"), pair.config.SimPin);
        TextToCounted(QStringLiteral("ab"), pair.config.SmsAccessCode);
        TextToCounted(QStringLiteral("48 600+1"), pair.config.UserPhone[2]);
        QVERIFY(SaveSettingsFile(pair.config, path("dziwny.orv"), pair.users));

        const CliResult exported = RunCli({"export", path("dziwny.orv"), "-o", path("dziwny.json")});
        QCOMPARE(exported.exitCode, 0);
        // The export keeps the three-digit PIN exactly as stored.
        QVERIFY(ReadBytes(path("dziwny.json")).contains("\"basic.sim_pin\": \"123\""));
        const CliResult imported = RunCli({"import", path("dziwny.json"), "-o", path("z-powrotem.orv")});
        QCOMPARE(imported.exitCode, 0);
        // An empty stderr means the import issues no warning about these values.
        QCOMPARE(imported.err, QString());
        // The round trip through JSON must give a byte-for-byte copy of the original file.
        QCOMPARE(ReadBytes(path("z-powrotem.orv")), ReadBytes(path("dziwny.orv")));

        // The PIN "123" is taken here, while set_data's "PIN of two digits" row refuses "12" given
        // anew, because the file already held "123".
        const CliResult same = RunCli({"set", path("dziwny.orv"), "basic.sim_pin=123", "users.3.phone=48 600+1",
                                       "users.2.name=Ola", "-o", path("dziwny-ola.orv")});
        QCOMPARE(same.exitCode, 0);
        const SettingsPair changed = Load(path("dziwny-ola.orv"));
        QCOMPARE(CountedToText(changed.config.SimPin), QStringLiteral("123"));
        QCOMPARE(CountedToText(changed.users.Entry[1].Name), QStringLiteral("Ola"));
    }

    // Three modules from the command line, the second stored wrongly by the
    // module: it fails its check, the others pass, the log tells each.
    void seriesOfThreeOneFailing()
    {
        SimulatorOptions options;
        // The simulator stores '1' at the PIN's image address, so every stored PIN starts with 1.
        // "1111" and "1333" survive this, while "2222" is stored as "1222" and fails --verify.
        options.corruptAddress = SimPinImageAddress();
        options.corruptValue = '1';  // right for "1111" and "1333", wrong for "2222"
        Module module(options);
        const QString log = path("wynik.csv");
        const QString backups = path("kopie");
        // The input "\n\n\n" is one Enter per row. Since the last row passes, no end-of-series
        // prompt is waiting for further input.
        const CliResult result = RunCli({"program", path("wzor.orv"), "--series", path("trzy.csv"), "--port",
                                         module.port(), "--verify", "--backup-dir", backups, "--log", log},
                                        "\n\n\n");
        // Status 1 because one row failed.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QStringLiteral("Zaprogramowane: 2, sprawdzone: 2, nieudane: 1, pominięte: 0.\n"));
        // Row numbers count CSV records with the header as 1. Pompownia 2's quoted cell holds a
        // line break, yet Pompownia 3 is still row 4, not row 5.
        QVERIFY2(result.err.startsWith("Następny: wiersz 2 (Pompownia 1). Podłącz moduł i naciśnij Enter"), qPrintable(result.err));
        QVERIFY(result.err.contains("wiersz 2 (Pompownia 1): sprawdzony.\n"));
        QVERIFY(result.err.contains("wiersz 3 (Pompownia 2): błąd: Weryfikacja: 1 różnica, pierwsza: "));
        QVERIFY(result.err.contains("wiersz 4 (Pompownia 3): sprawdzony.\n"));
        // Three runs in all: the failed row is not programmed again, as no "r" is given.
        QCOMPARE(module.simulator.counters().programmingRuns, 3);

        // The log is written as the CSV came: semicolons, UTF-8 with its byte-order mark.
        const QByteArray bytes = ReadBytes(log);
        QVERIFY(bytes.startsWith("\xEF\xBB\xBFwiersz;"));
        // mid(3) drops the three-byte byte-order mark before the text is split on CRLF. Without
        // it, the header would not compare equal.
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], QStringLiteral("wiersz;modul;czas;wynik;weryfikacja;kopia"));
        // Backup copies are listed by name, one per programmed row. The first line is expected to
        // name copies[0], the first copy in name order.
        const QStringList copies = QDir(backups).entryList({"*.orv"}, QDir::Files, QDir::Name);
        QCOMPARE(copies.size(), 3);
        const QString time = QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d");
        // Only the first line's copy path is compared exactly. It is regex-escaped because a path
        // may hold dots and other special characters.
        QVERIFY2(WhollyMatches(lines[1], "2;Pompownia 1;" + time + ";sprawdzony;zgodny;"
                                             + QRegularExpression::escape(QDir(backups).filePath(copies[0]))),
                 qPrintable(lines[1]));
        // The failure's result field is quoted, and everything after "różnica," is left open by
        // ".*".
        QVERIFY2(WhollyMatches(lines[2], "3;Pompownia 2;" + time + ";\"błąd: Weryfikacja: 1 różnica, .*\";niezgodny;.*"),
                 qPrintable(lines[2]));
        QVERIFY2(WhollyMatches(lines[3], "4;Pompownia 3;" + time + ";sprawdzony;zgodny;.*"), qPrintable(lines[3]));
    }

    // A row is programmed with exactly what a single "program" of the
    // template with that row's values sends.
    void rowSendsWhatASingleRunSends()
    {
        Module series;
        // A one-row CSV with Pompownia 2's values, including a CRLF inside the quoted text,
        // without a byte-order mark.
        const QByteArray oneRow = "modul;basic.sim_pin;users.1.phone;inputs.1.on.sms_text\r\n"
                                  "Pompownia 2;2222;+48600100202;\"Alarm\r\npompa 2\"\r\n";
        QVERIFY(WriteBytes(path("jeden.csv"), oneRow));
        // A single Enter programs the only row, and status 0 follows because it succeeded.
        QCOMPARE(RunCli({"program", path("wzor.orv"), "--series", path("jeden.csv"), "--port", series.port()}, "\n").exitCode, 0);

        const QString merged = path("scalony.orv");
        // Builds by hand the same merge the series makes: the template plus this row's three
        // values, with the CRLF kept inside the SMS text.
        QCOMPARE(RunCli({"set", path("wzor.orv"), "basic.sim_pin=2222", "users.1.phone=+48600100202",
                         "inputs.1.on.sms_text=Alarm\r\npompa 2", "-o", merged})
                     .exitCode,
                 0);
        Module single;
        QCOMPARE(RunCli({"program", merged, "--port", single.port(), "-q"}).exitCode, 0);
        // The whole simulated memory of both modules must match, not just the image part.
        QCOMPARE(series.simulator.memory(), single.simulator.memory());
        // 1195 is the number of image bytes a programming run writes. That part must equal the
        // encoded image of the merged settings as stored after opening.
        QCOMPARE(series.simulator.memory().left(1195), EncodedImageBytes(StoredAfterOpening(Load(merged).config)).left(1195));
    }

    // Every row is checked before the first module is touched.
    void faultyRowsFoundBeforeTheFirstModule()
    {
        // Comma-separated with LF line ends. Rows M1 to M9 are valid and take records 2 to 10, so
        // the faulty rows X, Y, Z and W are records 11 to 14.
        QByteArray csv = "modul,basic.sim_pin,users.2.phone,inputs.1.lock_time\n";
        for (int r = 1; r <= 9; ++r)
            csv += QByteArray("M") + QByteArray::number(r) + ",1234,,1\n";
        // A PIN with a letter, and one whose leading zeros a spreadsheet dropped.
        csv += "X,1234,600100200,1\nY,1234,,1000\nZ,12a4,,1\nW,12,,1\n";
        QVERIFY(WriteBytes(path("zle.csv"), csv));
        Module module;
        const CliResult result = RunCli({"program", path("wzor.orv"), "--series", path("zle.csv"), "--port", module.port()}, "\n");
        QCOMPARE(result.exitCode, 2);
        // All four faults are reported together, each naming its record and label, followed by a
        // last line saying that no module was programmed.
        QVERIFY2(WhollyMatches(result.err,
                               "varnel-cli: .*zle\\.csv: wiersz 11 \\(X\\): numery użytkowników muszą być zapisane w formie "
                               "międzynarodowej.*\\.\nwiersz 12 \\(Y\\): \"inputs\\.1\\.lock_time\": liczba 1000 poza "
                               "zakresem 0–255\\.\nwiersz 13 \\(Z\\): \"basic\\.sim_pin\": znak \"a\" jest niedozwolony: "
                               "w polu \"Pin karty\" na stronie \"Podstawowe\" można wpisać tylko cyfry\\.\n"
                               "wiersz 14 \\(W\\): \"basic\\.sim_pin\": Kod pin musi mieć 4 znaki\\.\n"
                               "Żaden moduł nie został zaprogramowany\\.\n"),
                 qPrintable(result.err));
        // No byte reached the module, which shows the checks ran before any contact.
        QCOMPARE(module.simulator.counters().bytesIn, 0);
    }

    // Each row gives the arguments that follow "program", and badCommandLineOrFiles appends
    // "--port". The pattern is searched for anywhere in stderr rather than matched whole.
    void badCommandLineOrFiles_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("stderrPattern");
        QTest::newRow("no CSV") << QStringList{path("wzor.orv"), "--series", path("brak.csv")} << "Nie ma takiego pliku";
        QTest::newRow("no template") << QStringList{path("brak.orv"), "--series", path("trzy.csv")} << "Nie ma takiego pliku";
        QTest::newRow("unknown key") << QStringList{path("wzor.orv"), "--series", path("klucz.csv")}
                                     << "klucz\\.csv: Nagłówek, kolumna 2: Nieznany klucz \"basic.pin\"\\.";
        // pusty.csv has one record of empty cells under its header, which counts as no rows.
        QTest::newRow("no rows") << QStringList{path("wzor.orv"), "--series", path("pusty.csv")} << "brak wierszy z modułami";
        QTest::newRow("log without series") << QStringList{path("wzor.orv"), "--log", path("w.csv")} << "--log tylko razem z --series";
        QTest::newRow("with --repeat") << QStringList{path("wzor.orv"), "--series", path("trzy.csv"), "--repeat"}
                                       << "--repeat nie łączy się z --series";
        // nadmiar.csv's third record has four fields against a two-column header. Record numbering
        // again counts the header as 1.
        QTest::newRow("too many cells") << QStringList{path("wzor.orv"), "--series", path("nadmiar.csv")}
                                        << "nadmiar\\.csv: wiersz 3 \\(Pompownia 2\\): 4 pola, a nagłówek ma 2 kolumny\\.\n";
        // The folder "no" does not exist, so the log cannot be created there.
        QTest::newRow("log not writable") << QStringList{path("wzor.orv"), "--series", path("trzy.csv"), "--log", path("no/w.csv")}
                                          << "Nie można zapisać dziennika serii";
        // Its lines would be appended to the CSV or the settings file.
        QTest::newRow("log is the CSV") << QStringList{path("wzor.orv"), "--series", path("trzy.csv"), "--log", path("./trzy.csv")}
                                        << "Dziennik serii nie może być plikiem, z którego seria czyta: .*trzy\\.csv\\.\n";
        QTest::newRow("log is the settings file")
            << QStringList{path("wzor.orv"), "--series", path("trzy.csv"), "--log", path("wzor.orv")}
            << "Dziennik serii nie może być plikiem, z którego seria czyta: .*wzor\\.orv\\.\n";
    }
    void badCommandLineOrFiles()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, stderrPattern);
        // The helper CSVs are rewritten for every data row; the same content each time makes this
        // harmless.
        QVERIFY(WriteBytes(path("klucz.csv"), "modul;basic.pin\nA;1\n"));
        QVERIFY(WriteBytes(path("pusty.csv"), "modul;basic.sim_pin\n;\n"));
        QVERIFY(WriteBytes(path("nadmiar.csv"), "modul;basic.sim_pin\nPompownia 1;1111\nPompownia 2;2222;3;x\n"));
        // Snapshots of the CSV and the template let the last checks prove neither was touched,
        // which matters most for the rows whose --log names one of them.
        const QByteArray csv = ReadBytes(path("trzy.csv"));
        const QByteArray settings = ReadBytes(path("wzor.orv"));
        Module module;
        const CliResult result = RunCli(QStringList{"program"} + arguments + QStringList{"--port", module.port()}, "\n");
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(QRegularExpression(stderrPattern).match(result.err).hasMatch(), qPrintable(result.err));
        // Even the rows refused after reading the files must send nothing to the module.
        QCOMPARE(module.simulator.counters().bytesIn, 0);
        QCOMPARE(ReadBytes(path("trzy.csv")), csv);
        QCOMPARE(ReadBytes(path("wzor.orv")), settings);
    }

    // "s" skips a row, "r" programs the last one again, "q" ends; rows not
    // reached count as skipped.
    void answersSkipRepeatQuit()
    {
        Module module;
        const QString log = path("odpowiedzi.csv");
        const CliResult result =
            RunCli({"program", path("wzor.orv"), "--series", path("trzy.csv"), "--port", module.port(), "--log", log, "-q"},
                   "r\n\nx\nr\ns\nq\n");
        QCOMPARE(result.exitCode, 1);
        // Row 2 counts once despite its two runs. Row 3 (skipped) and row 4 (not reached) make the
        // 2 skipped, so the status is 1.
        QCOMPARE(result.out, QStringLiteral("Zaprogramowane: 1, sprawdzone: 0, nieudane: 0, pominięte: 2.\n"));
        QVERIFY(result.err.contains("Żaden wiersz nie był jeszcze programowany.\n"));
        QVERIFY(result.err.contains("Nieznana odpowiedź \"x\".\n"));
        // Row 3 is prompted three times: after the Enter, after "x" and after "r".
        QCOMPARE(result.err.count("Następny: wiersz 3 (Pompownia 2)"), 3);  // x and r ask again for it
        QCOMPARE(module.simulator.counters().programmingRuns, 2);
        const QStringList lines = QString::fromUtf8(ReadBytes(log).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The log has the header, then both runs of row 2, the skip of row 3 and the stop before
        // row 4.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[1].startsWith("2;Pompownia 1;") && lines[1].endsWith(";zaprogramowany;;"));
        QVERIFY(lines[2].startsWith("2;Pompownia 1;") && lines[2].endsWith(";zaprogramowany;;"));
        QVERIFY(lines[3].startsWith("3;Pompownia 2;") && lines[3].endsWith(";pominięty;;"));
        QVERIFY(lines[4].startsWith("4;Pompownia 3;") && lines[4].endsWith(";seria przerwana przed tym wierszem;;"));
    }

    // Stopped at the first prompt, the log says so under its header, in the
    // CSV's separator; its text is UTF-8 with a byte-order mark whatever the
    // CSV's coding was.
    void stoppedBeforeTheFirstModule_data()
    {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("log");
        QTest::newRow("q, semicolons, UTF-8") << ThreeModules << QByteArray("q\n")
                                              << "wiersz;modul;czas;wynik;weryfikacja;kopia\r\n"
                                                 "2;Pompownia 1;TIME;seria przerwana przed tym wierszem;;\r\n";
        // Windows-1250 bytes: the header "moduł" and a label that the expected log shows decoded
        // as "Łódź 1". The empty input stops the series at the first prompt.
        QTest::newRow("end of input, commas, Windows-1250")
            << QByteArray("modu\xb3,basic.sim_pin\r\n\xa3\xf3"
                          "d\x9f 1,1111\r\n")
            << QByteArray()
            << "wiersz,modul,czas,wynik,weryfikacja,kopia\r\n"
               "2,Łódź 1,TIME,seria przerwana przed tym wierszem,,\r\n";
    }
    void stoppedBeforeTheFirstModule()
    {
        QFETCH(QByteArray, csv);
        QFETCH(QByteArray, input);
        QFETCH(QString, log);
        QVERIFY(WriteBytes(path("stop.csv"), csv));
        const QString logPath = path("stop-dziennik.csv");
        // The log from the previous data row is removed, because a log that already exists would
        // be continued rather than replaced.
        QFile::remove(logPath);
        Module module;
        const CliResult result = RunCli(
            {"program", path("wzor.orv"), "--series", path("stop.csv"), "--port", module.port(), "--log", logPath}, input);
        // Status 1, as the only row was never programmed and so counts as skipped.
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(module.simulator.counters().bytesIn, 0);
        const QByteArray bytes = ReadBytes(logPath);
        // The byte-order mark is written even for the Windows-1250 CSV.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The expected text is escaped first, then its word TIME is swapped for a date-and-time
        // pattern, so only the time is left open.
        const QString pattern = QRegularExpression::escape(log).replace(
            QStringLiteral("TIME"), QStringLiteral("\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d"));
        QVERIFY2(WhollyMatches(QString::fromUtf8(bytes.mid(3)), pattern), bytes.constData());
    }

    // A failed last module can still be programmed again with "r"; Enter,
    // "q" or the end of the input end the series.
    void failedLastRowCanBeRepeated()
    {
        SimulatorOptions options;
        // As in seriesOfThreeOneFailing, '1' is stored as every PIN's first digit, so row 3's
        // "2222" fails verification each time.
        options.corruptAddress = SimPinImageAddress();
        options.corruptValue = '1';  // right for "1111", wrong for "2222"
        Module module(options);
        QVERIFY(WriteBytes(path("dwa.csv"), "modul;basic.sim_pin\r\nA;1111\r\nB;2222\r\n"));
        const QString log = path("dwa-dziennik.csv");
        const CliResult result = RunCli({"program", path("wzor.orv"), "--series", path("dwa.csv"), "--port",
                                         module.port(), "--verify", "--log", log, "-q"},
                                        "\n\ns\nr\n\n");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(module.simulator.counters().programmingRuns, 3);
        const QString prompt = QStringLiteral("Koniec serii, ale wiersz 3 (B) nie udał się. Podłącz moduł i naciśnij r, "
                                              "aby go powtórzyć (Enter lub q kończy).\n");
        // Three end prompts: after B's first failure, after "s" and after B's repeated failure.
        QCOMPARE(result.err.count(prompt), 3);  // after each failure, and again after "s"
        // B's two runs count as one failed row, and A is the only one programmed and verified.
        QCOMPARE(result.out, QStringLiteral("Zaprogramowane: 1, sprawdzone: 1, nieudane: 1, pominięte: 0.\n"));
        const QStringList lines = QString::fromUtf8(ReadBytes(log).mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // The log has the header, A, and B twice. The "s" at the end prompt writes no line.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines[2].startsWith("3;B;") && lines[2].endsWith(";niezgodny;"));
        QVERIFY(lines[3].startsWith("3;B;") && lines[3].endsWith(";niezgodny;"));

        // A series whose last module passed ends without asking.
        Module good;
        // Without a corrupting module both rows pass, so the two Enters are enough and the series
        // ends with status 0.
        const CliResult passed = RunCli(
            {"program", path("wzor.orv"), "--series", path("dwa.csv"), "--port", good.port(), "-q"}, "\n\n");
        QCOMPARE(passed.exitCode, 0);
        QVERIFY(!passed.err.contains("Koniec serii"));
    }
};

// Runs the slots with a console application object and no GUI, as the tests only start processes
// and files.
QTEST_GUILESS_MAIN(TestCliSeries)
#include "tst_cli_series.moc"
