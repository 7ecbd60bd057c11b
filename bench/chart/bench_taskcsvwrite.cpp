// Writing a project's tasks as CSV bytes (text, quoting and encoding; no disk).
#include "benchcsvproject.h"
#include "chart/gantttaskcsv.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

// The project is built once before the loop, and each iteration writes it whole into a fresh
// in-memory buffer, so only text, quoting and encoding are timed.
static void BM_TaskCSVWrite(benchmark::State& state)
{
    const auto project = BuildCSVBenchProject(int(state.range(0)));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        TKyrVexGanttTaskCSV::SaveCSVToStream(*project, buffer, TKyrVexCSVEncoding::Ansi(), QChar());
        // Reading the written size keeps the write from being optimized away.
        benchmark::DoNotOptimize(buffer.data().size());
    }
    // Items are counted as tasks written.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TaskCSVWrite)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
