// Selection of items and cells, bringing cells into view, applying a drag's
// or a key's proposal to an item with its before, during and after events,
// deleting items, and the hit zones and strip entries a point falls on.
#include "timeline/gantttimeline.h"

#include "graphics/graphicsobject.h"
#include "timeline/gantttimelinemoments.h"

#include <algorithm>
#include <cmath>

namespace {

// RaiseSelectionEvents and Navigate use this to skip a cell whose column or row is negative.
bool IsValidCell(const TKyrVexGanttTimelineCell& ACell)
{
    return ACell.Col >= 0 && ACell.Row >= 0;
}

// A point on the right or bottom edge belongs to the neighbour, so two touching rects never both
// claim it. A rect of zero width or height contains no point, so a zone left at its default never
// matches.
bool ContainsHalfOpen(const QRectF& ARect, double X, double Y)
{
    return X >= ARect.left() && X < ARect.right() && Y >= ARect.top() && Y < ARect.bottom();
}

// The offset along one axis that shows [AStart, AEnd) in a view of AExtent now at AOffset.
double NavigateOffset(double AStart, double AEnd, double AOffset, double AExtent, bool AForce)
{
    // A forced scroll, or a span that starts before the view, puts the span's start at the leading
    // edge. A span that runs past the far edge is brought in just far enough. For example, start
    // 100, end 140, offset 0 and extent 120 give 140 - 120 + 1 = 21. A span already in view keeps
    // AOffset.
    if (AForce || AStart < AOffset)
        return AStart;
    if (AEnd > AOffset + AExtent)
        return AEnd - AExtent + 1;
    return AOffset;
}

// The bar value for a pixel offset: itself, or in cell scrolling the first cell starting at or after it.
double BarValueFor(const TKyrVexGanttTimelineCellSizes& ASizes, double AOffset, bool APixels)
{
    // In cell scrolling the bar counts cells rather than pixels. An offset that IndexAt cannot
    // place maps to Count(), one past the last cell. If j starts at 20 and the offset is 25, the
    // result is j + 1, the next whole cell.
    if (APixels)
        return AOffset;
    const int j = ASizes.IndexAt(AOffset);
    if (j < 0)
        return ASizes.Count();
    return ASizes.Start(j) >= AOffset ? j : j + 1;
}

// Lifts the vetoes a change's linked before events left.
struct TVetoReset
{
    std::vector<TKyrVexGanttTimelineItem*>& Vetoed;
    ~TVetoReset()
    {
        for (TKyrVexGanttTimelineItem* item : Vetoed)
            item->FCanUpdate = true;
        Vetoed.clear();
    }
};

} // namespace

// ---- watches ------------------------------------------------------------------

TKyrVexGanttTimelineItemWatch::TKyrVexGanttTimelineItemWatch(TKyrVexCustomGanttTimeline& AView,
                                                             TKyrVexGanttTimelineItem* AItem)
    : FView(AView)
    , FItem(AItem)
{
    // Registering lets NullWatches clear FItem, so after raising an event a caller can tell
    // whether the item still exists. The watch must be destroyed before the view it registered
    // with.
    FView.FItemWatches.push_back(this);
}

TKyrVexGanttTimelineItemWatch::~TKyrVexGanttTimelineItemWatch()
{
    // Unregisters this watch so NullWatches never touches it once it is gone.
    std::erase(FView.FItemWatches, this);
}

void TKyrVexCustomGanttTimeline::NullWatches(TKyrVexGanttTimelineItem* AItem)
{
    // A null AItem clears every watch; otherwise only the watches on that item are cleared.
    for (TKyrVexGanttTimelineItemWatch* watch : FItemWatches)
        if (!AItem || watch->FItem == AItem)
            watch->FItem = nullptr;
}

// ---- item selection ---------------------------------------------------------------

void TKyrVexCustomGanttTimeline::SelectItem(int AIndex)
{
    // An index out of range becomes null, which unselects all items.
    SelectItem(AIndex >= 0 && AIndex < Items().Count() ? Items()[AIndex] : nullptr);
}

