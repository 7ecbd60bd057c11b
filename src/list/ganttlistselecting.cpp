// Selection and focus: the operations a program calls (no events), the selection
// rule a click or key runs (with events), ranges over structure rows, and expand,
// collapse and check by the user between their events.
//
// Event handlers may change the list (the chart selects its task from
// OnAfterSelectNode; a handler may even rebuild the nodes). Loops therefore walk
// snapshots or rows, and stop once the structure generation changed.

#include "list/ganttlist.h"

// ---------------------------------------------------------------- by code, without events

bool TKyrVexCustomGanttList::IsVirtualNodeSelectable(VirtualNode& node)
{
    return IsRangeSelectable(node) && node.HasVisibleRow();
}

bool TKyrVexCustomGanttList::IsRangeSelectable(VirtualNode& node)
{
    return IsVirtualNodeEnabled(node) && (!IsVirtualNodeExtended(node) || FInteraction.ExtendedSelectable());
}

void TKyrVexCustomGanttList::SelectVirtualNode(VirtualNode* node)
{
    Selection().Clear();
    if (node && IsVirtualNodeSelectable(*node))
        Selection().Append(node);
    SetFocusedVirtualNode(node);
}

void TKyrVexCustomGanttList::SelectNode(TKyrVexGanttListNode* node)
{
    SelectVirtualNode(node ? node->VirtualNode : nullptr);
}

void TKyrVexCustomGanttList::SelectVirtualNodeByRow(int structRow)
{
    if (VirtualNode* node = FindVirtualNodeByRow(structRow)) {
        SelectVirtualNode(node);
        return;
    }
    Selection().Clear();
    update();
}

void TKyrVexCustomGanttList::SelectVirtualNodes(const std::vector<VirtualNode*>& nodes)
{
    Selection().Clear();
    for (VirtualNode* node : nodes)
        if (node && IsVirtualNodeSelectable(*node))
            Selection().Append(node);
    update();
}

void TKyrVexCustomGanttList::SelectNodes(const std::vector<TKyrVexGanttListNode*>& nodes)
{
    std::vector<VirtualNode*> virtualNodes;
    virtualNodes.reserve(nodes.size());
    for (TKyrVexGanttListNode* node : nodes)
        if (node)
            virtualNodes.push_back(node->VirtualNode);
    SelectVirtualNodes(virtualNodes);
}

void TKyrVexCustomGanttList::SelectAllVirtualNodes()
{
    Selection().Clear();
    for (int index = 0; index < GetVisibleRowCount(); ++index) {
        VirtualNode* node = GetVisibleVirtualNodeAt(index);
        if (IsRangeSelectable(*node))
            Selection().Append(node);
    }
    update();
}

void TKyrVexCustomGanttList::UnSelectVirtualNode(VirtualNode* node)
{
    Selection().Remove(node);
    update();
}

void TKyrVexCustomGanttList::UnSelectNode(TKyrVexGanttListNode* node)
{
    UnSelectVirtualNode(node ? node->VirtualNode : nullptr);
}

void TKyrVexCustomGanttList::UnSelectAllVirtualNodes()
{
    Selection().Clear();
    update();
}

TKyrVexGanttListNode* TKyrVexCustomGanttList::GetSelNode(int i) const
{
    const VirtualNode* node = Selection().At(i);
    return node ? node->Node : nullptr;
}

std::vector<TKyrVexGanttListNode*> TKyrVexCustomGanttList::SelectedNodes() const
{
    std::vector<TKyrVexGanttListNode*> nodes;
    for (const VirtualNode* node : Selection().Nodes())
        if (node->Node)
            nodes.push_back(node->Node);
    return nodes;
}

void TKyrVexCustomGanttList::SetSelectedVirtualNode(VirtualNode* node)
{
    SetFocusedVirtualNode(node);
    SelectVirtualNode(node);
}

void TKyrVexCustomGanttList::SetSelectedNode(TKyrVexGanttListNode* node)
{
    SetSelectedVirtualNode(node ? node->VirtualNode : nullptr);
}

TKyrVexGanttListNode* TKyrVexCustomGanttList::FocusedNode() const
{
    const VirtualNode* node = FocusedVirtualNode();
    return node ? node->Node : nullptr;
}

void TKyrVexCustomGanttList::SetFocusedNode(TKyrVexGanttListNode* node)
{
    SetFocusedVirtualNode(node ? node->VirtualNode : nullptr);
}

void TKyrVexCustomGanttList::RemoveSelectedVirtualNodes()
{
    // A removal takes the node's descendants out of the selection too, so the
    // selection is read afresh each time (an index into it could pass its end).
    while (VirtualNode* node = Selection().Last())
        RemoveVirtualNode(*node);
}

