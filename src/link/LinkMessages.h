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
// Shown anew after every frame of a run: built by appending, not by arg().
inline QString Progress(int percent, const QString& bar)
{
    const QString number = QString::number(percent);
    QString text;
    text.reserve(12 + number.size() + bar.size());
    text += QStringLiteral("Postęp: ");
    text += number;
    text += QStringLiteral("% ");
    text += bar;
    return text;
}
inline QString ProgrammingDone() { return QStringLiteral("Programowanie zakończone pomyślnie."); }
inline QString ReadBackDone() { return QStringLiteral("zaladowane ustawienia z eprom"); }
inline QString NoReply() { return QStringLiteral("Brak oprowiedzi z modułu."); }

}  // namespace LinkMessages
