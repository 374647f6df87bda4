#pragma once

// A named pipe for tests of code that must not wait on one. Opening a pipe for
// reading waits until a writer comes, so a reader that does so would hang the
// test for good. A guard thread frees such a reader after a few seconds: it
// opens the pipe for writing and closes it again, the reader sees an empty
// pipe, and the test can report that the reader had been stuck.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class NamedPipe {
public:
    explicit NamedPipe(const QString& path)
        : m_path(QFile::encodeName(path))
    {
        m_made = ::mkfifo(m_path.constData(), 0600) == 0;
        if (m_made)
            m_guard = std::thread([this] { guard(); });
    }
    ~NamedPipe()
    {
        m_stop = true;
        if (m_guard.joinable())
            m_guard.join();
        ::unlink(m_path.constData());
    }
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    bool made() const { return m_made; }
    // Whether someone was found waiting to read the pipe and had to be freed.
    bool readerWasStuck() const { return m_readerWasStuck; }

private:
    void guard()
    {
        using namespace std::chrono_literals;
        const auto freeAfter = std::chrono::steady_clock::now() + 3s;
        while (!m_stop) {
            std::this_thread::sleep_for(50ms);
            if (std::chrono::steady_clock::now() < freeAfter)
                continue;
            // Without a reader this open fails at once (ENXIO).
            const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_readerWasStuck = true;
                ::close(fd);
            }
        }
    }

    QByteArray m_path;
    bool m_made = false;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_readerWasStuck{false};
    std::thread m_guard;
};
