/*
 * Keeps the list's nodes as one flat preorder vector. A node's subtree is the run of rows from its
 * Row through Row + TotalChildren, and ParentNode, Level, Index and Children tie it into the tree;
 * Renumber rebuilds these after rows are inserted or erased. Alongside sits the sorted list of
 * rows on screen, with their height sum and prefix sums for finding rows by y. All data comes
 * through the hooks, and expand, collapse, insert, remove and check calls report back through
 * them.
 */
#include "list/ganttlistnodestructure.h"

#include <algorithm>
#include <cmath>

TKyrVexGanttListNodeStructure::TKyrVexGanttListNodeStructure(TKyrVexGanttListDataHooks& hooks,
                                                             TKyrVexGanttListData* list)
    : FHooks(hooks)
    , FList(list)
{
}

TKyrVexGanttListNodeStructure::~TKyrVexGanttListNodeStructure() = default;

// ---------------------------------------------------------------- settings

void TKyrVexGanttListNodeStructure::SetDefaultRowHeight(double height)
{
    // The default applies to every node, hidden ones too, and the rebuild recomputes the visible
    // height sum from the new heights.
    if (height == FDefaultRowHeight)
        return;
    FDefaultRowHeight = height;
    for (const auto& node : FNodes)
        ForgetHeight(*node);
    RebuildVisibleRows();
}

void TKyrVexGanttListNodeStructure::SetHeightMode(TKyrVexGanttListNodeHeightMode mode)
{
    // Switching modes puts every visible row back to the default height and marks it unmeasured;
    // hidden rows keep theirs.
    if (mode == FHeightMode)
        return;
    FHeightMode = mode;
    ResetNodeHeights();
}

// ---------------------------------------------------------------- building

void TKyrVexGanttListNodeStructure::Clear()
{
    // The hook hears of the clearing only when there were nodes, and before they are destroyed.
    if (!FNodes.empty())
        FHooks.VirtualNodesClearing();
    // The generation changes whenever rows may have been renumbered or dropped, here and in
    // Renumber.
    ++FGeneration;
    FVisibleStructRows.clear();
    FNodes.clear();
    FVisibleHeightSum = 0;
    FBuilt = false;
    HeightsChanged();
}

void TKyrVexGanttListNodeStructure::Build()
{
    Clear();
    // Negative answers from the hooks count as zero, for the column count and the root count
    // alike.
    FColumnCount = std::max(0, FHooks.GetCheckColumnCount());
    FBuildPath.clear();
    const int rootCount = std::max(0, FHooks.GetNumberOfNodes(nullptr));
    // Building stops at KyrVexGanttListMaxNodes nodes in all. A root past the limit is not
    // created, and BuildStep stops adding children at it.
    for (int index = 0; index < rootCount && FNodes.size() < KyrVexGanttListMaxNodes; ++index) {
        auto root = std::make_unique<TKyrVexGanttListVirtualNode>(FList);
        root->Index = index;
        root->Level = 0;
        BuildStep(FNodes, 0, std::move(root), nullptr, true);
    }
    RebuildVisibleRows();
    // An empty build leaves FBuilt false, so InsertVirtualNode refuses to insert until nodes
    // exist.
    FBuilt = !FNodes.empty();
}

