#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

// What went over the serial line in the last exchanges, kept in memory for a
// support report: every byte each way with its time from the exchange's start,
// the commands and frames the program wrote, the time-outs and the port's
// errors. Recording only keeps the bytes; they are turned into text when the
// trace is read, so that recording costs the exchange nothing it would notice.
class LinkTrace {
public:
    static constexpr int KeptExchanges = 10;
    // Bytes kept of one exchange; a module that floods the line gets cut here.
    static constexpr qsizetype ByteLimit = 256 * 1024;

    // A new exchange, which becomes the last one; the oldest beyond ten is dropped.
    void begin(const QString& kind, const QString& port);
    void sent(const QByteArray& bytes);
    void received(const QByteArray& bytes);
    void timedOut();
    void portError(const QString& text);
    void portLost();
    void ended();

    int exchangeCount() const { return int(m_exchanges.size()); }
    void clear() { m_exchanges.clear(); }

    // The text of every exchange kept, oldest first.
    QString text() const;
    // The text of one exchange, 0 being the oldest kept.
    QString exchangeText(int index) const;

private:
    enum class Kind {
        Sent,
        Received,
        TimedOut,
        PortError,
        PortLost,
        Ended,
    };
    struct Event {
        Kind kind;
        qint64 ms;
        QByteArray bytes;
        QString text;
    };
    struct Exchange {
        int number = 0;
        QString kind;
        QString port;
        QDateTime started;
        QElapsedTimer clock;
        qsizetype bytes = 0;
        bool cut = false;
        std::vector<Event> events;
    };
    Exchange& current();
    void add(Kind kind, const QByteArray& bytes = {}, const QString& text = {});

    std::deque<Exchange> m_exchanges;
    int m_count = 0;
};

// Bytes as hex with their printable characters beside, 16 a line, each line
// starting with indent.
QStringList HexDumpLines(const QByteArray& bytes, const QString& indent);
