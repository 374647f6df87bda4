/*
 * Simulates the module on a pseudo-terminal. start opens the terminal in raw mode, makes its
 * master side non-blocking, creates an eventfd and runs serve on its own thread. serve waits in
 * ppoll on the master and the eventfd until the next timestamped event is due. Bytes read go into
 * an input buffer, after a simulated line delay when paced, and a small parser turns them into
 * memory writes and timestamped replies. Those replies are written when their time comes. The
 * memory and counters are shared with the caller's thread under m_mutex; every other line field
 * belongs to the serving thread, and stop wakes that thread through the eventfd before joining it.
 */
#include "ModuleSimulator.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace {

using Nanos = qint64;

// Monotonic nanoseconds, the clock every Timed entry and every counter timestamp uses.
Nanos now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return Nanos(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Converts the millisecond options to nanoseconds; ByteTime below works out to 10 000 000 000 /
// 115200 = 86805 ns per byte.
constexpr Nanos Millis = 1'000'000;
// One byte on the line: a start bit, eight data bits and a stop bit.
constexpr Nanos ByteTime = 10 * 1'000'000'000LL / ModuleSimulator::BaudRate;

// Each command and reply token is four bytes long, which is why takeOne removes four bytes when it
// matches one.
const QByteArray StartProgramming = QByteArrayLiteral("*2*1");
const QByteArray StartReadBack = QByteArrayLiteral("*3*1");
const QByteArray FinishProgramming = QByteArrayLiteral("*5*1");
const QByteArray Ready = QByteArrayLiteral("OK*1");
// Under Fault::Garbage this replaces the text of every reply.
const QByteArray Garbage = QByteArrayLiteral("\x15?#\xfe");

// Bytes that become due at monotonic time at, either for the parser or for the line.
struct Timed {
    Nanos at;
    QByteArray bytes;
};

}  // namespace

struct ModuleSimulator::Impl {
    // The simulator reads and writes the master side; portPath names the slave side.
    int master = -1;
    int slave = -1;  // kept open so the line stays up while no program has it open
    int wake = -1;   // eventfd that stops the serving thread
    // Always exactly MemorySize bytes, because setMemory pads or trims to that length.
    QByteArray memory = QByteArray(MemorySize, '\0');
    Counters counters;

    // Line state, touched by the serving thread only.
    QByteArray input;              // bytes that have arrived over the line
    // Ordered by at, since each entry starts no earlier than inputLineFreeAt, so the front entry
    // is always the next one due.
    std::deque<Timed> inFlightIn;  // received, still travelling (paced)
    std::deque<Timed> outgoing;    // replies waiting for their time
    // When the simulated line finishes carrying what is already queued in each direction, so that
    // back-to-back bytes queue up behind each other.
    Nanos inputLineFreeAt = 0;
    Nanos outputLineFreeAt = 0;
    // Set by "*2*1"; "*0" frames are parsed only while it is true.
    bool receivingFrames = false;
    // Frames taken in the current run; 0 means the next frame carries the short 25-byte first
    // payload.
    int framesThisRun = 0;
    // Memory offset of the next payload: 0, then 25, then 70, and so on.
    int writePos = 0;
    bool hungUp = false;
    bool deaf = false;       // takes no more bytes off the line
    Nanos replyDoneAt = -1;  // the last reply fully written, awaiting the other side

    void closeLine()
    {
        if (master >= 0)
            ::close(master);
        if (slave >= 0)
            ::close(slave);
        // Setting the descriptors to -1 keeps a later call from stop after a hang-up from closing
        // them again.
        master = slave = -1;
    }
};

ModuleSimulator::ModuleSimulator(SimulatorOptions options, QObject* parent)
    : QObject(parent), m_options(options), d(std::make_unique<Impl>())
{
}

ModuleSimulator::~ModuleSimulator()
{
    stop();
}

