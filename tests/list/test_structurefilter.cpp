// The node structure under an applied filter, driven by hooks that describe a
// small tree directly: matching nodes keep their ancestors reachable.

#include "list/ganttlistnodestructure.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <set>

namespace {

// Node names are their paths ("1", "1.2"); every node has the child counts of its level.
class TreeHooks : public TKyrVexGanttListDataHooks {
public:
    // Indexed by a parent's Level + 1, with index 0 for the roots. This gives 2 roots, 2 children
    // each, 2 grandchildren each, and no children at level 2: 2 + 4 + 8 = 14 nodes.
    std::vector<int> childrenPerLevel{2, 2, 2, 0};
    std::set<QString> matching;
    std::set<QString> expanded;

    // Reads the path stored by LinkVirtualNode, so it only works on nodes that have been linked.
    static QString Name(const TKyrVexGanttListVirtualNode& node) { return node.AppDataIfAny()->DataString; }

    int GetNumberOfNodes(TKyrVexGanttListVirtualNode* parent) override
    {
        // A null parent asks for the root count, which is entry 0.
        return childrenPerLevel[static_cast<std::size_t>(parent ? parent->Level + 1 : 0)];
    }
    bool LinkVirtualNode(TKyrVexGanttListVirtualNode& node, TKyrVexGanttListVirtualNode* parent) override
    {
        // Index is zero-based and names are one-based: index 1 under "1.2" becomes "1.2.2".
        const QString own = QString::number(node.Index + 1);
        node.AppData().DataString = parent ? Name(*parent) + "." + own : own;
        return true;
    }
    bool IsVirtualNodeExpanded(TKyrVexGanttListVirtualNode& node) override { return expanded.count(Name(node)) > 0; }
    bool IsVirtualNodeEnabled(TKyrVexGanttListVirtualNode&) override { return true; }
    bool IsVirtualNodeExtended(TKyrVexGanttListVirtualNode&) override { return false; }
    bool IsVirtualNodeVisible(TKyrVexGanttListVirtualNode&) override { return true; }
    void ReadVirtualNodeCheckStates(TKyrVexGanttListVirtualNode& node, int count) override { node.CheckStates.Reset(static_cast<std::size_t>(count)); }
    TKyrVexGanttListNodeCheckType GetVirtualNodeCheckType(TKyrVexGanttListVirtualNode&, int) override { return TKyrVexGanttListNodeCheckType::tvntNone; }
    // Filtering, like expansion, is decided only by the name sets, so each test describes its tree
    // through matching and expanded.
    bool VirtualNodeMatchesFilter(TKyrVexGanttListVirtualNode& node) override { return matching.count(Name(node)) > 0; }
    int GetCheckColumnCount() override { return 0; }
    void VirtualNodeExpandedChanged(TKyrVexGanttListVirtualNode&) override {}
    void VirtualNodeCheckedChanged(TKyrVexGanttListVirtualNode&, int) override {}
    void VirtualNodesRemoving(std::span<const std::unique_ptr<TKyrVexGanttListVirtualNode>>) override {}
    void VirtualNodesClearing() override {}
};

// Joins the visible rows' names in row order with single spaces. With no rows it returns an empty
// string.
QString Visible(const TKyrVexGanttListNodeStructure& structure)
{
    QStringList names;
    for (int index = 0; index < structure.GetVisibleRowCount(); ++index)
        names << TreeHooks::Name(*structure.GetVisibleVirtualNodeAt(index));
    return names.join(' ');
}

} // namespace

TEST(StructureFilter, MatchingNodesBringTheirAncestorsAlong)
{
    TreeHooks hooks;
    hooks.matching = {"1.2.1", "2"};
    hooks.expanded = {"1", "1.2"};
    TKyrVexGanttListNodeStructure structure(hooks);
    structure.SetFilterApplied(true);
    structure.Build();
    // 1.1 and its children neither match nor lead to a match, so they are dropped. "1" and "1.2"
    // stay as ancestors of 1.2.1, and "2" matches but is not expanded.
    EXPECT_EQ(Visible(structure), "1 1.2 1.2.1 2");
    EXPECT_TRUE(structure.GetVisibleVirtualNodeAt(1)->AddedToVisibleList);

    // Collapsing the ancestor hides the match beneath it, and expanding restores the same filtered
    // rows.
    structure.CollapseVirtualNode(*structure.GetVisibleVirtualNodeAt(0), false);
    EXPECT_EQ(Visible(structure), "1 2");
    structure.ExpandVirtualNode(*structure.GetVisibleVirtualNodeAt(0), false);
    EXPECT_EQ(Visible(structure), "1 1.2 1.2.1 2");

    structure.CollapseAllVirtual();
    EXPECT_EQ(Visible(structure), "1 2");
    // ExpandAllVirtual still shows only matches and their ancestors, so the children of "2" stay
    // hidden.
    structure.ExpandAllVirtual();
    EXPECT_EQ(Visible(structure), "1 1.2 1.2.1 2");
}

TEST(StructureFilter, AMatchBelowACollapsedAncestorHasNoRow)
{
    TreeHooks hooks;
    hooks.matching = {"2.1.2"};
    hooks.expanded = {"2"}; // "2.1" stays collapsed
    TKyrVexGanttListNodeStructure structure(hooks);
    structure.SetFilterApplied(true);
    structure.Build();
    // The match exists, but its parent "2.1" is collapsed. No row is produced, not even for its
    // ancestors "2" and "2.1".
    EXPECT_EQ(Visible(structure), "");
    // All 14 nodes are still built, so the filter affects rows, not the node count.
    EXPECT_EQ(structure.GetTotalVirtualNodeCount(), 14);
}