void TKyrVexGanttListNodeStructure::BuildStep(NodeList& out, int firstRow, std::unique_ptr<TKyrVexGanttListVirtualNode> owned,
                                              TKyrVexGanttListVirtualNode* parent, bool ancestorsOpen)
{
    TKyrVexGanttListVirtualNode& node = *owned;
    // out may be a separate list that will be placed at firstRow, so either way this is the node's
    // final structure row.
    node.Row = firstRow + static_cast<int>(out.size());
    node.ParentNode = parent ? parent->Row : -1;
    // The node is linked before any other hook call here, so each of them sees it linked.
    FHooks.LinkVirtualNode(node, parent);
    // Nodes at KyrVexGanttListMaxLevel get no children, which also bounds the recursion depth.
    const int childCount = node.Level < KyrVexGanttListMaxLevel ? std::max(0, FHooks.GetNumberOfNodes(&node)) : 0;
    node.Calculated = false;
    node.Height = FDefaultRowHeight;
    ReadNodeState(node);

    // A node gets a row only if it passes the filter (when one is applied), the hook calls it
    // visible, and its ancestors left their children open.
    const bool visible = (!FFilterApplied || FHooks.VirtualNodeMatchesFilter(node)) && FHooks.IsVirtualNodeVisible(node);
    out.push_back(std::move(owned));
    node.FHasVisibleRow = visible && ancestorsOpen;
    if (node.FHasVisibleRow && FFilterApplied) {
        // Ancestors of a matching node keep it reachable, even when they do not match.
        for (TKyrVexGanttListVirtualNode* ancestor : FBuildPath)
            if (!ancestor->FHasVisibleRow) {
                ancestor->FHasVisibleRow = true;
                ancestor->AddedToVisibleList = true;
            }
        node.AddedToVisibleList = true;
    }
    // Without a filter a child needs a parent that has a row; with one, only
    // expanded ancestors.
    const bool childrenOpen = node.Expanded && (FFilterApplied ? ancestorsOpen : node.FHasVisibleRow);

    // When out is a separate list for an insertion, the nodes already in FNodes count toward the
    // node limit too.
    const std::size_t outside = &out == &FNodes ? 0 : FNodes.size();
    // FBuildPath holds the ancestors from the root down, which the filter rule above promotes.
    FBuildPath.push_back(&node);
    int created = 0;
    for (int index = 0; index < childCount && outside + out.size() < KyrVexGanttListMaxNodes; ++index) {
        auto child = std::make_unique<TKyrVexGanttListVirtualNode>(FList);
        child->Index = index;
        child->Level = node.Level + 1;
        BuildStep(out, firstRow, std::move(child), &node, childrenOpen);
        ++created;
    }
    FBuildPath.pop_back();
    // Only the children that were created count, so that the subtree ranges stay inside the structure.
    node.Children = created;
    // For a node at row 3 with firstRow 0, where out holds 7 nodes after its children,
    // TotalChildren is 7 - 3 - 1 = 3, rows 4 to 6.
    node.TotalChildren = firstRow + static_cast<int>(out.size()) - node.Row - 1;
}

void TKyrVexGanttListNodeStructure::ReadNodeState(TKyrVexGanttListVirtualNode& node)
{
    node.Expanded = FHooks.IsVirtualNodeExpanded(node);
    node.Extended = FHooks.IsVirtualNodeExtended(node);
    FHooks.ReadVirtualNodeCheckStates(node, FColumnCount);
}

// Re-reads the check column count and the check states of every node, hidden ones included.
void TKyrVexGanttListNodeStructure::ReadCheckStates()
{
    FColumnCount = std::max(0, FHooks.GetCheckColumnCount());
    for (const auto& node : FNodes)
        FHooks.ReadVirtualNodeCheckStates(*node, FColumnCount);
}

bool TKyrVexGanttListNodeStructure::PassesFilter(TKyrVexGanttListVirtualNode& node)
{
    // A node promoted as the ancestor of a match passes even when it does not match itself.
    return !FFilterApplied || node.AddedToVisibleList || FHooks.VirtualNodeMatchesFilter(node);
}

// Walks the preorder rows with a stack of open parents and their remaining child counts, so it
// relies on each node's Children being right. A parent closes when its count reaches zero, and its
// TotalChildren becomes the number of rows up to that point. For A with leaf children B and C at
// rows 0 to 2, B gets Index 0 and C Index 1, and A closes at row 3 with 3 - 0 - 1 = 2.
void TKyrVexGanttListNodeStructure::Renumber()
{
    ++FGeneration;
    struct OpenParent {
        TKyrVexGanttListVirtualNode* node;
        int remaining;
    };
    std::vector<OpenParent> open;
    const int count = static_cast<int>(FNodes.size());
    const auto close = [&open](int endRow) {
        TKyrVexGanttListVirtualNode* finished = open.back().node;
        finished->TotalChildren = endRow - finished->Row - 1;
        open.pop_back();
    };
    int rootIndex = 0;
    for (int row = 0; row < count; ++row) {
        while (!open.empty() && open.back().remaining == 0)
            close(row);
        TKyrVexGanttListVirtualNode& node = *FNodes[static_cast<std::size_t>(row)];
        node.Row = row;
        if (open.empty()) {
            node.ParentNode = -1;
            node.Level = 0;
            node.Index = rootIndex++;
        } else {
            OpenParent& parent = open.back();
            node.ParentNode = parent.node->Row;
            node.Level = parent.node->Level + 1;
            node.Index = parent.node->Children - parent.remaining;
            --parent.remaining;
        }
        open.push_back({&node, node.Children});
    }
    // Parents still open at the end own every row up to the last one.
    while (!open.empty())
        close(count);
}

void TKyrVexGanttListNodeStructure::RebuildVisibleRows()
{
    // Rows are collected in increasing order, which keeps FVisibleStructRows sorted for the binary
    // searches below.
    FVisibleStructRows.clear();
    FVisibleHeightSum = 0;
    const int count = static_cast<int>(FNodes.size());
    for (int row = 0; row < count; ++row) {
        const TKyrVexGanttListVirtualNode& node = *FNodes[static_cast<std::size_t>(row)];
        if (node.FHasVisibleRow) {
            FVisibleStructRows.push_back(row);
            FVisibleHeightSum += node.Height;
        }
    }
    HeightsChanged();
}

