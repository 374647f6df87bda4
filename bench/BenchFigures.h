#pragma once

// Small helpers the benchmarks share to sum up and print their figures.

#include <algorithm>
#include <cstdio>
#include <vector>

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
