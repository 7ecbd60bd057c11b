#include "list/ganttlist.h"

TKyrVexCustomGanttList::TKyrVexCustomGanttList(QWidget* parent)
    : TKyrVexCustomControl(parent)
{
}

TKyrVexCustomGanttList::~TKyrVexCustomGanttList() = default;

QRectF TKyrVexCustomGanttList::GetContentRect() const
{
    return QRectF(rect());
}

int TKyrVexCustomGanttList::GetFirstVisibleVirtualNodeRow() const
{
    const TKyrVexGanttListVirtualNode* node = GetFirstVisibleVirtualNode();
    return node ? node->Row : 0;
}

int TKyrVexCustomGanttList::GetLastVisibleVirtualNodeRow() const
{
    const TKyrVexGanttListVirtualNode* node = GetLastVisibleVirtualNode();
    return node ? node->Row : 0;
}

int TKyrVexCustomGanttList::GetVisibleNodeCount() const
{
    // Structure rows would count the hidden nodes between the two.
    const TKyrVexGanttListVirtualNode* first = GetFirstVisibleVirtualNode();
    const TKyrVexGanttListVirtualNode* last = GetLastVisibleVirtualNode();
    if (!first || !last)
        return 0;
    return GetVisIndexOfVirtualNode(*last) - GetVisIndexOfVirtualNode(*first) + 1;
}

double TKyrVexCustomGanttList::LayoutRow(TKyrVexGanttListVirtualNode& node, TKyrVexGanttListCacheItem&)
{
    return node.Height;
}

void TKyrVexCustomGanttList::UpdateNodeCache()
{
    if (IsUpdating() || IsDestroying() || Columns().Count() == 0) {
        FNodeCache.Clear();
        return;
    }
    const QRectF content = GetContentRect();
    FNodeCache.Update(Structure(), 0, content.height(), content.width(),
                      [this](TKyrVexGanttListVirtualNode& node, TKyrVexGanttListCacheItem& item) { return LayoutRow(node, item); });
    FNodeCache.UpdateDisplayList(content, 0, 0);
}

void TKyrVexCustomGanttList::RefreshDisplay(TKyrVexGanttListRefresh refresh)
{
    if (IsDestroying())
        return;
    if (refresh == TKyrVexGanttListRefresh::Structure) {
        // Rows came or went: the rows now in view are measured afresh.
        const TKyrVexGanttListRowRange range = Structure().GetRowRangeInView(0, GetContentRect().height());
        Structure().ResetNodeHeights(range.StartVisIndex, range.StopVisIndex);
    }
    if (refresh != TKyrVexGanttListRefresh::Paint)
        UpdateNodeCache();
    update();
}

void TKyrVexCustomGanttList::UpdateControlAfterResize()
{
    if (IsUpdating() || IsDestroying() || IsLoading())
        return;
    Structure().ResetNodeHeights();
    RefreshDisplay(TKyrVexGanttListRefresh::Structure);
    if (Adapter() && Adapter()->Active())
        Adapter()->ListResized();
}
