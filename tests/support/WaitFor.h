#pragma once

#include <QDeadlineTimer>
#include <QTest>

#include <functional>

// Whether `done` came true within `ms` milliseconds, the event loop running
// all the while (a simulator on the same thread goes on answering); false
// when the time ran out, so that a test can report a hang with its draw.
inline bool WaitFor(const std::function<bool()>& done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}
