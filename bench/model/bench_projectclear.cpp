// ClearTasks on the 100,000-task tree with its dependencies (target: at most 50 ms).
#include "model/benchtree.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

static void BM_ClearTasks(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The tree is built and trimmed with timing paused, and manual time reports only the
        // steady_clock span around the single ClearTasks call.
        auto project = BuildBenchTree();
        malloc_trim(0);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        project->ClearTasks();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        // Reading the count after clearing keeps the cleared project observed.
        benchmark::DoNotOptimize(project->GetTasksCount());
    }
}
BENCHMARK(BM_ClearTasks)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
