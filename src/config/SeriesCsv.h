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

// One record as CSV, UTF-8, ending in CR LF: a field holding ";" or "," (either
// may be taken for the separator when the text is read again), a quote or a
// line break, starting or ending with a blank, or starting with a byte-order
// mark, goes in quotes.
QByteArray CsvLine(const QStringList& fields, QChar separator = u',');

// The byte-order mark of UTF-8, which spreadsheets on Windows need to take a
// CSV file for UTF-8 and not for the system's code page.
inline constexpr char Utf8ByteOrderMark[] = "\xEF\xBB\xBF";
