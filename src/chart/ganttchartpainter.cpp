/*
 * Paints a Gantt chart by hooking a timeline view's drawing callbacks and drawing every visible
 * element itself. It draws the header cells as a unit band and a group band, fills grid cells and
 * frames the selected or hovered row, and draws task bars, event-marker diamonds, progress, grips,
 * names, and dependency lines with arrowheads. The constructor installs lambdas on the timeline
 * and the destructor clears them, so the timeline must outlive the painter. Nearly every step
 * raises a before event, which can cancel the step or suppress the default drawing, and then an
 * after event, with graphics state restored by guards. A painted bar draws its own incoming lines,
 * while lines owned by bars the timeline does not paint are drawn after the grid from a span
 * index.
 */
#include "chart/ganttchartpainter.h"

#include "chart/ganttchart.h"
#include "chart/ganttcharttaskmover.h"
#include "chart/gantttimelineview.h"
#include "core/datetimeformat.h"
#include "model/ganttproject.h"
#include "model/gantttask.h"
#include "model/gantttaskdependency.h"
#include "model/gantttaskstates.h"

#include <algorithm>
#include <cmath>

namespace {

// Raises a before event; true when the step may go on.
template <typename TEvent, typename... Args>
bool RaiseBefore(const TEvent& AEvent, TKyrVexCustomGanttChart* ASender, TKyrVexGraphics& AGraphics,
                 bool& ADefaultDraw, Args&&... AArgs)
{
    // With no handler the step proceeds and draws by default.
    bool allow = true;
    // Reset on every call so a flag left over from an earlier step never carries into this one.
    ADefaultDraw = true;
    // The handler receives the sender, the graphics, the forwarded arguments, and last the two
    // flags; it may change arguments passed by reference, such as a drawing rectangle, before the
    // caller uses them.
    if (AEvent)
        AEvent(ASender, AGraphics, std::forward<Args>(AArgs)..., allow, ADefaultDraw);
    return allow;
}

// After handlers get their arguments as const: they see the final values but cannot change them.
template <typename TEvent, typename... Args>
void RaiseAfter(const TEvent& AEvent, TKyrVexCustomGanttChart* ASender, TKyrVexGraphics& AGraphics,
                const Args&... AArgs)
{
    if (AEvent)
        AEvent(ASender, AGraphics, AArgs...);
}

using TDependencyType = TKyrVexGanttTaskDependencyType;

// A period start counted from the epoch, so spans of several units fall on the same cells
// whatever part of the range is in view.
std::int64_t PeriodIndex(TDateTime AStart, TKyrVexGanttTimelineUnit AUnit)
{
    // Decoded for every unit, though only the month and year cases use the fields.
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(AStart);
    switch (AUnit) {
    case gtuHour:
        // TDateTime counts days with the time as a fraction, so times 24 gives hours since the
        // epoch; rounding absorbs floating error, e.g. 0.5 gives 12.
        return std::llround(AStart * 24);
    case gtuDay:
        return std::llround(AStart);
    case gtuWeek:
        // Floor division keeps days before the epoch in the lower week: day -1 gives -1, not 0.
        // Two week starts seven days apart always differ by exactly one.
        return static_cast<std::int64_t>(std::floor(std::llround(AStart) / 7.0));
    case gtuMonth:
        // Months counted from year zero, e.g. March 2024 gives 2024 * 12 + 2.
        return std::int64_t(f.Year) * 12 + f.Month - 1;
    case gtuYear:
        return f.Year;
    }
    // Fallback for any other unit; zero is a multiple of every span.
    return 0;
}

} // namespace

// Keeps references only, so the chart and the timeline must both outlive the painter; the
// destructor still touches the timeline.
TKyrVexGanttChartPainter::TKyrVexGanttChartPainter(TKyrVexCustomGanttChart& AChart, TKyrVexGanttTimelineView& ATimeline)
    : FChart(AChart)
    , FTimeline(ATimeline)
{
    // Cancels the timeline's own cell drawing, so DrawTimeCell paints both bands of the cell.
    FTimeline.OnBeforeDrawTime = [this](TKyrVexCustomGanttTimeline*, TKyrVexGraphics& g, const QRectF& r, double value,
                                        int, TKyrVexGanttTimelineCacheItemKind kind, bool& allow, bool&) {
        allow = false; // the chart draws the whole header cell
        DrawTimeCell(g, r, value, kind);
    };
    // Runs once the whole header is drawn and re-arms the flag. The first cell of the next pass
    // then labels its period even when that period began left of the view.
    FTimeline.OnAfterDrawTimeLine = [this](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, bool, const QRectF&) {
        FFirstDrawDate = true;
    };
    // The grid shows its slot lines only where a unit period starts, and a framed row draws
    // its own lines inside its cells instead of the grid's, on both of its sides.
    FTimeline.OnIsCellLineVisible = [this](const TKyrVexCustomGanttTimeline*, const TKyrVexGanttTimelineCacheItem& cell,
                                           bool timeBoundary, bool endEdge, bool& visible) {
        // Example with row 3 selected: row 3's cells hide the lines on both edges, row 2 hides its
        // end-edge line, and row 4 hides its start-edge line. Time lines at the cell's start or
        // end show only on unit-period boundaries.
        visible = timeBoundary ? IsGroupBoundary(endEdge ? cell.FEndTime : cell.FStartTime, false)
                               : !RowFrame(cell.FPosition) && !RowFrame(cell.FPosition + (endEdge ? 1 : -1));
    };
    FTimeline.OnGetCellFill = [this](const TKyrVexCustomGanttTimeline*, const TKyrVexGanttTimelineCacheItem& cell,
                                     const TKyrVexGraphicsFill*& fill) {
        // The pointer refers into the chart's appearance, so it stays valid as long as that
        // appearance does.
        fill = &CellFill(CellParams(cell.FStartTime, cell.FEndTime, cell.FCol, cell.FPosition));
    };
    FTimeline.OnBeforeDrawItem = [this](TKyrVexCustomGanttTimeline*, TKyrVexGraphics& g, const QRectF& r,
                                        TKyrVexGanttTimelineItem* item, bool&, bool& defaultDraw) {
        // The timeline never draws an item; DrawItem draws it or leaves it blank.
        defaultDraw = false;
        if (item)
            DrawItem(g, r, *item);
    };
    // The item's rectangle is where it can be clicked: a marker's covers its diamond, a
    // zero-length bar's the half unit it is drawn with.
    FTimeline.OnCustomizeItemRect = [this](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineItem* item, int,
                                           double& x, double&, double& width, double& height) {
        // DataPointer is taken to hold the task; items without data keep the rectangle the
        // timeline computed.
        if (const auto* task = item ? static_cast<const TKyrVexGanttTask*>(item->DataPointer) : nullptr)
            CustomizeRect(*task, x, width, height);
    };
    // Row frames go down first so that passing dependency lines are drawn over them.
    FTimeline.OnAfterDrawGrid = [this](TKyrVexCustomGanttTimeline*, TKyrVexGraphics& g, const QRectF& clip) {
        DrawRowFrames(g, clip);
        DrawPassingDependencies(g, clip);
    };
    // The chart draws the names inside its bars.
    FTimeline.OnBeforeDrawItemText = [](TKyrVexCustomGanttTimeline*, TKyrVexGraphics&, const QRectF&,
                                        TKyrVexGanttTimelineItem*, const QString&, bool& allow,
                                        bool&) { allow = false; };
}

