#include "chart/gantttimelineview.h"

#include "chart/ganttchart.h"
#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttaskmover.h"
#include "model/gantttask.h"

TKyrVexGanttTimelineView::TKyrVexGanttTimelineView(TKyrVexCustomGanttChart& AGanttChart,
                                                   std::function<TDateTime()> ANow)
    : TKyrVexGanttTimeline(&AGanttChart, std::move(ANow))
    , FGanttChart(AGanttChart)
{
}

bool TKyrVexGanttTimelineView::CanSizeItemStart(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    return CanSizeEnd(APiece, true, TKyrVexGanttTimeline::CanSizeItemStart(APiece));
}

bool TKyrVexGanttTimelineView::CanSizeItemEnd(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    return CanSizeEnd(APiece, false, TKyrVexGanttTimeline::CanSizeItemEnd(APiece));
}

bool TKyrVexGanttTimelineView::CanSizeEnd(const TKyrVexGanttTimelineCacheItem& APiece, bool AStart, bool ABase) const
{
    auto* task = APiece.FItem ? static_cast<TKyrVexGanttTask*>(APiece.FItem->DataPointer) : nullptr;
    if (!ABase || !task)
        return ABase;
    bool canSize = AStart ? !TKyrVexGanttChartTaskMover::StartFixed(*task)
                          : !TKyrVexGanttChartTaskMover::EndFixed(*task);
    if (!canSize)
        return false;
    // The events pair crosswise with the areas: the start area asks the end indicator event.
    TKyrVexGanttChartTaskMover& mover = FGanttChart.TaskMover();
    const auto& ask = AStart ? mover.OnDrawEndSizeIndicator : mover.OnDrawStartSizeIndicator;
    if (ask)
        ask(&FGanttChart, task, canSize);
    return canSize;
}

void TKyrVexGanttTimelineView::Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    FGanttChart.Painter().PrepareGrid();
    TKyrVexGanttTimeline::Draw(AGraphics, ARect);
}
