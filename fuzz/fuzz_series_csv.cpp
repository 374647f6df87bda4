// Any bytes either read as a series or are refused with a message. What reads
// as CSV writes back, record by record with its separator, to the same fields;
// every row of a series has one value per key, and its values either go into
// the settings or are refused naming the row.
#include "AppError.h"
#include "SeriesCsv.h"
#include "SettingsSeries.h"

#include <cstdlib>

namespace {

void CheckWrittenBack(const CsvTable& table)
{
    // With one field in its first record a table tells no separator, and ","
    // is taken: only a table that shows its separator writes back the same.
    if (table.records.isEmpty() || (table.separator != u',' && table.records.first().fields.size() < 2))
        return;
    QByteArray written;
    for (const CsvRecord& record : table.records)
        written += CsvLine(record.fields, table.separator);
    const CsvTable again = ReadCsv(written);
    if (again.separator != table.separator || again.records.size() != table.records.size())
        std::abort();
    for (qsizetype r = 0; r < table.records.size(); ++r)
        if (again.records.at(r).fields != table.records.at(r).fields)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray csv(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        CheckWrittenBack(ReadCsv(csv));
    } catch (const AppError& error) {
        if (error.message().isEmpty())
            std::abort();
    }

    SettingsSeries series;
    try {
        series = ReadSettingsSeries(csv);
    } catch (const AppError& error) {
        if (error.message().isEmpty())
            std::abort();
        return 0;
    }
    const SettingsPair templatePair = SettingsPair::StartUp();
    for (const SeriesRow& row : series.rows) {
        if (row.values.size() != series.keys.size())
            std::abort();
        try {
            SeriesRowSettings(templatePair, series, row);
        } catch (const AppError& error) {
            if (!error.message().startsWith(SeriesRowName(row)))
                std::abort();
        }
    }
    return 0;
}
