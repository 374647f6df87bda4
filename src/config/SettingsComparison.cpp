/*
 * Lists the settings that two pairs hold differently. It makes one pass over the catalog in
 * catalog order, skips entries the module image leaves out when the scope asks for that, and
 * describes each side with DescribeValue.
 */
#include "SettingsComparison.h"

#include "SettingsDescription.h"

QList<SettingDifference> CompareSettings(const SettingsPair& a, const SettingsPair& b, CompareScope scope)
{
    QList<SettingDifference> differences;
    for (const SettingEntry& e : SettingsCatalog()) {
        if (scope == CompareScope::ModuleOnly && !e.toModule)
            continue;
        if (SameSettingValue(e, a, b))
            continue;
        differences.append(SettingDifference{e.key, e.section, e.group, EventTitle(e), e.caption,
                                             DescribeValue(e, a), DescribeValue(e, b)});
    }
    return differences;
}
