/*
 * The chart's timeline widget adds two things to the generic timeline: the chart's rules for
 * sizing bars, and a drag that sets a task's progress. For sizing, it asks the task mover whether
 * a bar's start or end is fixed and passes the answer to an indicator event. A progress drag
 * begins with an unmodified left press on a bar's progress strip or edge. It records the task's
 * serial and its earlier progress, and moving the mouse changes only the item's shown value. On
 * release the new value is committed through the task mover, while Escape or a task without a row
 * cancels. While FProgressTask is 0, every mouse event goes to the base timeline.
 */
#include "chart/gantttimelineview.h"

#include "chart/ganttchart.h"
#include "chart/ganttchartpainter.h"
#include "chart/ganttcharttaskmover.h"
#include "model/ganttproject.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>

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
    // The base answer stands when it already forbids sizing or the item carries no task. Otherwise
    // the mover's fixed-start or fixed-end rule decides, and an allowed result is passed to the
    // indicator event before being returned.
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
    // The painter's grid is prepared before the base timeline draws, within the same call.
    FGanttChart.Painter().PrepareGrid();
    TKyrVexGanttTimeline::Draw(AGraphics, ARect);
}

// ---------------------------------------------------------------- progress drag

TKyrVexGanttTimelineItem* TKyrVexGanttTimelineView::ProgressGripAt(float X, float Y) const
{
    // There is no grip while progress is hidden or task sizing is off. Event markers and bars
    // narrower than 4 have none either.
    if (!FGanttChart.Appearance().Options().ShowProgress() || !FGanttChart.Interaction().EnableSizeTasks())
        return nullptr;
    TKyrVexGanttTimelineItem* item = XYToItem(X, Y);
    const auto* task = item ? static_cast<const TKyrVexGanttTask*>(item->DataPointer) : nullptr;
    if (!task || task->IsEventMarker())
        return nullptr;
    const QRectF bar = item->GetFirstRect();
    if (bar.width() < 4 || !bar.contains(QPointF(X, Y)))
        return nullptr;
    // The strip is the bottom quarter of the bar, but at least 3 high. The edge sits at
    // DataInteger percent of the width, clamped to 0..100. For a bar at left 100, 200 wide and
    // showing 30, the edge is at 160.
    const double strip = std::max(3.0, bar.height() / 4);
    const double edge = bar.left() + std::clamp<qintptr>(item->DataInteger, 0, 100) / 100.0 * bar.width();
    const bool onStrip = Y >= bar.bottom() - strip;
    // Near an end the size areas keep the edge; the strip still reaches it.
    const bool onEdge = std::abs(X - edge) <= 3 && edge - bar.left() > 6 && bar.right() - edge > 6;
    // A hit is anywhere on the strip, or within 3 of the edge when the edge is more than 6 from
    // both ends.
    return onStrip || onEdge ? item : nullptr;
}

int TKyrVexGanttTimelineView::ProgressAt(const TKyrVexGanttTimelineItem& AItem, float X)
{
    const QRectF bar = AItem.GetFirstRect();
    // Gives the pointer's share of the bar width as a rounded, clamped percent. At X 163 on a bar
    // from 100 that is 200 wide, 31.5 rounds to 32; a pointer left of the bar gives 0.
    return std::clamp(static_cast<int>(std::lround((X - bar.left()) / bar.width() * 100)), 0, 100);
}

void TKyrVexGanttTimelineView::HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y)
{
    // Only an unmodified left press can start a progress drag; every other press goes to the base
    // timeline.
    TKyrVexGanttTimelineItem* item = AButton == mbLeft && AShift == TKyrVexShiftState() ? ProgressGripAt(X, Y) : nullptr;
    if (!item) {
        TKyrVexGanttTimeline::HandleMouseDown(AButton, AShift, X, Y);
        return;
    }
    // Not selected: a selection may scroll the view to the task's start under the pointer.
    const auto* task = static_cast<const TKyrVexGanttTask*>(item->DataPointer);
    // The serial is kept so that the task is looked up again on each move and on release.
    FProgressTask = task->Serial();
    FProgressBefore = task->Progress();
    // The shown progress jumps to the press point at once.
    HandleMouseMove(AShift, X, Y);
}

void TKyrVexGanttTimelineView::HandleMouseMove(TKyrVexShiftState AShift, float X, float Y)
{
    // Without a drag, the base handles the move and the cursor becomes a split cursor over a grip.
    // FProgressCursor records that this cursor was set, so unsetCursor runs only when the pointer
    // leaves a grip.
    if (FProgressTask == 0) {
        TKyrVexGanttTimeline::HandleMouseMove(AShift, X, Y);
        const bool overGrip = ProgressGripAt(X, Y) != nullptr;
        if (overGrip)
            setCursor(Qt::SplitHCursor);
        else if (FProgressCursor)
            unsetCursor();
        FProgressCursor = overGrip;
        return;
    }
    const TKyrVexGanttTask* task = FGanttChart.Project()->GetTaskBySerial(FProgressTask);
    const int row = task ? FGanttChart.GetRowByTask(task) : -1;
    // If the task no longer exists or has no row, the drag ends without a commit.
    if (row < 0) {
        EndProgressDrag(false);
        return;
    }
    TKyrVexGanttTimelineItem& item = *Items()[row];
    const int progress = ProgressAt(item, X);
    // Only the item's DataInteger changes while dragging, and a repaint follows only when the
    // percent changes.
    if (item.DataInteger != progress) {
        item.DataInteger = progress;
        update();
    }
}

void TKyrVexGanttTimelineView::HandleMouseUp(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y)
{
    if (FProgressTask == 0) {
        TKyrVexGanttTimeline::HandleMouseUp(AButton, AShift, X, Y);
        return;
    }
    // The release point is applied first, so the commit uses the final position.
    HandleMouseMove(AShift, X, Y);
    EndProgressDrag(true);
}

void TKyrVexGanttTimelineView::EndProgressDrag(bool ACommit)
{
    // std::exchange clears FProgressTask first, so the drag is over even when the task has no row
    // any more.
    TKyrVexGanttTask* task = FGanttChart.Project()->GetTaskBySerial(std::exchange(FProgressTask, 0));
    const int row = task ? FGanttChart.GetRowByTask(task) : -1;
    if (row < 0)
        return;
    // The shown percent is read from the item, where the drag left it.
    const int shown = static_cast<int>(Items()[row]->DataInteger);
    // The bar shows the task's own progress again unless the task takes the new one.
    if (ACommit && shown != FProgressBefore && task->Progress() == FProgressBefore)
        FGanttChart.TaskMover().SetTaskProgress(*task, shown);
    else
        FGanttChart.RefreshTask(task);
}

void TKyrVexGanttTimelineView::keyPressEvent(QKeyEvent* AEvent)
{
    // Escape cancels an active drag: the bar returns to the task's own progress and the key is not
    // passed on.
    if (FProgressTask != 0 && AEvent->key() == Qt::Key_Escape) {
        EndProgressDrag(false);
        return;
    }
    TKyrVexGanttTimeline::keyPressEvent(AEvent);
}
