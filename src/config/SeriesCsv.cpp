/*
 * Reads CSV bytes into numbered records and writes single records back. ReadCsv decodes the text
 * first, then picks the separator from the first line, then runs one character loop. The loop
 * tracks whether it is inside quotes and hands each finished line to endRecord, which numbers it
 * and drops it when all its fields are empty. CsvLine does the reverse for one record, quoting by
 * the rules in its header.
 */
#include "SeriesCsv.h"

#include "AppError.h"
#include "TextCodec.h"

#include <QStringDecoder>

namespace {

QString DecodedText(QByteArray bytes)
{
    // A byte-order mark counts only at the very start, and its three bytes are dropped before
    // decoding.
    if (bytes.startsWith(Utf8ByteOrderMark))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    // Any invalid UTF-8 sequence sets the error, so one Windows-1250 letter anywhere sends the
    // whole text to FromWin1250.
    if (!utf8.hasError())
        return text;
    return FromWin1250(bytes);
}

// The separator the first line uses: the one of ";" and "," it holds more of
// outside quotes ("," when it holds neither).
QChar SeparatorOf(const QString& text)
{
    int semicolons = 0;
    int commas = 0;
    bool quoted = false;
    // A quoted line break does not end the first line, so a header field spanning lines is counted
    // whole. For example, "a;b,c;d" counts 2 against 1 and gives ";", while a tie gives ",".
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    return semicolons > commas ? QChar(u';') : QChar(u',');
}

bool AllEmpty(const QStringList& fields)
{
    for (const QString& field : fields)
        if (!field.isEmpty())
            return false;
    return true;
}

}  // namespace

CsvTable ReadCsv(const QByteArray& bytes)
{
    const QString text = DecodedText(bytes);
    CsvTable table;
    table.separator = SeparatorOf(text);

    // line counts physical lines for the error message. number counts every record, dropped empty
    // ones included, so a blank row still moves the numbering on, as a spreadsheet row would.
    int line = 1;
    int number = 0;
    CsvRecord record;
    QString field;
    bool quoted = false;       // inside a quoted field
    bool fieldQuoted = false;  // the field began with a quote
    int quoteLine = 0;
    auto endRecord = [&] {
        record.fields << field;
        field.clear();
        fieldQuoted = false;
        ++number;
        record.number = number;
        if (!AllEmpty(record.fields))
            table.records << record;
        record = CsvRecord();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote adds one quote and skips the second. Any other quote
            // closes quoting, and characters after it are appended as plain text.
            if (c == u'"') {
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Inside quotes only LF counts a line, so a quoted CR LF moves line on once.
                if (c == u'\n')
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens quoting only at the start of a field not yet quoted. A quote in the
        // middle, as in ab"c, is kept as text.
        if (c == u'"' && field.isEmpty() && !fieldQuoted) {
            quoted = fieldQuoted = true;
            quoteLine = line;
        } else if (c == table.separator) {
            record.fields << field;
            field.clear();
            fieldQuoted = false;
        } else if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') {
            // Skipping this CR lets CR LF end one record rather than two, while a lone CR still
            // ends one.
            continue;  // the LF ends the record
        } else if (c == u'\n' || c == u'\r') {
            ++line;
            endRecord();
        } else {
            field += c;
        }
    }
    if (quoted)
        throw AppError(QStringLiteral("wiersz pliku %1: cudzysłów otwarty, ale niezamknięty.").arg(quoteLine));
    // Closes a last line with no line break. fieldQuoted also closes a final "" that left the
    // field empty. Text ending in a line break adds nothing here.
    if (!field.isEmpty() || !record.fields.isEmpty() || fieldQuoted)
        endRecord();
    return table;
}

QByteArray CsvLine(const QStringList& fields, QChar separator)
{
    QStringList quoted;
    for (const QString& field : fields) {
        const bool needsQuotes = field.contains(separator) || field.contains(u';') || field.contains(u',')
                                 || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')
                                 || field.startsWith(u' ') || field.endsWith(u' ') || field.startsWith(QChar(0xFEFF));
        // For example, say "hi" is written as "say ""hi""", which ReadCsv reads back unchanged.
        if (needsQuotes)
            quoted << u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
        else
            quoted << field;
    }
    return (quoted.join(separator) + QStringLiteral("\r\n")).toUtf8();
}
