// Loading 100,100 tasks (100,000 with one dependency each) from JSON in memory, with both
// passes, the dependency links and the closing recalculation; target 1 s.
#include "benchjson.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>

namespace {

double ThreadCpuSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) + double(time.tv_nsec) / 1e9;
}

} // namespace

static void BM_JsonLoad(benchmark::State& state)
{
    const QByteArray bytes = SaveBenchJson(*BuildBenchTree());
    double best = 1e9;
    double bestCpu = 1e9;
    int tasks = 0;
    for (auto _ : state) {
        auto project = std::make_unique<TKyrVexGanttProject>();
        const auto start = std::chrono::steady_clock::now();
        const double startCpu = ThreadCpuSeconds();
        LoadBenchJson(*project, bytes);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        bestCpu = std::min(bestCpu, ThreadCpuSeconds() - startCpu);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        tasks = project->GetTasksCount();
    }
    state.counters["best_s"] = best;
    state.counters["best_cpu_s"] = bestCpu;
    std::printf("JSON load, %d tasks, %.1f MB: best %.3f s wall, %.3f s thread CPU (target <= 1 s)\n", tasks,
                double(bytes.size()) / (1024.0 * 1024.0), best, bestCpu);
}
BENCHMARK(BM_JsonLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
