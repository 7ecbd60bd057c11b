#pragma once
// The data side of the task list: columns, the tree of collection nodes, groups,
// the node structure built from them, the data hooks that answer every question
// about a node, the events that may change those answers, and the update
// protocol that turns changes into one refresh.
//
// Two modes share everything below the hooks: in collection mode (the chart's)
// the application fills Nodes; in virtual mode it assigns OnGetNumberOfNodes and
// answers through events. The display side (a control) overrides RefreshDisplay.

#include "list/ganttlistcolumn.h"
#include "list/ganttlistfilter.h"
#include "list/ganttlistgroup.h"
#include "list/ganttlistnode.h"
#include "list/ganttlistnodestructure.h"
#include "list/ganttlistselection.h"

#include "graphics/bitmapcontainer.h"
#include "graphics/graphicspicture.h"

#include <QString>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class TKyrVexGanttListAdapter;

// What a change asks of the display.
enum class TKyrVexGanttListRefresh {
    Full,      // scroll bars, column layout, caches, display lists, repaint
    Structure, // rows came or went: layout again keeping the scroll position
    Node,      // one row changed: layout again without resetting heights
    Paint      // repaint only
};

class TKyrVexGanttListData : protected TKyrVexGanttListDataHooks {
public:
    TKyrVexGanttListData();
    ~TKyrVexGanttListData() override;
    TKyrVexGanttListData(const TKyrVexGanttListData&) = delete;
    TKyrVexGanttListData& operator=(const TKyrVexGanttListData&) = delete;

    using VirtualNode = TKyrVexGanttListVirtualNode;

    // ------------------------------------------------------------ collections
    TKyrVexGanttListColumns& Columns() { return *FColumns; }
    const TKyrVexGanttListColumns& Columns() const { return *FColumns; }
    TKyrVexGanttListNodes& Nodes() { return *FNodes; }
    const TKyrVexGanttListNodes& Nodes() const { return *FNodes; }
    TKyrVexGanttListGroups& Groups() { return *FGroups; }
    const TKyrVexGanttListGroups& Groups() const { return *FGroups; }
    // (start column, end column) per group, clamped to the columns; rebuilt by UpdateColumns.
    const std::vector<std::pair<int, int>>& DisplayGroups() const { return FDisplayGroups; }
    // Sorts the roots (with recurse every level) by a column's text.
    void Sort(int column, bool recurse, bool caseSensitive, TKyrVexGanttListNodesSortMode mode, bool clearNodeList = true);
    // The direction of the last sort.
    TKyrVexGanttListNodesSortMode SortMode() const { return FSortMode; }
    void SetSortMode(TKyrVexGanttListNodesSortMode mode) { FSortMode = mode; }

    // ------------------------------------------------------------ row heights
    TKyrVexGanttListNodeHeightMode HeightMode() const { return FHeightMode; }
    void SetHeightMode(TKyrVexGanttListNodeHeightMode mode);
    double FixedHeight() const { return FFixedHeight; }
    void SetFixedHeight(double height);
    double VariableMinimumHeight() const { return FVariableMinimumHeight; }
    void SetVariableMinimumHeight(double height);
    double DefaultRowHeight() const;

    // ------------------------------------------------------------ update protocol
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    bool IsUpdating() const { return FUpdateCount > 0; }
    // The one full refresh: heights, structure, columns, then the display.
    void UpdateGanttList();
    // Groups and column widths handed to the layout.
    void UpdateColumns();
    // Column count and default row height; builds the structure when it is not built.
    void UpdateNodeList();
    // A node's cached layout is stale.
    void UpdateNode(VirtualNode& node);
    virtual bool IsLoading() const { return FLoading; }
    // While loading no refresh happens; the end of loading refreshes once.
    void SetLoading(bool loading);

    // ------------------------------------------------------------ node structure
    TKyrVexGanttListNodeStructure& Structure() { return FStructure; }
    const TKyrVexGanttListNodeStructure& Structure() const { return FStructure; }
    bool NodeListBuild() const { return FStructure.IsBuilt(); }
    void BuildNodeList();
    // Forgets the structure; the next refresh builds it again from the collection.
    void ClearNodeList();
    void ClearNodes();
    void ClearColumns();

