// Mouse and keyboard input of the timeline: the press, drag and release state
// machine (item moves and sizes, cell range selection, panning with a kinetic
// glide, deleting, clicks), hover with its cursors and events, double clicks,
// the navigation buttons, and the keys that nudge items, move the cell
// selection or scroll the grid.
#include "timeline/gantttimeline.h"

#include <QKeyEvent>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A press turns into panning only once the pointer has left this square around it.
constexpr double PanThreshold = 3;

// Negative coordinates mark no cell, for example a pointer outside the grid, so every selection,
// range or step on cells checks this first.
bool IsValidCell(const TKyrVexGanttTimelineCell& ACell)
{
    return ACell.Col >= 0 && ACell.Row >= 0;
}

// Unlike QRectF::contains, the right and bottom edges are excluded, so two buttons sharing an edge
// never both match the same point.
bool ContainsHalfOpen(const QRectF& ARect, double X, double Y)
{
    return X >= ARect.left() && X < ARect.right() && Y >= ARect.top() && Y < ARect.bottom();
}

// Relies on the four arrow key codes being consecutive, from left through up and right to down.
bool IsArrowKey(quint16 AKey)
{
    return AKey >= VK_LEFT && AKey <= VK_DOWN;
}

// The keys that move the cell selection, or scroll the grid with Ctrl in grid mode, when no item
// is active.
bool IsCellSelectionKey(quint16 AKey)
{
    return IsArrowKey(AKey) || AKey == VK_PRIOR || AKey == VK_NEXT || AKey == VK_HOME || AKey == VK_END;
}

} // namespace

// An empty function puts the elapsed timer back as the time source.
void TKyrVexCustomGanttTimeline::SetInputClock(std::function<qint64()> AMilliseconds)
{
    FInputClock = std::move(AMilliseconds);
}

qint64 TKyrVexCustomGanttTimeline::InputMilliseconds() const
{
    // Press and release times come from here; their difference is the flick duration that
    // StartKineticScroll hands to the glide.
    return FInputClock ? FInputClock() : FInputElapsed.elapsed();
}

// ---- press ------------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState, float X, float Y)
{
    // A right press only serves the popup: the hint is hidden, and the item under the pointer, or
    // null, is kept in FPopupItem; on empty space nothing else happens.
    if (AButton == mbRight) {
        HideHintPopup();
        FPopupItem = XYToItem(X, Y);
        if (!FPopupItem)
            return;
        // The watch lets each handler remove the item: item.Item() is tested again after the
        // right-click handler before the menu is prepared or shown.
        TKyrVexGanttTimelineItemWatch item(*this, FPopupItem);
        if (OnItemRightClick)
            OnItemRightClick(this, item.Item());
        if (item.Item() && FItemPopupMenu) {
            if (OnItemPopupMenuPrepare)
                OnItemPopupMenuPrepare(this, item.Item(), FItemPopupMenu);
            // The menu is tested again because the prepare handler ran in between.
            if (FItemPopupMenu)
                FItemPopupMenu->popup(mapToGlobal(QPointF(X, Y).toPoint()));
        }
        return;
    }
    if (AButton != mbLeft)
        return;
    bool top = false;
    TKyrVexGanttTimelinePositionsNavigationButton button = pnbPrevious;
    // A press on a navigation button captures the pointer: moves are ignored while FButtonDown is
    // set, and HandleMouseUp decides whether the button fires.
    if (NavigationButtonAt(X, Y, top, button)) {
        FButtonDown = true;
        FDownButtonTop = top;
        FDownButton = button;
        SetNavigationButtonState(top, button, pnbsDown);
        return;
    }
    // The press that completes a double click is not a drag.
    if (FDblClicked)
        return;
    // Cleared so that the next key press is not swallowed as the key that closed an inplace
    // editor.
    FInplaceEditorClosed = false;
    if (CanFocus())
        setFocus(Qt::MouseFocusReason);
    // Taking the focus has accepted a memo already; any other editor is accepted here.
    CloseInplaceEditor(false);

    // PressPiece also sets FDownItem. The armed operations depend on where on the piece the press
    // fell; the anchor is taken from the item body first, and otherwise from its title, which
    // FDownAnchorInTitle records.
    if (const TKyrVexGanttTimelineCacheItem* piece = PressPiece(X, Y)) {
        FArmed = ArmedOperationsAt(*piece, X, Y);
        FDownAnchor = XYToItemAnchor(X, Y);
        FDownAnchorInTitle = FDownAnchor.isEmpty();
        if (FDownAnchorInTitle)
            FDownAnchor = XYToItemTitleAnchor(X, Y);
    } else {
        FArmed = {};
        FDownAnchor.clear();
    }
    const TKyrVexGanttTimelineAreas areas = GetAreas();
    const QPointF point(X, Y);
    // Only a press on empty positions, group or full-day strips counts; it later restricts panning
    // and the glide to the positions axis.
    FDownOnPositions = !FDownItem
                       && (areas.PositionTop.contains(point) || areas.PositionBottom.contains(point)
                           || areas.GroupTop.contains(point) || areas.GroupBottom.contains(point)
                           || areas.FullDayTop.contains(point) || areas.FullDayBottom.contains(point));
    // FDownCell anchors selections, FRangeCell is the last cell a range selection reached, and
    // FSizeCell is the reference from which item moves measure their deltas.
    FDownCell = FRangeCell = FSizeCell = XYToCell(X, Y);
    SetIsMouseDown(true);
    FMouseUp = false;
    // Start time and scroll values are the base that panning accumulates into and the glide starts
    // from.
    FTimeStart = InputMilliseconds();
    FScrollHTo = HorizontalScrollBar()->value();
    FScrollVTo = VerticalScrollBar()->value();
    FDownX = FMouseX = X;
    FDownY = FMouseY = Y;
    // A press during a glide stops it and selects nothing on release.
    FDoubleSelection = !KineticScroll().IsAnimating();
    StopKineticScrolling();
    FRangeSelection = false;
    FScrolling = false;
    // With an operation armed the press is already a drag; otherwise the timer may later call
    // HandleLongPress.
    if (!FArmed.Any())
        FPressTimer.Start(!FInteraction.TouchScrolling());
}

