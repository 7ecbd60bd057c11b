#pragma once
// The tree of collection nodes: a node holds one value per column and its child
// nodes. The list's Nodes holds the roots. Every change is reported to the list,
// which keeps its node structure in step or schedules a rebuild.

#include "list/ganttlistappdata.h"
#include "list/ganttlistcollection.h"
#include "list/ganttlisttypes.h"

#include "graphics/graphicspicture.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

class TKyrVexGanttListData;
class TKyrVexGanttListNode;
class TKyrVexGanttListNodeValues;
class TKyrVexGanttListNodes;
class TKyrVexGanttListVirtualNode;

// The text, title, check and icons of one cell.
class TKyrVexGanttListNodeValue : public TKyrVexGanttListCollectionItem {
public:
    explicit TKyrVexGanttListNodeValue(TKyrVexGanttListNodeValues* collection);

    TKyrVexGanttListNodeValues* Collection() const { return FCollection; }

    const QString& Text() const { return FText; }
    void SetText(const QString& text);
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title);
    bool TitleExpanded() const { return FTitleExpanded; }
    void SetTitleExpanded(bool expanded);
    TKyrVexGanttListNodeCheckType CheckType() const { return FCheckType; }
    void SetCheckType(TKyrVexGanttListNodeCheckType type);
    bool Checked() const { return FChecked; }
    void SetChecked(bool checked);
    // The icon drawn while the node is expanded (or collapsed); large on high-resolution screens.
    TKyrVexGraphicsPicture Icon(bool expanded, bool large) const;
    void SetIcon(bool expanded, bool large, const TKyrVexGraphicsPicture& icon);
    // Name looked up in the list's bitmap container before the own icon is used.
    QString IconName(bool expanded, bool large) const;
    void SetIconName(bool expanded, bool large, const QString& name);
    // name=value pairs for the column's HTML template.
    QStringList HTMLTemplateItems() const;
    void SetHTMLTemplateItems(const QStringList& items);

    qint64 Tag = 0;
    // Application data, allocated on first use.
    TKyrVexGanttListAppData& AppData();
    const TKyrVexGanttListAppData* AppDataIfAny() const;

    void Assign(const TKyrVexGanttListNodeValue& source);

private:
    friend class TKyrVexGanttListNodeValues;
    // What few cells carry lives apart, so that a list of many rows stays small.
    struct Extras {
        std::array<TKyrVexGraphicsPicture, 4> Icons;
        std::array<QString, 4> IconNames;
        QStringList HTMLTemplateItems;
        TKyrVexGanttListAppData Data;
    };
    static std::size_t Slot(bool expanded, bool large) { return (expanded ? 2u : 0u) + (large ? 1u : 0u); }
    Extras& EnsureExtras();
    void Changed();

    TKyrVexGanttListNodeValues* FCollection;
    QString FText;
    QString FTitle;
    bool FTitleExpanded = true;
    TKyrVexGanttListNodeCheckType FCheckType = TKyrVexGanttListNodeCheckType::tvntNone;
    bool FChecked = false;
    std::unique_ptr<Extras> FExtras;
};

class TKyrVexGanttListNodeValues : public TKyrVexGanttListCollection<TKyrVexGanttListNodeValue> {
public:
    explicit TKyrVexGanttListNodeValues(TKyrVexGanttListNode& node) : FNode(node) {}

    TKyrVexGanttListNode& Node() const { return FNode; }
    TKyrVexGanttListData* GanttList() const;

    TKyrVexGanttListNodeValue& Add();
    void Delete(int index);
    void Clear();
    // Sets one value's Checked with the list's updates held, so that no refresh follows.
    void UpdateChecked(int index, bool checked);
    // Number of checked values.
    int CheckedCount() const { return FCheckedCount; }
    void Assign(const TKyrVexGanttListNodeValues& source);

private:
    friend class TKyrVexGanttListNodeValue;
    friend class TKyrVexGanttListNode;
    void Changed();
    void CheckedChanged();

    TKyrVexGanttListNode& FNode;
    int FCheckedCount = 0;
    bool FSilent = false; // changes made while set report nothing
};

class TKyrVexGanttListNode : public TKyrVexGanttListCollectionItem {
public:
    explicit TKyrVexGanttListNode(TKyrVexGanttListNodes* collection);
    ~TKyrVexGanttListNode();
    TKyrVexGanttListNode(const TKyrVexGanttListNode&) = delete;
    TKyrVexGanttListNode& operator=(const TKyrVexGanttListNode&) = delete;

    TKyrVexGanttListNodes* Collection() const { return FCollection; }
    TKyrVexGanttListData* GanttList() const;
    // The node whose child this is, nil for a root.
    TKyrVexGanttListNode* ParentCollectionNode() const;

    TKyrVexGanttListNodeValues& Values() { return *FValues; }
    const TKyrVexGanttListNodeValues& Values() const { return *FValues; }
    TKyrVexGanttListNodes& Nodes() { return *FNodes; }
    const TKyrVexGanttListNodes& Nodes() const { return *FNodes; }

    bool Expanded() const { return FExpanded; }
    // Stores the flag and expands or collapses the node's rows to match it.
    void SetExpanded(bool expanded);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Extended() const { return FExtended; }
    void SetExtended(bool extended);

