/*
 * Lays out a scrolling grid of rows and columns with optional column and group header bands above
 * and below the rows. It splits the client area into bands, sizes columns through FGrid, decides
 * which scroll bars are needed, and caches laid-out rows and header cells for painting.
 * RefreshDisplay is the main pipeline, and its order matters: it optionally reloads the column
 * grid, then runs scroll bars, visible cells, the row cache, header caches and display lists. Each
 * step reads what the previous one stored in FBands, the Start/Stop fields and the caches.
 * Scrolling reruns only the last three steps, and the removal hooks clear raw row pointers before
 * the base class drops the nodes.
 */
#include "list/ganttlist.h"
#include "list/ganttlistfilterdropdown.h"

#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

namespace {
// Qt reports one standard wheel notch as 120 units of angle delta.
constexpr int WheelNotch = 120;
// A tolerance so that rounding in summed widths and heights does not call for a scroll bar over a
// sub-pixel excess.
constexpr double Epsilon = 1e-6;
// The fling runs the steps of every elapsed millisecond at each tick; a 1 ms timer is not reliable.
constexpr int AnimationInterval = 16;
} // namespace

TKyrVexCustomGanttList::TKyrVexCustomGanttList(QWidget* parent)
    : TKyrVexCustomControl(parent)
    , FNodesAppearance(*this)
    , FColumnStroke(std::make_unique<TKyrVexGraphicsStroke>(gskSolid, gcNull))
    , FScrollBars(*this)
{
    // Appearance changes relayout through UpdateGanttList, while node repaint requests and stroke
    // changes only repaint. The column appearance can also ask for the column count and the
    // loading state.
    FColumnsAppearance.OnChanged = [this] { AppearanceChanged(); };
    FColumnsAppearance.ColumnCount = [this] { return Columns().Count(); };
    FColumnsAppearance.Loading = [this] { return IsLoading(); };
    FGroupsAppearance.OnChanged = [this] { AppearanceChanged(); };
    FNodesAppearance.OnChanged = [this] { AppearanceChanged(); };
    FNodesAppearance.OnRepaint = [this] { update(); };
    FColumnStroke->OnChanged = [this](QObject*) { update(); };
    connect(HorizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { OnBarMoved(HorizontalScrollBar(), value); });
    connect(VerticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) { OnBarMoved(VerticalScrollBar(), value); });
    FInteraction.OnColumnSizingOn = [this] { FColumnsAppearance.SetStretchAll(false); };
    FClock.start();
    // By default, animation time is the milliseconds elapsed on the widget's own clock.
    FTickSource = [this] { return FClock.elapsed(); };
    FAnimateTimer.setInterval(AnimationInterval);
    connect(&FAnimateTimer, &QTimer::timeout, this, [this] { AnimationTick(); });
    FDragTimer.setInterval(10);
    connect(&FDragTimer, &QTimer::timeout, this, [this] { DragTimerTick(); });
}

void TKyrVexCustomGanttList::SetTickSource(TKyrVexGanttListTickSource source)
{
    // An empty source puts the default clock back, so FTickSource is never left empty.
    FTickSource = source ? std::move(source) : [this] { return FClock.elapsed(); };
}

TKyrVexCustomGanttList::~TKyrVexCustomGanttList() = default;

void TKyrVexCustomGanttList::AppearanceChanged()
{
    UpdateGanttList();
}

void TKyrVexCustomGanttList::SetCompactMode(bool compact)
{
    // Setters here return early on an unchanged value, so setting the same value costs no repaint
    // or relayout.
    if (FCompactMode == compact)
        return;
    FCompactMode = compact;
    update();
}

void TKyrVexCustomGanttList::SetSortColumn(int column)
{
    if (FSortColumn == column)
        return;
    FSortColumn = column;
    update();
}