// Sets FDownItem and FDownCacheItemIdx, the piece's index in the item's cache list, or -1 when no
// item is hit; a piece missing from that list yields the list's size.
const TKyrVexGanttTimelineCacheItem* TKyrVexCustomGanttTimeline::PressPiece(float X, float Y)
{
    const TKyrVexGanttTimelineCacheItem* piece = XYToCacheItem(X, Y);
    FDownItem = piece && piece->FItem ? piece->FItem : nullptr;
    FDownCacheItemIdx = -1;
    if (!FDownItem)
        return nullptr;
    const auto& pieces = FDownItem->FCacheList;
    FDownCacheItemIdx = static_cast<int>(std::find(pieces.begin(), pieces.end(), piece) - pieces.begin());
    return piece;
}

// Ignored after the release or once panning has begun. On an item it selects it and, for a movable
// item in the mobile move mode of a writable view, arms a move; on a valid empty cell it starts a
// one-cell range selection that DragOrPan then extends.
void TKyrVexCustomGanttTimeline::HandleLongPress()
{
    if (!IsMouseDown() || FScrolling)
        return;
    FPressTimer.Stop();
    if (FDownItem) {
        if (FDownItem->Movable() && !FInteraction.IsDesktopMove() && !ReadOnly())
            FArmed.Move = true;
        SetDrawItemHelpers(true);
        UserSelectItem(FDownItem, false);
        return;
    }
    if (!IsValidCell(FDownCell))
        return;
    FRangeSelection = true;
    SelectCells(FDownCell, FDownCell);
    RaiseSelectionEvents(false);
}

// ---- drag and hover -------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::HandleMouseMove(TKyrVexShiftState, float X, float Y)
{
    // The first move after a double click only drops the double-click state and any armed
    // operations.
    if (FDblClicked) {
        FDblClicked = false;
        ClearPendingOperations();
        return;
    }
    if (FButtonDown)
        return;
    if (!IsMouseDown()) {
        UpdateHover(X, Y);
        return;
    }
    // Only a pressed item with a size or move armed is dragged; everything else is range selection
    // or panning.
    if ((FArmed.SizeStart || FArmed.SizeEnd || FArmed.Move) && FDownItem)
        DragItem(X, Y);
    else
        DragOrPan(X, Y);
    // The previous pointer position, which the next pan step measures its delta from.
    FMouseX = X;
    FMouseY = Y;
}

