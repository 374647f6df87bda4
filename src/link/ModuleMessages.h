#pragma once

#include "PolishPlural.h"
#include "SettingsComparison.h"

#include <QString>

// The lines that the commands reading a module add to the information list;
// the command line prints the same.
namespace ModuleMessages {

inline QString SameAsWindow() { return QStringLiteral("Moduł zawiera te same ustawienia co okno."); }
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
inline QString VerifyPassed() { return QStringLiteral("Weryfikacja: moduł zgodny."); }
inline QString VerifyFailed(const QList<SettingDifference>& differences, const QString& firstPlace)
{
    const SettingDifference& first = differences.constFirst();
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
