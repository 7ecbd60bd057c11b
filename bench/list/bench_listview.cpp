// The list control with 100,000 nodes at 1920 × 1080: one scroll step (range in
// view, node cache and display lists), one wheel notch, a full paint, a resize and
// scrolling to the last node. Google Benchmark prints wall time and CPU time; the
// machine is shared, so the CPU time is the figure of what the list really spent.

#include "benchmain.h"
#include "benchlistcontrol.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWheelEvent>
#include <benchmark/benchmark.h>

using namespace listbench;

namespace {

void BM_ScrollStep(benchmark::State& state)
{
    auto list = MakeListControl();
    const int maximum = list->VerticalScrollBar()->maximum();
    int position = 0;
    for (auto _ : state) {
        position = (position + 997) % (maximum + 1);
        list->Scroll(position, 0);
        benchmark::DoNotOptimize(list->StartRow());
    }
    state.counters["rows"] = list->GetVisibleRowCount();
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMicrosecond);

void BM_WheelNotch(benchmark::State& state)
{
    auto list = MakeListControl();
    list->Scroll(list->VerticalScrollBar()->maximum() / 2, 0);
    int direction = -1;
    for (auto _ : state) {
        QWheelEvent event(QPointF(100, 500), QPointF(100, 500), {}, QPoint(0, 120 * direction), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list.get(), &event);
        direction = -direction;
        benchmark::DoNotOptimize(list->StartRow());
    }
}
BENCHMARK(BM_WheelNotch)->Unit(benchmark::kMicrosecond);

void BM_FullPaint(benchmark::State& state)
{
    auto list = MakeListControl();
    list->Scroll(list->VerticalScrollBar()->maximum() / 2, 0);
    QImage image(list->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        list->render(&painter);
        benchmark::DoNotOptimize(image.bits());
    }
    state.counters["rows on screen"] = list->GetVisibleNodeCount();
}
BENCHMARK(BM_FullPaint)->Unit(benchmark::kMillisecond);

void BM_Resize(benchmark::State& state)
{
    auto list = MakeListControl();
    list->Scroll(list->VerticalScrollBar()->maximum() / 2, 0);
    bool wide = false;
    for (auto _ : state) {
        list->resize(wide ? 1920 : 1900, wide ? 1080 : 1060);
        wide = !wide;
        benchmark::DoNotOptimize(list->StartRow());
    }
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMicrosecond);

void BM_ScrollToLastNode(benchmark::State& state)
{
    auto list = MakeListControl();
    TKyrVexGanttListVirtualNode& last = *list->GetVisibleVirtualNodeAt(list->GetVisibleRowCount() - 1);
    for (auto _ : state) {
        list->ScrollToTop();
        list->ScrollToVirtualNode(last);
        benchmark::DoNotOptimize(list->GetVerticalScrollPosition());
    }
}
BENCHMARK(BM_ScrollToLastNode)->Unit(benchmark::kMicrosecond);

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
