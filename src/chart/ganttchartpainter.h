// The Gantt drawing of the chart's timeline: it answers the timeline's before-draw events
// and paints the Gantt content in their place.
//
// What it draws:
//  - the time header in two bands, the group band (weeks by default) above the unit band
//    (days or hours); a label is drawn where its period starts, and the leftmost cell of
//    each paint carries the label of the period it is in, so the header never starts blank;
//  - grid cells shaded by the project's calendar (non-working days, hours and holidays)
//    and by the selected and hovered rows, which are framed inside their cells;
//  - separator lines only where a unit period starts;
//  - task bars with their progress part and name, grips on a selected bar's free ends,
//    parent bars over their sub-tasks' span, event markers as diamonds; the colours come
//    from the default, parent or unscheduled look or the task's own, and from its state
//    when drawing by state;
//  - after each bar, the lines of its dependencies with their arrow heads.
//
// Costs: only what the timeline asks for is painted; nothing is cached but one look that
// every bar reuses and an index of the dependencies by the rows they span, rebuilt after
// the chart re-read its rows and kept up for the tasks it refreshes. A predecessor's
// rectangle comes from the row map; out of view it is placed by the time axis and the row
// pitch, as the timeline would lay it out. The lines of bars the timeline does not paint
// (rows out of view, or bars beside the visible time) are found through the index and
// drawn beneath the bars when their route crosses the view. Routes run on whole pixels,
// which the surface fills as pixel rectangles; the heads of a bar's lines are filled as
// one path unless a handler watches them.
//
// Every step raises a before event (AAllow false skips the step and its after event,
// ADefaultDraw false leaves the drawing to the handler) and an after event.
#pragma once

#include "chart/ganttdependencyspans.h"
#include "chart/ganttitemappearance.h"
#include "chart/ganttitemgripappearance.h"
#include "chart/gantttimelineoptions.h"
#include "graphics/graphics.h"
#include "graphics/graphicspath.h"
#include "timeline/gantttimeline.h"

#include <functional>

class TKyrVexCustomGanttChart;
class TKyrVexGanttTask;
class TKyrVexGanttTaskDependency;
class TKyrVexGanttTimelineView;

struct TKyrVexGanttTimeDrawingParams {
    QRectF DrawRect;
    QString Text;
    bool WordWrap = false;
    TKyrVexGraphicsTextAlign HorizontalAlignment = gtaLeading;
    TKyrVexGraphicsTextAlign VerticalAlignment = gtaCenter;
    int Angle = 0;
};
struct TKyrVexGanttCellDrawingParams {
    TDateTime StartTime = 0;
    TDateTime EndTime = 0;
    int Row = -1;
    bool Selected = false;
    bool Hovered = false;
    bool WorkHour = true;
    bool Holiday = false;
};
struct TKyrVexGanttItemDrawingParams {
    QRectF DrawRect;
    TKyrVexGraphicsCorners Corners = gcAllCorners;
    int Rounding = 0;
    bool Hovered = false;
    bool Selected = false;
};
struct TKyrVexGanttItemGripDrawingParams {
    bool DrawGrip = true;
    QRectF DrawRect;
    TKyrVexGanttItemGripShape DrawShape = igsCircles;
    int Rounding = 0;
    bool Selected = true;
};
struct TKyrVexGanttEventMarkerDrawingParams {
    QRectF DrawRect;
    TKyrVexGraphicsPath* DrawPath = nullptr; // owned by the drawing step
    bool Hovered = false;
    bool Selected = false;
};
struct TKyrVexGanttDependencyDrawingParams {
    QPointF StartPoint;
    QPointF EndPoint;
};
struct TKyrVexGanttDependencyArrowDrawingParams {
    QRectF DrawRect;
    TKyrVexGraphicsPath* Path = nullptr; // owned by the drawing step
    bool ArrowLeft = false;
};

