/*
 * Runs one read-back of the module on the shared port, from start to end, guarded by a single-shot
 * timer. Bytes arriving while a read is running accumulate until the wire format says the stream
 * is complete, then become the image; end() is the one exit for success, time-out and port
 * failure, and always stops the timer, clears the kept bytes and reports once through the per-read
 * callback and the finished signal.
 */
#include "ModuleReader.h"

#include "AppError.h"
#include "SerialLink.h"
#include "WireFormat.h"

#include <utility>

ModuleReader::ModuleReader(SerialLink& port, QObject* parent)
    : QObject(parent), m_port(port)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(ReplyTimeoutMs);
    // The timer is single-shot, so a time-out ends the read once with NoReply.
    connect(&m_timer, &QTimer::timeout, this, [this] { end(Outcome::NoReply); });
    connect(&m_port, &SerialLink::bytesArrived, this, &ModuleReader::onBytesArrived);
}

bool ModuleReader::start(const QString& portName, Done done)
{
    m_done = std::move(done);
    m_received.clear();
    m_error.clear();
    // The image is zeroed up front, so a read that fails leaves zeros rather than a previous
    // module's bytes.
    m_image.fill(0);
    try {
        m_port.close();
        m_port.setPortName(portName);
        m_port.open();
        // Running before the write, so that a reply arriving while the write
        // completes is kept.
        m_running = true;
        m_port.writeBytes(Wire::StartReadBack);
    } catch (const AppError& error) {
        m_error = error.message();
        end(Outcome::PortFailed);
        return false;
    }
    // The timer starts only after a successful write; on a port failure end() has already run and
    // nothing is left to guard.
    m_timer.start();
    return true;
}

void ModuleReader::onBytesArrived(const QByteArray& bytes)
{
    if (!m_running)
        return;
    // Nothing happens until AppendReadBack reports the stream complete; bytes arriving while no
    // read runs are ignored above.
    if (!Wire::AppendReadBack(m_received, bytes))
        return;
    Wire::BytesToImage(m_received, m_image);
    end(Outcome::Read);
}

void ModuleReader::end(Outcome outcome)
{
    m_timer.stop();
    m_running = false;
    m_received.clear();
    // Taken before it is called: it may start the next read.
    if (Done done = std::exchange(m_done, {}))
        done(outcome);
    // The signal goes out after the callback, so if the callback started another read, listeners
    // see that new read already running.
    emit finished(outcome);
}