// Rows run along time and columns across positions; the end row is exclusive, as the +1 on the
// pointer's row shows.
void TKyrVexCustomGanttTimeline::DragItem(float X, float Y)
{
    SetDrawItemHelpers(true);
    const TKyrVexGanttTimelineCell c = XYToCell(X, Y);
    if (!IsValidCell(c))
        return;
    TKyrVexGanttTimelineItem* item = FDownItem;
    const TKyrVexGanttTimelineCell S = ItemToStartCell(item);
    const TKyrVexGanttTimelineCell E = ItemToEndCell(item);
    TKyrVexGanttTimelineCell newStart = S;
    TKyrVexGanttTimelineCell newEnd = E;
    TKyrVexGanttTimelineItemOperation operation = pioMove;
    if (FArmed.SizeStart) {
        operation = pioSizeStart;
        // The item keeps at least one column before its end.
        if ((S.Row >= E.Row && E.Col - c.Col >= 1) || (S.Row < E.Row && E.Col - c.Col >= 0))
            newStart.Col = c.Col;
        newStart.Row = newStart.Col == E.Col ? std::min(E.Row - 1, c.Row) : c.Row;
    } else if (FArmed.SizeEnd) {
        operation = pioSizeEnd;
        // Mirror of the start rule: example S = {2,5}, E = {2,8}, pointer {2,3} gives newEnd.Row =
        // max(6, 4) = 6, so one slot stays.
        if ((E.Row <= S.Row && c.Col - S.Col >= 1) || (E.Row > S.Row && c.Col - S.Col >= 0))
            newEnd.Col = c.Col;
        newEnd.Row = newEnd.Col == S.Col ? std::max(S.Row + 1, c.Row + 1) : c.Row + 1;
    } else {
        // Deltas are measured from FSizeCell, which follows each accepted step, so every move
        // applies only the distance since the last one.
        const int dCol = c.Col - FSizeCell.Col;
        const int dRow = c.Row - FSizeCell.Row;
        newStart = {S.Col + dCol, S.Row + dRow};
        newEnd = {E.Col + dCol, E.Row + dRow};
        // Past either end of the axis the item keeps its slots and may still change position.
        if (newStart.Row < 0 || newEnd.Row > RowCount()) {
            newStart.Row = S.Row;
            newEnd.Row = E.Row;
        }
        if (newStart.Col < 0 || newEnd.Col > ColumnCount() - 1) {
            newStart.Col = S.Col;
            newEnd.Col = E.Col;
        }
    }
    // FSizeCell advances only when the change was applied, so a refused step is retried from the
    // same reference on the next move.
    if (MoveItemToCells(item, S, operation, newEnd, newStart, E))
        FSizeCell = c;
}

void TKyrVexCustomGanttTimeline::DragOrPan(float X, float Y)
{
    // True while the pointer stays within 3 pixels of the press on both axes.
    const bool nearPress = std::abs(X - FDownX) <= PanThreshold && std::abs(Y - FDownY) <= PanThreshold;
    // No panning within the threshold before panning began, during a range selection, or when
    // touch scrolling is off.
    if ((!FScrolling && nearPress) || FRangeSelection || !FInteraction.TouchScrolling()) {
        const TKyrVexGanttTimelineCell c = XYToCell(X, Y);
        // The range spans the pointer's column from the press row to the pointer's row; events
        // fire only when the pointer reaches a new cell.
        if (FRangeSelection && IsValidCell(c) && IsValidCell(FDownCell) && c != FRangeCell) {
            SelectCells({c.Col, FDownCell.Row}, c);
            RaiseSelectionEvents(false);
        }
        if (FRangeSelection)
            FRangeCell = c;
        return;
    }
    if (X == FMouseX && Y == FMouseY)
        return;
    // From here the press is a pan: the long press is cancelled and the release selects nothing.
    FScrolling = true;
    FPressTimer.Stop();
    FDoubleSelection = false;
    // The content follows the pointer; cell scrolling moves a tenth of a cell per pixel.
    const double factor = ScrollMode() == smPixelScrolling ? 1 : 0.1;
    const bool horizontal = IsTimeAxisHorizontal();
    // After a press on a positions strip only the positions axis moves: the vertical bar when time
    // runs horizontally, the horizontal bar otherwise.
    if (!FDownOnPositions || !horizontal)
        FScrollHTo = std::clamp(FScrollHTo - (X - FMouseX) * factor, 0.0,
                                static_cast<double>(HorizontalScrollBar()->maximum()));
    if (!FDownOnPositions || horizontal)
        FScrollVTo = std::clamp(FScrollVTo - (Y - FMouseY) * factor, 0.0,
                                static_cast<double>(VerticalScrollBar()->maximum()));
    ScrollTo(FScrollVTo, FScrollHTo);
}

void TKyrVexCustomGanttTimeline::UpdateHover(float X, float Y)
{
    const TKyrVexGanttTimelineCacheItem* piece = XYToCacheItem(X, Y);
    const Qt::CursorShape shape = CursorFor(piece, X, Y);
    // The cursor is set only when its shape changes.
    if (cursor().shape() != shape)
        setCursor(shape);
    SetHoverItem(piece ? piece->FItem : nullptr);
    // The hover event may have removed the item; the hover reference knows.
    UpdateHint(X, Y, FHoverItem);
    SetHoverCell(XYToCell(X, Y));
    // Only when some navigation button is shown: all states are reset, then the one under the
    // pointer, if any, gets the hover look.
    if (FNavigationButtons[0] | FNavigationButtons[1]) {
        bool top = false;
        TKyrVexGanttTimelinePositionsNavigationButton button = pnbPrevious;
        const bool over = NavigationButtonAt(X, Y, top, button);
        ResetNavigationButtonStates();
        if (over)
            SetNavigationButtonState(top, button, pnbsHover);
    }
}

