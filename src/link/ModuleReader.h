#pragma once

#include "ConfigRecord.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class SerialLink;

// Reads the module's memory into an image of its own, as "Odczyt ustawień."
// does but without touching the settings or the window: the port is closed
// and opened again, "*3*1" is written, the bytes that arrive are kept (those
// that make the image, Wire::AppendReadBack), and the stream is complete at the first "*1" after the lead byte and the 1700
// image bytes. One reply time-out guards the whole read. The port is shared
// with the other exchanges and stays open afterwards, as theirs does.
class ModuleReader : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Read,        // image() holds what the module sent
        NoReply,     // the module did not complete its stream in time
        PortFailed,  // the port could not be opened or written; error() says why
    };
    Q_ENUM(Outcome)

    static constexpr int ReplyTimeoutMs = 6000;

    explicit ModuleReader(SerialLink& port, QObject* parent = nullptr);

    // Called once when the read that was started ends.
    using Done = std::function<void(Outcome)>;

    // Starts a read on the named port; `done` is called when it ends (and
    // finished() is emitted), only for this read. Returns false when the port
    // fails at once (error() holds the port's message); `done` is called then too.
    bool start(const QString& portName, Done done = {});
    bool isRunning() const { return m_running; }

    const TModuleImage& image() const { return m_image; }
    QString error() const { return m_error; }

    void setReplyTimeout(int ms) { m_timer.setInterval(ms); }
    // The room taken by the bytes kept of the stream so far (at most the
    // image's and one delivery's, however long the module goes on).
    qsizetype keptCapacity() const { return m_received.capacity(); }

signals:
    void finished(ModuleReader::Outcome outcome);

private:
    void onBytesArrived(const QByteArray& bytes);
    void end(Outcome outcome);

    SerialLink& m_port;
    QTimer m_timer;
    QByteArray m_received;
    TModuleImage m_image{};
    QString m_error;
    Done m_done;
    bool m_running = false;
};
