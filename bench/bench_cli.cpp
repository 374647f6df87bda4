// Times varnel-cli as whole processes against a Qt Core program that only
// starts and ends. The runs go in pairs (the order inside a pair alternates).
// Two figures per command: wall time, and the processor time the process used
// (user + system, from the system's accounting of finished children), which a
// busy machine disturbs less. Each is given as the ratio of the medians and as
// the median of the ratios pair by pair.
//   bench_cli [PAIRS]      (default 300 pairs per command)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

struct Cost {
    double wallMs = 0;
    double cpuMs = 0;
};

double ChildrenCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

Cost Run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = ChildrenCpuMs();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not finish", qPrintable(program));
    const double wallMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (process.exitCode() > 1)
        qFatal("%s %s ended with %d", qPrintable(program), qPrintable(arguments.join(u' ')), process.exitCode());
    return {wallMs, ChildrenCpuMs() - cpuBefore};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Print(const char* label, const char* figure, const std::vector<double>& bare, const std::vector<double>& cli)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < bare.size(); ++i)
        if (bare[i] > 0)
            ratios.push_back(cli[i] / bare[i]);
    std::printf("%-5s %-4s bare %6.2f ms  varnel-cli %6.2f ms  ratio of medians %.3f  median of pair ratios %.3f\n",
                label, figure, Median(bare), Median(cli), Median(cli) / Median(bare),
                ratios.empty() ? 0.0 : Median(ratios));
}

void Compare(const char* label, const QStringList& arguments, int pairs)
{
    const QString cli = QStringLiteral(VARNEL_CLI);
    const QString bare = QStringLiteral(BARE_APP);
    for (int i = 0; i < 5; ++i) {  // warm the caches
        Run(bare, {});
        Run(cli, arguments);
    }
    std::vector<double> bareWall, cliWall, bareCpu, cliCpu;
    for (int i = 0; i < pairs; ++i) {
        Cost b, c;
        if (i % 2) {
            b = Run(bare, {});
            c = Run(cli, arguments);
        } else {
            c = Run(cli, arguments);
            b = Run(bare, {});
        }
        bareWall.push_back(b.wallMs);
        cliWall.push_back(c.wallMs);
        bareCpu.push_back(b.cpuMs);
        cliCpu.push_back(c.cpuMs);
    }
    Print(label, "wall", bareWall, cliWall);
    Print(label, "cpu", bareCpu, cliCpu);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    std::printf("%d pairs per command; a pair is one run of each program, in turns\n", runs);
    const QString data = QStringLiteral(VARNEL_TEST_DATA_DIR "/");
    Compare("show", {QStringLiteral("show"), data + QStringLiteral("every-kind.orv")}, runs);
    Compare("diff", {QStringLiteral("diff"), data + QStringLiteral("every-kind.orv"), data + QStringLiteral("sample.orv")},
            runs);
    return 0;
}