    int GetTotalVirtualNodeCount() const { return FStructure.GetTotalVirtualNodeCount(); }
    int GetTotalNodeCount() const { return FStructure.GetTotalVirtualNodeCount(); }
    // Structure rows (pre-order index, hidden rows included).
    VirtualNode* GetNodeForRow(int structRow) const { return FStructure.GetNodeForStructRow(structRow); }
    VirtualNode* FindVirtualNodeByRow(int structRow) const { return FStructure.GetNodeForStructRow(structRow); }
    TKyrVexGanttListNode* FindNodeByRow(int structRow) const;
    // Visible rows (what the user sees, what the timeline shows).
    int GetVisibleRowCount() const { return FStructure.GetVisibleRowCount(); }
    VirtualNode* GetVisibleVirtualNodeAt(int visIndex) const { return FStructure.GetVisibleVirtualNodeAt(visIndex); }
    int GetVisIndexOfVirtualNode(const VirtualNode& node) const { return FStructure.GetVisIndexOfVirtualNode(node); }
    double GetTotalRowHeight() const { return FStructure.TotalRowHeight(); }

    VirtualNode* GetNextVirtualNode(const VirtualNode& node) const { return FStructure.GetNextVirtualNode(node); }
    VirtualNode* GetPreviousVirtualNode(const VirtualNode& node) const { return FStructure.GetPreviousVirtualNode(node); }
    VirtualNode* GetNextSiblingVirtualNode(const VirtualNode& node) const { return FStructure.GetNextSiblingVirtualNode(node); }
    VirtualNode* GetPreviousSiblingVirtualNode(const VirtualNode& node) const { return FStructure.GetPreviousSiblingVirtualNode(node); }
    VirtualNode* GetNextChildVirtualNode(const VirtualNode&, const VirtualNode& start) const { return FStructure.GetNextSiblingVirtualNode(start); }
    VirtualNode* GetPreviousChildVirtualNode(const VirtualNode&, const VirtualNode& start) const { return FStructure.GetPreviousSiblingVirtualNode(start); }
    VirtualNode* GetParentVirtualNode(const VirtualNode& node) const { return FStructure.GetParentVirtualNode(node); }
    VirtualNode* GetFirstChildVirtualNode(const VirtualNode& node) const { return FStructure.GetFirstChildVirtualNode(node); }
    VirtualNode* GetLastChildVirtualNode(const VirtualNode& node) const { return FStructure.GetLastChildVirtualNode(node); }
    int GetVirtualNodeChildCount(const VirtualNode& node) const { return node.Children; }
    VirtualNode* GetFirstRootVirtualNode() const { return FStructure.GetFirstRootVirtualNode(); }
    VirtualNode* GetLastRootVirtualNode() const { return FStructure.GetLastRootVirtualNode(); }
    VirtualNode* GetLastVirtualNode() const { return FStructure.GetLastVirtualNode(); }
    VirtualNode* GetRootVirtualNodeByIndex(int index) const { return FStructure.GetRootVirtualNodeByIndex(index); }
    VirtualNode* FindVirtualNodeByDBKey(const QString& key) const;
    // The first node (pre-order with recurse, else the roots) whose cell text passes
    // text as a filter expression; nil when none.
    VirtualNode* FindVirtualNodeByTextAndColumn(const QString& text, int column, bool recurse, bool caseSensitive);
    TKyrVexGanttListNode* FindNodeByTextAndColumn(const QString& text, int column, bool recurse, bool caseSensitive);

    // ------------------------------------------------------------ filter
    TKyrVexGanttListFilter& Filter() { return FFilter; }
    const TKyrVexGanttListFilter& Filter() const { return FFilter; }
    bool FilterApplied() const { return FStructure.FilterApplied(); }
    // Each rebuilds the node structure, dropping selection and focus; the conditions stay.
    void ApplyFilter();
    void RemoveFilter();
    // Deletes every condition, then RemoveFilter.
    void RemoveFilters();
    // Adds one condition as a new entry and applies the filter.
    void AddFilter(int column, const QString& condition, bool caseSensitive);
    // RemoveFilters when there is any condition.
    void ClearFilters();
    // Whether node passes the conditions (every node passes none).
    bool MatchFilter(VirtualNode& node);
    // A cell text as conditions see it: drawing text, HTML removed, trimmed.
    QString GetVirtualNodeFilterText(VirtualNode& node, int column);

