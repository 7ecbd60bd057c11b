// Opening the editor dialogs on a large project: the task editor (which brings the whole
// schedule up to date first) and the dependency editor (which collects every task the
// dependency may point at). The dialogs are built, not shown.
#include "benchcsvproject.h"
#include "benchmain.h"
#include "chart/gantttaskdependencyeditordialog.h"
#include "chart/gantttaskeditordialog.h"

#include <QApplication>
#include <QLineEdit>

namespace {

// A leaf near the end of the display order, with one dependency.
TKyrVexGanttTask* LateLeaf(TKyrVexGanttProject& project)
{
    const std::vector<TKyrVexGanttTask*> tasks = project.TasksInDisplayOrder();
    for (auto it = tasks.rbegin(); it != tasks.rend(); ++it)
        if ((*it)->SubTasks().Count() == 0 && (*it)->TaskDependencies().Count() > 0)
            return *it;
    return nullptr;
}

void BM_TaskEditorOpen(benchmark::State& state)
{
    const auto project = BuildCSVBenchProject(int(state.range(0)));
    TKyrVexGanttTask* task = LateLeaf(*project);
    for (auto _ : state) {
        TKyrVexGanttTaskEditorDialog dialog(*task, {});
        benchmark::DoNotOptimize(dialog.windowTitle());
    }
}
BENCHMARK(BM_TaskEditorOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TaskEditorDuplicateNameKey(benchmark::State& state)
{
    const auto project = BuildCSVBenchProject(int(state.range(0)));
    TKyrVexGanttTaskEditorDialog dialog(*LateLeaf(*project), {});
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("NameEdit"));
    int key = 0;
    for (auto _ : state)
        name->setText(QStringLiteral("Task %1").arg(++key % 2 ? 7 : 70000000)); // found early, never found
}
BENCHMARK(BM_TaskEditorDuplicateNameKey)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DependencyEditorOpen(benchmark::State& state)
{
    const auto project = BuildCSVBenchProject(int(state.range(0)));
    TKyrVexGanttTaskDependency* dependency = LateLeaf(*project)->TaskDependencies().Items(0);
    for (auto _ : state) {
        TKyrVexGanttTaskDependencyEditorDialog dialog(*dependency);
        benchmark::DoNotOptimize(dialog.windowTitle());
    }
}
BENCHMARK(BM_DependencyEditorOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