void TKyrVexCustomGanttList::SetEditedCell(VirtualNode* node, int column)
{
    FEditedNode = node;
    // A null node forces the column to -1, whatever column is passed.
    FEditedColumn = node ? column : -1;
    update();
}

void TKyrVexCustomGanttList::VirtualNodesRemoving(std::span<const std::unique_ptr<VirtualNode>> nodes)
{
    // This runs before the base class removes the nodes. Every stored pointer into the removed set
    // is cleared, or its editor dropped, first, so none is left pointing at a freed node.
    for (const auto& node : nodes) {
        if (node.get() == FEditedNode)
            SetEditedCell(nullptr, -1);
        if (node.get() == FUpdateNode)
            DropInplaceEditor();
        if (node.get() == FDownNode)
            FDownNode = nullptr;
        if (node.get() == FPrevDSP)
            FPrevDSP = nullptr;
        if (node.get() == FDoNodeCheck.ANode)
            FDoNodeCheck = {};
    }
    TKyrVexGanttListData::VirtualNodesRemoving(nodes);
}

void TKyrVexCustomGanttList::VirtualNodesClearing()
{
    // The in-place editor is dropped while its node still exists. All row pointers are then
    // cleared at once, without comparing each node.
    if (FUpdateNode)
        DropInplaceEditor();
    ForgetRowPointers();
    TKyrVexGanttListData::VirtualNodesClearing();
}

void TKyrVexCustomGanttList::ForgetRowPointers()
{
    FDownNode = nullptr;
    FPrevDSP = nullptr;
    FDoNodeCheck = {};
    FDragNode = nullptr;
    SetEditedCell(nullptr, -1);
}

void TKyrVexCustomGanttList::SetHorizontalScrollBarVisible(bool visible)
{
    if (FHorizontalScrollBarVisible == visible)
        return;
    FHorizontalScrollBarVisible = visible;
    // Scroll bar settings change the bands and ranges, so a Node refresh recomputes the layout and
    // not just the paint.
    RefreshDisplay(TKyrVexGanttListRefresh::Node);
}

void TKyrVexCustomGanttList::SetVerticalScrollBarVisible(bool visible)
{
    if (FVerticalScrollBarVisible == visible)
        return;
    FVerticalScrollBarVisible = visible;
    RefreshDisplay(TKyrVexGanttListRefresh::Node);
}

void TKyrVexCustomGanttList::SetStretchScrollBars(bool stretch)
{
    if (FStretchScrollBars == stretch)
        return;
    FStretchScrollBars = stretch;
    RefreshDisplay(TKyrVexGanttListRefresh::Node);
}

// ---------------------------------------------------------------- rows on screen

int TKyrVexCustomGanttList::GetFirstVisibleVirtualNodeRow() const
{
    const VirtualNode* node = GetFirstVisibleVirtualNode();
    return node ? node->Row : 0;
}

int TKyrVexCustomGanttList::GetLastVisibleVirtualNodeRow() const
{
    const VirtualNode* node = GetLastVisibleVirtualNode();
    return node ? node->Row : 0;
}

int TKyrVexCustomGanttList::GetVisibleNodeCount() const
{
    // Structure rows would count the hidden nodes between the two.
    const VirtualNode* first = GetFirstVisibleVirtualNode();
    const VirtualNode* last = GetLastVisibleVirtualNode();
    if (!first || !last)
        return 0;
    // Visible indices skip hidden nodes. For example, first at index 4 and last at index 9 gives
    // 6.
    return GetVisIndexOfVirtualNode(*last) - GetVisIndexOfVirtualNode(*first) + 1;
}

const std::vector<TKyrVexGanttListCacheItem*>& TKyrVexCustomGanttList::HeaderDisplayList(Kind kind) const
{
    return FHeaderDisplay[static_cast<std::size_t>(kind)];
}

// ---------------------------------------------------------------- geometry

