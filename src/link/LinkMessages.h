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
// Shown anew after every frame of a run: built by appending, not by arg(),
// with the digits of a percent written directly.
inline QString Progress(int percent, const QString& bar)
{
    QString text;
    text.reserve(16 + bar.size());
    text += QStringLiteral("Postęp: ");
    if (percent >= 0 && percent <= 100) {
        if (percent >= 100)
            text += QChar(u'0' + percent / 100);
        if (percent >= 10)
            text += QChar(u'0' + percent / 10 % 10);
        text += QChar(u'0' + percent % 10);
    } else {
        text += QString::number(percent);
    }
    text += QStringLiteral("% ");
    text += bar;
    return text;
}
inline QString ProgrammingDone() { return QStringLiteral("Programowanie zakończone pomyślnie."); }
inline QString ReadBackDone() { return QStringLiteral("zaladowane ustawienia z eprom"); }
inline QString NoReply() { return QStringLiteral("Brak oprowiedzi z modułu."); }

}  // namespace LinkMessages
