// Times a module of a series (varnel-cli program --series) against a single
// programming run (varnel-cli program) of the same settings, both as whole
// processes against the module simulator on a paced line (115200 baud). A
// series of N rows is one process; its time per module is its wall time over
// N. Prints the medians and the ratio, without and with --verify.
//   bench_series [MODULES [SERIES]]   (default 10 modules per series, 5 series)
#include "ModuleSimulator.h"

#include "BenchFigures.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

double RunMs(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(VARNEL_CLI), arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("varnel-cli %s failed", qPrintable(arguments.join(u' ')));
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int modules = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int seriesRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

    SimulatorOptions options;
    options.paced = true;
    ModuleSimulator module(options);
    QString error;
    if (!module.start(&error))
        qFatal("simulator: %s", qPrintable(error));

    QTemporaryDir dir;
    const QString templateFile = QStringLiteral(VARNEL_TEST_DATA_DIR "/sample.orv");
    const QString csv = dir.filePath(QStringLiteral("seria.csv"));
    QByteArray rows = "modul;basic.sim_pin;inputs.1.on.sms_text\r\n";
    for (int r = 1; r <= modules; ++r)
        rows += "Modul " + QByteArray::number(r) + ";" + QByteArray::number(1000 + r) + ";Alarm " + QByteArray::number(r) + "\r\n";
    QFile file(csv);
    if (!file.open(QIODevice::WriteOnly) || file.write(rows) != rows.size())
        qFatal("cannot write %s", qPrintable(csv));
    file.close();
    const QByteArray enters(modules, '\n');

    std::printf("paced simulator; %d modules per series, %d series; %d single runs\n", modules, seriesRuns,
                modules * seriesRuns);
    for (const bool verify : {false, true}) {
        QStringList common{QStringLiteral("--port"), module.portPath(), QStringLiteral("-q")};
        if (verify)
            common << QStringLiteral("--verify");
        RunMs(QStringList{QStringLiteral("program"), templateFile} + common);  // warm the caches
        std::vector<double> single, perModule;
        for (int s = 0; s < seriesRuns; ++s) {
            for (int i = 0; i < modules; ++i)
                single.push_back(RunMs(QStringList{QStringLiteral("program"), templateFile} + common));
            perModule.push_back(
                RunMs(QStringList{QStringLiteral("program"), templateFile, QStringLiteral("--series"), csv} + common, enters)
                / modules);
        }
        const double a = Median(single);
        const double b = Median(perModule);
        std::printf("%-9s single run %8.1f ms  one module of a series %8.1f ms  ratio %.3f\n",
                    verify ? "--verify" : "program", a, b, b / a);
    }
    return 0;
}
