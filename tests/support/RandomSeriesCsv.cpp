/*
 * Draws a whole series CSV from one seed and keeps, next to its bytes, what the file means: keys,
 * rows as written, the fault and the start of the refusal the window must show. Every random
 * choice comes from one QRandomGenerator in a fixed order, so reordering or adding a draw changes
 * the file each existing seed gives. Rows go in as placeholder lines first; the fault is put into
 * one row; then each row is quoted and written in. EscapedBytes and CheckSeriesLogWhole serve the
 * tests that read the series' log afterwards.
 */
#include "RandomSeriesCsv.h"

#include "AppError.h"
#include "SeriesCsv.h"
#include "SeriesLog.h"
#include "TextCodec.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

// A settings key the drawn file may carry, a generator of values the window takes for it, and
// values it refuses, used only for the BadValue fault.
struct Column {
    QString key;
    std::function<QString(QRandomGenerator&)> good;
    QStringList bad;
};

QString OneOf(QRandomGenerator& r, const QStringList& values)
{
    // Uniform pick; `values` must not be empty, since bounded(0) has no valid result.
    return values.at(int(r.bounded(int(values.size()))));
}

const QList<Column>& Columns()
{
    // Built once on first use; DrawCsv indexes it by position, so the order of entries is part of
    // what a seed draws.
    static const QList<Column> columns{
        {QStringLiteral("basic.sim_pin"), [](QRandomGenerator& r) { return RandomDigits(r, 4); }, {QStringLiteral("12"), QStringLiteral("12a4"), QStringLiteral("12345")}},
        {QStringLiteral("users.1.phone"), [](QRandomGenerator& r) { return QStringLiteral("+48600") + RandomDigits(r, 6); }, {QStringLiteral("+4860010020030040050"), QStringLiteral("+48 600 x")}},
        {QStringLiteral("users.2.phone"), [](QRandomGenerator& r) { return QStringLiteral("+48601") + RandomDigits(r, 6); }, {QStringLiteral("+4860010020030040050")}},
        {QStringLiteral("users.1.name"),
         [](QRandomGenerator& r) {
             return OneOf(r, {QStringLiteral("Jan Nowak"), QStringLiteral("Zażółć"), QStringLiteral("Ewa; Lis"),
                              QStringLiteral("Ola, Ala"), QStringLiteral("O\"Brien"), QStringLiteral(" Ola "),
                              QStringLiteral("Łucja Śląska")});
         },
         {QStringLiteral("Jan 😀")}},
        {QStringLiteral("inputs.1.on.sms_text"),
         [](QRandomGenerator& r) {
             return OneOf(r, {QStringLiteral("Alarm"), QStringLiteral("Brama; otwarta"), QStringLiteral("awaria, \"pompa\""),
                              QStringLiteral("Zażółć gęślą jaźń"), QStringLiteral("*1OK*1"), QStringLiteral("Leśna: awaria")});
         },
         {QStringLiteral("Ta treść SMS-a jest o wiele za długa dla modułu, bo ma ponad trzydzieści pięć znaków")}},
        {QStringLiteral("inputs.1.lock_time"), [](QRandomGenerator& r) { return QString::number(r.bounded(256)); }, {QStringLiteral("256"), QStringLiteral("300"), QStringLiteral("siedem"), QStringLiteral("-1")}},
        {QStringLiteral("basic.periodic_report"),
         [](QRandomGenerator& r) {
             return OneOf(r, {QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("TRUE"),
                              QStringLiteral("FAŁSZ"), QStringLiteral("PRAWDA")});
         },
         {QStringLiteral("tak")}},
        {QStringLiteral("outputs.1.on_code"),
         [](QRandomGenerator& r) { return QString(QChar(u'A' + int(r.bounded(26)))) + QChar(u'0' + int(r.bounded(10))); },
         {QStringLiteral("Z99")}},
        {QStringLiteral("inputs.2.on.reaction"),
         [](QRandomGenerator& r) {
             return OneOf(r, {QStringLiteral("[\"Załącz wyjście 1\"]"), QStringLiteral("[]")});
         },
         {QStringLiteral("[\"Załącz wyjscie 1\"]")}},
    };
    return columns;
}

// Labels that need quoting (separator, newline, quotes) plus an empty one, which RowName shows as
// a bare row number.
const QStringList Labels{QStringLiteral("Brama"), QStringLiteral("Garaż"), QStringLiteral("Pompownia Leśna"),
                         QStringLiteral("A;B"), QStringLiteral("Wiersz\nz przejściem"), QStringLiteral("Dom \"Pod Lipą\""),
                         QString()};

