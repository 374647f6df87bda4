/*
 * Tests varnel-cli end to end by starting it as a process through RunCli and checking its exit
 * status, standard output and standard error. initTestCase builds the shared inputs first: the
 * edited and damaged settings files, the JSON files and the pipe, all in one temporary folder kept
 * for the whole run, and later tests use them by path. Most tests compare whole outputs against
 * files kept beside the fixture (every-kind.orv, .txt and .json) or match stderr whole against a
 * regular expression. Each data-driven test pairs a _data slot with the slot of the same name. The
 * settings library both makes the inputs and reads back what the program wrote, so the program's
 * files are judged by the library's own reader.
 */
#include "CliRun.h"

#include "EventSets.h"
#include "ReactionOverview.h"
#include "SettingsCatalog.h"
#include "SettingsFile.h"

#include <QtTest>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif
#include <zlib.h>

namespace {

// Loads a file from the test data folder into a new pair through the library's reader. The load's
// result is not looked at, so callers rely on the fixture being present and whole.
SettingsPair LoadData(const QString& name)
{
    SettingsPair pair;
    LoadSettingsFile(TestData(name), pair.config, pair.users);
    return pair;
}

// Writes the pair under `name` in the shared temporary folder and returns the full path, ready to
// pass to the program as an argument.
QString Save(const QTemporaryDir& dir, const QString& name, const SettingsPair& pair)
{
    const QString path = dir.filePath(name);
    SaveSettingsFile(pair.config, path, pair.users);
    return path;
}

// Compresses the whole buffer with one zlib compress call. It gives the tests streams whose
// unpacked content they choose, such as too few bytes or far too many.
QByteArray Zlib(const QByteArray& plain)
{
    // compressBound is the most compress can need for this input, so the buffer is sized once and
    // never has to grow.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(plain.constData()),
             static_cast<uLong>(plain.size()));
    // compress writes the real length back through `size`; cutting to it keeps the unused tail of
    // zeros out of the stream.
    out.truncate(static_cast<qsizetype>(size));
    return out;
}

}  // namespace

// Holds one temporary folder for the whole test class. QTemporaryDir removes the folder and
// everything in it when the object is destroyed, so files made by the tests need no clean-up
// unless a later test needs the name free.
class TestCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Files made once for the whole test: the fixture with one name changed,
    // and with one reaction time changed too; damaged files of every kind.
    QString m_renamed;
    // Made from the already renamed pair, so it differs from the fixture in both the name and the
    // reaction time. The "name and time" diff rows rely on this.
    QString m_retimed;

private slots:
    // The order of the steps matters: the pair is edited in place, renamed before the first save
    // and retimed before the second.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        SettingsPair pair = LoadData(QStringLiteral("every-kind.orv"));
        // The edit must report TextProblem::None, or the saved file would not carry the name the
        // diff rows expect.
        QCOMPARE(SetSettingText(*FindSetting(QStringLiteral("users.2.name")), pair, QStringLiteral("Zofia")),
                 TextProblem::None);
        // Saved before the time change, so this file differs from the fixture only in
        // users.2.name.
        m_renamed = Save(m_dir, QStringLiteral("renamed.orv"), pair);
        // The value is in tenths of a second. diffShowsBothValues expects the unit "x 0,1s" and
        // the new value "2,5 s": 25 × 0.1 s = 2.5 s, printed with a decimal comma.
        QVERIFY(SetSettingNumber(*FindSetting(QStringLiteral("inputs.2.reaction_time")), pair, 25));
        m_retimed = Save(m_dir, QStringLiteral("retimed.orv"), pair);

        // Plain text rather than a zlib stream, for the "not a zlib stream" row.
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("not-zlib.orv")), "this is no settings file"));
        // A valid zlib stream that unpacks to 1000 bytes, fewer than the 2356 that the "too few
        // bytes" message names.
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("short.orv")), Zlib(QByteArray(1000, '\1'))));
        const QByteArray whole = ReadBytes(TestData(QStringLiteral("every-kind.orv")));
        // The first half of the fixture's bytes, a stream that stops part way, for the "cut short"
        // row.
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("cut.orv")), whole.left(whole.size() / 2)));
        // A folder bearing a settings file name, so the program has to refuse it by its kind, not
        // by its name.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder.orv")));
        QByteArray damaged = whole;
        // XOR with 0x55 flips four bits of the last byte, so that byte always differs from the
        // fixture's. The "damaged" row expects a message saying the packed content cannot be read.
        damaged[damaged.size() - 1] = char(damaged[damaged.size() - 1] ^ 0x55);
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("damaged.orv")), damaged));
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("empty.orv")), QByteArray()));
        // 65 MiB of zeros compresses to a small file but unpacks past the 64 MiB that the "over
        // the size limit" message states.
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("huge.orv")), Zlib(QByteArray(65 * 1024 * 1024, '\0'))));
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("locked.orv")), whole));
        // Leaves only the owner's write permission, so the owner cannot read the file. errors()
        // skips this row when running as root.
        QVERIFY(QFile::setPermissions(m_dir.filePath(QStringLiteral("locked.orv")), QFileDevice::WriteOwner));
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("bad.json")), "{\n  \"basic.sim_pin\": \"1234\"\n  \"x\": 1\n}\n"));
        // An empty but valid object. It lets the missing-folder import row get as far as the
        // output check.
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("empty.json")), "{}"));
        // Valid JSON with a key the program does not know, for the "import, unknown key" row.
        QVERIFY(WriteBytes(m_dir.filePath(QStringLiteral("unknown-key.json")), R"({"basic.pin": "1234"})"));
