#include "TextCodec.h"

#include <QStringDecoder>
#include <QStringEncoder>

QByteArray ToWin1250(const QString& text)
{
    // Encode character by character, so that one without a Windows-1250 byte
    // becomes "?" whatever the converter would put in its place.
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QStringView ch = QStringView(text).mid(i, len);
        QStringEncoder encoder("windows-1250", QStringConverter::Flag::Stateless);
        const QByteArray bytes = encoder.encode(ch);
        if (encoder.hasError() || bytes.size() != 1) {
            out.append('?');
        } else {
            out.append(bytes);
        }
        i += len - 1;
    }
    return out;
}

QString FromWin1250(const QByteArray& bytes)
{
    QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}