// Clears every hook the constructor installed, and the cell hook PrepareGrid may have set, so the
// timeline cannot call back into a destroyed painter.
TKyrVexGanttChartPainter::~TKyrVexGanttChartPainter()
{
    FTimeline.OnBeforeDrawTime = nullptr;
    FTimeline.OnAfterDrawTimeLine = nullptr;
    FTimeline.OnIsCellLineVisible = nullptr;
    FTimeline.OnGetCellFill = nullptr;
    FTimeline.OnBeforeDrawItem = nullptr;
    FTimeline.OnBeforeDrawCell = nullptr;
    FTimeline.OnCustomizeItemRect = nullptr;
    FTimeline.OnBeforeDrawItemText = nullptr;
    FTimeline.OnAfterDrawGrid = nullptr;
}

// Height arrives by value; only the start and width are changed.
void TKyrVexGanttChartPainter::CustomizeRect(const TKyrVexGanttTask& ATask, double& AX, double& AWidth,
                                             double AHeight) const
{
    // A marker becomes a square centred on its start, e.g. height 20 at x 100 gives x 90 and width
    // 20.
    if (ATask.IsEventMarker()) {
        AX -= AHeight / 2;
        AWidth = AHeight;
    } else if (ATask.SubTasks().Count() == 0 && ATask.PlannedDuration().Value() <= 0) {
        // A leaf task without duration gets half a unit, at least one pixel: unit width 30 gives
        // 15, unit width 1 gives 0, raised to 1.
        AWidth = std::max(1, FChart.Appearance().TimeLineAppearance().TimeLineUnitWidth() / 2);
    } else {
        // A bar shorter than its insets would vanish (an unscheduled task's hour in the
        // day view): it keeps a few pixels, to be seen and grabbed.
        AWidth = std::max(AWidth, MinimumBarWidth());
    }
}

double TKyrVexGanttChartPainter::Scaled(double AValue) const
{
    // Truncation toward zero: at scale 1.5, Scaled(2) is 3 and Scaled(1) is 1.
    return std::trunc(AValue * FChart.PaintScaleFactor());
}

double TKyrVexGanttChartPainter::MinimumBarWidth() const
{
    // Two grip margins plus one grip width, matching m and gw in DrawBar; 8 pixels at scale 1.
    return 2 * Scaled(2) + Scaled(4);
}

// ---- time header --------------------------------------------------------------

bool TKyrVexGanttChartPainter::IsGroupBoundary(TDateTime ADateTime, bool AGroup) const
{
    // AGroup selects the group unit and span rather than the time-line unit and span.
    const TKyrVexGanttTimelineOptions& o = FChart.TimeLineOptions();
    const TKyrVexGanttTimelineUnit unit = AGroup ? o.GroupUnit() : o.TimeLineUnit();
    // Clamped to at least 1, so a zero or negative span never reaches the modulo below.
    const int span = std::max(1, AGroup ? o.GroupSpan() : o.TimeLineSpan());
    const TDateTime date = TKyrVexDateTime::DateOf(ADateTime);
    // A day or longer period starts at midnight, whatever the cell size.
    if (unit != gtuHour && !TKyrVexDateTime::IsMidnight(ADateTime))
        return false;
    // Fields come from the date part; the weekday test uses the same date, e.g. Sunday gives 7 % 7
    // = 0, matching the option's Sunday.
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(date);
    switch (unit) {
    case gtuHour:
    case gtuDay:
        break;
    case gtuWeek:
        // DayOfWeek counts Monday = 1 ... Sunday = 7, the option Sunday = 0.
        if (TKyrVexDateTime::DayOfWeek(date) % 7 != static_cast<int>(o.StartOfWeekDay()))
            return false;
        break;
    case gtuMonth:
        if (f.Day != 1)
            return false;
        break;
    case gtuYear:
        if (f.Day != 1 || f.Month != 1)
            return false;
        break;
    }
    const std::int64_t index = PeriodIndex(ADateTime, unit);
    // The double modulo keeps the result non-negative before the epoch: index -3 with span 2 gives
    // 1 (no boundary), and -4 gives 0. An hour period needs only this test, since it skips the
    // midnight check.
    return ((index % span) + span) % span == 0;
}

// Returns the first boundary strictly after the given time.
TDateTime TKyrVexGanttChartPainter::PeriodEnd(TDateTime ADateTime, bool AGroup) const
{
    const TKyrVexGanttTimelineOptions& o = FChart.TimeLineOptions();
    const TKyrVexGanttTimelineUnit unit = AGroup ? o.GroupUnit() : o.TimeLineUnit();
    // One step is an hour or a day. The first candidate is the next whole hour, where 1e-6 keeps a
    // value a hair below the hour from counting as the hour before (10:30 gives 11:00), or the
    // next midnight.
    const double cell = unit == gtuHour ? 1.0 / 24 : 1.0;
    // Steps cell by cell to the next boundary; a period is at most a few hundred cells.
    TDateTime t = unit == gtuHour ? std::floor(ADateTime * 24 + 1e-6) / 24 + cell : TKyrVexDateTime::DateOf(ADateTime) + cell;
    // The guard caps the walk at ten years of hours; if no boundary is met, the last candidate is
    // returned. Example: weekly periods starting Monday, from a Wednesday the walk goes Thursday,
    // Friday and on to Monday. Each hourly step is re-rounded to a whole hour so drift cannot pile
    // up.
    for (int guard = 0; guard < 24 * 366 * 10 && !IsGroupBoundary(t, AGroup); ++guard)
        t = unit == gtuHour ? std::round((t + cell) * 24) / 24 : t + cell;
    return t;
}

