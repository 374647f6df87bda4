// varnel-cli program: programs a module, or a series of modules, from a file.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliLink.h"
#include "ProgramModule.h"
#include "ProgrammingCheck.h"
#include "SeriesProgram.h"
#include "SettingsModel.h"

#include "CliOutput.h"

// One module: its copy first when asked, the run, then its check when asked.
ProgrammingOutcome ProgramOne(CliLink& link, const SettingsPair& file, const TConfigRecord& stored,
                              const ProgramOptions& options, Tally& tally)
{
    // Builds the plan from the options and the file's users and hands it to the link together with
    // the stored record. The link makes the backup, programs and checks. The tally is then updated
    // from the outcome: a non-empty backup path replaces lastBackup, and a programmed module adds
    // to programmed. Verified adds to verified, Differed fails with ExitDiffer, and the three
    // endings without a finished module or backup fail with ExitNoModule. The outcome is also
    // returned for callers that log it.
    ProgrammingSequence::Plan plan;
    plan.backupFolder = options.backupDir;
    plan.verify = options.verify;
    plan.users = file.users;
    const ProgrammingOutcome outcome = link.ProgramModule(plan, stored);
    // An empty path means no backup was written; the latest non-empty one is kept across the
    // modules of a repeated run.
    if (!outcome.backup.isEmpty())
        tally.lastBackup = outcome.backup;
    // Counted apart from the switch below, so one module can be counted both as programmed and as
    // failed.
    if (outcome.programmed())
        ++tally.programmed;
    switch (outcome.ending) {
    case ProgrammingOutcome::Ending::Programmed:
        break;
    case ProgrammingOutcome::Ending::Verified:
        ++tally.verified;
        break;
    case ProgrammingOutcome::Ending::Differed:
        tally.fail(ExitDiffer);
        break;
    case ProgrammingOutcome::Ending::NotVerified:
    case ProgrammingOutcome::Ending::NotProgrammed:
    case ProgrammingOutcome::Ending::NoBackup:
        tally.fail(ExitNoModule);
        break;
    }
    return outcome;
}

namespace {

// Waits for the next module: Enter goes on, "q" (or the end of the input) stops.
// The prompt is written also under -q: without it the program would wait
// without saying why.
bool NextModuleWanted()
{
    // Any answer but q, including an empty line, asks for another module. Only q or the end of the
    // input stops.
    PrintError(QStringLiteral("Podłącz następny moduł i naciśnij Enter (q kończy).\n"));
    QString line;
    if (!ReadAnswerLine(line))
        return false;
    const QString answer = line.trimmed();
    // Trimmed and compared without case, so " Q " stops too.
    return answer.compare(QLatin1String("q"), Qt::CaseInsensitive) != 0;
}

int RunProgram(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("program"), arguments,
        {{{QStringLiteral("--port"), QStringLiteral("-p")}, true},
         {{QStringLiteral("--verify")}, false},
         {{QStringLiteral("--backup-dir")}, true},
         {{QStringLiteral("--repeat")}, false},
         {{QStringLiteral("--series")}, true},
         {{QStringLiteral("--log")}, true},
         {{QStringLiteral("-q"), QStringLiteral("--quiet")}, false}},
        1, 1);
    // --series, or --log on its own, hands the whole run to RunSeries with the file as template,
    // and RunSeries rejects --log without --series. The single-file path below is never reached
    // then.
    const QString port = PortArgument(args, QStringLiteral("program"));
    const QString path = args.files.first();
    if (args.isSet(QStringLiteral("--series")) || args.isSet(QStringLiteral("--log")))
        return RunSeries(args, path);
    const SettingsPair file = ReadSettings(path);
    // What "programuj" sends after the file was opened in a window just started.
    const TConfigRecord stored = StoredAfterOpening(file.config);
    // The check runs once, before the link is created, so settings the module could not hold end
    // in a CliError naming the file.
    if (const ProgrammingCheck check = CheckBeforeProgramming(stored, file.users); !check.passed())
        throw CliError(check.message(), path);

    ProgramOptions options;
    options.verify = args.isSet(QStringLiteral("--verify"));
    options.backupDir = args.value(QStringLiteral("--backup-dir"));
    const bool repeat = args.isSet(QStringLiteral("--repeat"));
    const bool quiet = args.isSet(QStringLiteral("-q"));