Qt::CursorShape TKyrVexCustomGanttTimeline::CursorFor(const TKyrVexGanttTimelineCacheItem* APiece, float X, float Y)
{
    // Off items, the hand cursor marks a position or group anchor under the pointer.
    if (!APiece)
        return XYToPositionAnchor(X, Y).isEmpty() && XYToGroupAnchor(X, Y).isEmpty() ? Qt::ArrowCursor
                                                                                     : Qt::PointingHandCursor;
    // Precedence: delete, then either size edge, then move, then an anchor in the body or title.
    const TKyrVexGanttTimelineArmedOperations armed = ArmedOperationsAt(*APiece, X, Y);
    if (armed.Delete)
        return Qt::PointingHandCursor;
    if (armed.SizeStart || armed.SizeEnd)
        return IsTimeAxisHorizontal() ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    if (armed.Move)
        return Qt::SizeAllCursor;
    if (!XYToItemAnchor(X, Y).isEmpty() || !XYToItemTitleAnchor(X, Y).isEmpty())
        return Qt::PointingHandCursor;
    return Qt::ArrowCursor;
}

void TKyrVexCustomGanttTimeline::SetHoverItem(TKyrVexGanttTimelineItem* AItem)
{
    // The hover event fires only on a change, so repeated moves over one item stay silent.
    if (FHoverItem == AItem)
        return;
    FHoverItem = AItem;
    if (OnHoverItemChanged)
        OnHoverItemChanged(this, AItem);
}

void TKyrVexCustomGanttTimeline::SetHoverCell(const TKyrVexGanttTimelineCell& ACell)
{
    // As with the hover item, the event fires only when the cell changes.
    if (FHoverCell == ACell)
        return;
    FHoverCell = ACell;
    if (OnHoverCellChanged)
        OnHoverCellChanged(this, ACell);
}

void TKyrVexCustomGanttTimeline::HandleMouseLeave()
{
    HideHintPopup();
    SetHoverItem(nullptr);
    SetHoverCell({});
    // While a navigation button is held its pressed look is kept; the release resets it.
    if (!FButtonDown)
        ResetNavigationButtonStates();
    unsetCursor();
}

// ---- navigation buttons -----------------------------------------------------------------

bool TKyrVexCustomGanttTimeline::NavigationButtonAt(double X, double Y, bool& ATop,
                                                    TKyrVexGanttTimelinePositionsNavigationButton& AButton) const
{
    // With both button sets empty nothing can be hit.
    if (!(FNavigationButtons[0] | FNavigationButtons[1]))
        return false;
    const TKyrVexGanttTimelineAreas areas = GetAreas();
    // The top strip is searched before the bottom one and Previous before Next; the outputs are
    // written only on a hit.
    for (const bool top : {true, false})
        for (const TKyrVexGanttTimelinePositionsNavigationButton button : {pnbPrevious, pnbNext})
            if (ContainsHalfOpen(NavigationButtonRect(areas, top, button), X, Y)) {
                ATop = top;
                AButton = button;
                return true;
            }
    return false;
}

void TKyrVexCustomGanttTimeline::ResetNavigationButtonStates()
{
    for (const bool top : {true, false})
        for (const TKyrVexGanttTimelinePositionsNavigationButton button : {pnbPrevious, pnbNext})
            SetNavigationButtonState(top, button, pnbsNormal);
}

// ---- release --------------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::HandleMouseUp(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y)
{
    if (AButton != mbLeft)
        return;
    // Pending after-events of the drag are raised before the release is handled further.
    RaisePendingAfterEvents(TCallSource::Mouse);
    if (FButtonDown) {
        FButtonDown = false;
        bool top = false;
        TKyrVexGanttTimelinePositionsNavigationButton button = pnbPrevious;
        // As with any button, releasing it elsewhere cancels.
        const bool onPressed = NavigationButtonAt(X, Y, top, button) && top == FDownButtonTop && button == FDownButton;
        ResetNavigationButtonStates();
        if (onPressed && button == pnbPrevious)
            NavigateToPreviousDateTime();
        else if (onPressed)
            NavigateToNextDateTime();
        return;
    }
    // The press that completed a double click never set the mouse down, so its release lands here
    // and ends the double-click state.
    if (!IsMouseDown()) {
        FDblClicked = false;
        return;
    }
    FinishPress(AShift, X, Y);
}