bool NeedsQuotes(const QString& field, QChar separator)
{
    // CR or LF inside a field would otherwise split the record, and a quote would open a quoted
    // field.
    return field.contains(separator) || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r');
}

// A field as a spreadsheet writes it: in quotes when it must be, and now and then when it need not.
QString Field(QRandomGenerator& r, const QString& field, QChar separator)
{
    // One field in eight is quoted without need; inner quotes are doubled, so Dom "Pod Lipą"
    // becomes "Dom ""Pod Lipą""".
    if (NeedsQuotes(field, separator) || r.bounded(8) == 0)
        return u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    return field;
}

QString RowName(int number, const QString& label)
{
    // For example row 3 labelled Brama gives "wiersz 3 (Brama)", and row 3 with no label gives
    // "wiersz 3".
    return label.isEmpty() ? QStringLiteral("wiersz %1").arg(number) : QStringLiteral("wiersz %1 (%2)").arg(number).arg(label);
}

}  // namespace

QString FaultName(CsvFault fault)
{
    static const char* const names[] = {"none", "bad value", "cell past the header", "unknown key",
                                        "repeated key", "open quote", "damaged byte", "no rows"};
    // Indexed by the enumerator's value, so the names must stay in CsvFault's order, one per
    // enumerator.
    return QString::fromLatin1(names[int(fault)]);
}

