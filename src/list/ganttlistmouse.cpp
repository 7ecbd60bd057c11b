// The pointer: a press records what lies under it; moves size a column by its
// header edge, hover rows (enter and leave events, cursor) or drag-scroll; the
// release toggles what the press hit, flings after a quick drag, or clicks a row.
// A double click toggles (or edits) first and then runs its press, which records
// only hits, so its release does nothing.

#include "list/ganttlist.h"

#include <cmath>
#include <utility>

namespace {
// A drag shorter than this is still a click.
constexpr double DragThreshold = 3;
} // namespace

// Scales drag distance into scroll distance: in node scrolling mode a 50 pixel drag scrolls by 5,
// otherwise by 50.
double TKyrVexCustomGanttList::ScrollFactor() const
{
    return FScrollMode == TKyrVexGanttListScrollMode::smNodeScrolling ? 0.1 : 1;
}

// Needs FDownNode set. The parts of the row under the press are kept, so the release acts on what
// the press hit rather than on what lies under the release.
void TKyrVexCustomGanttList::RecordPressHits(float x, float y)
{
    VirtualNode& node = *FDownNode;
    FDoNodeExpand = XYToNodeExpand(node, x, y);
    FDoNodeCheck = XYToNodeCheck(node, x, y);
    FDoNodeAnchor = XYToNodeAnchor(node, x, y);
    FDoNodeTitleAnchor = XYToNodeTitleAnchor(node, x, y);
    FDoNodeExtra = XYToNodeExtra(node, x, y);
    FDoNodeTitleExtra = XYToNodeTitleExtra(node, x, y);
}

// Each record goes back to its nothing-hit value: false, empty, or -1 for the columns.
void TKyrVexCustomGanttList::ClearPressRecords()
{
    FDoNodeExpand = FDoNodeExtra = FDoNodeTitleExtra = false;
    FDoNodeCheck = {};
    FDoNodeAnchor = {};
    FDoNodeTitleAnchor = {};
    FDownColumn = FDownColumnValue = FDownColumnFilter = FDownColumnExpand = -1;
}

// Right presses are ignored. A press that follows HandleDblClick neither closes the editor nor
// takes focus, and it leaves FIsMouseDown false, so its release does nothing. A press that starts
// a drag or reorder skips the rest.
void TKyrVexCustomGanttList::HandleMouseDown(TKyrVexMouseButton button, TKyrVexShiftState shift, float x, float y)
{
    if (button == mbRight)
        return;
    if (!FDblClicked)
        StopEditing(); // a press commits an open editor first (a double click's may have just opened it)
    if (!FDblClicked && CanFocus())
        setFocus(Qt::MouseFocusReason);
    ClearPressRecords();
    FDownNode = XYToNode(x, y);
    if (StartDragOrReorder(shift, x, y))
        return;
    if (FDownNode)
        RecordPressHits(x, y);
    // FColumnSize starts at the column's width, and each move adds its x offset to it.
    FSizeColumn = FInteraction.ColumnSizing() ? XYToColumnSize(x, y) : -1;
    if (FSizeColumn >= 0)
        FColumnSize = FGrid.Width(FSizeColumn);
    FDownColumn = XYToColumn(x, y, false);
    FDownColumnValue = XYToColumn(x, y, true);
    FDownColumnFilter = XYToColumnFilter(x, y);
    FDownColumnExpand = XYToColumnExpand(x, y);
    FIsMouseDown = !FDblClicked;
    FTimeStart = FTimeStop = Tick();
    // A press stops a running fling; it is then no plain click.
    FDoubleSelection = !FAnimateTimer.isActive();
    StopFling();
    FScrollVTo = GetVerticalScrollPosition();
    FScrollHTo = GetHorizontalScrollPosition();
    FDownX = FMouseX = FSizeX = x;
    FDownY = FMouseY = y;
    FScrolling = false;
    FDblClicked = false;
}

