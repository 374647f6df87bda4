// Times what a comparison with the module and a check after programming add:
// one read-back each, through the window's menu "Moduł", against the module
// simulator paced at 115200 baud, set against the time the read-back's bytes
// need on the line ("*3*1" out; lead byte, 1700 image bytes and "*1" back).
#include "ImageCodec.h"
#include "LinkExchange.h"
#include "MainWindow.h"
#include "ModuleCommands.h"
#include "ModuleSimulator.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The read-back's bytes at 10 bits each: 1707 bytes are 17070 bits, about 148.2 ms at 115200 baud.
constexpr double ReadBackLineMs = (4 + 1 + 1700 + 2) * 10.0 / ModuleSimulator::BaudRate * 1e3;

// A fresh simulator and window for every timed run, so no run inherits a port, a reader or
// settings from the one before.
struct OnModule {
    OnModule()
    {
        SimulatorOptions options;
        options.paced = true;
        options.chunkSize = 16;
        module = std::make_unique<ModuleSimulator>(options);
        QString error;
        if (!module->start(&error))
            qFatal("simulator: %s", qPrintable(error));
        TConfigRecord config{};
        SetConfigDefaults(config);
        TModuleImage image;
        EncodeImage(config, image);
        module->setMemory(QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size())));
        window = std::make_unique<TGlownaF>(records);
        // The window's exchanges open whatever port name stands in this box, here the simulator's
        // pseudo-terminal.
        window->findChild<QComboBox*>(QStringLiteral("CBcom"))->setEditText(module->portPath());
    }
    std::unique_ptr<ModuleSimulator> module;
    // Declared before window, so it is destroyed after the window built on it.
    TProgramRecords records;
    std::unique_ptr<TGlownaF> window;
};

// Waits until flag turns true or 30 s pass, then stops the program if it is still false.
void waitFor(bool& flag)
{
    QEventLoop loop;
    QTimer poll;
    // Flag is set by a handler outside this loop, so a 1 ms timer checks it. The end time is taken
    // in that handler, so this polling delay is not counted.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (flag)
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!flag)
        qFatal("the exchange did not end");
}

// From the menu command to the end of the read.
double compareOnce()
{
    OnModule on;
    ModuleReader& reader = on.window->link()->reader();
    bool done = false;
    qint64 endNs = 0;
    QElapsedTimer clock;
    // Only an Outcome::Read sets done; any other outcome leaves it false, and waitFor stops the
    // program after 30 s.
    QObject::connect(&reader, &ModuleReader::finished, [&](ModuleReader::Outcome outcome) {
        endNs = clock.nsecsElapsed();
        done = outcome == ModuleReader::Outcome::Read;
    });
    clock.start();
    on.window->findChild<QAction*>(QStringLiteral("PorownajZModulem1"))->trigger();
    waitFor(done);
    return endNs / 1e6;
}

// "Odczyt ustawień." as it always was, for the same machine's own yardstick.
double readBackOnce()
{
    OnModule on;
    bool done = false;
    qint64 endNs = 0;
    QElapsedTimer clock;
    // Times the button's read-back up to exchangeEnded, the figure the other two are set against.
    QObject::connect(on.window->link(), &LinkExchange::exchangeEnded, [&] {
        endNs = clock.nsecsElapsed();
        done = true;
    });
    clock.start();
    on.window->findChild<QPushButton*>(QStringLiteral("BBload"))->click();
    waitFor(done);
    return endNs / 1e6;
}

// From the programming run's last reply to the end of the check.
double verifyOnce()
{
    OnModule on;
    ModuleReader& reader = on.window->link()->reader();
    bool done = false;
    QElapsedTimer clock;
    qint64 endNs = 0;
    // The clock starts only when programming succeeds, so the programming run itself is not
    // counted.
    QObject::connect(on.window->link(), &LinkExchange::programmingSucceeded, [&] { clock.start(); });
    // This finished signal only comes if the check after programming is switched on, which main
    // does before reporting "verify".
    QObject::connect(&reader, &ModuleReader::finished, [&](ModuleReader::Outcome outcome) {
        endNs = clock.nsecsElapsed();
        done = outcome == ModuleReader::Outcome::Read;
    });
    on.window->findChild<QPushButton*>(QStringLiteral("Bprogramuj"))->click();
    waitFor(done);
    return endNs / 1e6;
}

void report(const char* name, double (*once)(), int repeats)
{
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i)
        times.push_back(once());
    std::sort(times.begin(), times.end());
    // For an even count this takes the upper of the two middle values. Times is never empty
    // because repeats is at least 1.
    const double median = times[times.size() / 2];
    std::printf("%-9s paced: median %6.1f ms (best %6.1f, worst %6.1f), read-back line time %6.1f ms, ratio %.4f (worst %.4f; limit 1.02)\n",
                name, median, times.front(), times.back(), ReadBackLineMs, median / ReadBackLineMs,
                times.back() / ReadBackLineMs);
}

}  // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a platform is named, even where a display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The temporary home keeps the setting written below out of the user's own configuration.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    // A missing or non-numeric count gives 9 or 1 runs.
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::printf("module check benchmark, %d runs each, against the module simulator\n", repeats);
    report("read-back", readBackOnce, repeats);
    report("compare", compareOnce, repeats);
    // Must come before the "verify" report. Compare and read-back run without this setting.
    QSettings(QStringLiteral("Varnel"), QStringLiteral("Varnel")).setValue(QStringLiteral("Modul/SprawdzajPoProgramowaniu"), true);
    report("verify", verifyOnce, repeats);
    return 0;
}