#ifdef Q_OS_UNIX
        // Creates a named pipe that no test writes into. Opening a FIFO blocks until its other end
        // is opened, so the rows naming pipe.orv finish only if the program refuses the pipe by
        // its kind.
        QCOMPARE(mkfifo(QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.orv"))).constData(), 0600), 0);
#endif
    }

    // The description of a file with a value of every kind, against the text kept beside it.
    void showPrintsTheDescription()
    {
        // Compares the whole stdout against the kept text, byte for byte after UTF-8 decoding,
        // with nothing allowed on stderr.
        const CliResult r = RunCli({QStringLiteral("show"), TestData(QStringLiteral("every-kind.orv"))});
        QVERIFY(r.finished);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QString::fromUtf8(ReadBytes(TestData(QStringLiteral("every-kind.txt")))));
    }

    // The overview: one line per event, ticks where the boxes are ticked,
    // nothing where the event offers no box, "!" on quiet events.
    void showOverviewPrintsTheTable()
    {
        SettingsPair pair = SettingsPair::StartUp();
        // Sets two reaction boxes on this event. The expected row for input 3 below carries
        // exactly two x among its first eight marks.
        InputReaction(pair.config, 3, 1) = Output1On | LightAlarm;
        // Sets two bits on the tamper event, but its expected row has only seven reaction marks
        // and a single x, since that event offers no special function.
        SpecialReaction(pair.config, TamperSource, 2) = static_cast<std::uint8_t>(Output2Off | SpecialFunction);
        QVERIFY(SetSettingText(*FindSetting(QStringLiteral("users.2.phone")), pair, QStringLiteral("+48600100200")) == TextProblem::None);
        QVERIFY(SetSettingText(*FindSetting(QStringLiteral("users.2.name")), pair, QStringLiteral("Ola")) == TextProblem::None);
        // Two SMS bits are set, yet the user part of input 3's expected row shows a single x.
        InputNotification(pair.config, 3, 1) = static_cast<std::uint8_t>(SmsBit(2) | SmsBit(4));  // user 4 has no number
        const QString file = Save(m_dir, QStringLiteral("overview.orv"), pair);

        const CliResult r = RunCli({QStringLiteral("show"), file, QStringLiteral("--overview")});
        QVERIFY(r.finished);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        // The tests below pick lines by position, so the header lines are taken to come first.
        const QStringList lines = r.out.split(u'\n');
        QVERIFY(lines.at(0).contains(QStringLiteral("Opcje")));
        QVERIFY(lines.at(0).contains(QStringLiteral("Ola")));
        QVERIFY(lines.at(1).contains(QStringLiteral("nieaktywne")));
        QCOMPARE(lines.size(), 2 + 24 + 3);
        // Keeps only the x, - and ! characters. Spacing and column widths then do not matter, and
        // a row reduces to a string such as "x-------".
        const auto marks = [](const QString& line) {
            QString m;
            for (QChar c : line)
                if (c == u'x' || c == u'-' || c == u'!')
                    m += c;
            return m;
        };
        // Returns what follows the first line that begins with the title and a space, or an empty
        // string when no line does, so a missing row fails the comparison. The space stops a title
        // from matching a longer title it is a prefix of.
        const auto row = [&lines](const QString& title) {
            for (const QString& line : lines)
                if (line.startsWith(title + u' '))
                    return line.mid(title.size());
            return QString();
        };
        // Eight reaction boxes (the special function last), then SMS and CLIP of four users.
        QCOMPARE(marks(row(QStringLiteral("Wejscie 3, na załączenie"))), QStringLiteral("-x----x-"
                                                                                        "--x-----"));
        // Input 1 keeps the StartUp settings. Its only reaction x and the final "!" are what the
        // defaults must show.
        QCOMPARE(marks(row(QStringLiteral("Wejscie 1, na załączenie"))), QStringLiteral("x-------"
                                                                                        "--------!"));
        // The tamper offers no special function; output 2's "on" box is disabled but shown.
        QCOMPARE(marks(row(QStringLiteral("Wejście sabotażowe, wyłączenie"))), QStringLiteral("----x--"
                                                                                              "--------"));
        // An output's event: no reaction boxes and no CLIP.
        QCOMPARE(marks(row(QStringLiteral("Wyjście 1, załączone"))), QStringLiteral("----!"));
        // QuietEventNote comes from the library, so the printed note has to match the library's
        // text, in lower case.
        QVERIFY(r.out.contains(QuietEventNote.toLower()));

        // --overview and --json together are refused with status 2, and the message has to name
        // --overview.
        const CliResult both = RunCli({QStringLiteral("show"), file, QStringLiteral("--overview"), QStringLiteral("--json")});
        QCOMPARE(both.exitCode, 2);
        QVERIFY(both.err.contains(QStringLiteral("--overview")));
    }

    // "renamed" and "retimed" in the rows are placeholders that diff() replaces with the paths
    // made in initTestCase.
    void diff_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("keys");  // the keys named on stdout, in order

        const QString fixture = TestData(QStringLiteral("every-kind.orv"));
        // clang-format off
        QTest::newRow("same file") << fixture << fixture << "" << 0 << QStringList{};
        QTest::newRow("a name") << fixture << "renamed" << "" << 1 << QStringList{"users.2.name"};
        // With --module-only the name change is ignored, so the files count as equal: status 0 and
        // no output.
        QTest::newRow("a name, module only") << fixture << "renamed" << "--module-only" << 0 << QStringList{};
        QTest::newRow("name and time") << fixture << "retimed" << "" << 1
                                       << QStringList{"users.2.name", "inputs.2.reaction_time"};
        QTest::newRow("name and time, module only")
            << fixture << "retimed" << "--module-only" << 1 << QStringList{"inputs.2.reaction_time"};
        // The columns are shifted so that the option comes before both files, giving the arguments
        // diff --module-only fixture retimed-path.
        QTest::newRow("option first") << "--module-only" << fixture << "retimed" << 1
                                       << QStringList{"inputs.2.reaction_time"};
        // clang-format on
    }

    // Builds the command line, runs it, then gathers the keys that end the output lines and
    // compares them in order.
    void diff()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QStringList, keys);
        auto resolve = [this](const QString& s) {
            return s == QLatin1String("renamed") ? m_renamed : s == QLatin1String("retimed") ? m_retimed
                                                                                             : s;
        };
        QStringList arguments{QStringLiteral("diff"), resolve(a), resolve(b)};
        // The option is added only when given. An empty argument would be read as an empty file
        // name, which the errors rows show is refused.
        if (!option.isEmpty())
            arguments << resolve(option);
        const CliResult r = RunCli(arguments);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, exitCode);
        QStringList named;
        // Captures a key in brackets at the very end of a line. In "[ x 0,1s]
        // [inputs.2.reaction_time]" only the last group matches, since the unit has spaces and is
        // not at the end.
        static const QRegularExpression keyAtEnd(QStringLiteral("\\[([a-z0-9_.]+)\\]$"));
        for (const QString& line : r.out.split(u'\n'))
            if (const auto m = keyAtEnd.match(line); m.hasMatch())
                named << m.captured(1);
        QCOMPARE(named, keys);
        // Output must be empty exactly when no key is named, so equal files print nothing, not
        // even the two header lines.
        QCOMPARE(r.out.isEmpty(), keys.isEmpty());
    }

    // One difference as a person reads it: where the window shows it, then both values.
    void diffShowsBothValues()
    {
        // Both files already carry the new name, so the only difference is the time: 10 tenths
        // shown as "1 s" against 25 tenths shown as "2,5 s".
        const CliResult r = RunCli({QStringLiteral("diff"), m_renamed, m_retimed});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QStringLiteral("--- %1\n+++ %2\n"
                                       "Wejścia / Wejscie 2 / Czas reakcji  [ x 0,1s]  [inputs.2.reaction_time]\n"
                                       "- 1 s\n"
                                       "+ 2,5 s\n")
                            .arg(m_renamed, m_retimed));
    }

    // Each row's expected stderr is a pattern over the whole text. Paths pass through `quoted` so
    // their dots and slashes match only themselves, and a trailing ".*" lets usage text follow the
    // first line.
    void errors_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("errorOutput");  // a regular expression over the whole of stderr

        const QString dir = m_dir.path() + u'/';
        const QString fixture = TestData(QStringLiteral("every-kind.orv"));
        auto quoted = [](const QString& s) { return QRegularExpression::escape(s); };
        QTest::newRow("missing file") << QStringList{"show", dir + "missing.orv"}
                                      << "varnel-cli: " + quoted(dir + "missing.orv") + ": Nie ma takiego pliku\\.\n";
