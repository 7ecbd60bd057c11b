// Reading CSV bytes into a project that already holds the same tasks (clearing them is part
// of every load).
#include "benchcsvproject.h"
#include "chart/gantttaskcsv.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

static void BM_TaskCSVRead(benchmark::State& state)
{
    auto project = BuildCSVBenchProject(int(state.range(0)));
    const QByteArray data =
        TKyrVexCSVEncoding::Ansi().Encode(TKyrVexGanttTaskCSV::SaveCSVToText(*project, QChar()));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        TKyrVexGanttTaskCSV::LoadCSVFromStream(*project, buffer, TKyrVexCSVEncoding::Ansi(), QChar());
    }
    if (project->GetTasksCount() != state.range(0))
        state.SkipWithError("the load lost tasks");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TaskCSVRead)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
