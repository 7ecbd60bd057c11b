// One scroll step, including the recomputed visible range, on a 100,000-item timeline.
#include "benchtimeline.h"

#include <benchmark/benchmark.h>

static void BM_ScrollStep(benchmark::State& state)
{
    // Argument 0 builds day slots and argument 1 builds hour slots. The label set after the loop
    // names the choice.
    auto view = MakeBenchTimeline(state.range(0) == 0 ? pduDay : pduHour);
    FillItems(*view);
    const int hMax = view->HorizontalScrollBar()->maximum();
    const int vMax = view->VerticalScrollBar()->maximum();
    int h = 0;
    int v = 0;
    for (auto _ : state) {
        // Each offset is wrapped to 0 through max inclusive by taking it modulo max + 1. Steps of
        // 75 and 997 move both axes on every iteration.
        h = (h + 75) % (hMax + 1);
        v = (v + 997) % (vMax + 1);
        view->ScrollTo(v, h);
        benchmark::DoNotOptimize(view->StartRow());
    }
    state.SetLabel(state.range(0) == 0 ? "day slots" : "hour slots");
}
BENCHMARK(BM_ScrollStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The view is scrolled through the vertical scroll bar's setValue rather than through ScrollTo.
static void BM_UserScrollStep(benchmark::State& state)
{
    auto view = MakeBenchTimeline();
    FillItems(*view);
    QScrollBar* bar = view->VerticalScrollBar();
    int v = 0;
    for (auto _ : state) {
        // The maximum is read again on each step.
        v = (v + 20) % (bar->maximum() + 1);
        bar->setValue(v);
        benchmark::DoNotOptimize(view->StartCol());
    }
}
BENCHMARK(BM_UserScrollStep)->Unit(benchmark::kMicrosecond);

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