// ---------------------------------------------------------------- structure rows

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetNodeForStructRow(int structRow) const
{
    if (structRow < 0 || structRow >= static_cast<int>(FNodes.size()))
        return nullptr;
    return FNodes[static_cast<std::size_t>(structRow)].get();
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetNextVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    return GetNodeForStructRow(node.Row + 1);
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetPreviousVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    return GetNodeForStructRow(node.Row - 1);
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetNextSiblingVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    // Behind a subtree comes either the next sibling or a node of a shallower level.
    TKyrVexGanttListVirtualNode* next = GetNodeForStructRow(StructRowAfterSubtree(node));
    return next && next->ParentNode == node.ParentNode ? next : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetPreviousSiblingVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    // Between the previous sibling and node lie only that sibling's descendants.
    for (int row = node.Row - 1; row > node.ParentNode; --row) {
        TKyrVexGanttListVirtualNode* candidate = FNodes[static_cast<std::size_t>(row)].get();
        // Rows in between are deeper, the previous sibling's descendants. For a root, ParentNode
        // is -1, so the scan runs down to row 0.
        if (candidate->Level == node.Level)
            return candidate;
    }
    return nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetParentVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    return GetNodeForStructRow(node.ParentNode);
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetFirstChildVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    return node.Children > 0 ? GetNodeForStructRow(node.Row + 1) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetLastChildVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    // Walks the sibling chain, so the cost grows with the number of children.
    TKyrVexGanttListVirtualNode* child = GetFirstChildVirtualNode(node);
    while (child) {
        TKyrVexGanttListVirtualNode* next = GetNextSiblingVirtualNode(*child);
        if (!next)
            break;
        child = next;
    }
    return child;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetLastVirtualNode() const
{
    return FNodes.empty() ? nullptr : FNodes.back().get();
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetLastRootVirtualNode() const
{
    // Scans from the end, because the last root's subtree is the tail of the rows.
    for (auto it = FNodes.rbegin(); it != FNodes.rend(); ++it)
        if ((*it)->ParentNode == -1)
            return it->get();
    return nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetRootVirtualNodeByIndex(int index) const
{
    for (TKyrVexGanttListVirtualNode* root = GetFirstRootVirtualNode(); root; root = GetNextSiblingVirtualNode(*root))
        if (root->Index == index)
            return root;
    return nullptr;
}

int TKyrVexGanttListNodeStructure::GetRootCount() const
{
    const TKyrVexGanttListVirtualNode* last = GetLastRootVirtualNode();
    // Counting by the last root's Index relies on Index being the sibling position that Renumber
    // assigns.
    return last ? last->Index + 1 : 0;
}

// ---------------------------------------------------------------- visible rows

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::GetVisibleVirtualNodeAt(int visIndex) const
{
    if (visIndex < 0 || visIndex >= GetVisibleRowCount())
        return nullptr;
    return FNodes[static_cast<std::size_t>(FVisibleStructRows[static_cast<std::size_t>(visIndex)])].get();
}

int TKyrVexGanttListNodeStructure::GetVisIndexOfStructRow(int structRow) const
{
    // Binary search over the sorted visible rows; a structure row that has no visible row answers
    // -1.
    const auto it = std::lower_bound(FVisibleStructRows.begin(), FVisibleStructRows.end(), structRow);
    if (it == FVisibleStructRows.end() || *it != structRow)
        return -1;
    return static_cast<int>(it - FVisibleStructRows.begin());
}

int TKyrVexGanttListNodeStructure::GetFirstVisIndexFromStructRow(int structRow) const
{
    // Gives the first visible index at or after structRow, which is the visible row count when no
    // visible row follows.
    return static_cast<int>(std::lower_bound(FVisibleStructRows.begin(), FVisibleStructRows.end(), structRow)
                            - FVisibleStructRows.begin());
}

int TKyrVexGanttListNodeStructure::GetVisIndexOfVirtualNode(const TKyrVexGanttListVirtualNode& node) const
{
    return node.FHasVisibleRow ? GetVisIndexOfStructRow(node.Row) : -1;
}

// ---------------------------------------------------------------- heights

void TKyrVexGanttListNodeStructure::EnsureRowHeights() const
{
    // The prefix heights are rebuilt from the visible rows only when they are not marked valid;
    // while they are, SetVirtualNodeHeight updates them in place.
    if (FRowHeightsValid)
        return;
    std::vector<double> heights;
    heights.reserve(FVisibleStructRows.size());
    for (int row : FVisibleStructRows)
        heights.push_back(FNodes[static_cast<std::size_t>(row)]->Height);
    FRowHeights.Assign(heights);
    FRowHeightsValid = true;
}

double TKyrVexGanttListNodeStructure::GetVisibleRowTop(int visIndex) const
{
    // Clamping to the row count lets the count itself give the total height. With fixed height 20,
    // index 3 gives 60.
    const int index = std::clamp(visIndex, 0, GetVisibleRowCount());
    if (FHeightMode == TKyrVexGanttListNodeHeightMode::tnhmFixed)
        return index * FDefaultRowHeight;
    EnsureRowHeights();
    return FRowHeights.PrefixSum(index);
}

double TKyrVexGanttListNodeStructure::GetVisibleRowHeight(int visIndex) const
{
    const TKyrVexGanttListVirtualNode* node = GetVisibleVirtualNodeAt(visIndex);
    if (!node)
        return 0;
    // In fixed mode the node's own Height is ignored.
    return FHeightMode == TKyrVexGanttListNodeHeightMode::tnhmFixed ? FDefaultRowHeight : node->Height;
}

int TKyrVexGanttListNodeStructure::GetVisIndexAtY(double y) const
{
    const int count = GetVisibleRowCount();
    if (y < 0 || count == 0)
        return -1;
    int index;
    if (FHeightMode == TKyrVexGanttListNodeHeightMode::tnhmFixed) {
        // A zero or negative row height cannot be divided by, so no row is found.
        if (FDefaultRowHeight <= 0)
            return -1;
        // With height 20, y 45 gives row 2. A y at or past the last row's bottom gives count, and
        // then -1.
        const double rows = std::floor(y / FDefaultRowHeight);
        index = rows < count ? static_cast<int>(rows) : count;
    } else {
        EnsureRowHeights();
        index = FRowHeights.RowsUpTo(y);
    }
    return index < count ? index : -1;
}

TKyrVexGanttListRowRange TKyrVexGanttListNodeStructure::GetRowRangeInView(double position, double viewportHeight) const
{
    TKyrVexGanttListRowRange range;
    const int start = GetVisIndexAtY(std::max(0.0, position));
    if (start < 0)
        return range;
    range.StartVisIndex = start;
    // StartOffset is zero or negative: it is how far the first row starts above the viewport's
    // top.
    range.StartOffset = GetVisibleRowTop(start) - position;
    // The last row is the first whose bottom reaches the viewport's bottom edge.
    const double bottom = position + std::max(0.0, viewportHeight);
    int stop = GetVisIndexAtY(bottom);
    // Past the last row, the range ends at the last row. A stop row whose top lies exactly on the
    // bottom edge is not on screen, so stop steps back. With height 20, position 0 and viewport
    // 40, bottom 40 finds row 2 at top 40, and stop becomes 1; with position 10, bottom 50 keeps
    // row 2.
    if (stop < 0)
        stop = GetVisibleRowCount() - 1;
    else if (stop > start && GetVisibleRowTop(stop) >= bottom)
        --stop;
    range.StopVisIndex = stop;
    return range;
}

std::optional<double> TKyrVexGanttListNodeStructure::GetScrollPositionForVirtualNode(
    const TKyrVexGanttListVirtualNode& node, double position, double viewportHeight,
    TKyrVexGanttListNodeScrollPosition where, bool scrollIfNotVisible, bool force) const
{
    const int index = GetVisIndexOfVirtualNode(node);
    if (index < 0)
        return std::nullopt;
    const double top = GetVisibleRowTop(index);
    const double height = GetVisibleRowHeight(index);
    // The target is not clamped to the scroll range. With top 100, height 20 and viewport 200,
    // tvnspBottom gives -80.
    double target = top;
    if (where == TKyrVexGanttListNodeScrollPosition::tvnspBottom)
        target = top - viewportHeight + height;
    else if (where == TKyrVexGanttListNodeScrollPosition::tvnspMiddle)
        target = top - viewportHeight / 2 + height / 2;
    // Without scrollIfNotVisible, or with force, the target is returned in every case; otherwise
    // there is no target when the row already lies wholly inside the viewport.
    if (!scrollIfNotVisible || force)
        return target;
    const bool inside = top >= position && top + height <= position + viewportHeight;
    return inside ? std::nullopt : std::optional<double>(target);
}

void TKyrVexGanttListNodeStructure::SetVirtualNodeHeight(TKyrVexGanttListVirtualNode& node, double height)
{
    // The node counts as measured even in fixed mode, where its height stays as it was.
    node.Calculated = true;
    if (FHeightMode == TKyrVexGanttListNodeHeightMode::tnhmFixed)
        return;
    // Adjusting by the previous height, not the default, keeps re-measuring idempotent.
    const double delta = height - node.Height;
    node.Height = height;
    // A hidden node keeps the new height but adds nothing to the visible sum.
    if (delta == 0 || !node.FHasVisibleRow)
        return;
    FVisibleHeightSum += delta;
    if (FRowHeightsValid)
        FRowHeights.Add(GetVisIndexOfVirtualNode(node), delta);
}

void TKyrVexGanttListNodeStructure::ForgetHeight(TKyrVexGanttListVirtualNode& node)
{
    // Leaves FVisibleHeightSum alone. Callers either correct it, rebuild the visible rows
    // afterwards, or call this only for rows already hidden.
    node.Calculated = false;
    node.Height = FDefaultRowHeight;
}

void TKyrVexGanttListNodeStructure::ResetNodeHeights(int firstVisIndex, int lastVisIndex)
{
    const int first = std::max(0, firstVisIndex);
    const int last = std::min(lastVisIndex, GetVisibleRowCount() - 1);
    bool changed = false;
    for (int index = first; index <= last; ++index) {
        TKyrVexGanttListVirtualNode& node = *GetVisibleVirtualNodeAt(index);
        // The sum is corrected before the height is forgotten, while the old height is still
        // known.
        if (node.Height != FDefaultRowHeight) {
            FVisibleHeightSum += FDefaultRowHeight - node.Height;
            changed = true;
        }
        ForgetHeight(node);
    }
    // HeightsChanged runs only when some height actually differed from the default.
    if (changed)
        HeightsChanged();
}

void TKyrVexGanttListNodeStructure::ResetNodeHeights()
{
    ResetNodeHeights(0, GetVisibleRowCount() - 1);
}

// ---------------------------------------------------------------- expand and collapse

void TKyrVexGanttListNodeStructure::SetExpanded(TKyrVexGanttListVirtualNode& node, bool expanded)
{
    // The hook is told only of a real change.
    if (node.Expanded == expanded)
        return;
    node.Expanded = expanded;
    FHooks.VirtualNodeExpandedChanged(node);
}

void TKyrVexGanttListNodeStructure::SetSubtreeExpanded(const TKyrVexGanttListVirtualNode& node, bool expanded)
{
    // Covers every descendant, whether or not it has a row; the node's own flag is left to the
    // caller.
    const int end = StructRowAfterSubtree(node);
    for (int row = node.Row + 1; row < end; ++row)
        SetExpanded(*FNodes[static_cast<std::size_t>(row)], expanded);
}

void TKyrVexGanttListNodeStructure::ShowDescendantRows(const TKyrVexGanttListVirtualNode& node)
{
    std::vector<int> shown;
    const int end = StructRowAfterSubtree(node);
    // Descends only into expanded nodes, and skips the whole subtree of a node that fails the
    // filter or that the hook hides.
    for (int row = node.Row + 1; row < end;) {
        TKyrVexGanttListVirtualNode& descendant = *FNodes[static_cast<std::size_t>(row)];
        if (!PassesFilter(descendant) || !FHooks.IsVirtualNodeVisible(descendant)) {
            row = StructRowAfterSubtree(descendant);
            continue;
        }
        shown.push_back(row);
        descendant.FHasVisibleRow = true;
        FVisibleHeightSum += descendant.Height;
        // Leaves shown here are marked expanded; CollapseVirtualNode marks listed leaves collapsed
        // again.
        if (descendant.Children == 0)
            SetExpanded(descendant, true);
        row = descendant.Expanded ? row + 1 : StructRowAfterSubtree(descendant);
    }
    if (shown.empty())
        return;
    // One splice: the descendants' rows all follow the node's own row.
    const auto at = std::lower_bound(FVisibleStructRows.begin(), FVisibleStructRows.end(), node.Row + 1);
    // The list stays sorted only if none of the node's descendants is listed yet.
    // ExpandVirtualNode hides them first when the node was already expanded.
    FVisibleStructRows.insert(at, shown.begin(), shown.end());
    HeightsChanged();
}

void TKyrVexGanttListNodeStructure::HideDescendantRows(const TKyrVexGanttListVirtualNode& node)
{
    // The visible descendants form one block right behind the node's row.
    const auto first = std::lower_bound(FVisibleStructRows.begin(), FVisibleStructRows.end(), node.Row + 1);
    // The end is the first listed row past the node's subtree.
    const auto last = std::lower_bound(first, FVisibleStructRows.end(), StructRowAfterSubtree(node));
    if (first == last)
        return;
    for (auto it = first; it != last; ++it) {
        TKyrVexGanttListVirtualNode& descendant = *FNodes[static_cast<std::size_t>(*it)];
        FVisibleHeightSum -= descendant.Height;
        descendant.FHasVisibleRow = false;
    }
    FVisibleStructRows.erase(first, last);
    HeightsChanged();
}

void TKyrVexGanttListNodeStructure::ExpandVirtualNode(TKyrVexGanttListVirtualNode& node, bool recurse)
{
    const bool wasExpanded = node.Expanded;
    if (wasExpanded && !recurse)
        return;
    SetExpanded(node, true);
    if (recurse)
        SetSubtreeExpanded(node, true);
    // A node without a row of its own only changes flags, and its descendants stay hidden.
    if (!node.FHasVisibleRow)
        return;
    if (wasExpanded) {
        // Rows are already shown; lay the subtree out again with the new flags.
        HideDescendantRows(node);
        ShowDescendantRows(node);
    } else if (FHooks.IsVirtualNodeVisible(node) && FHooks.IsVirtualNodeEnabled(node)) {
        ShowDescendantRows(node);
    }
}

void TKyrVexGanttListNodeStructure::CollapseVirtualNode(TKyrVexGanttListVirtualNode& node, bool recurse)
{
    if (!node.Expanded) {
        // A collapsed node has no rows below it; only the flags change.
        if (recurse)
            SetSubtreeExpanded(node, false);
        return;
    }
    SetExpanded(node, false);
    if (recurse)
        SetSubtreeExpanded(node, false);
    const auto first = std::lower_bound(FVisibleStructRows.begin(), FVisibleStructRows.end(), node.Row + 1);
    const auto last = std::lower_bound(first, FVisibleStructRows.end(), StructRowAfterSubtree(node));
    // Only listed descendants are reached here, so hidden leaves keep their Expanded flag.
    for (auto it = first; it != last; ++it) {
        TKyrVexGanttListVirtualNode& descendant = *FNodes[static_cast<std::size_t>(*it)];
        if (descendant.Children == 0)
            SetExpanded(descendant, false);
    }
    HideDescendantRows(node);
    // Measured heights are stale once hidden; a later expand starts from the default.
    const int end = StructRowAfterSubtree(node);
    for (int row = node.Row + 1; row < end; ++row)
        ForgetHeight(*FNodes[static_cast<std::size_t>(row)]);
}

void TKyrVexGanttListNodeStructure::ToggleVirtualNode(TKyrVexGanttListVirtualNode& node, bool recurse)
{
    if (node.Expanded)
        CollapseVirtualNode(node, recurse);
    else
        ExpandVirtualNode(node, recurse);
}

void TKyrVexGanttListNodeStructure::ExpandAllVirtual()
{
    const int count = static_cast<int>(FNodes.size());
    // Rows are visited in order. The row advances by one, except over a hidden subtree, which is
    // skipped whole.
    for (int row = 0; row < count;) {
        TKyrVexGanttListVirtualNode& node = *FNodes[static_cast<std::size_t>(row)];
        ForgetHeight(node);
        // A node failing the filter loses its row, but its children are still visited and may
        // show.
        if (!PassesFilter(node)) {
            node.FHasVisibleRow = false;
            ++row;
            continue;
        }
        if (!FHooks.IsVirtualNodeVisible(node)) {
            // A hidden node hides its subtree, as when the structure is built.
            const int end = StructRowAfterSubtree(node);
            for (; row < end; ++row) {
                FNodes[static_cast<std::size_t>(row)]->FHasVisibleRow = false;
                ForgetHeight(*FNodes[static_cast<std::size_t>(row)]);
            }
            continue;
        }
        SetExpanded(node, true);
        node.FHasVisibleRow = true;
        ++row;
    }
    // Every height was forgotten above, so the rebuilt sum uses the default heights.
    RebuildVisibleRows();
}

void TKyrVexGanttListNodeStructure::CollapseAllVirtual()
{
    for (const auto& node : FNodes) {
        SetExpanded(*node, false);
        ForgetHeight(*node);
        // Only roots keep a row, and only when they pass the filter and the hook shows them.
        node->FHasVisibleRow = node->ParentNode == -1 && PassesFilter(*node) && FHooks.IsVirtualNodeVisible(*node);
    }
    RebuildVisibleRows();
}

// ---------------------------------------------------------------- insert and remove

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::InsertVirtualNode(int index, TKyrVexGanttListVirtualNode* parent)
{
    // Nothing is inserted before a build that produced nodes.
    if (!FBuilt)
        return nullptr;
    const int siblings = parent ? parent->Children : GetRootCount();
    // An index past the siblings appends; a negative one inserts first.
    const int position = std::clamp(index, 0, siblings);

    // The new row is found by skipping position sibling subtrees from the first child row. For a
    // parent at row 4 whose first child's subtree spans rows 5 to 7, position 1 lands on row 8.
    int row = parent ? parent->Row + 1 : 0;
    for (int sibling = 0; sibling < position; ++sibling)
        row = StructRowAfterSubtree(*FNodes[static_cast<std::size_t>(row)]);

    FBuildPath.clear();
    // The path is built root first, the order BuildStep uses when it promotes ancestors.
    for (TKyrVexGanttListVirtualNode* ancestor = parent; ancestor; ancestor = GetParentVirtualNode(*ancestor))
        FBuildPath.insert(FBuildPath.begin(), ancestor);
    bool ancestorsOpen = true;
    // These mirror BuildStep's childrenOpen rule. Without a filter, the parent must be expanded
    // and shown; with one, every ancestor must be expanded.
    if (parent) {
        ancestorsOpen = parent->Expanded && parent->FHasVisibleRow;
        if (FFilterApplied)
            ancestorsOpen = std::all_of(FBuildPath.begin(), FBuildPath.end(),
                                        [](const TKyrVexGanttListVirtualNode* ancestor) { return ancestor->Expanded; });
    }

    NodeList fresh;
    auto node = std::make_unique<TKyrVexGanttListVirtualNode>(FList);
    TKyrVexGanttListVirtualNode* inserted = node.get();
    node->Index = position;
    node->Level = parent ? parent->Level + 1 : 0;
    if (FColumnCount == 0)
        FColumnCount = std::max(0, FHooks.GetCheckColumnCount());
    // Building with firstRow = row gives the new nodes their final rows. The parent's row lies
    // before row, so its number does not change.
    BuildStep(fresh, row, std::move(node), parent, ancestorsOpen);
    FBuildPath.clear();

    const int added = static_cast<int>(fresh.size());
    // Children grows before Renumber, which reads it to rebuild indexes and subtree sizes.
    if (parent)
        ++parent->Children;
    FNodes.insert(FNodes.begin() + row, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    Renumber();
    RebuildVisibleRows();
    FBuilt = true;
    // The later siblings start right after the inserted subtree, and their Index values have
    // shifted.
    RelinkLaterSiblings(row + added, parent ? parent->Row : -1);
    return inserted;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListNodeStructure::AddVirtualNode(TKyrVexGanttListVirtualNode* parent)
{
    return InsertVirtualNode(parent ? parent->Children : GetRootCount(), parent);
}

TKyrVexGanttListRemoval TKyrVexGanttListNodeStructure::DetachVirtualSubtree(TKyrVexGanttListVirtualNode& node, bool childrenOnly)
{
    TKyrVexGanttListRemoval removal;
    // With childrenOnly the node stays and only its descendants go; otherwise the node goes with
    // its subtree. A childless node with childrenOnly gives Count 0 and changes nothing.
    removal.FirstStructRow = childrenOnly ? node.Row + 1 : node.Row;
    removal.Count = childrenOnly ? node.TotalChildren : node.TotalChildren + 1;
    removal.ParentStructRow = childrenOnly ? node.Row : node.ParentNode;
    if (removal.Count == 0)
        return removal;

    // Children counts are corrected before Renumber, which depends on them.
    if (childrenOnly)
        node.Children = 0;
    else if (TKyrVexGanttListVirtualNode* parent = GetParentVirtualNode(node))
        --parent->Children;

    const auto first = FNodes.begin() + removal.FirstStructRow;
    const auto last = first + removal.Count;
    // The hook sees the nodes while they still exist; the erase then destroys them.
    FHooks.VirtualNodesRemoving({first, last});
    FNodes.erase(first, last);
    Renumber();
    RebuildVisibleRows();
    return removal;
}

void TKyrVexGanttListNodeStructure::RelinkAfterRemoval(const TKyrVexGanttListRemoval& removal)
{
    RelinkLaterSiblings(removal.FirstStructRow, removal.ParentStructRow);
}

void TKyrVexGanttListNodeStructure::RelinkLaterSiblings(int firstStructRow, int parentStructRow)
{
    // The later siblings moved to other sibling indexes; their data is found by position.
    const TKyrVexGanttListVirtualNode* parent = GetNodeForStructRow(parentStructRow);
    // The parent's row lies before any removed or inserted rows, so it stays valid across
    // renumbering. After removing only a node's children, firstStructRow is past the node's now
    // empty subtree, and the loop does nothing.
    const int end = parent ? StructRowAfterSubtree(*parent) : static_cast<int>(FNodes.size());
    // Steps from sibling to sibling by skipping each sibling's subtree.
    for (int row = std::max(0, firstStructRow); row < end; row = StructRowAfterSubtree(*FNodes[static_cast<std::size_t>(row)]))
        RelinkSubtree(*FNodes[static_cast<std::size_t>(row)]);
}

void TKyrVexGanttListNodeStructure::RelinkSubtree(TKyrVexGanttListVirtualNode& node)
{
    // A node that keeps its data keeps its children's too.
    if (!FHooks.LinkVirtualNode(node, GetParentVirtualNode(node)))
        return;
    node.Extended = FHooks.IsVirtualNodeExtended(node);
    // Uses the node's existing check column count rather than asking the hooks again.
    FHooks.ReadVirtualNodeCheckStates(node, static_cast<int>(node.CheckStates.size()));
    const int end = StructRowAfterSubtree(node);
    for (int row = node.Row + 1; row < end; row = StructRowAfterSubtree(*FNodes[static_cast<std::size_t>(row)]))
        RelinkSubtree(*FNodes[static_cast<std::size_t>(row)]);
}

void TKyrVexGanttListNodeStructure::RemoveVirtualNode(TKyrVexGanttListVirtualNode& node)
{
    RelinkAfterRemoval(DetachVirtualSubtree(node, false));
}

void TKyrVexGanttListNodeStructure::RemoveVirtualNodeChildren(TKyrVexGanttListVirtualNode& node)
{
    RelinkAfterRemoval(DetachVirtualSubtree(node, true));
}

// ---------------------------------------------------------------- checks

void TKyrVexGanttListNodeStructure::SetChecked(TKyrVexGanttListVirtualNode& node, int column, bool checked)
{
    // Out-of-range columns are ignored, and an unchanged state is not reported.
    if (column < 0 || column >= static_cast<int>(node.CheckStates.size()))
        return;
    if (node.CheckStates[static_cast<std::size_t>(column)] == checked)
        return;
    node.CheckStates.Set(static_cast<std::size_t>(column), checked);
    FHooks.VirtualNodeCheckedChanged(node, column);
}

template <typename Action>
void TKyrVexGanttListNodeStructure::ForEachSibling(const TKyrVexGanttListVirtualNode& node, Action action)
{
    const TKyrVexGanttListVirtualNode* parent = GetParentVirtualNode(node);
    const int end = parent ? StructRowAfterSubtree(*parent) : static_cast<int>(FNodes.size());
    // Starts at the parent's first child row, or at row 0 for roots, and hops subtree by subtree.
    for (int row = parent ? parent->Row + 1 : 0; row < end;) {
        TKyrVexGanttListVirtualNode& sibling = *FNodes[static_cast<std::size_t>(row)];
        if (&sibling != &node)
            action(sibling);
        row = StructRowAfterSubtree(sibling);
    }
}

void TKyrVexGanttListNodeStructure::CheckOne(TKyrVexGanttListVirtualNode& node, int column)
{
    if (column < 0 || column >= static_cast<int>(node.CheckStates.size()))
        return;
    SetChecked(node, column, true);
    constexpr auto radio = TKyrVexGanttListNodeCheckType::tvntRadioButton;
    // Only a radio button clears others, and only radio siblings in the same column; check box
    // siblings are left as they are.
    if (FHooks.GetVirtualNodeCheckType(node, column) != radio)
        return;
    ForEachSibling(node, [&](TKyrVexGanttListVirtualNode& sibling) {
        if (FHooks.GetVirtualNodeCheckType(sibling, column) == radio)
            SetChecked(sibling, column, false);
    });
}

void TKyrVexGanttListNodeStructure::UnCheckOne(TKyrVexGanttListVirtualNode& node, int column)
{
    // A radio button is only cleared by checking another one.
    if (FHooks.GetVirtualNodeCheckType(node, column) == TKyrVexGanttListNodeCheckType::tvntCheckBox)
        SetChecked(node, column, false);
}

void TKyrVexGanttListNodeStructure::CheckVirtualNode(TKyrVexGanttListVirtualNode& node, int column, bool recurse)
{
    CheckOne(node, column);
    if (!recurse)
        return;
    const int end = StructRowAfterSubtree(node);
    // Every descendant is checked in row order, shown or not. Radio siblings among them clear each
    // other in turn, so the last one in each group ends up checked: with radio children A then B,
    // A is checked and then cleared when B is.
    for (int row = node.Row + 1; row < end; ++row)
        CheckOne(*FNodes[static_cast<std::size_t>(row)], column);
}

void TKyrVexGanttListNodeStructure::UnCheckVirtualNode(TKyrVexGanttListVirtualNode& node, int column, bool recurse)
{
    UnCheckOne(node, column);
    if (!recurse)
        return;
    const int end = StructRowAfterSubtree(node);
    for (int row = node.Row + 1; row < end; ++row)
        UnCheckOne(*FNodes[static_cast<std::size_t>(row)], column);
}

void TKyrVexGanttListNodeStructure::ToggleCheckVirtualNode(TKyrVexGanttListVirtualNode& node, int column, bool recurse)
{
    if (column < 0 || column >= static_cast<int>(node.CheckStates.size()))
        return;
    // The node's own state picks the direction. With recurse, the descendants follow it whatever
    // their own state.
    if (node.CheckStates[static_cast<std::size_t>(column)])
        UnCheckVirtualNode(node, column, recurse);
    else
        CheckVirtualNode(node, column, recurse);
}
