#pragma once

#include "CountedString.h"

#include <QByteArray>
#include <QString>

// Every text in the records, the image, the file and on the line is single-byte
// Windows-1250. A character without a Windows-1250 byte becomes "?".
QByteArray ToWin1250(const QString& text);
QString FromWin1250(const QByteArray& bytes);

// The text a control shows for a counted string: its characters up to the first
// zero byte, as an edit control holds text only up to a NUL.
template <std::size_t C>
QString CountedToText(const TCountedString<C>& s)
{
    const QByteArray bytes(s.data(), static_cast<qsizetype>(s.size()));
    const qsizetype nul = bytes.indexOf('\0');
    return FromWin1250(nul < 0 ? bytes : bytes.left(nul));
}

// Stores a control's whole text, cut to the capacity; slots beyond stay.
template <std::size_t C>
void TextToCounted(const QString& text, TCountedString<C>& s)
{
    const QByteArray bytes = ToWin1250(text);
    s.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
