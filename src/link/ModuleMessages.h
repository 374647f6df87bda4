/*
 * Builds the lines, in the window's language, that report how a module compares with the window or
 * a file and how a backup, a programming refusal or a verification ended. Each function is pure
 * text assembly from its arguments; NotStoredWhole and VerifyFailed take their facts from
 * SettingDifference entries, where valueA is the value meant to go into the module and valueB what
 * the module would hold or holds.
 */
#pragma once

#include "ModuleSettings.h"
#include "PolishPlural.h"
#include "SettingsCatalog.h"
#include "SettingsComparison.h"

#include <QString>

// The lines that the commands reading a module add to the information list;
// the command line prints the same.
namespace ModuleMessages {

inline QString SameAsWindow() { return QStringLiteral("Moduł zawiera te same ustawienia co okno."); }
// The count goes in as a bare number, with no noun form chosen for it, unlike VerifyFailed.
inline QString DiffersFromWindow(qsizetype count)
{
    return QStringLiteral("Moduł różni się od okna, różnice: %1.").arg(count);
}
inline QString SameAsFile() { return QStringLiteral("Moduł zawiera te same ustawienia co plik."); }
inline QString DiffersFromFile(qsizetype count)
{
    return QStringLiteral("Moduł różni się od pliku, różnice: %1.").arg(count);
}
inline QString CopySaved(const QString& path) { return QStringLiteral("Kopia modułu zapisana: %1").arg(path); }
inline QString BackupSaved(const QString& path) { return QStringLiteral("Kopia zapasowa modułu: %1").arg(path); }
inline QString BackupNotRead()
{
    return QStringLiteral("Nie zaprogramowano: nie udało się odczytać modułu przed programowaniem.");
}
inline QString BackupNotSaved(const QString& reason)
{
    return QStringLiteral("Nie zaprogramowano: nie udało się zapisać kopii modułu (%1).").arg(reason);
}
// Programming refused before anything is sent: the values the module would
// not hold whole, one a line, each named as the window names it.
inline QString NotStoredWhole(const QList<SettingDifference>& cut)
{
    QString text = QStringLiteral("Nie zaprogramowano: moduł nie przechowałby w całości tych ustawień:");
    bool userNumber = false;
    // Each cut value gives one line: where the window shows it, the value, then what the module
    // would keep of it.
    for (const SettingDifference& d : cut) {
        text += QStringLiteral("\n%1: %2 (w module byłoby %3)").arg(DifferencePlace(d), d.valueA, d.valueB);
        const SettingEntry* entry = FindSetting(d.key);
        // The limit sentence is added at most once, after all lines, and only when at least one
        // cut setting is bound to a typing limit; the limit quoted is always the one of the
        // setting keyed "users.1.phone".
        userNumber = userNumber || (entry && entry->typingLimitBinds);
    }
    if (userNumber)
        text += QStringLiteral("\nNumer użytkownika może mieć najwyżej %1.")
                    .arg(CountedNoun(FindSetting(QStringLiteral("users.1.phone"))->typingLimit, QStringLiteral("znak"),
                                     QStringLiteral("znaki"), QStringLiteral("znaków")));
    return text;
}
inline QString VerifyPassed() { return QStringLiteral("Weryfikacja: moduł zgodny."); }
// Callers must pass a non-empty list, since the first entry is read unconditionally;
// ProgrammingSequence::compare reports the empty case with VerifyPassed instead.
inline QString VerifyFailed(const QList<SettingDifference>& differences, const QString& firstPlace)
{
    const SettingDifference& first = differences.constFirst();
    // CountedNoun gets the size together with three forms of the noun, so the count and its word
    // come as one piece of text.
    const QString count =
        CountedNoun(differences.size(), QStringLiteral("różnica"), QStringLiteral("różnice"), QStringLiteral("różnic"));
    return QStringLiteral("Weryfikacja: %1, pierwsza: %2: wysłano %3, w module %4.")
        .arg(count, firstPlace, first.valueA, first.valueB);
}
inline QString VerifyNoReply()
{
    return QStringLiteral("Weryfikacja: moduł nie odpowiedział, zgodności nie sprawdzono.");
}

}  // namespace ModuleMessages