// The header cell is split into a unit band and a group band, and each band is drawn only where
// its period starts.
void TKyrVexGanttChartPainter::DrawTimeCell(TKyrVexGraphics& AGraphics, const QRectF& ARect, TDateTime ADateTime,
                                            TKyrVexGanttTimelineCacheItemKind AKind)
{
    const TKyrVexGanttTimelineOptions& o = FChart.TimeLineOptions();
    const int groupHeight = FChart.Appearance().TimeLineAppearance().GroupHeight();
    QRectF unitBand = ARect;
    QRectF groupBand = ARect;
    // A group height of zero hides the group band.
    const bool group = o.ShowGroup() && groupHeight != 0;
    if (group) {
        // A negative height means half the cell, e.g. a 40-pixel cell gives 20.
        const double g = groupHeight < 0 ? std::floor(ARect.height() / 2) : groupHeight;
        // The group band takes the whole cell; the unit band becomes empty and is skipped below.
        if (g >= ARect.height()) {
            unitBand.setTop(unitBand.bottom());
        } else if (AKind == ikTimeLineLeft) {
            // For ikTimeLineLeft cells the group band takes the top g pixels and the unit band the
            // rest.
            unitBand.setTop(std::trunc(ARect.top()) + g);
            groupBand.setBottom(unitBand.top());
        } else {
            // For other kinds the group band takes the bottom g pixels.
            unitBand.setBottom(std::trunc(ARect.top()) + ARect.height() - g);
            groupBand.setTop(unitBand.bottom());
        }
    }
    // One label per period: drawn at a period start, or at the first cell of the pass, so a period
    // already running at the view's edge still gets its band.
    if (unitBand.height() > 0 && (FFirstDrawDate || IsGroupBoundary(ADateTime, false)))
        DrawBand(AGraphics, unitBand, ADateTime, false);
    if (group && (FFirstDrawDate || IsGroupBoundary(ADateTime, true)))
        DrawBand(AGraphics, groupBand, ADateTime, true);
    // Cleared after the first cell, so later cells of this pass draw only at boundaries.
    FFirstDrawDate = false;
}

void TKyrVexGanttChartPainter::DrawBand(TKyrVexGraphics& AGraphics, QRectF ABand, TDateTime ADateTime, bool AGroup)
{
    const TKyrVexGanttTimelineOptions& o = FChart.TimeLineOptions();
    const TKyrVexGanttTimeLineAppearance& look = FChart.Appearance().TimeLineAppearance();
    const double cell = o.TimeLineUnit() == gtuHour ? 1.0 / 24 : 1.0;
    // The band's period length in time-line cells; the cell size follows the time-line unit even
    // for the group band.
    const double cells = (PeriodEnd(ADateTime, AGroup) - ADateTime) / cell;
    // The band is stretched from this cell to the period end plus one pixel, e.g. a day unit with
    // a weekly group from Monday gives 7 cells, so a 30-pixel cell reaches left + 210 + 1.
    ABand.setRight(std::trunc(ABand.left()) + std::round(cells) * ABand.width() + 1);

    // Fill, stroke and font set here, or by handlers, are restored when the band is done.
    const TKyrVexGraphicsStateGuard state(AGraphics);
    AGraphics.SetFill(look.HeaderFill());
    AGraphics.SetStroke(look.HeaderStroke());
    AGraphics.SetFont(AGroup ? look.TimeGroupFont() : look.TimeFont());
    bool defaultDraw = true;
    const auto& before = AGroup ? OnBeforeDrawGanttTimeLineGroupTime : OnBeforeDrawGanttTimeLineTime;
    // The handler may move the band; cancelling also skips the after event.
    if (!RaiseBefore(before, &FChart, AGraphics, defaultDraw, ADateTime, ABand))
        return;
    if (defaultDraw) {
        AGraphics.DrawRectangle(ABand, gcrmShrinkAll);
        // The period's label, clipped to its box so that a neighbour's label never runs in.
        TKyrVexGanttTimeDrawingParams text;
        // Inset 4 pixels at the left and 2 pixels on the other sides.
        text.DrawRect = ABand.adjusted(4, 2, -2, -2);
        const QString pattern = AGroup ? o.GroupFormat() : o.TimeLineFormat();
        // An empty format falls back to the "d" pattern.
        text.Text = TKyrVexDateTimeFormat::Format(pattern.isEmpty() ? QStringLiteral("d") : pattern, ADateTime);
        bool textDefault = true;
        const auto& beforeText = AGroup ? OnBeforeDrawGanttTimeLineGroupTimeText : OnBeforeDrawGanttTimeLineTimeText;
        // The handler may change the text, its rectangle, wrap, alignment and angle before they
        // are used.
        if (RaiseBefore(beforeText, &FChart, AGraphics, textDefault, ADateTime, text)) {
            if (textDefault) {
                const TKyrVexGraphicsStateGuard clip(AGraphics);
                AGraphics.ClipRect(text.DrawRect);
                AGraphics.DrawText(text.DrawRect, text.Text, text.WordWrap, text.HorizontalAlignment,
                                   text.VerticalAlignment, gttNone, static_cast<float>(text.Angle), -1, -1, false);
            }
            RaiseAfter(AGroup ? OnAfterDrawGanttTimeLineGroupTimeText : OnAfterDrawGanttTimeLineTimeText, &FChart,
                       AGraphics, ADateTime, text);
        }
    }
    // Raised unless the before handler cancelled, even when the default drawing was turned off.
    RaiseAfter(AGroup ? OnAfterDrawGanttTimeLineGroupTime : OnAfterDrawGanttTimeLineTime, &FChart, AGraphics,
               ADateTime, ABand);
}

// ---- grid -------------------------------------------------------------------

void TKyrVexGanttChartPainter::PrepareGrid()
{
    // Without cell events the hook is removed and the timeline fills cells itself through
    // OnGetCellFill. Call this again after assigning or clearing cell events for the change to
    // take effect.
    if (!OnBeforeDrawGanttTimeLineCell && !OnAfterDrawGanttTimeLineCell) {
        FTimeline.OnBeforeDrawCell = nullptr;
        return;
    }
    FTimeline.OnBeforeDrawCell = [this](TKyrVexCustomGanttTimeline*, TKyrVexGraphics& g, const QRectF& r, int col, int,
                                        TDateTime start, TDateTime end, int position,
                                        TKyrVexGanttTimelineCacheItemKind, bool& allow, bool& defaultDraw) {
        // The timeline's own drawing is always suppressed; DrawCell draws the rectangle, and a
        // cancelling handler makes allow false.
        defaultDraw = false;
        allow = DrawCell(g, r, CellParams(start, end, col, position));
    };
}

