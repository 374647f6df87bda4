#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

// Rewrites a progress line at most once per interval. A programming run
// reports its progress after every frame, every few milliseconds at the
// module's speed; writing and drawing each of those texts on the window's
// thread lands beside the module's next reply and delays the next frame,
// while a screen shows no more than about 60 pictures a second anyway. The
// first text is written at once; the next ones within the interval wait, and
// the newest of them is written when the interval ends. Nothing is lost:
// flush() writes a waiting text at once (before another line is added below
// it, or before the lines are read).
class ProgressLinePacer : public QObject {
public:
    static constexpr int IntervalMs = 20;

    ProgressLinePacer(std::function<void(const QString&)> write, QObject* parent = nullptr);

    void rewrite(const QString& text);
    void flush();

private:
    void intervalEnded();

    std::function<void(const QString&)> m_write;
    QTimer m_interval;
    std::optional<QString> m_waiting;
};
