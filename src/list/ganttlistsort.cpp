// Sorting: a node collection orders itself through the node sorter and has the list
// rebuild its structure once; a column sorts the roots; a header click sets the sort
// indicator on every column, then sorts the clicked one as its Sorting says.
#include "list/ganttlist.h"
#include "list/ganttlistnodesorter.h"

void TKyrVexGanttListNodes::Rearrange(const std::vector<int>& order)
{
    std::vector<std::unique_ptr<TKyrVexGanttListNode>> items(FItems.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        items[k] = std::move(FItems[static_cast<std::size_t>(order[k])]);
    FItems.swap(items);
    Renumber(0);
}

void TKyrVexGanttListNodes::Sort(int column, bool recurse, bool clearNodeList, TKyrVexGanttListNodesSortMode mode,
                                 bool caseSensitive)
{
    TKyrVexGanttListData* list = GanttList();
    if (!list || (Count() == 0 && !clearNodeList))
        return;
    list->SetSortMode(mode);
    const TKyrVexGanttListUpdateGuard update(*list);
    // Texts are read while the nodes still have their entries, so that the text hooks answer.
    TKyrVexGanttListNodeSorter sorter(
        column, mode, caseSensitive, [list](TKyrVexGanttListNode& node, int c) { return list->GetNodeText(&node, c); },
        [list](TKyrVexGanttListNode& a, TKyrVexGanttListNode& b, int c, int& result) {
            if (list->OnNodeCompare)
                list->OnNodeCompare(*list, a, b, c, result);
        });
    sorter.Sort(*this, recurse);
    // The structure still holds the old order: it is always built again, once (which
    // drops selection and focus whether or not the caller asked to clear them).
    list->ClearNodeList();
}

void TKyrVexGanttListColumn::Sort(bool recurse, bool caseSensitive, TKyrVexGanttListNodesSortMode mode)
{
    if (TKyrVexGanttListData* list = FCollection ? FCollection->GanttList() : nullptr)
        list->Nodes().Sort(Index(), recurse, true, mode, caseSensitive);
}

void TKyrVexGanttListData::Sort(int column, bool recurse, bool caseSensitive, TKyrVexGanttListNodesSortMode mode,
                                bool clearNodeList)
{
    Nodes().Sort(column, recurse, clearNodeList, mode, caseSensitive);
}

void TKyrVexCustomGanttList::ClearSorting()
{
    const TKyrVexGanttListUpdateGuard update(*this);
    SetSortColumn(-1);
    for (const auto& column : Columns()) {
        column->SetSortKind(TKyrVexGanttListNodesSortKind::nskNone);
        column->SetSortIndex(-1);
    }
}

void TKyrVexCustomGanttList::SortByHeader(int column)
{
    using Sorting = TKyrVexGanttListColumnSorting;
    TKyrVexGanttListColumn* item = Columns().Items(column);
    if (!item || item->Sorting() == Sorting::tcsNone)
        return;
    const Sorting sorting = item->Sorting();
    // The first click on an unsorted column sorts descending.
    const TKyrVexGanttListNodesSortMode mode = item->SortKind() == TKyrVexGanttListNodesSortKind::nskDescending
                                                   ? TKyrVexGanttListNodesSortMode::nsmAscending
                                                   : TKyrVexGanttListNodesSortMode::nsmDescending;
    {
        const TKyrVexGanttListUpdateGuard update(*this);
        SetSortColumn(column);
        const TKyrVexGanttListNodesSortKind kind = mode == TKyrVexGanttListNodesSortMode::nsmAscending
                                                       ? TKyrVexGanttListNodesSortKind::nskAscending
                                                       : TKyrVexGanttListNodesSortKind::nskDescending;
        for (const auto& each : Columns())
            each->SetSortKind(kind);
    }
    if (OnCustomColumnSort) {
        Raise(OnCustomColumnSort, column, mode);
        return;
    }
    bool allow = true;
    Raise(OnBeforeSortNodes, column, mode, allow);
    if (!allow)
        return;
    const bool recurse = sorting == Sorting::tcsRecursive || sorting == Sorting::tcsRecursiveCaseSensitive;
    const bool caseSensitive = sorting == Sorting::tcsNormalCaseSensitive || sorting == Sorting::tcsRecursiveCaseSensitive;
    Nodes().Sort(column, recurse, true, mode, caseSensitive);
    Raise(OnAfterSortNodes, column, mode);
}
