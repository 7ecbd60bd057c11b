// Loading 100,100 tasks (100,000 with one dependency each) from JSON in memory, with both
// passes, the dependency links and the closing recalculation; target 1 s.
#include "benchjson.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

static void BM_JsonLoad(benchmark::State& state)
{
    const QByteArray bytes = SaveBenchJson(*BuildBenchTree());
    double best = 1e9;
    int tasks = 0;
    for (auto _ : state) {
        auto project = std::make_unique<TKyrVexGanttProject>();
        const auto start = std::chrono::steady_clock::now();
        LoadBenchJson(*project, bytes);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        tasks = project->GetTasksCount();
    }
    state.counters["best_s"] = best;
    std::printf("JSON load, %d tasks, %.1f MB: best %.3f s (target <= 1 s)\n", tasks,
                double(bytes.size()) / (1024.0 * 1024.0), best);
}
BENCHMARK(BM_JsonLoad)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
