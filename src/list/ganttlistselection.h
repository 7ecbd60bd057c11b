#pragma once
// The selected virtual nodes of a list, in the order in which they were selected.
//
// Membership is a hash lookup and removal marks a hole that the next ordered read
// closes up, so selecting or deselecting a range of n rows costs O(n) whatever
// the size of the selection (a plain list search would make it O(n·k)).

#include <cstddef>
#include <unordered_map>
#include <vector>

class TKyrVexGanttListVirtualNode;

class TKyrVexGanttListSelection {
public:
    using Node = TKyrVexGanttListVirtualNode;

    bool Contains(const Node* node) const { return FPositions.count(node) > 0; }
    int Count() const { return static_cast<int>(FPositions.size()); }
    bool Empty() const { return FPositions.empty(); }
    // Appends node unless it is already selected.
    void Append(Node* node);
    void Remove(const Node* node);
    void Clear();
    // Exactly these nodes, in this order (duplicates and nil dropped).
    void Assign(const std::vector<Node*>& nodes);
    // Drops every node for which drop(node) holds.
    template <typename Predicate> void RemoveIf(Predicate drop)
    {
        for (Node*& node : FOrder)
            if (node && drop(node)) {
                FPositions.erase(node);
                node = nullptr;
                ++FHoles;
            }
    }

    // In selection order; nil when i is out of range.
    const std::vector<Node*>& Nodes() const;
    Node* At(int i) const;
    Node* First() const { return At(0); }
    Node* Last() const;

private:
    void Compact() const;

    mutable std::vector<Node*> FOrder; // nil entries are holes left by removals
    mutable std::unordered_map<const Node*, std::size_t> FPositions;
    mutable std::size_t FHoles = 0;
};
