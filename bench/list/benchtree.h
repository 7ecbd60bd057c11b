/*
 * Fills a list with the benchmark tree inside one update guard: each of the 100 roots gets 10
 * children, each child 99 grandchildren, and every node the same six text values.
 */
#pragma once
// The benchmark tree: 100 roots × 10 children × 99 grandchildren (100,100 nodes in
// three levels, every root with 1,000 descendants), six columns like the chart's.

#include "list/ganttlistdata.h"

#include <QString>
#include <QStringList>

namespace listbench {

inline constexpr int Roots = 100;
inline constexpr int ChildrenPerRoot = 10;
inline constexpr int GrandchildrenPerChild = 99;

inline void FillTree(TKyrVexGanttListData& list, bool expanded = true)
{
    const TKyrVexGanttListUpdateGuard update(list);
    list.Nodes().Clear();
    // Only adds columns until there are six; a list that already has more keeps them.
    while (list.Columns().Count() < 6)
        list.Columns().Add();
    const QStringList texts{"1.2.3", "A task name", "2026-12-15 08:00", "2026-12-16 17:00", "2 days", "3FS+1d"};
    for (int r = 0; r < Roots; ++r) {
        TKyrVexGanttListNode& root = list.Nodes().Add();
        root.SetTextValues(texts);
        // Only roots and children are set expanded or collapsed; grandchildren are left as Add
        // makes them.
        root.SetExpanded(expanded);
        for (int c = 0; c < ChildrenPerRoot; ++c) {
            TKyrVexGanttListNode& child = root.Nodes().Add();
            child.SetTextValues(texts);
            child.SetExpanded(expanded);
            for (int g = 0; g < GrandchildrenPerChild; ++g)
                child.Nodes().Add().SetTextValues(texts);
        }
    }
}

} // namespace listbench
