/*
 * Implements one entry of the flat node structure, which holds its structural fields directly and
 * creates its application data lazily. Every navigation, expansion and text query is forwarded to
 * the owning list data. Without a list it answers null, an empty string or true. The destructor
 * unlinks the entry from its collection node and cache item, and CopyFrom duplicates structural
 * state between entries.
 */
#include "list/ganttlistvirtualnode.h"

#include "list/ganttlistnodecache.h"
#include "list/ganttlistdata.h"
#include "list/ganttlistnode.h"

TKyrVexGanttListVirtualNode::TKyrVexGanttListVirtualNode(TKyrVexGanttListData* list)
    : GanttList(list)
{
}

// Each back link is cleared only while it still names this entry, so a node or cache item already
// moved to another entry keeps its link.
TKyrVexGanttListVirtualNode::~TKyrVexGanttListVirtualNode()
{
    // Neither the collection node nor a cache item may keep pointing at a freed entry.
    if (Node && Node->VirtualNode == this)
        Node->VirtualNode = nullptr;
    if (Cache && Cache->Node == this)
        Cache->Node = nullptr;
}

// The first call allocates and the data then lives as long as the entry, so readers should use
// AppDataIfAny to avoid allocating.
TKyrVexGanttListAppData& TKyrVexGanttListVirtualNode::AppData()
{
    if (!FAppData)
        FAppData = std::make_unique<TKyrVexGanttListAppData>();
    return *FAppData;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetParent() const
{
    return GanttList ? GanttList->GetParentVirtualNode(*this) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetNext() const
{
    return GanttList ? GanttList->GetNextVirtualNode(*this) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetPrevious() const
{
    return GanttList ? GanttList->GetPreviousVirtualNode(*this) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetNextSibling() const
{
    return GanttList ? GanttList->GetNextSiblingVirtualNode(*this) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetPreviousSibling() const
{
    return GanttList ? GanttList->GetPreviousSiblingVirtualNode(*this) : nullptr;
}

// Without a start entry there is nothing to step from, so null is answered before the list is
// asked.
TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetNextChild(const TKyrVexGanttListVirtualNode* start) const
{
    return GanttList && start ? GanttList->GetNextChildVirtualNode(*this, *start) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetPreviousChild(const TKyrVexGanttListVirtualNode* start) const
{
    return GanttList && start ? GanttList->GetPreviousChildVirtualNode(*this, *start) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetFirstChild() const
{
    return GanttList ? GanttList->GetFirstChildVirtualNode(*this) : nullptr;
}

TKyrVexGanttListVirtualNode* TKyrVexGanttListVirtualNode::GetLastChild() const
{
    return GanttList ? GanttList->GetLastChildVirtualNode(*this) : nullptr;
}

void TKyrVexGanttListVirtualNode::RemoveChildren()
{
    if (GanttList)
        GanttList->RemoveVirtualNodeChildren(*this);
}

void TKyrVexGanttListVirtualNode::Expand(bool recurse)
{
    if (GanttList)
        GanttList->ExpandVirtualNode(*this, recurse);
}

void TKyrVexGanttListVirtualNode::Collapse(bool recurse)
{
    if (GanttList)
        GanttList->CollapseVirtualNode(*this, recurse);
}

QString TKyrVexGanttListVirtualNode::GetText(int column)
{
    return GanttList ? GanttList->GetVirtualNodeText(*this, column) : QString();
}

QString TKyrVexGanttListVirtualNode::GetTitle(int column)
{
    return GanttList ? GanttList->GetVirtualNodeTitle(*this, column) : QString();
}

bool TKyrVexGanttListVirtualNode::GetTitleExpanded(int column)
{
    return GanttList ? GanttList->GetVirtualNodeTitleExpanded(*this, column) : true;
}

// The owning list, the cache item, the visible-row flag and the application data are not copied.
// The Node pointer is shared, so the collection node's back link keeps naming the entry it named
// before.
void TKyrVexGanttListVirtualNode::CopyFrom(const TKyrVexGanttListVirtualNode& source)
{
    Level = source.Level;
    Row = source.Row;
    ParentNode = source.ParentNode;
    Index = source.Index;
    Children = source.Children;
    TotalChildren = source.TotalChildren;
    Expanded = source.Expanded;
    Extended = source.Extended;
    AddedToVisibleList = source.AddedToVisibleList;
    Calculated = source.Calculated;
    Height = source.Height;
    CheckStates = source.CheckStates;
    Node = source.Node;
}
