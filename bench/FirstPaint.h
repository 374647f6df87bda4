#pragma once

// For the start-up benchmark's child programs: once the window has been
// painted for the first time, prints the nanoseconds since the moment the
// parent passed in (CLOCK_MONOTONIC) and ends the process at once, so that
// its peak memory is that of a freshly shown window.

#include "BenchFigures.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

class FirstPaintReporter : public QObject {
public:
    FirstPaintReporter(QWidget* window, long long startNs)
        : m_startNs(startNs)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The children are painted and the window flushed in the same pass:
            // report when control comes back to the event loop.
            QTimer::singleShot(0, [this] {
                std::printf("%lld\n", MonotonicNs() - m_startNs);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    long long m_startNs;
    bool m_seen = false;
};

// The start moment from the command line (the parent's clock before it
// started this process); this process's own start when none is given.
inline long long StartMoment(int argc, char** argv)
{
    return argc > 1 ? std::atoll(argv[1]) : MonotonicNs();
}
