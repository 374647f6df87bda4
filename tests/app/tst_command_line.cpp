// The program's command line: the file given to open at start, --help and
// --version, and a wrong line; the program itself is run as a process.
#include "AnsweredBoxes.h"
#include "DialogAnswer.h"

#include "CommandLine.h"
#include "ConfigRecord.h"
#include "MainWindow.h"
#include "MainWindowUnderTest.h"
#include "PortTools.h"
#include "SettingsFile.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>
#include <memory>

// Lets the Request enum be a column of the data-driven tests.
Q_DECLARE_METATYPE(CommandLine::Request)

namespace {

// A status of -1 means the program did not end by itself in time or did not exit normally.
struct Run {
    int status = -1;
    QString out;
    QString err;
};

// Runs the program with the given arguments and environment changes (an empty
// value removes the variable).
Run RunProgram(const QStringList& arguments, const QList<QPair<QString, QString>>& environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : environment) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VARNEL_PROGRAM), arguments);
    Run run;
    // After 30 s the process is killed and waited for, and the Run keeps status -1 with no output,
    // so the comparisons fail instead of the test hanging.
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1, so it can never pass for the expected 0 or 2.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Removes both display variables and asks for the xcb platform, which then has no display to
// reach, so a run succeeds only if the program needs no display.
const QList<QPair<QString, QString>> NoDisplay{
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", "xcb"}};

}  // namespace

