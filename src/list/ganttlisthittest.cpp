// Hit tests: which row, cell part, header column, header edge or anchor lies under
// a point. They read only the rectangles the layout stored for the rows and header
// cells on screen; nothing is laid out again.

#include "list/ganttlist.h"

#include <cmath>

namespace {
// Half the width of the band around a header edge that grabs it.
constexpr double SizeGrip = 4;
} // namespace

// The cache keeps cells only for the displayed columns, counted from FirstDisplayedColumn: column
// 5 with a first displayed column of 3 is Cells[2]. A node without a cache item, or a column
// outside the displayed ones, gives null.
const TKyrVexGanttListCacheItem::CellRects* TKyrVexCustomGanttList::DisplayedCell(const VirtualNode& node, int column) const
{
    const TKyrVexGanttListCacheItem* item = node.Cache;
    if (!item)
        return nullptr;
    const int index = column - FirstDisplayedColumn();
    if (index < 0 || index >= static_cast<int>(item->Cells.size()))
        return nullptr;
    return &item->Cells[static_cast<std::size_t>(index)];
}

// part is a pointer to one rectangle member of CellRects, so this one loop serves the check, text,
// extra and title hit tests. The result is the first displayed column whose part contains the
// point, or -1.
template <typename Part>
int TKyrVexCustomGanttList::CellColumnAt(const VirtualNode& node, float x, float y, Part part) const
{
    const TKyrVexGanttListCacheItem* item = node.Cache;
    if (!item)
        return -1;
    const int first = FirstDisplayedColumn();
    for (std::size_t index = 0; index < item->Cells.size(); ++index) {
        // The stored rectangles are relative to the cache item and are mapped with ToDrawRect
        // before testing. An empty rectangle means the cell has no such part.
        const QRectF rect = item->Cells[index].*part;
        if (!rect.isEmpty() && item->ToDrawRect(rect).contains(x, y))
            return first + static_cast<int>(index);
    }
    return -1;
}

TKyrVexGanttListVirtualNode* TKyrVexCustomGanttList::XYToNode(float x, float y) const
{
    // A point outside the node area hits no node, whatever the cached rows hold.
    if (!GetNodeRect().contains(x, y))
        return nullptr;
    // The first displayed item that has a node and contains the point wins.
    for (const TKyrVexGanttListCacheItem* item : FNodeCache.DisplayList())
        if (item->Node && item->DrawRect.contains(x, y))
            return item->Node;
    return nullptr;
}

bool TKyrVexCustomGanttList::XYToNodeExpand(VirtualNode& node, float x, float y)
{
    // A node without children, or a disabled node, has no expand button to hit.
    if (node.Children == 0 || !IsVirtualNodeEnabled(node))
        return false;
    const TKyrVexGanttListCacheItem::CellRects* cell = DisplayedCell(node, FNodesAppearance.ExpandColumn());
    // A non-null cell implies node.Cache is set, since DisplayedCell returns null without it.
    return cell && node.Cache->ToDrawRect(cell->Expand).contains(x, y);
}

TKyrVexGanttListNodeCheck TKyrVexCustomGanttList::XYToNodeCheck(VirtualNode& node, float x, float y)
{
    if (!IsVirtualNodeEnabled(node))
        return {};
    const int column = CellColumnAt(node, x, y, &TKyrVexGanttListCacheItem::CellRects::Check);
    // When no check rectangle holds the point, the result is an empty check rather than column -1.
    return column < 0 ? TKyrVexGanttListNodeCheck{} : TKyrVexGanttListNodeCheck{&node, column};
}

int TKyrVexCustomGanttList::XYToNodeTextColumn(const VirtualNode& node, float x, float y) const
{
    return CellColumnAt(node, x, y, &TKyrVexGanttListCacheItem::CellRects::Text);
}

bool TKyrVexCustomGanttList::XYToNodeExtra(const VirtualNode& node, float x, float y) const
{
    return CellColumnAt(node, x, y, &TKyrVexGanttListCacheItem::CellRects::Extra) >= 0;
}

bool TKyrVexCustomGanttList::XYToNodeTitleExtra(const VirtualNode& node, float x, float y) const
{
    return CellColumnAt(node, x, y, &TKyrVexGanttListCacheItem::CellRects::TitleExtra) >= 0;
}

QString TKyrVexCustomGanttList::TextAnchorAt(VirtualNode& node, int column, const QRectF& rect, const QString& text,
                                             bool title, float x, float y)
{
    // Only HTML text has anchors; plain text is not laid out at all.
    if (!text.contains(QLatin1Char('<')))
        return {};
    // The style and font are those of the title or of the text, as the title flag says.
    const TextStyle style = title ? NodeTitleStyleOf(node, column) : NodeTextStyleOf(node, column);
    TKyrVexGraphics& canvas = MeasureCanvas();
    canvas.Font().Assign(title ? TitleFont(column, node.Extended) : CellFont(column, node.Extended));
    // The text is run on the measuring canvas with the point x, y, and the string returned is
    // taken as the anchor under that point, empty when there is none.
    return canvas.DrawText(rect, text, style.Wrap, style.Horizontal, style.Vertical, style.Trimming, 0, -1, -1, true, true, x, y);
}

