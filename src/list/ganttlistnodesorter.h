#pragma once
// Orders one node collection by a column's text, as the list's sort does.
//
// Each node gets one key up front (its text without HTML, upper-cased a-z when not
// case-sensitive, as a collator sort key), and a quicksort with the middle item as
// pivot runs over the keys; ties therefore end up exactly where that quicksort puts
// them. With a compare event, the event sees the key result and may replace it.
//
// Any compare answer is safe: the scans stop at the range ends, every pass shrinks
// its range, the smaller part is sorted first so that the nesting stays logarithmic,
// and a range that still nests too deep (crafted input) is merge sorted instead.

#include "list/ganttlisttypes.h"

#include <QCollator>
#include <functional>
#include <vector>

class TKyrVexGanttListNode;
class TKyrVexGanttListNodes;

class TKyrVexGanttListNodeSorter {
public:
    // The compare event: node 1, node 2, column, and the result it may replace.
    using CompareEvent = std::function<void(TKyrVexGanttListNode&, TKyrVexGanttListNode&, int, int&)>;
    // The text of a node's column as the sort reads it.
    using TextSource = std::function<QString(TKyrVexGanttListNode&, int)>;

    TKyrVexGanttListNodeSorter(int column, TKyrVexGanttListNodesSortMode mode, bool caseSensitive, TextSource text,
                               CompareEvent compare);

    // Sorts the collection in place (positions renumbered), and with recurse every
    // child collection, depth first. No notice reaches the list.
    void Sort(TKyrVexGanttListNodes& nodes, bool recurse);

    // The quicksort over positions 0 … count-1 with a three-way compare of two positions.
    // Returns the order: element k is the position that goes to k.
    static std::vector<int> Order(int count, const std::function<int(int, int)>& compare);

private:
    void SortOne(TKyrVexGanttListNodes& nodes);

    int FColumn;
    TKyrVexGanttListNodesSortMode FMode;
    bool FCaseSensitive;
    TextSource FText;
    CompareEvent FCompare;
    QCollator FCollator;
};
