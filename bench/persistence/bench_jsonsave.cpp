// Saving 100,100 tasks (100,000 with one dependency each) to JSON in memory; target 0.5 s.
#include "benchjson.h"

#include <benchmark/benchmark.h>

#include <chrono>

static void BM_JsonSave(benchmark::State& state)
{
    const auto project = BuildBenchTree();
    qsizetype size = 0;
    double best = 1e9;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const QByteArray bytes = SaveBenchJson(*project);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        size = bytes.size();
    }
    state.counters["file_MB"] = double(size) / (1024.0 * 1024.0);
    state.counters["best_s"] = best;
    std::printf("JSON save, %d tasks, %.1f MB: best %.3f s (target <= 0.5 s)\n", project->GetTasksCount(),
                double(size) / (1024.0 * 1024.0), best);
}
BENCHMARK(BM_JsonSave)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
