// The hint text for the pointer on a timeline of 100,000 items with hints, with
// the position strips shown so every lookup walks them first: over an item (its
// hint through OnGetItemHint), over a position (the resource hint) and over empty grid.
#include "benchtimeline.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMouseEvent>

namespace {

std::unique_ptr<TKyrVexGanttTimeline> MakeHintedTimeline()
{
    auto view = MakeFilledBenchTimeline(BenchItemCount);
    view->BeginUpdate();
    view->PositionsAppearance().SetLayouts(pplTop);
    view->ItemsAppearance().SetAlternativeHints(false);
    for (int i = 0; i < view->Items().Count(); ++i)
        view->Items()[i]->SetHint(QStringLiteral("Task %1 hint").arg(i));
    view->EndUpdate();
    view->OnGetItemHint = [](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* AItem, QString& AHint) {
        AHint += QStringLiteral(" (%1)").arg(AItem->Index());
    };
    return view;
}

// Hover moves over the visible grid and the positions strip, then the text the tooltip asks for.
void BM_HintText(benchmark::State& state)
{
    auto view = MakeHintedTimeline();
    const TKyrVexGanttTimelineAreas areas = view->GetAreas();
    const QRectF all = areas.Content.united(areas.PositionTop);
    int i = 0;
    qint64 found = 0;
    for (auto _ : state) {
        const double x = all.left() + (i * 37) % static_cast<int>(all.width());
        const double y = all.top() + (i * 13) % static_cast<int>(all.height());
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), view->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view.get(), &move);
        const QString text = view->HintText(x, y);
        found += text.isEmpty() ? 0 : 1;
        benchmark::DoNotOptimize(text);
        ++i;
    }
    state.counters["with_text"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HintText)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The text alone for a hovered item, as the tooltip asks it.
void BM_HintTextOverAnItem(benchmark::State& state)
{
    auto view = MakeHintedTimeline();
    const TKyrVexGanttTimelineCacheItem* piece = view->ItemDisplay().back();
    const QPointF at = piece->FDrawRect.center();
    QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view.get(), &move);
    for (auto _ : state)
        benchmark::DoNotOptimize(view->HintText(at.x(), at.y()));
    if (!view->HintItem())
        state.SkipWithError("the pointer is on no item");
}
BENCHMARK(BM_HintTextOverAnItem)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