// Builds the list of items whose selected look may change, so only those are redrawn. Without AAdd
// the selection becomes just AItem, which is also made active. With AAdd a new item is appended
// and made active. Adding an item that is already selected and not active removes it, and the
// active item stays as it was. Adding the active item again changes nothing.
void TKyrVexCustomGanttTimeline::SelectItem(TKyrVexGanttTimelineItem* AItem, bool AAdd)
{
    if (!AItem) {
        UnselectAllItems();
        return;
    }
    std::vector<TKyrVexGanttTimelineItem*> affected{AItem};
    if (!AAdd) {
        for (TKyrVexGanttTimelineItem* other : FSelectedItems)
            if (other != AItem)
                affected.push_back(other);
        if (FActiveItem && FActiveItem != AItem)
            affected.push_back(FActiveItem);
        FSelectedItems.assign(1, AItem);
        FActiveItem = AItem;
    } else if (std::find(FSelectedItems.begin(), FSelectedItems.end(), AItem) == FSelectedItems.end()) {
        if (FActiveItem)
            affected.push_back(FActiveItem);
        FSelectedItems.push_back(AItem);
        FActiveItem = AItem;
    } else if (AItem != FActiveItem) {
        // A second add of a selected item that is not the active one takes it out again.
        std::erase(FSelectedItems, AItem);
    }
    // Unless the interaction keeps it, selecting an item drops the cell selection. FPrevSelection
    // is not updated here.
    if (!FInteraction.KeepSelection())
        FCellSelection = {};
    if (Adapter())
        Adapter()->SelectItem(AItem);
    // Redraws of all affected items run under one update guard.
    const TKyrVexUpdateGuard update(*this);
    for (TKyrVexGanttTimelineItem* item : affected)
        item->UpdateItem(false, true);
}

void TKyrVexCustomGanttTimeline::SelectItems(const std::vector<TKyrVexGanttTimelineItem*>& AItems)
{
    // Adding from last to first leaves the first entry of AItems as the active item, since each
    // add makes its item active. Null entries are skipped. A duplicate can toggle an item out
    // again. For [A, B, A], A is added, then B becomes active, then the second A is removed.
    const TKyrVexUpdateGuard update(*this);
    UnselectAllItems();
    for (auto it = AItems.rbegin(); it != AItems.rend(); ++it)
        if (*it)
            SelectItem(*it, true);
}

void TKyrVexCustomGanttTimeline::UnselectItem(TKyrVexGanttTimelineItem* AItem)
{
    // An item that is not selected is left alone. Only AItem is redrawn, even when it was the
    // active item.
    if (!AItem || std::find(FSelectedItems.begin(), FSelectedItems.end(), AItem) == FSelectedItems.end())
        return;
    std::erase(FSelectedItems, AItem);
    if (FActiveItem == AItem)
        FActiveItem = nullptr;
    AItem->UpdateItem(false, true);
}

void TKyrVexCustomGanttTimeline::UnselectAllItems()
{
    std::vector<TKyrVexGanttTimelineItem*> affected;
    // Swapping empties the selection in one step. An active item that was not in the selection is
    // redrawn too. With nothing affected, no update guard is taken.
    affected.swap(FSelectedItems);
    if (FActiveItem && std::find(affected.begin(), affected.end(), FActiveItem) == affected.end())
        affected.push_back(FActiveItem);
    FActiveItem = nullptr;
    if (affected.empty())
        return;
    const TKyrVexUpdateGuard update(*this);
    for (TKyrVexGanttTimelineItem* item : affected)
        item->UpdateItem(false, true);
}

void TKyrVexCustomGanttTimeline::SelectLinkedItems(TKyrVexGanttTimelineItem* AItem)
{
    if (!AItem)
        return;
    const TKyrVexUpdateGuard update(*this);
    // Replaces the selection with AItem, then adds each item further along the LinkedItem chain
    // that is not already selected.
    SelectItem(AItem);
    // The chain ends, or comes back to where it began; a bounded walk also ends a loop that skips AItem.
    TKyrVexGanttTimelineItem* linked = AItem->LinkedItem();
    for (int steps = 0; linked && linked != AItem && steps < Items().Count(); ++steps) {
        if (std::find(FSelectedItems.begin(), FSelectedItems.end(), linked) == FSelectedItems.end())
            SelectItem(linked, true);
        linked = linked->LinkedItem();
    }
    // The first item stays the active one.
    FActiveItem = AItem;
}

void TKyrVexCustomGanttTimeline::UserSelectItem(TKyrVexGanttTimelineItem* AItem, bool AAdd)
{
    // Items that cannot be selected or are disabled raise no events at all.
    if (!AItem || !AItem->Selectable() || !AItem->Enabled())
        return;
    // The before handler can veto through canSelect. The watch shows whether the handler removed
    // the item.
    TKyrVexGanttTimelineItemWatch watch(*this, AItem);
    bool canSelect = true;
    if (OnBeforeSelectItem)
        OnBeforeSelectItem(this, AItem, canSelect);
    if (!canSelect || !watch.Item())
        return;
    // Linked selection needs both auto-select and multi-select and an existing link. It then
    // replaces the selection and ignores AAdd.
    if (FInteraction.AutoSelectLinkedItems() && FInteraction.MultiSelect() && AItem->LinkedItem())
        SelectLinkedItems(AItem);
    else
        SelectItem(AItem, AAdd);
    if (OnAfterSelectItem && watch.Item())
        OnAfterSelectItem(this, AItem);
}