TKyrVexGanttListBands TKyrVexCustomGanttList::ComputeBands(bool horizontalShown, bool verticalShown) const
{
    // Stacks the bands inside the client area, less the chosen bars: groups top, columns top,
    // content, columns bottom and groups bottom. Group bands exist only when there are columns.
    // The content height is clamped at zero when the header bands overlap; for example, a client
    // 100 high with 60 of top bands and 50 of bottom bands gives content from 60 to 60.
    TKyrVexGanttListBands bands;
    const QRectF b = FScrollBars.ClientLessBars(horizontalShown, verticalShown);
    const bool hasColumns = Columns().Count() > 0;
    const bool hasGroups = hasColumns && Groups().Count() > 0;
    const int columnLayouts = FColumnsAppearance.Layouts();
    const int groupLayouts = FGroupsAppearance.Layouts();
    const double columnsTop = hasColumns && (columnLayouts & tclTop) ? FColumnsAppearance.TopSize() : 0;
    const double columnsBottom = hasColumns && (columnLayouts & tclBottom) ? FColumnsAppearance.BottomSize() : 0;
    const double groupsTop = hasGroups && (groupLayouts & tglTop) ? FGroupsAppearance.TopSize() : 0;
    const double groupsBottom = hasGroups && (groupLayouts & tglBottom) ? FGroupsAppearance.BottomSize() : 0;
    const auto band = [&b](double top, double bottom) { return QRectF(QPointF(b.left(), top), QPointF(b.right(), bottom)); };
    bands.Bounds = b;
    bands.GroupsTop = band(b.top(), b.top() + groupsTop);
    bands.ColumnsTop = band(b.top() + groupsTop, b.top() + groupsTop + columnsTop);
    bands.GroupsBottom = band(b.bottom() - groupsBottom, b.bottom());
    bands.ColumnsBottom = band(b.bottom() - groupsBottom - columnsBottom, b.bottom() - groupsBottom);
    const double contentTop = bands.ColumnsTop.bottom();
    bands.Content = band(contentTop, std::max(contentTop, bands.ColumnsBottom.top()));
    return bands;
}

QRectF TKyrVexCustomGanttList::GetNodeRect() const
{
    const QRectF& c = FBands.Content;
    // The row area is the content band cut to the grid's total width and total row height. It is
    // inset one pixel at left and right, and never narrower than zero.
    const double right = c.left() + std::min(c.width(), FGrid.TotalWidth());
    const double bottom = c.top() + std::min(c.height(), GetTotalRowHeight());
    return QRectF(QPointF(c.left() + 1, c.top()), QPointF(std::max(c.left() + 1, right - 1), bottom));
}

int TKyrVexCustomGanttList::FirstDisplayedColumn() const
{
    // Without optimized display every column counts as displayed, with -1 when there are none.
    // With it, only the columns crossing the scrolled view count.
    if (!FColumnsAppearance.OptimizedColumnDisplay())
        return FGrid.Count() > 0 ? 0 : -1;
    return FGrid.FirstColumnEndingAtOrAfter(GetHorizontalScrollPosition() + FBands.Content.left());
}

int TKyrVexCustomGanttList::LastDisplayedColumn() const
{
    if (!FColumnsAppearance.OptimizedColumnDisplay())
        return FGrid.Count() - 1;
    return FGrid.LastColumnStartingAtOrBefore(GetHorizontalScrollPosition() + FBands.Content.right());
}

void TKyrVexCustomGanttList::LoadColumnGrid()
{
    std::vector<double> widths, minimums;
    std::vector<bool> visible;
    // Hidden columns stay in the grid with zero width and minimum, so grid indices always equal
    // column indices.
    for (const auto& column : Columns()) {
        visible.push_back(column->Visible());
        widths.push_back(column->Visible() ? column->Width() : 0);
        minimums.push_back(column->Visible() ? column->MinimumWidth() : 0);
    }
    FGrid.Load(std::move(widths), std::move(minimums), std::move(visible));
}

