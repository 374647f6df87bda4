#pragma once

#include "SimulatorOptions.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// A GSM module on a pseudo-terminal, as the configurator sees it: it takes a
// programming run ("*2*1", 27 data frames read by their known length, the
// final "OK*1" or the "*5*1" path) into its 2048-byte memory and answers "*3*1"
// with a lead byte, memory bytes 0..1699 and "*1". The line is served on a
// thread of its own; the memory stays between runs.
class ModuleSimulator : public QObject {
    Q_OBJECT
public:
    static constexpr int MemorySize = 2048;
    static constexpr int ReadBackBytes = 1700;
    static constexpr int FramesPerRun = 27;
    static constexpr qint64 BaudRate = 115200;

    explicit ModuleSimulator(SimulatorOptions options = {}, QObject* parent = nullptr);
    ~ModuleSimulator() override;

    // Opens the pseudo-terminal and starts answering; false with a reason on failure.
    bool start(QString* error = nullptr);
    void stop();
    bool isRunning() const { return m_running; }
    // The device path the program opens (the terminal's slave side).
    QString portPath() const { return m_portPath; }

    QByteArray memory() const;
    void setMemory(const QByteArray& bytes);  // shorter: the rest is zero
    bool loadMemory(const QString& path, QString* error = nullptr);
    bool saveMemory(const QString& path, QString* error = nullptr) const;
    // Saved after every complete programming run when set.
    void setMemoryFile(const QString& path) { m_memoryFile = path; }

    struct Counters {
        int programmingRuns = 0;  // runs that received all 27 frames
        int readBacks = 0;
        int framesInLastRun = 0;
        std::vector<int> frameLengths;  // bytes of each frame of the last run
        qint64 bytesIn = 0;
        qint64 bytesOut = 0;
        // The other side's turnaround: from the last byte of a reply written
        // to the first byte of what it sends next, summed over the replies.
        int turnarounds = 0;
        qint64 turnaroundNs = 0;
        QList<qint64> turnaroundsNs;  // each of them, in order
        // When the first byte came and the last reply was written, on the
        // system's monotonic clock (QElapsedTimer's), in nanoseconds; -1: not yet.
        qint64 firstByteInAtNs = -1;
        qint64 lastReplyDoneAtNs = -1;
        QByteArray received;  // every byte taken off the line, in order
    };
    Counters counters() const;
    void resetCounters();

signals:
    void programmingFinished();
    void readBackSent();
    void hungUp();
    // The memory file given with setMemoryFile could not be written.
    void memorySaveFailed(const QString& reason);
    // A line of what happened, for people watching the command.
    void logLine(const QString& text);

private:
    struct Impl;
    void serve();

    SimulatorOptions m_options;
    QString m_portPath;
    QString m_memoryFile;
    std::unique_ptr<Impl> d;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    mutable std::mutex m_mutex;  // guards the memory and the counters
};
