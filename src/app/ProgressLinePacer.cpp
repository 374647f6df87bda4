#include "ProgressLinePacer.h"

#include <utility>

ProgressLinePacer::ProgressLinePacer(std::function<void(const QString&)> write, QObject* parent)
    : QObject(parent), m_write(std::move(write))
{
    m_interval.setSingleShot(true);
    m_interval.setInterval(IntervalMs);
    connect(&m_interval, &QTimer::timeout, this, &ProgressLinePacer::intervalEnded);
}

void ProgressLinePacer::rewrite(const QString& text)
{
    if (m_interval.isActive()) {
        m_waiting = text;
        return;
    }
    m_write(text);
    m_interval.start();
}

void ProgressLinePacer::flush()
{
    if (auto text = std::exchange(m_waiting, std::nullopt))
        m_write(*text);
}

void ProgressLinePacer::intervalEnded()
{
    // A text written now starts another interval; without one the next text
    // is written as soon as it comes.
    if (m_waiting) {
        flush();
        m_interval.start();
    }
}