// Moves without a pressed button are ignored while a fling runs. Otherwise the first matching case
// wins: the reorder image, then column sizing, then hovering (no button held, or a press on an
// anchor), then drag scrolling if the press hit neither the expand glyph nor a check box.
void TKyrVexCustomGanttList::HandleMouseMove(TKyrVexShiftState, float x, float y)
{
    if (FAnimateTimer.isActive() && !FIsMouseDown)
        return;
    if (FReorderMode && FDragBitmap)
        MoveReorderImage(y);
    else if (FSizeColumn >= 0)
        SizeColumnTo(x);
    else if (!FIsMouseDown || !FDoNodeAnchor.AAnchor.isEmpty() || !FDoNodeTitleAnchor.AAnchor.isEmpty())
        Hover(x, y);
    else if (!FDoNodeExpand && !FDoNodeCheck.ANode)
        TouchScroll(x, y);
}

// Example: a column 100 wide dragged 120 pixels left gives a sum of -20 and a width of 0; dragging
// back 30 gives 10. A handler may change the width or veto it, and a veto still keeps the advanced
// sum.
void TKyrVexCustomGanttList::SizeColumnTo(float x)
{
    // The running sum is kept unclamped, so dragging back restores the width.
    const double previous = FColumnSize;
    FColumnSize += x - FSizeX;
    FSizeX = x;
    double width = std::max(0.0, FColumnSize);
    bool allow = true;
    Raise(OnBeforeSizeColumn, FSizeColumn, previous, width, allow);
    if (!allow)
        return;
    const int column = FSizeColumn;
    {
        // One refresh for the column's width, kept by the next column layout.
        const TKyrVexGanttListUpdateGuard update(*this);
        FGrid.SetWidth(column, width);
        Columns().Items(column)->SetWidth(width);
    }
    Raise(OnAfterSizeColumn, column, width);
    SaveScrollPosition();
    RefreshDisplay(TKyrVexGanttListRefresh::Structure);
    RestoreScrollPosition();
}

// The cursor becomes a pointing hand over a row anchor (only with URL detection on move) or over a
// column anchor, and a split arrow over a column edge off any row. It is an arrow elsewhere, and
// it is set only when the shape changes.
void TKyrVexCustomGanttList::Hover(float x, float y)
{
    VirtualNode* node = XYToNode(x, y);
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (node) {
        if (FInteraction.URLDetectionOnMouseMove()
            && (!XYToNodeAnchor(*node, x, y).AAnchor.isEmpty() || !XYToNodeTitleAnchor(*node, x, y).AAnchor.isEmpty()))
            shape = Qt::PointingHandCursor;
    } else if (FInteraction.ColumnSizing() && XYToColumnSize(x, y) >= 0) {
        shape = Qt::SplitHCursor;
    } else if (!XYToColumnAnchor(x, y).AAnchor.isEmpty()) {
        shape = Qt::PointingHandCursor;
    }
    if (cursor().shape() != shape)
        setCursor(shape);
    if (node == FPrevDSP)
        return;
    VirtualNode* previous = FPrevDSP;
    FPrevDSP = node;
    // A leave handler may rebuild the structure. The enter event is then skipped, so it is never
    // raised for a node from the old structure.
    const int generation = Structure().Generation();
    if (previous)
        Raise(OnNodeMouseLeave, *previous);
    if (node && !StructureChangedSince(generation))
        Raise(OnNodeMouseEnter, *node);
}

// FPrevDSP is cleared before the event is raised, so a handler already sees no hovered row.
void TKyrVexCustomGanttList::HandleMouseLeave()
{
    // The pointer left the list: the row it was over is no longer hovered.
    if (VirtualNode* previous = std::exchange(FPrevDSP, nullptr))
        Raise(OnNodeMouseLeave, *previous);
}