class TKyrVexGanttChartPainter
{
public:
    template <typename... Args>
    using TBefore = std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGraphics& AGraphics, Args...,
                                       bool& AAllow, bool& ADefaultDraw)>;
    template <typename... Args>
    using TAfter = std::function<void(TKyrVexCustomGanttChart* ASender, TKyrVexGraphics& AGraphics, Args...)>;

    // Hooks the timeline's drawing events; the chart outlives the painter.
    TKyrVexGanttChartPainter(TKyrVexCustomGanttChart& AChart, TKyrVexGanttTimelineView& ATimeline);
    ~TKyrVexGanttChartPainter();
    TKyrVexGanttChartPainter(const TKyrVexGanttChartPainter&) = delete;
    TKyrVexGanttChartPainter& operator=(const TKyrVexGanttChartPainter&) = delete;

    // Called before each paint of the timeline: while a handler watches the chart's cells,
    // the timeline paints its grid cell by cell so that each one raises the chart's events;
    // otherwise in runs, from the fills and lines chosen here.
    void PrepareGrid();

    // Whether the cell at ADateTime starts a period of the unit band (or of the group band).
    bool IsGroupBoundary(TDateTime ADateTime, bool AGroup) const;
    // The end of the period of the unit (or group) band that holds ADateTime.
    TDateTime PeriodEnd(TDateTime ADateTime, bool AGroup) const;
    // The index of the lines by the rows they span, which the chart keeps up with its rows
    // and its refreshed tasks; a paint brings it up to date before it draws passing lines.
    TKyrVexGanttDependencySpans& DependencySpans() { return FSpans; }

    TBefore<TDateTime, QRectF&> OnBeforeDrawGanttTimeLineTime;
    TAfter<TDateTime, const QRectF&> OnAfterDrawGanttTimeLineTime;
    TBefore<TDateTime, TKyrVexGanttTimeDrawingParams&> OnBeforeDrawGanttTimeLineTimeText;
    TAfter<TDateTime, const TKyrVexGanttTimeDrawingParams&> OnAfterDrawGanttTimeLineTimeText;
    TBefore<TDateTime, QRectF&> OnBeforeDrawGanttTimeLineGroupTime;
    TAfter<TDateTime, const QRectF&> OnAfterDrawGanttTimeLineGroupTime;
    TBefore<TDateTime, TKyrVexGanttTimeDrawingParams&> OnBeforeDrawGanttTimeLineGroupTimeText;
    TAfter<TDateTime, const TKyrVexGanttTimeDrawingParams&> OnAfterDrawGanttTimeLineGroupTimeText;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttCellDrawingParams&> OnBeforeDrawGanttTimeLineCell;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttCellDrawingParams&> OnAfterDrawGanttTimeLineCell;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttItemDrawingParams&> OnBeforeDrawGanttTimeLineItem;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttItemDrawingParams&> OnAfterDrawGanttTimeLineItem;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttItemDrawingParams&> OnBeforeDrawGanttTimeLineItemProgress;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttItemDrawingParams&> OnAfterDrawGanttTimeLineItemProgress;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttItemDrawingParams&, QString&> OnBeforeDrawGanttTimeLineItemText;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttItemDrawingParams&, const QString&> OnAfterDrawGanttTimeLineItemText;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttItemGripDrawingParams&> OnBeforeDrawGanttTimeLineItemLeftGrip;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttItemGripDrawingParams&> OnAfterDrawGanttTimeLineItemLeftGrip;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttItemGripDrawingParams&> OnBeforeDrawGanttTimeLineItemRightGrip;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttItemGripDrawingParams&> OnAfterDrawGanttTimeLineItemRightGrip;
    TBefore<TKyrVexGanttTask*, TKyrVexGanttEventMarkerDrawingParams&> OnBeforeDrawGanttTimeLineEventMarker;
    TAfter<TKyrVexGanttTask*, const TKyrVexGanttEventMarkerDrawingParams&> OnAfterDrawGanttTimeLineEventMarker;
    TBefore<TKyrVexGanttDependencyDrawingParams&, TKyrVexGanttTaskDependency*> OnBeforeDrawGanttTimeLineDependency;
    TAfter<const TKyrVexGanttDependencyDrawingParams&, TKyrVexGanttTaskDependency*> OnAfterDrawGanttTimeLineDependency;
    TBefore<TKyrVexGanttDependencyArrowDrawingParams&, TKyrVexGanttTaskDependency*>
        OnBeforeDrawGanttTimeLineDependencyArrow;
    TAfter<const TKyrVexGanttDependencyArrowDrawingParams&, TKyrVexGanttTaskDependency*>
        OnAfterDrawGanttTimeLineDependencyArrow;