    // One link serves every module of a --repeat run.
    CliLink link(port, quiet);
    Tally tally;
    // The first module is programmed without a prompt; the prompt comes after each module, and
    // only with --repeat.
    do {
        ProgramOne(link, file, stored, options, tally);
    } while (repeat && NextModuleWanted());
    // The summary is printed only for --repeat; a single run prints no counts.
    if (repeat)
        PrintOut(QStringLiteral("Zaprogramowane: %1, sprawdzone: %2, nieudane: %3.\n")
                     .arg(tally.programmed)
                     .arg(tally.verified)
                     .arg(tally.failed));
    // The status comes only from the tally's fail calls in ProgramOne. The outcomes ProgramOne
    // returns are not used here.
    return tally.status;
}

}  // namespace

// The help's codes for differences and for an unreachable module or failed backup match the fail
// calls in ProgramOne.
CliCommand ProgramCommand()
{
    return {QStringLiteral("program"), QStringLiteral("programowanie modułu (lub serii modułów) z pliku"),
            QStringLiteral("Użycie: varnel-cli program PLIK.orv --port PORT [--verify] [--backup-dir FOLDER]\n"
                           "                           [--repeat] [-q]\n"
                           "       varnel-cli program WZÓR.orv --series SERIA.csv --port PORT [--verify]\n"
                           "                           [--backup-dir FOLDER] [--log WYNIK.csv]\n"
                           "Programuje moduł dokładnie tym, co wysłałby przycisk \"programuj\" po\n"
                           "otwarciu pliku w oknie programu.\n"
                           "\n"
                           "  --port PORT          port szeregowy modułu (zob. varnel-cli ports)\n"
                           "  --verify             po programowaniu odczytuje moduł i porównuje go\n"
                           "                       z tym, co wysłano\n"
                           "  --backup-dir FOLDER  przed programowaniem zapisuje kopię modułu w\n"
                           "                       folderze (najnowsze 200 kopii); gdy odczyt się\n"
                           "                       nie uda, moduł nie jest programowany\n"
                           "  --repeat             seria modułów: po każdym czeka na następny (Enter\n"
                           "                       dalej, q kończy), na końcu wypisuje liczbę\n"
                           "                       zaprogramowanych, sprawdzonych i nieudanych\n"
                           "  --series SERIA.csv   seria modułów z wzoru: nagłówek pliku CSV to klucze\n"
                           "                       ustawień (pierwsza kolumna \"modul\" może nazywać\n"
                           "                       moduł), każdy wiersz to jeden moduł z wartościami\n"
                           "                       tego wiersza; pusta komórka zostawia wartość wzoru.\n"
                           "                       Wszystkie wiersze są sprawdzane przed pierwszym\n"
                           "                       modułem; przed każdym: Enter programuje, s pomija\n"
                           "                       wiersz, r powtarza poprzedni (po nieudanym\n"
                           "                       ostatnim także na końcu serii), q kończy\n"
                           "  --log WYNIK.csv      z --series: dopisuje wynik każdego modułu (wiersz,\n"
                           "                       moduł, czas, wynik, weryfikacja, kopia), z\n"
                           "                       separatorem pliku CSV, w UTF-8 ze znacznikiem BOM\n"
                           "  -q                   bez komunikatów i paska postępu; błędy i prośba o\n"
                           "                       następny moduł zawsze\n"
                           "\n"
                           "Ustawień, których moduł nie przechowałby w całości (np. numeru\n"
                           "użytkownika dłuższego niż 12 znaków), nie wysyła.\n"
                           "\n"
                           "Kod wyjścia: 0 zaprogramowano (i sprawdzono), 1 sprawdzenie wykazało\n"
                           "różnice, 2 błąd argumentów lub pliku albo ustawienia, których moduł\n"
                           "nie przechowałby w całości, 3 moduł nie odpowiada, port\n"
                           "zawiódł albo nie udała się kopia przed programowaniem. Z --series:\n"
                           "0 każdy wiersz zaprogramowany (i sprawdzony), 1 jakiś wiersz nieudany\n"
                           "albo pominięty, 2 błąd argumentów, wzoru lub pliku CSV.\n"),
            RunProgram};
}
