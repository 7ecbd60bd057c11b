#pragma once
// The flat node structure of the list and its visible rows.
//
// Every node of the tree has one virtual node, stored in depth-first pre-order; its
// index there is its structure row ("structRow"). The nodes that have a row on screen
// (all ancestors expanded, not hidden) form the visible rows; the position of a node
// among them is its visible index ("visIndex"), the row the user sees and the row the
// timeline shows. The two are never mixed: every function says which one it takes.
//
// The structure learns the tree through TKyrVexGanttListDataHooks and changes
// incrementally: expand and collapse splice one block of visible rows; insert and
// remove renumber the structure once (a move is a removal and an insertion).

#include "list/ganttlistrowheights.h"
#include "list/ganttlisttypes.h"
#include "list/ganttlistvirtualnode.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

// What the structure asks of the list: the data hooks, and notices of changes that
// the list must mirror in its collection nodes, selection and focus.
class TKyrVexGanttListDataHooks {
public:
    virtual ~TKyrVexGanttListDataHooks() = default;

    // Number of children of parent; nullptr asks for the number of roots.
    virtual int GetNumberOfNodes(TKyrVexGanttListVirtualNode* parent) = 0;
    // Links node (child node.Index of parent, nullptr for a root) to its data; false
    // when the node keeps the data it had, so that nothing needs to be read again.
    virtual bool LinkVirtualNode(TKyrVexGanttListVirtualNode& node, TKyrVexGanttListVirtualNode* parent) = 0;
    virtual bool IsVirtualNodeExpanded(TKyrVexGanttListVirtualNode& node) = 0;
    virtual bool IsVirtualNodeEnabled(TKyrVexGanttListVirtualNode& node) = 0;
    virtual bool IsVirtualNodeExtended(TKyrVexGanttListVirtualNode& node) = 0;
    virtual bool IsVirtualNodeVisible(TKyrVexGanttListVirtualNode& node) = 0;
    // Fills node.CheckStates with columnCount checked states.
    virtual void ReadVirtualNodeCheckStates(TKyrVexGanttListVirtualNode& node, int columnCount) = 0;
    virtual TKyrVexGanttListNodeCheckType GetVirtualNodeCheckType(TKyrVexGanttListVirtualNode& node, int column) = 0;
    // Whether node matches the filter in force (asked only while a filter is applied).
    virtual bool VirtualNodeMatchesFilter(TKyrVexGanttListVirtualNode& node) = 0;
    // Number of columns, the size of every node's check states.
    virtual int GetCheckColumnCount() = 0;

    // node.Expanded changed through the structure.
    virtual void VirtualNodeExpandedChanged(TKyrVexGanttListVirtualNode& node) = 0;
    // node.CheckStates[column] changed through the structure.
    virtual void VirtualNodeCheckedChanged(TKyrVexGanttListVirtualNode& node, int column) = 0;
    // These nodes (a subtree in structure order) are about to be freed.
    virtual void VirtualNodesRemoving(std::span<const std::unique_ptr<TKyrVexGanttListVirtualNode>> nodes) = 0;
    // Every node is about to be freed at once (a clear or a rebuild), unannounced one by one.
    virtual void VirtualNodesClearing() = 0;
};

// The place a removed subtree leaves behind, for re-reading the data of the nodes that
// moved up once the application's data has been removed too.
struct TKyrVexGanttListRemoval {
    int FirstStructRow = -1;
    int Count = 0;
    int ParentStructRow = -1;
};

// The rows that intersect a viewport.
struct TKyrVexGanttListRowRange {
    int StartVisIndex = -1;
    int StopVisIndex = -1;
    double StartOffset = 0; // top of the first row relative to the viewport top (≤ 0)
};

class TKyrVexGanttListNodeStructure {
public:
    explicit TKyrVexGanttListNodeStructure(TKyrVexGanttListDataHooks& hooks, TKyrVexGanttListData* list = nullptr);
    ~TKyrVexGanttListNodeStructure();
    TKyrVexGanttListNodeStructure(const TKyrVexGanttListNodeStructure&) = delete;
    TKyrVexGanttListNodeStructure& operator=(const TKyrVexGanttListNodeStructure&) = delete;

