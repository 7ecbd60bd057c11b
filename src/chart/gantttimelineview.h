// The chart's timeline: the general timeline, whose bars offer a size area only at an end
// that no dependency holds, and that the application may hide further through the chart's
// size indicator events.
//
// A bar's progress is dragged by its edge, or from anywhere along the bar's bottom strip
// (which reaches 0% and 100%, where the size areas sit): the bar shows the progress under
// the pointer while the button is down, and the release sets it on the task as one entry
// of the undo history. Escape puts the bar back.
#pragma once

#include "timeline/gantttimeline.h"

class TKyrVexCustomGanttChart;

class TKyrVexGanttTimelineView : public TKyrVexGanttTimeline
{
    Q_OBJECT
public:
    // The chart is the parent and outlives the view's questions.
    TKyrVexGanttTimelineView(TKyrVexCustomGanttChart& AGanttChart, std::function<TDateTime()> ANow);

    TKyrVexCustomGanttChart& GanttChart() const { return FGanttChart; }

protected:
    void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect) override;
    bool CanSizeItemStart(const TKyrVexGanttTimelineCacheItem& APiece) const override;
    bool CanSizeItemEnd(const TKyrVexGanttTimelineCacheItem& APiece) const override;
    void HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y) override;
    void HandleMouseMove(TKyrVexShiftState AShift, float X, float Y) override;
    void HandleMouseUp(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y) override;
    void keyPressEvent(QKeyEvent* AEvent) override;

private:
    // The answer for one end, given the timeline's own.
    bool CanSizeEnd(const TKyrVexGanttTimelineCacheItem& APiece, bool AStart, bool ABase) const;

    // The bar whose progress edge or strip is at the point, or nil.
    TKyrVexGanttTimelineItem* ProgressGripAt(float X, float Y) const;
    // The progress the point stands for on the item's bar.
    static int ProgressAt(const TKyrVexGanttTimelineItem& AItem, float X);
    // Ends a progress drag; with ACommit the shown progress goes into the task.
    void EndProgressDrag(bool ACommit);

    TKyrVexCustomGanttChart& FGanttChart;
    // The task whose progress is being dragged (by serial: a refresh may replace its item),
    // or 0; its progress when the drag began.
    quint64 FProgressTask = 0;
    int FProgressBefore = 0;
    bool FProgressCursor = false;
};
