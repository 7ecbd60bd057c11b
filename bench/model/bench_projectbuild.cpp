// Building the 100,000-task tree with 100,000 dependencies (target: at most 100 ms).
#include "model/benchtree.h"

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

static void BM_BuildTreeWithDependencies(benchmark::State& state)
{
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto project = BuildBenchTree();
        const auto stop = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
        benchmark::DoNotOptimize(project.get());
        state.PauseTiming();
        project.reset();
        // Hand the freed tree back now, so the next build does not pay for consolidating it.
        malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["tasks"] = BenchLeafCount + BenchTopLevel;
}
BENCHMARK(BM_BuildTreeWithDependencies)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

BENCHMARK_MAIN();
