/*
 * Keeps a rolling record of the last serial exchanges and turns it into text only when it is read.
 * begin opens a new exchange at the back of a deque and drops the oldest once ten are held. Every
 * recording call goes through add, which appends a timed event to the last exchange. exchangeText
 * and text walk the stored events afterwards, naming the commands and frames written and
 * hex-dumping the bytes.
 */
#include "LinkTrace.h"

#include "WireFormat.h"

namespace {

constexpr int BytesPerLine = 16;

// Right-aligns the milliseconds in seven places, so 42 becomes five spaces, "42" and " ms", and
// the event arrows stay in one column.
QString Time(qint64 ms)
{
    return QStringLiteral("%1 ms").arg(ms, 7);
}

// What the program wrote, named: a command or the n-th data frame.
QString Written(const QByteArray& bytes, int& frames)
{
    if (bytes == Wire::StartProgramming)
        return QStringLiteral("polecenie *2*1 (początek programowania)");
    if (bytes == Wire::StartReadBack)
        return QStringLiteral("polecenie *3*1 (odczyt ustawień)");
    if (bytes == Wire::FinishProgramming)
        return QStringLiteral("polecenie *5*1 (zakończenie programowania)");
    if (bytes.size() >= 4 && bytes.startsWith("*0") && bytes.endsWith(Wire::Stop))
        return QStringLiteral("ramka %1 (%2 bajtów danych)").arg(++frames).arg(bytes.size() - 4);
    return QStringLiteral("zapis");
}

}  // namespace

QStringList HexDumpLines(const QByteArray& bytes, const QString& indent)
{
    QStringList lines;
    // Each pass takes up to 16 bytes, so the last part may be shorter, and an empty array gives no
    // lines.
    for (qsizetype from = 0; from < bytes.size(); from += BytesPerLine) {
        const QByteArray part = bytes.mid(from, BytesPerLine);
        QString hex;
        QString chars;
        for (const char c : part) {
            const auto byte = static_cast<unsigned char>(c);
            hex += QStringLiteral("%1 ").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
            // Only bytes 0x20 to 0x7E show as themselves; any other byte shows as a dot.
            chars += byte >= 0x20 && byte < 0x7F ? QChar(QLatin1Char(c)) : QChar(QLatin1Char('.'));
        }
        // The hex column is padded to 48 characters, three per byte, so a short last line keeps
        // its character column under the lines above.
        lines << indent + hex.leftJustified(3 * BytesPerLine) + QLatin1Char('|') + chars + QLatin1Char('|');
    }
    return lines;
}

LinkTrace::Exchange& LinkTrace::current()
{
    // Events recorded before any begin go to an exchange of their own with no port, rather than
    // being lost.
    if (m_exchanges.empty())
        begin(QStringLiteral("bez wymiany"), {});
    return m_exchanges.back();
}

void LinkTrace::begin(const QString& kind, const QString& port)
{
    // Dropping before the append keeps at most KeptExchanges, while the numbers keep counting:
    // after 20 begins, exchanges 11 to 20 are kept.
    if (int(m_exchanges.size()) >= KeptExchanges)
        m_exchanges.pop_front();
    Exchange& exchange = m_exchanges.emplace_back();
    exchange.number = ++m_count;
    exchange.kind = kind;
    exchange.port = port;
    exchange.started = QDateTime::currentDateTime();
    exchange.clock.start();
    exchange.events.reserve(64);
}

void LinkTrace::add(Kind kind, const QByteArray& bytes, const QString& text)
{
    Exchange& exchange = current();
    if (!bytes.isEmpty()) {
        // The limit is checked before the count is added, so one delivery can carry the count past
        // ByteLimit. After that, each event with bytes is dropped and only marks the cut, while
        // byte-less events such as the end are still kept.
        if (exchange.bytes >= ByteLimit) {
            exchange.cut = true;
            return;
        }
        exchange.bytes += bytes.size();
    }
    exchange.events.push_back(Event{kind, exchange.clock.elapsed(), bytes, text});
}

void LinkTrace::sent(const QByteArray& bytes)
{
    add(Kind::Sent, bytes);
}

void LinkTrace::received(const QByteArray& bytes)
{
    add(Kind::Received, bytes);
}

void LinkTrace::timedOut()
{
    add(Kind::TimedOut);
}

void LinkTrace::portError(const QString& text)
{
    add(Kind::PortError, {}, text);
}

void LinkTrace::portLost()
{
    add(Kind::PortLost);
}

void LinkTrace::ended()
{
    add(Kind::Ended);
}

QString LinkTrace::exchangeText(int index) const
{
    // An index outside the kept exchanges gives an empty string.
    if (index < 0 || index >= int(m_exchanges.size()))
        return {};
    const Exchange& exchange = m_exchanges[std::size_t(index)];
    QStringList lines;
    lines << QStringLiteral("=== Wymiana %1: %2, port %3, początek %4 ===")
                 .arg(exchange.number)
                 .arg(exchange.kind, exchange.port.isEmpty() ? QStringLiteral("-") : exchange.port,
                      exchange.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    const QString indent(14, QLatin1Char(' '));
    int frames = 0;
    for (const Event& event : exchange.events) {
        const QString at = Time(event.ms);
        switch (event.kind) {
        case Kind::Sent:
            lines << at + QStringLiteral("  -> ") + Written(event.bytes, frames)
                         + QStringLiteral(", %1 B").arg(event.bytes.size());
            lines << HexDumpLines(event.bytes, indent);
            break;
        case Kind::Received:
            lines << at + QStringLiteral("  <- odebrano %1 B").arg(event.bytes.size());
            lines << HexDumpLines(event.bytes, indent);
            break;
        case Kind::TimedOut:
            lines << at + QStringLiteral("  !! brak odpowiedzi: upłynął czas oczekiwania");
            break;
        case Kind::PortError:
            lines << at + QStringLiteral("  !! błąd portu: ") + event.text;
            break;
        case Kind::PortLost:
            lines << at + QStringLiteral("  !! port zniknął (odłączony kabel lub urządzenie)");
            break;
        case Kind::Ended:
            lines << at + QStringLiteral("  == koniec wymiany");
            break;
        }
    }
    if (exchange.cut)
        lines << QStringLiteral("(dalsze bajty pominięte: więcej niż %1 B w jednej wymianie)").arg(ByteLimit);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString LinkTrace::text() const
{
    QStringList parts;
    for (int i = 0; i < exchangeCount(); ++i)
        parts << exchangeText(i);
    return parts.join(QLatin1Char('\n'));
}
