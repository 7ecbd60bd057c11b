// Input on a timeline with one item per position, at 100,000 and 200,000 items so a
// cost that grows with the item count shows in the ratio: a hover (hit test and
// cursor), one drag step that moves a bar by a cell and repaints, and one frame of a
// kinetic glide with its repaint.
#include "benchtimeline.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

void SendMouse(QWidget& AWidget, QEvent::Type AType, QPointF APoint, Qt::MouseButton AButton,
               Qt::MouseButtons AHeld)
{
    QMouseEvent event(AType, APoint, AWidget.mapToGlobal(APoint), AButton, AHeld, Qt::NoModifier);
    QCoreApplication::sendEvent(&AWidget, &event);
}

// Paints the view into an image made beforehand, as a widget paints into its backing store.
void Paint(TKyrVexGanttTimeline& AView, QImage& AImage)
{
    QPainter painter(&AImage);
    TKyrVexGraphics graphics(painter, AView.NativeCanvas());
    AView.PaintTo(graphics);
}

// An item in the middle of the view.
TKyrVexGanttTimelineItem* MiddleItem(TKyrVexGanttTimeline& AView)
{
    const QRectF content = AView.GetContentRect();
    for (const TKyrVexGanttTimelineCacheItem* piece : AView.ItemDisplay())
        if (piece->FDrawRect.top() > content.center().y() && piece->FDrawRect.left() > content.left() + 100)
            return piece->FItem;
    return nullptr;
}

void BM_Hover(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    view->SelectItem(MiddleItem(*view));
    const QRectF content = view->GetContentRect();
    int i = 0;
    for (auto _ : state) {
        const double x = content.left() + (i * 37) % static_cast<int>(content.width());
        const double y = content.top() + (i * 13) % static_cast<int>(content.height());
        SendMouse(*view, QEvent::MouseMove, {x, y}, Qt::NoButton, Qt::NoButton);
        ++i;
    }
    benchmark::DoNotOptimize(view->HoverCell());
}
BENCHMARK(BM_Hover)->Arg(100000)->Arg(200000)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The pointer goes one cell later and back with the move zone held: every step moves the bar.
// The second argument 0 leaves out the repaint, to show what the drag itself costs.
void BM_DragStep(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    TKyrVexGanttTimelineItem* item = MiddleItem(*view);
    view->SelectItem(item);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF bar = item->GetFirstRect();
    const QPointF grip(bar.center().x(), bar.top() + 1);
    const QPointF later = grip + QPointF(view->DefaultRowHeight(), 0);
    SendMouse(*view, QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    bool out = false;
    qint64 moves = 0;
    view->OnMoveItem = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem*, TDateTime, TDateTime, int) {
        ++moves;
    };
    for (auto _ : state) {
        out = !out;
        SendMouse(*view, QEvent::MouseMove, out ? later : grip, Qt::NoButton, Qt::LeftButton);
        if (state.range(1) != 0)
            Paint(*view, image);
    }
    SendMouse(*view, QEvent::MouseButtonRelease, grip, Qt::LeftButton, Qt::NoButton);
    if (moves != state.iterations())
        state.SkipWithError("a drag step did not move the bar");
}
BENCHMARK(BM_DragStep)
    ->Args({100000, 1})
    ->Args({200000, 1})
    ->Args({100000, 0})
    ->Args({200000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// One 16 ms frame of a glide after a flick, with its repaint; a finished glide starts anew.
void BM_KineticFrame(benchmark::State& state)
{
    auto view = MakeFilledBenchTimeline(static_cast<int>(state.range(0)));
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    TKyrVexGanttTimelineKineticScroll& glide = view->KineticScroll();
    using TAxis = TKyrVexGanttTimelineKineticScroll::TAxis;
    qint64 elapsed = 0;
    double direction = 1;
    for (auto _ : state) {
        if (!glide.IsAnimating()) {
            direction = -direction;
            const QScrollBar* h = view->HorizontalScrollBar();
            const QScrollBar* v = view->VerticalScrollBar();
            glide.Start(TAxis{static_cast<double>(h->value()), direction * 300, static_cast<double>(h->maximum())},
                        TAxis{static_cast<double>(v->value()), direction * 600, static_cast<double>(v->maximum())},
                        60, 1);
            elapsed = 0;
        }
        elapsed += TKyrVexGanttTimelineKineticScroll::FrameMilliseconds;
        glide.AdvanceTo(elapsed);
        Paint(*view, image);
    }
    glide.Stop();
}
BENCHMARK(BM_KineticFrame)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