bool ModuleSimulator::start(QString* error)
{
    // A second start keeps the existing terminal and thread.
    if (m_running)
        return true;
    char name[256] = {};
    termios raw{};
    // Raw mode keeps the line discipline from echoing or translating bytes. Pacing comes from
    // serve's own timestamps, not from the speed set here.
    cfmakeraw(&raw);
    cfsetispeed(&raw, B115200);
    cfsetospeed(&raw, B115200);
    if (::openpty(&d->master, &d->slave, name, &raw, nullptr) != 0) {
        if (error)
            *error = QStringLiteral("openpty: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fcntl(d->master, F_SETFL, ::fcntl(d->master, F_GETFL) | O_NONBLOCK);
    ::fcntl(d->master, F_SETFD, FD_CLOEXEC);
    ::fcntl(d->slave, F_SETFD, FD_CLOEXEC);
    // stop writes to this eventfd to wake ppoll.
    d->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_portPath = QString::fromLocal8Bit(name);
    d->hungUp = false;
    // Set before the thread starts so the serve loop's condition already holds when it begins.
    m_running = true;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void ModuleSimulator::stop()
{
    if (m_thread.joinable()) {
        // Cleared before the wake-up so that both the main loop and a write stuck in the inner
        // write loop see it and end.
        m_running = false;
        const quint64 one = 1;
        [[maybe_unused]] auto written = ::write(d->wake, &one, sizeof one);
        m_thread.join();
    }
    // The cleanup below also runs when the thread was never started or has already ended after a
    // hang-up.
    m_running = false;
    d->closeLine();
    if (d->wake >= 0)
        ::close(d->wake);
    d->wake = -1;
}

QByteArray ModuleSimulator::memory() const
{
    std::lock_guard lock(m_mutex);
    return d->memory;
}

void ModuleSimulator::setMemory(const QByteArray& bytes)
{
    std::lock_guard lock(m_mutex);
    // Longer input is trimmed to 2048 bytes; 100 bytes become those 100 followed by 1948 zeros.
    d->memory = bytes.left(MemorySize);
    d->memory.append(QByteArray(MemorySize - d->memory.size(), '\0'));
}

bool ModuleSimulator::loadMemory(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // An empty file leaves all 2048 bytes zero.
    setMemory(file.read(MemorySize));
    return true;
}

bool ModuleSimulator::saveMemory(const QString& path, QString* error) const
{
    // Written beside the file and then put in its place, so a failed save
    // leaves the old memory file as it was.
    QSaveFile file(path);
    // memory() takes m_mutex, so saveMemory must not be called while that lock is held; the
    // serving thread calls it only after releasing it.
    const QByteArray bytes = memory();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

ModuleSimulator::Counters ModuleSimulator::counters() const
{
    std::lock_guard lock(m_mutex);
    return d->counters;
}

void ModuleSimulator::resetCounters()
{
    std::lock_guard lock(m_mutex);
    d->counters = {};
}

// The serving thread: reads what the program sends, lets it travel at the line
// rate when paced, answers as the module and writes the answers at their time.
void ModuleSimulator::serve()
{
    Impl& s = *d;
    const SimulatorOptions& o = m_options;
    // Wake at the byte times asked for, not up to 50 us later.
    ::prctl(PR_SET_TIMERSLACK, 1UL, 0, 0, 0);
    using Fault = SimulatorOptions::Fault;

    // Queues a reply as timestamped pieces. For example, when paced on an idle line, "OK*1"
    // becomes due 4 × 86805 = 347220 ns after now plus replyDelayMs.
    auto reply = [&](const QByteArray& bytes) {
        if (o.fault == Fault::Silent)
            return;
        QByteArray text = bytes;
        if (o.fault == Fault::Garbage)
            text = Garbage;
        // The pieces to write and the pause before each.
        std::vector<std::pair<Nanos, QByteArray>> pieces;
        // Only the "OK*1" text is split; other replies go whole or in chunks.
        if (o.fault == Fault::SplitReplies && text == Ready) {
            pieces.push_back({0, QByteArrayLiteral("OK")});
            pieces.push_back({o.splitGapMs * Millis, QByteArrayLiteral("*1")});
        } else if (o.chunkSize > 0) {
            for (qsizetype at = 0; at < text.size(); at += o.chunkSize)
                pieces.push_back({at == 0 ? 0 : o.chunkGapMs * Millis, text.mid(at, o.chunkSize)});
        } else {
            pieces.push_back({0, text});
        }
        // Starts no earlier than the last queued piece, so a new reply never overtakes an older
        // one.
        Nanos at = std::max(now(), s.outgoing.empty() ? 0 : s.outgoing.back().at) + o.replyDelayMs * Millis;
        for (auto& [pause, piece] : pieces) {
            at += pause;
            if (o.paced) {
                // A piece reaches the program when its last byte has crossed the line.
                at = std::max(at, s.outputLineFreeAt) + piece.size() * ByteTime;
                s.outputLineFreeAt = at;
            }
            s.outgoing.push_back({at, piece});
        }
    };

    // The reply to data frame `frame` ("*2*1" for 0). A deaf module stops the
    // program's side of the terminal first, so that its next write waits.
    auto answer = [&](int frame, const QByteArray& bytes) {
        // Frame numbers count from 0 for the answer to "*2*1", so faultFrame 0 goes deaf right at
        // the start of a run.
        if (o.fault == Fault::DeafAfterFrame && frame == o.faultFrame) {
            ::tcflow(s.slave, TCOOFF);
            s.deaf = true;
            emit logLine(QStringLiteral("deaf"));
            reply(bytes);
            return;
        }
        if (o.fault != Fault::FloodThenDeaf || frame != o.faultFrame) {
            reply(bytes);
            return;
        }
        ::tcflow(s.slave, TCOOFF);
        s.deaf = true;
        emit logLine(QStringLiteral("flooding and deaf"));
        // Appends 300 copies of "a*1", 900 bytes, to the same reply, which goes out as one piece
        // unless chunkSize is set.
        reply(bytes + QByteArrayLiteral("a*1").repeated(300));
    };

    auto hangUp = [&] {
        s.closeLine();
        s.hungUp = true;
        // Dropped so that nothing is written to the closed descriptor; hungUp also ends the serve
        // loop.
        s.outgoing.clear();
        emit logLine(QStringLiteral("hung up"));
        emit hungUp();
    };

    auto takeFrame = [&]() -> bool {
        // The first frame carries 25 payload bytes and the later ones 45, so frames are 29 or 49
        // bytes including "*0" and "*1". A full 27-frame run fills bytes 0 to 1194.
        const int payload = s.framesThisRun == 0 ? 25 : 45;
        const qsizetype length = 2 + payload + 2;
        if (s.input.size() < length)
            return false;
        // Without the "*1" trailer at the expected length, one byte is dropped and parsing tries
        // again, since returning true lets takeOne run once more.
        if (s.input.mid(2 + payload, 2) != "*1") {
            s.input.remove(0, 1);  // not a frame after all: look further
            return true;
        }
        {
            std::lock_guard lock(m_mutex);
            // The clamp keeps the copy inside the 2048-byte memory even if writePos runs past the
            // end.
            const int room = std::clamp(MemorySize - s.writePos, 0, payload);
            std::memcpy(s.memory.data() + s.writePos, s.input.constData() + 2, room);
            // The address is applied only within the frame that covers it; for example, 30 falls
            // in the second frame, which spans 25 to 69.
            if (o.corruptAddress >= s.writePos && o.corruptAddress < s.writePos + room) {
                char& stored = s.memory[o.corruptAddress];
                stored = o.corruptValue >= 0 ? char(o.corruptValue) : char(stored ^ 0x01);
            }
            s.counters.frameLengths.push_back(int(length));
            s.counters.framesInLastRun = ++s.framesThisRun;
        }
        s.writePos += payload;
        s.input.remove(0, length);
        const int frame = s.framesThisRun;
        // framesThisRun has already been incremented, so frame 1 is the first data frame here.
        // Returning false stops the parser loop.
        if (o.fault == Fault::HangUpAfterFrame && frame >= o.faultFrame) {
            hangUp();
            return false;
        }
        if (o.fault == Fault::StopAfterFrame && frame >= o.faultFrame) {
            // No answer is sent; later "*0" bytes are then dropped one at a time by takeOne's
            // fallback.
            s.receivingFrames = false;
            return true;
        }
        // Frames 1 to 26 are acknowledged; the 27th completes the run.
        if (frame < FramesPerRun) {
            answer(frame, o.fault == Fault::BareAck ? QByteArrayLiteral("*1") : Ready);
            return true;
        }
        s.receivingFrames = false;
        {
            std::lock_guard lock(m_mutex);
            ++s.counters.programmingRuns;
        }
        QString saveError;
        if (!m_memoryFile.isEmpty() && !saveMemory(m_memoryFile, &saveError))
            emit memorySaveFailed(saveError);
        emit logLine(QStringLiteral("programmed: %1 frames").arg(frame));
        emit programmingFinished();
        // With finishWithFive the program is expected to follow with "*5*1", which the branch at
        // FinishProgramming answers with "OK*1".
        answer(frame, o.finishWithFive ? QByteArrayLiteral("X*1") : Ready);
        return true;
    };

    // Takes one command or frame from the input; false when it must wait for more bytes.
    auto takeOne = [&]() -> bool {
        // "*2*1" restarts a run even in the middle of one, rewriting memory from offset 0.
        if (s.input.startsWith(StartProgramming)) {
            s.input.remove(0, 4);
            s.receivingFrames = true;
            s.framesThisRun = 0;
            s.writePos = 0;
            {
                std::lock_guard lock(m_mutex);
                s.counters.frameLengths.clear();
                s.counters.framesInLastRun = 0;
            }
            emit logLine(QStringLiteral("programming started"));
            if (!(o.fault == Fault::StopAfterFrame && o.faultFrame == 0))
                answer(0, Ready);
            return true;
        }
        if (s.input.startsWith(StartReadBack)) {
            s.input.remove(0, 4);
            if (o.ignoreReadBack) {
                emit logLine(QStringLiteral("read back ignored"));
                return true;
            }
            // By default this is 1 lead byte + 1700 memory bytes + "*1" = 1703 bytes;
            // readBackLength is clamped to 0–2048.
            QByteArray stream(1, char(o.leadByte));
            {
                std::lock_guard lock(m_mutex);
                stream += s.memory.left(std::clamp(o.readBackLength, 0, int(MemorySize)));
                ++s.counters.readBacks;
            }
            stream += QByteArray(o.readBackFlood, 'f');
            stream += "*1";
            emit logLine(QStringLiteral("read back"));
            reply(stream);
            emit readBackSent();
            return true;
        }
        if (s.input.startsWith(FinishProgramming)) {
            s.input.remove(0, 4);
            reply(Ready);
            return true;
        }
        if (s.receivingFrames && s.input.startsWith("*0"))
            return takeFrame();
        // Fewer than four bytes starting with '*' may still grow into a command, so parsing waits;
        // any other leading byte is discarded.
        if (s.input.size() < 4 && (s.input.isEmpty() || s.input[0] == '*'))
            return false;  // perhaps the start of a command
        s.input.remove(0, 1);
        return true;
    };

    char buffer[4096];
    while (m_running && !s.hungUp) {
        // The earliest due time among the input and output queues; with neither queue holding
        // anything, ppoll gets no timeout and waits for input or a stop.
        Nanos next = -1;
        if (!s.inFlightIn.empty())
            next = s.inFlightIn.front().at;
        if (!s.outgoing.empty())
            next = next < 0 ? s.outgoing.front().at : std::min(next, s.outgoing.front().at);
        timespec wait{};
        timespec* timeout = nullptr;
        if (next >= 0) {
            const Nanos left = std::max<Nanos>(0, next - now());
            wait.tv_sec = left / 1'000'000'000;
            wait.tv_nsec = left % 1'000'000'000;
            timeout = &wait;
        }
        // A deaf module does not poll for input, so the program's bytes stay in the terminal.
        pollfd fds[2] = {{s.master, short(s.deaf ? 0 : POLLIN), 0}, {s.wake, POLLIN, 0}};
        // EINTR only repeats the loop; any other ppoll error ends the serving thread.
        if (::ppoll(fds, 2, timeout, nullptr) < 0 && errno != EINTR)
            break;
        if (fds[1].revents)
            break;
        if (fds[0].revents & POLLIN) {
            const ssize_t n = ::read(s.master, buffer, sizeof buffer);
            if (n > 0) {
                const QByteArray bytes(buffer, n);
                {
                    std::lock_guard lock(m_mutex);
                    s.counters.bytesIn += n;
                    if (s.counters.firstByteInAtNs < 0)
                        s.counters.firstByteInAtNs = now();
                    // The turnaround runs from the end of the last reply to when this read
                    // happened, not to the byte's paced arrival.
                    if (s.replyDoneAt >= 0) {
                        ++s.counters.turnarounds;
                        const qint64 turnaround = now() - s.replyDoneAt;
                        s.counters.turnaroundNs += turnaround;
                        s.counters.turnaroundsNs.append(turnaround);
                        s.replyDoneAt = -1;
                    }
                    s.counters.received += bytes;
                }
                if (o.paced) {
                    // A 29-byte first frame on an idle line reaches the parser 29 × 86805 =
                    // 2517345 ns after it was read.
                    const Nanos at = std::max(now(), s.inputLineFreeAt) + n * ByteTime;
                    s.inputLineFreeAt = at;
                    s.inFlightIn.push_back({at, bytes});
                } else {
                    s.input += bytes;
                }
            }
        }
        const Nanos t = now();
        while (!s.inFlightIn.empty() && s.inFlightIn.front().at <= t) {
            s.input += s.inFlightIn.front().bytes;
            s.inFlightIn.pop_front();
        }
        // Parses every complete command now in the input before writing what is due.
        while (!s.hungUp && takeOne()) {
        }
        while (!s.hungUp && !s.outgoing.empty() && s.outgoing.front().at <= now()) {
            const QByteArray& piece = s.outgoing.front().bytes;
            // Counted before the bytes go: a client that has read them may
            // ask for the counters before this thread runs again.
            {
                std::lock_guard lock(m_mutex);
                s.counters.bytesOut += piece.size();
            }
            qsizetype done = 0;
            // A line nobody reads any more holds the write: stop() ends it.
            while (done < piece.size() && m_running) {
                const ssize_t n = ::write(s.master, piece.constData() + done, piece.size() - done);
                if (n > 0) {
                    done += n;
                } else if (n < 0 && errno == EAGAIN) {
                    pollfd out{s.master, POLLOUT, 0};
                    ::poll(&out, 1, 100);
                } else {
                    break;
                }
            }
            // Bytes that were never written are taken back out of bytesOut, so that it counts only
            // bytes that went out.
            if (done < piece.size()) {
                std::lock_guard lock(m_mutex);
                s.counters.bytesOut -= piece.size() - done;
            }
            s.outgoing.pop_front();
            if (s.outgoing.empty()) {
                // Marks the end of a reply only when nothing more is queued, which is the moment
                // turnaround measurement starts from.
                s.replyDoneAt = now();
                std::lock_guard lock(m_mutex);
                s.counters.lastReplyDoneAtNs = s.replyDoneAt;
            }
        }
    }
}
