// Lookups on the 100,000-task tree (target: at most 1 µs each).
#include "model/benchtree.h"

#include <benchmark/benchmark.h>

#include <QStringList>

#include <random>
#include <vector>

namespace {

// Built once through Shared and reused by all four benchmarks: 4,096 random (top, sub) picks from
// a fixed seed, each kept as a WBS text and a task pointer, plus a random key drawn from 1 to key.
struct Fixture
{
    Fixture()
        : project(BuildBenchTree())
    {
        std::mt19937 random(42);
        std::uniform_int_distribution<int> topDistribution(1, BenchTopLevel);
        std::uniform_int_distribution<int> subDistribution(1, BenchSubTasks);
        int key = 0;
        // Keys are numbered 1, 2, 3 and so on in display order, so key ends as the number of tasks
        // visited and every drawn key was assigned to some task.
        for (TKyrVexGanttTask* task : project->TasksInDisplayOrder())
            task->SetDBKey(QString::number(++key));
        for (int i = 0; i < 4096; ++i) {
            const int top = topDistribution(random);
            const int sub = subDistribution(random);
            // Picks are 1-based: top 3 and sub 7 give the text "3.7" and the pointer
            // Items(2)->SubTasks().Items(6).
            wbsTexts << QStringLiteral("%1.%2").arg(top).arg(sub);
            tasks.push_back(project->Tasks().Items(top - 1)->SubTasks().Items(sub - 1));
            dbKeys << QString::number(std::uniform_int_distribution<int>(1, key)(random));
        }
        project->GetTaskByDBKey(QString()); // builds the key index once
    }

    std::unique_ptr<TKyrVexGanttProject> project;
    QStringList wbsTexts;
    QStringList dbKeys;
    std::vector<TKyrVexGanttTask*> tasks;
};

Fixture& Shared()
{
    static Fixture fixture;
    return fixture;
}

} // namespace

static void BM_GetTaskByWBS(benchmark::State& state)
{
    Fixture& f = Shared();
    std::size_t i = 0;
    // Masking the counter with 4095 cycles through the 4,096 prepared picks, so successive
    // iterations look up different entries without a modulo.
    for (auto _ : state)
        benchmark::DoNotOptimize(f.project->GetTaskByWBS(f.wbsTexts[qsizetype(i++ & 4095)]));
}
BENCHMARK(BM_GetTaskByWBS)->Unit(benchmark::kNanosecond);

static void BM_GetTaskByDBKey(benchmark::State& state)
{
    Fixture& f = Shared();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.project->GetTaskByDBKey(f.dbKeys[qsizetype(i++ & 4095)]));
}
BENCHMARK(BM_GetTaskByDBKey)->Unit(benchmark::kNanosecond);

static void BM_ReadWBS(benchmark::State& state)
{
    Fixture& f = Shared();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.tasks[i++ & 4095]->WBS());
}
BENCHMARK(BM_ReadWBS)->Unit(benchmark::kNanosecond);

static void BM_GetNextTask(benchmark::State& state)
{
    Fixture& f = Shared();
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(f.project->GetNextTask(f.tasks[i++ & 4095], false));
}
BENCHMARK(BM_GetNextTask)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
