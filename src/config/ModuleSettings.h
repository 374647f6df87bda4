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

// The settings that travel to the module and differ between the record the
// user has (as programming would send it: the pages stored) and what a module
// holds (decoded from its image), in the catalog's order; the users' names
// describe the notifications on both sides. A value the module holds cut is a
// difference. The PIN's and the SMS access code's frames carry their four
// slots whatever the length says, so the characters a shortened value left
// in them count as the user's.
QList<SettingDifference> CompareModuleSettings(const TConfigRecord& settings, const TConfigRecord& module,
                                               const TUserDirectory& users);

// The values of the record that a module cannot hold whole once programmed
// from it (a user's number longer than its place on the line, a PIN longer
// than its frame, a quote inside a number), each with what the module would
// hold instead; empty when every value fits. Programming refuses a record
// for which this is not empty.
QList<SettingDifference> ValuesNotStoredWhole(const TConfigRecord& settings, const TUserDirectory& users);

// Where a difference lies, in the window's words: group, event and caption.
QString DifferencePlace(const SettingDifference& difference);