TKyrVexGanttCellDrawingParams TKyrVexGanttChartPainter::CellParams(TDateTime AStart, TDateTime AEnd, int ACol,
                                                                   int APosition) const
{
    // Start, end and row set by aggregate order; the remaining flags are set below.
    TKyrVexGanttCellDrawingParams params{AStart, AEnd, APosition};
    const TKyrVexGanttWorkTime& calendar = FChart.Project()->WorkTime();
    const bool hourly = FChart.TimeLineOptions().TimeLineUnit() == gtuHour;
    // A cell is working time on a work day; in the hour view its start must also fall within
    // working hours.
    params.WorkHour = calendar.IsWorkDay(AStart) && (!hourly || calendar.WorkingHours().IsInWorkingHours(AStart));
    params.Holiday = calendar.IsHoliday(AStart);
    const int selectedRow = FChart.GetSelectedRow();
    // A selected row of -1 means none, so no row matches.
    params.Selected = selectedRow >= 0 && selectedRow == APosition;
    params.Hovered = ACol == FChart.HoveredRow();
    return params;
}

const TKyrVexGraphicsFill& TKyrVexGanttChartPainter::CellFill(const TKyrVexGanttCellDrawingParams& AParams) const
{
    const TKyrVexGanttTimeLineAppearance& look = FChart.Appearance().TimeLineAppearance();
    const bool hover = AParams.Hovered && FChart.Appearance().Options().DrawHoverItem();
    // Precedence: selected, then hover (only with DrawHoverItem), then holiday, working, inactive;
    // e.g. a selected holiday cell gets the selected fill.
    return AParams.Selected ? look.SelectedFill()
           : hover          ? look.HoverFill()
           : AParams.Holiday ? look.HolidayFill()
           : AParams.WorkHour ? look.ActiveFill()
                              : look.InActiveFill();
}

bool TKyrVexGanttChartPainter::DrawCell(TKyrVexGraphics& AGraphics, const QRectF& ARect,
                                        TKyrVexGanttCellDrawingParams AParams)
{
    // The task of the cell's row is handed to both events.
    TKyrVexGanttTask* task = FChart.GetTaskByRow(AParams.Row);
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawGanttTimeLineCell, &FChart, AGraphics, defaultDraw, task, AParams))
        return false;
    // Drawn with whatever fill the graphics holds; a fill of kind none draws nothing.
    if (defaultDraw && AGraphics.Fill().Kind() != gfkNone)
        AGraphics.DrawRectangle(ARect);
    RaiseAfter(OnAfterDrawGanttTimeLineCell, &FChart, AGraphics, task, AParams);
    return true;
}

// The last pixel row is excluded from the clip, as for the cells.
void TKyrVexGanttChartPainter::DrawRowFrames(TKyrVexGraphics& AGraphics, QRectF AClip) const
{
    // The same clip as the cells: the grid's last pixel row is the border's.
    AClip.setBottom(AClip.bottom() - 1);
    const TKyrVexGraphicsStateGuard state(AGraphics);
    AGraphics.ClipRect(AClip);
    // When one row is both selected and hovered it is framed twice, both times with the selected
    // stroke, because RowFrame checks selection first.
    for (const int row : {FChart.GetSelectedRow(), FChart.HoveredRow()}) {
        const TKyrVexGraphicsStroke* frame = RowFrame(row);
        if (!frame)
            continue;
        QRectF band;
        // The band is the union of the row's visible grid cells; it stays empty when the row is
        // out of view.
        for (const TKyrVexGanttTimelineCacheItem* cell : FTimeline.GridDisplay())
            if (cell->FPosition == row)
                band = band.united(cell->FDrawRect);
        if (band.isEmpty())
            continue;
        AGraphics.SetStroke(*frame);
        // The lines are drawn one pixel inside the band's top and bottom.
        AGraphics.DrawLine({band.left(), band.top() + 1}, {band.right(), band.top() + 1});
        AGraphics.DrawLine({band.left(), band.bottom() - 1}, {band.right(), band.bottom() - 1});
    }
}

const TKyrVexGraphicsStroke* TKyrVexGanttChartPainter::RowFrame(int APosition) const
{
    const TKyrVexGanttTimeLineAppearance& look = FChart.Appearance().TimeLineAppearance();
    // Selection takes precedence; negative positions never match.
    if (APosition >= 0 && APosition == FChart.GetSelectedRow())
        return &look.SelectedStroke();
    if (APosition >= 0 && APosition == FChart.HoveredRow() && FChart.Appearance().Options().DrawHoverItem())
        return &look.HoverStroke();
    return nullptr;
}

// ---- bars ---------------------------------------------------------------------

bool TKyrVexGanttChartPainter::Selected(const TKyrVexGanttTimelineItem& AItem) const
{
    // A linear search by pointer identity within the timeline's selection.
    const auto& selected = FTimeline.SelectedItems();
    return std::find(selected.begin(), selected.end(), &AItem) != selected.end();
}

// Parents are hidden unless the option or the item's DataBoolean allows them; a start of zero or
// less needs the unscheduled option.
bool TKyrVexGanttChartPainter::BarShown(const TKyrVexGanttTask& ATask, const TKyrVexGanttTimelineItem& AItem) const
{
    const TKyrVexGanttChartAppearanceOptions& options = FChart.Appearance().Options();
    if (ATask.SubTasks().Count() > 0 && !options.DrawParentTasks() && !AItem.DataBoolean)
        return false;
    return ATask.ScheduledStart() > 0 || options.DrawUnscheduledTasks();
}

// The returned look may point to the FTaskLook scratch member, which the next call overwrites, so
// use it before calling LookOf again.
TKyrVexGanttChartPainter::TBarLook TKyrVexGanttChartPainter::LookOf(const TKyrVexGanttTask& ATask)
{
    TKyrVexGanttChartAppearance& appearance = FChart.Appearance();
    const TKyrVexGanttChartAppearanceOptions& options = appearance.Options();
    TBarLook look;
    // A leaf with a start but no positive duration counts as unscheduled and gets the unscheduled
    // look.
    const bool parent = ATask.SubTasks().Count() > 0;
    // A marker has no length by nature: with a start it is as scheduled as any bar.
    const bool scheduled = ATask.ScheduledStart() > 0 &&
                           (parent || ATask.IsEventMarker() || ATask.PlannedDuration().Value() > 0);
    if (!scheduled) {
        // An unscheduled bar keeps the plain font whatever that appearance says.
        FTaskLook.Assign(appearance.UnscheduledItemAppearance());
        FTaskLook.SetFont(FPlainLook.Font());
        look.Appearance = &FTaskLook;
    } else if (parent && options.UseParentAppearance()) {
        look.Appearance = &appearance.DefaultParentAppearance();
    } else if (options.UseDefaultAppearance()) {
        look.Appearance = &appearance.DefaultItemAppearance();
    } else {
        FTaskLook.Assign(ATask.TaskAppearance());
        look.Appearance = &FTaskLook;
    }
    // State colours go onto the scratch copy, never onto the shared default appearances.
    if (scheduled && options.DrawTasksByState()) {
        if (const TKyrVexGanttTaskState* state = ATask.TaskState()) {
            if (look.Appearance != &FTaskLook)
                FTaskLook.Assign(*look.Appearance);
            FTaskLook.AssignState(*state);
            look.Appearance = &FTaskLook;
        }
    }
    if (parent) {
        // Parent bars never show grips.
        look.LeftGrip = look.RightGrip = false;
        return look;
    }
    // An end held by a dependency cannot be dragged, so it shows no grip.
    look.LeftGrip = !TKyrVexGanttChartTaskMover::StartFixed(ATask);
    look.RightGrip = !TKyrVexGanttChartTaskMover::EndFixed(ATask);
    return look;
}

