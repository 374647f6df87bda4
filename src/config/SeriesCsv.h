#pragma once

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// CSV as spreadsheets write it: fields separated by ";" (as a Polish
// spreadsheet writes them) or ",", whichever the first line holds more of
// outside quotes; a field in double quotes may hold the separator, line breaks
// and doubled quotes (""); lines end in CR LF or LF; the text is UTF-8, with
// or without a byte-order mark, or Windows-1250 when it is not UTF-8 (as an
// older spreadsheet saves it). Records whose fields are all empty are left
// out (blank lines, or a row of bare separators).
struct CsvRecord {
    int number = 0;  // the record's number as a spreadsheet shows its row: the first record is 1
    QStringList fields;
};

struct CsvTable {
    QChar separator = u',';
    QList<CsvRecord> records;
};

// Throws AppError for a quoted field that is never closed, naming its line.
CsvTable ReadCsv(const QByteArray& bytes);

// One record as CSV, UTF-8, ending in CR LF: a field holding the separator, a
// quote or a line break, or starting or ending with a blank, goes in quotes.
QByteArray CsvLine(const QStringList& fields, QChar separator = u',');
