#pragma once
// One entry of the list's flat node structure: a node of the tree in depth-first
// pre-order with its level, parent row, sibling index and subtree size.
//
// "Row" is always the structure row (index in the node structure). The position of
// the node on screen is its visible index, which the node structure answers.

#include "list/ganttlistappdata.h"
#include "list/ganttlistcheckstates.h"
#include "list/ganttlisttypes.h"

#include <QString>
#include <memory>
#include <vector>

class TKyrVexGanttListData;
class TKyrVexGanttListNode;
class TKyrVexGanttListCacheItem;

class TKyrVexGanttListVirtualNode {
public:
    explicit TKyrVexGanttListVirtualNode(TKyrVexGanttListData* list = nullptr);
    ~TKyrVexGanttListVirtualNode();
    TKyrVexGanttListVirtualNode(const TKyrVexGanttListVirtualNode&) = delete;
    TKyrVexGanttListVirtualNode& operator=(const TKyrVexGanttListVirtualNode&) = delete;

    TKyrVexGanttListData* GanttList = nullptr;
    int Level = 0;
    int Row = 0;         // structure row
    int ParentNode = -1; // structure row of the parent, -1 for a root
    int Index = 0;       // position among its siblings
    int Children = 0;
    int TotalChildren = 0;
    bool Expanded = false;
    bool Extended = false;
    bool AddedToVisibleList = false;
    bool Calculated = false;
    double Height = 0;
    TKyrVexGanttListCacheItem* Cache = nullptr;
    TKyrVexGanttListCheckStates CheckStates;
    TKyrVexGanttListNode* Node = nullptr; // the collection node, nil in virtual mode

    // Application data of the virtual node itself, allocated on first write.
    TKyrVexGanttListAppData& AppData();
    const TKyrVexGanttListAppData* AppDataIfAny() const { return FAppData.get(); }

    // Whether the node currently has a visible row; kept by the node structure.
    bool HasVisibleRow() const { return FHasVisibleRow; }

    // Navigation and actions, forwarded to the owning list (nothing without one).
    TKyrVexGanttListVirtualNode* GetParent() const;
    int GetChildCount() const { return Children; }
    TKyrVexGanttListVirtualNode* GetNext() const;
    TKyrVexGanttListVirtualNode* GetPrevious() const;
    TKyrVexGanttListVirtualNode* GetNextSibling() const;
    TKyrVexGanttListVirtualNode* GetPreviousSibling() const;
    TKyrVexGanttListVirtualNode* GetNextChild(const TKyrVexGanttListVirtualNode* start) const;
    TKyrVexGanttListVirtualNode* GetPreviousChild(const TKyrVexGanttListVirtualNode* start) const;
    TKyrVexGanttListVirtualNode* GetFirstChild() const;
    TKyrVexGanttListVirtualNode* GetLastChild() const;
    void RemoveChildren();
    void Expand(bool recurse = false);
    void Collapse(bool recurse = false);
    QString GetText(int column);
    QString GetTitle(int column);
    bool GetTitleExpanded(int column);

    // Copies counts, flags, level, row, height, parent, index, check states and the node link.
    void CopyFrom(const TKyrVexGanttListVirtualNode& source);

private:
    friend class TKyrVexGanttListNodeStructure;
    bool FHasVisibleRow = false;
    std::unique_ptr<TKyrVexGanttListAppData> FAppData;
};