void TKyrVexCustomGanttTimeline::SelectNextItem()
{
    // The search starts just after the active item, or at the first item when none is active. It
    // skips items that are not selectable or not valid. Reaching the end leaves the selection
    // unchanged; there is no wrap-around.
    const int from = FActiveItem ? FActiveItem->Index() + 1 : 0;
    for (int i = from; i < Items().Count(); ++i)
        if (Items()[i]->Selectable() && IsValidItem(Items()[i])) {
            SelectItem(Items()[i]);
            return;
        }
}

void TKyrVexCustomGanttTimeline::SelectPreviousItem()
{
    // With no active item the search starts from the last item and runs backwards.
    const int from = FActiveItem ? FActiveItem->Index() - 1 : Items().Count() - 1;
    for (int i = from; i >= 0; --i)
        if (Items()[i]->Selectable() && IsValidItem(Items()[i])) {
            SelectItem(Items()[i]);
            return;
        }
}

// ---- cell selection -----------------------------------------------------------------

void TKyrVexCustomGanttTimeline::SelectCells(TKyrVexGanttTimelineCell AStartCell, TKyrVexGanttTimelineCell AEndCell)
{
    // Item selection is cleared even when the grid is empty and no cells can be selected.
    UnselectAllItems();
    if (RowCount() == 0 || ColumnCount() == 0)
        return;
    // Cells outside the grid are pulled to the nearest edge. For example, row -3 becomes 0 and row
    // 99 in a 10-row grid becomes 9.
    const auto clampCell = [this](TKyrVexGanttTimelineCell& c) {
        c.Col = std::clamp(c.Col, 0, ColumnCount() - 1);
        c.Row = std::clamp(c.Row, 0, RowCount() - 1);
    };
    clampCell(AStartCell);
    clampCell(AEndCell);
    FPrevSelection = FCellSelection;
    // Only rows are put in order. The column pair swaps together with the rows rather than being
    // sorted.
    if (AStartCell.Row > AEndCell.Row)
        std::swap(AStartCell, AEndCell);
    FCellSelection = {AStartCell, AEndCell};
    // Brings the end that moved into view. If the start row equals the previous start row, the
    // drag is extending at the end, so the end cell is shown. For example, going from rows 4..6 to
    // rows 4..9 navigates to row 9.
    Navigate(AStartCell.Row == FPrevSelection.StartCell.Row ? AEndCell : AStartCell);
    update();
}

void TKyrVexCustomGanttTimeline::ClearSelection()
{
    // Keeps the outgoing selection in FPrevSelection, as SelectCells does.
    FPrevSelection = FCellSelection;
    FCellSelection = {};
    update();
}

TDateTime TKyrVexCustomGanttTimeline::SelectedStartDateTime() const
{
    return CellToStartDateTime(FCellSelection.StartCell);
}

TDateTime TKyrVexCustomGanttTimeline::SelectedEndDateTime() const
{
    // The end is the start of the row after the last selected row, read in the start column. Rows
    // 2..3 therefore end where row 4 starts.
    return CellToStartDateTime({FCellSelection.StartCell.Col, FCellSelection.EndCell.Row + 1});
}

int TKyrVexCustomGanttTimeline::SelectedResource() const
{
    // The resource comes from the start column only.
    return PositionToResource(FCellSelection.StartCell.Col);
}

void TKyrVexCustomGanttTimeline::RaiseSelectionEvents(bool AFinal)
{
    // A copy, so a cell handler that changes the selection does not change what the time handler
    // receives.
    const TKyrVexGanttTimelineSelection selection = FCellSelection;
    if (!IsValidCell(selection.StartCell))
        return;
    // AFinal picks the finished events over the in-progress ones.
    const auto& cellEvent = AFinal ? OnSelectCell : OnSelectingCell;
    const auto& timeEvent = AFinal ? OnSelectTime : OnSelectingTime;
    if (cellEvent)
        cellEvent(this, selection.StartCell, selection.EndCell);
    if (timeEvent)
        timeEvent(this, SelectedStartDateTime(), SelectedEndDateTime(), selection.StartCell.Col);
}

// ---- bringing cells into view -----------------------------------------------------

