// The chart's timeline: the general timeline, whose bars offer a size area only at an end
// that no dependency holds, and that the application may hide further through the chart's
// size indicator events.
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

private:
    // The answer for one end, given the timeline's own.
    bool CanSizeEnd(const TKyrVexGanttTimelineCacheItem& APiece, bool AStart, bool ABase) const;

    TKyrVexCustomGanttChart& FGanttChart;
};