#ifdef Q_OS_UNIX
        // errors() finds this row by the "no permission" prefix of its tag, so the tag has to keep
        // that prefix.
        QTest::newRow("no permission (skipped as root)")
            << QStringList{"show", dir + "locked.orv"}
            << "varnel-cli: " + quoted(dir + "locked.orv") + ": Brak uprawnień do odczytu tego pliku\\.\n";
#endif
        QTest::newRow("not a zlib stream")
            << QStringList{"show", dir + "not-zlib.orv"}
            << "varnel-cli: " + quoted(dir + "not-zlib.orv")
                   + ": To nie jest plik ustawień: jego początek nie pasuje do pliku \\.orv\\.\n";
        QTest::newRow("damaged") << QStringList{"export", dir + "damaged.orv"}
                                 << "varnel-cli: " + quoted(dir + "damaged.orv")
                                        + ": Plik ustawień jest uszkodzony: jego spakowanej treści nie da się "
                                          "odczytać\\.\n";
        QTest::newRow("empty") << QStringList{"show", dir + "empty.orv"}
                               << "varnel-cli: " + quoted(dir + "empty.orv") + ": Plik jest pusty\\.\n";
        QTest::newRow("over the size limit")
            << QStringList{"show", dir + "huge.orv"}
            << "varnel-cli: " + quoted(dir + "huge.orv")
                   + ": Plik jest za duży: po rozpakowaniu ma ponad 64 MiB, a plik ustawień ma 2356 bajtów\\.\n";
        QTest::newRow("too few bytes") << QStringList{"show", dir + "short.orv"}
                                       << "varnel-cli: " + quoted(dir + "short.orv")
                                              + ": Plik zawiera za mało danych: 1000 z 2356 bajtów ustawień\\.\n";
        QTest::newRow("cut short") << QStringList{"diff", fixture, dir + "cut.orv"}
                                   << "varnel-cli: " + quoted(dir + "cut.orv")
                                          + ": Plik ustawień jest niekompletny: jego zapis urywa się przed końcem\\.\n";
        QTest::newRow("a folder") << QStringList{"show", dir + "folder.orv"}
                                  << "varnel-cli: " + quoted(dir + "folder.orv") + ": To jest folder, a nie plik\\.\n";
