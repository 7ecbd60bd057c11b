// The scheduler on a 100,000-task project: 1,000 phases of 99 tasks, 100,000 dependencies
// of all four types with delays, 50 holidays, durations up to 60 work days, on the sample
// calendar (Monday to Friday, 08:00-17:00).
//  - a full recalculation (target: at most 150 ms);
//  - one planned-start edit whose downstream cone holds 1,000 tasks (target: at most 2 ms).
// Google Benchmark prints wall ("Time") and CPU time side by side.
#include "model/ganttproject.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QRandomGenerator>

#include <memory>
#include <vector>

namespace {

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

constexpr int Phases = 1000;
constexpr int TasksPerPhase = 99;
constexpr int ConeLength = 1000;

TDateTime DayOf(const QDate& date)
{
    return TKyrVexDateTime::FromQDate(date);
}

struct BenchProject
{
    std::unique_ptr<TKyrVexGanttProject> project;
    std::vector<TKyrVexGanttTask*> leaves;
    int dependencies = 0;
};

// Every leaf depends on one earlier leaf (so the graph is acyclic and long chains form), each
// phase after the first on the phase before. With a cone, the last ConeLength leaves form one
// chain that nothing else depends on.
BenchProject Build(bool withCone)
{
    BenchProject bench;
    bench.project = std::make_unique<TKyrVexGanttProject>();
    TKyrVexGanttProject& project = *bench.project;
    QRandomGenerator random(42);
    const TKyrVexGanttTaskDependencyType types[] = {gtdFinishToStart, gtdFinishToFinish, gtdStartToFinish,
                                                    gtdStartToStart};
    const TKyrVexGanttDurationType delayUnits[] = {gdtHours, gdtWorkDays};
    TKyrVexGanttProjectUpdate update(&project);
    project.WorkTime().SetSampleData();
    for (int i = 0; i < 50; ++i)
        project.WorkTime().Holidays().AddHoliday(DayOf(QDate(2024, 1, 3).addDays(i * 14 + i % 3)), 0, false);

    const int coneStart = Phases * TasksPerPhase - ConeLength;
    TKyrVexGanttTask* previousPhase = nullptr;
    for (int p = 0; p < Phases; ++p) {
        TKyrVexGanttTask* phase = project.AddTask(QStringLiteral("Phase %1").arg(p + 1), {}, 0, 0, gdtSeconds, 0,
                                                  nullptr);
        if (previousPhase && !(withCone && p * TasksPerPhase >= coneStart)) {
            phase->TaskDependencies().AddDependency(previousPhase, gtdFinishToStart, 0, gdtSeconds);
            ++bench.dependencies;
        }
        previousPhase = phase;
        for (int t = 0; t < TasksPerPhase; ++t) {
            const int index = int(bench.leaves.size());
            TKyrVexGanttTask* task = phase->AddSubTask(
                QStringLiteral("Task %1").arg(t + 1), {}, DayOf(QDate(2024, 1, 1).addDays(random.bounded(700))) + 1.0 / 3,
                random.bounded(1, 61), gdtWorkDays, 0, nullptr);
            bench.leaves.push_back(task);
            if (index == 0)
                continue;
            TKyrVexGanttTask* predecessor = nullptr;
            if (withCone && index > coneStart)
                predecessor = bench.leaves[std::size_t(index) - 1];
            else if (withCone && index == coneStart)
                continue; // the head of the cone depends on nothing
            else
                predecessor = bench.leaves[std::size_t(index) - 1 - random.bounded(std::min(index, 200))];
            const bool coneLink = withCone && index > coneStart;
            task->TaskDependencies().AddDependency(predecessor, coneLink ? gtdFinishToStart : types[random.bounded(4)],
                                                   coneLink ? 0 : int(random.bounded(5)) - 2,
                                                   delayUnits[random.bounded(2)]);
            ++bench.dependencies;
        }
    }
    // Two more links make it 100,000: second dependencies of early leaves.
    for (std::size_t i = 10; bench.dependencies < 100000; ++i) {
        bench.leaves[i]->TaskDependencies().AddDependency(bench.leaves[i - 5], gtdStartToStart, 1, gdtHours);
        ++bench.dependencies;
    }
    return bench;
}

void BM_FullRecalculation100kTasks(benchmark::State& state)
{
    BenchProject bench = Build(false);
    for (auto _ : state)
        bench.project->CalculateTasks(true);
    state.counters["tasks"] = double(bench.project->GetTasksCount());
    state.counters["dependencies"] = bench.dependencies;
}
BENCHMARK(BM_FullRecalculation100kTasks)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_PlannedStartEditWith1000TaskCone(benchmark::State& state)
{
    BenchProject bench = Build(true);
    TKyrVexGanttTask* head = bench.leaves[std::size_t(Phases * TasksPerPhase - ConeLength)];
    const TDateTime first = DayOf(QDate(2024, 3, 4)) + 1.0 / 3;
    const TDateTime second = first + 7;
    int moved = 0;
    bench.project->OnTaskChanged = [&moved](TKyrVexGanttProject*, TKyrVexGanttTask*) { ++moved; };
    bool flip = false;
    for (auto _ : state) {
        moved = 0;
        head->SetPlannedStart(flip ? first : second);
        flip = !flip;
    }
    // The head and every dependant in the chain are reported.
    state.counters["reported"] = moved;
}
BENCHMARK(BM_PlannedStartEditWith1000TaskCone)->Unit(benchmark::kMicrosecond)->Iterations(500);

} // namespace

BENCHMARK_MAIN();