void TKyrVexCustomGanttTimeline::FinishPress(TKyrVexShiftState AShift, float X, float Y)
{
    SetIsMouseDown(false);
    FMouseUp = true;
    FScrolling = false;
    FPressTimer.Stop();
    FTimeStop = InputMilliseconds();
    // Copied because ClearPendingOperations resets FArmed at the end, after handlers that may act
    // on it.
    const TKyrVexGanttTimelineArmedOperations armed = FArmed;
    TKyrVexGanttTimelineItemWatch down(*this, FDownItem);
    // A touch delete takes the place of the anchor click.
    if (armed.Delete && down.Item())
        DeleteItem(down.Item(), pidmTouch);
    else
        RaiseAnchorClick(down.Item());
    // Selection happens only when nothing was armed and either no pan took place or touch
    // scrolling is off; Ctrl adds to the selection only with MultiSelect on.
    if (!armed.Any() && (FDoubleSelection || !FInteraction.TouchScrolling())) {
        if (down.Item()) {
            // Taken before selecting, since the selection may make this item the active one.
            const bool wasActive = down.Item() == FActiveItem;
            UserSelectItem(down.Item(), FInteraction.MultiSelect() && (AShift & ssCtrl));
            const TKyrVexGanttTimelineMouseEditMode editMode = FInteraction.MouseEditMode();
            if (down.Item() && !ReadOnly()
                && (editMode == pmemSingleClick || (editMode == pmemSingleClickOnSelectedItem && wasActive)))
                EditItem(down.Item());
        } else if (IsValidCell(FDownCell)) {
            // A range selection has already been selected during the drag; otherwise Shift extends
            // from the existing start cell.
            if (!FRangeSelection) {
                const bool extend = (AShift & ssShift) && IsValidCell(FCellSelection.StartCell);
                SelectCells(extend ? FCellSelection.StartCell : FDownCell, FDownCell);
            }
            RaiseSelectionEvents(true);
            if (!ReadOnly() && FInteraction.MouseInsertMode() != pmimNone)
                InsertItemAtSelection(FInteraction.MouseInsertMode() == pmimDialogAfterSelection);
        }
    } else if (!armed.Any()) {
        StartKineticScroll(X, Y);
    }
    RaiseClickEvents(X, Y, false);
    // The after-change event fires only when an operation was armed and the item still exists.
    if (armed.Any() && down.Item() && OnAfterItemChanged)
        OnAfterItemChanged(this, down.Item());
    ClearPendingOperations();
}

void TKyrVexCustomGanttTimeline::StartKineticScroll(float X, float Y)
{
    using TAxis = TKyrVexGanttTimelineKineticScroll::TAxis;
    // Each axis gets its current target, the distance dragged since the press and its scroll bar's
    // maximum.
    TAxis h{FScrollHTo, X - FDownX, static_cast<double>(HorizontalScrollBar()->maximum())};
    TAxis v{FScrollVTo, Y - FDownY, static_cast<double>(VerticalScrollBar()->maximum())};
    // A flick on a positions strip glides along the positions only.
    if (FDownOnPositions)
        (IsTimeAxisHorizontal() ? h : v).Distance = 0;
    KineticScroll().Start(h, v, FTimeStop - FTimeStart, ScrollMode() == smPixelScrolling ? 1 : 0.1);
}

// Also stops drawing the item helpers.
void TKyrVexCustomGanttTimeline::ClearPendingOperations()
{
    FArmed = {};
    FDownCacheItemIdx = -1;
    SetDrawItemHelpers(false);
}

void TKyrVexCustomGanttTimeline::RaiseClickEvents(double X, double Y, bool ADouble)
{
    // On a single click a strip anchor consumes the click; double clicks skip anchors.
    if (!ADouble && RaiseStripAnchorClick(X, Y))
        return;
    TKyrVexGanttTimelineCacheItemKind kind = ikCell;
    // Only the first match raises its event: positions, then groups, then full-day entries, then
    // the item under the pointer.
    if (const int position = StripEntryAt(X, Y, true, false, false, &kind); position >= 0) {
        if (const auto& event = ADouble ? OnPositionDblClick : OnPositionClick)
            event(this, position, kind);
    } else if (const int group = StripEntryAt(X, Y, false, true, false, &kind); group >= 0) {
        if (const auto& event = ADouble ? OnGroupDblClick : OnGroupClick)
            event(this, group, kind);
    } else if (const int fullDay = StripEntryAt(X, Y, false, false, true, &kind); fullDay >= 0) {
        if (const auto& event = ADouble ? OnFullDayDblClick : OnFullDayClick)
            event(this, fullDay, kind);
    } else if (TKyrVexGanttTimelineItem* item = XYToItem(X, Y)) {
        if (const auto& event = ADouble ? OnItemDblClick : OnItemClick)
            event(this, item);
    }
}