#ifdef Q_OS_UNIX
        QTest::newRow("a pipe") << QStringList{"show", dir + "pipe.orv"}
                                << "varnel-cli: " + quoted(dir + "pipe.orv")
                                       + ": To nie jest zwykły plik, tylko potok, gniazdo albo urządzenie\\.\n";
#endif
        // Refused before the module is asked: the name would fail only at the end.
        const QString tooLong = dir + QString(300, u'n') + ".orv";
        // The port path names no device, and the expected message names the output file instead.
        // The row passes only if the name is checked before the port is opened.
        QTest::newRow("read into a name too long")
            << QStringList{"read", "--port", "/dev/varnel-no-such-port", "-o", tooLong}
            << "varnel-cli: " + quoted(tooLong) + ": Nazwa pliku jest za długa: system plików takiej nie przyjmie\\.\n";
        QTest::newRow("import, not JSON") << QStringList{"import", dir + "bad.json", "-o", dir + "out.orv"}
                                          << "varnel-cli: " + quoted(dir + "bad.json")
                                                 + ": To nie jest poprawny JSON: wiersz 3, kolumna 3: obiekt nie jest "
                                                   "zamknięty \\(brak przecinka albo \"}\"\\)\\.\n";
        QTest::newRow("import, unknown key") << QStringList{"import", dir + "unknown-key.json", "-o", dir + "out.orv"}
                                             << "varnel-cli: " + quoted(dir + "unknown-key.json")
                                                    + ": Nieznany klucz \"basic\\.pin\"\\.\n";
        QTest::newRow("import, missing JSON") << QStringList{"import", dir + "missing.json", "-o", dir + "out.orv"}
                                              << "varnel-cli: " + quoted(dir + "missing.json")
                                                     + ": Nie ma takiego pliku\\.\n";
        // Without -o the command is refused before the JSON is read, even though bad.json is
        // malformed.
        QTest::newRow("import without -o") << QStringList{"import", dir + "bad.json"}
                                           << "varnel-cli: import: brak opcji -o PLIK\\.orv\n.*";
        QTest::newRow("-o without its file") << QStringList{"export", fixture, "-o"}
                                             << "varnel-cli: export: po opcji -o brak nazwy pliku\n.*";
        QTest::newRow("export into a missing folder")
            << QStringList{"export", fixture, "-o", dir + "no/such/out.json"}
            << "varnel-cli: " + quoted(dir + "no/such/out.json")
                   + ": Nie ma folderu, w którym miałby powstać plik\\.\n";
        // The --output= form of the option has to reach the same missing-folder check as -o.
        QTest::newRow("import into a missing folder")
            << QStringList{"import", dir + "empty.json", "--output=" + dir + "no/such/out.orv"}
            << "varnel-cli: " + quoted(dir + "no/such/out.orv")
                   + ": Nie ma folderu, w którym miałby powstać plik\\.\n";
        // No command at all prints the usage text, and errors() requires status 2 for it.
        QTest::newRow("no command") << QStringList{} << "Użycie: varnel-cli POLECENIE.*";
        // An empty first argument is handled like no command rather than as an unknown command.
        QTest::newRow("an empty command") << QStringList{""} << "Użycie: varnel-cli POLECENIE.*";
        QTest::newRow("unknown command") << QStringList{"shwo", fixture}
                                         << "varnel-cli: nieznane polecenie shwo\nPomoc: varnel-cli --help\n";
        QTest::newRow("unknown option") << QStringList{"show", "--jsno", fixture}
                                        << "varnel-cli: show: nieznana opcja --jsno\nPomoc: varnel-cli show --help\n";
        // The pattern allows more lines after the message, which the program may use for its usage
        // text.
        QTest::newRow("no file") << QStringList{"show"} << "varnel-cli: show: brak nazwy pliku\n.*";
        // An empty argument, as "$FILE" gives it when the variable is not set.
        QTest::newRow("an empty file name") << QStringList{"diff", fixture, ""} << "varnel-cli: diff: brak nazwy pliku\n.*";
        // An empty JSON name is refused as no name, not looked up as a file.
        QTest::newRow("an empty JSON file name") << QStringList{"import", "", "-o", dir + "out.orv"}
                                                 << "varnel-cli: import: brak nazwy pliku\n.*";
        QTest::newRow("one file for diff") << QStringList{"diff", fixture}
                                           << "varnel-cli: diff: potrzebne są nazwy 2 plików\n.*";
        // The extra name x.orv need not exist: the message shows it was refused by the count of
        // names, before any file is opened.
        QTest::newRow("three files for diff") << QStringList{"diff", fixture, fixture, "x.orv"}
                                              << "varnel-cli: diff: za dużo nazw plików: x.orv\n.*";
    }

    // Every error: a line on stderr that names the file, nothing on stdout, status 2.
    void errors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, errorOutput);
