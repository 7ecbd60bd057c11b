// Reading CSV bytes into a project that already holds the same tasks (clearing them is part
// of every load). The first benchmark holds the project's update open around the timed load,
// so the recalculation that closes it is left out; the second includes it.
#include "benchcsvproject.h"
#include "chart/gantttaskcsv.h"

#include <benchmark/benchmark.h>

#include <QBuffer>

static void RunLoads(benchmark::State& state, bool withSchedule)
{
    auto project = BuildCSVBenchProject(int(state.range(0)));
    const QByteArray data =
        TKyrVexCSVEncoding::Ansi().Encode(TKyrVexGanttTaskCSV::SaveCSVToText(*project, QChar()));
    for (auto _ : state) {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        if (!withSchedule)
            project->BeginUpdate();
        TKyrVexGanttTaskCSV::LoadCSVFromStream(*project, buffer, TKyrVexCSVEncoding::Ansi(), QChar());
        if (!withSchedule) {
            state.PauseTiming();
            project->EndUpdate();
            state.ResumeTiming();
        }
    }
    if (project->GetTasksCount() != state.range(0))
        state.SkipWithError("the load lost tasks");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

static void BM_TaskCSVRead(benchmark::State& state)
{
    RunLoads(state, false);
}

static void BM_TaskCSVReadAndSchedule(benchmark::State& state)
{
    RunLoads(state, true);
}
// A flat chain listed backwards (each line on the next one) whose last line closes a cycle:
// the cycle check must stay linear.
static void BM_TaskCSVReadBackwardCycle(benchmark::State& state)
{
    const int count = int(state.range(0));
    QString text = QStringLiteral("WBS;Name;Description;Start;Duration;Dependency;Progress;State\r\n");
    for (int i = 1; i <= count; ++i)
        text += QStringLiteral("%1;T%1;;;1h;%2FS;;\r\n").arg(i).arg(i == count ? 1 : i + 1);
    TKyrVexGanttProject project;
    for (auto _ : state) {
        project.BeginUpdate();
        TKyrVexGanttTaskCSV::LoadCSVFromText(project, text, QChar());
        state.PauseTiming();
        project.EndUpdate();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_TaskCSVReadBackwardCycle)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskCSVRead)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TaskCSVReadAndSchedule)->Arg(10000)->Arg(40000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