// Drags scroll only when touch scrolling is on and the pointer is off the header columns. Until
// scrolling begins, moves within 3 pixels of the press point are ignored.
void TKyrVexCustomGanttList::TouchScroll(float x, float y)
{
    if (!FInteraction.TouchScrolling() || XYToColumn(x, y, false) != -1)
        return;
    if (!FScrolling && std::abs(x - FMouseX) <= DragThreshold && std::abs(y - FMouseY) <= DragThreshold)
        return;
    // Any movement marks the press as a drag, so its release will fling rather than click a row.
    if (x != FDownX || y != FDownY) {
        FScrolling = true;
        FDoubleSelection = false;
    }
    // The content follows the pointer: with factor 1 at position 200, dragging from y 300 to 320
    // scrolls to 180. Vertical movement is applied only towards a side that has room, and
    // horizontal movement always.
    const double f = ScrollFactor();
    const double vertical = GetVerticalScrollPosition();
    const double horizontal = GetHorizontalScrollPosition() - (x - FDownX) * f;
    const bool canScrollUp = vertical > 0;
    const bool canScrollDown = vertical < VerticalScrollBar()->maximum();
    if ((canScrollUp && y > FDownY) || (canScrollDown && y < FDownY))
        Scroll(vertical - (y - FDownY) * f, horizontal);
    else
        Scroll(vertical, horizontal);
    // The origin moves to each handled point, so each move scrolls by its own offset.
    FDownX = x;
    FDownY = y;
}

// Column sizing ends on any release that is not a right release, even one whose press is not
// tracked. A header press opens the filter drop-down, or else it sorts and follows a header anchor
// unless the press sized a column. A press elsewhere ends a reorder or is released on its row.
void TKyrVexCustomGanttList::HandleMouseUp(TKyrVexMouseButton button, TKyrVexShiftState shift, float x, float y)
{
    if (button == mbRight)
        return;
    const int sizedColumn = std::exchange(FSizeColumn, -1);
    if (!FIsMouseDown)
        return;
    FIsMouseDown = false;
    FScrolling = false;
    if (FDownColumnFilter >= 0 || FDownColumnExpand >= 0) {
        // The header expand button acts on its own.
        if (FDownColumnFilter >= 0)
            ShowFilterDropDown(FDownColumnFilter);
    } else if (FDownColumn >= 0) {
        if (sizedColumn < 0) {
            SortByHeader(FDownColumn);
            const TKyrVexGanttListNodeAnchor anchor = XYToColumnAnchor(x, y);
            if (!anchor.AAnchor.isEmpty())
                Raise(OnColumnAnchorClick, anchor.AColumn, anchor.AAnchor);
        }
    } else if (!FinishReorder(x, y)) {
        ReleaseOnNode(shift, x, y);
    }
    ClearPressRecords();
}

void TKyrVexCustomGanttList::ReleaseOnNode(TKyrVexShiftState shift, float x, float y)
{
    // The part hits recorded at the press come first and are ignored in compact mode. The extra
    // areas do nothing here, a check box does nothing when read-only, and anchors are looked up
    // again at the release point.
    const bool hitPart = FDoNodeExpand || FDoNodeExtra || FDoNodeTitleExtra || FDoNodeCheck.ANode
                         || !FDoNodeAnchor.AAnchor.isEmpty() || !FDoNodeTitleAnchor.AAnchor.isEmpty();
    if (FDownNode && hitPart && !FCompactMode) {
        VirtualNode& node = *FDownNode;
        if (FDoNodeExpand) {
            ToggleWithEvents(node);
        } else if (FDoNodeExtra || FDoNodeTitleExtra) {
            // The extra areas belong to the application.
        } else if (FDoNodeCheck.ANode && !FInteraction.ReadOnly()) {
            ToggleCheckWithEvents(node, FDoNodeCheck.AColumn);
        } else {
            const int generation = Structure().Generation();
            const TKyrVexGanttListNodeAnchor anchor = XYToNodeAnchor(node, x, y);
            if (!anchor.AAnchor.isEmpty())
                Raise(OnNodeAnchorClick, node, anchor.AColumn, anchor.AAnchor);
            // If an anchor handler rebuilt the structure, the title anchor is not looked up.
            if (StructureChangedSince(generation))
                return;
            const TKyrVexGanttListNodeAnchor title = XYToNodeTitleAnchor(node, x, y);
            if (!title.AAnchor.isEmpty())
                Raise(OnNodeTitleAnchorClick, node, title.AColumn, title.AAnchor);
        }
    } else if (!FDoubleSelection && FInteraction.TouchScrolling()) {
        StartFling(x, y);
    } else if (FDownNode) {
        ClickNode(shift, x, y);
    }
}

