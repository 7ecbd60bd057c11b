// Loading 100,100 tasks (100,000 with one dependency each) from JSON in memory, with both
// passes, the dependency links and the closing recalculation; target 1 s.
#include "benchjson.h"
#include "sampletimer.h"

#include <benchmark/benchmark.h>

#include <memory>

static void BM_JsonLoad(benchmark::State& state)
{
    const QByteArray bytes = SaveBenchJson(*BuildBenchTree());
    double best = 1e9;
    double bestCpu = 1e9;
    int tasks = 0;
    for (auto _ : state) {
        auto project = std::make_unique<TKyrVexGanttProject>();
        const KyrVexSampleTimer timer;
        LoadBenchJson(*project, bytes);
        const double seconds = timer.WallMs() / 1e3;
        bestCpu = std::min(bestCpu, timer.CpuMs() / 1e3);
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