void TKyrVexCustomGanttList::UpdateScrollBars()
{
    // Nothing is recomputed while updating or being destroyed; FBands and the bars keep their last
    // values.
    if (IsUpdating() || IsDestroying())
        return;
    const TKyrVexGanttListStretch stretch{FColumnsAppearance.Stretch(), FColumnsAppearance.StretchAll(),
                                          FColumnsAppearance.StretchColumn()};
    // A bar only ever narrows the content, which only adds need for the other bar,
    // so at most two rounds change anything.
    bool horizontal = false;
    bool vertical = false;
    TKyrVexGanttListBands bands;
    // Starts with no bars. Each round stretches the columns to the content width, then checks
    // which bars the sizes need, and stops once no new bar is called for. For example, rows
    // overflow, so the vertical bar is added; the narrower content then leaves the columns too
    // wide, so round two adds the horizontal bar; round three confirms.
    for (int round = 0; round < 3; ++round) {
        bands = ComputeBands(horizontal, vertical);
        FGrid.Stretch(stretch, bands.Content.width());
        const bool needHorizontal = FHorizontalScrollBarVisible && FGrid.TotalWidth() - bands.Content.width() > Epsilon;
        const bool needVertical = FVerticalScrollBarVisible && GetTotalRowHeight() - bands.Content.height() > Epsilon;
        if ((!needHorizontal || horizontal) && (!needVertical || vertical))
            break;
        horizontal = horizontal || needHorizontal;
        vertical = vertical || needVertical;
    }
    FBands = bands;
    FScrollBars.Show(horizontal, vertical);
    FScrollBars.Place(FStretchScrollBars, bands.Content);
    // The vertical bar steps by the default row height; the horizontal bar is given a step of 0.
    TKyrVexScrollBarPair::SetRange(*VerticalScrollBar(), GetTotalRowHeight(), bands.Content.height(), DefaultRowHeight());
    TKyrVexScrollBarPair::SetRange(*HorizontalScrollBar(), FGrid.TotalWidth(), bands.Content.width(), 0);
}

void TKyrVexCustomGanttList::UpdateVisibleCells()
{
    // Stores the column and row ranges in view, together with their pixel bounds in widget
    // coordinates. Y bounds are truncated to whole pixels. With no row in view, the stop index is
    // negative and FStopY falls back to the content top.
    const QRectF& c = FBands.Content;
    const TKyrVexGanttListColumnGrid::Range columns = FGrid.InView(GetHorizontalScrollPosition(), c.width());
    FStartCol = columns.Start;
    FStopCol = columns.Stop;
    FStartX = c.left() + columns.StartX;
    FStopX = c.left() + columns.StopX;
    const double position = GetVerticalScrollPosition();
    const TKyrVexGanttListRowRange rows = Structure().GetRowRangeInView(position, c.height());
    FStartRow = rows.StartVisIndex;
    FStopRow = rows.StopVisIndex;
    FStartOffset = rows.StartOffset;
    FStartY = c.top() + std::trunc(rows.StartOffset);
    FStopY = FStopRow < 0 ? c.top()
                          : c.top() + std::trunc(Structure().GetVisibleRowTop(FStopRow) + Structure().GetVisibleRowHeight(FStopRow) - position);
}

void TKyrVexCustomGanttList::UpdateNodeCache()
{
    // With no columns, or while updating or being destroyed, the row cache is emptied rather than
    // updated. Otherwise LayoutRow fills each row the cache takes in.
    if (IsUpdating() || IsDestroying() || Columns().Count() == 0) {
        FNodeCache.Clear();
        return;
    }
    FNodeCache.Update(Structure(), GetVerticalScrollPosition(), FBands.Content.height(), FGrid.TotalWidth(),
                      [this](VirtualNode& node, TKyrVexGanttListCacheItem& item) { return LayoutRow(node, item); });
}

