#pragma once

#include <QByteArray>

#include <functional>

// Collects the bytes that arrive at the serial port and hands them to one
// handler, cutting the text at a stop string:
//  - every delivery is appended, then the handler sees the whole text held;
//  - while the text holds the stop string, everything up to and including its
//    first occurrence is dropped and the handler runs again with the rest;
//  - a text of the buffer limit or more is then dropped;
//  - a reset from inside the handler empties the text and runs the handler once
//    more with the empty text (a reset during that extra run asks for no more).
class PacketSplitter {
public:
    using Handler = std::function<void(const QByteArray& text)>;

    explicit PacketSplitter(QByteArray stopString = QByteArrayLiteral("*1"), qsizetype bufferLimit = 1024);

    void setStopString(const QByteArray& stopString) { m_stop = stopString; }
    const QByteArray& stopString() const { return m_stop; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // One delivery: all bytes that were waiting at the port.
    void deliver(const QByteArray& bytes);
    // Drops all text held.
    void reset();

    const QByteArray& text() const { return m_text; }

private:
    void runHandler();
    void processDelivery(const QByteArray& bytes);

    QByteArray m_stop;
    qsizetype m_limit;
    Handler m_handler;
    QByteArray m_text;
    QByteArray m_pending;  // bytes delivered while the handler was running
    bool m_delivering = false;
    bool m_inHandler = false;
    bool m_resetInHandler = false;
};
