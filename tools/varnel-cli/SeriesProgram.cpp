/*
 * Programs a series of modules from a template settings file and a CSV of per-row values. The CSV
 * is read and checked in full first, the log is started if asked for, and then a single link
 * programs row after row as the operator answers each prompt. Each row keeps only its latest
 * result, so the closing counts and exit code describe the rows, not the attempts. A failed final
 * row keeps the loop open until it is repeated successfully or the operator ends.
 */
#include "SeriesProgram.h"

#include "AppError.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliLink.h"
#include "ProgramModule.h"
#include "SeriesCheck.h"
#include "SeriesLog.h"
#include "SettingsModel.h"
#include "SettingsSeries.h"

#include <QDateTime>

#include <iostream>
#include <string>

namespace {

// A series is a spreadsheet of some hundred rows at most.
constexpr qint64 MaxSeriesBytes = 16 * 1024 * 1024;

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
    // Loops until it gets a known answer; an unknown one is reported and the prompt repeats.
    // Answers are trimmed and lower-cased, so "S" skips. "s" is accepted only while a row comes
    // next; at the end prompt it counts as unknown. The line is read from std::cin.
    for (;;) {
        if (row)
            PrintError(QStringLiteral("Następny: %1. Podłącz moduł i naciśnij Enter (s pomija wiersz, r powtarza "
                                      "poprzedni, q kończy).\n")
                           .arg(SeriesRowName(*row)));
        else
            PrintError(QStringLiteral("Koniec serii, ale %1 nie udał się. Podłącz moduł i naciśnij r, aby go "
                                      "powtórzyć (Enter lub q kończy).\n")
                           .arg(SeriesRowName(last)));
        std::string line;
        // The end of the input stops the series, like q.
        if (!std::getline(std::cin, line))
            return Answer::Stop;
        const QString answer = QString::fromStdString(line).trimmed().toLower();
        if (answer.isEmpty())
            return row ? Answer::Program : Answer::Stop;
        if (answer == QLatin1String("s") && row)
            return Answer::Skip;
        if (answer == QLatin1String("r"))
            return Answer::RepeatLast;
        if (answer == QLatin1String("q"))
            return Answer::Stop;
        PrintError(QStringLiteral("Nieznana odpowiedź \"%1\".\n").arg(answer));
    }
}

// One row: the template with its values, sent as a single "program" of those
// settings would send them.
SeriesLogEntry ProgramRow(CliLink& link, const SettingsPair& templatePair, const SettingsSeries& series,
                          const SeriesRow& row, const ProgramOptions& options)
{
    // Each row gets its settings, stored record and a fresh tally. That tally is thrown away
    // because the series counts from the row results instead.
    const SettingsPair pair = SeriesRowSettings(templatePair, series, row);
    Tally tally;
    return SeriesLogEntryOf(row, ProgramOne(link, pair, StoredAfterOpening(pair.config), options, tally));
}

// Programmed and Verified are the only results that count as success; an empty (unreached) or
// Skipped result does not.
bool Succeeded(const QString& result)
{
    return result == SeriesWords::Programmed() || result == SeriesWords::Verified();
}

}  // namespace

