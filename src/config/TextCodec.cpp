#include "TextCodec.h"

#include "Win1250Table.h"

// Decoding a single-byte code page is one table look-up per byte: the fixed
// table does it everywhere (the same result as ICU's converter for every byte,
// held equal by the tests), so that reading a file opens no converter and
// loads none of ICU's data.
QString FromWin1250(const QByteArray& bytes)
{
    return TableFromWin1250(bytes);
}

#ifdef Q_OS_WIN

// Qt for Windows is built without ICU, which holds the Windows-1250 converter;
// the fixed table stands in (the same conversion, held equal by the tests).
QByteArray ToWin1250(const QString& text)
{
    return TableToWin1250(text);
}

#else

#include <QStringEncoder>

#include <optional>

namespace {

// Opening a converter costs far more than converting a field, so each thread
// keeps one and every conversion reuses it. An encoder keeps an error
// noted once and cannot be moved without losing the count, so after an error
// the next conversion opens a fresh one in place.
std::optional<QStringEncoder>& Win1250Encoder()
{
    thread_local std::optional<QStringEncoder> encoder;
    return encoder;
}

}  // namespace

QByteArray ToWin1250(const QString& text)
{
    // Encode character by character, so that one without a Windows-1250 byte
    // becomes "?" whatever the converter would put in its place. ASCII is the
    // same byte in Windows-1250.
    std::optional<QStringEncoder>& encoder = Win1250Encoder();
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (unit < 0x80) {
            out.append(char(unit));
            continue;
        }
        const qsizetype len = (QChar::isHighSurrogate(unit) && i + 1 < text.size()) ? 2 : 1;
        if (!encoder)
            encoder.emplace("windows-1250", QStringConverter::Flag::Stateless);
        char bytes[16];
        const char* end = encoder->appendToBuffer(bytes, QStringView(text).mid(i, len));
        if (encoder->hasError() || end - bytes != 1) {
            out.append('?');
            // The error stays noted in the converter: the next character gets a fresh one (rare).
            encoder.reset();
        } else {
            out.append(bytes[0]);
        }
        i += len - 1;
    }
    return out;
}

#endif
