#pragma once

#include "ConfigRecord.h"
#include "SettingsComparison.h"
#include "SettingsPair.h"

#include <QList>
#include <QString>

// The settings a module holds, seen through its memory image.

// The start-up record with the image decoded over it: what a module image
// holds, in a record of its own.
TConfigRecord DecodedModuleSettings(const TModuleImage& image);

// What a module holds after it was programmed from the record: encoded as
// programming sends it, decoded as a read-back brings it.
TConfigRecord AsProgrammedIntoModule(const TConfigRecord& config);

// The settings that travel to the module and differ between a and b, in the
// catalog's order; the users' names describe the notifications on both sides.
QList<SettingDifference> CompareModuleSettings(const TConfigRecord& a, const TConfigRecord& b,
                                               const TUserDirectory& users);

// Where a difference lies, in the window's words: group, event and caption.
QString DifferencePlace(const SettingDifference& difference);
