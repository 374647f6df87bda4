/*
 * Programs one module per row of a CSV series, all from one template, with the user pacing each
 * module on standard input. RunSeries checks the command line, the template, the whole CSV and the
 * log path before opening the link, so a fault in any of them programs nothing. Then it loops,
 * asking NextAnswer for each row. The answer programs the row, skips it, repeats the last
 * programmed row or stops. SeriesRun keeps each row's state and result and writes the log. Its
 * summary, together with the logFailed flag that its signal sets, decides the exit status.
 */
#include "SeriesProgram.h"

#include "AppError.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliLink.h"
#include "SeriesCheck.h"
#include "SeriesLog.h"
#include "SeriesRun.h"
#include "SettingsSeries.h"

#include "CliOutput.h"

namespace {

// The user's choice for the row that waits: program it, skip it, program the previous row again,
// or end the series.
enum class Answer {
    Program,
    Skip,
    RepeatLast,
    Stop,
};

// Names the row that comes next and waits for its module: Enter, "s", "r",
// "q" or the end of the input. Asked even with -q: the series waits for it.
// Without a next row (`row` null) the series is done but its last module
// failed: "r" programs it again, Enter, "q" or the end of the input end.
Answer NextAnswer(const SeriesRow* row, const SeriesRow& last)
{
    // An unknown answer is reported and the prompt repeats until a known answer or the end of the
    // input.
    for (;;) {
        if (row)
            PrintError(QStringLiteral("Następny: %1. Podłącz moduł i naciśnij Enter (s pomija wiersz, r powtarza "
                                      "poprzedni, q kończy).\n")
                           .arg(SeriesRowName(*row)));
        else
            PrintError(QStringLiteral("Koniec serii, ale %1 nie udał się. Podłącz moduł i naciśnij r, aby go "
                                      "powtórzyć (Enter lub q kończy).\n")
                           .arg(SeriesRowName(last)));
        QString line;
        // Running out of input counts as "q", so input from a pipe that ends stops the series
        // instead of prompting forever.
        if (!ReadAnswerLine(line))
            return Answer::Stop;
        const QString answer = line.trimmed().toLower();
        if (answer.isEmpty())
            return row ? Answer::Program : Answer::Stop;
        // With no next row "s" is not accepted and falls through to the unknown-answer message.
        if (answer == QLatin1String("s") && row)
            return Answer::Skip;
        // Returned even before any row was programmed; RunSeries catches that case and prompts
        // again.
        if (answer == QLatin1String("r"))
            return Answer::RepeatLast;
        if (answer == QLatin1String("q"))
            return Answer::Stop;
        PrintError(QStringLiteral("Nieznana odpowiedź \"%1\".\n").arg(answer));
    }
}

}  // namespace

int RunSeries(const CliArguments& args, const QString& templatePath)
{
    // Reaching this without --series is refused with a message about --log, the option that needs
    // --series.
    if (!args.isSet(QStringLiteral("--series")))
        throw CliError(QStringLiteral("program: --log tylko razem z --series SERIA.csv\nPomoc: varnel-cli program --help"));
    if (args.isSet(QStringLiteral("--repeat")))
        throw CliError(QStringLiteral("program: --repeat nie łączy się z --series\nPomoc: varnel-cli program --help"));
    const SettingsPair templatePair = ReadSettings(templatePath);
    const QString csvPath = args.value(QStringLiteral("--series"));
    SettingsSeries series;
    // A reading error from the CSV is passed on as a CliError that names the CSV's path.
    try {
        series = ReadSeriesFile(csvPath);
    } catch (const AppError& error) {
        throw CliError(error.message(), csvPath);
    }
    if (series.rows.isEmpty())
        throw CliError(QStringLiteral("brak wierszy z modułami pod nagłówkiem."), csvPath);
    // The faults of every row are gathered and reported together.
    const QStringList faults = CheckSettingsSeries(templatePair, series);
    if (!faults.isEmpty())
        throw CliError(faults.join(u'\n') + QStringLiteral("\nŻaden moduł nie został zaprogramowany."), csvPath);

    try {
        RefuseLogOverInputs(args.value(QStringLiteral("--log")), {csvPath, templatePath});
    } catch (const AppError& error) {
        throw CliError(error.message());
    }

    const bool quiet = args.isSet(QStringLiteral("-q"));
    // The port is opened only after every input has passed its checks.
    CliLink link(args.value(QStringLiteral("--port")), quiet);
    SeriesRun run(link.line(), series);
    run.setLogPath(args.value(QStringLiteral("--log")));
    try {
        run.startLog();
    } catch (const AppError& error) {
        throw CliError(error.message());
    }
    bool logFailed = false;
    QObject::connect(&run, &SeriesRun::logFailed, [&](const QString& message) {
        PrintError(QStringLiteral("varnel-cli: %1\n").arg(ErrorBoxText(message)));
        logFailed = true;
    });

    ProgrammingSequence::Plan plan;
    plan.verify = args.isSet(QStringLiteral("--verify"));
    plan.backupFolder = args.value(QStringLiteral("--backup-dir"));

    // `next` is the row to be asked for next; `last` is the row programmed most recently, or -1
    // before any.
    qsizetype next = 0;
    qsizetype last = -1;
    for (;;) {
        // For example, with 3 rows, once row 2 is programmed `next` becomes 3 and the loop goes on
        // only if row 2 failed, asking with no next row.
        const bool done = next >= run.rowCount();
        // Past the last row the series waits only for a failed last module.
        if (done && (last < 0 || run.rowState(last) != SeriesRun::RowState::Failed))
            break;
        // Row 0 serves only as a placeholder while `last` is -1; the done prompt that reads it is
        // never reached then, because the loop breaks first.
        const SeriesRow& lastRow = series.rows.at(last < 0 ? 0 : last);
        const Answer answer = NextAnswer(done ? nullptr : &series.rows.at(next), lastRow);
        if (answer == Answer::Stop) {
            // The log tells that the rest was not reached.
            if (!done)
                run.stopBefore(next);
            break;
        }
        // Nothing has moved on: the same row is asked for again.
        if (answer == Answer::RepeatLast && last < 0) {
            PrintError(QStringLiteral("Żaden wiersz nie był jeszcze programowany.\n"));
            continue;
        }
        const qsizetype index = answer == Answer::RepeatLast ? last : next;
        if (answer == Answer::Skip) {
            run.skipRow(index);
        } else {
            // Every row was checked before the first module: the template does not change.
            if (run.programRow(index, templatePair, plan))
                link.WaitForProgramming();
            last = index;
        }
        if (!quiet)
            PrintError(SeriesRowName(series.rows.at(index)) + QStringLiteral(": ") + ErrorBoxText(run.rowResult(index)) + u'\n');
        // A repeat leaves `next` where it was: after programming row 0 and answering "r", row 1 is
        // still the one asked for next.
        if (answer != Answer::RepeatLast)
            ++next;
    }

    const SeriesRun::Summary summary = run.summary();
    PrintOut(summary.text(true) + u'\n');
    // A series that had any failed or skipped row, or any failed log write, ends with ExitDiffer.
    return summary.failed == 0 && summary.skipped == 0 && !logFailed ? ExitSuccess : ExitDiffer;
}
