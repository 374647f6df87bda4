// Times whole programming runs and read-backs through the main window (shown)
// against the module simulator on a pseudo-terminal.
//  - unpaced: the program's own time per exchange step (handling one delivery
//    from the port, frame writes included);
//  - paced at 115200 baud: the whole exchange against the floor, a bare client
//    that does the same request/reply steps on the same simulator with plain
//    system calls. Floor and program runs go in pairs; medians and ratios.
//
//   bench_link [pairs]     (default 9)
#include "BenchFigures.h"

#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkTrace.h"
#include "MainWindow.h"
#include "ModuleLine.h"
#include "ModuleSimulator.h"
#include "PortListRefresh.h"
#include "WireFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QLockFile>
#include <QPushButton>
#include <QStorageInfo>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

SimulatorOptions Options(bool paced, int flood = 0)
{
    SimulatorOptions options;
    options.paced = paced;
    options.readBackFlood = flood;
    options.chunkSize = paced ? 16 : 0;
    return options;
}

TModuleImage StartupImage()
{
    TConfigRecord config{};
    SetConfigDefaults(config);
    TModuleImage image;
    EncodeImage(config, image);
    return image;
}

void StartModule(ModuleSimulator& module, const TModuleImage& image)
{
    QString error;
    if (!module.start(&error))
        qFatal("simulator: %s", qPrintable(error));
    module.setMemory(QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size())));
}

// The floor: the same steps with nothing but system calls on the terminal.
class FloorClient {
public:
    explicit FloorClient(const QString& path)
    {
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (m_fd < 0)
            qFatal("floor: cannot open %s", qPrintable(path));
        termios raw{};
        ::tcgetattr(m_fd, &raw);
        ::cfmakeraw(&raw);
        ::cfsetspeed(&raw, B115200);
        ::tcsetattr(m_fd, TCSANOW, &raw);
    }
    ~FloorClient() { ::close(m_fd); }

    void write(const QByteArray& bytes)
    {
        QElapsedTimer clock;
        clock.start();
        for (qsizetype done = 0; done < bytes.size();) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                qFatal("floor: write failed");
            done += n;
        }
        m_writeNs += clock.nsecsElapsed();
        ++m_writes;
    }
    // The mean time of one write, in the system call.
    double writeUs() const { return m_writes ? m_writeNs / 1e3 / m_writes : 0; }
    // Reads until the bytes since the last call satisfy done.
    void readUntil(const std::function<bool(const QByteArray&)>& done)
    {
        m_text.clear();
        char buffer[4096];
        while (!done(m_text)) {
            pollfd in{m_fd, POLLIN, 0};
            if (::poll(&in, 1, 6000) <= 0)
                qFatal("floor: no reply");
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n > 0)
                m_text.append(buffer, n);
        }
    }

private:
    int m_fd = -1;
    QByteArray m_text;
    qint64 m_writeNs = 0;
    int m_writes = 0;
};

struct FloorFigures {
    double totalMs = 0;
    double startMs = 0;
    double endMs = 0;
    double turnaroundUs = 0;
    double writeUs = 0;
    std::vector<double> turnaroundsUs;
};

// The mean time the client took from a reply's last byte to its next request.
double TurnaroundUs(const ModuleSimulator::Counters& counters)
{
    return counters.turnarounds ? counters.turnaroundNs / 1e3 / counters.turnarounds : 0;
}

std::vector<double> TurnaroundsUs(const ModuleSimulator::Counters& counters)
{
    std::vector<double> us;
    for (const qint64 ns : counters.turnaroundsNs)
        us.push_back(ns / 1e3);
    return us;
}

// The value below which the given share of the values lie.
double Quantile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<std::size_t>(share * double(values.size())))];
}

// Where the module's part of a run begins and ends: from the run's start to
// the module's first byte, and from its last reply to the run's end.
template <typename Run>
void NoteStartAndEnd(Run& run, qint64 startedNs, qint64 endedNs, const ModuleSimulator::Counters& counters)
{
    run.startMs = (counters.firstByteInAtNs - startedNs) / 1e6;
    run.endMs = (endedNs - counters.lastReplyDoneAtNs) / 1e6;
}

