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
#include "ModuleSimulator.h"
#include "WireFormat.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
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
    double turnaroundUs = 0;
    double writeUs = 0;
};

// The mean time the client took from a reply's last byte to its next request.
double TurnaroundUs(const ModuleSimulator::Counters& counters)
{
    return counters.turnarounds ? counters.turnaroundNs / 1e3 / counters.turnarounds : 0;
}

FloorFigures FloorRun(bool programming, const TModuleImage& image)
{
    ModuleSimulator module(Options(true));
    StartModule(module, image);
    QElapsedTimer clock;
    clock.start();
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
    const auto counters = module.counters();
    if (programming ? counters.programmingRuns != 1 : counters.readBacks != 1)
        qFatal("floor: the exchange did not complete");
    return {ms, TurnaroundUs(counters), client.writeUs()};
}

struct ProgramRun {
    double totalMs = 0;
    int steps = 0;
    double meanStepUs = 0;
    double maxStepUs = 0;
    double turnaroundUs = 0;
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
    window.findChild<QPushButton*>(programming ? QStringLiteral("Bprogramuj") : QStringLiteral("BBload"))->click();
    if (!ended)
        loop.exec();
    ProgramRun run;
    run.totalMs = clock.nsecsElapsed() / 1e6;
    if (!ended)
        qFatal("the exchange did not end");
    const auto counters = module.counters();
    const bool done = programming ? counters.programmingRuns == 1 : counters.readBacks == 1;
    if (!done || !link->atRest())
        qFatal("the exchange did not complete");
    run.turnaroundUs = TurnaroundUs(counters);
    const auto& steps = link->stepTimes();
    run.steps = steps.steps;
    run.meanStepUs = steps.steps ? steps.totalNs / 1e3 / steps.steps : 0;
    run.maxStepUs = steps.maxNs / 1e3;
    return run;
}

void Report(const char* name, bool programming, int pairs, double goal)
{
    const TModuleImage image = StartupImage();
    std::vector<double> stepMeans, stepWorst;
    int steps = 0;
    for (int i = 0; i < pairs; ++i) {
        const ProgramRun run = WindowRun(programming, false, image);
        stepMeans.push_back(run.meanStepUs);
        stepWorst.push_back(run.maxStepUs);
        steps = run.steps;
    }
    std::vector<double> floors, programs, ratios, floorTurns, programTurns, floorWrites;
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
        floorWrites.push_back(floorRun.writeUs);
        programTurns.push_back(run.turnaroundUs);
        pacedSteps = run.steps;
        floors.push_back(floor);
        programs.push_back(program);
        ratios.push_back(program / floor);
    }
    std::printf("%s, %d pairs\n", name, pairs);
    std::printf("  unpaced: %d deliveries, handler time per step median of run means %.1f us, worst step %.1f us\n", steps,
                Median(stepMeans), *std::max_element(stepWorst.begin(), stepWorst.end()));
    std::printf("  paced at 115200 baud: program %.2f ms, floor %.2f ms (medians); %d deliveries handled\n",
                Median(programs), Median(floors), pacedSteps);
    std::printf("  pairs' ratios from %.3f to %.3f (a wide spread says the machine was busy)\n",
                *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()));
    if (programming)
        std::printf("  the floor's write of a frame (the system call the handler also makes) %.1f us (median)\n",
                    Median(floorWrites));
    if (programming)
        std::printf("  turnaround, from a reply's last byte to the next frame's first: program %.1f us, floor %.1f us (medians)\n",
                    Median(programTurns), Median(floorTurns));
    ReportGoal("paced run, program / floor (median of pairs)", Median(ratios), goal);
    if (programming)
        ReportGoal("handler time per programming step", Median(stepMeans), 10, " us");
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
    Report("read-back", false, pairs, 1.005);
    ReportFlood(3);
    ReportTrace(2000);
    return 0;
}
