/*
 * Lays out the timeline's scrolling grid: two cell-size axes, FRows for time slots and FColumns
 * for positions, mapped onto the horizontal and vertical bars by orientation. A rebuild runs
 * UpdateScrollBars, which recalculates sizes, shows and places the bars, and sets their ranges in
 * two passes. It then runs UpdateVisibleCells, which turns the scroll offsets into the first and
 * last visible cell and their pixel edges, and finally requests a repaint. Bar values are pixels
 * in smPixelScrolling and cell indices otherwise, and BarOffset converts both to pixels.
 * FBlockScrollingUpdate lets ScrollTo move the bars without the valueChanged handler repeating its
 * work. FUpdateCount defers rebuilds until the outermost EndUpdate.
 */
#include "timeline/gantttimelinebase.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace {

// Sets a flag for the lifetime of the guard and restores the previous value.
class TFlagGuard
{
public:
    explicit TFlagGuard(bool& AFlag)
        : FFlag(AFlag)
        , FOld(AFlag)
    {
        // The previous value is saved before this line, so nested guards on one flag restore
        // correctly. Copying is deleted because a copy would restore the flag a second time.
        FFlag = true;
    }
    ~TFlagGuard() { FFlag = FOld; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

int RoundToInt(double AValue)
{
    // std::nearbyint follows the current rounding mode, which is round-half-to-even by default:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(AValue));
}

// One standard Qt wheel notch reports a delta of 120.
constexpr int WheelStep = 120;

} // namespace

TKyrVexGanttTimelineBase::TKyrVexGanttTimelineBase(QWidget* AParent)
    : TKyrVexCustomControl(AParent)
    , FScrollBars(*this)
{
    setFocusPolicy(Qt::StrongFocus);
    // The kinetic step reports horizontal first, but ScrollTo takes vertical first, so the
    // arguments are swapped here on purpose.
    FKineticScroll.OnStep = [this](double AHorizontal, double AVertical) { ScrollTo(AVertical, AHorizontal); };
    connect(HorizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int AValue) { OnBarMoved(HorizontalScrollBar(), AValue); });
    connect(VerticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int AValue) { OnBarMoved(VerticalScrollBar(), AValue); });
}

TKyrVexGanttTimelineBase::~TKyrVexGanttTimelineBase()
{
    // From here on IsDestroying is true. UpdateScrollBars, UpdateGanttTimelineCache and OnBarMoved
    // return early for the rest of destruction.
    FDestroying = true;
}

void TKyrVexGanttTimelineBase::BeginUpdate()
{
    ++FUpdateCount;
}

void TKyrVexGanttTimelineBase::EndUpdate()
{
    // An unmatched EndUpdate is ignored rather than driving the count negative. With nested pairs,
    // only the outermost EndUpdate rebuilds, and it passes ADirtyItems as false.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        UpdateGanttTimelineCache(false);
}

QRectF TKyrVexGanttTimelineBase::GetScrollContentRect() const
{
    return FScrollBars.ClientLessBars(FScrollBars.HorizontalShown(), FScrollBars.VerticalShown());
}

QRectF TKyrVexGanttTimelineBase::GetContentRect() const
{
    return GetScrollContentRect();
}

double TKyrVexGanttTimelineBase::BarOffset(const QScrollBar* ABar, const TKyrVexGanttTimelineCellSizes& ASizes) const
{
    // The value is clamped to the range 0 to maximum. In cell scrolling the value is a cell index,
    // and its pixel offset is that cell's start, capped at the last cell. For example, uniform
    // 30-pixel rows at value 3 give 90. An empty axis gives 0.
    const int raw = std::max(0, std::min(ABar->value(), ABar->maximum()));
    if (FScrollMode == smPixelScrolling)
        return raw;
    return ASizes.Count() == 0 ? 0 : ASizes.Start(std::min(raw, ASizes.Count() - 1));
}

double TKyrVexGanttTimelineBase::GetHorizontalScrollPosition() const
{
    // When time runs horizontally, the horizontal bar scrolls the time slots (FRows). Otherwise it
    // scrolls the positions (FColumns).
    return BarOffset(HorizontalScrollBar(), IsTimeAxisHorizontal() ? FRows : FColumns);
}

double TKyrVexGanttTimelineBase::GetVerticalScrollPosition() const
{
    return BarOffset(VerticalScrollBar(), IsTimeAxisHorizontal() ? FColumns : FRows);
}

