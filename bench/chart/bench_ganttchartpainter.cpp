// The chart's timeline over a large plan at 1920 x 1080: a full paint, a paint with
// thousands of arrows in view, one with thousands of lines passing through it, and the
// release of a drag (the task rescheduled, the rows refreshed and the timeline painted
// again), for a leaf alone and for a leaf with a thousand dependants, and the release of
// a size drag.
//
// The plan: 100 phases x 10 parts x 99 leaves (100,000 tasks with the parents). In each
// part every leaf depends finish-to-start on the one before it, and every even leaf also
// start-to-start on the one two before it: 150,000 dependencies. One more phase holds a
// free leaf and a chain of 1,001 leaves, the two tasks whose drags are released.
#include "../benchmain.h"

#include "chart/ganttchart.h"
#include "chart/ganttchartpainter.h"
#include "model/ganttproject.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

constexpr int Phases = 100;
constexpr int Parts = 10;
constexpr int Leaves = 99;
constexpr int ChainLength = 1001; // a head and its 1,000 dependants

TDateTime BenchNow()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 5) + TKyrVexDateTime::EncodeTime(10, 15);
}

TDateTime PlanStart()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);
}

void FillPlan(TKyrVexGanttProject& project)
{
    const TKyrVexGanttProjectUpdate update(&project);
    project.WorkTime().SetSampleData();
    for (int p = 0; p < Phases; ++p) {
        TKyrVexGanttTask* phase = project.AddTask(QStringLiteral("Phase %1").arg(p + 1), {}, 0, 0, gdtSeconds, 0, nullptr);
        for (int c = 0; c < Parts; ++c) {
            TKyrVexGanttTask* part = phase->AddSubTask(QStringLiteral("Part %1.%2").arg(p + 1).arg(c + 1), {}, 0, 0,
                                                       gdtSeconds, 0, nullptr);
            std::vector<TKyrVexGanttTask*> leaves;
            for (int l = 0; l < Leaves; ++l) {
                leaves.push_back(part->AddSubTask(QStringLiteral("Work %1").arg(l + 1), {}, PlanStart() + (l % 7), 4,
                                                  gdtHours, (l * 13) % 100, nullptr));
                if (l > 0)
                    leaves[l]->TaskDependencies().AddDependency(leaves[l - 1], gtdFinishToStart, 0, gdtSeconds);
                if (l > 1 && l % 2 == 0)
                    leaves[l]->TaskDependencies().AddDependency(leaves[l - 2], gtdStartToStart, 1, gdtHours);
            }
        }
    }
    TKyrVexGanttTask* chain = project.AddTask(QStringLiteral("Chain"), {}, 0, 0, gdtSeconds, 0, nullptr);
    chain->AddSubTask(QStringLiteral("Loose"), {}, PlanStart(), 4, gdtHours, 0, nullptr);
    TKyrVexGanttTask* previous = nullptr;
    for (int i = 0; i < ChainLength; ++i) {
        TKyrVexGanttTask* link = chain->AddSubTask(QStringLiteral("Link %1").arg(i + 1), {}, PlanStart(), 2, gdtHours,
                                                   0, nullptr);
        if (previous)
            link->TaskDependencies().AddDependency(previous, gtdFinishToStart, 0, gdtSeconds);
        previous = link;
    }
}

struct BenchChart {
    std::unique_ptr<TKyrVexGanttProject> Project = std::make_unique<TKyrVexGanttProject>();
    std::unique_ptr<TKyrVexGanttChart> Chart = std::make_unique<TKyrVexGanttChart>(nullptr, &BenchNow);
    QImage Image;

    BenchChart()
    {
        Project->SetNowFunction(&BenchNow);
        Chart->resize(1920, 1080);
        FillPlan(*Project);
        Chart->SetProject(Project.get());
        Image = QImage(Chart->Timeline()->size(), QImage::Format_ARGB32_Premultiplied);
        Paint(); // the first paint lays the timeline out
    }
    ~BenchChart() { Chart.reset(); }

    void Paint()
    {
        Image.fill(Qt::white);
        QPainter painter(&Image);
        TKyrVexGraphics graphics(painter, Chart->Timeline()->NativeCanvas());
        Chart->Timeline()->PaintTo(graphics);
    }
    // Rows from this one on fill the view.
    void ScrollTo(const TKyrVexGanttTask* task)
    {
        Chart->SelectTask(const_cast<TKyrVexGanttTask*>(task));
        TKyrVexGanttTimeline& timeline = *Chart->Timeline();
        QCoreApplication::sendPostedEvents();
        timeline.ScrollTo(Chart->GetRowByTask(task) * timeline.PositionsAppearance().Size(),
                          timeline.DateTimeToValue(task->ScheduledStart() - 1, false, true));
        QCoreApplication::sendPostedEvents();
        Paint();
    }
    TKyrVexGanttTask* Leaf(int phase, int part, int leaf) const
    {
        return Project->Tasks().Items(phase)->SubTasks().Items(part)->SubTasks().Items(leaf);
    }
    TKyrVexGanttTimelineItem& ItemOf(const TKyrVexGanttTask* task) const
    {
        return *Chart->Timeline()->Items()[Chart->GetRowByTask(task)];
    }
};

BenchChart& Shared()
{
    static BenchChart bench;
    return bench;
}

void CountArrows(benchmark::State& state, BenchChart& bench)
{
    int arrows = 0;
    bench.Chart->Painter().OnAfterDrawGanttTimeLineDependencyArrow = [&arrows](auto*, auto&, const auto&, auto*) {
        ++arrows;
    };
    bench.Paint();
    bench.Chart->Painter().OnAfterDrawGanttTimeLineDependencyArrow = nullptr;
    state.counters["arrows"] = arrows;
}