#ifdef Q_OS_UNIX
        // Root passes permission checks, so the locked file would be read. Only this row is
        // skipped, and only when the effective user is root.
        if (QByteArray(QTest::currentDataTag()).startsWith("no permission") && geteuid() == 0)
            QSKIP("root may read any file");
#endif
        const CliResult r = RunCli(arguments);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        // On failure QVERIFY2 prints the actual stderr, which shows which part of the pattern did
        // not match.
        QVERIFY2(WhollyMatches(r.err, errorOutput), qPrintable(r.err));
    }

    // The JSON of the fixture against the file kept beside it: keys, order and
    // the shape of every kind of value stay as people's files have them.
    void exportPrintsTheGoldenJson()
    {
        // The kept JSON fixes the order of keys and the formatting, so any change in either shows
        // up here.
        const CliResult r = RunCli({QStringLiteral("export"), TestData(QStringLiteral("every-kind.orv"))});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString::fromUtf8(ReadBytes(TestData(QStringLiteral("every-kind.json")))));
    }

    // show --json and export print the same JSON, which imports back into the same settings file content.
    void exportImportRoundTripThroughFiles()
    {
        const QString fixture = TestData(QStringLiteral("every-kind.orv"));
        const QString json = m_dir.filePath(QStringLiteral("every-kind.json"));
        const QString orv = m_dir.filePath(QStringLiteral("every-kind-back.orv"));

        const CliResult shown = RunCli({QStringLiteral("show"), QStringLiteral("--json"), fixture});
        const CliResult exported = RunCli({QStringLiteral("export"), fixture});
        QCOMPARE(shown.exitCode, 0);
        QCOMPARE(exported.exitCode, 0);
        QCOMPARE(shown.out, exported.out);
        // Pins the start of the output: the opening brace, a four-space indent, and sim_pin as the
        // first key.
        QVERIFY(shown.out.startsWith(QLatin1String("{\n    \"basic.sim_pin\": \"1234\",\n")));

        const CliResult toFile = RunCli({QStringLiteral("export"), fixture, QStringLiteral("-o"), json});
        QCOMPARE(toFile.exitCode, 0);
        // Writing to a file prints nothing on either stream.
        QCOMPARE(toFile.out + toFile.err, QString());
        QCOMPARE(QString::fromUtf8(ReadBytes(json)), exported.out);

        const CliResult imported = RunCli({QStringLiteral("import"), json, QStringLiteral("-o"), orv});
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(imported.out + imported.err, QString());
        const SettingsPair original = LoadData(QStringLiteral("every-kind.orv"));
        SettingsPair back;
        LoadSettingsFile(orv, back.config, back.users);
        // Compares the raw configuration record and user directory byte for byte. This is stricter
        // than the diff below: any byte that changes on the way through JSON fails it.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(RecordBytes(back.config)), ConfigRecordSize),
                 QByteArray(reinterpret_cast<const char*>(RecordBytes(original.config)), ConfigRecordSize));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(DirectoryBytes(back.users)), UserDirectorySize),
                 QByteArray(reinterpret_cast<const char*>(DirectoryBytes(original.users)), UserDirectorySize));
        QCOMPARE(RunCli({QStringLiteral("diff"), fixture, orv}).exitCode, 0);
    }

    // "-" reads the JSON from standard input; a fault there is named as such.
    void importFromStandardInput()
    {
        const QString fixture = TestData(QStringLiteral("every-kind.orv"));
        const QString orv = m_dir.filePath(QStringLiteral("from-stdin.orv"));
        const CliResult exported = RunCli({QStringLiteral("export"), fixture, QStringLiteral("-o"), QStringLiteral("-")});
        QCOMPARE(exported.exitCode, 0);
        // The JSON arrives in three parts with pauses between them, so the import passes only if
        // it keeps reading until standard input is closed.
        const CliResult imported = RunCli({QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("-o"), orv},
                                          exported.out.toUtf8(), 3);
        QCOMPARE(imported.err, QString());
        QCOMPARE(imported.exitCode, 0);
        QCOMPARE(RunCli({QStringLiteral("diff"), fixture, orv}).exitCode, 0);

        // "[]" is valid JSON but not an object. The message names standard input rather than a
        // path.
        const CliResult bad = RunCli({QStringLiteral("import"), QStringLiteral("-"), QStringLiteral("-o"), orv}, "[]");
        QCOMPARE(bad.exitCode, 2);
        QCOMPARE(bad.err, QStringLiteral("varnel-cli: standardowe wejście: JSON nie zawiera obiektu z ustawieniami.\n"));
    }

    // A refused import leaves a settings file of the same name as it was.
    void failedImportKeepsTheOldFile()
    {
        const QString orv = m_dir.filePath(QStringLiteral("kept.orv"));
        QVERIFY(QFile::copy(TestData(QStringLiteral("every-kind.orv")), orv));
        const QByteArray before = ReadBytes(orv);
        const CliResult r = RunCli({QStringLiteral("import"), m_dir.filePath(QStringLiteral("bad.json")),
                                    QStringLiteral("-o"), orv});
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(ReadBytes(orv), before);
        // QDir::Hidden makes a hidden file beginning with "kept", left beside the output, appear
        // in the list and fail the comparison.
        QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("kept.orv")});
    }