void TKyrVexCustomGanttList::UpdateHeaderCaches()
{
    // Header cells are rebuilt from scratch in grid coordinates. The first column starts one pixel
    // in, and every column but the last reaches one pixel into its neighbour, so shared borders
    // overlap.
    for (auto& cells : FHeaderCells)
        cells.clear();
    const int count = FGrid.Count();
    const double total = FGrid.TotalWidth();
    const auto columnCells = [&](Kind kind, double size) {
        auto& cells = FHeaderCells[static_cast<std::size_t>(kind)];
        // A band of zero height gets no cells. The loop stops after the first cell that reaches
        // the total width, so hidden columns at the end get none.
        for (int column = 0; column < count && size > 0; ++column) {
            const double x = FGrid.Position(column);
            const double w = FGrid.Width(column);
            const QRectF rect(QPointF(x + (column == 0 ? 1 : 0), 1), QPointF(x + w + (column == count - 1 ? 0 : 1), size + 1));
            cells.push_back(kind == Kind::ikColumnTop ? TKyrVexGanttListCacheItem::CreateColumnTop(rect, column)
                                                      : TKyrVexGanttListCacheItem::CreateColumnBottom(rect, column));
            if (x + w >= total)
                break;
        }
    };
    columnCells(Kind::ikColumnTop, FBands.ColumnsTop.height());
    columnCells(Kind::ikColumnBottom, FBands.ColumnsBottom.height());
    const auto groupCells = [&](Kind kind, double size) {
        auto& cells = FHeaderCells[static_cast<std::size_t>(kind)];
        if (size <= 0)
            return;
        const auto& groups = DisplayGroups();
        for (int group = 0; group < static_cast<int>(groups.size()); ++group) {
            const auto [start, end] = groups[group];
            const double x = FGrid.Position(start);
            // A group spans from its first column's left edge to the left edge of the column after
            // its last.
            const double w = FGrid.Position(end + 1) - x;
            // A group made only of hidden columns has zero width and gets no cell.
            if (w <= 0)
                continue;
            const QRectF rect(QPointF(x, 0), QPointF(x + w + 1, size + 1));
            cells.push_back(kind == Kind::ikGroupTop ? TKyrVexGanttListCacheItem::CreateGroupTop(rect, group, start, end)
                                                     : TKyrVexGanttListCacheItem::CreateGroupBottom(rect, group, start, end));
        }
    };
    groupCells(Kind::ikGroupTop, FBands.GroupsTop.height());
    groupCells(Kind::ikGroupBottom, FBands.GroupsBottom.height());
}

void TKyrVexCustomGanttList::UpdateDisplayLists()
{
    const double horizontal = GetHorizontalScrollPosition();
    FNodeCache.UpdateDisplayList(FBands.Content, horizontal, GetVerticalScrollPosition());
    // Header cells shift by the content left minus the truncated horizontal scroll, so they move
    // in whole pixels in step with the rows.
    const double x = FBands.Content.left() - std::trunc(horizontal);
    const auto place = [&](Kind kind, const QRectF& band, double shift) {
        const auto index = static_cast<std::size_t>(kind);
        FHeaderDisplay[index].clear();
        for (const auto& cell : FHeaderCells[index]) {
            cell->DrawOffset = QPointF(x, band.top() + shift);
            cell->DrawRect = cell->Rect.translated(cell->DrawOffset);
            // Only cells that intersect their band go into the display list that painting reads.
            if (cell->DrawRect.intersects(band))
                FHeaderDisplay[index].push_back(cell.get());
        }
    };
    // Bottom bands sit one pixel higher so their top edge meets the rows.
    place(Kind::ikColumnTop, FBands.ColumnsTop, 0);
    place(Kind::ikColumnBottom, FBands.ColumnsBottom, -1);
    place(Kind::ikGroupTop, FBands.GroupsTop, 0);
    place(Kind::ikGroupBottom, FBands.GroupsBottom, -1);
    // The in-place editor is placed last, after row and header positions are current.
    PlaceInplaceEditor();
}