double TKyrVexGanttTimelineBase::GetTimeScrollPosition() const
{
    return IsTimeAxisHorizontal() ? GetHorizontalScrollPosition() : GetVerticalScrollPosition();
}

double TKyrVexGanttTimelineBase::GetPositionsScrollPosition() const
{
    return IsTimeAxisHorizontal() ? GetVerticalScrollPosition() : GetHorizontalScrollPosition();
}

int TKyrVexGanttTimelineBase::GetRowViewPortSize() const
{
    const QRectF content = GetContentRect();
    return FRows.ViewPortSize(IsTimeAxisHorizontal() ? content.width() : content.height());
}

int TKyrVexGanttTimelineBase::GetColumnViewPortSize() const
{
    const QRectF content = GetContentRect();
    return FColumns.ViewPortSize(IsTimeAxisHorizontal() ? content.height() : content.width());
}

void TKyrVexGanttTimelineBase::UpdateCellSizes()
{
    const QRectF content = GetContentRect();
    const double positionsExtent = IsTimeAxisHorizontal() ? content.height() : content.width();
    const double timeExtent = IsTimeAxisHorizontal() ? content.width() : content.height();
    // SetStretch(true) clears the explicit sizes itself. Without stretching, ClearSizes drops them
    // here. Either way, each recalculation leaves the axis at its default or stretch size.
    FColumns.SetStretch(IsPositionsStretched(), positionsExtent);
    if (!IsPositionsStretched())
        FColumns.ClearSizes();
    FRows.SetStretch(IsTimeLineStretched(), timeExtent);
    if (!IsTimeLineStretched())
        FRows.ClearSizes();
}

void TKyrVexGanttTimelineBase::UpdateCellPositions()
{
    // This must run after UpdateCellSizes, because starts and totals are summed from the current
    // sizes.
    FRows.UpdatePositions();
    FColumns.UpdatePositions();
}

void TKyrVexGanttTimelineBase::SetBarRange(QScrollBar& ABar, double AExtent, double AViewPort,
                                           const TKyrVexGanttTimelineCellSizes& ASizes, double ASmallChange)
{
    // In cell scrolling the range counts cells, the page is the number of trailing cells that fit
    // in the viewport, and one step is one cell. The pixel small change is not used in that case.
    if (FScrollMode == smPixelScrolling)
        TKyrVexScrollBarPair::SetRange(ABar, AExtent, AViewPort, ASmallChange);
    else // the bar counts cells
        TKyrVexScrollBarPair::SetRange(ABar, ASizes.Count(), ASizes.ViewPortSize(AViewPort), 1);
}

void TKyrVexGanttTimelineBase::UpdateScrollBars(bool AFirstPass, bool ARecalculate)
{
    // Scroll moves made by ScrollTo, open update blocks and destruction all skip the layout.
    // EndUpdate triggers it later through UpdateGanttTimelineCache.
    if (FBlockScrollingUpdate || FUpdateCount > 0 || IsDestroying())
        return;
    if (ARecalculate) {
        UpdateCellSizes();
        UpdateCellPositions();
    }
    // The first pass measures against the whole control, before any bar takes space. The second
    // pass uses the content rectangle left once the chosen bars are shown.
    const QRectF viewPort = AFirstPass ? QRectF(0, 0, width(), height()) : GetContentRect();
    const bool horizontal = IsTimeAxisHorizontal();
    const double hExtent = horizontal ? FRows.Total() : FColumns.Total();
    const double vExtent = horizontal ? FColumns.Total() : FRows.Total();

    // A bar shows only if its axis overflows the viewport and its visible flag is set. The bar
    // that scrolls positions is also hidden while positions are stretched, since stretched cells
    // exactly fill the extent. With a vertical time axis, that is the horizontal bar.
    const bool hVisible = hExtent > 0 && hExtent > viewPort.width() && FHorizontalScrollBarVisible
                          && !(!horizontal && IsPositionsStretched());
    const bool vVisible = vExtent > 0 && vExtent > viewPort.height() && FVerticalScrollBarVisible
                          && !(horizontal && IsPositionsStretched());
    FScrollBars.Show(hVisible, vVisible);
    FScrollBars.Place(FStretchScrollBars, GetContentRect());

    const TKyrVexGanttTimelineCellSizes& hSizes = horizontal ? FRows : FColumns;
    const TKyrVexGanttTimelineCellSizes& vSizes = horizontal ? FColumns : FRows;
    // The horizontal bar keeps the small change its owner gave it.
    SetBarRange(*HorizontalScrollBar(), hExtent, viewPort.width(), hSizes, 0);
    // In pixel scrolling, one arrow step on the vertical bar moves one default cell of the axis
    // that bar scrolls.
    SetBarRange(*VerticalScrollBar(), vExtent, viewPort.height(), vSizes, vSizes.DefaultSize());

    if (AFirstPass) {
        // Showing one bar shrinks the content rectangle, which can change the other bar's
        // visibility and both ranges. That is why the second pass runs before the view start is
        // applied.
        UpdateScrollBars(false, false);
        ScrollToViewStart(false);
    }
}