#ifdef Q_OS_UNIX
    // A named pipe or a device (/dev/null) as the output is refused and stays
    // what it is: a file written beside it and renamed over it took its place.
    void outputIntoAPipe_data()
    {
        // Each command writes to the pipe made in initTestCase. The read row's port does not
        // exist, so the refusal has to come before the port is opened.
        QTest::addColumn<QStringList>("arguments");
        const QString fixture = TestData(QStringLiteral("every-kind.orv"));
        const QString pipe = m_dir.filePath(QStringLiteral("pipe.orv"));
        QTest::newRow("export") << QStringList{"export", fixture, "-o", pipe};
        QTest::newRow("import") << QStringList{"import", TestData(QStringLiteral("every-kind.json")), "-o", pipe};
        QTest::newRow("set") << QStringList{"set", fixture, "users.2.name=Ola", "--output=" + pipe};
        QTest::newRow("read, before the port") << QStringList{"read", "--port", "/dev/varnel-no-such-port", "-o", pipe};
    }

    void outputIntoAPipe()
    {
        QFETCH(QStringList, arguments);
        const QString pipe = m_dir.filePath(QStringLiteral("pipe.orv"));
        const CliResult r = RunCli(arguments);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.err, QStringLiteral("varnel-cli: %1: To nie jest zwykły plik, tylko potok, gniazdo albo urządzenie.\n").arg(pipe));
        // QFileInfo::isFile is false for a FIFO, so this check holds only while the pipe itself is
        // still at that path.
        const QFileInfo info(pipe);
        QVERIFY(info.exists() && !info.isFile());
    }
