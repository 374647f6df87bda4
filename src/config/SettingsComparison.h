#pragma once

#include "SettingsCatalog.h"

#include <QList>
#include <QString>

// The settings whose values differ between two pairs, each described in its
// own pair's words (a notification set names the users of its own directory).
struct SettingDifference {
    QString key;
    QString section;
    QString group;
    QString event;  // EventTitle: empty unless the setting belongs to an event
    QString caption;
    QString valueA;
    QString valueB;
};

enum class CompareScope {
    AllSettings,  // every entry of the catalog
    ModuleOnly,   // only what travels to the module: no names, notes or bytes the image leaves out
};

// The differences in catalog order; empty when the pairs hold the same
// settings. Slots of a text beyond its length do not count.
QList<SettingDifference> CompareSettings(const SettingsPair& a, const SettingsPair& b,
                                         CompareScope scope = CompareScope::AllSettings);
