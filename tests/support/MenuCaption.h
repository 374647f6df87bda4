#pragma once

#include <QAction>
#include <QMenu>
#include <QString>

// A menu's or an entry's caption as it reads, its mnemonic mark taken out
// ("&Plik" reads "Plik", "A && B" reads "A & B").
inline QString Caption(const QString& text)
{
    QString read;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        read += text[i];
    }
    return read;
}
inline QString Caption(const QAction* entry)
{
    return Caption(entry->text());
}
inline QString Caption(const QMenu* menu)
{
    return Caption(menu->title());
}
