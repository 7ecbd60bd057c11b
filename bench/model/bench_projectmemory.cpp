// Memory of the model at 100,000 tasks with 100,000 dependencies (target: at most 1 KB per
// task), taken from the growth of the process's peak resident memory.
#include "model/benchtree.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

double PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) * 1024.0; // kilobytes on Linux
}

} // namespace

static void BM_ModelMemoryPerTask(benchmark::State& state)
{
    double bytesPerTask = 0;
    for (auto _ : state) {
        const double before = PeakResidentBytes();
        auto project = BuildBenchTree();
        const double after = PeakResidentBytes();
        bytesPerTask = (after - before) / double(project->GetTasksCount());
        benchmark::DoNotOptimize(project.get());
    }
    state.counters["bytes_per_task"] = bytesPerTask;
    state.counters["peak_MB"] = PeakResidentBytes() / (1024.0 * 1024.0);
}
// One run: the peak only grows, so a second build would measure nothing.
BENCHMARK(BM_ModelMemoryPerTask)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
