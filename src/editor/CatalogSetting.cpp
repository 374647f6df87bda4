/*
 * Looks up catalog entries for the pages: unknown keys stop the program, spins take an entry's
 * range and name, bit captions are found by mask, and long captions are broken before their last
 * two words.
 */
#include "CatalogSetting.h"

#include "SpinEdit.h"

#include <QtGlobal>

const SettingEntry& EditedSetting(const QString& key)
{
    const SettingEntry* setting = FindSetting(key);
    if (!setting)
        qFatal("no setting \"%s\" in the catalog", qPrintable(key));
    return *setting;
}

SpinEdit* MakeSettingSpin(QWidget* parent, const SettingEntry& setting)
{
    auto* spin = new SpinEdit(setting.minimum, setting.maximum, setting.maxChars, parent);
    spin->setObjectName(setting.control);
    return spin;
}

QString BitCaption(const SettingEntry& setting, std::uint8_t mask)
{
    // The first bit with a matching mask wins.
    for (const NamedBit& bit : setting.bits)
        if (bit.mask == mask)
            return bit.name;
    return {};
}

QString BreakBeforeLastWordPair(const QString& caption)
{
    const qsizetype last = caption.lastIndexOf(u' ');
    // This finds the second-to-last space: in "a b c d" last is 5 and at is 3, giving "a b\nc d".
    // With fewer than two spaces, or only a leading space, the caption comes back unchanged.
    const qsizetype at = last > 0 ? caption.lastIndexOf(u' ', last - 1) : -1;
    if (at < 0)
        return caption;
    QString wrapped = caption;
    wrapped[at] = u'\n';
    return wrapped;
}