// ---------------------------------------------------------------- fling

void TKyrVexCustomGanttList::StartFling(float x, float y)
{
    // Each axis is aimed from its drag since the press, the time from press to release, the scroll
    // position at the press, the bar's maximum and the scroll factor. When neither axis takes a
    // fling, the timer stays off.
    FTimeStop = Tick();
    const qint64 duration = FTimeStop - FTimeStart;
    const double f = ScrollFactor();
    StopFling();
    const bool vertical = TKyrVexGanttListFling::Aim(FFling.Vertical, y - FMouseY, duration, FScrollVTo,
                                                     VerticalScrollBar()->maximum(), f);
    const bool horizontal = TKyrVexGanttListFling::Aim(FFling.Horizontal, x - FMouseX, duration, FScrollHTo,
                                                       HorizontalScrollBar()->maximum(), f);
    if (!vertical && !horizontal)
        return;
    // The animation starts from where the drag left the list.
    FFling.Vertical.Position = GetVerticalScrollPosition();
    FFling.Horizontal.Position = GetHorizontalScrollPosition();
    FFling.Start(FTimeStop);
    FAnimateTimer.start();
}

void TKyrVexCustomGanttList::StopFling()
{
    FFling.Stop();
    FAnimateTimer.stop();
}

// The timer stops once the fling is over. Positions are rounded to whole values before scrolling.
void TKyrVexCustomGanttList::AnimationTick()
{
    if (!FFling.Running()) {
        FAnimateTimer.stop();
        return;
    }
    if (FFling.Advance(Tick(), FInteraction.AnimationFactor())) {
        // The positions are set by the fling itself; the bars must not stop it.
        Scroll(std::nearbyint(FFling.Vertical.Position), std::nearbyint(FFling.Horizontal.Position));
    }
    if (!FFling.Running())
        FAnimateTimer.stop();
}

// ---------------------------------------------------------------- click and double click

bool TKyrVexCustomGanttList::MayEdit(VirtualNode& node)
{
    return IsVirtualNodeEnabled(node)
           && (!IsVirtualNodeExtended(node) || (FInteraction.ExtendedSelectable() && FInteraction.ExtendedEditable()));
}