DrawnCsv DrawCsv(quint32 seed)
{
    QRandomGenerator r(seed);
    DrawnCsv d;
    // bounded(3) gives 0 to 2, matching the three Encoding enumerators in order.
    d.encoding = Encoding(r.bounded(3));
    d.separator = r.bounded(2) == 0 ? QChar(u';') : QChar(u',');
    d.lineEnd = r.bounded(3) == 0 ? QStringLiteral("\n") : QStringLiteral("\r\n");
    // "modul" is listed twice so it is drawn half the time; the empty string means no label
    // column.
    d.labelColumn = OneOf(r, {QStringLiteral("modul"), QStringLiteral("modul"), QStringLiteral("moduł"), QString()});
    // The fault goes round with the seed, so that a few seeds in a row meet each.
    static const CsvFault Round[] = {CsvFault::None, CsvFault::BadValue, CsvFault::None, CsvFault::ExtraCell,
                                     CsvFault::None, CsvFault::BadValue, CsvFault::UnknownKey, CsvFault::None,
                                     CsvFault::DamagedByte, CsvFault::RepeatedKey, CsvFault::None, CsvFault::OpenQuote,
                                     CsvFault::None, CsvFault::NoRows};
    // Six of the fourteen slots are None; seed 3 and seed 17 (17 % 14 = 3) both draw ExtraCell.
    d.fault = Round[seed % std::size(Round)];

    QList<int> chosen;
    for (int i = 0; i < Columns().size(); ++i)
        chosen << i;
    // A Fisher–Yates shuffle of the column indexes, then the first one to four are kept, so keys
    // are distinct and in random order.
    for (int i = int(chosen.size()) - 1; i > 0; --i)
        chosen.swapItemsAt(i, int(r.bounded(i + 1)));
    chosen = chosen.mid(0, 1 + int(r.bounded(4)));
    for (int c : chosen)
        d.keys << Columns().at(c).key;
    // Offsets every field index by one when the first column holds the label.
    const int labelled = d.labelColumn.isEmpty() ? 0 : 1;

    QStringList header;
    if (labelled)
        header << d.labelColumn;
    header << d.keys;
    if (d.fault == CsvFault::UnknownKey || d.fault == CsvFault::RepeatedKey) {
        // Inserted before the key at `at` (or last); a repeated key is
        // found where it comes the second time.
        const int at = int(r.bounded(int(d.keys.size()) + 1));
        const bool unknown = d.fault == CsvFault::UnknownKey;
        header.insert(labelled + at, unknown ? QStringLiteral("users.9.phone") : d.keys.value(at, d.keys.first()));
        // Columns are counted from 1. With a label and keys [a, b]: at 0 gives [modul, a, a, b],
        // with the second "a" in column 3; at 2 appends a copy of the first key, giving [modul, a,
        // b, a], with the second "a" in column 4.
        const int column = labelled + at + (unknown || at == d.keys.size() ? 1 : 2);
        d.refusal = QStringLiteral("Nagłówek, kolumna %1: ").arg(column);
    }
    // A header of one cell holds no separator: the file is read as ","
    // separated, and a spreadsheet that writes ";" would write it alike
    // only for values without a ",".
    if (header.size() == 1)
        d.separator = u',';
    // The file's lines by the row numbers a spreadsheet shows: the header is 1.
    QStringList lines;
    {
        QStringList fields;
        for (const QString& name : header)
            fields << Field(r, name, d.separator);
        lines << fields.join(d.separator);
    }
    int number = 1;
    const int rowCount = d.fault == CsvFault::NoRows ? 0 : 1 + int(r.bounded(4));
    QList<QStringList> written;  // each row's fields as written
    QList<int> rowLine;          // each row's line
    for (int i = 0; i < rowCount; ++i) {
        if (r.bounded(6) == 0) {  // a blank line, or a row of bare separators
            // A row of bare separators has header.size() empty cells.
            lines << (r.bounded(2) == 0 ? QString() : QString(int(header.size()) - 1, d.separator));
            ++number;
        }
        SeriesRow row;
        row.number = ++number;
        QStringList fields;
        // One time in five a later row copies the row before it, including the fields as written.
        if (!d.rows.isEmpty() && r.bounded(5) == 0) {  // the row before again
            row.label = d.rows.last().label;
            row.values = d.rows.last().values;
            fields = written.last();
        } else {
            if (labelled)
                row.label = OneOf(r, Labels);
            for (int c : chosen)
                row.values << (r.bounded(4) == 0 ? QString() : Columns().at(c).good(r));
            if (labelled)
                fields << row.label;
            fields << row.values;
            if (r.bounded(6) == 0) {  // the last cells left out
                // With a label and fields [label, v1, v2, v3], kept 2 clears values 1 and 2 and
                // writes [label, v1]. Clearing starts at the label offset, so the label is never
                // counted as a value.
                const int kept = 1 + int(r.bounded(int(fields.size())));
                for (qsizetype k = std::max(kept, labelled); k < fields.size(); ++k)
                    row.values[k - labelled] = QString();
                fields = fields.mid(0, kept);
            }
            if (r.bounded(6) == 0)  // empty cells past the header: a few, or a very long row of them
                fields << QStringList(r.bounded(2) == 0 ? 1 + int(r.bounded(3)) : 200 + int(r.bounded(2000)), QString());
        }
        // Placeholder; the row's text is written in at the end, once the fault and the quoting are
        // known.
        lines << QString();
        // The row number has been used, so the rows after it keep the numbers a spreadsheet shows.
        if (fields.join(QString()).isEmpty())
            continue;  // a row with every cell empty is no module: a blank line
        rowLine << int(lines.size()) - 1;
        written << fields;
        d.rows << row;
    }
    // Every row drawn may have come out empty: then the file has no rows.
    if (d.rows.isEmpty() && d.fault != CsvFault::UnknownKey && d.fault != CsvFault::RepeatedKey && d.fault != CsvFault::OpenQuote)
        d.fault = CsvFault::NoRows;
    // The fault in one row, after the rows are drawn.
    if (!d.rows.isEmpty() && (d.fault == CsvFault::BadValue || d.fault == CsvFault::ExtraCell)) {
        const int at = int(r.bounded(int(d.rows.size())));
        SeriesRow& row = d.rows[at];
        QStringList& fields = written[at];
        // Trims trailing empty cells past the header and pads short rows, so the row has exactly
        // header.size() cells before the fault goes in.
        while (fields.size() > header.size() && fields.last().isEmpty())
            fields.removeLast();
        while (fields.size() < header.size())
            fields << QString();
        if (d.fault == CsvFault::BadValue) {
            const int k = int(r.bounded(int(d.keys.size())));
            const Column& column = Columns().at(chosen.at(k));
            QString bad = OneOf(r, column.bad);
            // A round trip through Windows-1250 shows whether the refused value can be written in
            // that encoding at all.
            if (d.encoding == Encoding::Win1250 && FromWin1250(ToWin1250(bad)) != bad)
                bad = QStringLiteral("Jan ") + QString(40, u'x');  // too long, where a letter outside it cannot be written
            // Only this row's copy changes, even when it repeats the row before it.
            row.values[k] = bad;
            fields[labelled + k] = bad;
            d.refusal = RowName(row.number, row.label) + QStringLiteral(": ");
            d.badKey = column.key;
        } else {
            fields << QStringLiteral("x");
            // The cell count after the extra "x": with a header of 3 cells the refusal begins
            // "wiersz 2: 4 ".
            d.refusal = RowName(row.number, row.label) + QStringLiteral(": %1 ").arg(fields.size());
        }
    }
    for (qsizetype i = 0; i < written.size(); ++i) {
        QStringList out;
        for (const QString& field : written.at(i))
            out << Field(r, field, d.separator);
        lines[rowLine.at(i)] = out.join(d.separator);
    }
    QString text = lines.join(d.lineEnd);
    if (d.fault == CsvFault::OpenQuote) {
        const int lineNumber = int(text.count(u'\n')) + 1;
        text += d.separator + QStringLiteral("\"Niezamknięty");
        d.refusal = QStringLiteral("wiersz pliku %1: cudzysłów otwarty, ale niezamknięty.").arg(lineNumber);
    } else if (r.bounded(5) != 0) {
        text += d.lineEnd;
    }
    if (d.fault == CsvFault::NoRows)
        d.refusal = QStringLiteral("Brak wierszy z modułami pod nagłówkiem.");

    switch (d.encoding) {
    case Encoding::Utf8:
        d.bytes = text.toUtf8();
        break;
    case Encoding::Utf8WithMark:
        d.bytes = Utf8ByteOrderMark + text.toUtf8();
        break;
    case Encoding::Win1250:
        d.bytes = ToWin1250(text);
        break;
    }
    if (d.fault == CsvFault::DamagedByte) {
        static const char damaged[] = {'\xFF', '\x81', '\x98', '\xC3', '\0'};
        // The byte lands after the header's first LF, at a random offset into the bytes that
        // follow; max(1, …) keeps bounded() above zero, and min() clamps the position to the end.
        const qsizetype at = d.bytes.indexOf('\n') + 1 + qsizetype(r.bounded(int(std::max<qsizetype>(1, d.bytes.size() - d.bytes.indexOf('\n') - 1))));
        d.bytes.insert(std::min(at, d.bytes.size()), damaged[r.bounded(int(std::size(damaged)))]);
    }
    return d;
}

