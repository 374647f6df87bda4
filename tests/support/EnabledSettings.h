#pragma once

#include "ConfigRecord.h"
#include "SettingsCatalog.h"
#include "SettingsPair.h"

// The start-up settings with every switch that enables a field on, so that
// every field of the pages can be typed into.
inline SettingsPair EverythingEnabled()
{
    SettingsPair pair = SettingsPair::StartUp();
    pair.config.OptionFlags |= SmsProgramming | Output1SmsControl | Output2SmsControl;
    return pair;
}

// Every switch on and every field filled as far as it may be typed, so that
// keys also edit, select and take back text that was there.
inline SettingsPair EverythingFilled()
{
    SettingsPair pair = EverythingEnabled();
    for (const SettingEntry& e : SettingsCatalog()) {
        if (!e.hasEditor || (e.kind != SettingKind::Text && e.kind != SettingKind::Code))
            continue;
        QString value = QStringLiteral("Zażółć gęślą jaźń");
        if (e.kind == SettingKind::Code)
            value = QStringLiteral("AB");
        else if (e.typedKeys == TypedKeys::Digits)
            value = QStringLiteral("1234");
        else if (e.typedKeys == TypedKeys::PhoneNumber)
            value = QStringLiteral("+48600100200");
        SetSettingText(e, pair, value.left(e.typingLimit > 0 ? e.typingLimit : e.capacity));
    }
    return pair;
}
