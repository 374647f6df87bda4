// Times whole programming runs and read-backs through the main window against
// the module simulator on a pseudo-terminal.
//  - unpaced: the program's own time per exchange step (handling one delivery
//    from the port, frame writes included);
//  - paced at 115200 baud: the whole exchange against the time its bytes need
//    on the line (bytes x 10 bits / 115200 s).
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "LinkTrace.h"
#include "MainWindow.h"
#include "ModuleSimulator.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

struct Figures {
    int steps = 0;
    double meanStepUs = 0;
    double maxStepUs = 0;
    double totalMs = 0;
    double lineMs = 0;
};

Figures runOnce(bool programming, bool paced, int flood = 0)
{
    SimulatorOptions options;
    options.paced = paced;
    options.readBackFlood = flood;
    options.chunkSize = paced ? 16 : 0;
    ModuleSimulator module(options);
    QString error;
    if (!module.start(&error))
        qFatal("simulator: %s", qPrintable(error));
    TProgramRecords records;
    TModuleImage image;
    SetConfigDefaults(records.Config);
    EncodeImage(records.Config, image);
    module.setMemory(QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size())));

    TGlownaF window(records);
    auto* port = window.findChild<QComboBox*>(QStringLiteral("CBcom"));
    port->setEditText(module.portPath());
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
    if (!ended)
        qFatal("the exchange did not end");
    Figures f;
    f.totalMs = clock.nsecsElapsed() / 1e6;
    const auto steps = link->stepTimes();
    const auto counters = module.counters();
    f.steps = steps.steps;
    f.meanStepUs = steps.steps ? steps.totalNs / 1e3 / steps.steps : 0;
    f.maxStepUs = steps.maxNs / 1e3;
    f.lineMs = double(counters.bytesIn + counters.bytesOut) * 10 / ModuleSimulator::BaudRate * 1e3;
    const bool done = programming ? counters.programmingRuns == 1 : counters.readBacks == 1;
    if (!done || link->ProgState != 0 || link->ReadState != 0)
        qFatal("the exchange did not complete");
    return f;
}

void report(const char* name, bool programming, int repeats)
{
    double meanSum = 0, worstStep = 0, totalSum = 0, lineMs = 0, unpacedTotal = 0;
    int steps = 0;
    for (int i = 0; i < repeats; ++i) {
        const Figures f = runOnce(programming, false);
        meanSum += f.meanStepUs;
        unpacedTotal += f.totalMs;
        worstStep = std::max(worstStep, f.maxStepUs);
        steps = f.steps;
    }
    std::printf("%-11s unpaced: %3d steps, own time per step mean %7.1f us, worst %7.1f us; whole exchange %6.1f ms\n",
                name, steps, meanSum / repeats, worstStep, unpacedTotal / repeats);
    double worstRatio = 0;
    for (int i = 0; i < repeats; ++i) {
        const Figures f = runOnce(programming, true);
        totalSum += f.totalMs;
        lineMs = f.lineMs;
        worstRatio = std::max(worstRatio, f.totalMs / f.lineMs);
    }
    const double meanTotal = totalSum / repeats;
    std::printf("%-11s paced:   total %7.1f ms, line time %7.1f ms, ratio %.3f (worst %.3f), beyond the line %.2f ms per step\n",
                name, meanTotal, lineMs, meanTotal / lineMs, worstRatio, (meanTotal - lineMs) / std::max(steps, 1));
}

// A read-back whose closing "*1" comes after many other bytes: the time to
// handle one delivery must not grow with what has already been received.
void reportFlood(int repeats)
{
    constexpr int Flood = 16 * 1024 * 1024;
    double meanSum = 0, worst = 0, totalSum = 0;
    int steps = 0;
    for (int i = 0; i < repeats; ++i) {
        const Figures f = runOnce(false, false, Flood);
        meanSum += f.meanStepUs;
        worst = std::max(worst, f.maxStepUs);
        totalSum += f.totalMs;
        steps = f.steps;
    }
    std::printf("flooded    read-back with %d MiB before \"*1\": %5d steps, own time per step mean %7.1f us, worst %7.1f us; whole exchange %7.1f ms\n",
                Flood / (1024 * 1024), steps, meanSum / repeats, worst, totalSum / repeats);
}

// The trace's share: recording the events of whole programming runs (a
// command, 27 frames and their replies), and turning one run into text, which
// happens only when a report is written.
void reportTrace(int runs)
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

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("link benchmark, %d runs each, against the module simulator\n", repeats);
    report("programming", true, repeats);
    report("read-back", false, repeats);
    reportFlood(repeats);
    reportTrace(2000);
    return 0;
}