void TKyrVexGanttChartPainter::DrawItem(TKyrVexGraphics& AGraphics, const QRectF& ARect, TKyrVexGanttTimelineItem& AItem)
{
    // A null or hidden task draws nothing, not even its dependency lines.
    auto* task = static_cast<TKyrVexGanttTask*>(AItem.DataPointer);
    if (!task || !BarShown(*task, AItem))
        return;
    const TKyrVexGraphicsStateGuard state(AGraphics);
    TKyrVexGanttItemDrawingParams params;
    // Resource is compared as the item's row.
    params.Hovered = AItem.Resource() == FChart.HoveredRow();
    params.Selected = Selected(AItem);

    // The bar is inset from the item rectangle by the same BarRect that dependency ends use.
    const QRectF r = BarRect(ARect);
    params.DrawRect = r;

    // Markers get their look inside DrawMarker. Their lines target the marker's inset rectangle,
    // because a marker's parameters are never changed by its events.
    if (task->IsEventMarker()) {
        DrawMarker(AGraphics, *task, r, params);
        DrawDependencies(AGraphics, *task, params.DrawRect);
        return;
    }
    // A null rectangle means the item's before handler cancelled, so the bar gets no lines.
    const QRectF bar = DrawBar(AGraphics, *task, AItem, LookOf(*task), params);
    if (!bar.isNull())
        DrawDependencies(AGraphics, *task, bar);
}

void TKyrVexGanttChartPainter::DrawMarker(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, const QRectF& ARect,
                                          const TKyrVexGanttItemDrawingParams& AState)
{
    // Diamond of height h around the rectangle's centre, h wide, with points at the top, right,
    // bottom and left midpoints.
    const TKyrVexGanttItemAppearance& look = *LookOf(ATask).Appearance;
    AGraphics.SetFill(look.Fill());
    AGraphics.SetStroke(look.Stroke());
    const double h = ARect.height();
    const double x = ARect.center().x();
    TKyrVexGraphicsPath path;
    path.MoveTo({x, ARect.top()});
    path.LineTo({x + h / 2, ARect.top() + h / 2});
    path.LineTo({x, ARect.top() + h});
    path.LineTo({x - h / 2, ARect.top() + h / 2});
    path.ClosePath();
    // The event rectangle is the diamond's bounding square. A handler may point DrawPath at its
    // own path, which is drawn instead.
    TKyrVexGanttEventMarkerDrawingParams params{QRectF(x - h / 2, ARect.top(), h, h), &path, AState.Hovered,
                                                AState.Selected};
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawGanttTimeLineEventMarker, &FChart, AGraphics, defaultDraw, &ATask, params))
        return;
    if (defaultDraw)
        AGraphics.DrawPath(*params.DrawPath, pdmPolygon);
    params.DrawPath = nullptr; // the path ends with this step
    RaiseAfter(OnAfterDrawGanttTimeLineEventMarker, &FChart, AGraphics, &ATask, params);
}

