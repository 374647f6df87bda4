#include "SeriesCheck.h"

#include "AppError.h"
#include "LinkMessages.h"
#include "PageRoundTrip.h"
#include "UserNumbers.h"

QStringList CheckSettingsSeries(const SettingsPair& templatePair, const SettingsSeries& series)
{
    QStringList faults;
    for (const SeriesRow& row : series.rows) {
        try {
            const SettingsPair pair = SeriesRowSettings(templatePair, series, row);
            if (!UsersNumbersInternational(StoredAfterOpening(pair.config)))
                faults << SeriesRowName(row) + QStringLiteral(": ") + LinkMessages::NumbersNotInternational() + u'.';
        } catch (const AppError& error) {
            faults << error.message();
        }
    }
    return faults;
}