// ---- double click ---------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::HandleDblClick(float X, float Y)
{
    // The flag makes the completing press and the first move afterwards be ignored.
    FDblClicked = true;
    FPressTimer.Stop();
    // PressPiece refreshes FDownItem; only an enabled item in double-click edit mode of a writable
    // view is edited.
    if (PressPiece(X, Y) && FDownItem->Enabled() && FInteraction.MouseEditMode() == pmemDoubleClick && !ReadOnly())
        EditItem(FDownItem);
    RaiseClickEvents(X, Y, true);
}

// ---- keys -------------------------------------------------------------------------------

bool TKyrVexCustomGanttTimeline::IsEditorKey(QKeyEvent* AEvent) const
{
    // With the focus in an editor, its keys come up here when it leaves them: they are its own.
    if (!IsEditing() || hasFocus())
        return false;
    // An ignored key event goes on to the parent, and the caller skips its own handling.
    AEvent->ignore();
    return true;
}

void TKyrVexCustomGanttTimeline::keyPressEvent(QKeyEvent* AEvent)
{
    if (!IsEditorKey(AEvent))
        TKyrVexGanttTimelineData::keyPressEvent(AEvent);
}

void TKyrVexCustomGanttTimeline::keyReleaseEvent(QKeyEvent* AEvent)
{
    if (IsEditorKey(AEvent))
        return;
    // Auto-repeated releases are accepted and never reach the base handler.
    if (AEvent->isAutoRepeat()) {
        AEvent->accept();
        return;
    }
    TKyrVexGanttTimelineData::keyReleaseEvent(AEvent);
}

// Example: with time running horizontally, Right gives dRow = +1, the next time slot, and Down
// gives dCol = +1, the next position.
void TKyrVexCustomGanttTimeline::KeyDelta(quint16 AKey, int& ADeltaCol, int& ADeltaRow) const
{
    ADeltaCol = ADeltaRow = 0;
    const int step = AKey == VK_LEFT || AKey == VK_UP ? -1 : 1;
    const bool horizontalKey = AKey == VK_LEFT || AKey == VK_RIGHT;
    // Along time for the keys that point along the time axis, across the positions otherwise.
    if (horizontalKey == IsTimeAxisHorizontal())
        ADeltaRow = step;
    else
        ADeltaCol = step;
}

void TKyrVexCustomGanttTimeline::HandleKeyDown(quint16& AKey, TKyrVexShiftState AShift)
{
    // The key that closed an inplace editor is the editor's, until its release.
    if (FInplaceEditorClosed)
        return;
    // A held modifier shows the item helpers; HandleKeyUp hides them once neither modifier
    // remains.
    if (AShift & (ssShift | ssCtrl))
        SetDrawItemHelpers(true);
    if (FActiveItem && IsArrowKey(AKey)) {
        KeyMoveOrSizeItem(AKey, AShift);
        // Setting AKey to 0 marks each handled key as consumed.
        AKey = 0;
    } else if (AKey == VK_DELETE && FInteraction.KeyboardDelete() && !ReadOnly()) {
        // The selected items are captured as watches before any deletion, so the loop never walks
        // FSelectedItems while deleting, and an item already gone is skipped.
        std::vector<std::unique_ptr<TKyrVexGanttTimelineItemWatch>> selected;
        for (TKyrVexGanttTimelineItem* item : FSelectedItems)
            selected.push_back(std::make_unique<TKyrVexGanttTimelineItemWatch>(*this, item));
        for (const auto& watch : selected)
            if (watch->Item())
                DeleteItem(watch->Item(), pidmKeyboard);
        AKey = 0;
    } else if (!FActiveItem && IsCellSelectionKey(AKey)) {
        if (FInteraction.KeyboardMode() == pkmGrid && (AShift & ssCtrl))
            KeyScrollGrid(AKey);
        else
            KeyMoveCellSelection(AKey, AShift);
        AKey = 0;
    } else if (AKey == VK_INSERT && !ReadOnly() && FInteraction.KeyboardInsertMode() == pkimSelection) {
        InsertItemAtSelection(false);
        AKey = 0;
    }
}

