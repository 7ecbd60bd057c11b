// Shared by the graphics benchmarks: a headless application and the median
// of individually timed samples.
#pragma once

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

// Wall and thread-CPU time of one sample. The machine is shared, so both are
// reported; the CPU time is what this thread really spent.
class KyrVexSampleTimer
{
public:
    KyrVexSampleTimer()
        : FWall(Now(CLOCK_MONOTONIC))
        , FCpu(Now(CLOCK_THREAD_CPUTIME_ID))
    {
    }
    double WallMs() const { return (Now(CLOCK_MONOTONIC) - FWall) * 1e3; }
    double CpuMs() const { return (Now(CLOCK_THREAD_CPUTIME_ID) - FCpu) * 1e3; }

private:
    static double Now(clockid_t AClock)
    {
        timespec time{};
        clock_gettime(AClock, &time);
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
    }
    double FWall;
    double FCpu;
};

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
