// The chart over a large project: one edit with its rescheduled cone, one insert and one
// delete, a full rebuild, a selection and a full paint, at half and full size so that a
// cost growing faster than the tasks shows in the ratio.
//
// The project: roots x 10 children x 99 leaves (three levels), each leaf finish-to-start
// on the one before it in its child, plus two more links per child: as many dependencies
// as tasks, and a cone of at most one child's leaves for any edit.
#include "../benchmain.h"

#include "chart/ganttchart.h"
#include "chart/ganttcharttasklist.h"
#include "model/ganttproject.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <memory>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

TDateTime BenchNow()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 5) + TKyrVexDateTime::EncodeTime(10, 15);
}

void FillProject(TKyrVexGanttProject& project, int tasks)
{
    const int roots = std::max(1, tasks / 1000);
    const TDateTime start = TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);
    const TKyrVexGanttProjectUpdate update(&project);
    for (int r = 0; r < roots; ++r) {
        TKyrVexGanttTask* root = project.AddTask(QStringLiteral("Phase %1").arg(r + 1), {}, 0, 0, gdtSeconds, 0, nullptr);
        for (int c = 0; c < 10; ++c) {
            TKyrVexGanttTask* child = root->AddSubTask(QStringLiteral("Part %1.%2").arg(r + 1).arg(c + 1), {}, 0, 0,
                                                       gdtSeconds, 0, nullptr);
            std::vector<TKyrVexGanttTask*> leaves;
            for (int l = 0; l < 99; ++l) {
                leaves.push_back(child->AddSubTask(QStringLiteral("Work %1").arg(l + 1), {}, start + (l % 7), 4,
                                                   gdtHours, l % 100, nullptr));
                if (l > 0)
                    leaves[l]->TaskDependencies().AddDependency(leaves[l - 1], gtdFinishToStart, 0, gdtSeconds);
            }
            leaves[20]->TaskDependencies().AddDependency(leaves[3], gtdStartToStart, 1, gdtHours);
            leaves[40]->TaskDependencies().AddDependency(leaves[30], gtdFinishToFinish, 0, gdtSeconds);
        }
    }
}

struct BenchChart {
    std::unique_ptr<TKyrVexGanttProject> Project = std::make_unique<TKyrVexGanttProject>();
    std::unique_ptr<TKyrVexGanttChart> Chart = std::make_unique<TKyrVexGanttChart>(nullptr, &BenchNow);

    explicit BenchChart(int tasks)
    {
        Project->SetNowFunction(&BenchNow);
        Chart->resize(1920, 1080);
        FillProject(*Project, tasks);
        Chart->SetProject(Project.get());
    }
    ~BenchChart() { Chart.reset(); }
    // A leaf in the middle of the plan, first of its chain.
    TKyrVexGanttTask* MiddleChainStart() const
    {
        const TKyrVexGanttTasks& roots = Project->Tasks();
        return roots.Items(roots.Count() / 2)->SubTasks().Items(5)->SubTasks().Items(0);
    }
};

void BM_ChartEditOneTask(benchmark::State& state)
{
    BenchChart bench(static_cast<int>(state.range(0)));
    TKyrVexGanttTask* task = bench.MiddleChainStart();
    int moved = 0;
    bench.Chart->OnGanttTaskChanged = [&moved](auto*, TKyrVexGanttTask*) { ++moved; };
    double step = 1;
    for (auto _ : state) {
        task->SetPlannedStart(task->PlannedStart() + step);
        // The views' re-layout waits for the event loop: it is part of the cost.
        QCoreApplication::sendPostedEvents();
        step = -step;
    }
    state.counters["moved_per_edit"] = static_cast<double>(moved) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ChartEditOneTask)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartInsertTask(benchmark::State& state)
{
    BenchChart bench(static_cast<int>(state.range(0)));
    TKyrVexGanttTask* anchor = bench.MiddleChainStart()->ParentTask();
    for (auto _ : state) {
        TKyrVexGanttTask* added = anchor->AddNextTaskPrevious("Inserted", {}, 2, gdtHours, 0, nullptr);
        QCoreApplication::sendPostedEvents();
        state.PauseTiming();
        bench.Project->DeleteTask(added);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ChartInsertTask)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartDeleteTask(benchmark::State& state)
{
    BenchChart bench(static_cast<int>(state.range(0)));
    TKyrVexGanttTask* anchor = bench.MiddleChainStart()->ParentTask();
    for (auto _ : state) {
        state.PauseTiming();
        TKyrVexGanttTask* added = anchor->AddNextTaskPrevious("Inserted", {}, 2, gdtHours, 0, nullptr);
        QCoreApplication::sendPostedEvents();
        state.ResumeTiming();
        bench.Project->DeleteTask(added);
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ChartDeleteTask)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chart's whole rebuild for a loaded project: nodes, texts, rows and items from nothing.
void BM_ChartFullRebuild(benchmark::State& state)
{
    BenchChart bench(static_cast<int>(state.range(0)));
    TKyrVexGanttProject empty;
    for (auto _ : state) {
        state.PauseTiming();
        bench.Chart->SetProject(&empty);
        state.ResumeTiming();
        bench.Chart->SetProject(bench.Project.get());
    }
}
BENCHMARK(BM_ChartFullRebuild)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChartSelectTask(benchmark::State& state)
{
    BenchChart bench(static_cast<int>(state.range(0)));
    const int rows = bench.Chart->GetRowCount();
    int i = 0;
    for (auto _ : state) {
        bench.Chart->SelectTask(bench.Chart->GetTaskByRow((i++ * 7919) % rows));
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ChartSelectTask)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseRealTime();

// List and timeline painted into one 1920 x 1080 image made beforehand.
void BM_ChartFullPaint(benchmark::State& state)
{
    BenchChart bench(static_cast<int>(state.range(0)));
    bench.Chart->SelectTask(bench.MiddleChainStart());
    QImage image(bench.Chart->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    TKyrVexCustomControl* children[] = {bench.Chart->TaskList(), bench.Chart->Timeline()};
    for (auto _ : state) {
        QPainter painter(&image);
        for (TKyrVexCustomControl* child : children) {
            painter.save();
            painter.translate(child->pos());
            painter.setClipRect(QRect(QPoint(0, 0), child->size()));
            TKyrVexGraphics graphics(painter, child->NativeCanvas());
            child->PaintTo(graphics);
            painter.restore();
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ChartFullPaint)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
