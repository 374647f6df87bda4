// The commands run inside the test's own process through RunVarnelCli, with
// their standard streams captured: each row gives the status and the output,
// and checks that the program started as a process gives the same bytes, the
// same status and writes the same file. The module's commands come from the
// plug-in beside the program, with the same captured streams.
#include "CliOutput.h"
#include "ProgramPlugins.h"
#include "VarnelCli.h"

#include <QtTest>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
    QByteArray written;  // the file the command was to write, as it is afterwards
};

// Joins the test data folder macro, a slash and `name` into one absolute path, so
// `Data("sample.orv")` becomes "<test data folder>/sample.orv" whatever the working folder is.
QString Data(const char* name)
{
    return QStringLiteral(VARNEL_TEST_DATA_DIR "/") + QLatin1String(name);
}

// A file that cannot be opened gives an empty array, the same as an empty file. Callers that need
// the file to exist check for a non-empty result instead.
QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// In this process, with `folder` as the working folder.
Outcome RunInProcess(const QStringList& arguments, const QByteArray& input, const QString& folder,
                     const QString& written)
{
    // Relative names such as "out.orv" are resolved against the current folder, so the run
    // switches into `folder`. The old folder is restored afterwards so that later rows and tests
    // do not run inside a temporary folder that is deleted when the row ends.
    const QString before = QDir::currentPath();
    QDir::setCurrent(folder);
    Outcome outcome;
    {
        // The braces end the capture's scope before the working folder is restored and the written
        // file is read.
        CapturedStreams streams(outcome.out, outcome.err, input);
        outcome.status = RunVarnelCli(arguments);
    }
    QDir::setCurrent(before);
    // The file is read after the folder is restored, through a path built from `folder`, so it
    // does not depend on the current folder.
    if (!written.isEmpty())
        outcome.written = Contents(QDir(folder).filePath(written));
    return outcome;
}

// The real program, with `folder` as its working folder.
Outcome RunAsProcess(const QStringList& arguments, const QByteArray& input, const QString& folder,
                     const QString& written)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(VARNEL_CLI), arguments);
    // The input is written and the channel closed before waiting, so a command that reads standard
    // input, such as `import -`, sees the end of its input instead of waiting until the 60-second
    // limit.
    process.write(input);
    process.closeWriteChannel();
    Outcome outcome;
    // On a timeout or a crash the outcome keeps status -1 and empty streams, so every comparison
    // with the in-process outcome in `commands` fails rather than passing on partial output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        return outcome;
    }
    // The exit code is only read after a normal exit, which the check above ensures.
    outcome.status = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    if (!written.isEmpty())
        outcome.written = Contents(QDir(folder).filePath(written));
    return outcome;
}

// The pattern is anchored, so it must cover the whole text, not just a part of it.
// DotMatchesEverything lets ".*" run across newlines, so "Użycie: varnel-cli POLECENIE .*" accepts
// the whole multi-line help. An empty pattern matches only empty text, so a row with no expected
// stream requires that stream to stay empty.
bool WhollyMatches(const QByteArray& text, const QString& pattern)
{
    const QRegularExpression expected(QRegularExpression::anchoredPattern(pattern),
                                      QRegularExpression::DotMatchesEverythingOption);
    // The text is decoded as UTF-8 because the patterns contain Polish letters, which a byte-wise
    // match would not line up with.
    return expected.match(QString::fromUtf8(text)).hasMatch();
}

}  // namespace

class TestCliInProcess : public QObject {
    Q_OBJECT

private slots:
    // Points the plug-in lookup at the module's build folder, so in-process runs find the module's
    // commands. `moduleCommandsWithoutThePlugin` changes this setting and then puts it back.
    void initTestCase() { SetPluginFolders({QStringLiteral(VARNEL_CLI_MODULE_DIR)}); }

    // Each row fills either `out` or `golden`. When `golden` is non-empty, stdout is compared byte
    // for byte with that file and `out` is not used.
    void commands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");  // standard input
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");      // a regular expression over the whole of stdout, or
        QTest::addColumn<QString>("golden");   // a file of the test data stdout equals
        QTest::addColumn<QString>("err");      // a regular expression over the whole of stderr
        QTest::addColumn<QString>("written");  // a file in the working folder the command writes

