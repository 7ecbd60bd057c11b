// Saving 100,100 tasks (100,000 with one dependency each) to JSON in memory; target 0.5 s.
#include "benchjson.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>

namespace {

double ThreadCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

} // namespace

static void BM_JsonSave(benchmark::State& state)
{
    const auto project = BuildBenchTree();
    qsizetype size = 0;
    double best = 1e9;
    double bestCpu = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ThreadCpuSeconds();
        const QByteArray bytes = SaveBenchJson(*project);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bestCpu = std::min(bestCpu, ThreadCpuSeconds() - startCpu);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        size = bytes.size();
    }
    state.counters["file_MB"] = double(size) / (1024.0 * 1024.0);
    state.counters["best_s"] = best;
    state.counters["best_cpu_s"] = bestCpu;
    std::printf("JSON save, %d tasks, %.1f MB: best %.3f s wall, %.3f s thread CPU (target <= 0.5 s)\n", project->GetTasksCount(),
                double(size) / (1024.0 * 1024.0), best, bestCpu);
}
BENCHMARK(BM_JsonSave)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