QString RandomDigits(QRandomGenerator& r, int count)
{
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + int(r.bounded(10)));
    return digits;
}

QString EscapedBytes(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes) {
        const auto b = quint8(c);
        // An LF is shown as \n and also breaks the line, so a report shows the file line by line.
        if (c == '\n')
            out += QStringLiteral("\\n\n");
        else if (c == '\r')
            out += QStringLiteral("\\r");
        else if (b < 0x20 || b >= 0x7F || c == '\\')
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        else
            out += QLatin1Char(c);
    }
    return out;
}

QString CheckSeriesLogWhole(const QByteArray& bytes, const QByteArray& prior, QChar separator, qsizetype ends,
                            CsvTable& table, qsizetype& earlier)
{
    // An empty `prior` passes startsWith, so a new log only needs the mark and a CR LF ending.
    if (!bytes.startsWith(Utf8ByteOrderMark) || !bytes.endsWith("\r\n") || !bytes.startsWith(prior))
        return QStringLiteral("the log is not whole: ") + EscapedBytes(bytes);
    CsvTable before;
    try {
        table = ReadCsv(bytes);
        // ReadCsv throws AppError on text it cannot read; the message is returned instead of the
        // check going on.
        before = ReadCsv(prior);
    } catch (const AppError& error) {
        return QStringLiteral("the log does not read: ") + error.message();
    }
    // A log begun before keeps its header's separator, and its lines.
    earlier = std::max<qsizetype>(0, before.records.size() - 1);
    if (table.separator != (prior.isEmpty() ? separator : before.separator))
        return QStringLiteral("the log's separator is not the CSV's, nor the one it began with");
    // The header, one line per earlier entry and one per end: a prior of a header and 2 lines with
    // 2 ends must give 5. The size is checked first, so first() is never called on an empty table.
    if (table.records.size() != earlier + ends + 1 || table.records.first().fields != SeriesLogColumns())
        return QStringLiteral("the log holds %1 lines for %2 earlier and %3 ends:\n%4")
            .arg(table.records.size())
            .arg(earlier)
            .arg(ends)
            .arg(QString::fromUtf8(bytes));
    // Each earlier line is compared with the prior log's line field by field, not byte by byte.
    for (qsizetype i = 1; i <= earlier; ++i)
        if (table.records.at(i).fields != before.records.at(i).fields)
            return QStringLiteral("an earlier line of the log changed: ") + table.records.at(i).fields.join(u'|');
    return {};
}
