// Paint, hit test and one-item re-layout of a timeline with one item per position,
// at half and full size so a cost that grows with the item count shows in the ratio.
#include "benchtimeline.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

namespace {

// The whole view painted into one image made beforehand, as a widget paints into its
// backing store: the figure is the painting, not the allocation of a frame.
void BM_FullPaint(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    for (auto _ : state) {
        QPainter painter(&image);
        TKyrVexGraphics graphics(painter, view->NativeCanvas());
        view->PaintTo(graphics);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items_on_screen"] = static_cast<double>(view->ItemDisplay().size());
}
BENCHMARK(BM_FullPaint)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_HitTest(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    const QRectF content = view->GetContentRect();
    int i = 0;
    for (auto _ : state) {
        const double x = content.left() + (i * 37) % static_cast<int>(content.width());
        const double y = content.top() + (i * 13) % static_cast<int>(content.height());
        benchmark::DoNotOptimize(view->XYToItem(x, y));
        ++i;
    }
}
BENCHMARK(BM_HitTest)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// One bar moves a day later and back: its position's slots and piece are rebuilt.
void BM_MoveOneItem(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    TKyrVexGanttTimelineItem* item = view->Items()[static_cast<int>(state.range(0)) / 2 + 3];
    double shift = 1;
    for (auto _ : state) {
        item->BeginUpdate();
        item->SetStartTime(item->StartTime() + shift);
        item->SetEndTime(item->EndTime() + shift);
        item->EndUpdate();
        shift = -shift;
        benchmark::DoNotOptimize(item->RectCount());
    }
}
BENCHMARK(BM_MoveOneItem)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// A new item on an occupied position, then its removal.
void BM_AddAndDeleteOneItem(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    const int position = static_cast<int>(state.range(0)) / 2;
    const TDateTime start = view->Items()[position]->StartTime();
    for (auto _ : state) {
        TKyrVexGanttTimelineItem* item = view->AddItem(start + 1, start + 2);
        item->SetResource(position);
        view->Items().Delete(item->Index());
    }
}
BENCHMARK(BM_AddAndDeleteOneItem)->Arg(50000)->Arg(100000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