void TKyrVexCustomGanttTimeline::HandleKeyUp(quint16& AKey, TKyrVexShiftState AShift)
{
    if (FInplaceEditorClosed) {
        FInplaceEditorClosed = false;
        return;
    }
    if (AKey == VK_SHIFT || AKey == VK_CONTROL) {
        // The released key's own flag is removed first, since AShift may still carry it.
        const TKyrVexShiftState remaining = AShift & ~TKyrVexShiftState(AKey == VK_SHIFT ? ssShift : ssCtrl);
        if (!(remaining & (ssShift | ssCtrl)))
            SetDrawItemHelpers(false);
    }
    // A keyboard change pending its after-events ends on the key's release, and nothing else is
    // done.
    if (FCallAfterKeyboardEvent) {
        FinishKeyboardOperation();
        return;
    }
    // The key release that follows the editing dialog's close is skipped once.
    if (FEditorDialogClosed) {
        FEditorDialogClosed = false;
        return;
    }
    if (FActiveItem && FInteraction.KeyboardEdit() && !ReadOnly()
        && (AKey == VK_RETURN || AKey == VK_SPACE || AKey == VK_F2)) {
        EditItem(FActiveItem);
        return;
    }
    if (AKey == VK_INSERT && !ReadOnly() && FInteraction.KeyboardInsertMode() == pkimSelectionDialog) {
        InsertItemAtSelection(true);
        return;
    }
    // Selection events with their final flag come on the release, except for Ctrl scrolling in
    // grid mode.
    if (!FActiveItem && IsCellSelectionKey(AKey)
        && !(FInteraction.KeyboardMode() == pkmGrid && (AShift & ssCtrl)))
        RaiseSelectionEvents(true);
}

void TKyrVexCustomGanttTimeline::FinishKeyboardOperation()
{
    // Watched before the pending events run, since they may remove the item.
    TKyrVexGanttTimelineItemWatch item(*this, FCallItem);
    RaisePendingAfterEvents(TCallSource::Keyboard);
    if (item.Item() && OnAfterItemChanged)
        OnAfterItemChanged(this, item.Item());
}

void TKyrVexCustomGanttTimeline::focusOutEvent(QFocusEvent* AEvent)
{
    TKyrVexGanttTimelineData::focusOutEvent(AEvent);
    // The key's release goes to whoever has the focus now: the change ends here.
    if (FCallAfterKeyboardEvent)
        FinishKeyboardOperation();
    SetDrawItemHelpers(false);
}

void TKyrVexCustomGanttTimeline::KeyMoveOrSizeItem(quint16 AKey, TKyrVexShiftState AShift)
{
    TKyrVexGanttTimelineItem* item = FActiveItem;
    // Full-day items are never moved or sized by keys.
    if (ReadOnly() || IsFullDayItem(item))
        return;
    int dCol = 0;
    int dRow = 0;
    KeyDelta(AKey, dCol, dRow);
    const TKyrVexGanttTimelineCell S = ItemToStartCell(item);
    const TKyrVexGanttTimelineCell E = ItemToEndCell(item);
    TKyrVexGanttTimelineCell newStart = S;
    TKyrVexGanttTimelineCell newEnd = E;
    TKyrVexGanttTimelineItemOperation operation = pioMove;
    // Without Shift the item moves one step; Shift sizes, with Ctrl the start edge and without it
    // the end edge.
    if (!(AShift & ssShift)) {
        // Not past the first slot or position, nor beyond the last.
        if ((dRow < 0 && S.Row <= 0) || (dRow > 0 && E.Row >= RowCount()) || (dCol < 0 && S.Col <= 0)
            || (dCol > 0 && E.Col >= ColumnCount() - 1))
            return;
        newStart = {S.Col + dCol, S.Row + dRow};
        newEnd = {E.Col + dCol, E.Row + dRow};
    } else if (dRow == 0) {
        return; // sizing runs along time only
    } else if (AShift & ssCtrl) {
        operation = pioSizeStart;
        newStart.Row = S.Row + dRow;
        // Example: S = {1,4}, E = {1,5}: Shift+Ctrl+Down gives newStart.Row = 5, equal to the end
        // in the same column, so nothing changes.
        if (newStart.Row < 0 || (newStart.Col == E.Col && newStart.Row >= E.Row))
            return;
    } else {
        operation = pioSizeEnd;
        newEnd.Row = E.Row + dRow;
        if (newEnd.Row > RowCount() || (newEnd.Col == S.Col && newEnd.Row <= S.Row))
            return;
    }
    TKyrVexGanttTimelineItemWatch watch(*this, item);
    // A refused change or a removed item ends here without scrolling.
    if (!ApplyItemCells(item, S, operation, newEnd, newStart, E, TCallSource::Keyboard) || !watch.Item())
        return;
    // The start is shown after sizing the start or moving earlier; otherwise the last slot, since
    // the end row is exclusive.
    const bool showStart = operation == pioSizeStart || (operation == pioMove && (dRow < 0 || dCol < 0));
    const TKyrVexGanttTimelineCell end = ItemToEndCell(item);
    Navigate(showStart ? ItemToStartCell(item) : TKyrVexGanttTimelineCell{end.Col, end.Row - 1});
}