        // The fixtures are absolute paths so they can be found from the temporary working folders.
        // The JSON is read once here and used as standard input in two rows.
        const QString fixture = Data("every-kind.orv");
        const QString other = Data("sample.orv");
        const QByteArray json = Contents(Data("every-kind.json"));
        // `any` accepts any output, while `none` is an empty pattern that accepts only an empty
        // stream (see WhollyMatches).
        const QString any = QStringLiteral(".*");
        const QString none;
        // clang-format off
        QTest::newRow("show") << QStringList{"show", fixture} << QByteArray() << 0 << none << "every-kind.txt" << none << none;
        QTest::newRow("show --json") << QStringList{"show", "--json", fixture} << QByteArray() << 0 << none << "every-kind.json" << none << none;
        // The option comes after the file here, so the order of options and file names is part of
        // what is checked.
        QTest::newRow("show --overview") << QStringList{"show", fixture, "--overview"} << QByteArray() << 0
                                         << ".*\nWejscie 1, na załączenie .*" << none << none << none;
        QTest::newRow("diff, the same file") << QStringList{"diff", fixture, fixture} << QByteArray() << 0 << none << none << none << none;
        // Differing files end with status 1, not an error status. The fixture path is escaped
        // because its dots and other characters would otherwise be read as regular-expression
        // syntax.
        QTest::newRow("diff, two files") << QStringList{"diff", fixture, other} << QByteArray() << 1
                                         << "--- " + QRegularExpression::escape(fixture) + "\n\\+\\+\\+ .*\n- .*\n\\+ .*" << none << none << none;
        QTest::newRow("diff, module only") << QStringList{"diff", "--module-only", fixture, other} << QByteArray() << 1
                                           << "--- .*" << none << none << none;
        QTest::newRow("export") << QStringList{"export", fixture} << QByteArray() << 0 << none << "every-kind.json" << none << none;
        QTest::newRow("export to a file") << QStringList{"export", fixture, "-o", "out.json"} << QByteArray() << 0
                                          << none << none << none << "out.json";
        QTest::newRow("import") << QStringList{"import", Data("every-kind.json"), "--output=out.orv"} << QByteArray() << 0
                                << none << none << none << "out.orv";
        // "-" reads the settings from standard input only for `import`; the row below gives `show`
        // a file literally named "-".
        QTest::newRow("import from stdin") << QStringList{"import", "-", "-o", "out.orv"} << json << 0
                                           << none << none << none << "out.orv";
        QTest::newRow("import, stdin no object") << QStringList{"import", "-", "-o", "out.orv"} << QByteArray("[]") << 2 << none << none
                                                 << "varnel-cli: standardowe wejście: JSON nie zawiera obiektu z ustawieniami\\.\n" << none;
        QTest::newRow("set") << QStringList{"set", fixture, "users.2.name=Zofia", "inputs.1.lock_time=3", "-o", "out.orv"}
                             << QByteArray() << 0 << none << none << none << "out.orv";
        // With "-o -" the new file goes to stdout, so any output is accepted and nothing is
        // written into the folder.
        QTest::newRow("set to stdout") << QStringList{"set", fixture, "users.2.name=Zofia", "-o", "-"} << QByteArray() << 0
                                       << any << none << none << none;
        QTest::newRow("set, a short PIN") << QStringList{"set", fixture, "basic.sim_pin=12", "-o", "out.orv"} << QByteArray() << 2
                                          << none << none << "varnel-cli: set: \"basic\\.sim_pin\": Kod pin musi mieć 4 znaki\\.\n" << none;
        // The same key given twice is refused with status 2, even though the values differ.
        QTest::newRow("set, a key twice") << QStringList{"set", fixture, "users.2.name=A", "users.2.name=B"} << QByteArray() << 2
                                          << none << none << "varnel-cli: set: Klucz \"users\\.2\\.name\" podany dwa razy\\.\n" << none;
        QTest::newRow("missing file") << QStringList{"show", "missing.orv"} << QByteArray() << 2 << none << none
                                      << "varnel-cli: missing\\.orv: Nie ma takiego pliku\\.\n" << none;
        // "-" is standard input only where a command says so; elsewhere a file of that name.
        QTest::newRow("missing file named -") << QStringList{"show", "-"} << QByteArray() << 2 << none << none
                                              << "varnel-cli: -: Nie ma takiego pliku\\.\n" << none;
        QTest::newRow("missing JSON") << QStringList{"import", "missing.json", "-o", "out.orv"} << QByteArray() << 2 << none << none
                                      << "varnel-cli: missing\\.json: Nie ma takiego pliku\\.\n" << none;
        // With no arguments at all, the usage text goes to stderr and the status is 2.
        QTest::newRow("no command") << QStringList{} << QByteArray() << 2 << none << none << "Użycie: varnel-cli POLECENIE .*" << none;
        QTest::newRow("unknown command") << QStringList{"shwo", fixture} << QByteArray() << 2 << none << none
                                         << "varnel-cli: nieznane polecenie shwo\nPomoc: varnel-cli --help\n" << none;
        QTest::newRow("unknown option") << QStringList{"show", "--jsno", fixture} << QByteArray() << 2 << none << none
                                        << "varnel-cli: show: nieznana opcja --jsno\nPomoc: varnel-cli show --help\n" << none;
        // Even though each option is valid on its own, together they are refused with status 2.
        QTest::newRow("options that exclude each other") << QStringList{"show", "--json", "--overview", fixture} << QByteArray() << 2
                                                         << none << none << "varnel-cli: --json i --overview wykluczają się\n" << none;
        QTest::newRow("one file for diff") << QStringList{"diff", fixture} << QByteArray() << 2 << none << none
                                           << "varnel-cli: diff: potrzebne są nazwy 2 plików\n.*" << none;
        QTest::newRow("import without -o") << QStringList{"import", "-"} << json << 2 << none << none
                                           << "varnel-cli: import: brak opcji -o PLIK\\.orv\n.*" << none;
        QTest::newRow("compare without a port") << QStringList{"compare", fixture} << QByteArray() << 2 << none << none
                                                << "varnel-cli: compare: brak opcji --port PORT\n.+\nPomoc: varnel-cli compare --help\n" << none;
        // An empty value after --port is refused as missing rather than being treated as a port
        // name.
        QTest::newRow("read, a port option without a name") << QStringList{"read", "--port", "", "-o", "out.orv"} << QByteArray() << 2 << none << none
                                                            << "varnel-cli: read: po opcji --port brak nazwy portu\nNie wybrano portu\\..+\nPomoc: varnel-cli read --help\n" << none;
        // A port that cannot be opened ends with status 3, which is distinct from the status 2
        // used for argument errors.
        QTest::newRow("compare, no such port") << QStringList{"compare", fixture, "--port", "/dev/varnel-no-such-port"} << QByteArray() << 3
                                               << none << none << "varnel-cli: .*/dev/varnel-no-such-port.*" << none;
        QTest::newRow("program's help") << QStringList{"--help"} << QByteArray() << 0 << "Użycie: varnel-cli POLECENIE .*\n  show .*" << none << none << none;
        // -h after the positional arguments still prints the command's help with status 0, even
        // though `diff` has only one file here, which the "one file for diff" row refuses with
        // status 2.
        QTest::newRow("a command's help") << QStringList{"diff", "a.orv", "-h"} << QByteArray() << 0
                                          << "Użycie: varnel-cli diff A\\.orv B\\.orv .*" << none << none << none;
        // VARNEL_VERSION_TEXT is a string literal joined at compile time, so the expected first
        // line follows the build's version.
        QTest::newRow("version") << QStringList{"--version"} << QByteArray() << 0 << "varnel-cli " VARNEL_VERSION_TEXT "\n.*" << none << none << none;
        // clang-format on
    }

    // First checks the in-process run against the row. Then it checks the real program against the
    // in-process outcome rather than against the row, so the two must agree byte for byte on
    // status, both streams and the written file.
    void commands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, golden);
        QFETCH(QString, err);
        QFETCH(QString, written);

        // Separate folders keep the process from finding the file written by the in-process run,
        // so each run's `written` reflects only its own work.
        QTemporaryDir inside, outside;
        QVERIFY(inside.isValid() && outside.isValid());
        const Outcome here = RunInProcess(arguments, input, inside.path(), written);
        QCOMPARE(here.status, status);
        if (!golden.isEmpty())
            QCOMPARE(here.out, Contents(QStringLiteral(VARNEL_TEST_DATA_DIR "/") + golden));
        else
            QVERIFY2(WhollyMatches(here.out, out), here.out.constData());
        QVERIFY2(WhollyMatches(here.err, err), here.err.constData());
        if (!written.isEmpty())
            QVERIFY(!here.written.isEmpty());

        // The process runs in `outside`, so a relative output such as out.orv lands in a different
        // folder than the in-process one.
        const Outcome process = RunAsProcess(arguments, input, outside.path(), written);
        QCOMPARE(process.status, here.status);
        QCOMPARE(process.out, here.out);
        QCOMPARE(process.err, here.err);
        QCOMPARE(process.written, here.written);
    }

    // Without the plug-in the module's commands say so and end with 2; the
    // file commands still work.
    void moduleCommandsWithoutThePlugin()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        // `[a-z]+` accepts whatever suffix the platform gives the plug-in file; the folders
        // searched may be anything.
        const QString expected = QStringLiteral("varnel-cli: ports: polecenia modułu są niedostępne: Brak pliku "
                                                "varnel-cli-module\\.[a-z]+ \\(szukano w: .*\\)\\.\n");
        // The empty folder is used only for this one run, and the real folder is restored before
        // any check. A failing QCOMPARE returns from the function, and would otherwise leave the
        // plug-ins missing for the tests that follow.
        SetPluginFolders({empty.path()});
        const Outcome here = RunInProcess({QStringLiteral("ports")}, {}, empty.path(), {});
        SetPluginFolders({QStringLiteral(VARNEL_CLI_MODULE_DIR)});
        QCOMPARE(here.status, 2);
        QVERIFY2(WhollyMatches(here.err, expected), here.err.constData());

        // The program alone in a folder, as after an incomplete installation.
        const QString alone = empty.filePath(QFileInfo(QStringLiteral(VARNEL_CLI)).fileName());
        QVERIFY(QFile::copy(QStringLiteral(VARNEL_CLI), alone));
        QProcess process;
        process.start(alone, {QStringLiteral("ports")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 2);
        QVERIFY2(WhollyMatches(process.readAllStandardError(), expected), "no message of the missing plug-in");
        // The QProcess is reused after the first run has finished. `show` must still give the
        // golden text, which shows that file commands do not need the plug-in.
        process.start(alone, {QStringLiteral("show"), Data("every-kind.orv")});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(process.readAllStandardOutput(), Contents(Data("every-kind.txt")));
    }

    // A file written in process reads back as the settings it was made from.
    void importedFileHoldsTheExportedSettings()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The import writes back.orv into `dir`, which is also the working folder. The diff then
        // names it by its absolute path.
        const Outcome imported = RunInProcess({QStringLiteral("import"), Data("every-kind.json"), QStringLiteral("-o"),
                                               QStringLiteral("back.orv")},
                                              {}, dir.path(), QStringLiteral("back.orv"));
        QCOMPARE(imported.status, 0);
        const Outcome same = RunInProcess({QStringLiteral("diff"), Data("every-kind.orv"), dir.filePath(QStringLiteral("back.orv"))},
                                          {}, dir.path(), {});
        // An empty stderr together with status 0 means the imported file holds the same settings
        // as the original .orv.
        QCOMPARE(same.err, QByteArray());
        QCOMPARE(same.status, 0);
    }
};

// Runs the test without a GUI application object, matching the command-line program.
QTEST_GUILESS_MAIN(TestCliInProcess)
#include "tst_cli_in_process.moc"