FloorFigures FloorRun(bool programming, const TModuleImage& image)
{
    ModuleSimulator module(Options(true));
    StartModule(module, image);
    QElapsedTimer clock;
    clock.start();
    const qint64 startedNs = MonotonicNs();
    FloorClient client(module.portPath());
    if (programming) {
        client.write(Wire::StartProgramming);
        client.readUntil(Wire::HoldsReady);
        int framePos = 0;
        for (int frame = 0; frame < Wire::FramesPerRun; ++frame) {
            client.write(Wire::BuildDataFrame(image, framePos, frame == 0 ? Wire::FirstFrameLen : Wire::NextFrameLen));
            client.readUntil(Wire::HoldsReady);
        }
    } else {
        client.write(Wire::StartReadBack);
        client.readUntil([](const QByteArray& received) { return Wire::ReadBackComplete(received); });
    }
    const double ms = clock.nsecsElapsed() / 1e6;
    const qint64 endedNs = MonotonicNs();
    const auto counters = module.counters();
    if (programming ? counters.programmingRuns != 1 : counters.readBacks != 1)
        qFatal("floor: the exchange did not complete");
    FloorFigures figures{ms, 0, 0, TurnaroundUs(counters), client.writeUs(), TurnaroundsUs(counters)};
    NoteStartAndEnd(figures, startedNs, endedNs, counters);
    return figures;
}

struct ProgramRun {
    double totalMs = 0;
    int steps = 0;
    double meanStepUs = 0;
    double maxStepUs = 0;
    double writeCallUs = 0;  // of meanStepUs, in the device's write call
    double startMs = 0;      // from the click (or the start) to the module's first byte
    double endMs = 0;        // from the module's last reply to the end
    double turnaroundUs = 0;
    std::vector<double> turnaroundsUs;
};