#endif

    // A command whose output is of another kind than what it reads refuses to
    // write over the file it reads, under any name: an export or a sheet over
    // the settings file would lose the settings.
    void outputOverItsOwnInput_data()
    {
        // The expected name is the output as it was typed: "@/./own" stays unresolved in the
        // message even though it leads to the same file.
        QTest::addColumn<QString>("source");         // copied into the folder as "own"
        QTest::addColumn<QStringList>("arguments");  // "@" stands for the folder
        QTest::addColumn<QString>("named");          // the output as the message names it
        const QString settings = TestData(QStringLiteral("every-kind.orv"));
        QTest::newRow("export") << settings << QStringList{"export", "@/own", "-o", "@/own"} << "@/own";
        QTest::newRow("export, another way to the name")
            << settings << QStringList{"export", "@/own", "--output=@/./own"} << "@/./own";
#ifndef Q_OS_WIN
        // (A link made by QFile::link on Windows is a shortcut: a file of its own.)
        QTest::newRow("export, through a link") << settings << QStringList{"export", "@/own", "-o", "@/link"} << "@/link";
#endif
        QTest::newRow("sheet") << settings << QStringList{"sheet", "@/own", "-o", "@/own"} << "@/own";
        QTest::newRow("import") << TestData(QStringLiteral("every-kind.json")) << QStringList{"import", "@/own", "-o", "@/own"}
                                << "@/own";
    }

    void outputOverItsOwnInput()
    {
        QFETCH(QString, source);
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        // Replaces "@" anywhere in each argument with the folder path, turning "@/own" into a full
        // path.
        arguments.replaceInStrings(QStringLiteral("@"), m_dir.path());
        named.replace(u'@', m_dir.path());
        const QString own = m_dir.filePath(QStringLiteral("own"));
        const QString link = m_dir.filePath(QStringLiteral("link"));
        // QFile::copy and QFile::link do not overwrite an existing file, so anything left by an
        // earlier row is removed first.
        QFile::remove(own);
        QFile::remove(link);
        QVERIFY(QFile::copy(source, own));
        // The link is made for every row, including rows that do not use it; only the "through a
        // link" row names it.
        QVERIFY(QFile::link(own, link));
        const QByteArray before = ReadBytes(own);

        const CliResult r = RunCli(arguments);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err, QStringLiteral("varnel-cli: %1: To ten sam plik, który polecenie odczytuje: wynik zastąpiłby go.\n").arg(named));
        QCOMPARE(ReadBytes(own), before);
        QFile::remove(link);
        QFile::remove(own);
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("program") << QStringList{"--help"} << "Użycie: varnel-cli POLECENIE [OPCJE] PLIK...";
        QTest::newRow("program, short") << QStringList{"-h"} << "Użycie: varnel-cli POLECENIE [OPCJE] PLIK...";
        QTest::newRow("show") << QStringList{"show", "--help"} << "Użycie: varnel-cli show PLIK.orv [--json | --overview]";
        // -h between the two file names still gives diff's help with status 0, without either file
        // being read.
        QTest::newRow("diff among files") << QStringList{"diff", "a.orv", "-h", "b.orv"}
                                          << "Użycie: varnel-cli diff A.orv B.orv [--module-only]";
        QTest::newRow("import") << QStringList{"import", "--help"} << "Użycie: varnel-cli import PLIK.json -o PLIK.orv";
        QTest::newRow("export") << QStringList{"export", "-h"} << "Użycie: varnel-cli export PLIK.orv [-o PLIK.json]";
        QTest::newRow("help, a command") << QStringList{"help", "export"} << "Użycie: varnel-cli export PLIK.orv [-o PLIK.json]";
        QTest::newRow("help, a module command") << QStringList{"help", "read"} << "Użycie: varnel-cli read --port PORT -o PLIK.orv [-q]";
        // An unknown command after help falls back to the program's usage, still with status 0 and
        // nothing on stderr.
        QTest::newRow("help, no such command") << QStringList{"help", "drukuj"} << "Użycie: varnel-cli POLECENIE [OPCJE] PLIK...";
        // The expected line is joined with VARNEL_VERSION_TEXT when the test is compiled.
        QTest::newRow("version") << QStringList{"--version"} << "varnel-cli " VARNEL_VERSION_TEXT;
    }

    void help()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const CliResult r = RunCli(arguments);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QString());
        // Only the first line of stdout is compared, so the rest of the help text can change
        // without failing this test.
        QCOMPARE(r.out.section(u'\n', 0, 0), firstLine);
    }

    void versionNamesTheLicence()
    {
        const CliResult r = RunCli({QStringLiteral("--version")});
        // The leading newline in the search text means the licence line has to follow at least one
        // other line.
        QVERIFY2(r.out.contains(QStringLiteral("\nLicencja GPL-3.0-or-later")), qPrintable(r.out));
    }

    // The program's help lists every command with its line.
    void programHelpListsTheCommands()
    {
        const CliResult r = RunCli({QStringLiteral("--help")});
        // A command counts only when it starts a line with two spaces of indent and a space after
        // it, so a mention of the word elsewhere in the help does not count.
        for (const char* command : {"show", "diff", "export", "import"})
            QVERIFY2(r.out.contains(QStringLiteral("\n  %1 ").arg(QLatin1String(command))), command);
    }
};

// Builds main on QCoreApplication, with no GUI. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