QRectF TKyrVexGanttChartPainter::DrawBar(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask,
                                       TKyrVexGanttTimelineItem& AItem, const TBarLook& ALook,
                                       TKyrVexGanttItemDrawingParams AParams)
{
    // AParams is a copy, so changes here stay local.
    const TKyrVexGanttItemAppearance& look = *ALook.Appearance;
    QRectF r = AParams.DrawRect;
    AParams.Corners = look.Corners();
    // Rounding is clamped to half the height and half the width: rounding 8 on a 10 by 40 bar
    // gives 5.
    AParams.Rounding = static_cast<int>(std::min<double>(
        {static_cast<double>(look.Rounding()), std::floor(r.height() / 2), std::floor(r.width() / 2)}));
    AGraphics.SetFill(look.Fill());
    AGraphics.SetStroke(look.Stroke());
    AGraphics.SetFont(look.Font());
    bool defaultDraw = true;
    // Cancelling returns a null rectangle, which suppresses the bar's dependency lines.
    if (!RaiseBefore(OnBeforeDrawGanttTimeLineItem, &FChart, AGraphics, defaultDraw, &ATask, AParams))
        return {};
    // Read after the handler, which may have moved the bar.
    const QRectF bar = AParams.DrawRect;
    // A handler that draws the bar itself still gets its dependency lines, into its rectangle.
    if (!defaultDraw)
        return bar;
    // Progress, grips and name are drawn only with the default drawing.
    AGraphics.DrawRoundRectangle(bar, AParams.Rounding, AParams.Corners, gcrmShrinkAll);
    RaiseAfter(OnAfterDrawGanttTimeLineItem, &FChart, AGraphics, &ATask, AParams);

    const TKyrVexGanttChartAppearanceOptions& options = FChart.Appearance().Options();
    // DataInteger is a percentage, capped at 100: 40 on a 200-pixel bar gives an 80-pixel part.
    if (options.ShowProgress() && AItem.DataInteger > 0) {
        TKyrVexGanttItemDrawingParams progress = AParams;
        progress.DrawRect = bar;
        progress.DrawRect.setRight(bar.left() + std::min<qintptr>(AItem.DataInteger, 100) / 100.0 * bar.width());
        // A short progress part cannot take the bar's rounding: its arcs would cross.
        progress.Rounding = static_cast<int>(std::min<double>({static_cast<double>(progress.Rounding),
                                                               std::floor(progress.DrawRect.width() / 2),
                                                               std::floor(progress.DrawRect.height() / 2)}));
        // The progress fill and stroke end with this block.
        const TKyrVexGraphicsStateGuard progressState(AGraphics);
        AGraphics.SetFill(look.ProgressFill());
        AGraphics.SetStroke(look.ProgressStroke());
        bool progressDefault = true;
        if (RaiseBefore(OnBeforeDrawGanttTimeLineItemProgress, &FChart, AGraphics, progressDefault, &ATask, progress)) {
            if (progressDefault)
                AGraphics.DrawRoundRectangle(progress.DrawRect, progress.Rounding, progress.Corners, gcrmShrinkAll);
            RaiseAfter(OnAfterDrawGanttTimeLineItemProgress, &FChart, AGraphics, &ATask, progress);
        }
    }

    QRectF text = bar;
    const double m = Scaled(2);
    const double gw = Scaled(4);
    // At scale 1, m is 2 and gw is 4: the left grip covers 2 to 6 pixels inside the bar, inset 2
    // pixels top and bottom.
    const QRectF leftGrip(bar.left() + m, bar.top() + m, gw, bar.height() - 2 * m);
    const QRectF rightGrip(bar.right() - m - gw, bar.top() + m, gw, bar.height() - 2 * m);
    // Grips appear only on a selected item that can be resized or moved. The name then fits
    // between them.
    if (AParams.Selected && options.DrawSelectionGrip() && (AItem.Sizeable() || AItem.Movable())) {
        const TKyrVexGraphicsStateGuard gripState(AGraphics);
        const TKyrVexGanttItemGripAppearance& grip = FChart.Appearance().TimeLineAppearance().SelectionGripAppearance();
        AGraphics.SetFill(grip.Fill());
        AGraphics.SetStroke(grip.Stroke());
        // Each grip gets the look's flag, so an end fixed by a dependency raises its events but,
        // unless a handler turns it on, is not drawn.
        DrawGrip(AGraphics, ATask, true, {ALook.LeftGrip, leftGrip, grip.DrawShape(), static_cast<int>(m), true});
        DrawGrip(AGraphics, ATask, false, {ALook.RightGrip, rightGrip, grip.DrawShape(), static_cast<int>(m), true});
        text.setLeft(leftGrip.right());
        text.setRight(rightGrip.left());
    }

    // Without names the bar is still returned, so its lines are drawn.
    if (!options.DrawTaskName())
        return bar;
    TKyrVexGanttItemDrawingParams textParams = AParams;
    textParams.DrawRect = text.adjusted(m, m, -m, -m);
    QString name = ATask.Name();
    bool textDefault = true;
    // The handler may replace the name and move its rectangle; a cancel skips the text and its
    // after event but keeps the lines.
    if (!RaiseBefore(OnBeforeDrawGanttTimeLineItemText, &FChart, AGraphics, textDefault, &ATask, textParams, name))
        return bar;
    if (textDefault && textParams.DrawRect.width() > 0) {
        const TKyrVexGraphicsStateGuard clip(AGraphics);
        AGraphics.ClipRect(textParams.DrawRect);
        // Plain text: a task name is the user's data, never markup.
        AGraphics.DrawText(textParams.DrawRect, name, false, gtaLeading, gtaCenter, gttNone, 0, -1, -1, false);
    }
    RaiseAfter(OnAfterDrawGanttTimeLineItemText, &FChart, AGraphics, &ATask, textParams, name);
    return bar;
}

void TKyrVexGanttChartPainter::DrawGrip(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, bool ALeft,
                                        TKyrVexGanttItemGripDrawingParams AParams)
{
    // After the before event the handler may flip DrawGrip, to show a grip on a fixed end or to
    // hide one. A grip not drawn gets no after event.
    bool defaultDraw = true;
    const auto& before = ALeft ? OnBeforeDrawGanttTimeLineItemLeftGrip : OnBeforeDrawGanttTimeLineItemRightGrip;
    if (!RaiseBefore(before, &FChart, AGraphics, defaultDraw, &ATask, AParams) || !AParams.DrawGrip)
        return;
    if (defaultDraw)
        DrawGripShape(AGraphics, AParams);
    RaiseAfter(ALeft ? OnAfterDrawGanttTimeLineItemLeftGrip : OnAfterDrawGanttTimeLineItemRightGrip, &FChart,
               AGraphics, &ATask, AParams);
}

void TKyrVexGanttChartPainter::DrawGripShape(TKyrVexGraphics& AGraphics, const TKyrVexGanttItemGripDrawingParams& AParams)
{
    // The line shape is one rounded rectangle; any other shape draws three dots down the grip.
    const QRectF& grip = AParams.DrawRect;
    const int rounding = AParams.Rounding;
    if (AParams.DrawShape == igsLine) {
        AGraphics.DrawRoundRectangle(grip, rounding, gcAllCorners, gcrmShrinkAll);
        return;
    }
    // Example: height 20, rounding 2 gives a = 18 and c = 6. A 4-pixel-wide grip caps c at 4, so d
    // = (18 - 12) / 2 = 3, and the dots start 1, 8 and 15 pixels down.
    const int a = static_cast<int>(std::lround(grip.height())) - rounding;
    int c = a / 3;
    if (grip.width() < c)
        c = static_cast<int>(std::lround(grip.width()));
    const int d = (a - 3 * c) / 2;
    const double left = grip.left() + (grip.width() - c) / 2;
    double top = grip.top() + 1;
    for (int i = 0; i < 3; ++i, top += c + d)
        AGraphics.DrawEllipse(QRectF(left, top, c, c), gcrmShrinkAll);
}

// ---- dependencies -------------------------------------------------------------

QRectF TKyrVexGanttChartPainter::BarRect(const QRectF& AItemRect) const
{
    // Inset m on both sides and one scaled pixel at the top, with the bottom kept, exactly as
    // DrawItem insets a painted bar.
    const double m = Scaled(2);
    return AItemRect.adjusted(m, Scaled(1), -m, 0);
}

QRectF TKyrVexGanttChartPainter::ItemRectAt(int ARow) const
{
    // The row is used directly as the item index; rows out of range give a null rectangle.
    if (ARow < 0 || ARow >= FTimeline.Items().Count())
        return {};
    const TKyrVexGanttTimelineItem& item = *FTimeline.Items()[ARow];
    const auto* task = static_cast<const TKyrVexGanttTask*>(item.DataPointer);
    if (!task || !item.Visible())
        return {};
    // Only a row in view can have a laid-out bar; most rows of a dense plan have none.
    if (ARow >= FTimeline.StartCol() && ARow <= FTimeline.StopCol()) {
        // A laid-out rectangle, when present, is used as is.
        if (const QRectF laidOut = item.GetFirstRect(); !laidOut.isEmpty())
            return laidOut;
    }
    // The timeline's placement: whole pixels on the time axis, the row's breadth less the
    // gap, then the chart's customizing and a one-pixel inset at the start edges.
    const QRectF content = FTimeline.GetContentRect();
    const double pitch = FTimeline.PositionsAppearance().Size();
    const double start = FTimeline.DateTimeToValue(item.StartTime(), false, false);
    const double end = FTimeline.DateTimeToValue(item.EndTime(), true, false);
    double x = std::nearbyint(start);
    double width = std::nearbyint(end - start);
    // Row pitch less the item gap, at least 1: pitch 24 with gap 4 gives 20.
    const double height = std::max(1.0, std::nearbyint(pitch - FTimeline.ItemsAppearance().Gap()));
    CustomizeRect(*task, x, width, height);
    // Converted to view coordinates by removing both scroll offsets, e.g. row 5 with pitch 24
    // starts 121 pixels below the content top, less the scroll.
    return {content.left() - FTimeline.GetTimeScrollPosition() + x + 1,
            content.top() - FTimeline.GetPositionsScrollPosition() + std::floor(ARow * pitch) + 1,
            std::max(1.0, width - 1), std::max(1.0, height - 1)};
}