void TKyrVexCustomGanttTimeline::Navigate(const TKyrVexGanttTimelineCell& ACell, bool AForceScroll, bool AIgnoreColumn,
                                          bool AIgnoreRow)
{
    // Rows lie along the time axis and columns along the positions axis. A horizontal time axis
    // puts rows on the horizontal bar.
    if (RowCount() == 0 || ColumnCount() == 0 || !IsValidCell(ACell))
        return;
    // Only the upper bound needs clamping, because negative cells were rejected above.
    const int row = std::min(ACell.Row, RowCount() - 1);
    const int col = std::min(ACell.Col, ColumnCount() - 1);
    const QRectF content = GetContentRect();
    const bool horizontal = IsTimeAxisHorizontal();
    const bool pixels = ScrollMode() == smPixelScrolling;
    QScrollBar* timeBar = horizontal ? HorizontalScrollBar() : VerticalScrollBar();
    QScrollBar* positionsBar = horizontal ? VerticalScrollBar() : HorizontalScrollBar();
    double time = timeBar->value();
    double positions = positionsBar->value();
    if (!AIgnoreRow) {
        const double offset = NavigateOffset(RowStart(row), RowStart(row + 1), GetTimeScrollPosition(),
                                             horizontal ? content.width() : content.height(), AForceScroll);
        // When the offset is unchanged the bar keeps its exact value, so BarValueFor's rounding to
        // cells cannot shift it.
        time = offset == GetTimeScrollPosition() ? time : BarValueFor(Rows(), offset, pixels);
    }
    if (!AIgnoreColumn) {
        const double offset = NavigateOffset(ColumnStart(col), ColumnStart(col + 1), GetPositionsScrollPosition(),
                                             horizontal ? content.height() : content.width(), AForceScroll);
        positions = offset == GetPositionsScrollPosition() ? positions : BarValueFor(Columns(), offset, pixels);
    }
    // Nothing is scrolled when neither bar would change.
    if (time == timeBar->value() && positions == positionsBar->value())
        return;
    // ScrollTo takes the horizontal bar's value first, so the pair is ordered by axis.
    if (horizontal)
        ScrollTo(positions, time);
    else
        ScrollTo(time, positions);
}

// ---- moving and sizing items ------------------------------------------------------

TKyrVexGanttTimelineCell TKyrVexCustomGanttTimeline::ItemToStartCell(const TKyrVexGanttTimelineItem* AItem) const
{
    // The date gives the row, and the resource shifts the column. In pmMultiDayRes each resource
    // spans GetPositionsPerResource columns, so resource 2 with 3 per resource adds 6. pmMultiDay
    // and pmMultiMonth add nothing. Every other mode adds the resource itself.
    TKyrVexGanttTimelineCell cell = DateTimeToCell(AItem->StartTime(), false);
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    if (m == pmMultiDayRes)
        cell.Col += AItem->Resource() * GetPositionsPerResource();
    else if (m != pmMultiDay && m != pmMultiMonth)
        cell.Col += AItem->Resource();
    return cell;
}

TKyrVexGanttTimelineCell TKyrVexCustomGanttTimeline::ItemToEndCell(const TKyrVexGanttTimelineItem* AItem) const
{
    // The true flag asks DateTimeToCell for an end boundary.
    TKyrVexGanttTimelineCell cell = DateTimeToCell(AItem->EndTime(), true);
    const TKyrVexGanttTimelineCell start = ItemToStartCell(AItem);
    // The same position shift as the start.
    cell.Col += start.Col - DateTimeToCell(AItem->StartTime(), false).Col;
    return cell;
}

TDateTime TKyrVexCustomGanttTimeline::SlotStartAtOrBefore(const TKyrVexGanttTimelineItem* AItem,
                                                          const TKyrVexGanttTimelineCell& AStartCell) const
{
    // The start cell is the nearest boundary; for a start in the second half of its slot that
    // is the next one, which would move the start later, past a short item's end.
    const TDateTime boundary = CellToDateTime(AStartCell);
    // For example, with boundaries at 9:00 and 9:30 and a start at 9:20, the nearest boundary 9:30
    // is later. The result steps back one row to 9:00.
    if (boundary <= AItem->StartTime() || TKyrVexDateTime::SameMoment(boundary, AItem->StartTime()))
        return boundary;
    return CellToDateTime({AStartCell.Col, AStartCell.Row - 1});
}

bool TKyrVexCustomGanttTimeline::MoveItemToCells(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineCell AOldStartCell,
                                                 TKyrVexGanttTimelineItemOperation AOperation,
                                                 TKyrVexGanttTimelineCell ANewEndCell,
                                                 TKyrVexGanttTimelineCell ANewStartCell,
                                                 TKyrVexGanttTimelineCell AOldEndCell)
{
    // The change is applied as a mouse change, so only the mouse path raises its pending after
    // events.
    if (!AItem)
        return false;
    // The watch guards against handlers inside ApplyItemCells deleting the item.
    TKyrVexGanttTimelineItemWatch watch(*this, AItem);
    const TDateTime oldStart = AItem->StartTime();
    const bool changed =
        ApplyItemCells(AItem, AOldStartCell, AOperation, ANewEndCell, ANewStartCell, AOldEndCell, TCallSource::Mouse);
    if (changed && watch.Item()) {
        // After an earlier move the item's start is shown. Otherwise its last covered row is
        // shown, which is the row before the exclusive end cell.
        const bool earlier = TKyrVexGanttTimelineMoments::IsBefore(AItem->StartTime(), oldStart);
        const TKyrVexGanttTimelineCell end = ItemToEndCell(AItem);
        Navigate(earlier ? ItemToStartCell(AItem) : TKyrVexGanttTimelineCell{end.Col, end.Row - 1});
    }
    return changed;
}