TKyrVexGanttTimelineCell TKyrVexCustomGanttTimeline::StepCell(TKyrVexGanttTimelineCell ACell, int ADeltaCol,
                                                             int ADeltaRow) const
{
    // Each step is clamped to the grid.
    const auto step = [this](TKyrVexGanttTimelineCell c, int dc, int dr) {
        return TKyrVexGanttTimelineCell{std::clamp(c.Col + dc, 0, ColumnCount() - 1),
                                        std::clamp(c.Row + dr, 0, RowCount() - 1)};
    };
    TKyrVexGanttTimelineCell next = step(ACell, ADeltaCol, ADeltaRow);
    // Disabled cells are stepped over; at the edge of the grid the direction turns.
    for (int guard = RowCount() + ColumnCount(); IsCellDisabled(next) && guard > 0; --guard) {
        TKyrVexGanttTimelineCell again = step(next, ADeltaCol, ADeltaRow);
        if (again == next) {
            ADeltaCol = -ADeltaCol;
            ADeltaRow = -ADeltaRow;
            again = step(next, ADeltaCol, ADeltaRow);
        }
        next = again;
    }
    // When every tried cell was disabled the selection stays on the original cell.
    return IsCellDisabled(next) ? ACell : next;
}

void TKyrVexCustomGanttTimeline::KeyMoveCellSelection(quint16 AKey, TKyrVexShiftState AShift)
{
    // An empty grid has no cell to select.
    if (RowCount() == 0 || ColumnCount() == 0)
        return;
    const TKyrVexGanttTimelineSelection selection = FCellSelection;
    if (!IsValidCell(selection.StartCell)) {
        // Without a selection the first visible cell is selected, clamped to 0, and no move is
        // made.
        const TKyrVexGanttTimelineCell first{std::max(0, StartCol()), std::max(0, StartRow())};
        SelectCells(first, first);
        RaiseSelectionEvents(false);
        return;
    }
    if (IsCellDisabled(selection.StartCell) || IsCellDisabled(selection.EndCell))
        return;
    // Shift moves the end cell and keeps the start; otherwise the whole selection collapses onto
    // the new cell.
    const bool extend = AShift & ssShift;
    const TKyrVexGanttTimelineCell from = extend ? selection.EndCell : selection.StartCell;
    int dCol = 0;
    int dRow = 0;
    const bool horizontal = IsTimeAxisHorizontal();
    if (IsArrowKey(AKey)) {
        KeyDelta(AKey, dCol, dRow);
    } else if (AKey == VK_PRIOR || AKey == VK_NEXT) {
        // A page along the vertical screen axis.
        const int sign = AKey == VK_PRIOR ? -1 : 1;
        if (horizontal)
            dCol = sign * std::max(1, GetColumnViewPortSize() > 0 ? GetColumnViewPortSize() : ColumnCount());
        else
            dRow = sign * std::max(1, GetRowViewPortSize() > 0 ? GetRowViewPortSize() : RowCount());
    } else {
        // Home and End jump to the first or last time slot in the current column.
        dRow = (AKey == VK_HOME ? 0 : RowCount() - 1) - from.Row;
    }
    const TKyrVexGanttTimelineCell to = StepCell(from, dCol, dRow);
    SelectCells(extend ? selection.StartCell : to, to);
    RaiseSelectionEvents(false);
}

void TKyrVexCustomGanttTimeline::KeyScrollGrid(quint16 AKey)
{
    if (RowCount() == 0 || ColumnCount() == 0)
        return;
    const bool horizontal = IsTimeAxisHorizontal();
    if (AKey == VK_PRIOR || AKey == VK_NEXT) {
        // The page keys move the positions axis by one page step; ScrollTo takes the vertical
        // value first.
        QScrollBar* positions = horizontal ? VerticalScrollBar() : HorizontalScrollBar();
        const double value = positions->value() + (AKey == VK_PRIOR ? -1 : 1) * positions->pageStep();
        if (horizontal)
            ScrollTo(value, HorizontalScrollBar()->value());
        else
            ScrollTo(VerticalScrollBar()->value(), value);
    } else if (AKey == VK_HOME) {
        Navigate({0, 0}, true);
    } else if (AKey == VK_END) {
        Navigate({ColumnCount() - 1, RowCount() - 1});
    } else {
        int dCol = 0;
        int dRow = 0;
        KeyDelta(AKey, dCol, dRow);
        // The arrows step one cell from the first visible cell, clamped to the grid.
        const TKyrVexGanttTimelineCell first{std::max(0, StartCol()), std::max(0, StartRow())};
        Navigate({std::clamp(first.Col + dCol, 0, ColumnCount() - 1), std::clamp(first.Row + dRow, 0, RowCount() - 1)},
                 true, dCol == 0, dRow == 0);
    }
}