void TKyrVexGanttTimelineBase::UpdateVisibleCells()
{
    const QRectF content = GetContentRect();
    const bool horizontal = IsTimeAxisHorizontal();
    const double positionsStart = horizontal ? content.top() : content.left();
    const double timeStart = horizontal ? content.left() : content.top();
    const double positionsExtent = horizontal ? content.height() : content.width();
    const double timeExtent = horizontal ? content.width() : content.height();

    // X values follow the columns (positions) and Y values follow the rows (time), whatever the
    // orientation.
    const TKyrVexGanttTimelineVisibleRange cols = FColumns.VisibleRange(GetPositionsScrollPosition(), positionsExtent);
    const TKyrVexGanttTimelineVisibleRange rows = FRows.VisibleRange(GetTimeScrollPosition(), timeExtent);
    FStartCol = cols.Start;
    FStopCol = cols.Stop;
    FStartRow = rows.Start;
    FStopRow = rows.Stop;
    FStartX = FStopX = positionsStart;
    FStartY = FStopY = timeStart;
    // When an axis has no visible cell, its Start stays negative and both edges collapse onto the
    // content start.
    if (cols.Start >= 0) {
        FStartX = positionsStart + cols.StartPos;
        FStopX = positionsStart + cols.StopPos;
    }
    if (rows.Start >= 0) {
        FStartY = timeStart + rows.StartPos;
        FStopY = timeStart + rows.StopPos;
    }
}

TKyrVexGanttTimelineCell TKyrVexGanttTimelineBase::XYToCell(double X, double Y) const
{
    if (FRows.Count() == 0 || FColumns.Count() == 0)
        return {};
    const QRectF content = GetContentRect();
    // The right and bottom edges are exclusive. Points outside the content, or on an empty axis,
    // give a default-constructed cell.
    if (X < content.left() || X >= content.right() || Y < content.top() || Y >= content.bottom())
        return {};
    const bool horizontal = IsTimeAxisHorizontal();
    const double timeDistance = (horizontal ? X - content.left() : Y - content.top()) + GetTimeScrollPosition();
    const double positionsDistance =
        (horizontal ? Y - content.top() : X - content.left()) + GetPositionsScrollPosition();
    // IndexAt puts a distance that lies on a boundary into the earlier cell. A distance past the
    // last cell gives -1. For example, with a horizontal time axis, uniform 30-pixel rows, scroll
    // 90 and X 50 at content left 0, the distance is 140 and the row is 4.
    return {FColumns.IndexAt(positionsDistance), FRows.IndexAt(timeDistance)};
}

void TKyrVexGanttTimelineBase::SaveScrollPosition()
{
    // These are raw bar values, so they are pixels or cell indices depending on the scroll mode at
    // the time of saving.
    FSaveHScrollPos = HorizontalScrollBar()->value();
    FSaveVScrollPos = VerticalScrollBar()->value();
}

void TKyrVexGanttTimelineBase::RestoreScrollPosition()
{
    ScrollTo(FSaveVScrollPos, FSaveHScrollPos);
}

void TKyrVexGanttTimelineBase::ScrollTo(double AVertical, double AHorizontal)
{
    {
        // The guard keeps OnBarMoved from running for these moves. Without it, the kinetic glide
        // that drives ScrollTo would stop itself, and the view would be rebuilt twice.
        const TFlagGuard ownMove(FBlockScrollingUpdate);
        const bool hMoved = TKyrVexScrollBarPair::SetPosition(*HorizontalScrollBar(), AHorizontal);
        const bool vMoved = TKyrVexScrollBarPair::SetPosition(*VerticalScrollBar(), AVertical);
        // Events fire only for bars that SetPosition reports as moved, the vertical bar first, and
        // they carry the bar's value after setting.
        if (vMoved)
            DoVScroll(VerticalScrollBar()->value());
        if (hMoved)
            DoHScroll(HorizontalScrollBar()->value());
    }
    // This runs after the guard has ended.
    UpdateAfterScroll();
}