// Each test gets a fresh temporary folder from init; the window is made only by the tests that
// open a file, and cleanup drops both.
class TestCommandLine : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<MainWindowUnderTest> window;

    QString path(const QString& name) const { return folder->filePath(name); }
    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(name); }

    void writeFile(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A settings file whose PIN and first user differ from the start-up values.
    QByteArray settingsWithPin(const char* pin)
    {
        // Starts from the defaults, then sets the PIN, the Output1SmsControl flag and the name of
        // the first user, and packs them as a settings file.
        TConfigRecord config{};
        SetConfigDefaults(config);
        TextToCounted(QString::fromLatin1(pin), config.SimPin);
        config.OptionFlags = Output1SmsControl;
        TUserDirectory users{};
        TextToCounted(QStringLiteral("Jan"), users.Entry[0].Name);
        return CompressSettings(config, users);
    }

private slots:
    void initTestCase()
    {
        // No extra port from the environment and a port source that gives only COM1 keep the
        // window's port list the same on every machine.
        qunsetenv(ExtraPortsVariable);
        SetSerialPortSource([] { return QStringList{"COM1"}; });
    }
    void init()
    {
        folder = std::make_unique<QTemporaryDir>();
        QVERIFY(folder->isValid());
    }
    void cleanup()
    {
        // The window goes before the folder whose files it may have opened.
        window.reset();
        folder.reset();
    }

    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        QTest::addColumn<QString>("file");  // relative to the working folder

        using R = CommandLine::Request;
        QTest::newRow("nothing") << QStringList{} << R::Run << QString();
        QTest::newRow("a file") << QStringList{"dom.orv"} << R::Run << "dom.orv";
        QTest::newRow("a file in a folder") << QStringList{"../x/dom.orv"} << R::Run << "../x/dom.orv";
        // After "--" every argument is a file name, even one that looks like an option.
        QTest::newRow("a file named like an option") << QStringList{"--", "--help"} << R::Run << "--help";
        QTest::newRow("--help") << QStringList{"--help"} << R::Help << QString();
        QTest::newRow("-h") << QStringList{"-h"} << R::Help << QString();
        // --help wins over a file given before it.
        QTest::newRow("help after a file") << QStringList{"dom.orv", "--help"} << R::Help << QString();
        QTest::newRow("--version") << QStringList{"--version"} << R::Version << QString();
        QTest::newRow("-v") << QStringList{"-v"} << R::Version << QString();
        // Qt's own options, seen before the application object takes them.
        QTest::newRow("Qt option, then --version") << QStringList{"-platform", "offscreen", "--version"} << R::Version << QString();
        // "-reverse" is Qt's option and must not be read as -v.
        QTest::newRow("Qt option holding a v") << QStringList{"-reverse"} << R::Run << QString();
        QTest::newRow("Qt options before a file") << QStringList{"-style=fusion", "-platform", "xcb", "dom.orv"} << R::Run
                                                  << "dom.orv";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << R::Error << QString();
        QTest::newRow("two files") << QStringList{"a.orv", "b.orv"} << R::Error << QString();
        // An empty argument is refused rather than taken as a file name.
        QTest::newRow("an empty name") << QStringList{""} << R::Error << QString();
    }
    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QFETCH(QString, file);

        // ParseCommandLine takes the program's name first, as in argv.
        const CommandLine line = ParseCommandLine(QStringList{"varnel"} + arguments);
        QCOMPARE(line.request, request);
        // The file is expected absolute and cleaned: "../x/dom.orv" read in /w/t gives
        // /w/x/dom.orv.
        QCOMPARE(line.file, file.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(file)));
        // An error text is present exactly when the request is Error.
        QCOMPARE(line.error.isEmpty(), request != CommandLine::Request::Error);
    }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--version") << "--version" << VersionText();
        QTest::newRow("-v") << "-v" << VersionText();
        QTest::newRow("--help") << "--help" << CommandLineHelp();
    }
    // Run as a process without a display, each option must end with status 0, print exactly its
    // text to stdout and nothing to stderr.
    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, expected);
        const Run run = RunProgram({option}, NoDisplay);
        QCOMPARE(run.status, 0);
        QCOMPARE(run.out, expected);
        QCOMPARE(run.err, QString());
    }

    void versionNamesTheLicence()
    {
        const QString text = VersionText();
        // The first line is the program's name and VARNEL_VERSION.
        QVERIFY(text.startsWith(QString("Varnel %1\n").arg(VARNEL_VERSION)));
        QVERIFY(text.contains("Licencja GPL-3.0-or-later"));
    }

    void helpNamesTheOptionsInPolish()
    {
        const QString help = CommandLineHelp();
        QVERIFY(help.startsWith("Użycie: varnel [opcje] [plik.orv]\n"));
        for (const char* part : {"-h, --help", "-v, --version", "plik.orv", "Opcje:", "Argumenty:"})
            QVERIFY2(help.contains(part), part);
        // No English text is left in the help.
        QVERIFY(!help.contains("Usage"));
    }

    void wrongLineIsRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "varnel: nieznana opcja --bogus\n";
        QTest::newRow("unknown option after a Qt option") << QStringList{"-style", "fusion", "--bogus"}
                                                          << "varnel: nieznana opcja --bogus\n";
        // -platform and its value are Qt's and taken before the line is read.
        QTest::newRow("two files") << QStringList{"-platform", "offscreen", "a.orv", "b.orv"}
                                   << "varnel: można podać tylko jeden plik ustawień\n";
    }
    // With a display or without one: the line is read first.
    void wrongLineIsRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        for (const auto& environment : {QList<QPair<QString, QString>>{{"QT_QPA_PLATFORM", "offscreen"}}, NoDisplay}) {
            const Run run = RunProgram(arguments, environment);
            // Status 2, the message and a hint line on stderr, and nothing on stdout, both with
            // the offscreen platform and with no display.
            QCOMPARE(run.status, 2);
            QCOMPARE(run.err, message + "Więcej: varnel --help\n");
            QCOMPARE(run.out, QString());
        }
    }

    // The file given at start is opened as "Odczytaj ..." opens it.
    void fileGivenAtStartIsOpened()
    {
        writeFile("dom.orv", settingsWithPin("4321"));
        window = std::make_unique<MainWindowUnderTest>();
        window->show();
        // OpenFileAtStart is given the file's full path, as the parsed command line gives it.
        window->OpenFileAtStart(path("dom.orv"));
        // QTRY_COMPARE processes events until the PIN field shows the file's value or the wait
        // runs out.
        QTRY_COMPARE(edit("EPin")->text(), QString("4321"));
        QCOMPARE(edit("Eosoba1")->text(), QString("Jan"));
        QCOMPARE(CountedToText(window->ShownSettings().config.SimPin), QString("4321"));
        // The enabling handlers ran for the file's flags.
        QVERIFY(window->findChild<QCheckBox*>("ChBFlags_0")->isChecked());
        QVERIFY(edit("EZalWy1")->isEnabled());

        QString proposed;
        // An empty answer cancels the save-as dialog and records the name it proposed in proposed.
        FileDialogAnswer cancel(QString(), &proposed);
        window->findChild<QAction*>("Zapiszjako2")->trigger();
        QVERIFY(cancel.answered());
        // Save as proposes the path of the file that was opened.
        QCOMPARE(proposed, path("dom.orv"));
    }

    void refusedFileAtStartLeavesTheStartUpValues_data()
    {
        QTest::addColumn<QByteArray>("contents");  // empty: no such file
        QTest::addColumn<QString>("messageStart");
        // "no such file" writes nothing, so zly.orv is missing.
        QTest::newRow("no such file") << QByteArray() << "Cannot open file";
        QTest::newRow("not a settings file") << QByteArray("just text") << "Error.";
    }
    void refusedFileAtStartLeavesTheStartUpValues()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, messageStart);
        if (!contents.isEmpty())
            writeFile("zly.orv", contents);
        window = std::make_unique<MainWindowUnderTest>();
        window->show();
        // The start-up values are taken before the opening, to be compared after it.
        const QString startPin = edit("EPin")->text();
        const TConfigRecord startUp = window->ShownSettings().config;
        AnsweredBoxes error;
        window->OpenFileAtStart(path("zly.orv"));
        // Exactly one message box, captioned Varnel, reports the refusal.
        QTRY_COMPARE(error.count(), 1);
        QCOMPARE(error.last().caption, QString("Varnel"));
        QVERIFY2(error.last().text.startsWith(messageStart), qPrintable(error.last().text));
        QCOMPARE(edit("EPin")->text(), startPin);
        // The PIN field and the whole shown config stay as they were at start-up.
        QVERIFY(SameBytes(window->ShownSettings().config, startUp));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_command_line.moc"