// The timeline of the middle of the plan: header, cells, about 35 bars and their arrows.
void BM_TimelineFullPaint(benchmark::State& state)
{
    BenchChart& bench = Shared();
    bench.ScrollTo(bench.Leaf(Phases / 2, 5, 40));
    for (auto _ : state)
        bench.Paint();
    CountArrows(state, bench);
}
BENCHMARK(BM_TimelineFullPaint)->Unit(benchmark::kMillisecond);

// Every bar in view gets predecessors all over the plan: about 5,000 arrows cross the view.
void BM_TimelinePaintManyArrows(benchmark::State& state)
{
    auto bench = std::make_unique<BenchChart>();
    TKyrVexGanttTask* first = bench->Leaf(Phases / 2, 5, 40);
    bench->ScrollTo(first);
    {
        const TKyrVexGanttProjectUpdate update(bench->Project.get());
        const int row = bench->Chart->GetRowByTask(first);
        for (int r = row; r < row + 36; ++r) {
            TKyrVexGanttTask* task = bench->Chart->GetTaskByRow(r);
            if (!task || task->SubTasks().Count() > 0)
                continue;
            // Predecessors that end before it, rows above and below its own.
            for (int k = 1; k <= 150; ++k)
                task->TaskDependencies().AddDependency(bench->Chart->GetTaskByRow(r + (k % 2 ? -1 : 1) * (50 + k * 37)),
                                                       gtdStartToStart, 0, gdtSeconds);
        }
    }
    bench->Chart->UpdateGanttChart();
    bench->ScrollTo(first);
    for (auto _ : state)
        bench->Paint();
    CountArrows(state, *bench);
}
BENCHMARK(BM_TimelinePaintManyArrows)->Unit(benchmark::kMillisecond);

// Lines from rows far above the view to rows far below it: none of their bars is painted,
// yet about 5,000 lines cross the view.
void BM_TimelinePaintPassingArrows(benchmark::State& state)
{
    auto bench = std::make_unique<BenchChart>();
    TKyrVexGanttTask* first = bench->Leaf(Phases / 2, 5, 40);
    bench->ScrollTo(first);
    {
        const TKyrVexGanttProjectUpdate update(bench->Project.get());
        const int row = bench->Chart->GetRowByTask(first);
        for (int k = 0; k < 5000; ++k) {
            TKyrVexGanttTask* below = bench->Chart->GetTaskByRow(row + 100 + k * 7);
            TKyrVexGanttTask* above = bench->Chart->GetTaskByRow(row - 100 - k * 7);
            if (below && above && below->SubTasks().Count() == 0 && above->SubTasks().Count() == 0)
                below->TaskDependencies().AddDependency(above, gtdStartToStart, 0, gdtSeconds);
        }
    }
    bench->Chart->UpdateGanttChart();
    bench->ScrollTo(first);
    for (auto _ : state)
        bench->Paint();
    CountArrows(state, *bench);
}
BENCHMARK(BM_TimelinePaintPassingArrows)->Unit(benchmark::kMillisecond);

// The release of a drag, as the timeline reports it: the chart writes the task, the
// project reschedules, the rows follow, and the timeline is painted.
void Release(benchmark::State& state, BenchChart& bench, TKyrVexGanttTask* task)
{
    bench.ScrollTo(task);
    TKyrVexGanttTimeline& timeline = *bench.Chart->Timeline();
    int moved = 0;
    bench.Chart->OnGanttTaskChanged = [&moved](auto*, TKyrVexGanttTask*) { ++moved; };
    double step = 1;
    for (auto _ : state) {
        TKyrVexGanttTimelineItem& item = bench.ItemOf(task);
        const TDateTime start = item.StartTime() + step;
        const TDateTime end = item.EndTime() + step;
        timeline.OnAfterMoveItem(&timeline, &item, start, end, item.Resource());
        QCoreApplication::sendPostedEvents();
        bench.Paint();
        step = -step;
    }
    bench.Chart->OnGanttTaskChanged = nullptr;
    state.counters["changed_per_release"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
}

TKyrVexGanttTask* ChainTask(const BenchChart& bench, int index)
{
    const TKyrVexGanttTasks& roots = bench.Project->Tasks();
    return roots.Items(roots.Count() - 1)->SubTasks().Items(index);
}

// A leaf that depends on nothing, and nothing on it: a bar the user can drag.
void BM_DragReleaseLeaf(benchmark::State& state)
{
    BenchChart& bench = Shared();
    Release(state, bench, ChainTask(bench, 0));
}
BENCHMARK(BM_DragReleaseLeaf)->Unit(benchmark::kMillisecond);

// The head of the chain: its 999 successors move with it.
void BM_DragReleaseWithThousandDependants(benchmark::State& state)
{
    BenchChart& bench = Shared();
    Release(state, bench, ChainTask(bench, 1));
}
BENCHMARK(BM_DragReleaseWithThousandDependants)->Unit(benchmark::kMillisecond);

// The release of a size drag on the free leaf: its end a day later, then back.
void BM_SizeReleaseLeaf(benchmark::State& state)
{
    BenchChart& bench = Shared();
    TKyrVexGanttTask* task = ChainTask(bench, 0);
    bench.ScrollTo(task);
    TKyrVexGanttTimeline& timeline = *bench.Chart->Timeline();
    double step = 1;
    for (auto _ : state) {
        TKyrVexGanttTimelineItem& item = bench.ItemOf(task);
        timeline.OnAfterSizeItem(&timeline, &item, item.StartTime(), item.EndTime() + step, item.Resource());
        QCoreApplication::sendPostedEvents();
        bench.Paint();
        step = -step;
    }
}
BENCHMARK(BM_SizeReleaseLeaf)->Unit(benchmark::kMillisecond);

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
