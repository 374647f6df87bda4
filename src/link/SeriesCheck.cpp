/*
 * Checks each row in turn and gathers one message per faulty row: the error from building its
 * settings, or its name with the check's message.
 */
#include "SeriesCheck.h"

#include "AppError.h"
#include "ProgrammingCheck.h"
#include "SettingsModel.h"

QStringList CheckSettingsSeries(const SettingsPair& templatePair, const SettingsSeries& series)
{
    QStringList faults;
    for (const SeriesRow& row : series.rows) {
        try {
            const SettingsPair pair = SeriesRowSettings(templatePair, series, row);
            const ProgrammingCheck check = CheckBeforeProgramming(StoredAfterOpening(pair.config), pair.users);
            if (!check.passed())
                faults << SeriesRowName(row) + QStringLiteral(": ") + check.message();
        } catch (const AppError& error) {
            // A row that cannot be built is not checked further; the loop goes on with the next
            // row.
            faults << error.message();
        }
    }
    return faults;
}
