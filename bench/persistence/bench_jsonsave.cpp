// Saving 100,100 tasks (100,000 with one dependency each) to JSON in memory; target 0.5 s.
#include "benchjson.h"
#include "sampletimer.h"

#include <benchmark/benchmark.h>


static void BM_JsonSave(benchmark::State& state)
{
    // The tree is built once outside the loop; each iteration times one save with the wall and
    // thread-CPU clocks, feeds the wall time to the manual timer and keeps the best of each over
    // the five runs.
    const auto project = BuildBenchTree();
    qsizetype size = 0;
    double best = 1e9;
    double bestCpu = 1e9;
    for (auto _ : state) {
        const KyrVexSampleTimer timer;
        const QByteArray bytes = SaveBenchJson(*project);
        const double seconds = timer.WallMs() / 1e3;
        bestCpu = std::min(bestCpu, timer.CpuMs() / 1e3);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        // The reported file size comes from the last iteration's save.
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