    // --- settings
    double DefaultRowHeight() const { return FDefaultRowHeight; }
    // Gives every row the new default height (a fixed-mode list has no other).
    void SetDefaultRowHeight(double height);
    TKyrVexGanttListNodeHeightMode HeightMode() const { return FHeightMode; }
    void SetHeightMode(TKyrVexGanttListNodeHeightMode mode);
    bool FilterApplied() const { return FFilterApplied; }
    // Takes effect at the next Build.
    void SetFilterApplied(bool applied) { FFilterApplied = applied; }

    // --- building
    // Builds the structure from the hooks; built when at least one node resulted.
    void Build();
    // Empties the structure and the visible rows, telling the hooks first; not built afterwards.
    void Clear();
    bool IsBuilt() const { return FBuilt; }
    // Changes whenever nodes are freed or rows renumbered: a gesture that holds
    // nodes or rows across an application's event handler checks it afterwards.
    int Generation() const { return FGeneration; }

    // --- structure rows
    int GetTotalVirtualNodeCount() const { return static_cast<int>(FNodes.size()); }
    TKyrVexGanttListVirtualNode* GetNodeForStructRow(int structRow) const;
    TKyrVexGanttListVirtualNode* GetNextVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetPreviousVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetNextSiblingVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetPreviousSiblingVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetParentVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetFirstChildVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetLastChildVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    TKyrVexGanttListVirtualNode* GetFirstRootVirtualNode() const { return GetNodeForStructRow(0); }
    TKyrVexGanttListVirtualNode* GetLastRootVirtualNode() const;
    TKyrVexGanttListVirtualNode* GetLastVirtualNode() const;
    // The root with that sibling index (roots only), nil when there is none.
    TKyrVexGanttListVirtualNode* GetRootVirtualNodeByIndex(int index) const;
    int GetRootCount() const;

    // --- visible rows
    int GetVisibleRowCount() const { return static_cast<int>(FVisibleStructRows.size()); }
    TKyrVexGanttListVirtualNode* GetVisibleVirtualNodeAt(int visIndex) const;
    // The visible index of node, -1 when it has no row.
    int GetVisIndexOfVirtualNode(const TKyrVexGanttListVirtualNode& node) const;
    // The visible index of the node at a structure row, -1 when it has no row.
    int GetVisIndexOfStructRow(int structRow) const;
    // The first visible index whose structure row is at or behind structRow
    // (the visible row count when there is none).
    int GetFirstVisIndexFromStructRow(int structRow) const;

    // --- heights; y is measured from the top of the first row
    // 1 plus the sum of the heights of the visible rows.
    double TotalRowHeight() const { return 1 + FVisibleHeightSum; }
    double GetVisibleRowTop(int visIndex) const;
    double GetVisibleRowHeight(int visIndex) const;
    // The visible index of the row that holds y, -1 outside the rows.
    int GetVisIndexAtY(double y) const;
    // The rows that intersect a viewport of the given height scrolled to position.
    TKyrVexGanttListRowRange GetRowRangeInView(double position, double viewportHeight) const;
    // Stores a measured height (variable mode) and marks the node calculated.
    void SetVirtualNodeHeight(TKyrVexGanttListVirtualNode& node, double height);
    // The vertical position that shows node's row at the top, bottom or middle of a
    // viewport; nothing when the node has no row, or when it is fully inside the
    // viewport at position and only a scroll-if-not-visible without force was asked.
    std::optional<double> GetScrollPositionForVirtualNode(const TKyrVexGanttListVirtualNode& node, double position,
                                                          double viewportHeight, TKyrVexGanttListNodeScrollPosition where,
                                                          bool scrollIfNotVisible, bool force) const;
    // Gives visible rows first … last the default height again and clears Calculated.
    void ResetNodeHeights(int firstVisIndex, int lastVisIndex);
    void ResetNodeHeights();