private:
    // What a bar is drawn with, chosen per item.
    struct TBarLook {
        const TKyrVexGanttItemAppearance* Appearance = nullptr;
        bool LeftGrip = true;
        bool RightGrip = true;
    };

    void DrawTimeCell(TKyrVexGraphics& AGraphics, const QRectF& ARect, TDateTime ADateTime,
                      TKyrVexGanttTimelineCacheItemKind AKind);
    void DrawBand(TKyrVexGraphics& AGraphics, QRectF ABand, TDateTime ADateTime, bool AGroup);
    // What a grid cell shows by the calendar and the row's state.
    TKyrVexGanttCellDrawingParams CellParams(TDateTime AStart, TDateTime AEnd, int ACol, int APosition) const;
    const TKyrVexGraphicsFill& CellFill(const TKyrVexGanttCellDrawingParams& AParams) const;
    // Raises the chart's events around one cell, painted with the fill the timeline set from
    // CellFill; false when a handler vetoed it.
    bool DrawCell(TKyrVexGraphics& AGraphics, const QRectF& ARect, TKyrVexGanttCellDrawingParams AParams);
    // The stroke that frames a selected (or hovered) row; null for a plain row.
    const TKyrVexGraphicsStroke* RowFrame(int APosition) const;
    // The frames of the selected and hovered rows, inside their cells, over the grid.
    void DrawRowFrames(TKyrVexGraphics& AGraphics, QRectF AClip) const;
    void DrawItem(TKyrVexGraphics& AGraphics, const QRectF& ARect, TKyrVexGanttTimelineItem& AItem);
    void DrawMarker(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, const QRectF& ARect,
                    const TKyrVexGanttItemDrawingParams& AState);
    // Draws the bar, its progress, grips and name; the rectangle its dependency lines enter,
    // null when a handler vetoed the bar.
    QRectF DrawBar(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, TKyrVexGanttTimelineItem& AItem,
                   const TBarLook& ALook, TKyrVexGanttItemDrawingParams AParams);
    // One grip of a selected bar with its events; ALeft picks the start grip's events.
    void DrawGrip(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, bool ALeft, TKyrVexGanttItemGripDrawingParams AParams);
    void DrawGripShape(TKyrVexGraphics& AGraphics, const TKyrVexGanttItemGripDrawingParams& AParams);
    void DrawDependencies(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, const QRectF& ABar);
    // One line and its head; a head no handler watches joins AHeads, filled once per bar,
    // unless it lies outside AVisible (when that is given).
    void DrawDependency(TKyrVexGraphics& AGraphics, const QRectF& APredecessor, TKyrVexGanttTaskDependency& ADependency,
                        const QRectF& ABar, TKyrVexGraphicsPath& AHeads, const QRectF& AVisible = {});
    void DrawArrow(TKyrVexGraphics& AGraphics, const QRectF& AArea, bool ALeft, TKyrVexGanttTaskDependency& ADependency,
                   TKyrVexGraphicsPath& AHeads, const QRectF& AVisible);
    // The dependency line's stroke, and its colour as the heads' fill.
    void UseDependencyLook(TKyrVexGraphics& AGraphics) const;
    // The lines of the bars the timeline does not paint whose routes cross the view,
    // beneath every bar.
    void DrawPassingDependencies(TKyrVexGraphics& AGraphics, QRectF AClip);
    // The rectangle the timeline gives the item of a row: its laid-out one in view, else
    // the same placement from the time axis and the row pitch; null for a row without task.
    QRectF ItemRectAt(int ARow) const;
    // A bar's rectangle inside its item's.
    QRectF BarRect(const QRectF& AItemRect) const;
    // The drawn rectangle of the predecessor in ARow (a marker's diamond box); null when it
    // has no row (ARow -1).
    QRectF PredecessorRect(const TKyrVexGanttTask& APredecessor, int ARow) const;
    // The item rectangle of a task as the chart wants it laid out, from the timeline's.
    void CustomizeRect(const TKyrVexGanttTask& ATask, double& AX, double& AWidth, double AHeight) const;
    // The appearance of the task's bar by the options, its own look and its state.
    TBarLook LookOf(const TKyrVexGanttTask& ATask);
    bool BarShown(const TKyrVexGanttTask& ATask, const TKyrVexGanttTimelineItem& AItem) const;
    bool Selected(const TKyrVexGanttTimelineItem& AItem) const;
    double Scaled(double AValue) const;
    // The narrowest item rectangle: its two insets and a few pixels of bar.
    double MinimumBarWidth() const;

    TKyrVexCustomGanttChart& FChart;
    TKyrVexGanttTimelineView& FTimeline;
    // Built at the first paint after the chart re-read its rows, refreshed with its tasks.
    TKyrVexGanttDependencySpans FSpans;
    // The first header cell of a paint carries the label of the period it is in.
    bool FFirstDrawDate = true;
    // A look copied from a task or its state, reused by every bar of every paint.
    TKyrVexGanttItemAppearance FTaskLook;
    // The look every bar starts from: its font is the one of unscheduled bars.
    const TKyrVexGanttItemAppearance FPlainLook;
};
