#include "SeriesCheck.h"

#include "AppError.h"
#include "LinkMessages.h"
#include "ModuleMessages.h"
#include "ModuleSettings.h"
#include "SettingsModel.h"

QStringList CheckSettingsSeries(const SettingsPair& templatePair, const SettingsSeries& series)
{
    QStringList faults;
    for (const SeriesRow& row : series.rows) {
        try {
            const SettingsPair pair = SeriesRowSettings(templatePair, series, row);
            const TConfigRecord stored = StoredAfterOpening(pair.config);
            if (!UsersNumbersInternational(stored))
                faults << SeriesRowName(row) + QStringLiteral(": ") + LinkMessages::NumbersNotInternational() + u'.';
            else if (const QList<SettingDifference> cut = ValuesNotStoredWhole(stored, pair.users); !cut.isEmpty())
                faults << SeriesRowName(row) + QStringLiteral(": ") + ModuleMessages::NotStoredWhole(cut);
        } catch (const AppError& error) {
            faults << error.message();
        }
    }
    return faults;
}