void TKyrVexGanttTimelineBase::OnBarMoved(QScrollBar* ABar, int AValue)
{
    if (FBlockScrollingUpdate || IsDestroying())
        return;
    // A bar moved by the wheel, the keyboard or code ends any glide. A move made while the mouse
    // is held down leaves it running.
    if (!FIsMouseDown)
        StopKineticScrolling();
    // Visible cells are refreshed before the event, so handlers see the new range.
    UpdateAfterScroll();
    if (ABar == HorizontalScrollBar())
        DoHScroll(AValue);
    else
        DoVScroll(AValue);
}

void TKyrVexGanttTimelineBase::DoHScroll(int APosition)
{
    if (OnHScroll)
        OnHScroll(this, APosition);
}

void TKyrVexGanttTimelineBase::DoVScroll(int APosition)
{
    if (OnVScroll)
        OnVScroll(this, APosition);
}

// The base ignores ADirtyItems. The order matters: visible cells depend on the content rectangle
// and the scroll offsets that the bar update sets.
void TKyrVexGanttTimelineBase::UpdateGanttTimelineCache(bool)
{
    if (FUpdateCount > 0 || IsDestroying())
        return;
    UpdateScrollBars(true, true);
    UpdateVisibleCells();
    update();
}

void TKyrVexGanttTimelineBase::ScrollToViewStart(bool) {}

void TKyrVexGanttTimelineBase::UpdateAfterScroll()
{
    UpdateVisibleCells();
    update();
}

void TKyrVexGanttTimelineBase::SetOrientationMode(TKyrVexGanttTimelineOrientationMode AValue)
{
    if (FOrientationMode == AValue)
        return;
    FOrientationMode = AValue;
    UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::SetScrollMode(TKyrVexGanttTimelineScrollMode AValue)
{
    if (FScrollMode == AValue)
        return;
    FScrollMode = AValue;
    // A change of scroll mode only changes bar units and ranges, so items are not marked dirty.
    UpdateGanttTimelineCache(false);
}

void TKyrVexGanttTimelineBase::SetItemCachingMode(TKyrVexGanttTimelineItemCachingMode AValue)
{
    if (FItemCachingMode == AValue)
        return;
    FItemCachingMode = AValue;
    UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::SetHorizontalScrollBarVisible(bool AValue)
{
    if (FHorizontalScrollBarVisible == AValue)
        return;
    FHorizontalScrollBarVisible = AValue;
    UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::SetVerticalScrollBarVisible(bool AValue)
{
    if (FVerticalScrollBarVisible == AValue)
        return;
    FVerticalScrollBarVisible = AValue;
    UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::SetStretchScrollBars(bool AValue)
{
    if (FStretchScrollBars == AValue)
        return;
    FStretchScrollBars = AValue;
    // Only the bar placement changes, so no cell sizes are recalculated here.
    UpdateScrollBars(true, false);
}

void TKyrVexGanttTimelineBase::UpdateControlAfterResize()
{
    UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::ChangeDPIScale(int ANumerator, int ADenominator)
{
    TKyrVexCustomControl::ChangeDPIScale(ANumerator, ADenominator);
    UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::changeEvent(QEvent* AEvent)
{
    TKyrVexCustomControl::changeEvent(AEvent);
    if (AEvent->type() == QEvent::StyleChange)
        UpdateGanttTimelineCache(true);
}

void TKyrVexGanttTimelineBase::HandleMouseWheel(TKyrVexShiftState, int AWheelDelta, bool& AHandled)
{
    // An event another handler already took is left alone.
    if (AHandled)
        return;
    // Accumulate fine-grained deltas into whole notches of 120.
    FWheelRemainder += AWheelDelta;
    const int steps = FWheelRemainder / WheelStep;
    FWheelRemainder -= steps * WheelStep;
    if (steps != 0) {
        // A positive delta lowers the vertical bar's value. In pixel scrolling each step is one
        // default cell of the axis on that bar; otherwise it is one cell. For example, 2 steps
        // over 30-pixel rows subtract 60.
        const double size = IsTimeAxisHorizontal() ? FColumns.DefaultSize() : FRows.DefaultSize();
        const double offset = FScrollMode == smPixelScrolling ? size : 1;
        VerticalScrollBar()->setValue(VerticalScrollBar()->value() - RoundToInt(steps * offset));
    }
    // The event is marked handled even when the accumulated delta is still short of a full step.
    AHandled = true;
}
