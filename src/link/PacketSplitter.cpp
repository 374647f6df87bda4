#include "PacketSplitter.h"

#include <utility>

PacketSplitter::PacketSplitter(QByteArray stopString, qsizetype bufferLimit)
    : m_stop(std::move(stopString)), m_limit(bufferLimit)
{
}

void PacketSplitter::deliver(const QByteArray& bytes)
{
    if (m_delivering) {
        // A delivery from inside the handler waits until the current one is done,
        // so the handler never runs inside itself.
        m_pending += bytes;
        return;
    }
    m_delivering = true;
    processDelivery(bytes);
    while (!m_pending.isEmpty()) {
        const QByteArray next = std::exchange(m_pending, {});
        processDelivery(next);
    }
    m_delivering = false;
}

void PacketSplitter::processDelivery(const QByteArray& bytes)
{
    m_text += bytes;
    runHandler();
    // Every cut shortens the text, so this ends.
    for (qsizetype at = m_stop.isEmpty() ? -1 : m_text.indexOf(m_stop); at >= 0; at = m_text.indexOf(m_stop)) {
        m_text.remove(0, at + m_stop.size());
        runHandler();
    }
    if (m_text.size() >= m_limit)
        m_text.clear();
}

void PacketSplitter::runHandler()
{
    if (!m_handler)
        return;
    m_resetInHandler = false;
    m_inHandler = true;
    m_handler(QByteArray(m_text));
    if (m_resetInHandler) {
        // The extra run after a reset; a reset inside it is not followed by another.
        m_handler(QByteArray());
        m_resetInHandler = false;
    }
    m_inHandler = false;
}

void PacketSplitter::reset()
{
    m_text.clear();
    if (m_inHandler)
        m_resetInHandler = true;
}
