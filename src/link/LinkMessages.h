#pragma once

#include <QString>

// The lines that the exchanges add to the information list.
namespace LinkMessages {

inline QString NumbersNotInternational()
{
    return QStringLiteral("numery użytkowników muszą być zapisane w formie międzynarodowej tzn zawierać numer kierunkowy na kraj");
}
inline QString ProgrammingStarted() { return QStringLiteral("Rozpoczęcie programowania."); }
inline QString ProgressStart() { return QStringLiteral("postęp: "); }
inline QString Progress(int percent, const QString& bar)
{
    return QStringLiteral("Postęp: %1% %2").arg(percent).arg(bar);
}
inline QString ProgrammingDone() { return QStringLiteral("Programowanie zakończone pomyślnie."); }
inline QString ReadBackDone() { return QStringLiteral("zaladowane ustawienia z eprom"); }
inline QString NoReply() { return QStringLiteral("Brak oprowiedzi z modułu."); }

}  // namespace LinkMessages
