#pragma once

// A pair with every setting that has an editor filled: every text to the most
// characters the window lets a user type, with Polish letters and distinct
// words, every code, every number at an in-range value other than its
// start-up one, every flag on and every set full. Made from the settings
// catalog, so a setting added to it is filled too.

#include "SettingsCatalog.h"

#include <QString>

namespace full_settings {

inline QString Filled(const QString& words, int length)
{
    QString text;
    while (text.size() < length)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + words;
    text.truncate(length);
    return text.trimmed();
}

inline QString TextFor(const SettingEntry& e, int index)
{
    const int length = e.typingLimit > 0 ? e.typingLimit : e.capacity;
    const QString n = QString::number(index);
    if (e.key.endsWith(QLatin1String(".phone")) || e.key == QLatin1String("basic.sms_centre"))
        return QStringLiteral("+486001%1").arg(index, 5, 10, QLatin1Char('0')).left(length);
    if (e.key == QLatin1String("basic.sim_pin") || e.key == QLatin1String("basic.sms_access_code"))
        return QStringLiteral("%1").arg(1000 + index).left(length);
    if (e.key.endsWith(QLatin1String(".name")))
        return Filled(QStringLiteral("Zażółć%1 Gęślą Jaźń").arg(n), length);
    if (e.key.endsWith(QLatin1String(".note")))
        return Filled(QStringLiteral("Notatka%1 o bramie,\nkluczach i psie; ŹDŹBŁO ćma").arg(n), length);
    return Filled(QStringLiteral("Zdarzenie%1 łąka źródło ŻÓŁW").arg(n), length);
}

inline QString CodeFor(int index)
{
    return QString(QChar(u'A' + index % 26)) + QString::number(index % 10);
}

inline SettingsPair FullSettings()
{
    SettingsPair pair = SettingsPair::StartUp();
    int index = 0;
    for (const SettingEntry& e : SettingsCatalog()) {
        if (!e.hasEditor)
            continue;
        ++index;
        switch (e.kind) {
        case SettingKind::Text:
            SetSettingText(e, pair, TextFor(e, index));
            break;
        case SettingKind::Code:
            SetSettingText(e, pair, CodeFor(index));
            break;
        case SettingKind::Number: {
            const int span = e.maximum - e.minimum;
            SetSettingNumber(e, pair, span > 0 ? e.minimum + 1 + index % span : e.minimum);
            break;
        }
        case SettingKind::Flag:
        case SettingKind::ExitTimeFlag:
            SetSettingNumber(e, pair, 1);
            break;
        case SettingKind::ReactionSet:
        case SettingKind::NotificationSet:
        case SettingKind::ActionSet:
            SetSettingNumber(e, pair, e.where.mask);
            break;
        case SettingKind::Bytes:
            break;
        }
    }
    return pair;
}

}  // namespace full_settings

using full_settings::FullSettings;
