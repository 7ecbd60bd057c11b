// Undo and redo of a bar move on a large plan, and what the history keeps for many moves.
//
// The project: 100 roots x 10 children x 99 leaves, each leaf finish-to-start on the one
// before it, and each child's first leaf on the last leaf of the child before it: about
// 100,000 tasks and as many dependencies, and a move of a root's first leaf re-plans a cone
// of about 1,000 tasks. Undo and redo include that re-planning and the views' refresh.
#include "../benchmain.h"

#include "chart/ganttchart.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

#include <QApplication>
#include <QUndoStack>

#include <malloc.h>

#include <memory>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

TDateTime BenchNow()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 5) + TKyrVexDateTime::EncodeTime(10, 15);
}

void FillProject(TKyrVexGanttProject& project, int roots)
{
    const TDateTime start = TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);
    const TKyrVexGanttProjectUpdate update(&project);
    for (int r = 0; r < roots; ++r) {
        TKyrVexGanttTask* root =
            project.AddTask(QStringLiteral("Phase %1").arg(r + 1), {}, 0, 0, gdtSeconds, 0, nullptr);
        TKyrVexGanttTask* previous = nullptr;
        for (int c = 0; c < 10; ++c) {
            TKyrVexGanttTask* child = root->AddSubTask(QStringLiteral("Part %1.%2").arg(r + 1).arg(c + 1), {}, 0, 0,
                                                       gdtSeconds, 0, nullptr);
            for (int l = 0; l < 99; ++l) {
                TKyrVexGanttTask* leaf =
                    child->AddSubTask(QStringLiteral("Work %1").arg(l + 1), {}, start, 4, gdtHours, l % 100, nullptr);
                if (previous)
                    leaf->TaskDependencies().AddDependency(previous, gtdFinishToStart, 0, gdtSeconds);
                previous = leaf;
            }
        }
    }
}

struct BenchChart {
    std::unique_ptr<TKyrVexGanttProject> Project = std::make_unique<TKyrVexGanttProject>();
    std::unique_ptr<TKyrVexGanttChart> Chart = std::make_unique<TKyrVexGanttChart>(nullptr, &BenchNow);

    BenchChart()
    {
        Project->SetNowFunction(&BenchNow);
        Chart->resize(1920, 1080);
        FillProject(*Project, 100);
        Chart->SetProject(Project.get());
    }
    ~BenchChart() { Chart.reset(); }
    // The head of the middle root's chain: its cone is the root's thousand tasks.
    TKyrVexGanttTask* ConeHead() const
    {
        return Project->Tasks().Items(Project->Tasks().Count() / 2)->SubTasks().Items(0)->SubTasks().Items(0);
    }
};

// Each iteration one step: an undo, then a redo, and so on.
void BM_UndoRedoMoveWithAThousandTaskCone(benchmark::State& state)
{
    BenchChart bench;
    TKyrVexGanttTask* head = bench.ConeHead();
    int reported = 0;
    bench.Chart->OnGanttTaskChanged = [&reported](auto*, TKyrVexGanttTask*) { ++reported; };
    bench.Chart->TaskMover().MoveTask(*head, head->ScheduledStart() + 7);
    QCoreApplication::sendPostedEvents();
    TKyrVexGanttUndoHistory& history = bench.Chart->UndoHistory();
    bool undo = true;
    reported = 0;
    for (auto _ : state) {
        const bool done = undo ? history.Undo() : history.Redo();
        QCoreApplication::sendPostedEvents();
        if (!done)
            state.SkipWithError("the step was refused");
        undo = !undo;
    }
    state.counters["tasks_reported_per_step"] =
        static_cast<double>(reported) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_UndoRedoMoveWithAThousandTaskCone)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same move done again, for the cost an undo adds to the edit it reverses.
void BM_MoveWithAThousandTaskCone(benchmark::State& state)
{
    BenchChart bench;
    TKyrVexGanttTask* head = bench.ConeHead();
    double step = 7;
    for (auto _ : state) {
        bench.Chart->TaskMover().MoveTask(*head, head->ScheduledStart() + step);
        QCoreApplication::sendPostedEvents();
        step = -step;
    }
}
BENCHMARK(BM_MoveWithAThousandTaskCone)->Unit(benchmark::kMillisecond)->UseRealTime();

// What the history keeps for a thousand moves: the heads of the hundred chains, moved in
// turn, so that no two moves in a row are of the same bar.
void BM_HistoryMemoryForAThousandMoves(benchmark::State& state)
{
    BenchChart bench;
    std::vector<TKyrVexGanttTask*> heads;
    for (const TKyrVexGanttTask* root : bench.Project->Tasks())
        heads.push_back(root->SubTasks().Items(0)->SubTasks().Items(0));
    for (auto _ : state) {
        state.PauseTiming();
        bench.Chart->UndoHistory().Clear();
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            TKyrVexGanttTask* head = heads[i % heads.size()];
            bench.Chart->TaskMover().MoveTask(*head, head->ScheduledStart() + 1);
        }
        state.PauseTiming();
        QCoreApplication::sendPostedEvents();
        state.counters["entries"] = bench.Chart->UndoStack()->count();
        // The history's share of the heap: what emptying it gives back.
        const std::size_t kept = mallinfo2().uordblks;
        bench.Chart->UndoHistory().Clear();
        state.counters["history_MB"] =
            static_cast<double>(kept - mallinfo2().uordblks) / (1024.0 * 1024.0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HistoryMemoryForAThousandMoves)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// An outline edit and its undo in turn, each iteration one of them: the tree changes, so
// every date is derived again and the views are read again.
template <class Edit>
void RunOutlineEditAndUndo(benchmark::State& state, Edit edit)
{
    BenchChart bench;
    TKyrVexGanttTask* root = bench.Project->Tasks().Items(bench.Project->Tasks().Count() / 2);
    bool undo = false;
    for (auto _ : state) {
        const bool done = undo ? bench.Chart->UndoHistory().Undo() : edit(*bench.Chart, *root);
        QCoreApplication::sendPostedEvents();
        if (!done)
            state.SkipWithError("the step was refused");
        undo = !undo;
    }
}

void BM_InsertTaskAndUndo(benchmark::State& state)
{
    RunOutlineEditAndUndo(state, [](TKyrVexGanttChart& chart, TKyrVexGanttTask& root) {
        return chart.InsertTask(root.SubTasks().Items(4), 50) != nullptr;
    });
}
BENCHMARK(BM_InsertTaskAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

// A part of 100 tasks below the part before it: the move is checked against the whole chain
// its dates wait for.
void BM_IndentAPartAndUndo(benchmark::State& state)
{
    RunOutlineEditAndUndo(state, [](TKyrVexGanttChart& chart, TKyrVexGanttTask& root) {
        return chart.IndentTask(root.SubTasks().Items(5));
    });
}
BENCHMARK(BM_IndentAPartAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PasteAPartAndUndo(benchmark::State& state)
{
    RunOutlineEditAndUndo(state, [](TKyrVexGanttChart& chart, TKyrVexGanttTask& root) {
        chart.CopyTasks({root.SubTasks().Items(5)});
        return !chart.PasteTasks(root.SubTasks().Items(5)).empty();
    });
}
BENCHMARK(BM_PasteAPartAndUndo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
