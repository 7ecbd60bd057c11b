// Mapping a moment to a cell and a point to a cell on a 100,000-item timeline.
#include "benchtimeline.h"

#include <benchmark/benchmark.h>

#include <vector>

// Each display unit gets its own instance on the filled view. The 1024 moments are built before
// the loop, so the timing covers only the mapping.
template <TKyrVexGanttTimelineDisplayUnitType Unit>
static void BM_DateTimeToCell(benchmark::State& state)
{
    auto view = MakeBenchTimeline(Unit);
    FillItems(*view);
    std::vector<TDateTime> moments;
    for (int i = 0; i < 1024; ++i)
        moments.push_back(BenchStart() + i * 0.3719);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view->DateTimeToCell(moments[i], false));
        // Masking with 1023 wraps the index because the table holds 1024 entries, a power of two:
        // 1023 goes to 0.
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_DateTimeToCell<pduDay>)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_DateTimeToCell<pduHour>)->Unit(benchmark::kNanosecond);

// No items are added, so only the date arithmetic of the mapping is timed.
static void BM_CellToDateTime(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    int row = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view->CellToDateTime({row, row}));
        // The row advances by 7 and wraps at RowCount, so successive calls land on different rows.
        row = (row + 7) % view->RowCount();
    }
}
BENCHMARK(BM_CellToDateTime)->Unit(benchmark::kNanosecond);

static void BM_XYToCell(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    FillItems(*view);
    view->ScrollTo(1000000, 2000);
    std::vector<QPointF> points;
    for (int i = 0; i < 1024; ++i)
        points.emplace_back((i * 37) % 1600, (i * 53) % 900);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(view->XYToCell(points[i].x(), points[i].y()));
        i = (i + 1) & 1023;
    }
}
BENCHMARK(BM_XYToCell)->Unit(benchmark::kNanosecond);

// The overlap test a drag step runs for its proposed span.
static void BM_HasItem(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    FillItems(*view);
    // Calling this outside the loop keeps that one-time build out of the timing.
    view->ItemsAtPosition(0); // buckets are ready after the first layout
    int position = 0;
    for (auto _ : state) {
        // FillItems puts the bar of position p at day (p % 380) + 0.25 through + 3.75. The
        // proposed span from day +1 to +2 therefore always overlaps that bar. For position 0 the
        // bar runs 0.25 to 3.75 and the span runs 1 to 2.
        const TDateTime start = BenchStart() + (position % 380) + 1;
        benchmark::DoNotOptimize(view->HasItem(start, start + 1, position, -1, false));
        // The stride of 7919, wrapped at BenchItemCount, spreads the lookups over all positions:
        // 0, 7919, 15838, and so on.
        position = (position + 7919) % BenchItemCount;
    }
}
BENCHMARK(BM_HasItem)->Unit(benchmark::kNanosecond);

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
