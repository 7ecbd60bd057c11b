/*
 * Holds the list's columns, collection nodes, groups and the structure of virtual nodes built from
 * them. The collections report through the notice methods, and most of those reports end in
 * UpdateGanttList. It resets row heights, builds the node list if needed, recomputes the display
 * groups and asks for a full refresh. Nested updates, loading and destruction hold it back, and
 * EndUpdate or SetLoading(false) runs it afterwards. Structural edits on an entry that has a
 * collection node go through the collection, whose notices then update the structure, which keeps
 * nodes and entries paired. A list and an adapter point at each other, and each side clears the
 * other's pointer.
 */
#include "list/ganttlistdata.h"

#include <algorithm>

// Each collection gets this list so that its notices come back here.
TKyrVexGanttListData::TKyrVexGanttListData()
    : FColumns(std::make_unique<TKyrVexGanttListColumns>(this))
    , FNodes(std::make_unique<TKyrVexGanttListNodes>(this, nullptr))
    , FGroups(std::make_unique<TKyrVexGanttListGroups>(this))
    , FStructure(*this, this)
{
}

TKyrVexGanttListData::~TKyrVexGanttListData()
{
    // This is set first so that notices sent while the members are destroyed are ignored by
    // UpdateGanttList and StructureChanged.
    FDestroying = true;
    // The adapter is detached so it is left holding no pointer to a destroyed list.
    if (FAdapter)
        FAdapter->FGanttList = nullptr;
}

void TKyrVexGanttListData::RefreshDisplay(TKyrVexGanttListRefresh)
{
    // No display on the data side; the control lays out and repaints.
}

// ---------------------------------------------------------------- row heights

double TKyrVexGanttListData::DefaultRowHeight() const
{
    // Fixed mode uses the fixed height, and every other mode uses the variable minimum.
    return FHeightMode == TKyrVexGanttListNodeHeightMode::tnhmFixed ? FFixedHeight : FVariableMinimumHeight;
}

void TKyrVexGanttListData::SetHeightMode(TKyrVexGanttListNodeHeightMode mode)
{
    if (FHeightMode == mode)
        return;
    FHeightMode = mode;
    UpdateGanttList();
}

void TKyrVexGanttListData::SetFixedHeight(double height)
{
    if (FFixedHeight == height)
        return;
    FFixedHeight = height;
    UpdateGanttList();
}

void TKyrVexGanttListData::SetVariableMinimumHeight(double height)
{
    if (FVariableMinimumHeight == height)
        return;
    FVariableMinimumHeight = height;
    UpdateGanttList();
}

// ---------------------------------------------------------------- update protocol

void TKyrVexGanttListData::EndUpdate()
{
    // An unmatched EndUpdate is ignored, so the counter cannot go below zero.
    if (FUpdateCount == 0)
        return;
    // Only the outermost EndUpdate runs the update.
    if (--FUpdateCount == 0)
        UpdateGanttList();
}

void TKyrVexGanttListData::SetLoading(bool loading)
{
    if (FLoading == loading)
        return;
    FLoading = loading;
    // Entering the loading state only blocks updates; leaving it runs the update that was held
    // back.
    if (!loading)
        UpdateGanttList();
}

void TKyrVexGanttListData::UpdateGanttList()
{
    // A suppressed call is not queued; the closing EndUpdate or SetLoading(false) redoes the whole
    // update.
    if (IsUpdating() || FDestroying || IsLoading())
        return;
    // Heights are reset before the node list is refreshed, so rebuilt rows pick up the current
    // default height.
    FStructure.ResetNodeHeights();
    UpdateNodeList();
    UpdateColumns();
    RefreshDisplay(TKyrVexGanttListRefresh::Full);
}

void TKyrVexGanttListData::UpdateNodeList()
{
    FStructure.SetHeightMode(FHeightMode);
    FStructure.SetDefaultRowHeight(DefaultRowHeight());
    // When the column count differs from the count at the last build, the structure rereads its
    // check states and the new count is recorded.
    if (FStructure.IsBuilt() && FBuiltColumnCount != Columns().Count()) {
        FStructure.ReadCheckStates();
        FBuiltColumnCount = Columns().Count();
    }
    // Building is also skipped while FBlockUpdateNodeList is set, which DiscardNodesForVirtualMode
    // does during its clearing.
    if (!FStructure.IsBuilt() && !IsUpdating() && !FDestroying && !IsLoading() && !FBlockUpdateNodeList)
        BuildNodeList();
}