void TKyrVexCustomGanttList::RefreshDisplay(TKyrVexGanttListRefresh refresh)
{
    if (IsDestroying())
        return;
    // Paint-only requests, and any request made while updating or loading, just schedule a repaint
    // without relayout.
    if (refresh == TKyrVexGanttListRefresh::Paint || IsUpdating() || IsLoading()) {
        update();
        return;
    }
    if (refresh == TKyrVexGanttListRefresh::Full)
        LoadColumnGrid();
    if (refresh == TKyrVexGanttListRefresh::Structure) {
        // Rows came or went: the rows now in view are measured afresh.
        const TKyrVexGanttListRowRange range = Structure().GetRowRangeInView(GetVerticalScrollPosition(), FBands.Content.height());
        // Only the rows now in view are reset, so their heights are measured again when the row
        // cache lays them out.
        Structure().ResetNodeHeights(range.StartVisIndex, range.StopVisIndex);
    }
    UpdateScrollBars();
    UpdateVisibleCells();
    UpdateNodeCache();
    // Measured rows may have changed the total height.
    if (HeightMode() == TKyrVexGanttListNodeHeightMode::tnhmVariable)
        UpdateScrollBars();
    UpdateHeaderCaches();
    UpdateDisplayLists();
    update();
}

void TKyrVexCustomGanttList::UpdateAfterScroll()
{
    UpdateVisibleCells();
    UpdateNodeCache();
    UpdateDisplayLists();
    update();
}

void TKyrVexCustomGanttList::UpdateControlAfterResize()
{
    if (IsUpdating() || IsDestroying() || IsLoading())
        return;
    // Every measured row height is discarded. The scroll position is saved before the bars are
    // recomputed and restored through Scroll afterwards.
    Structure().ResetNodeHeights();
    SaveScrollPosition();
    UpdateScrollBars();
    RestoreScrollPosition();
    RefreshDisplay(TKyrVexGanttListRefresh::Node);
    // The adapter is told of the resize only when it exists and is active, and only after the list
    // has relaid itself.
    if (Adapter() && Adapter()->Active())
        Adapter()->ListResized();
}

// ---------------------------------------------------------------- scrolling

void TKyrVexCustomGanttList::Scroll(double vertical, double horizontal)
{
    bool hMoved = false;
    bool vMoved = false;
    {
        // While the flag is set, the valueChanged handlers return early. The relayout then runs
        // once here instead of once per bar, and the rollback clears the flag on leaving the
        // block.
        const QScopedValueRollback<bool> block(FBlockScrollingUpdate, true);
        hMoved = TKyrVexScrollBarPair::SetPosition(*HorizontalScrollBar(), horizontal);
        vMoved = TKyrVexScrollBarPair::SetPosition(*VerticalScrollBar(), vertical);
    }
    // Events fire only for bars whose position actually changed, and only after the relayout.
    if (!hMoved && !vMoved)
        return;
    UpdateAfterScroll();
    if (hMoved)
        Raise(OnHScroll, static_cast<float>(GetHorizontalScrollPosition()));
    if (vMoved)
        Raise(OnVScroll, static_cast<float>(GetVerticalScrollPosition()));
}

void TKyrVexCustomGanttList::OnBarMoved(QScrollBar* bar, int value)
{
    if (FBlockScrollingUpdate)
        return;
    // A bar moved while the mouse is not down stops any running fling.
    if (!FIsMouseDown)
        StopFling();
    UpdateAfterScroll();
    Raise(bar == HorizontalScrollBar() ? OnHScroll : OnVScroll, static_cast<float>(value));
}

void TKyrVexCustomGanttList::SaveScrollPosition()
{
    FSaveHScrollPos = GetHorizontalScrollPosition();
    FSaveVScrollPos = GetVerticalScrollPosition();
}