TKyrVexGanttListVirtualNode* TKyrVexCustomGanttList::GetNextSelectableVirtualNode(const VirtualNode* start)
{
    // Nodes without a row are never selectable: walk the rows behind start's structure row.
    const TKyrVexGanttListNodeStructure& structure = Structure();
    for (int index = structure.GetFirstVisIndexFromStructRow(start ? start->Row + 1 : 0); index < GetVisibleRowCount(); ++index) {
        VirtualNode* node = GetVisibleVirtualNodeAt(index);
        if (IsRangeSelectable(*node))
            return node;
    }
    return nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexCustomGanttList::GetPreviousSelectableVirtualNode(const VirtualNode* start)
{
    const TKyrVexGanttListNodeStructure& structure = Structure();
    const int end = start ? structure.GetFirstVisIndexFromStructRow(start->Row) : GetVisibleRowCount();
    for (int index = end - 1; index >= 0; --index) {
        VirtualNode* node = GetVisibleVirtualNodeAt(index);
        if (IsRangeSelectable(*node))
            return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- by the user, with events

bool TKyrVexCustomGanttList::SetSelectedWithEvents(VirtualNode& node, bool select, bool events)
{
    // A node already in that state gets no events (a deselect of an unselected node would be a lie).
    if (Selection().Contains(&node) == select)
        return false;
    const int generation = Structure().Generation();
    bool allow = true;
    if (events)
        Raise(select ? OnBeforeSelectNode : OnBeforeUnSelectNode, node, allow);
    if (!allow || StructureChangedSince(generation))
        return false;
    if (select)
        Selection().Append(&node);
    else
        Selection().Remove(&node);
    if (events)
        Raise(select ? OnAfterSelectNode : OnAfterUnSelectNode, node);
    return true;
}

void TKyrVexCustomGanttList::ApplySelectionRule(VirtualNode* node, bool events, int column, bool keep, bool clickEvents)
{
    const int generation = Structure().Generation();
    if (!keep) {
        // From the last selected to the first; a handler may change the selection meanwhile.
        const std::vector<VirtualNode*> others = Selection().Nodes();
        for (auto it = others.rbegin(); it != others.rend(); ++it) {
            if (*it == node)
                continue;
            SetSelectedWithEvents(**it, false, events);
            if (StructureChangedSince(generation))
                return;
        }
    }
    if (!node)
        return;
    const TMultiSelectStyle style = FInteraction.MultiSelectStyle();
    const bool siblingOnly = style.testFlag(msSiblingOnly);
    const bool otherParent = FDownNode && FDownNode->ParentNode != node->ParentNode;
    if (Selection().Contains(node) || (keep && siblingOnly && otherParent)) {
        SetSelectedWithEvents(*node, false, events);
    } else {
        const bool siblingsAllowed = !siblingOnly || (FDownNode && (!otherParent || !keep));
        const bool rowAllowed = node->HasVisibleRow() || !style.testFlag(msVisibleOnly);
        if (siblingsAllowed && rowAllowed)
            SetSelectedWithEvents(*node, true, events);
    }
    if (!events || !clickEvents || StructureChangedSince(generation))
        return;
    Raise(OnNodeClick, *node);
    if (!StructureChangedSince(generation))
        Raise(OnNodeValueClick, *node, column);
}

void TKyrVexCustomGanttList::SelectRowRange(int fromRow, int toRow, bool skipFrom, int column, bool keep, bool clickEvents)
{
    if (skipFrom && fromRow == toRow)
        return;
    const int step = toRow >= fromRow ? 1 : -1;
    const int generation = Structure().Generation();
    for (int row = skipFrom ? fromRow + step : fromRow;; row += step) {
        // Hidden rows are part of the range; disabled ones are skipped, as a click would.
        VirtualNode* node = FindVirtualNodeByRow(row);
        if (node && IsRangeSelectable(*node))
            ApplySelectionRule(node, true, column, keep, clickEvents);
        if (row == toRow || StructureChangedSince(generation))
            return;
    }
}

void TKyrVexCustomGanttList::FocusWithEvent(VirtualNode& node)
{
    if (FocusedVirtualNode() == &node)
        return;
    SetFocusedVirtualNode(&node);
    Raise(OnFocusedNodeChanged, node);
}

// ---------------------------------------------------------------- expand, collapse, check by the user

void TKyrVexCustomGanttList::ToggleWithEvents(VirtualNode& node)
{
    SetExpandedWithEvents(node, !node.Expanded, false);
}

void TKyrVexCustomGanttList::SetExpandedWithEvents(VirtualNode& node, bool expand, bool recurse)
{
    // Only a node with children that is not yet in that state.
    if (node.Expanded == expand || node.Children == 0)
        return;
    const int generation = Structure().Generation();
    bool allow = true;
    Raise(expand ? OnBeforeExpandNode : OnBeforeCollapseNode, node, allow);
    if (!allow || StructureChangedSince(generation))
        return;
    if (expand)
        ExpandVirtualNode(node, recurse);
    else
        CollapseVirtualNode(node, recurse);
    Raise(expand ? OnAfterExpandNode : OnAfterCollapseNode, node);
}

void TKyrVexCustomGanttList::ToggleCheckWithEvents(VirtualNode& node, int column)
{
    if (column < 0 || column >= static_cast<int>(node.CheckStates.size()))
        return;
    const bool checked = node.CheckStates[static_cast<std::size_t>(column)];
    // A radio button is never unchecked by the user.
    if (checked && GetVirtualNodeCheckType(node, column) != TKyrVexGanttListNodeCheckType::tvntCheckBox)
        return;
    const int generation = Structure().Generation();
    bool allow = true;
    Raise(checked ? OnBeforeUnCheckNode : OnBeforeCheckNode, node, column, allow);
    if (!allow || StructureChangedSince(generation))
        return;
    ToggleCheckVirtualNode(node, column);
    Raise(checked ? OnAfterUnCheckNode : OnAfterCheckNode, node, column);
}