void TKyrVexGanttListData::BuildNodeList()
{
    // In virtual mode, the collection nodes are dropped before the structure is built.
    DiscardNodesForVirtualMode();
    FStructure.Build();
    FBuiltColumnCount = Columns().Count();
}

void TKyrVexGanttListData::DiscardNodesForVirtualMode()
{
    // This only applies in virtual mode (OnGetNumberOfNodes set) while collection nodes exist.
    if (!OnGetNumberOfNodes || Nodes().Count() == 0)
        return;
    // Raising the counter and the block flag keeps the notices from Nodes().Clear() from
    // rebuilding halfway through. The counter is lowered directly, so no update runs at the end,
    // and the earlier flag value is restored for nested callers.
    const bool wasBlocked = FBlockUpdateNodeList;
    FBlockUpdateNodeList = true;
    ++FUpdateCount;
    FStructure.Clear();
    Nodes().Clear();
    --FUpdateCount;
    FBlockUpdateNodeList = wasBlocked;
}

void TKyrVexGanttListData::UpdateColumns()
{
    if (IsUpdating())
        return;
    // With no columns, lastColumn is 0, so groups clamp to 0 rather than -1. With 4 columns, a
    // group spanning 2 to 9 shows as 2 to 3.
    const int lastColumn = std::max(0, Columns().Count() - 1);
    FDisplayGroups.clear();
    for (const auto& group : Groups())
        FDisplayGroups.emplace_back(std::clamp(group->StartColumn(), 0, lastColumn),
                                    std::clamp(group->EndColumn(), 0, lastColumn));
}

void TKyrVexGanttListData::UpdateNode(VirtualNode& node)
{
    // The entry is marked for recalculation even while updating; only the repaint is held back.
    node.Calculated = false;
    if (!IsUpdating())
        RefreshDisplay(TKyrVexGanttListRefresh::Node);
}

void TKyrVexGanttListData::StructureChanged()
{
    if (!IsUpdating() && !FDestroying)
        RefreshDisplay(TKyrVexGanttListRefresh::Structure);
}

void TKyrVexGanttListData::SetFocusedVirtualNode(VirtualNode* node)
{
    FFocusedVirtualNode = node;
    RefreshDisplay(TKyrVexGanttListRefresh::Paint);
}

// ---------------------------------------------------------------- clearing

void TKyrVexGanttListData::ClearNodeList()
{
    const TKyrVexGanttListUpdateGuard update(*this);
    FStructure.Clear();
}

void TKyrVexGanttListData::ClearNodes()
{
    const TKyrVexGanttListUpdateGuard update(*this);
    ClearNodeList();
    Nodes().Clear();
}

void TKyrVexGanttListData::ClearColumns()
{
    const TKyrVexGanttListUpdateGuard update(*this);
    Columns().Clear();
}

// ---------------------------------------------------------------- structure changes