int RunSeries(const CliArguments& args, const QString& templatePath)
{
    // A run with --log but without --series arrives here through RunProgram, so that case is
    // refused here. --repeat is refused because the series has its own prompt.
    if (!args.isSet(QStringLiteral("--series")))
        throw CliError(QStringLiteral("program: --log tylko razem z --series SERIA.csv\nPomoc: varnel-cli program --help"));
    if (args.isSet(QStringLiteral("--repeat")))
        throw CliError(QStringLiteral("program: --repeat nie łączy się z --series\nPomoc: varnel-cli program --help"));
    // All reading and checking happens before the log and the link exist, so a bad template, CSV
    // or value ends with no module touched.
    const SettingsPair templatePair = ReadSettings(templatePath);
    const QString csvPath = args.value(QStringLiteral("--series"));
    SettingsSeries series;
    try {
        series = ReadSettingsSeries(ReadWholeFile(csvPath, MaxSeriesBytes));
    } catch (const AppError& error) {
        throw CliError(error.message(), csvPath);
    }
    if (series.rows.isEmpty())
        throw CliError(QStringLiteral("brak wierszy z modułami pod nagłówkiem."), csvPath);
    const QStringList faults = CheckSettingsSeries(templatePair, series);
    if (!faults.isEmpty())
        throw CliError(faults.join(u'\n') + QStringLiteral("\nŻaden moduł nie został zaprogramowany."), csvPath);
    const QString logPath = args.value(QStringLiteral("--log"));
    if (!logPath.isEmpty()) {
        try {
            // Started before the link, so a log that cannot be created stops the run first. Later
            // append failures only warn and turn the exit code into ExitDiffer.
            StartSeriesLog(logPath, series.separator);
        } catch (const AppError& error) {
            throw CliError(error.message());
        }
    }

    ProgramOptions options;
    options.verify = args.isSet(QStringLiteral("--verify"));
    options.backupDir = args.value(QStringLiteral("--backup-dir"));
    const bool quiet = args.isSet(QStringLiteral("-q"));
    CliLink link(args.value(QStringLiteral("--port")), quiet);

    // The last result of each row; empty for a row not reached.
    QStringList results(series.rows.size());
    bool logFailed = false;
    // next is the row to offer; last is the index of the last programmed row, or -1 before any.
    // RepeatLast programs last again without moving next.
    qsizetype next = 0;
    qsizetype last = -1;
    auto appendToLog = [&](const SeriesLogEntry& entry) {
        if (logPath.isEmpty())
            return;
        try {
            AppendSeriesLog(logPath, entry, series.separator);
        } catch (const AppError& error) {
            PrintError(QStringLiteral("varnel-cli: %1\n").arg(ErrorBoxText(error.message())));
            logFailed = true;
        }
    };
    // The loop ends once every row is past and either none was programmed or the last programmed
    // one succeeded. E.g. three rows each answered with Enter, row 2 failing: next becomes 3 and
    // results[2] is a failure, so the end prompt asks for r.
    for (;;) {
        const bool done = next >= series.rows.size();
        // Past the last row the series waits only for a failed last module.
        if (done && (last < 0 || Succeeded(results.at(last))))
            break;
        // When last is -1, index 0 is passed, but NextAnswer reads it only when row is null. That
        // cannot happen then, because done with last < 0 has already left the loop.
        const SeriesRow& lastRow = series.rows.at(last < 0 ? 0 : last);
        const Answer answer = NextAnswer(done ? nullptr : &series.rows.at(next), lastRow);
        // Stopping before the end logs the next row as Stopped. Its result stays empty, so it
        // counts as skipped; stopping at the end prompt logs nothing.
        if (answer == Answer::Stop) {
            // The log tells that the rest was not reached.
            if (!done) {
                const SeriesRow& row = series.rows.at(next);
                appendToLog({row.number, row.label, QDateTime::currentDateTime(), SeriesWords::Stopped(), {}, {}});
            }
            break;
        }
        // r before any row was programmed only asks again.
        if (answer == Answer::RepeatLast && last < 0) {
            PrintError(QStringLiteral("Żaden wiersz nie był jeszcze programowany.\n"));
            continue;
        }
        const qsizetype index = answer == Answer::RepeatLast ? last : next;
        const SeriesRow& row = series.rows.at(index);
        SeriesLogEntry entry;
        // A skip touches neither the link nor last, so a later r still repeats the last programmed
        // row.
        if (answer == Answer::Skip) {
            entry.row = row.number;
            entry.label = row.label;
            entry.at = QDateTime::currentDateTime();
            entry.result = SeriesWords::Skipped();
        } else {
            entry = ProgramRow(link, templatePair, series, row, options);
            last = index;
        }
        // Overwrites the row's earlier result, so a repeat that succeeds removes the failure from
        // the counts.
        results[index] = entry.result;
        if (!quiet)
            PrintError(SeriesRowName(row) + QStringLiteral(": ") + ErrorBoxText(entry.result) + u'\n');
        appendToLog(entry);
        if (answer != Answer::RepeatLast)
            ++next;
    }

    // Counts over the final per-row results. E.g. three rows with Verified, Skipped and one
    // unreached give programmed 1, verified 1, failed 0, skipped 2, since an empty result counts
    // as skipped.
    int programmed = 0;
    int verified = 0;
    int failed = 0;
    int skipped = 0;
    for (const QString& result : results) {
        programmed += Succeeded(result);
        verified += result == SeriesWords::Verified();
        // Failure is matched by prefix, so a Failed result followed by more text still counts.
        failed += result.startsWith(SeriesWords::Failed());
        skipped += result.isEmpty() || result == SeriesWords::Skipped();
    }
    PrintOut(QStringLiteral("Zaprogramowane: %1, sprawdzone: %2, nieudane: %3, pominięte: %4.\n")
                 .arg(programmed)
                 .arg(verified)
                 .arg(failed)
                 .arg(skipped));
    // Success needs no failed row, no skipped or unreached row, and every log append to have
    // worked. Anything else gives ExitDiffer rather than an error code.
    return failed == 0 && skipped == 0 && !logFailed ? ExitSuccess : ExitDiffer;
}
