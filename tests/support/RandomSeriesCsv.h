#pragma once

#include "SeriesCsv.h"
#include "SettingsSeries.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// A series CSV drawn from a seed, as spreadsheets write one: ";" or ","
// (a header of one cell has none, so ","), UTF-8 with or without its
// byte-order mark or Windows-1250, CR LF or LF, fields in quotes where they
// must be and now and then where they need not, a label column ("modul",
// "moduł") or none, one to four keys of settings with values the window takes,
// blank lines, rows with their last cells left out, empty cells past the
// header (a few, or a very long row of them), a row repeated; and, by the
// seed, one fault: a value the window refuses in one row, a cell past the
// header, an unknown or a repeated key, a quote never closed, a damaged
// byte, or no rows. The same seed draws the same file.

enum class CsvFault {
    None,
    BadValue,     // a value the window refuses, in one row
    ExtraCell,    // a row with a cell past the header
    UnknownKey,   // in the header
    RepeatedKey,  // in the header
    OpenQuote,    // the last field opens a quote that never closes
    DamagedByte,  // a byte no spreadsheet writes, somewhere in a value
    NoRows,       // the header alone
};

enum class Encoding {
    Utf8,
    Utf8WithMark,
    Win1250,
};

// A series CSV as drawn, with what it means.
struct DrawnCsv {
    Encoding encoding = Encoding::Utf8;
    QChar separator = u';';
    QString lineEnd;
    QString labelColumn;  // "modul", "moduł" or none
    QStringList keys;
    QList<SeriesRow> rows;  // as written: number, label, one value per key
    CsvFault fault = CsvFault::None;
    // What the box must begin with, after the file's path, for a CSV with a fault.
    QString refusal;
    QString badKey;  // the key of a refused value
    QByteArray bytes;
};

// The fault's name, for a test row.
QString FaultName(CsvFault fault);

DrawnCsv DrawCsv(quint32 seed);

// count random decimal digits.
QString RandomDigits(QRandomGenerator& r, int count);

// Bytes as a C string would write them, line by line, for a test's report.
QString EscapedBytes(const QByteArray& bytes);

// A series' log after `ends` modules ended, checked as a whole: the log that
// was there before (`prior`, empty for none) stands at its start unchanged,
// the log is UTF-8 with its mark, reads as CSV with the series' separator (or
// the one it began with) and the log's header, and holds one line more per
// end. On success `table` holds it and `earlier` the lines it held before;
// otherwise the fault in words.
QString CheckSeriesLogWhole(const QByteArray& bytes, const QByteArray& prior, QChar separator, qsizetype ends,
                            CsvTable& table, qsizetype& earlier);