bool TKyrVexCustomGanttTimeline::ApplyItemCells(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineCell S,
                                                TKyrVexGanttTimelineItemOperation AOperation,
                                                TKyrVexGanttTimelineCell ANewEnd, TKyrVexGanttTimelineCell ANewStart,
                                                TKyrVexGanttTimelineCell E, TCallSource ASource)
{
    // S and E are the item's old start and end cells. delta is how far the item starts past its
    // old slot boundary, so a move keeps that offset. For example, a start at 9:10 with S at 9:00
    // moved to a 10:00 cell becomes 10:10, and the duration is kept.
    const TDateTime ts = CellToDateTime(ANewStart);
    const TDateTime te = CellToDateTime(ANewEnd);
    const TDateTime timeOfS = CellToDateTime(S);
    const TDateTime delta = AItem->StartTime() - timeOfS;
    const bool aligned = GetEffectiveMode() == pmCustom || TKyrVexDateTime::SameMoment(AItem->StartTime(), timeOfS);
    TDateTime start = AItem->StartTime();
    TDateTime end = AItem->EndTime();
    switch (AOperation) {
    case pioMove:
        start = ts + delta;
        end = start + (AItem->EndTime() - AItem->StartTime());
        break;
    case pioSizeEnd:
        // A size at the end never leaves less than one display unit after the new start.
        end = std::max(te, ts + GetDisplayUnitValue());
        break;
    case pioSizeStart:
        // When aligned, the start snaps to the new start cell. Otherwise it uses the boundary at
        // or before the current start in S. The end keeps its offset from E's boundary.
        start = aligned ? ts : SlotStartAtOrBefore(AItem, S);
        end = te + (AItem->EndTime() - CellToDateTime(E));
        break;
    }
    // A new start column wins. If the start column is unchanged, the end column is used instead,
    // which covers a size at the end that changes column.
    int position = ANewStart.Col != S.Col ? ANewStart.Col : ANewEnd.Col;
    const int ownPosition = S.Col;
    // A fixed resource, or a pmMultiDayRes drop into another resource's block, keeps the old
    // column.
    if (AItem->FixedResource())
        position = ownPosition;
    else if (GetEffectiveMode() == pmMultiDayRes && PositionToResource(position) != AItem->Resource())
        position = ownPosition;

    // The change is refused when HasItem, given the item's own index, reports a clash at the
    // target span and position.
    if (HasItem(start, end, position, AItem->Index(), true))
        return false;
    TKyrVexGanttTimelineItemWatch watch(*this, AItem);
    // The chain's vetoes hold for this one change only.
    const TVetoReset vetoReset{FVetoedLinks};
    const bool size = AOperation != pioMove;
    // The permission starts from Sizeable or Movable. The before handler receives start, end,
    // position and allowed, and the rest of this method uses whatever they hold afterwards.
    bool allowed = size ? AItem->Sizeable() : AItem->Movable();
    const auto& before = size ? OnBeforeSizeItem : OnBeforeMoveItem;
    if (before)
        before(this, AItem, start, end, position, allowed);
    if (!watch.Item())
        return false;
    // The deltas are measured after the before handler, so linked items see the change as the
    // handler left it.
    ProposeToLinkedItems(AItem, AOperation, start - AItem->StartTime(), end - AItem->EndTime(),
                         PositionToResource(position) - AItem->Resource());
    if (!watch.Item())
        return false;
    const int resource = AItem->FixedResource() ? AItem->Resource() : PositionToResource(position);
    const bool differs = !TKyrVexDateTime::SameMoment(start, AItem->StartTime())
                         || !TKyrVexDateTime::SameMoment(end, AItem->EndTime()) || resource != AItem->Resource();
    // A refused change, or one that changes nothing, returns false, so MoveItemToCells does not
    // scroll.
    if (!allowed || !differs)
        return false;
    {
        // Each setter is followed by a watch check, since the item can leave during one.
        const TKyrVexUpdateGuard update(*this);
        AItem->SetStartTime(start);
        if (watch.Item())
            AItem->SetEndTime(end);
        if (watch.Item())
            AItem->SetResource(resource);
    }
    if (!watch.Item())
        return true;
    // These fields let RaisePendingAfterEvents, called for the matching source, raise the after
    // events once for this change.
    FCallItem = AItem;
    FCallOperation = AOperation;
    FCallAfterMouseEvent = ASource == TCallSource::Mouse;
    FCallAfterKeyboardEvent = ASource == TCallSource::Keyboard;
    const auto& during = size ? OnSizeItem : OnMoveItem;
    // The during event reports the values that were actually applied.
    if (during)
        during(this, AItem, AItem->StartTime(), AItem->EndTime(), position);
    // This runs before vetoReset is destroyed, so vetoed links still have FCanUpdate false.
    if (watch.Item())
        RaiseLinkedDuringEvents(AItem, AOperation);
    return true;
}