TKyrVexGanttListNodeAnchor TKyrVexCustomGanttList::XYToNodeAnchor(VirtualNode& node, float x, float y)
{
    const int column = XYToNodeTextColumn(node, x, y);
    // No anchor is looked for unless GetVirtualNodeTitleExpanded holds for that column.
    if (column < 0 || !GetVirtualNodeTitleExpanded(node, column))
        return {};
    // The column came from CellColumnAt, so the cell and the cache exist. The text rectangle is
    // narrowed by 2 on the left and right before the anchor is measured.
    const QRectF rect = node.Cache->ToDrawRect(DisplayedCell(node, column)->Text).adjusted(2, 0, -2, 0);
    const QString anchor = TextAnchorAt(node, column, rect, GetVirtualNodeText(node, column), false, x, y);
    return anchor.isEmpty() ? TKyrVexGanttListNodeAnchor{} : TKyrVexGanttListNodeAnchor{anchor, column};
}

TKyrVexGanttListNodeAnchor TKyrVexCustomGanttList::XYToNodeTitleAnchor(VirtualNode& node, float x, float y)
{
    // Title anchors are sought in any displayed column whose title rectangle holds the point, with
    // no GetVirtualNodeTitleExpanded check.
    const int column = CellColumnAt(node, x, y, &TKyrVexGanttListCacheItem::CellRects::Title);
    if (column < 0)
        return {};
    const QRectF rect = node.Cache->ToDrawRect(DisplayedCell(node, column)->Title).adjusted(2, 0, -2, 0);
    const QString anchor = TextAnchorAt(node, column, rect, GetVirtualNodeTitle(node, column), true, x, y);
    return anchor.isEmpty() ? TKyrVexGanttListNodeAnchor{} : TKyrVexGanttListNodeAnchor{anchor, column};
}

int TKyrVexCustomGanttList::XYToColumn(float x, float y, bool withRows) const
{
    // With withRows, the whole content band counts; without it, only the top header band does.
    const QRectF& area = withRows ? FBands.Content : FBands.ColumnsTop;
    if (area.isEmpty() || !area.contains(x, y))
        return -1;
    // x is turned into grid coordinates, with the scroll position truncated to whole pixels. With
    // an area left of 10, x = 110 and a scroll of 50.7, the position is 150.
    const double position = x - area.left() + std::trunc(GetHorizontalScrollPosition());
    // Columns are scanned from the last one down. A column matches when left <= position < left +
    // width, so a zero-width column is never hit.
    for (int column = FGrid.Count() - 1; column >= 0; --column) {
        const double left = FGrid.Position(column);
        if (position >= left && position < left + FGrid.Width(column))
            return column;
    }
    return -1;
}

int TKyrVexCustomGanttList::XYToColumnSize(float x, float y) const
{
    const QRectF& band = FBands.ColumnsTop;
    if (band.isEmpty() || !band.contains(x, y))
        return -1;
    // The grip band reaches SizeGrip, scaled for painting, to either side of each column's right
    // edge. An edge at 200 with a grip of 4 grabs any x from 196 to 204.
    const double grip = ScalePaintValue(SizeGrip);
    const double shift = band.left() - std::trunc(GetHorizontalScrollPosition());
    // Scanning from the last column means that where two edges' bands overlap, as around a
    // zero-width column, the later column is the one sized. Hidden columns are skipped.
    for (int column = FGrid.Count() - 1; column >= 0; --column) {
        if (!IsColumnVisible(column))
            continue;
        const double edge = shift + FGrid.Position(column + 1);
        if (x >= edge - grip && x <= edge + grip)
            return column;
    }
    return -1;
}

// Both header rows are searched. The point must lie in the header cell and in the given button
// rectangle, which is worked out from that cell's rectangle.
int TKyrVexCustomGanttList::HeaderButtonColumnAt(float x, float y, QRectF HeaderButtons::*button) const
{
    for (const Kind kind : {Kind::ikColumnTop, Kind::ikColumnBottom})
        for (const TKyrVexGanttListCacheItem* cell : HeaderDisplayList(kind))
            if (cell->DrawRect.contains(x, y) && (HeaderButtonsOf(cell->DrawRect, cell->Column).*button).contains(x, y))
                return cell->Column;
    return -1;
}

int TKyrVexCustomGanttList::XYToColumnFilter(float x, float y) const
{
    return HeaderButtonColumnAt(x, y, &HeaderButtons::Filter);
}

int TKyrVexCustomGanttList::XYToColumnExpand(float x, float y) const
{
    return HeaderButtonColumnAt(x, y, &HeaderButtons::Expand);
}

TKyrVexGanttListNodeAnchor TKyrVexCustomGanttList::XYToColumnAnchor(float x, float y)
{
    for (const Kind kind : {Kind::ikColumnTop, Kind::ikColumnBottom})
        for (const TKyrVexGanttListCacheItem* cell : HeaderDisplayList(kind)) {
            // Only the first header cell that holds the point is examined; no other cell is tried
            // after it.
            if (!cell->DrawRect.contains(x, y))
                continue;
            const int column = cell->Column;
            const QString text = GetColumnText(column);
            // Header text without "<" has no anchors, so it is not measured.
            if (!text.contains(QLatin1Char('<')))
                return {};
            const TextStyle style = HeaderTextStyleOf(column, kind);
            const QRectF rect = HeaderTextRect(cell->DrawRect, HeaderButtonsOf(cell->DrawRect, column));
            TKyrVexGraphics& canvas = MeasureCanvas();
            canvas.Font().Assign(HeaderFont(column, kind));
            const QString anchor = canvas.DrawText(rect, text, style.Wrap, style.Horizontal, style.Vertical, style.Trimming,
                                                   0, -1, -1, true, true, x, y);
            return anchor.isEmpty() ? TKyrVexGanttListNodeAnchor{} : TKyrVexGanttListNodeAnchor{anchor, column};
        }
    // No header cell holds the point.
    return {};
}