QRectF TKyrVexGanttChartPainter::PredecessorRect(const TKyrVexGanttTask& APredecessor, int ARow) const
{
    // A null item rectangle stays null, which callers take as no line.
    const QRectF item = ItemRectAt(ARow);
    if (item.isNull())
        return {};
    const QRectF bar = BarRect(item);
    if (!APredecessor.IsEventMarker())
        return bar;
    // For a marker the square matches the diamond DrawMarker draws around the bar's centre.
    const double h = bar.height();
    return {bar.center().x() - h / 2, bar.top(), h, h};
}

void TKyrVexGanttChartPainter::DrawPassingDependencies(TKyrVexGraphics& AGraphics, QRectF AClip)
{
    const int first = FTimeline.StartCol();
    // Rows range from the first visible row to one past the last.
    const int last = FTimeline.StopCol() + 1; // a detour runs just above its bar's row
    if (first < 0 || last < first || !FChart.Project())
        return;
    // Refreshes the span index from the chart before it is queried.
    FSpans.Update(FChart);
    // A bar the timeline paints draws its own lines after it.
    std::vector<bool> painted(static_cast<std::size_t>(last - first + 1));
    for (const TKyrVexGanttTimelineCacheItem* piece : FTimeline.ItemDisplay()) {
        const int row = piece->FItem ? piece->FItem->Resource() : -1;
        if (row >= first && row <= last)
            painted[static_cast<std::size_t>(row - first)] = true;
    }
    // The same clip as the bars: the grid's last pixel row is the border's.
    AClip.setBottom(AClip.bottom() - 1);
    const TKyrVexGraphicsStateGuard state(AGraphics);
    AGraphics.ClipRect(AClip);
    const double reach = Scaled(20) + Scaled(10);
    TKyrVexGraphicsPath heads;
    FSpans.ForEachOverlapping(first, last, [&](const TKyrVexGanttDependencySpans::TSpan& span) {
        // A painted owner's lines come from DrawItem; an owner row outside the range is always
        // drawn here.
        if (span.OwnerRow >= first && span.OwnerRow <= last && painted[static_cast<std::size_t>(span.OwnerRow - first)])
            return;
        // The index may predate a change of the dependencies: each entry is checked again.
        TKyrVexGanttTask* owner = FChart.GetTaskByRow(span.OwnerRow);
        // Stale entries whose dependency index no longer exists, or whose owner bar is hidden, are
        // skipped.
        if (!owner || span.Index >= owner->TaskDependencies().Count() ||
            !BarShown(*owner, *FTimeline.Items()[span.OwnerRow]))
            return;
        TKyrVexGanttTaskDependency& dependency = *owner->TaskDependencies().Items(span.Index);
        // The target must still sit in the span's other row: a look into the row list
        // rather than the task map, as every line of a dense view passes here.
        const TKyrVexGanttTask* predecessor = dependency.DependsOnTask();
        // A span holds two rows, Low and High; the predecessor is whichever is not the owner.
        const int predecessorRow = span.OwnerRow == span.Low ? span.High : span.Low;
        if (!predecessor || FChart.GetTaskByRow(predecessorRow) != predecessor)
            return;
        // Both ends are computed even off screen, through ItemRectAt.
        const QRectF p = PredecessorRect(*predecessor, predecessorRow);
        // The reach is the 20-pixel bend plus the 10-pixel head. A line whose ends, widened by it,
        // miss the clip horizontally cannot be seen.
        const QRectF b = BarRect(ItemRectAt(span.OwnerRow));
        // Every route keeps within its bends' reach of its two ends.
        if (p.isNull() || std::max(p.right(), b.right()) + reach < AClip.left() ||
            std::min(p.left(), b.left()) - reach > AClip.right())
            return;
        // Passing the clip lets DrawArrow drop heads outside it.
        DrawDependency(AGraphics, p, dependency, b, heads, AClip);
    });
    // All collected heads are filled in one path with the dependency look.
    if (!heads.IsEmpty()) {
        UseDependencyLook(AGraphics);
        AGraphics.DrawPath(heads, pdmPolygon);
    }
}

void TKyrVexGanttChartPainter::DrawDependencies(TKyrVexGraphics& AGraphics, TKyrVexGanttTask& ATask, const QRectF& ABar)
{
    // One saved state for all of a bar's lines: each line sets its look again, so what a
    // handler changed for one line does not reach the next.
    const TKyrVexGraphicsStateGuard state(AGraphics);
    // Heads are gathered here and filled together after all of the bar's lines.
    TKyrVexGraphicsPath heads;
    for (TKyrVexGanttTaskDependency* dependency : ATask.TaskDependencies()) {
        TKyrVexGanttTask* predecessor = dependency->DependsOnTask();
        if (!predecessor)
            continue;
        // The predecessor's row comes from the chart's task lookup; a predecessor without a
        // rectangle gets no line.
        const QRectF p = PredecessorRect(*predecessor, FChart.GetRowByTask(predecessor));
        if (!p.isNull())
            DrawDependency(AGraphics, p, *dependency, ABar, heads);
    }
    if (!heads.IsEmpty()) {
        UseDependencyLook(AGraphics);
        AGraphics.DrawPath(heads, pdmPolygon);
    }
}

void TKyrVexGanttChartPainter::UseDependencyLook(TKyrVexGraphics& AGraphics) const
{
    const TKyrVexGraphicsStroke& line = FChart.Appearance().DependencyLine();
    AGraphics.SetStroke(line);
    // The head fill takes the line's colour, so heads are solid in the line colour; a stroke of
    // kind none also hides the heads.
    AGraphics.SetFillKind(line.Kind() == gskNone ? gfkNone : gfkSolid);
    AGraphics.SetFillColor(line.Color());
}