void TKyrVexCustomGanttTimeline::ProposeToLinkedItems(TKyrVexGanttTimelineItem* AItem,
                                                      TKyrVexGanttTimelineItemOperation AOperation,
                                                      TDateTime AStartDelta, TDateTime AEndDelta, int APositionDelta)
{
    const bool size = AOperation != pioMove;
    const auto& before = size ? OnBeforeSizeItem : OnBeforeMoveItem;
    // Each link passes the deltas it applies on to the next one, as the item setters would.
    TKyrVexGanttTimelineItem* linked = AItem->LinkedItem();
    // The walk stops at iltNone, at the start item, at a missing link, or after as many steps as
    // there are items.
    TKyrVexGanttTimelineItemLinkType type = AItem->LinkType;
    for (int steps = 0; linked && linked != AItem && type != iltNone && steps < Items().Count(); ++steps) {
        TDateTime startDelta = 0;
        TDateTime endDelta = 0;
        // The link type picks which delta reaches the linked item. Suppose a move shifts start and
        // end by +1h. iltEndStart then shifts the linked item by the end delta. iltEndEnd moves
        // only its end, which resizes it.
        switch (type) {
        case iltFull:
            startDelta = AStartDelta;
            endDelta = AEndDelta;
            break;
        case iltStartEnd:
            startDelta = endDelta = AStartDelta;
            break;
        case iltEndStart:
            startDelta = endDelta = AEndDelta;
            break;
        case iltEndEnd:
            endDelta = AEndDelta;
            break;
        case iltStartStart:
            startDelta = AStartDelta;
            break;
        case iltNone:
            break;
        }
        linked->FNewStartTime = linked->StartTime() + startDelta;
        linked->FNewEndTime = linked->EndTime() + endDelta;
        // A fixed resource keeps its resource. Others shift by the same resource delta.
        linked->FNewPosition = ResourceToPosition(linked->Resource() + (linked->FixedResource() ? 0 : APositionDelta));
        bool allowed = size ? linked->Sizeable() : linked->Movable();
        TKyrVexGanttTimelineItemWatch watch(*this, linked);
        if (before)
            before(this, linked, linked->FNewStartTime, linked->FNewEndTime, linked->FNewPosition, allowed);
        // If the handler removed the linked item, the walk stops there.
        if (!watch.Item())
            return;
        // A veto is recorded on the item and in FVetoedLinks, where TVetoReset lifts it when the
        // change ends.
        linked->FCanUpdate = allowed;
        if (!allowed)
            FVetoedLinks.push_back(linked);
        // The next link works from the deltas this link received, not from the original ones.
        AStartDelta = startDelta;
        AEndDelta = endDelta;
        type = linked->LinkType;
        linked = linked->LinkedItem();
    }
}

void TKyrVexCustomGanttTimeline::RaiseLinkedDuringEvents(TKyrVexGanttTimelineItem* AItem,
                                                         TKyrVexGanttTimelineItemOperation AOperation)
{
    const auto& during = AOperation != pioMove ? OnSizeItem : OnMoveItem;
    TKyrVexGanttTimelineItem* linked = AItem->LinkedItem();
    // This walk does not check the link type. It skips items that were vetoed and stops if a
    // handler removes the current item.
    for (int steps = 0; linked && linked != AItem && steps < Items().Count(); ++steps) {
        TKyrVexGanttTimelineItemWatch watch(*this, linked);
        if (linked->FCanUpdate && during)
            during(this, linked, linked->StartTime(), linked->EndTime(), ItemToStartCell(linked).Col);
        if (!watch.Item())
            return;
        linked = linked->LinkedItem();
    }
}

void TKyrVexCustomGanttTimeline::RaiseAfterEvent(TKyrVexGanttTimelineItem* AItem, bool ASize)
{
    const auto& after = ASize ? OnAfterSizeItem : OnAfterMoveItem;
    // The position reported is the item's start column.
    if (after)
        after(this, AItem, AItem->StartTime(), AItem->EndTime(), ItemToStartCell(AItem).Col);
}