// Needs FDownNode set. wasFocused is taken before the selection changes, so the mode that edits on
// a single click of a selected node edits only when the row was focused before this click.
void TKyrVexCustomGanttList::ClickNode(TKyrVexShiftState shift, float x, float y)
{
    VirtualNode* down = FDownNode;
    const bool wasFocused = FocusedVirtualNode() == down;
    const int generation = Structure().Generation();
    if (IsVirtualNodeSelectable(*down)) {
        const TMultiSelectStyle style = FInteraction.MultiSelectStyle();
        const bool multi = FInteraction.MultiSelect();
        VirtualNode* focused = FocusedVirtualNode();
        if (shift.testFlag(ssShift) && style.testFlag(msShiftSelect) && focused) {
            const bool same = !(style.testFlag(msSiblingOnly) && focused->ParentNode != down->ParentNode);
            // Shift+click on the focused row is an empty range: nothing changes.
            if (focused != down)
                SelectRowRange(focused->Row, down->Row, same, FDownColumnValue, multi, true);
        } else {
            const bool ctrl = shift.testFlag(ssCtrl) && style.testFlag(msControlSelect);
            // Under the sibling-only style, clicking a row under a different parent from the
            // focused one clears a non-empty selection. A plain click otherwise removes the row
            // first, so the rule selects it again.
            if (style.testFlag(msSiblingOnly) && focused && focused->ParentNode != down->ParentNode && !Selection().Empty())
                Selection().Clear();
            else if (!ctrl)
                Selection().Remove(down); // so that the rule selects it again instead of toggling it off
            ApplySelectionRule(down, true, FDownColumnValue, ctrl && multi, true);
        }
        // Selection and focus handlers may rebuild the structure. The click then ends here, with
        // no editing and no repaint.
        if (StructureChangedSince(generation))
            return;
        FocusWithEvent(*down);
        if (StructureChangedSince(generation))
            return;
    }
    const TKyrVexGanttListMouseEditMode mode = FInteraction.MouseEditMode();
    const bool editClick = mode == TKyrVexGanttListMouseEditMode::tmemSingleClick
                           || (mode == TKyrVexGanttListMouseEditMode::tmemSingleClickOnSelectedNode && wasFocused);
    // Title anchors win over row anchors, and row anchors are looked for only on enabled rows.
    // Editing starts only in a column whose title is expanded.
    if (!FCompactMode && !FInteraction.ReadOnly() && editClick) {
        const TKyrVexGanttListNodeAnchor title = XYToNodeTitleAnchor(*down, x, y);
        const TKyrVexGanttListNodeAnchor anchor = IsVirtualNodeEnabled(*down) ? XYToNodeAnchor(*down, x, y) : TKyrVexGanttListNodeAnchor{};
        if (!title.AAnchor.isEmpty()) {
            Raise(OnNodeTitleAnchorClick, *down, title.AColumn, title.AAnchor);
        } else if (!anchor.AAnchor.isEmpty()) {
            Raise(OnNodeAnchorClick, *down, anchor.AColumn, anchor.AAnchor);
        } else if (MayEdit(*down)) {
            const int column = XYToNodeTextColumn(*down, x, y);
            if (column >= 0 && GetVirtualNodeTitleExpanded(*down, column))
                EditVirtualNode(*down, column);
        }
    }
    update();
}

// Sets FDblClicked for the press that follows. Off any row, a double click on a column edge
// auto-sizes that column. On a row, the expand glyph and the check box are left to the first
// click's release. Where double-click editing is allowed, editing wins over expand or collapse
// even when no text column is hit. Disabled rows get neither, but they still raise OnNodeDblClick
// unless a handler rebuilt the structure.
void TKyrVexCustomGanttList::HandleDblClick(float x, float y)
{
    FDblClicked = true;
    VirtualNode* node = XYToNode(x, y);
    if (!node) {
        if (FInteraction.ColumnAutoSizeOnDblClick()) {
            const int column = XYToColumnSize(x, y);
            if (column >= 0)
                AutoSizeColumn(column);
        }
    } else if (!XYToNodeExpand(*node, x, y) && !XYToNodeCheck(*node, x, y).ANode) {
        FDownNode = node;
        const int generation = Structure().Generation();
        if (IsVirtualNodeEnabled(*node)) {
            const bool editOnDblClick = FInteraction.MouseEditMode() == TKyrVexGanttListMouseEditMode::tmemDoubleClick;
            if (!FCompactMode && MayEdit(*node) && editOnDblClick && !FInteraction.ReadOnly()) {
                const int column = XYToNodeTextColumn(*node, x, y);
                if (column >= 0)
                    EditVirtualNode(*node, column);
            } else if (FInteraction.ExpandCollapseOnDblClick()) {
                ToggleWithEvents(*node);
            }
        }
        if (!StructureChangedSince(generation))
            Raise(OnNodeDblClick, *node);
    }
    ClearPressRecords();
}