    // Changes of the structure; each refreshes the display unless blocked.
    VirtualNode* AddVirtualNode(VirtualNode* parent);
    VirtualNode* InsertVirtualNode(int index, VirtualNode* parent);
    // A node linked to a collection node is removed together with that node.
    void RemoveVirtualNode(VirtualNode& node);
    void RemoveVirtualNodeChildren(VirtualNode& node);
    void ExpandVirtualNode(VirtualNode& node, bool recurse = false);
    void CollapseVirtualNode(VirtualNode& node, bool recurse = false);
    void ToggleVirtualNode(VirtualNode& node, bool recurse = false);
    void ExpandAllVirtual();
    void CollapseAllVirtual();
    void CheckVirtualNode(VirtualNode& node, int column, bool recurse = false);
    void UnCheckVirtualNode(VirtualNode& node, int column, bool recurse = false);
    void ToggleCheckVirtualNode(VirtualNode& node, int column, bool recurse = false);

    // ------------------------------------------------------------ collection nodes
    // A node added to a built list goes into the structure at once, which renumbers
    // it (linear in the nodes). Many nodes are added after ClearNodes (or
    // ClearNodeList) inside one update bracket, so that the structure is built once.
    TKyrVexGanttListNode& AddNode(TKyrVexGanttListNode* parent);
    TKyrVexGanttListNode& InsertNode(int index, TKyrVexGanttListNode* parent);
    void RemoveNode(TKyrVexGanttListNode* node);
    // Moves node under destination (nil: a root) to index (negative or too large: last).
    void MoveNode(TKyrVexGanttListNode* node, TKyrVexGanttListNode* destination, int index);
    // Appends a copy of node (with its children) to destination, then moves it to index.
    void CopyNode(const TKyrVexGanttListNode* node, TKyrVexGanttListNode* destination, int index);
    void ExpandNode(TKyrVexGanttListNode* node, bool recurse = false);
    void CollapseNode(TKyrVexGanttListNode* node, bool recurse = false);
    // Every collection node's Expanded (directly, without events), then the rows.
    void ExpandAll();
    void CollapseAll();
    void CheckNode(TKyrVexGanttListNode* node, int column, bool recurse = false);
    void UnCheckNode(TKyrVexGanttListNode* node, int column, bool recurse = false);
    void ToggleCheckNode(TKyrVexGanttListNode* node, int column, bool recurse = false);
    void SetNodeTextValues(TKyrVexGanttListNode* node, const QStringList& texts);
    QString GetNodeText(TKyrVexGanttListNode* node, int column);
    QString GetNodeTitle(TKyrVexGanttListNode* node, int column);
    int GetNodeChildCount(const TKyrVexGanttListNode* node) const;
    TKyrVexGanttListNode* GetParentNode(const TKyrVexGanttListNode* node) const;
    TKyrVexGanttListNode* GetFirstRootNode() const;
    TKyrVexGanttListNode* GetLastRootNode() const;
    TKyrVexGanttListNode* GetLastNode() const;
    TKyrVexGanttListNode* GetRootNodeByIndex(int index) const;
    TKyrVexGanttListNode* FindNodeByDBKey(const QString& key) const;

    TKyrVexGanttListColumn* FindColumnByName(const QString& name) const;
    int FindColumnIndexByName(const QString& name) const;
    TKyrVexGanttListGroup* FindGroupByName(const QString& name) const;
    int FindGroupIndexByName(const QString& name) const;
    // True for an index outside the columns.
    bool IsColumnVisible(int column) const;

    // ------------------------------------------------------------ answers of the hooks
    QString GetVirtualNodeText(VirtualNode& node, int column,
                               TKyrVexGanttListNodeTextMode mode = TKyrVexGanttListNodeTextMode::tntmDrawing);
    QString GetVirtualNodeTitle(VirtualNode& node, int column);
    bool GetVirtualNodeTitleExpanded(VirtualNode& node, int column);
    bool IsVirtualNodeChecked(VirtualNode& node, int column);
    TKyrVexGraphicsPicture GetVirtualNodeIcon(VirtualNode& node, int column, bool large);
    QString GetColumnText(int column);
    QString GetGroupText(int group);