void TKyrVexCustomGanttTimeline::RaisePendingAfterEvents(TCallSource ASource)
{
    // The flag is cleared before any event runs, so a reentrant call for the same source does
    // nothing.
    bool& pending = ASource == TCallSource::Mouse ? FCallAfterMouseEvent : FCallAfterKeyboardEvent;
    if (!pending)
        return;
    pending = false;
    // The watch is taken before FCallItem is cleared, so the item can still be followed through
    // the handlers.
    TKyrVexGanttTimelineItemWatch watch(*this, FCallItem);
    FCallItem = nullptr;
    const bool size = FCallOperation != pioMove;
    if (!watch.Item())
        return;
    RaiseAfterEvent(watch.Item(), size);
    // Only a mouse change also raises OnItemChanged and updates the adapter.
    if (ASource == TCallSource::Mouse && watch.Item() && OnItemChanged)
        OnItemChanged(this, watch.Item());
    if (ASource == TCallSource::Mouse && watch.Item() && Adapter())
        Adapter()->UpdateItem(watch.Item());
    if (!watch.Item())
        return;
    TKyrVexGanttTimelineItem* linked = watch.Item()->LinkedItem();
    TKyrVexGanttTimelineItemLinkType type = watch.Item()->LinkType;
    // Veto flags are lifted by now, so every item along the chain gets its after event. The walk
    // ends at iltNone, at the start item, or when a watched item disappears.
    for (int steps = 0; linked && linked != watch.Item() && type != iltNone && steps < Items().Count(); ++steps) {
        TKyrVexGanttTimelineItemWatch linkedWatch(*this, linked);
        RaiseAfterEvent(linked, size);
        if (!linkedWatch.Item() || !watch.Item())
            return;
        type = linked->LinkType;
        linked = linked->LinkedItem();
    }
}

// ---- deleting -------------------------------------------------------------------------

bool TKyrVexCustomGanttTimeline::DeleteItem(TKyrVexGanttTimelineItem* AItem, TKyrVexGanttTimelineItemDeleteMode AMode)
{
    // Only items in this view's own collection can be deleted.
    if (!AItem || AItem->Collection() != &Items())
        return false;
    TKyrVexGanttTimelineItemWatch watch(*this, AItem);
    bool canDelete = IsItemDeletable(AItem);
    if (canDelete && watch.Item() && OnBeforeDeleteItem)
        OnBeforeDeleteItem(this, AItem, AMode, canDelete);
    if (!canDelete || !watch.Item())
        return false;
    // The linked item is captured before deletion so it can still be reached afterwards. The index
    // and key are saved because the item is gone once Delete runs.
    TKyrVexGanttTimelineItemWatch linked(*this, FInteraction.AutoDeleteLinkedItems() ? AItem->LinkedItem() : nullptr);
    const int index = AItem->Index();
    const QString key = AItem->DBKey;
    FActiveItem = FActiveItem == AItem ? nullptr : FActiveItem;
    if (Adapter())
        Adapter()->DeleteItem(AItem);
    if (!watch.Item())
        return false;
    // Leaving the collection clears the selection and every other reference to it.
    Items().Delete(AItem->Index());
    if (OnAfterDeleteItem)
        OnAfterDeleteItem(this, index, key, AMode);
    // Recursion follows the chain one link per call, each call using the same mode and going
    // through its own checks and events.
    if (linked.Item())
        DeleteItem(linked.Item(), AMode);
    return true;
}

// ---- zones and strips -------------------------------------------------------------------

bool TKyrVexCustomGanttTimeline::CanSizeItemStart(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    // Among an item's pieces, only the one at the same position as EndPiece(false) gets a start
    // handle. An item without pieces allows it.
    const TKyrVexGanttTimelineCacheItem* first = APiece.FItem ? APiece.FItem->EndPiece(false) : nullptr;
    return !first || first->FPosition == APiece.FPosition;
}

bool TKyrVexCustomGanttTimeline::CanSizeItemEnd(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    const TKyrVexGanttTimelineCacheItem* last = APiece.FItem ? APiece.FItem->EndPiece(true) : nullptr;
    // The same rule as for the start, applied to the piece EndPiece(true) returns.
    return !last || last->FPosition == APiece.FPosition;
}

bool TKyrVexCustomGanttTimeline::CanMoveItem(const TKyrVexGanttTimelineCacheItem&) const
{
    return true;
}

bool TKyrVexCustomGanttTimeline::CanDeleteItem(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    // The delete zone follows the start rule.
    return CanSizeItemStart(APiece);
}

