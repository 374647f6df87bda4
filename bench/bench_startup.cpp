// Start-up of the program's main window against a bare window of the same
// kinds of widgets. Each start is a process of its own (startup_program and
// startup_bare, built beside this one), run in pairs, one of each in turn; the
// figures are the time from starting the process to its first painted window
// and its peak memory, as medians, and their ratios.
//
//   bench_startup [pairs]     (default 15; two warm-up pairs are not counted)
//
// Without a display it runs them on the offscreen platform; with one (for
// example under xvfb-run) on the display, where the goal for the start-up is
// tighter, as there the window server's share of a start is the same for both.
#include "BenchFigures.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Start {
    double ms = 0;       // to the first painted window
    double peakMiB = 0;  // peak resident memory
};

Start RunOnce(const std::string& program)
{
    int out[2];
    if (::pipe(out) != 0) {
        std::perror("pipe");
        std::exit(2);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Qt's start-up remarks are not figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string startArg = std::to_string(MonotonicNs());
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(startArg.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string text;
    char buffer[256];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(n));
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty()) {
        std::fprintf(stderr, "%s did not report its first paint\n", program.c_str());
        std::exit(2);
    }
    return {std::atoll(text.c_str()) / 1e6, usage.ru_maxrss / 1024.0};
}

}  // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const std::filesystem::path here = std::filesystem::canonical("/proc/self/exe").parent_path();
    const std::string program = (here / "startup_program").string();
    const std::string bare = (here / "startup_bare").string();

    for (int i = 0; i < 2; ++i) {
        RunOnce(bare);
        RunOnce(program);
    }
    std::vector<double> programMs, bareMs, programMem, bareMem, timeRatios, memRatios;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which one goes first, so that neither always finds the caches warmer.
        Start p, b;
        if (i % 2) {
            p = RunOnce(program);
            b = RunOnce(bare);
        } else {
            b = RunOnce(bare);
            p = RunOnce(program);
        }
        programMs.push_back(p.ms);
        bareMs.push_back(b.ms);
        programMem.push_back(p.peakMiB);
        bareMem.push_back(b.peakMiB);
        timeRatios.push_back(p.ms / b.ms);
        memRatios.push_back(p.peakMiB / b.peakMiB);
    }
    std::printf("start-up, %d pairs of processes, platform %s\n", pairs, std::getenv("QT_QPA_PLATFORM") ? std::getenv("QT_QPA_PLATFORM") : "default");
    std::printf("  to the first painted window: program %7.1f ms, bare window %7.1f ms (medians)\n",
                Median(programMs), Median(bareMs));
    std::printf("  peak memory:                 program %7.1f MiB, bare window %7.1f MiB (medians)\n",
                Median(programMem), Median(bareMem));
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool offscreen = platform && std::string(platform) == "offscreen";
    ReportGoal("start-up time, program / bare window", Median(timeRatios), offscreen ? 1.3 : 1.2);
    ReportGoal("peak memory,   program / bare window", Median(memRatios), 1.15);
    return 0;
}
