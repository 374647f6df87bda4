#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>
#include <QStringList>

// What became of each module of a series, in the words the window's table and
// the command line both use.
namespace SeriesWords {
inline QString Waiting() { return QStringLiteral("czeka"); }
inline QString Programmed() { return QStringLiteral("zaprogramowany"); }
inline QString Verified() { return QStringLiteral("sprawdzony"); }
inline QString Failed() { return QStringLiteral("błąd"); }
inline QString Skipped() { return QStringLiteral("pominięty"); }
// The check after programming: the module holds what was sent, or does not,
// or did not answer the read.
inline QString Matched() { return QStringLiteral("zgodny"); }
inline QString Differed() { return QStringLiteral("niezgodny"); }
inline QString NotRead() { return QStringLiteral("brak odpowiedzi"); }
// The line a series stopped by the user ends its log with, in the row that
// came next.
inline QString Stopped() { return QStringLiteral("seria przerwana przed tym wierszem"); }
// "błąd: " and the reason.
inline QString FailedBecause(const QString& reason) { return Failed() + QStringLiteral(": ") + reason; }
}  // namespace SeriesWords

// One line of a series' log.
struct SeriesLogEntry {
    int row = 0;
    QString label;
    QDateTime at;
    QString result;        // a word of SeriesWords, "błąd: ..." with its reason
    QString verification;  // Matched, Differed or NotRead; empty when not checked
    QString backup;        // the path of the copy taken before, or empty
};

// The log's header line, as its columns are named.
QStringList SeriesLogColumns();

// The log is a CSV file as the series' CSV came: its separator (a Polish
// spreadsheet's ";" or ","), UTF-8 with a byte-order mark, so that a
// spreadsheet on Windows opens it in columns and with Polish letters whole,
// lines ending in CR LF. A log that already holds lines keeps the separator
// of its header.

// Throws AppError when the log is a file the series reads (its CSV, the
// settings file): its lines would be appended to that file.
void RefuseLogOverInputs(const QString& logPath, const QStringList& inputs);

// Makes the log ready: the header is written when the file is new or empty.
// Throws AppError when the file cannot be written.
void StartSeriesLog(const QString& path, QChar separator);

// Appends the entry to the log, with the header first when the file is new or
// empty, on a line of its own also after a last line without a line break. The log is written anew, whole or not at all, so a failure leaves it
// as it was. Throws AppError when the file cannot be written.
void AppendSeriesLog(const QString& path, const SeriesLogEntry& entry, QChar separator);
