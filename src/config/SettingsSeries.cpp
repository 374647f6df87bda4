/*
 * Parses a series CSV into keys and rows and turns each row into a settings pair by assigning its
 * non-empty cells over a template. It also lists what each row changes. ReadSeriesFile limits the
 * file's size and hands the bytes to ReadSettingsSeries. SeriesRowSettings prefixes assignment
 * errors with the row's name. The two difference functions rebuild the row's pair and compare each
 * keyed setting's bytes with the given settings.
 */
#include "SettingsSeries.h"

#include "AppError.h"
#include "FileProblems.h"
#include "PolishPlural.h"
#include "SeriesCsv.h"
#include "SettingAssignment.h"
#include "SettingsCatalog.h"
#include "SettingsDescription.h"

#include <QFile>

const QString SeriesLabelColumn = QStringLiteral("modul");

namespace {

bool IsLabelColumn(const QString& name)
{
    // Both spellings of the label column are matched without regard to case.
    return name.compare(SeriesLabelColumn, Qt::CaseInsensitive) == 0 || name.compare(QStringLiteral("moduł"), Qt::CaseInsensitive) == 0;
}

}  // namespace

SettingsSeries ReadSettingsSeries(const QByteArray& csv)
{
    const CsvTable table = ReadCsv(csv);
    if (table.records.isEmpty())
        throw AppError(QStringLiteral("Plik nie zawiera nagłówka z kluczami ustawień."));
    const CsvRecord& header = table.records.first();
    QStringList names;
    for (const QString& name : header.fields)
        names << name.trimmed();
    // Empty cells at the header's end, as a spreadsheet may leave them.
    while (names.size() > 1 && names.last().isEmpty())
        names.removeLast();
    // The label column is recognized only in first position.
    const bool labelled = IsLabelColumn(names.first());
    SettingsSeries series;
    series.separator = table.separator;
    // Column numbers in messages count from 1 and include the label column.
    for (qsizetype column = labelled ? 1 : 0; column < names.size(); ++column) {
        const QString& key = names.at(column);
        const QString where = QStringLiteral("Nagłówek, kolumna %1: ").arg(column + 1);
        if (key.isEmpty())
            throw AppError(where + QStringLiteral("brak klucza."));
        if (!FindSetting(key))
            throw AppError(where + QStringLiteral("Nieznany klucz \"%1\".").arg(key));
        if (series.keys.contains(key))
            throw AppError(where + QStringLiteral("klucz \"%1\" powtórzony.").arg(key));
        series.keys << key;
    }
    // The count includes the label column, as the cells of each row do.
    const qsizetype columns = names.size();
    for (qsizetype r = 1; r < table.records.size(); ++r) {
        const CsvRecord& record = table.records.at(r);
        QStringList cells = record.fields;
        // Empty cells past the header's end are dropped, so a row "a,b,," under a two-column
        // header is taken. A non-empty extra cell throws.
        while (cells.size() > columns && cells.last().isEmpty())
            cells.removeLast();
        SeriesRow row;
        row.number = record.number;
        // The label is read before the size check so that the error message can name the module.
        if (labelled)
            row.label = cells.value(0).trimmed();
        if (cells.size() > columns)
            throw AppError(QStringLiteral("%1: %2, a nagłówek ma %3.")
                               .arg(SeriesRowName(row),
                                    CountedNoun(cells.size(), QStringLiteral("pole"), QStringLiteral("pola"),
                                                QStringLiteral("pól")),
                                    CountedNoun(columns, QStringLiteral("kolumnę"), QStringLiteral("kolumny"),
                                                QStringLiteral("kolumn"))));
        // Short rows are padded with empty cells, which keep the template's values.
        while (cells.size() < columns)
            cells << QString();
        // The label is dropped so that values[k] lines up with keys[k].
        if (labelled)
            cells.removeFirst();
        row.values = cells;
        series.rows << row;
    }
    return series;
}

QString SeriesRowName(const SeriesRow& row)
{
    if (row.label.isEmpty())
        return QStringLiteral("wiersz %1").arg(row.number);
    return QStringLiteral("wiersz %1 (%2)").arg(row.number).arg(row.label);
}

SettingsPair SeriesRowSettings(const SettingsPair& templatePair, const SettingsSeries& series, const SeriesRow& row)
{
    // value(k) gives an empty string past the end, so a missing cell also keeps the template's
    // value.
    SettingsPair pair = templatePair;
    try {
        for (qsizetype k = 0; k < series.keys.size(); ++k) {
            const QString& value = row.values.value(k);
            if (!value.isEmpty())
                AssignSetting(pair, templatePair, series.keys.at(k), value);
        }
    } catch (const AppError& error) {
        // The message becomes e.g. "wiersz 3: " followed by the assignment's message.
        throw AppError(SeriesRowName(row) + QStringLiteral(": ") + error.message());
    }
    return pair;
}

QStringList SeriesRowDifferences(const SettingsPair& settings, const SettingsSeries& series, const SeriesRow& row)
{
    QStringList differences;
    // Throws as SeriesRowSettings does.
    const SettingsPair pair = SeriesRowSettings(settings, series, row);
    for (qsizetype k = 0; k < series.keys.size(); ++k) {
        const QString& value = row.values.value(k);
        const SettingEntry* entry = FindSetting(series.keys.at(k));
        // A value that stores the same bytes as the current settings is not listed.
        if (!value.isEmpty() && entry && SettingBytes(*entry, pair) != SettingBytes(*entry, settings))
            differences << series.keys.at(k) + u'=' + value;
    }
    return differences;
}

QList<SettingDifference> SeriesRowChanges(const SettingsPair& settings, const SettingsSeries& series, const SeriesRow& row)
{
    QList<SettingDifference> changes;
    const SettingsPair pair = SeriesRowSettings(settings, series, row);
    for (qsizetype k = 0; k < series.keys.size(); ++k) {
        const SettingEntry* entry = FindSetting(series.keys.at(k));
        if (row.values.value(k).isEmpty() || !entry || SettingBytes(*entry, pair) == SettingBytes(*entry, settings))
            continue;
        changes.append({entry->key, entry->section, entry->group, EventTitle(*entry), entry->caption,
                        DescribeValue(*entry, settings), DescribeValue(*entry, pair)});
    }
    return changes;
}

SettingsSeries ReadSeriesFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AppError(FileProblemText(ReadProblem(path)));
    // One byte more than the limit is read, so an oversized file is caught without reading it all.
    const QByteArray bytes = file.read(MaxSeriesBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw AppError(FileProblemText(ReadProblem(path)));
    if (bytes.size() > MaxSeriesBytes)
        throw AppError(QStringLiteral("Plik jest za duży: więcej niż %1 bajtów.").arg(MaxSeriesBytes));
    return ReadSettingsSeries(bytes);
}
