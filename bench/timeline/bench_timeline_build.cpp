// Filling 100,000 items inside one update, and moving all of them in place.
#include "benchtimeline.h"

#include <benchmark/benchmark.h>

static void BM_BuildItemsInOneUpdate(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Only FillItems is timed; making the view and destroying it, which frees its items, run
        // with timing paused.
        auto view = MakeBenchTimeline();
        state.ResumeTiming();
        FillItems(*view);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildItemsInOneUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

// Memory of one item: the object itself plus its position lists.
static void BM_ItemFootprint(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    FillItems(*view);
    for (auto _ : state)
        benchmark::DoNotOptimize(view->Items()[0]);
    const TKyrVexGanttTimelineItem& item = *view->Items()[0];
    const auto listBytes = [](const std::vector<int>& AList) { return AList.capacity() * sizeof(int); };
    // Counts the capacity rather than the size of the four position lists, so reserved but unused
    // slots are included; memory the item holds anywhere else is not counted.
    state.counters["item_bytes"] = static_cast<double>(
        sizeof(TKyrVexGanttTimelineItem) + listBytes(item.FPositionsList) + listBytes(item.FOldPositionsList)
        + listBytes(item.FDirtyList) + listBytes(item.FCleanupList));
}
BENCHMARK(BM_ItemFootprint)->Iterations(1);

// Clear and refill, as the chart does when the visible rows change.
static void BM_RebuildItemsInOneUpdate(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    FillItems(*view);
    // The first fill runs before the loop, so every timed FillItems starts on a view that already
    // holds all its items.
    for (auto _ : state)
        FillItems(*view);
}
BENCHMARK(BM_RebuildItemsInOneUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_MoveAllItemsInOneUpdate(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    FillItems(*view);
    double shift = 0;
    for (auto _ : state) {
        // shift alternates 1, 0, 1 and so on, moving every item one unit later and then back, so
        // the times do not drift across iterations.
        shift = shift == 0 ? 1 : 0;
        // BeginUpdate and EndUpdate wrap every setter call of the pass, so the whole move runs
        // inside one update.
        view->BeginUpdate();
        for (const auto& item : view->Items()) {
            item->SetStartTime(item->StartTime() + (shift == 1 ? 1 : -1));
            item->SetEndTime(item->EndTime() + (shift == 1 ? 1 : -1));
        }
        view->EndUpdate();
    }
}
BENCHMARK(BM_MoveAllItemsInOneUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