ProgramRun WindowRun(bool programming, bool paced, const TModuleImage& image, int flood = 0)
{
    ModuleSimulator module(Options(paced, flood));
    StartModule(module, image);

    TProgramRecords records;
    TGlownaF window(records);
    window.show();
    QElapsedTimer exposing;
    exposing.start();
    while (!window.windowHandle()->isExposed() && exposing.elapsed() < 5000)
        QApplication::processEvents();
    QApplication::processEvents();
    // The port list is asked for on a thread of its own once the window is
    // up; a user clicks later than that, so the run does not share the
    // machine with that question.
    const auto* ports = window.findChild<PortListRefresh*>();
    while (ports && ports->answerPending() && exposing.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);

    window.findChild<QComboBox*>(QStringLiteral("CBcom"))->setEditText(module.portPath());
    LinkExchange* link = window.link();
    bool ended = false;
    QEventLoop loop;
    QObject::connect(link, &LinkExchange::exchangeEnded, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    link->resetStepTimes();

    QElapsedTimer clock;
    clock.start();
    const qint64 startedNs = MonotonicNs();
    window.findChild<QPushButton*>(programming ? QStringLiteral("Bprogramuj") : QStringLiteral("BBload"))->click();
    if (!ended)
        loop.exec();
    ProgramRun run;
    run.totalMs = clock.nsecsElapsed() / 1e6;
    NoteStartAndEnd(run, startedNs, MonotonicNs(), module.counters());
    if (!ended)
        qFatal("the exchange did not end");
    const auto counters = module.counters();
    const bool done = programming ? counters.programmingRuns == 1 : counters.readBacks == 1;
    if (!done || !link->atRest())
        qFatal("the exchange did not complete");
    run.turnaroundUs = TurnaroundUs(counters);
    run.turnaroundsUs = TurnaroundsUs(counters);
    const auto& steps = link->stepTimes();
    run.steps = steps.steps;
    run.meanStepUs = steps.steps ? steps.totalNs / 1e3 / steps.steps : 0;
    run.maxStepUs = steps.maxNs / 1e3;
    run.writeCallUs = steps.steps ? steps.writeCallNs / 1e3 / steps.steps : 0;
    return run;
}

// What opening a port costs before its first byte in any program that locks
// it as Qt Serial Port does: a lock file made, written and synced in the
// system's lock folder (a disk, not memory, where /run is no tmpfs).
QString LockFolder()
{
    return QFileInfo(QStringLiteral("/var/lock")).isWritable() ? QStringLiteral("/var/lock") : QStringLiteral("/tmp");
}

double LockFileMs()
{
    const QString folder = LockFolder();
    std::vector<double> ms;
    for (int i = 0; i < 9; ++i) {
        QLockFile lock(folder + QStringLiteral("/LCK..varnel-bench"));
        QElapsedTimer clock;
        clock.start();
        if (!lock.tryLock(0))
            return 0;
        ms.push_back(clock.nsecsElapsed() / 1e6);
        lock.unlock();
    }
    return Median(ms);
}

// The same paced programming run through the line alone, with no window: what
// the window adds to the line shows beside it.
ProgramRun LineRun(const TModuleImage& image)
{
    ModuleSimulator module(Options(true));
    StartModule(module, image);
    TModuleImage lineImage{};
    ModuleLine line(lineImage);
    line.setPortName(module.portPath());
    TConfigRecord config{};
    SetConfigDefaults(config);
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&line, &ModuleLine::programmed, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    const qint64 startedNs = MonotonicNs();
    if (!line.program({}, [config] { return config; }))
        qFatal("the line did not start");
    if (!ended)
        loop.exec();
    ProgramRun run;
    run.totalMs = clock.nsecsElapsed() / 1e6;
    NoteStartAndEnd(run, startedNs, MonotonicNs(), module.counters());
    if (!ended || module.counters().programmingRuns != 1)
        qFatal("the line's run did not complete");
    run.turnaroundsUs = TurnaroundsUs(module.counters());
    return run;
}

void ReportLineAlone(int pairs)
{
    const TModuleImage image = StartupImage();
    std::vector<double> ratios, lineEach, floorEach, lineStarts, floorStarts;
    for (int i = 0; i < pairs; ++i) {
        const FloorFigures floorRun = FloorRun(true, image);
        const ProgramRun run = LineRun(image);
        ratios.push_back(run.totalMs / floorRun.totalMs);
        lineStarts.push_back(run.startMs);
        floorStarts.push_back(floorRun.startMs);
        lineEach.insert(lineEach.end(), run.turnaroundsUs.begin(), run.turnaroundsUs.end());
        floorEach.insert(floorEach.end(), floorRun.turnaroundsUs.begin(), floorRun.turnaroundsUs.end());
    }
    std::printf("programming through the line alone (no window), %d pairs: line / floor %.3f x (median of pairs); "
                "turnaround median %.1f us against the floor's %.1f us; to the first byte %.2f ms against %.2f ms\n",
                pairs, Median(ratios), Quantile(lineEach, 0.5), Quantile(floorEach, 0.5), Median(lineStarts),
                Median(floorStarts));
}

void Report(const char* name, bool programming, int pairs, double goal)
{
    const TModuleImage image = StartupImage();
    std::vector<double> stepMeans, stepWorst, stepOwn, stepWrites;
    int steps = 0;
    for (int i = 0; i < pairs; ++i) {
        const ProgramRun run = WindowRun(programming, false, image);
        stepMeans.push_back(run.meanStepUs);
        stepWorst.push_back(run.maxStepUs);
        stepWrites.push_back(run.writeCallUs);
        stepOwn.push_back(run.meanStepUs - run.writeCallUs);
        steps = run.steps;
    }
    std::vector<double> floors, programs, ratios, floorTurns, programTurns, floorWrites, floorEach, programEach;
    std::vector<double> floorStarts, programStarts, floorEnds, programEnds, exchangeRatios;
    int pacedSteps = 0;
    for (int i = 0; i < pairs; ++i) {
        FloorFigures floorRun;
        ProgramRun run;
        if (i % 2) {
            run = WindowRun(programming, true, image);
            floorRun = FloorRun(programming, image);
        } else {
            floorRun = FloorRun(programming, image);
            run = WindowRun(programming, true, image);
        }
        const double program = run.totalMs;
        const double floor = floorRun.totalMs;
        floorTurns.push_back(floorRun.turnaroundUs);
        floorStarts.push_back(floorRun.startMs);
        programStarts.push_back(run.startMs);
        floorEnds.push_back(floorRun.endMs);
        programEnds.push_back(run.endMs);
        floorWrites.push_back(floorRun.writeUs);
        programTurns.push_back(run.turnaroundUs);
        floorEach.insert(floorEach.end(), floorRun.turnaroundsUs.begin(), floorRun.turnaroundsUs.end());
        programEach.insert(programEach.end(), run.turnaroundsUs.begin(), run.turnaroundsUs.end());
        pacedSteps = run.steps;
        floors.push_back(floor);
        programs.push_back(program);
        ratios.push_back(program / floor);
        exchangeRatios.push_back((program - run.startMs) / (floor - floorRun.startMs));
    }
    std::printf("%s, %d pairs\n", name, pairs);
    std::printf("  unpaced: %d deliveries, handler time per step median of run means %.1f us, worst step %.1f us\n", steps,
                Median(stepMeans), *std::max_element(stepWorst.begin(), stepWorst.end()));
    std::printf("  of a step, the device's write call %.1f us, the program's own time %.1f us (medians of run means)\n",
                Median(stepWrites), Median(stepOwn));
    std::printf("  paced at 115200 baud: program %.2f ms, floor %.2f ms (medians); %d deliveries handled\n",
                Median(programs), Median(floors), pacedSteps);
    std::printf("  pairs' ratios from %.3f to %.3f (a wide spread says the machine was busy)\n",
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    std::printf("  to the module's first byte: program %.2f ms, floor %.2f ms; from its last reply to the end: "
                "program %.2f ms, floor %.2f ms (medians)\n",
                Median(programStarts), Median(floorStarts), Median(programEnds), Median(floorEnds));
    std::printf("  of the start, the port's lock file (made, written, synced) %.2f ms in %s on %s; from the module's "
                "first byte on, program / floor %.3f x (median of pairs)\n",
                LockFileMs(), qPrintable(LockFolder()), QStorageInfo(LockFolder()).fileSystemType().constData(),
                Median(exchangeRatios));
    if (programming)
        std::printf("  the floor's write of a frame (the system call the handler also makes) %.1f us (median)\n",
                    Median(floorWrites));
    if (programming) {
        std::printf("  turnaround, from a reply's last byte to the next frame's first: program %.1f us, floor %.1f us "
                    "(medians of run means)\n",
                    Median(programTurns), Median(floorTurns));
        std::printf("  each turnaround (%zu and %zu): median program %.1f us, floor %.1f us; 90 %% below %.1f and %.1f us; "
                    "worst %.1f and %.1f us\n",
                    programEach.size(), floorEach.size(), Quantile(programEach, 0.5), Quantile(floorEach, 0.5),
                    Quantile(programEach, 0.9), Quantile(floorEach, 0.9), Quantile(programEach, 1.0),
                    Quantile(floorEach, 1.0));
    }
    ReportGoal("paced run, program / floor (median of pairs)", Median(ratios), goal);
    if (programming)
        ReportGoal("program's own time per programming step", Median(stepOwn), 10, " us");
}

// A read-back whose closing "*1" comes after many other bytes: the time to
// handle one delivery must not grow with what has already been received.
void ReportFlood(int repeats)
{
    constexpr int Flood = 16 * 1024 * 1024;
    const TModuleImage image = StartupImage();
    double meanSum = 0, worst = 0, totalSum = 0;
    int steps = 0;
    for (int i = 0; i < repeats; ++i) {
        const ProgramRun run = WindowRun(false, false, image, Flood);
        meanSum += run.meanStepUs;
        worst = std::max(worst, run.maxStepUs);
        totalSum += run.totalMs;
        steps = run.steps;
    }
    std::printf("flooded read-back with %d MiB before \"*1\": %d steps, own time per step mean %.1f us, worst %.1f us; whole exchange %.1f ms\n",
                Flood / (1024 * 1024), steps, meanSum / repeats, worst, totalSum / repeats);
}

// The trace's share: recording the events of whole programming runs (a
// command, 27 frames and their replies), and turning one run into text, which
// happens only when a report is written.
void ReportTrace(int runs)
{
    const QByteArray frame(49, '\x2A');
    const QByteArray reply = QByteArrayLiteral("OK*1");
    LinkTrace trace;
    QElapsedTimer clock;
    clock.start();
    for (int run = 0; run < runs; ++run) {
        trace.begin(QStringLiteral("programowanie"), QStringLiteral("/dev/ttyUSB0"));
        trace.sent(QByteArrayLiteral("*2*1"));
        for (int i = 0; i < 27; ++i) {
            trace.received(reply);
            trace.sent(frame);
        }
        trace.received(reply);
        trace.ended();
    }
    const double recordNs = double(clock.nsecsElapsed()) / (runs * 57.0);
    clock.restart();
    const QString text = trace.exchangeText(trace.exchangeCount() - 1);
    const double textMs = clock.nsecsElapsed() / 1e6;
    std::printf("trace       recording: %.0f ns per event (%d runs of 57 events); one run as text %.2f ms, %lld characters\n",
                recordNs, runs, textMs, static_cast<long long>(text.size()));
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::printf("link benchmark against the module simulator, window shown\n");
    Report("programming", true, pairs, 1.02);
    ReportLineAlone(pairs);
    Report("read-back", false, pairs, 1.005);
    ReportFlood(3);
    ReportTrace(2000);
    return 0;
}