void TKyrVexCustomGanttList::RestoreScrollPosition()
{
    // Restoring goes through Scroll, so scroll events fire if the position changes.
    Scroll(FSaveVScrollPos, FSaveHScrollPos);
}

void TKyrVexCustomGanttList::ScrollToVirtualNode(VirtualNode& node, bool scrollIfNotVisible,
                                                 TKyrVexGanttListNodeScrollPosition where, bool force)
{
    const double viewport = FBands.Content.height();
    const auto target = [&] {
        return Structure().GetScrollPositionForVirtualNode(node, GetVerticalScrollPosition(), viewport, where,
                                                           scrollIfNotVisible, force);
    };
    std::optional<double> position = target();
    if (!position)
        return;
    Scroll(*position, GetHorizontalScrollPosition());
    // With fixed heights, one scroll is final.
    if (HeightMode() != TKyrVexGanttListNodeHeightMode::tnhmVariable)
        return;
    // Measuring the rows now in view may move the node; follow until it settles.
    for (int round = 0; round < 8 && !node.Calculated; ++round) {
        const double before = GetVerticalScrollPosition();
        position = Structure().GetScrollPositionForVirtualNode(node, before, viewport, where, false, true);
        if (!position)
            return;
        Scroll(*position, GetHorizontalScrollPosition());
        if (GetVerticalScrollPosition() == before)
            break;
    }
    // A last forced correction runs, in case the final round still moved rows.
    if ((position = Structure().GetScrollPositionForVirtualNode(node, GetVerticalScrollPosition(), viewport, where, false, true)))
        Scroll(*position, GetHorizontalScrollPosition());
}

void TKyrVexCustomGanttList::ScrollToVirtualNodeRow(int structRow, bool scrollIfNotVisible,
                                                    TKyrVexGanttListNodeScrollPosition where, bool force)
{
    if (VirtualNode* node = FindVirtualNodeByRow(structRow))
        ScrollToVirtualNode(*node, scrollIfNotVisible, where, force);
}

void TKyrVexCustomGanttList::ScrollToNode(TKyrVexGanttListNode* node, bool scrollIfNotVisible,
                                          TKyrVexGanttListNodeScrollPosition where, bool force)
{
    if (node && node->VirtualNode)
        ScrollToVirtualNode(*node->VirtualNode, scrollIfNotVisible, where, force);
}

void TKyrVexCustomGanttList::ScrollToTop()
{
    Scroll(0, GetHorizontalScrollPosition());
}

void TKyrVexCustomGanttList::ScrollToBottom()
{
    // Scrolls to the bar's maximum, which SetRange derived from the total row height and the
    // viewport.
    Scroll(VerticalScrollBar()->maximum(), GetHorizontalScrollPosition());
}

void TKyrVexCustomGanttList::SetTopRow(int structRow)
{
    ScrollToVirtualNodeRow(structRow, true, TKyrVexGanttListNodeScrollPosition::tvnspTop, true);
}

void TKyrVexCustomGanttList::HandleMouseWheel(TKyrVexShiftState, int wheelDelta, bool& handled)
{
    if (handled)
        return;
    handled = true;
    // The wheel takes over from a running fling, as a moved scroll bar does.
    StopFling();
    // Touchpads send small deltas: whole notches of 120 scroll, the rest waits.
    FWheelRemainder += wheelDelta;
    // Integer division leaves the rest for later deltas. For example, three touchpad deltas of 40
    // give 0, 0 and then 1 notch with 0 left over. A delta of -130 gives -1 notch with -10 kept.
    const int notches = FWheelRemainder / WheelNotch;
    FWheelRemainder -= notches * WheelNotch;
    const int rowCount = GetVisibleRowCount();
    if (notches == 0 || rowCount == 0)
        return;
    const TKyrVexGanttListNodeStructure& structure = Structure();
    double position = GetVerticalScrollPosition();
    // Each notch moves by one row's height times MouseWheelDelta, so variable-height rows scroll
    // by their own height. Negative notches scroll down.
    for (int notch = 0; notch < std::abs(notches); ++notch) {
        // Down: the height of the row at the top; up: of the row above it.
        const int index = notches < 0 ? structure.GetVisIndexAtY(position) : structure.GetVisIndexAtY(position - 1);
        // With no row at the probe position, the remaining notches are dropped.
        if (index < 0)
            break;
        const double step = structure.GetVisibleRowHeight(index) * FInteraction.MouseWheelDelta();
        position += notches < 0 ? step : -step;
    }
    Scroll(position, GetHorizontalScrollPosition());
}

