// varnel-cli on the line, run as a process against the module simulator on a
// pseudo-terminal: ports, read, compare and program.
#include "CliModule.h"
#include "CliRun.h"
#include "ImageCodec.h"
#include "ModuleSettings.h"
#include "ModuleSimulator.h"
#include "SettingsFile.h"
#include "SettingsModel.h"
#include "TestBytes.h"
#include "TextCodec.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Copies the first image.size() bytes of the simulator's memory into a zero-initialised image, so
// `memory` must hold at least that many bytes.
TModuleImage ImageOf(const QByteArray& memory)
{
    TModuleImage image{};
    std::memcpy(image.data(), memory.constData(), image.size());
    return image;
}

// Loads every-kind.orv anew on each call, so a test can change its own copy without affecting the
// others.
SettingsPair Fixture()
{
    SettingsPair pair;
    LoadSettingsFile(TestData(QStringLiteral("every-kind.orv")), pair.config, pair.users);
    return pair;
}

}  // namespace

// `dir` is created once with the test object and shared by every test. Files saved in
// initTestCase, such as fixture.orv, stay there until the object is destroyed.
class TestCliModule : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        // fixture.orv is written by SaveSettingsFile, so the file under test is in the form this
        // build saves. broken.orv holds plain text, for the "not a settings file" row.
        QVERIFY(SaveSettingsFile(Fixture().config, path(QStringLiteral("fixture.orv")), Fixture().users));
        QVERIFY(WriteBytes(path(QStringLiteral("broken.orv")), "not a settings file"));
    }

    // Exit statuses: 0 done or the same, 1 differs, 2 arguments or file, 3 no module.
    void exitStatuses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("memory");  // 0 the fixture as programmed, 1 another text, 2 start-up
        QTest::addColumn<int>("fault");   // 0 none, 1 silent, 2 no read-back, 3 faulty byte, 4 no port
        QTest::addColumn<int>("status");
        // A pattern is searched for anywhere in stderr; only the rows that start with ^ and end
        // with $ require the whole text.
        QTest::addColumn<QString>("stderrPattern");
        const QString file = path(QStringLiteral("fixture.orv"));
        const QString out = path(QStringLiteral("read.orv"));
        QTest::newRow("compare, same") << QStringList{"compare", file} << 0 << 0 << 0 << "^Moduł zawiera te same ustawienia co plik\\.\n$";
        QTest::newRow("compare, differs") << QStringList{"compare", file} << 1 << 0 << 1 << "^Moduł różni się od pliku, różnice: 1\\.\n$";
        QTest::newRow("compare, no file") << QStringList{"compare", path("none.orv")} << 0 << 0 << 2 << ": Nie ma takiego pliku\\.\n$";
        QTest::newRow("compare, not a settings file") << QStringList{"compare", path("broken.orv")} << 0 << 0 << 2 << ": To nie jest plik ustawień: ";
        // "--no-port" is an unknown option, so the run ends with status 2 even though exitStatuses
        // still appends a real --port.
        QTest::newRow("compare, no --port") << QStringList{"compare", file, "--no-port"} << 0 << 0 << 2 << "nieznana opcja";
        QTest::newRow("compare, silent module") << QStringList{"compare", file} << 0 << 1 << 3 << "^Brak oprowiedzi z modułu\\.\n$";
        // Fault 4 only changes the port name to one that does not exist; the simulator itself runs
        // unchanged.
        QTest::newRow("compare, port missing") << QStringList{"compare", file} << 0 << 4 << 3
                                               << "^varnel-cli: Unable to open com port \\(win error code: 2\\)\nNie ma portu ";
        QTest::newRow("read") << QStringList{"read", "-o", out} << 0 << 0 << 0 << "^Kopia modułu zapisana: ";
        QTest::newRow("read without -o") << QStringList{"read"} << 0 << 0 << 2 << "brak opcji -o";
        QTest::newRow("read, silent module") << QStringList{"read", "-o", out} << 0 << 1 << 3 << "Brak oprowiedzi";
        QTest::newRow("program") << QStringList{"program", file} << 2 << 0 << 0 << "^Programowanie zakończone pomyślnie\\.\n$";
        QTest::newRow("program, verified") << QStringList{"program", file, "--verify"} << 2 << 0 << 0
                                           << "pomyślnie\\.\nWeryfikacja: moduł zgodny\\.\n$";
        // The corrupted byte makes verification find one difference, so programming succeeds but
        // the run ends with status 1.
        QTest::newRow("program, faulty byte") << QStringList{"program", file, "--verify"} << 2 << 3 << 1
                                              << "Weryfikacja: 1 różnica, pierwsza: Dodatkowe, czas na wyjście: wysłano ";
        QTest::newRow("program, no read-back") << QStringList{"program", file, "--verify"} << 2 << 2 << 3
                                               << "Brak oprowiedzi z modułu\\.\nWeryfikacja: moduł nie odpowiedział";
        QTest::newRow("program, silent module") << QStringList{"program", file} << 2 << 1 << 3 << "^Brak oprowiedzi z modułu\\.\n$";
        // With --backup-dir the module must be read first. A module that ignores the read-back
        // therefore ends the run with status 3 before anything is programmed.
        QTest::newRow("program, backup not read")
            << QStringList{"program", file, "--backup-dir", path("backups")} << 2 << 2 << 3
            << "^Brak oprowiedzi z modułu\\.\nNie zaprogramowano: nie udało się odczytać modułu przed programowaniem\\.\n$";
    }
    void exitStatuses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, memory);
        QFETCH(int, fault);
        QFETCH(int, status);
        QFETCH(QString, stderrPattern);
        SimulatorOptions options;
        if (fault == 1)
            options.fault = SimulatorOptions::Fault::Silent;
        // Fault 2 keeps the module answering programming but not read-back requests, unlike
        // Silent, which answers nothing.
        options.ignoreReadBack = fault == 2;
        if (fault == 3)
            options.corruptAddress = 1190;  // the exit delay
        Module module(options);
        // The module starts with what the fixture becomes once opened. Memory 1 changes one SMS
        // text, giving the single difference that "compare, differs" expects. Memory 2 resets the
        // record to defaults, so the program rows start from a module unlike the file.
        TConfigRecord held = StoredAfterOpening(Fixture().config);
        if (memory == 1)
            TextToCounted(QStringLiteral("inny tekst"), held.SpecialSmsText[2][0]);
        // The record is cleared by assignment and then given its defaults in place.
        if (memory == 2)
            SetConfigDefaults(held = TConfigRecord{});
        module.simulator.setMemory(EncodedImageBytes(held));
        // Kept so the backup rows can show the memory was never changed.
        const QByteArray before = module.simulator.memory();

        // --port is added after the row's own arguments, which also checks that options may follow
        // the file.
        arguments << "--port" << (fault == 4 ? QStringLiteral("/dev/varnel-no-such-port") : module.port());
        const CliResult result = RunCli(arguments);
        QVERIFY(result.finished);
        QVERIFY2(QRegularExpression(stderrPattern).match(result.err).hasMatch(), qPrintable(result.err));
        QCOMPARE(result.exitCode, status);
        // Nothing reaches a module whose copy could not be taken.
        if (arguments.contains("--backup-dir"))
            QCOMPARE(module.simulator.memory(), before);
    }

    // The one changed SMS text must be named by its key in brackets on stdout, followed by a "+"
    // line with the value the module holds.
    void compareNamesEveryDifference()
    {
        Module module;
        TConfigRecord held = StoredAfterOpening(Fixture().config);
        TextToCounted(QStringLiteral("inny tekst"), held.SpecialSmsText[2][0]);
        module.simulator.setMemory(EncodedImageBytes(held));
        const CliResult result = RunCli({"compare", path("fixture.orv"), "--port", module.port()});
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.out.contains("[special_inputs.tamper.on.sms_text]\n"), qPrintable(result.out));
        QVERIFY(result.out.contains("\n+ inny tekst\n"));
    }

    // A default record with one phone number and one alarm time set. With -q a successful read
    // leaves stderr empty.
    void readWritesWhatTheModuleHolds()
    {
        Module module;
        TConfigRecord held{};
        SetConfigDefaults(held);
        TextToCounted(QStringLiteral("+48601222333"), held.UserPhone[3]);
        held.AcousticAlarmTime = 77;
        module.simulator.setMemory(EncodedImageBytes(held));
        const QString out = path(QStringLiteral("copy.orv"));
        const CliResult result = RunCli({"read", "--port", module.port(), "-o", out, "-q"});
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.err, QString());
        TConfigRecord copy{};
        TUserDirectory users{};
        LoadSettingsFile(out, copy, users);
        // The file read back must hold exactly the decoded module memory, and user 3's name must
        // have length 0.
        QCOMPARE(BytesOf(copy), BytesOf(DecodedModuleSettings(ImageOf(module.simulator.memory()))));
        QCOMPARE(users.Entry[3].Name.Length, 0);

        // "-o -": the same file on standard output, and no word of it on standard error.
        QProcess toOutput;
        toOutput.start(QStringLiteral(VARNEL_CLI), {"read", "--port", module.port(), "-o", "-"});
        QVERIFY(toOutput.waitForFinished(60000));
        QCOMPARE(toOutput.exitCode(), 0);
        QCOMPARE(toOutput.readAllStandardOutput(), ReadBytes(out));
        QVERIFY(!toOutput.readAllStandardError().contains("zapisana"));
    }

    // An output that cannot be made is refused before the module is asked,
    // not after a whole read-back; nothing is left behind.
    void readChecksItsOutputFirst_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no such folder") << QStringLiteral("brak/kopia.orv")
                                        << QStringLiteral("Nie ma folderu, w którym miałby powstać plik");
        QTest::newRow("a folder") << QStringLiteral("folder") << QStringLiteral("To jest folder, a nie plik");
        QTest::newRow("a folder without the right to write") << QStringLiteral("tylko-odczyt/kopia.orv")
                                                             << QStringLiteral("Brak uprawnień do zapisu w tym miejscu");
    }
    void readChecksItsOutputFirst()
    {
        QFETCH(QString, output);
        QFETCH(QString, reason);
        // Each row gets a fresh place holding "folder" and "tylko-odczyt", and the owner of
        // "tylko-odczyt" may read and enter it but not write to it.
        QTemporaryDir place;
        QVERIFY(QDir(place.path()).mkpath(QStringLiteral("folder")));
        const QString readOnly = place.filePath(QStringLiteral("tylko-odczyt"));
        QVERIFY(QDir().mkpath(readOnly));
        QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QString target = place.filePath(output);
        // root writes into any folder but sysfs.
        if (output.startsWith(QLatin1String("tylko-odczyt")) && WriteBytes(readOnly + QStringLiteral("/probe"), "x")) {
            QFile::remove(readOnly + QStringLiteral("/probe"));
            target = QStringLiteral("/sys/kopia.orv");
        }
        Module module;
        const CliResult result = RunCli({"read", "--port", module.port(), "-o", target});
        QVERIFY(result.finished);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(WhollyMatches(result.err, QStringLiteral("varnel-cli: %1: %2\\.\n")
                                               .arg(QRegularExpression::escape(target), reason)),
                 qPrintable(result.err));
        // No bytes in proves the output was refused before the module was asked for anything.
        QCOMPARE(module.simulator.counters().bytesIn, 0);
        // The place must hold only the two folders made above, and the read-only folder must be
        // empty, so no partial file is left behind.
        QCOMPARE(QDir(place.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 (QStringList{"folder", "tylko-odczyt"}));
        QCOMPARE(QDir(readOnly).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // Write permission is given back so the temporary folder can be removed with its contents.
        QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // The module gets what "programuj" sends after the window opened the
    // file; the pages' rules are held equal to the window elsewhere.
    void programSendsTheWindowsImage()
    {
        // The fixed seed makes the four runs the same on every test run. Each run sets 40 random
        // bytes of the config record to random values.
        QRandomGenerator random(1012);
        for (int run = 0; run < 4; ++run) {
            SettingsPair pair = Fixture();
            auto* bytes = RecordBytes(pair.config);
            for (int i = 0; i < 40; ++i)
                bytes[random.bounded(int(sizeof pair.config))] = std::uint8_t(random.bounded(256));
            // All user numbers are emptied, so random bytes cannot produce a number that
            // programming refuses.
            for (auto& phone : pair.config.UserPhone)
                phone.Length = 0;  // numbers that programming refuses are another test
            const QString file = path(QStringLiteral("random.orv"));
            QVERIFY(SaveSettingsFile(pair.config, file, pair.users));
            Module module;
            const CliResult result = RunCli({"program", file, "--port", module.port(), "-q"});
            QCOMPARE(result.exitCode, 0);
            // The module must hold what the program produces from the saved file after opening,
            // compared over the first 1195 bytes of memory.
            QCOMPARE(module.simulator.memory().left(1195), EncodedImageBytes(StoredAfterOpening(pair.config)).left(1195));
        }
    }

    // A number without the international form is refused with status 2, and no byte reaches the
    // module.
    void programRefusesNumbersNotInternational()
    {
        SettingsPair pair = Fixture();
        TextToCounted(QStringLiteral("600100200"), pair.config.UserPhone[0]);
        const QString file = path(QStringLiteral("local-number.orv"));
        QVERIFY(SaveSettingsFile(pair.config, file, pair.users));
        Module module;
        const CliResult result = RunCli({"program", file, "--port", module.port()});
        QCOMPARE(result.exitCode, 2);
        QVERIFY(result.err.contains("numery użytkowników muszą być zapisane w formie międzynarodowej"));
        QCOMPARE(module.simulator.counters().bytesIn, 0);
    }

    // A user's number the module keeps cut is a difference from the file,
    // named with both values.
    void compareNamesANumberTheModuleHoldsCut()
    {
        // Every user gets the 15-character number "+48600100200123". The module is given the
        // stored form, and compare must show the file's value beside the module's
        // "+4860010020012", which is one character shorter.
        SettingsPair pair = Fixture();
        for (auto& phone : pair.config.UserPhone)
            TextToCounted(QStringLiteral("+48600100200123"), phone);
        const QString file = path(QStringLiteral("long-numbers.orv"));
        QVERIFY(SaveSettingsFile(pair.config, file, pair.users));
        Module module;
        module.simulator.setMemory(EncodedImageBytes(StoredAfterOpening(pair.config)));
        const CliResult result = RunCli({"compare", file, "--port", module.port()});
        QCOMPARE(result.err, QStringLiteral("Moduł różni się od pliku, różnice: 4.\n"));
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.out.contains("numery telefonów / Użytkownik 1, tel.  [users.1.phone]\n"
                                     "- +48600100200123\n+ +4860010020012\n"),
                 qPrintable(result.out));
    }

    // Programming refuses, before anything is sent, settings with a value the
    // module would not hold whole, naming the user and the number.
    void programRefusesAValueTheModuleWouldCut_data()
    {
        // Plain programming, verification with a backup first, and a series. In each case the
        // refusal must come before anything is sent, including the backup read.
        QTest::addColumn<QStringList>("options");
        QTest::newRow("program") << QStringList{};
        QTest::newRow("verified, with a copy first") << QStringList{"--verify", "--backup-dir", path("kopie-dlugie")};
        QTest::newRow("series") << QStringList{"--repeat", "-q"};
    }
    void programRefusesAValueTheModuleWouldCut()
    {
        QFETCH(QStringList, options);
        SettingsPair pair = Fixture();
        // Users 1 and 4 get 12-character numbers and are not named. Only index 2, shown as
        // "Użytkownik 3", holds the 15-character number.
        TextToCounted(QStringLiteral("+48600100200"), pair.config.UserPhone[0]);
        TextToCounted(QStringLiteral("+48600100200123"), pair.config.UserPhone[2]);
        TextToCounted(QStringLiteral("+48600100200"), pair.config.UserPhone[3]);
        const QString file = path(QStringLiteral("long-number.orv"));
        QVERIFY(SaveSettingsFile(pair.config, file, pair.users));
        Module module;
        // The "\n" on standard input answers the series prompt should it ever be shown. Stdout
        // must stay empty all the same.
        const CliResult result = RunCli(QStringList{"program", file, "--port", module.port()} + options, "\n");
        QCOMPARE(result.err, QStringLiteral("varnel-cli: %1: Nie zaprogramowano: moduł nie przechowałby w całości tych "
                                            "ustawień:\nUżytkownik 3, tel.: +48600100200123 (w module byłoby "
                                            "+4860010020012)\nNumer użytkownika może mieć najwyżej 12 znaków.\n")
                                 .arg(file));
        QCOMPARE(result.exitCode, 2);
        QCOMPARE(result.out, QString());
        QCOMPARE(module.simulator.counters().bytesIn, 0);
    }

    // The module holds defaults plus the text "stary". After programming there must be exactly one
    // .orv backup, whose path is printed first on stderr, and loading it must give back "stary"
    // and a record of 1228 bytes.
    void backupDirKeepsTheModuleBeforeProgramming()
    {
        Module module;
        TConfigRecord held{};
        SetConfigDefaults(held);
        TextToCounted(QStringLiteral("stary"), held.InputSmsText[7][1]);
        module.simulator.setMemory(EncodedImageBytes(held));
        const QString backups = path(QStringLiteral("kopie"));
        const CliResult result = RunCli({"program", path("fixture.orv"), "--port", module.port(), "--backup-dir", backups});
        QCOMPARE(result.exitCode, 0);
        const QStringList files = QDir(backups).entryList({"*.orv"}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(result.err.startsWith("Kopia zapasowa modułu: " + QDir(backups).filePath(files[0]) + "\n"));
        TConfigRecord copy{};
        TUserDirectory users{};
        LoadSettingsFile(QDir(backups).filePath(files[0]), copy, users);
        QCOMPARE(CountedToText(copy.InputSmsText[7][1]), QStringLiteral("stary"));
        QCOMPARE(BytesOf(TConfigRecord(copy)).size(), 1228);
    }

    void repeatProgramsASeries()
    {
        Module module;
        // Input "\nq\n": the first module is programmed, Enter programs a second, and "q" ends the
        // series. That gives two runs, two read-backs and two prompts.
        const CliResult result = RunCli({"program", path("fixture.orv"), "--port", module.port(), "--verify", "--repeat"},
                                        "\nq\n");
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(result.out, QStringLiteral("Zaprogramowane: 2, sprawdzone: 2, nieudane: 0.\n"));
        QCOMPARE(result.err.count("Podłącz następny moduł i naciśnij Enter (q kończy)."), 2);
        QCOMPARE(result.err.count("Weryfikacja: moduł zgodny."), 2);
        // Not a terminal: no progress bar, the window's lines only.
        QVERIFY(!result.err.contains("ramek"));
        QCOMPARE(module.simulator.counters().programmingRuns, 2);
        QCOMPARE(module.simulator.counters().readBacks, 2);
    }

    // The corrupted byte fails every verification. With input "\n", one Enter starts the second
    // module and the end of input stops the series, so two modules are programmed, none pass, and
    // the status is 1.
    void repeatCountsAFailedModule()
    {
        SimulatorOptions options;
        options.corruptAddress = 1190;
        Module module(options);
        const CliResult result = RunCli({"program", path("fixture.orv"), "--port", module.port(), "--verify", "--repeat", "-q"},
                                        "\n");
        QCOMPARE(result.exitCode, 1);
        QCOMPARE(result.out, QStringLiteral("Zaprogramowane: 2, sprawdzone: 0, nieudane: 2.\n"));
        // Quiet keeps the prompt: without it the program would wait without saying why.
        QCOMPARE(result.err, QStringLiteral("Podłącz następny moduł i naciśnij Enter (q kończy).\n").repeated(2));
    }

    // On a terminal the run shows a bar of frames sent out of 27, rewritten in place.
    void progressBarOnATerminal()
    {
        // script(1) runs the program on a pseudo-terminal: -q keeps script quiet, -e passes on the
        // program's exit code, -c gives the command, and /dev/null discards the typescript.
        const QString script = QStandardPaths::findExecutable(QStringLiteral("script"));
        if (script.isEmpty())
            QSKIP("no script(1) to give the program a terminal");
        Module module;
        QProcess process;
        const QString command = QStringLiteral("%1 program %2 --port %3").arg(QStringLiteral(VARNEL_CLI), path("fixture.orv"), module.port());
        process.start(script, {"-qec", command, "/dev/null"});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const QString shown = QString::fromUtf8(process.readAllStandardOutput());
        // The final state of the bar is 27 "#" marks and 27/27, each redraw starting with a
        // carriage return so it overwrites the line.
        QVERIFY2(shown.contains(QStringLiteral("\r%1: [###########################] 27/27 ramek").arg(module.port())),
                 qPrintable(shown));
        // On the terminal the newline after the bar arrives as "\r\n", so the result appears on a
        // new line below the bar.
        QVERIFY(shown.contains(QStringLiteral("ramek\r\nProgramowanie zakończone pomyślnie.")));
    }

    // A port that fails gets the same advice under the error as the window's
    // box gives; a missing or empty port name gets the advice to choose one.
    void portErrorsSayWhatToDo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        const QString file = path(QStringLiteral("fixture.orv"));
        // The same advice text is shared by every row where the port name is missing or empty.
        const QString choose = QStringLiteral("Nie wybrano portu. Wybierz port, do którego podłączony jest moduł: "
                                              "przejściówka USB pojawia się jako /dev/ttyUSB0 lub /dev/ttyACM0, a "
                                              "jej stała nazwa w /dev/serial/by-id/.\n");
        // A port that cannot be opened gives status 3, while a missing or empty name gives status
        // 2.
        QTest::newRow("read, no such port")
            << QStringList{"read", "-o", path("read.orv"), "--port", "/dev/varnel-no-such-port"} << 3
            << "varnel-cli: Unable to open com port (win error code: 2)\nNie ma portu /dev/varnel-no-such-port. "
               "Sprawdź, czy kabel jest podłączony; lista portów pokazuje porty dostępne teraz.\n";
        QTest::newRow("program, empty port")
            << QStringList{"program", file, "--port", ""} << 2
            << "varnel-cli: program: po opcji --port brak nazwy portu\n" + choose + "Pomoc: varnel-cli program --help\n";
        QTest::newRow("read, empty --port=") << QStringList{"read", "-o", path("read.orv"), "--port="} << 2
                                             << "varnel-cli: read: po opcji --port brak nazwy portu\n" + choose
                                                    + "Pomoc: varnel-cli read --help\n";
        QTest::newRow("compare, no --port") << QStringList{"compare", file} << 2
                                            << "varnel-cli: compare: brak opcji --port PORT\n" + choose
                                                   + "Pomoc: varnel-cli compare --help\n";
    }
    // The whole of stderr and the status are compared exactly; no module is started for these
    // rows.
    void portErrorsSayWhatToDo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, err);
        const CliResult result = RunCli(arguments);
        QCOMPARE(result.err, err);
        QCOMPARE(result.exitCode, status);
    }

    // Every device once, under its first name; names that lead nowhere left out.
    void portsListsTheExtraPortsOnce()
    {
        // VARNEL_EXTRA_PORTS lists the simulator's port twice, a symbolic link to it, and a device
        // that does not exist, all separated by colons.
        Module module;
        QTemporaryDir links;
        QVERIFY(links.isValid());
        const QString link = links.filePath(QStringLiteral("usb-module-if00-port0"));
        QVERIFY(QFile::link(module.port(), link));
        qputenv("VARNEL_EXTRA_PORTS", QStringLiteral("%1:%2:%1:/dev/varnel-no-such-port").arg(module.port(), link).toLocal8Bit());
        const CliResult result = RunCli({"ports"});
        // The variable is removed straight after the run, before any check can return early and
        // leave it set for later tests.
        qunsetenv("VARNEL_EXTRA_PORTS");
        QCOMPARE(result.exitCode, 0);
        const QStringList lines = result.out.split('\n');
        // Counting whole lines proves the port appears exactly once, while the link and the
        // missing device do not appear at all.
        QVERIFY2(lines.count(module.port()) == 1, qPrintable(result.out));
        QVERIFY2(!result.out.contains(link), qPrintable(result.out));
        QVERIFY2(!result.out.contains(QStringLiteral("varnel-no-such-port")), qPrintable(result.out));
    }
};

QTEST_GUILESS_MAIN(TestCliModule)
#include "tst_cli_module.moc"
