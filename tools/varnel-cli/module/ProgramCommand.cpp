// varnel-cli program: programs a module, or a series of modules, from a file.
#include "CliArguments.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliLink.h"
#include "CliModuleRuns.h"
#include "ProgramModule.h"
#include "ProgrammingCheck.h"
#include "SeriesProgram.h"
#include "SettingsModel.h"

#include "CliOutput.h"

// One module: its copy first when asked, the run, then its check when asked.
ProgrammingOutcome ProgramOne(CliLink& link, const SettingsPair& file, const TConfigRecord& stored,
                              const ProgramOptions& options, Tally& tally)
{
    ProgrammingSequence::Plan plan;
    plan.backupFolder = options.backupDir;
    plan.verify = options.verify;
    plan.users = file.users;
    const ProgrammingOutcome outcome = link.ProgramModule(plan, stored);
    if (!outcome.backup.isEmpty())
        tally.lastBackup = outcome.backup;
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
    PrintError(QStringLiteral("Podłącz następny moduł i naciśnij Enter (q kończy).\n"));
    QString line;
    if (!ReadAnswerLine(line))
        return false;
    const QString answer = line.trimmed();
    return answer.compare(QLatin1String("q"), Qt::CaseInsensitive) != 0;
}

int RunProgram(const QStringList& arguments)
{
    const CliArguments args = CliArguments::Parse(
        QStringLiteral("program"), arguments,
        {PortOption(),
         {{QStringLiteral("--verify")}, false},
         {{QStringLiteral("--backup-dir")}, true},
         {{QStringLiteral("--repeat")}, false},
         {{QStringLiteral("--series")}, true},
         {{QStringLiteral("--log")}, true},
         {{QStringLiteral("-q"), QStringLiteral("--quiet")}, false}},
        1, 1);
    const QString port = PortArgument(args, QStringLiteral("program"));
    const QString path = args.files.first();
    if (args.isSet(QStringLiteral("--series")) || args.isSet(QStringLiteral("--log")))
        return RunSeries(args, path);
    const SettingsPair file = ReadSettings(path);
    // What "programuj" sends after the file was opened in a window just started.
    const TConfigRecord stored = StoredAfterOpening(file.config);
    if (const ProgrammingCheck check = CheckBeforeProgramming(stored, file.users); !check.passed())
        throw CliError(check.message(), path);

    ProgramOptions options;
    options.verify = args.isSet(QStringLiteral("--verify"));
    options.backupDir = args.value(QStringLiteral("--backup-dir"));
    const bool repeat = args.isSet(QStringLiteral("--repeat"));
    const bool quiet = args.isSet(QStringLiteral("-q"));

    CliLink link(port, quiet);
    Tally tally;
    do {
        ProgramOne(link, file, stored, options, tally);
    } while (repeat && NextModuleWanted());
    if (repeat)
        PrintOut(QStringLiteral("Zaprogramowane: %1, sprawdzone: %2, nieudane: %3.\n")
                     .arg(tally.programmed)
                     .arg(tally.verified)
                     .arg(tally.failed));
    return tally.status;
}

}  // namespace

int RunProgramCommand(const QStringList& arguments)
{
    return RunProgram(arguments);
}
