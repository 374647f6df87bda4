#pragma once

#include "SettingsComparison.h"
#include "SettingsPair.h"

#include <QByteArray>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

// A series of modules from one template: a CSV (SeriesCsv.h) whose header
// names settings by their catalog keys, with an optional first column "modul"
// that labels each module; each further row is one module, the template with
// that row's values. An empty cell keeps the template's value. Rows are
// numbered as the spreadsheet shows them: the header is row 1.
struct SeriesRow {
    int number = 0;
    QString label;
    QStringList values;  // one per key, as typed
};

struct SettingsSeries {
    QStringList keys;
    QList<SeriesRow> rows;
    QChar separator = u',';  // the CSV's, which its log uses too
};

// The name of the label column; "moduł" is taken too.
extern const QString SeriesLabelColumn;

// Reads the CSV: its header and rows. Throws AppError for a CSV that cannot be
// read, an empty file, an unknown, repeated or empty key in the header, or a
// row with more cells than the header (empty cells past the header's end are
// taken; the message names the row and its module). The values are checked by SeriesRowSettings.
SettingsSeries ReadSettingsSeries(const QByteArray& csv);

// A series is a spreadsheet of some hundred rows at most.
constexpr qint64 MaxSeriesBytes = 16 * 1024 * 1024;

// Reads and parses the CSV file of a series (ReadSettingsSeries). Throws
// AppError with the file's problem (missing, unreadable, larger than
// MaxSeriesBytes) or the CSV's.
SettingsSeries ReadSeriesFile(const QString& path);

// "wiersz 3 (Pompownia 2)", or "wiersz 3" without a label.
QString SeriesRowName(const SeriesRow& row);

// The template with the row's values written as the JSON import writes them.
// Throws AppError naming the row and the fault (the import's message; a value
// the window would not let a user type, such as a PIN "12", is one).
SettingsPair SeriesRowSettings(const SettingsPair& templatePair, const SettingsSeries& series, const SeriesRow& row);

// The row's values that make its settings differ from `settings`, as "key=value".
QStringList SeriesRowDifferences(const SettingsPair& settings, const SettingsSeries& series, const SeriesRow& row);
// The same as a person reads them: each setting named as the window names it
// (DifferencePlace: "Użytkownik 1, tel.") with the value it has in `settings`
// (valueA) and in the row's settings (valueB), in the header's order.
QList<SettingDifference> SeriesRowChanges(const SettingsPair& settings, const SettingsSeries& series,
                                          const SeriesRow& row);
