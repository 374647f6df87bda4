#pragma once

#include "SettingsSeries.h"

#include <QStringList>

// Every row of a series checked before the first module is touched: its
// values (SeriesRowSettings, as the JSON import checks them, the rules of a
// typed field included: a PIN "12" or "12a4" is refused), then its settings as
// programming would send them (the users' numbers in international form,
// every value stored whole). The message of each faulty row, in order; empty
// when every row is good.
QStringList CheckSettingsSeries(const SettingsPair& templatePair, const SettingsSeries& series);