// ---------------------------------------------------------------- sizing a column to its contents

void TKyrVexCustomGanttList::AutoSizeColumn(int column)
{
    // Does nothing while columns stretch, before the node list is built, or for an index out of
    // range.
    if (FColumnsAppearance.Stretch() || !NodeListBuild() || column < 0 || column >= Columns().Count())
        return;
    TKyrVexGraphics& canvas = MeasureCanvas();
    const TKyrVexGanttListColumn& col = *Columns().Items(column);
    double need = 0;
    // Measures text in the font given, with 4 pixels of padding. Wrapped text is measured within
    // the column's current width; other text is measured against a 100000-pixel bound.
    const auto measure = [&](const TKyrVexGraphicsFont& font, const QString& text, bool wrap) {
        if (text.isEmpty())
            return;
        canvas.Font().Assign(font);
        const QRectF bounds(0, 0, wrap ? FGrid.Width(column) : 100000, 100000);
        need = std::max(need, canvas.CalculateTextWidth(text, bounds, wrap) + 4);
    };
    const bool ownLook = !col.UseDefaultAppearance();
    if (FBands.ColumnsTop.height() > 0)
        measure(ownLook ? col.TopFont() : FColumnsAppearance.TopFont(), GetColumnText(column), false);
    if (FBands.ColumnsBottom.height() > 0)
        measure(ownLook ? col.BottomFont() : FColumnsAppearance.BottomFont(), GetColumnText(column), false);
    const int first = FirstDisplayedColumn();
    // Only rows in the node cache are measured, not every node in the list.
    for (const auto& item : FNodeCache.Items()) {
        VirtualNode& node = *item->Node;
        measure(CellFont(column, node.Extended), GetVirtualNodeText(node, column), col.WordWrapping());
        measure(ownLook ? col.TitleFont() : FNodesAppearance.TitleFont(), GetVirtualNodeTitle(node, column), col.TitleWordWrapping());
        // Cell data is indexed from the first displayed column, so this column's entry lies at
        // column minus first; a column before first has none.
        const std::size_t cell = static_cast<std::size_t>(column - first);
        if (column >= first && cell < item->Cells.size() && !item->Cells[cell].Bitmap.isEmpty())
            need = std::max(need, item->Cells[cell].Bitmap.right() + 2 - FGrid.Position(column) + 3);
    }
    const double old = FGrid.Width(column);
    double width = std::trunc(need);
    bool allow = true;
    // Handlers get the old and proposed widths and can veto the change through allow.
    Raise(OnBeforeSizeColumn, column, old, width, allow);
    if (!allow)
        return;
    FGrid.SetWidth(column, width);
    // The width reported is the one read back from the grid after SetWidth.
    Raise(OnAfterSizeColumn, column, FGrid.Width(column));
    RefreshDisplay(TKyrVexGanttListRefresh::Node);
}

TKyrVexGraphics& TKyrVexCustomGanttList::MeasureCanvas() const
{
    // Created on first use as a 1 by 1 bitmap canvas and reused for all later measuring; only the
    // canvas's font and text metrics are used.
    if (!FMeasureCanvas)
        FMeasureCanvas = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    return *FMeasureCanvas;
}