    qint64 Tag = 0;
    TKyrVexGanttListAppData Data;
    // The node's entry in the node structure (not owned), set while the structure is built.
    TKyrVexGanttListVirtualNode* VirtualNode = nullptr;

    // Values by column. A read of a missing column appends values up to it.
    TKyrVexGanttListNodeValue* GetValue(int column);
    QString GetText(int column);
    void SetText(int column, const QString& text);
    bool GetChecked(int column);
    void SetChecked(int column, bool checked);
    TKyrVexGanttListNodeCheckType GetCheckType(int column);
    void SetCheckType(int column, TKyrVexGanttListNodeCheckType type);
    TKyrVexGraphicsPicture GetExpandedIcon(int column, bool large = false);
    void SetExpandedIcon(int column, const TKyrVexGraphicsPicture& icon, bool large = false);
    TKyrVexGraphicsPicture GetCollapsedIcon(int column, bool large = false);
    void SetCollapsedIcon(int column, const TKyrVexGraphicsPicture& icon, bool large = false);
    QString GetExpandedIconName(int column, bool large = false);
    void SetExpandedIconName(int column, const QString& name, bool large = false);
    QString GetCollapsedIconName(int column, bool large = false);
    void SetCollapsedIconName(int column, const QString& name, bool large = false);
    // Element i goes to column i.
    void SetTextValues(const QStringList& texts);
    void SetCheckStates(const QList<bool>& states);
    void SetCheckTypes(const QList<TKyrVexGanttListNodeCheckType>& types);
    void SetExpandedIcons(const QList<TKyrVexGraphicsPicture>& icons, bool large = false);
    void SetCollapsedIcons(const QList<TKyrVexGraphicsPicture>& icons, bool large = false);
    void SetExpandedIconNames(const QStringList& names, bool large = false);
    void SetCollapsedIconNames(const QStringList& names, bool large = false);
    QString GetStrippedHTMLText(int column);

    void Expand(bool recurse = false);
    void Collapse(bool recurse = false);

    // Tree navigation through the node structure.
    TKyrVexGanttListNode* GetParent() const;
    int GetChildCount() const;
    TKyrVexGanttListNode* GetFirstChild() const;
    TKyrVexGanttListNode* GetLastChild() const;
    TKyrVexGanttListNode* GetNext() const;
    TKyrVexGanttListNode* GetPrevious() const;
    TKyrVexGanttListNode* GetNextSibling() const;
    TKyrVexGanttListNode* GetPreviousSibling() const;
    TKyrVexGanttListNode* GetNextChild(const TKyrVexGanttListNode* start) const;
    TKyrVexGanttListNode* GetPreviousChild(const TKyrVexGanttListNode* start) const;

    void MoveTo(TKyrVexGanttListNode* destination, int index);
    void CopyTo(TKyrVexGanttListNode* destination, int index);
    void RemoveChildren();

    // Copies Tag, values, flags, children and data, then shows the node expanded or collapsed.
    void Assign(const TKyrVexGanttListNode& source);

    // The node's clipboard line without level tabs: the list's columns, or its own values when detached.
    QString SaveToString(bool textOnly) const;
    // Applies a clipboard line (without level tabs); answers what was skipped.
    QStringList LoadFromString(const QString& line);

private:
    friend class TKyrVexGanttListNodes;
    friend class TKyrVexGanttListNodeValues;
    friend class TKyrVexGanttListData; // mirrors the structure's Expanded without side effects
    void Changed();
    void CopyContent(const TKyrVexGanttListNode& source);
    template <typename Value, typename Setter> void SetEach(const QList<Value>& values, Setter setter);

    TKyrVexGanttListNodes* FCollection;
    std::unique_ptr<TKyrVexGanttListNodeValues> FValues;
    std::unique_ptr<TKyrVexGanttListNodes> FNodes;
    bool FExpanded = false;
    bool FEnabled = true;
    bool FExtended = false;
};

// Child nodes of a node, or the roots of a list.
class TKyrVexGanttListNodes : public TKyrVexGanttListCollection<TKyrVexGanttListNode> {
public:
    // owner: the parent node, nil for the roots; list: the list of the roots (nil: detached).
    TKyrVexGanttListNodes(TKyrVexGanttListData* list, TKyrVexGanttListNode* owner);
    ~TKyrVexGanttListNodes() override;

    TKyrVexGanttListNode* Owner() const { return FOwner; }
    TKyrVexGanttListData* GanttList() const;

    TKyrVexGanttListNode& Add();
    TKyrVexGanttListNode& Insert(int index);
    void Delete(int index);
    void Clear();

    // Hands a node (with its subtree) over to another collection, keeping the list in step.
    std::unique_ptr<TKyrVexGanttListNode> Extract(int index);
    TKyrVexGanttListNode& Adopt(std::unique_ptr<TKyrVexGanttListNode> node, int index);

    // Orders the nodes (with recurse every child collection too) by a column's text;
    // the list's structure is rebuilt once. Nothing for nodes outside a list.
    void Sort(int column, bool recurse, bool clearNodeList, TKyrVexGanttListNodesSortMode mode, bool caseSensitive);

private:
    friend class TKyrVexGanttListNodeSorter;
    // Puts the node from position order[k] at k for every k; tells the list nothing.
    void Rearrange(const std::vector<int>& order);

    TKyrVexGanttListData* FList;
    TKyrVexGanttListNode* FOwner;
};
