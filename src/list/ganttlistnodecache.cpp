/*
 * Builds the cache of row rectangles for the current viewport. Update takes the visible rows from
 * the node structure starting at the first row in view, lets the optional layout measure each one,
 * writes the measured heights back and stops once the viewport is filled. UpdateDisplayList then
 * moves those rectangles into content-area coordinates and keeps in FDisplay the ones that
 * intersect it. Items and virtual nodes point at each other: Update sets Node->Cache and the item
 * destructor clears it. Update must run before UpdateDisplayList, whose raw pointers refer into
 * FItems.
 */
#include "list/ganttlistnodecache.h"

#include <cmath>

std::unique_ptr<TKyrVexGanttListCacheItem> TKyrVexGanttListCacheItem::CreateNode(const QRectF& rect, TKyrVexGanttListVirtualNode* node)
{
    std::unique_ptr<TKyrVexGanttListCacheItem> item(new TKyrVexGanttListCacheItem(TKyrVexGanttListCacheItemKind::ikNode, rect));
    item->Node = node;
    return item;
}

std::unique_ptr<TKyrVexGanttListCacheItem> TKyrVexGanttListCacheItem::CreateColumnTop(const QRectF& rect, int column)
{
    std::unique_ptr<TKyrVexGanttListCacheItem> item(new TKyrVexGanttListCacheItem(TKyrVexGanttListCacheItemKind::ikColumnTop, rect));
    item->Column = column;
    return item;
}

std::unique_ptr<TKyrVexGanttListCacheItem> TKyrVexGanttListCacheItem::CreateColumnBottom(const QRectF& rect, int column)
{
    std::unique_ptr<TKyrVexGanttListCacheItem> item(new TKyrVexGanttListCacheItem(TKyrVexGanttListCacheItemKind::ikColumnBottom, rect));
    item->Column = column;
    return item;
}

std::unique_ptr<TKyrVexGanttListCacheItem> TKyrVexGanttListCacheItem::CreateGroupTop(const QRectF& rect, int group, int startColumn, int endColumn)
{
    std::unique_ptr<TKyrVexGanttListCacheItem> item(new TKyrVexGanttListCacheItem(TKyrVexGanttListCacheItemKind::ikGroupTop, rect));
    item->Group = group;
    item->StartColumn = startColumn;
    item->EndColumn = endColumn;
    return item;
}

std::unique_ptr<TKyrVexGanttListCacheItem> TKyrVexGanttListCacheItem::CreateGroupBottom(const QRectF& rect, int group, int startColumn, int endColumn)
{
    std::unique_ptr<TKyrVexGanttListCacheItem> item(new TKyrVexGanttListCacheItem(TKyrVexGanttListCacheItemKind::ikGroupBottom, rect));
    item->Group = group;
    item->StartColumn = startColumn;
    item->EndColumn = endColumn;
    return item;
}

TKyrVexGanttListCacheItem::~TKyrVexGanttListCacheItem()
{
    // The node must not keep pointing at a freed item.
    if (Node && Node->Cache == this)
        Node->Cache = nullptr;
}

void TKyrVexGanttListNodeCache::Clear()
{
    // FDisplay holds raw pointers into FItems, so it is emptied first.
    FDisplay.clear();
    FItems.clear();
}

void TKyrVexGanttListNodeCache::Update(TKyrVexGanttListNodeStructure& structure, double position, double viewportHeight,
                                       double rowWidth, const TKyrVexGanttListRowLayout& layout)
{
    Clear();
    const TKyrVexGanttListRowRange range = structure.GetRowRangeInView(position, viewportHeight);
    // A negative start means no row is in view, and the cache stays empty.
    if (range.StartVisIndex < 0)
        return;
    double y = structure.GetVisibleRowTop(range.StartVisIndex);
    // Measuring may change heights, so rows are taken until the viewport is full.
    for (int index = range.StartVisIndex; index < structure.GetVisibleRowCount(); ++index) {
        TKyrVexGanttListVirtualNode& node = *structure.GetVisibleVirtualNodeAt(index);
        auto item = TKyrVexGanttListCacheItem::CreateNode(QRectF(0, y, rowWidth, node.Height), &node);
        item->Row = index;
        // Without a layout, the row keeps its current height.
        const double needed = layout ? layout(node, *item) : node.Height;
        structure.SetVirtualNodeHeight(node, needed);
        // The height is read back from the structure, which stores what SetVirtualNodeHeight made
        // of the measured value.
        const double height = structure.GetVisibleRowHeight(index);
        // The layout may move the row's top (the first row starts one pixel low); the bottom follows the height.
        item->Rect.setBottom(y + std::trunc(height));
        node.Cache = item.get();
        FItems.push_back(std::move(item));
        // Heights are truncated, so a 20.7-pixel row advances y by 20. With position 100, viewport
        // 300 and 20-pixel rows starting at 100, the loop stops after the row that brings y to
        // 400.
        y += std::trunc(height);
        // A row that ends exactly at the bottom edge fills the viewport; the next one starts outside it.
        if (y - position >= viewportHeight)
            break;
    }
}

void TKyrVexGanttListNodeCache::UpdateDisplayList(const QRectF& contentArea, double horizontalPosition, double verticalPosition)
{
    FDisplay.clear();
    // Scroll positions are truncated so rows land on whole pixels: with left 10 and horizontal
    // position 35.6, the x offset is -25.
    const QPointF offset(contentArea.left() - std::trunc(horizontalPosition), contentArea.top() - std::trunc(verticalPosition));
    for (const auto& item : FItems) {
        item->DrawOffset = offset;
        item->DrawRect = item->Rect.translated(offset);
        if (item->DrawRect.intersects(contentArea))
            FDisplay.push_back(item.get());
    }
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeCache::FirstDisplayedVirtualNode() const
{
    // FDisplay keeps the row order of FItems, so its ends are the top and bottom displayed rows.
    return FDisplay.empty() ? nullptr : FDisplay.front()->Node;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeCache::LastDisplayedVirtualNode() const
{
    return FDisplay.empty() ? nullptr : FDisplay.back()->Node;
}