    // --- changes
    void ExpandVirtualNode(TKyrVexGanttListVirtualNode& node, bool recurse);
    void CollapseVirtualNode(TKyrVexGanttListVirtualNode& node, bool recurse);
    void ToggleVirtualNode(TKyrVexGanttListVirtualNode& node, bool recurse);
    void ExpandAllVirtual();
    void CollapseAllVirtual();
    // Inserts child index of parent (nullptr: a root), with the subtree the hooks report.
    // The index is clamped to 0 … number of siblings. Nil while not built.
    TKyrVexGanttListVirtualNode* InsertVirtualNode(int index, TKyrVexGanttListVirtualNode* parent);
    TKyrVexGanttListVirtualNode* AddVirtualNode(TKyrVexGanttListVirtualNode* parent);
    // Frees node and its subtree; the data of the nodes that moved up is read again.
    void RemoveVirtualNode(TKyrVexGanttListVirtualNode& node);
    void RemoveVirtualNodeChildren(TKyrVexGanttListVirtualNode& node);
    // The two halves of a removal, for a list that removes its own data in between.
    TKyrVexGanttListRemoval DetachVirtualSubtree(TKyrVexGanttListVirtualNode& node, bool childrenOnly);
    void RelinkAfterRemoval(const TKyrVexGanttListRemoval& removal);

    void CheckVirtualNode(TKyrVexGanttListVirtualNode& node, int column, bool recurse);
    void UnCheckVirtualNode(TKyrVexGanttListVirtualNode& node, int column, bool recurse);
    void ToggleCheckVirtualNode(TKyrVexGanttListVirtualNode& node, int column, bool recurse);

    // Re-reads every node's check states (after the column count changed).
    void ReadCheckStates();

private:
    using NodeList = std::vector<std::unique_ptr<TKyrVexGanttListVirtualNode>>;

    // Builds node, then its subtree from the hooks, into out; ancestorsOpen: every
    // ancestor of node is expanded (and, without a filter, has a row).
    void BuildStep(NodeList& out, int firstRow, std::unique_ptr<TKyrVexGanttListVirtualNode> node,
                   TKyrVexGanttListVirtualNode* parent, bool ancestorsOpen);
    void ReadNodeState(TKyrVexGanttListVirtualNode& node);
    bool PassesFilter(TKyrVexGanttListVirtualNode& node);
    int StructRowAfterSubtree(const TKyrVexGanttListVirtualNode& node) const { return node.Row + node.TotalChildren + 1; }

    // Recomputes Row, ParentNode, Index, Level and TotalChildren of every node from the
    // pre-order and the Children counts, then the visible rows from the row flags.
    void Renumber();
    void RebuildVisibleRows();
    // Reads the data link, Extended and check states again for the nodes from
    // firstStructRow to the end of the parent's subtree (the roots: the structure).
    void RelinkLaterSiblings(int firstStructRow, int parentStructRow);
    void RelinkSubtree(TKyrVexGanttListVirtualNode& node);

    void SetExpanded(TKyrVexGanttListVirtualNode& node, bool expanded);
    void SetSubtreeExpanded(const TKyrVexGanttListVirtualNode& node, bool expanded);
    // Inserts the rows of node's descendants that should be shown right behind node.
    void ShowDescendantRows(const TKyrVexGanttListVirtualNode& node);
    // Removes the rows of node's descendants; forgets their measured heights.
    void HideDescendantRows(const TKyrVexGanttListVirtualNode& node);
    void ForgetHeight(TKyrVexGanttListVirtualNode& node);
    void HeightsChanged() { FRowHeightsValid = false; }
    void EnsureRowHeights() const;

    void SetChecked(TKyrVexGanttListVirtualNode& node, int column, bool checked);
    void CheckOne(TKyrVexGanttListVirtualNode& node, int column);
    void UnCheckOne(TKyrVexGanttListVirtualNode& node, int column);
    template <typename Action> void ForEachSibling(const TKyrVexGanttListVirtualNode& node, Action action);

    TKyrVexGanttListDataHooks& FHooks;
    TKyrVexGanttListData* FList;
    NodeList FNodes;                      // index = structure row
    std::vector<int> FVisibleStructRows;  // structure rows of the visible nodes, ascending
    double FVisibleHeightSum = 0;
    double FDefaultRowHeight = 25;
    TKyrVexGanttListNodeHeightMode FHeightMode = TKyrVexGanttListNodeHeightMode::tnhmFixed;
    bool FFilterApplied = false;
    bool FBuilt = false;
    int FGeneration = 0;
    int FColumnCount = 0;
    std::vector<TKyrVexGanttListVirtualNode*> FBuildPath; // ancestors during a build
    mutable TKyrVexGanttListRowHeights FRowHeights;
    mutable bool FRowHeightsValid = false;
};