    // ------------------------------------------------------------ selection and focus
    // In selection order. The control adds the selection operations and their events.
    const std::vector<VirtualNode*>& SelectedVirtualNodes() const { return FSelection.Nodes(); }
    // Stores exactly these nodes: no selectability check, no events, no repaint.
    void SetSelectedVirtualNodes(const std::vector<VirtualNode*>& nodes) { FSelection.Assign(nodes); }
    VirtualNode* FocusedVirtualNode() const { return FFocusedVirtualNode; }
    // Only stores the focus (no events) and repaints.
    void SetFocusedVirtualNode(VirtualNode* node);

    // Named pictures looked up before a value's own icons (not owned; forgotten when destroyed).
    TKyrVexBitmapContainer* BitmapContainer() const { return FBitmapContainer; }
    void SetBitmapContainer(TKyrVexBitmapContainer* container);

    // ------------------------------------------------------------ adapter
    TKyrVexGanttListAdapter* Adapter() const { return FAdapter; }

    // ------------------------------------------------------------ events
    // Assigning OnGetNumberOfNodes makes the list virtual: its node collection is
    // emptied the first time the event answers.
    std::function<void(TKyrVexGanttListData& sender, VirtualNode* parent, int& count)> OnGetNumberOfNodes;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node)> OnGetNodeData;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, TKyrVexGanttListNodeTextMode mode, QString& text)> OnGetNodeText;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, QString& title)> OnGetNodeTitle;
    // Whether the cell's text is shown under its title.
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, bool& expanded)> OnGetNodeExpanded;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, bool& expanded)> OnIsNodeExpanded;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, bool& enabled)> OnIsNodeEnabled;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, bool& extended)> OnIsNodeExtended;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, bool& visible)> OnIsNodeVisible;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, bool& checked)> OnIsNodeChecked;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, TKyrVexGanttListNodeCheckType& type)> OnGetNodeCheckType;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, bool large, TKyrVexGraphicsPicture& icon)> OnGetNodeIcon;
    std::function<void(TKyrVexGanttListData& sender, int column, QString& text)> OnGetColumnText;
    std::function<void(TKyrVexGanttListData& sender, int group, QString& text)> OnGetGroupText;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, QString& htmlTemplate)> OnGetHTMLTemplate;
    std::function<void(TKyrVexGanttListData& sender, VirtualNode& node, int column, const QString& name, QString& value)> OnGetHTMLTemplateValue;
    // Sorting: node 1, node 2, column, and the result of the text comparison to replace.
    std::function<void(TKyrVexGanttListData& sender, TKyrVexGanttListNode& node1, TKyrVexGanttListNode& node2, int column, int& result)> OnNodeCompare;

    // ------------------------------------------------------------ notices from the collections
    void ColumnLayoutChanged();
    void ColumnDisplayChanged();
    void ColumnCountChanged();
    void GroupChanged();
    void NodeChanged(TKyrVexGanttListNode& node);
    void NodeValueCheckedChanged(TKyrVexGanttListNode& node);
    void NodeExpandedChanged(TKyrVexGanttListNode& node);
    void NodeInserted(TKyrVexGanttListNode& node);
    // Removes the node's rows; the returned removal is finished by NodeRemoved.
    TKyrVexGanttListRemoval NodeRemoving(TKyrVexGanttListNode& node);
    void NodeRemoved(const TKyrVexGanttListRemoval& removal);
    void NodeChildrenClearing(TKyrVexGanttListNodes& nodes);

protected:
    TKyrVexGanttListSelection& Selection() { return FSelection; }
    const TKyrVexGanttListSelection& Selection() const { return FSelection; }
    // The display's reaction to a change; the control overrides it.
    virtual void RefreshDisplay(TKyrVexGanttListRefresh refresh);
    bool IsDestroying() const { return FDestroying; }

    // The data hooks: the collection-mode answer, then the event.
    int GetNumberOfNodes(VirtualNode* parent) override;
    bool LinkVirtualNode(VirtualNode& node, VirtualNode* parent) override;
    bool IsVirtualNodeExpanded(VirtualNode& node) override;
    bool IsVirtualNodeEnabled(VirtualNode& node) override;
    bool IsVirtualNodeExtended(VirtualNode& node) override;
    bool IsVirtualNodeVisible(VirtualNode& node) override;
    void ReadVirtualNodeCheckStates(VirtualNode& node, int columnCount) override;
    TKyrVexGanttListNodeCheckType GetVirtualNodeCheckType(VirtualNode& node, int column) override;
    bool VirtualNodeMatchesFilter(VirtualNode& node) override;
    int GetCheckColumnCount() override { return Columns().Count(); }
    void VirtualNodeExpandedChanged(VirtualNode& node) override;
    void VirtualNodeCheckedChanged(VirtualNode& node, int column) override;
    void VirtualNodesRemoving(std::span<const std::unique_ptr<VirtualNode>> nodes) override;
    void VirtualNodesClearing() override;

