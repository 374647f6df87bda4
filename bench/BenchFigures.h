#pragma once

// Small helpers the benchmarks share to sum up and print their figures.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

// The clock a benchmark and what it measures both read: the monotonic one
// (the module simulator's times are on it too); under Wine (the Windows build,
// started by a Linux script) the wall clock, which is the only one both sides
// share.
inline long long MonotonicNs()
{
#ifdef _WIN32
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
#else
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
#endif
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One line per goal: the figure, the goal and whether it is met (at most the goal).
inline void ReportGoal(const char* what, double figure, double goal, const char* unit = " x")
{
    std::printf("  %-46s %9.3f%s  goal <= %.3f%s  %s\n", what, figure, unit, goal, unit,
                figure <= goal ? "met" : "NOT MET");
}