TKyrVexGanttTimelineItemZones TKyrVexCustomGanttTimeline::ItemZones(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    const QRectF bar = APiece.FDrawRect;
    const bool horizontal = IsTimeAxisHorizontal();
    // A short bar keeps its middle third for moving and clicking.
    const double size = std::min(FItemsAppearance.SizeAreaSize(), (horizontal ? bar.width() : bar.height()) / 3);
    const double move = FItemsAppearance.MoveAreaSize();
    const double del = FItemsAppearance.DeleteAreaSize();
    TKyrVexGanttTimelineItemZones zones;
    if (CanSizeItemStart(APiece))
        zones.SizeStart = horizontal ? QRectF(bar.left(), bar.top(), size, bar.height())
                                     : QRectF(bar.left(), bar.top(), bar.width(), size);
    if (CanSizeItemEnd(APiece))
        zones.SizeEnd = horizontal ? QRectF(bar.right() - size, bar.top(), size, bar.height())
                                   : QRectF(bar.left(), bar.bottom() - size, bar.width(), size);
    // The move zone is a strip across the top of a horizontal bar, or down the left side of a
    // vertical one.
    if (CanMoveItem(APiece))
        zones.Move = horizontal ? QRectF(bar.left(), bar.top(), bar.width(), move)
                                : QRectF(bar.left(), bar.top(), move, bar.height());
    // The delete zone is a square in the top-right corner of the bar.
    if (CanDeleteItem(APiece))
        zones.Delete = QRectF(bar.right() - del, bar.top(), del, del);
    return zones;
}

TKyrVexGanttTimelineArmedOperations
TKyrVexCustomGanttTimeline::ArmedOperationsAt(const TKyrVexGanttTimelineCacheItem& APiece, double X, double Y)
{
    TKyrVexGanttTimelineArmedOperations armed;
    TKyrVexGanttTimelineItem* item = APiece.FItem;
    // A read-only view arms nothing.
    if (!item || ReadOnly())
        return armed;
    const TKyrVexGanttTimelineItemZones zones = ItemZones(APiece);
    // Sizing and moving are armed only on the active item; delete can be armed on any item. The
    // zones overlap, so a corner can arm a size and the move together.
    if (item == FActiveItem) {
        const bool sizeable = item->Sizeable() && FInteraction.IsDesktopSize();
        armed.SizeStart = sizeable && ContainsHalfOpen(zones.SizeStart, X, Y);
        armed.SizeEnd = sizeable && ContainsHalfOpen(zones.SizeEnd, X, Y);
        armed.Move = item->Movable() && FInteraction.IsDesktopMove() && ContainsHalfOpen(zones.Move, X, Y);
    }
    armed.Delete = FItemsAppearance.ShowDeleteArea() && FInteraction.IsDesktopDelete()
                   && ContainsHalfOpen(zones.Delete, X, Y) && IsItemDeletable(item);
    return armed;
}

const TKyrVexGanttTimelineCacheItem* TKyrVexCustomGanttTimeline::StripPieceAt(double X, double Y, bool APositions,
                                                                            bool AGroups, bool AFullDays) const
{
    const auto find = [&](const TKyrVexGanttTimelineDisplayList& AList) -> const TKyrVexGanttTimelineCacheItem* {
        // The search runs from the end, so entries drawn later, which lie on top, win.
        for (auto it = AList.rbegin(); it != AList.rend(); ++it)
            if (ContainsHalfOpen((*it)->FDrawRect, X, Y))
                return *it;
        return nullptr;
    };
    // The top strips are searched before the bottom ones. Within each, positions come before
    // groups and groups before full days.
    for (const bool top : {true, false}) {
        const TKyrVexGanttTimelineCacheItem* piece = nullptr;
        if ((APositions && (piece = find(PositionDisplay(top)))) || (AGroups && (piece = find(GroupDisplay(top))))
            || (AFullDays && (piece = find(FullDayDisplay(top)))))
            return piece;
    }
    return nullptr;
}

int TKyrVexCustomGanttTimeline::StripEntryAt(double X, double Y, bool APositions, bool AGroups, bool AFullDays,
                                             TKyrVexGanttTimelineCacheItemKind* AKind) const
{
    const TKyrVexGanttTimelineCacheItem* piece = StripPieceAt(X, Y, APositions, AGroups, AFullDays);
    // -1 means no strip entry lies under the point.
    if (!piece)
        return -1;
    // AKind is optional and is filled only on a hit.
    if (AKind)
        *AKind = piece->FKind;
    // The number returned depends on the kind: a group index, a full-day index, or a position.
    switch (piece->FKind) {
    case ikGroupTop:
    case ikGroupBottom:
        return piece->FGroup;
    case ikFullDayTop:
    case ikFullDayBottom:
        return piece->FFullDay;
    default:
        return piece->FPosition;
    }
}

int TKyrVexCustomGanttTimeline::XYToPosition(double X, double Y) const
{
    // -1 when the point is over no position entry.
    return StripEntryAt(X, Y, true, false, false);
}

int TKyrVexCustomGanttTimeline::XYToGroup(double X, double Y) const
{
    return StripEntryAt(X, Y, false, true, false);
}

int TKyrVexCustomGanttTimeline::XYToFullDay(double X, double Y) const
{
    return StripEntryAt(X, Y, false, false, true);
}
