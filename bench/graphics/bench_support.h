// Shared by the graphics benchmarks: a headless application and the median
// of individually timed samples.
#pragma once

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

// Reports the median, prints it, and fails the run at three times the target.
inline void KyrVexReportMedian(benchmark::State& AState, const char* AName, double AMedian, double ATarget,
                               const char* AUnit)
{
    AState.counters["median_" + std::string(AUnit)] = AMedian;
    AState.counters["target_" + std::string(AUnit)] = ATarget;
    std::printf("%s: median %.3f %s (target <= %.3f %s)\n", AName, AMedian, AUnit, ATarget, AUnit);
    if (AMedian > 3 * ATarget)
        AState.SkipWithError("more than three times the target");
}

#define KYRVEX_BENCHMARK_MAIN()                                                                                        \
    int main(int argc, char** argv)                                                                                    \
    {                                                                                                                  \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                                            \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                                                   \
        QGuiApplication app(argc, argv);                                                                               \
        benchmark::Initialize(&argc, argv);                                                                            \
        benchmark::RunSpecifiedBenchmarks();                                                                           \
        benchmark::Shutdown();                                                                                         \
        return 0;                                                                                                      \
    }
