// Shared by the graphics benchmarks: a headless application and the median
// of individually timed samples.
#pragma once

#include "benchmain.h"
#include "sampletimer.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

inline double KyrVexMedian(std::vector<double> ASamples)
{
    if (ASamples.empty())
        return 0;
    std::sort(ASamples.begin(), ASamples.end());
    const size_t middle = ASamples.size() / 2;
    return ASamples.size() % 2 ? ASamples[middle] : (ASamples[middle - 1] + ASamples[middle]) / 2;
}

// Reports the medians (wall and CPU), prints them, and fails the run when the
// CPU median exceeds three times the target.
inline void KyrVexReportMedian(benchmark::State& AState, const char* AName, const std::vector<double>& AWall,
                               const std::vector<double>& ACpu, double ATarget, const char* AUnit)
{
    const double wall = KyrVexMedian(AWall);
    const double cpu = KyrVexMedian(ACpu);
    AState.counters["median_wall_" + std::string(AUnit)] = wall;
    AState.counters["median_cpu_" + std::string(AUnit)] = cpu;
    AState.counters["target_" + std::string(AUnit)] = ATarget;
    std::printf("%s: median %.3f %s wall, %.3f %s CPU (target <= %.3f %s)\n", AName, wall, AUnit, cpu, AUnit,
                ATarget, AUnit);
    if (cpu > 3 * ATarget)
        AState.SkipWithError("more than three times the target");
}
