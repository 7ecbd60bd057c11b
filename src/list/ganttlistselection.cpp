/*
 * Keeps the selected nodes in selection order in FOrder, with FPositions mapping each node to its
 * slot. Removals leave null holes, counted in FHoles. The ordered reads Nodes and At close these
 * holes first through Compact, which packs FOrder and rewrites the positions together.
 */
#include "list/ganttlistselection.h"

void TKyrVexGanttListSelection::Append(Node* node)
{
    if (!node || Contains(node))
        return;
    // The recorded position is the index the node is about to take, so the map and the order agree
    // at once.
    FPositions.emplace(node, FOrder.size());
    FOrder.push_back(node);
}

void TKyrVexGanttListSelection::Remove(const Node* node)
{
    const auto it = FPositions.find(node);
    if (it == FPositions.end())
        return;
    const std::size_t position = it->second;
    FPositions.erase(it);
    if (position + 1 == FOrder.size()) {
        FOrder.pop_back(); // the common case: the last selected goes first
        return;
    }
    // A removal from the middle only blanks the slot, so later positions stay valid; removing a
    // from {a, b, c} leaves {null, b, c} with one hole.
    FOrder[position] = nullptr;
    ++FHoles;
}

void TKyrVexGanttListSelection::Clear()
{
    FOrder.clear();
    FPositions.clear();
    FHoles = 0;
}

void TKyrVexGanttListSelection::Assign(const std::vector<Node*>& nodes)
{
    Clear();
    for (Node* node : nodes)
        Append(node);
}

void TKyrVexGanttListSelection::Compact() const
{
    if (FHoles == 0)
        return;
    std::size_t out = 0;
    for (Node* node : FOrder)
        if (node) {
            // Positions are rewritten while packing: from {null, b, c}, b moves to 0 and c to 1.
            FPositions[node] = out;
            FOrder[out++] = node;
        }
    FOrder.resize(out);
    FHoles = 0;
}

const std::vector<TKyrVexGanttListSelection::Node*>& TKyrVexGanttListSelection::Nodes() const
{
    Compact();
    return FOrder;
}

TKyrVexGanttListSelection::Node* TKyrVexGanttListSelection::At(int i) const
{
    Compact();
    return i >= 0 && i < static_cast<int>(FOrder.size()) ? FOrder[static_cast<std::size_t>(i)] : nullptr;
}

TKyrVexGanttListSelection::Node* TKyrVexGanttListSelection::Last() const
{
    // Holes at the end are dropped as they are met; no full compaction needed.
    while (!FOrder.empty() && !FOrder.back()) {
        FOrder.pop_back();
        // Each trailing null is one counted hole, so FHoles keeps matching the nulls left in
        // FOrder.
        --FHoles;
    }
    return FOrder.empty() ? nullptr : FOrder.back();
}