private:
    friend class TKyrVexGanttListAdapter;
    friend class TKyrVexGanttListNodeValues; // holds the update count around UpdateChecked
    void StructureChanged();
    // A virtual list keeps no collection nodes.
    void DiscardNodesForVirtualMode();
    TKyrVexGanttListNodes& ChildCollection(TKyrVexGanttListNode* parent);
    static TKyrVexGanttListNodeValue* ExistingValue(const VirtualNode& node, int column);
    QString ExpandHTMLTemplate(VirtualNode& node, int column, const QString& htmlTemplate,
                               const TKyrVexGanttListNodeValue* value);
    void SetAllCollectionNodesExpanded(TKyrVexGanttListNodes& nodes, bool expanded);

    // Declared first, destroyed last: the virtual nodes unlink from living collection nodes.
    std::unique_ptr<TKyrVexGanttListColumns> FColumns;
    std::unique_ptr<TKyrVexGanttListNodes> FNodes;
    std::unique_ptr<TKyrVexGanttListGroups> FGroups;
    TKyrVexGanttListNodeStructure FStructure;
    std::vector<std::pair<int, int>> FDisplayGroups;
    TKyrVexGanttListSelection FSelection;
    TKyrVexGanttListFilter FFilter;
    VirtualNode* FFocusedVirtualNode = nullptr;
    TKyrVexGanttListAdapter* FAdapter = nullptr;
    QPointer<TKyrVexBitmapContainer> FBitmapContainer;
    TKyrVexGanttListNodeHeightMode FHeightMode = TKyrVexGanttListNodeHeightMode::tnhmFixed;
    double FFixedHeight = 25;
    double FVariableMinimumHeight = 25;
    TKyrVexGanttListNodesSortMode FSortMode = TKyrVexGanttListNodesSortMode::nsmAscending;
    int FUpdateCount = 0;
    int FBuiltColumnCount = 0;
    bool FLoading = false;
    bool FDestroying = false;
    bool FBlockUpdateNodeList = false;
};

// Scoped BeginUpdate/EndUpdate.
class TKyrVexGanttListUpdateGuard {
public:
    explicit TKyrVexGanttListUpdateGuard(TKyrVexGanttListData& list) : FList(list) { FList.BeginUpdate(); }
    ~TKyrVexGanttListUpdateGuard() { FList.EndUpdate(); }
    TKyrVexGanttListUpdateGuard(const TKyrVexGanttListUpdateGuard&) = delete;
    TKyrVexGanttListUpdateGuard& operator=(const TKyrVexGanttListUpdateGuard&) = delete;

private:
    TKyrVexGanttListData& FList;
};

// Extension point told when the list asks for counts and texts and when it was resized.
// The base class does nothing; the chart uses none.
class TKyrVexGanttListAdapter {
public:
    TKyrVexGanttListAdapter() = default;
    virtual ~TKyrVexGanttListAdapter();
    TKyrVexGanttListAdapter(const TKyrVexGanttListAdapter&) = delete;
    TKyrVexGanttListAdapter& operator=(const TKyrVexGanttListAdapter&) = delete;

    bool Active() const { return FActive; }
    void SetActive(bool active) { FActive = active; }
    TKyrVexGanttListData* GanttList() const { return FGanttList; }
    // Registers the adapter with list (and unregisters it from the previous one).
    void SetGanttList(TKyrVexGanttListData* list);

    virtual void NumberOfNodesAsked(TKyrVexGanttListVirtualNode* /*parent*/) {}
    virtual void NodeTextAsked(TKyrVexGanttListVirtualNode& /*node*/, int /*column*/) {}
    virtual void ColumnTextAsked(int /*column*/) {}
    virtual void ListResized() {}

private:
    friend class TKyrVexGanttListData;
    bool FActive = false;
    TKyrVexGanttListData* FGanttList = nullptr;
};