TKyrVexGanttListVirtualNode* TKyrVexGanttListData::AddVirtualNode(VirtualNode* parent)
{
    // Appending inserts after the parent's current children, or after the roots when parent is
    // null.
    return InsertVirtualNode(parent ? parent->Children : FStructure.GetRootCount(), parent);
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListData::InsertVirtualNode(int index, VirtualNode* parent)
{
    // This returns null while the list is being destroyed or before the structure is built.
    if (FDestroying || !FStructure.IsBuilt())
        return nullptr;
    if (!OnGetNumberOfNodes && (!parent || parent->Node)) {
        // In collection mode every entry has its collection node: create that one,
        // which inserts the entry, so that structure and collection never diverge.
        TKyrVexGanttListNodes& siblings = parent ? parent->Node->Nodes() : Nodes();
        // The index is clamped to the sibling count, and the entry linked to the new collection
        // node is returned.
        return siblings.Insert(std::clamp(index, 0, siblings.Count())).VirtualNode;
    }
    // In virtual mode, or under a parent without a collection node, only a structure entry is
    // created.
    VirtualNode* node = FStructure.InsertVirtualNode(index, parent);
    StructureChanged();
    return node;
}

void TKyrVexGanttListData::RemoveVirtualNode(VirtualNode& node)
{
    if (node.Node && node.Node->Collection()) {
        // The collection node goes too; removing only the entry would shift the
        // data links of its later siblings onto the wrong nodes.
        RemoveNode(node.Node);
        return;
    }
    // Entries without a collection node are removed from the structure directly.
    FStructure.RemoveVirtualNode(node);
    StructureChanged();
}

void TKyrVexGanttListData::RemoveVirtualNodeChildren(VirtualNode& node)
{
    // For a collection node, the children are removed through the collection, and its clearing
    // notice detaches their entries.
    if (node.Node) {
        node.Node->RemoveChildren();
        return;
    }
    FStructure.RemoveVirtualNodeChildren(node);
    StructureChanged();
}

void TKyrVexGanttListData::ExpandVirtualNode(VirtualNode& node, bool recurse)
{
    // Each expand or collapse change to the structure is followed by one structure refresh.
    FStructure.ExpandVirtualNode(node, recurse);
    StructureChanged();
}

void TKyrVexGanttListData::CollapseVirtualNode(VirtualNode& node, bool recurse)
{
    FStructure.CollapseVirtualNode(node, recurse);
    StructureChanged();
}

void TKyrVexGanttListData::ToggleVirtualNode(VirtualNode& node, bool recurse)
{
    FStructure.ToggleVirtualNode(node, recurse);
    StructureChanged();
}

void TKyrVexGanttListData::ExpandAllVirtual()
{
    FStructure.ExpandAllVirtual();
    StructureChanged();
}

void TKyrVexGanttListData::CollapseAllVirtual()
{
    FStructure.CollapseAllVirtual();
    StructureChanged();
}

// A change to a check state only needs a repaint.
void TKyrVexGanttListData::CheckVirtualNode(VirtualNode& node, int column, bool recurse)
{
    FStructure.CheckVirtualNode(node, column, recurse);
    RefreshDisplay(TKyrVexGanttListRefresh::Paint);
}

void TKyrVexGanttListData::UnCheckVirtualNode(VirtualNode& node, int column, bool recurse)
{
    FStructure.UnCheckVirtualNode(node, column, recurse);
    RefreshDisplay(TKyrVexGanttListRefresh::Paint);
}

void TKyrVexGanttListData::ToggleCheckVirtualNode(VirtualNode& node, int column, bool recurse)
{
    FStructure.ToggleCheckVirtualNode(node, column, recurse);
    RefreshDisplay(TKyrVexGanttListRefresh::Paint);
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListData::FindVirtualNodeByDBKey(const QString& key) const
{
    // This scans every structure row in order; entries without a collection node are passed over.
    for (int row = 0; row < FStructure.GetTotalVirtualNodeCount(); ++row) {
        VirtualNode* node = FStructure.GetNodeForStructRow(row);
        if (node->Node && node->Node->Data.DBKey == key)
            return node;
    }
    return nullptr;
}

// ---------------------------------------------------------------- collection nodes

TKyrVexGanttListNodes& TKyrVexGanttListData::ChildCollection(TKyrVexGanttListNode* parent)
{
    return parent ? parent->Nodes() : Nodes();
}

TKyrVexGanttListNode& TKyrVexGanttListData::AddNode(TKyrVexGanttListNode* parent)
{
    return ChildCollection(parent).Add();
}

TKyrVexGanttListNode& TKyrVexGanttListData::InsertNode(int index, TKyrVexGanttListNode* parent)
{
    return ChildCollection(parent).Insert(index);
}

void TKyrVexGanttListData::RemoveNode(TKyrVexGanttListNode* node)
{
    // Null nodes, detached nodes and nodes of another list are ignored.
    if (node && node->Collection() && node->GanttList() == this)
        node->Collection()->Delete(node->Index());
}

void TKyrVexGanttListData::MoveNode(TKyrVexGanttListNode* node, TKyrVexGanttListNode* destination, int index)
{
    // A null node, a move onto itself, or a node of another list is refused.
    if (!node || node == destination || node->GanttList() != this)
        return;
    if (destination && destination->GanttList() != this)
        return;
    // Walking up from the destination refuses a move into the node's own subtree.
    for (const TKyrVexGanttListNode* ancestor = destination; ancestor; ancestor = ancestor->GetParent())
        if (ancestor == node)
            return;
    const TKyrVexGanttListUpdateGuard update(*this);
    // Extract takes the node out of its old collection, and Adopt gives it to the target. Any
    // index outside 0..Count appends, so with 3 targets both 7 and -1 become 3.
    std::unique_ptr<TKyrVexGanttListNode> moved = node->Collection()->Extract(node->Index());
    TKyrVexGanttListNodes& target = ChildCollection(destination);
    const int last = target.Count();
    target.Adopt(std::move(moved), index < 0 || index > last ? last : index);
}

void TKyrVexGanttListData::CopyNode(const TKyrVexGanttListNode* node, TKyrVexGanttListNode* destination, int index)
{
    if (!node || node == destination)
        return;
    if (destination && destination->GanttList() != this)
        return;
    const TKyrVexGanttListUpdateGuard update(*this);
    // Copied detached first: a destination inside the node's subtree would otherwise
    // be copied into itself without end.
    TKyrVexGanttListNodes scratch(nullptr, nullptr);
    // The copy is built in a scratch collection that belongs to no list.
    scratch.Add().Assign(*node);
    TKyrVexGanttListNodes& target = ChildCollection(destination);
    const int last = target.Count();
    // The same index rule as MoveNode applies; the scratch collection is left empty when it is
    // destroyed.
    target.Adopt(scratch.Extract(0), index >= 0 && index <= last ? index : last);
}

void TKyrVexGanttListData::SetAllCollectionNodesExpanded(TKyrVexGanttListNodes& nodes, bool expanded)
{
    for (const auto& node : nodes) {
        // The flag is written directly through the whole subtree, so no expanded notice is sent
        // for these nodes.
        node->FExpanded = expanded;
        SetAllCollectionNodesExpanded(node->Nodes(), expanded);
    }
}

void TKyrVexGanttListData::ExpandNode(TKyrVexGanttListNode* node, bool recurse)
{
    if (!node)
        return;
    // A node with a structure entry is expanded through the structure; a node without one only has
    // its flag set.
    if (node->VirtualNode) {
        ExpandVirtualNode(*node->VirtualNode, recurse);
        return;
    }
    node->FExpanded = true;
    if (recurse)
        SetAllCollectionNodesExpanded(node->Nodes(), true);
}

void TKyrVexGanttListData::CollapseNode(TKyrVexGanttListNode* node, bool recurse)
{
    if (!node)
        return;
    if (node->VirtualNode) {
        CollapseVirtualNode(*node->VirtualNode, recurse);
        return;
    }
    node->FExpanded = false;
    if (recurse)
        SetAllCollectionNodesExpanded(node->Nodes(), false);
}

void TKyrVexGanttListData::ExpandAll()
{
    // The collection flags are set first, then the structure is expanded.
    SetAllCollectionNodesExpanded(Nodes(), true);
    ExpandAllVirtual();
}

void TKyrVexGanttListData::CollapseAll()
{
    SetAllCollectionNodesExpanded(Nodes(), false);
    CollapseAllVirtual();
}

void TKyrVexGanttListData::CheckNode(TKyrVexGanttListNode* node, int column, bool recurse)
{
    // Check states live in the structure, so nodes without an entry are ignored.
    if (node && node->VirtualNode)
        CheckVirtualNode(*node->VirtualNode, column, recurse);
}

void TKyrVexGanttListData::UnCheckNode(TKyrVexGanttListNode* node, int column, bool recurse)
{
    if (node && node->VirtualNode)
        UnCheckVirtualNode(*node->VirtualNode, column, recurse);
}

void TKyrVexGanttListData::ToggleCheckNode(TKyrVexGanttListNode* node, int column, bool recurse)
{
    if (node && node->VirtualNode)
        ToggleCheckVirtualNode(*node->VirtualNode, column, recurse);
}

void TKyrVexGanttListData::SetNodeTextValues(TKyrVexGanttListNode* node, const QStringList& texts)
{
    if (node)
        node->SetTextValues(texts);
}

QString TKyrVexGanttListData::GetNodeText(TKyrVexGanttListNode* node, int column)
{
    if (!node)
        return {};
    // A node with an entry is read through the virtual path; otherwise the node's own text is
    // used.
    return node->VirtualNode ? GetVirtualNodeText(*node->VirtualNode, column) : node->GetText(column);
}

QString TKyrVexGanttListData::GetNodeTitle(TKyrVexGanttListNode* node, int column)
{
    if (!node)
        return {};
    if (node->VirtualNode)
        return GetVirtualNodeTitle(*node->VirtualNode, column);
    // Items gives null outside the values, so a column without a value gives an empty title.
    const TKyrVexGanttListNodeValue* value = node->Values().Items(column);
    return value ? value->Title() : QString();
}

int TKyrVexGanttListData::GetNodeChildCount(const TKyrVexGanttListNode* node) const
{
    return node ? node->GetChildCount() : 0;
}

TKyrVexGanttListNode* TKyrVexGanttListData::GetParentNode(const TKyrVexGanttListNode* node) const
{
    return node ? node->GetParent() : nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListData::GetFirstRootNode() const
{
    return Nodes().Items(0);
}

TKyrVexGanttListNode* TKyrVexGanttListData::GetLastRootNode() const
{
    // With no roots this asks for Items(-1), which gives null.
    return Nodes().Items(Nodes().Count() - 1);
}

TKyrVexGanttListNode* TKyrVexGanttListData::GetLastNode() const
{
    TKyrVexGanttListNode* node = GetLastRootNode();
    // The loop descends through the last children to the deepest last descendant.
    while (node && node->GetLastChild())
        node = node->GetLastChild();
    return node;
}

TKyrVexGanttListNode* TKyrVexGanttListData::GetRootNodeByIndex(int index) const
{
    return Nodes().Items(index);
}

TKyrVexGanttListNode* TKyrVexGanttListData::FindNodeByRow(int structRow) const
{
    const VirtualNode* node = FStructure.GetNodeForStructRow(structRow);
    return node ? node->Node : nullptr;
}

TKyrVexGanttListNode* TKyrVexGanttListData::FindNodeByDBKey(const QString& key) const
{
    // This walks every node in GetNext order from the first root and returns the first match.
    for (TKyrVexGanttListNode* node = GetFirstRootNode(); node; node = node->GetNext())
        if (node->Data.DBKey == key)
            return node;
    return nullptr;
}

TKyrVexGanttListColumn* TKyrVexGanttListData::FindColumnByName(const QString& name) const
{
    // When the name is not found, Items(-1) gives null.
    return Columns().Items(FindColumnIndexByName(name));
}

int TKyrVexGanttListData::FindColumnIndexByName(const QString& name) const
{
    for (const auto& column : Columns())
        if (column->Name() == name)
            return column->Index();
    return -1;
}

TKyrVexGanttListGroup* TKyrVexGanttListData::FindGroupByName(const QString& name) const
{
    return Groups().Items(FindGroupIndexByName(name));
}

int TKyrVexGanttListData::FindGroupIndexByName(const QString& name) const
{
    for (const auto& group : Groups())
        if (group->Name() == name)
            return group->Index();
    return -1;
}

bool TKyrVexGanttListData::IsColumnVisible(int column) const
{
    const TKyrVexGanttListColumn* item = Columns().Items(column);
    // An index without a column counts as visible.
    return !item || item->Visible();
}

// ---------------------------------------------------------------- notices from the collections

void TKyrVexGanttListData::ColumnLayoutChanged()
{
    // UpdateColumns only checks IsUpdating, so the display groups are refreshed even when
    // UpdateGanttList is held back by loading.
    UpdateColumns();
    UpdateGanttList();
}

void TKyrVexGanttListData::ColumnDisplayChanged()
{
    if (!IsUpdating())
        RefreshDisplay(TKyrVexGanttListRefresh::Node);
}

void TKyrVexGanttListData::ColumnCountChanged()
{
    UpdateColumns();
    UpdateGanttList();
}

void TKyrVexGanttListData::GroupChanged()
{
    UpdateColumns();
    UpdateGanttList();
}

void TKyrVexGanttListData::NodeChanged(TKyrVexGanttListNode& node)
{
    // Before the structure is built, a full update runs; after that, only the node's own entry is
    // refreshed.
    if (!FStructure.IsBuilt()) {
        UpdateGanttList();
        return;
    }
    if (VirtualNode* entry = node.VirtualNode) {
        // The structure keeps its own copy of Extended, which drawing reads.
        entry->Extended = IsVirtualNodeExtended(*entry);
        // The entry is marked for recalculation and repainted.
        UpdateNode(*entry);
    }
}

void TKyrVexGanttListData::NodeValueCheckedChanged(TKyrVexGanttListNode& node)
{
    if (VirtualNode* entry = node.VirtualNode)
        for (std::size_t column = 0; column < entry->CheckStates.size(); ++column) {
            const TKyrVexGanttListNodeValue* value = node.Values().Items(static_cast<int>(column));
            entry->CheckStates.Set(column, value && value->Checked());
        }
    NodeChanged(node);
}

void TKyrVexGanttListData::NodeExpandedChanged(TKyrVexGanttListNode& node)
{
    VirtualNode* entry = node.VirtualNode;
    // Nodes without an entry, and any node before the build, are left alone.
    if (!entry || !FStructure.IsBuilt())
        return;
    // The structure is only told when its state differs from the node's flag.
    if (node.Expanded() && !entry->Expanded)
        ExpandVirtualNode(*entry);
    else if (!node.Expanded() && entry->Expanded)
        CollapseVirtualNode(*entry);
}

void TKyrVexGanttListData::NodeInserted(TKyrVexGanttListNode& node)
{
    if (!FStructure.IsBuilt()) {
        UpdateGanttList();
        return;
    }
    TKyrVexGanttListNode* parent = node.ParentCollectionNode();
    if (parent && !parent->VirtualNode)
        return; // the parent has no entry (cut off by the structure's limits)
    // The entry is inserted at the node's index among its siblings, which keeps structure order
    // equal to collection order.
    FStructure.InsertVirtualNode(node.Index(), parent ? parent->VirtualNode : nullptr);
    StructureChanged();
}

TKyrVexGanttListRemoval TKyrVexGanttListData::NodeRemoving(TKyrVexGanttListNode& node)
{
    // Without a built structure or an entry, an empty removal is returned, and NodeRemoved then
    // only updates.
    if (!FStructure.IsBuilt() || !node.VirtualNode)
        return {};
    return FStructure.DetachVirtualSubtree(*node.VirtualNode, false);
}

void TKyrVexGanttListData::NodeRemoved(const TKyrVexGanttListRemoval& removal)
{
    // Relinking follows only a detachment that NodeRemoving actually made; the full update always
    // runs.
    if (removal.Count > 0)
        FStructure.RelinkAfterRemoval(removal);
    UpdateGanttList();
}

void TKyrVexGanttListData::NodeChildrenClearing(TKyrVexGanttListNodes& nodes)
{
    if (!FStructure.IsBuilt())
        return;
    // A collection without an owner is the root collection, and clearing it clears the whole
    // structure.
    if (TKyrVexGanttListNode* owner = nodes.Owner()) {
        if (owner->VirtualNode)
            FStructure.DetachVirtualSubtree(*owner->VirtualNode, true);
    } else {
        FStructure.Clear();
    }
}

// ---------------------------------------------------------------- adapter

TKyrVexGanttListAdapter::~TKyrVexGanttListAdapter()
{
    // The list's pointer back to this adapter is released before the adapter goes.
    SetGanttList(nullptr);
}

void TKyrVexGanttListAdapter::SetGanttList(TKyrVexGanttListData* list)
{
    if (FGanttList == list)
        return;
    // The old list's pointer is only cleared if it still points at this adapter.
    if (FGanttList && FGanttList->FAdapter == this)
        FGanttList->FAdapter = nullptr;
    FGanttList = list;
    if (list) {
        // A list keeps one adapter, so any previous adapter loses its list.
        if (list->FAdapter)
            list->FAdapter->FGanttList = nullptr;
        list->FAdapter = this;
    }
}