void TKyrVexGanttChartPainter::DrawDependency(TKyrVexGraphics& AGraphics, const QRectF& APredecessor,
                                              TKyrVexGanttTaskDependency& ADependency, const QRectF& ABar,
                                              TKyrVexGraphicsPath& AHeads, const QRectF& AVisible)
{
    // The look is set for every line, so a handler's changes to the graphics for one line do not
    // reach the next.
    UseDependencyLook(AGraphics);
    const double s20 = Scaled(20);
    const double s10 = Scaled(10);
    const TDependencyType type = ADependency.DependencyType();
    // atLeft: the line enters the bar's left edge (finish-to-start, start-to-start). fromStart: it
    // leaves the predecessor's left edge (start-to-finish, start-to-start).
    const bool atLeft = type == TDependencyType::gtdFinishToStart || type == TDependencyType::gtdStartToStart;
    const bool fromStart = type == TDependencyType::gtdStartToFinish || type == TDependencyType::gtdStartToStart;
    // Routes run on whole pixels: the surface strokes them into the pixel row or column
    // they name, sharp, and as plain rectangles of pixels.
    const auto pixel = [](double v) { return std::floor(v); };
    // s is the predecessor edge point; b, on the next line, is a bend 20 pixels out from it in the
    // leaving direction.
    const QPointF s(pixel(fromStart ? APredecessor.left() : APredecessor.right()), pixel(APredecessor.center().y()));
    QPointF b(fromStart ? s.x() - s20 : s.x() + s20, s.y());
    // The handler may move the end point, which is read back below.
    TKyrVexGanttDependencyDrawingParams params{
        s, QPointF(pixel(atLeft ? ABar.left() : ABar.right()), pixel(ABar.center().y()))};
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawGanttTimeLineDependency, &FChart, AGraphics, defaultDraw, params, &ADependency))
        return;
    const QPointF e = params.EndPoint;
    // f is 20 pixels out from the bar on its entering side; the head area is 10 pixels wide beside
    // that edge, as tall as the bar.
    QPointF f(atLeft ? e.x() - s20 : e.x() + s20, e.y());
    const QRectF arrow = atLeft ? QRectF(e.x() - s10, ABar.top(), s10, ABar.height())
                                : QRectF(e.x(), ABar.top(), s10, ABar.height());
    // The detour runs between the rows, just above the dependent bar.
    const double yT = pixel(ABar.top() - Scaled(3));
    if (defaultDraw) {
        QPolygonF route;
        const auto elbow = [&] { route << s << QPointF(f.x(), s.y()) << f << e; };
        const auto detour = [&] { route << s << b << QPointF(b.x(), yT) << QPointF(f.x(), yT) << f << e; };
        switch (type) {
        case TDependencyType::gtdFinishToStart:
            // Example: s.x 100 gives b.x 120. A bar at 200 gives f.x 180, and since 120 < 180 the
            // line elbows: across to 180, down to the bar's row, then in. A bar at 130 gives f.x
            // 110, so the line detours above the bar.
            b.x() < f.x() ? elbow() : detour();
            break;
        case TDependencyType::gtdStartToFinish:
            // Mirror of finish-to-start: both ends on left edges, so an elbow needs the bend right
            // of the approach.
            b.x() > f.x() ? elbow() : detour();
            break;
        case TDependencyType::gtdFinishToFinish:
            // Both ends are on right edges, so the route turns at the farther right of the two
            // bends.
            b.setX(std::max(b.x(), f.x()));
            f.setX(b.x());
            route << s << b << f << e;
            break;
        case TDependencyType::gtdStartToStart:
            // Both ends are on left edges, so the route turns at the farther left.
            b.setX(std::min(b.x(), f.x()));
            f.setX(b.x());
            route << s << b << f << e;
            break;
        }
        // The route stops where the head starts, so its tip stays sharp.
        if (route.size() > 1)
            route.last().setX(atLeft ? e.x() - 2 : e.x() + 2);
        // Each segment is a separate line, drawn on whole pixels.
        for (qsizetype i = 1; i < route.size(); ++i)
            AGraphics.DrawLine(route[i - 1], route[i]);
    }
    // Raised even when the default route was not drawn, but not when the handler cancelled.
    RaiseAfter(OnAfterDrawGanttTimeLineDependency, &FChart, AGraphics, params, &ADependency);
    // The head's tip touches the bar edge and points into it: left-pointing when the line enters
    // the right edge.
    DrawArrow(AGraphics, arrow, !atLeft, ADependency, AHeads, AVisible);
}

void TKyrVexGanttChartPainter::DrawArrow(TKyrVexGraphics& AGraphics, const QRectF& AArea, bool ALeft,
                                         TKyrVexGanttTaskDependency& ADependency, TKyrVexGraphicsPath& AHeads,
                                         const QRectF& AVisible)
{
    // The head size is six times the scaled stroke width, at least 1 per unit, capped by the area:
    // a 1-pixel line at scale 1 gives 6 by 6 within a 10-pixel area.
    const double v = std::max<double>(1, Scaled(AGraphics.Stroke().Width()));
    const double hh = std::min(AArea.height(), 6 * v);
    const double hl = std::min(AArea.width(), 6 * v);
    // The centre line sits on a half pixel so the head is symmetric about the pixel row.
    const double y = std::floor(AArea.center().y()) + 0.5;
    TKyrVexGraphicsPath path;
    const double tip = ALeft ? AArea.left() : AArea.right();
    const double back = ALeft ? tip + hl : tip - hl;
    path.MoveTo({tip, y});
    path.LineTo({back, y + hh / 2});
    path.LineTo({back, y - hh / 2});
    path.ClosePath();
    // Without arrow handlers no one tells one head from the next: the bar fills its heads
    // in one go, after its lines; the heads of passing lines only where they can be seen.
    if (!OnBeforeDrawGanttTimeLineDependencyArrow && !OnAfterDrawGanttTimeLineDependencyArrow) {
        // With a null visible area every head is kept; otherwise only heads whose area meets it.
        if (AVisible.isNull() || AArea.intersects(AVisible))
            AHeads.AddPath(path);
        return;
    }
    // The path lives only in this call; a handler may point Path elsewhere, and it is cleared
    // before the after event.
    TKyrVexGanttDependencyArrowDrawingParams params{AArea, &path, ALeft};
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawGanttTimeLineDependencyArrow, &FChart, AGraphics, defaultDraw, params, &ADependency))
        return;
    if (defaultDraw)
        AGraphics.DrawPath(*params.Path, pdmPolygon);
    params.Path = nullptr;
    RaiseAfter(OnAfterDrawGanttTimeLineDependencyArrow, &FChart, AGraphics, params, &ADependency);
}
