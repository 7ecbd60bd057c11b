// The node structure: building, the mapping of structure rows and visible rows,
// expand and collapse, insert, remove, move, checks and navigation.

#include "listtesttree.h"

#include <gtest/gtest.h>

using namespace listtest;

namespace {

class NodeStructure : public ::testing::Test {
protected:
    // Finds the structure entry whose text matches, across all levels.
    TKyrVexGanttListVirtualNode& Node(const char* text)
    {
        TKyrVexGanttListVirtualNode* node = FindByText(list, QString::fromLatin1(text));
        EXPECT_NE(node, nullptr) << text;
        return *node;
    }
    // Gives -1 for a node hidden under a collapsed ancestor.
    int VisIndex(const char* text) { return list.GetVisIndexOfVirtualNode(Node(text)); }

    // Counts refreshes by kind, read through Refreshes and AllRefreshes and reset by ResetCounts.
    RecordingList list;
};

} // namespace

TEST_F(NodeStructure, BuildsPreOrderWithLevelsParentsAndSubtreeSizes)
{
    // The counts are roots, children per node and grandchildren per child, named by dotted path,
    // giving 2 + 4 + 4 = 10 nodes.
    FillTree(list, 2, 2, 1);
    ASSERT_TRUE(list.NodeListBuild());
    EXPECT_EQ(StructureTexts(list), "1 1.1 1.1.1 1.2 1.2.1 2 2.1 2.1.1 2.2 2.2.1");
    EXPECT_EQ(list.GetTotalNodeCount(), 10);
    const TKyrVexGanttListVirtualNode& second = Node("2");
    // Row is the pre-order position: 1 and its four descendants fill rows 0..4.
    EXPECT_EQ(second.Row, 5);
    EXPECT_EQ(second.Level, 0);
    EXPECT_EQ(second.Index, 1);
    // ParentNode holds the parent's row, or -1 for a root.
    EXPECT_EQ(second.ParentNode, -1);
    EXPECT_EQ(second.Children, 2);
    // TotalChildren counts all descendants (2 children + 2 grandchildren), while Children counts
    // direct ones only.
    EXPECT_EQ(second.TotalChildren, 4);
    const TKyrVexGanttListVirtualNode& grandchild = Node("2.2.1");
    EXPECT_EQ(grandchild.Level, 2);
    EXPECT_EQ(grandchild.ParentNode, Node("2.2").Row);
    EXPECT_EQ(grandchild.Node->GetText(0), "2.2.1");
    // The collection node points back at its own structure entry.
    EXPECT_EQ(grandchild.Node->VirtualNode, &grandchild);
    EXPECT_EQ(VisibleTexts(list), StructureTexts(list));
}

TEST_F(NodeStructure, CollapsedRootHidesExpandedDescendants)
{
    FillTree(list, 2, 1, 2);
    {
        // Inside the guard the node list is cleared and rebuilt once when the guard ends.
        const TKyrVexGanttListUpdateGuard update(list);
        list.ClearNodeList();
        list.Nodes().Items(0)->SetExpanded(false); // its child stays expanded
    }
    EXPECT_EQ(VisibleTexts(list), "1 2 2.1 2.1.1 2.1.2");
    // Each visible row is 25 high on top of a base of 1, as the empty list's height of 1 shows: 5
    // rows give 126.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 5 * 25);
    list.ExpandVirtualNode(Node("1"));
    // 1.1 kept its expanded flag, so its children come back with it.
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.1.1 1.1.2 2 2.1 2.1.1 2.1.2");
}

TEST_F(NodeStructure, VisibleIndexOfANodeFollowsCollapsesAbove)
{
    FillTree(list, 3, 2, 2);
    // Each root holds 1 + 2 + 4 = 7 rows, so root 3 is row 14 and 3.2.1 is row 14 + 5 = 19.
    EXPECT_EQ(VisIndex("3.2.1"), 19);
    EXPECT_EQ(Node("3.2.1").Row, 19);

    list.CollapseVirtualNode(Node("1.1"));
    // Collapsing 1.1 hides its 2 children: 19 - 2 = 17. Collapsing 2 then hides 6 (17 - 6 = 11),
    // and collapsing 3.1 hides 2 (11 - 2 = 9).
    EXPECT_EQ(VisIndex("3.2.1"), 17);
    list.CollapseVirtualNode(Node("2"));
    EXPECT_EQ(VisIndex("3.2.1"), 11);
    list.CollapseVirtualNode(Node("3.1"));
    EXPECT_EQ(VisIndex("3.2.1"), 9);
    // The structure row never changes; hidden nodes have no visible index.
    EXPECT_EQ(Node("3.2.1").Row, 19);
    EXPECT_EQ(VisIndex("2.1"), -1);
    EXPECT_EQ(list.GetVisibleVirtualNodeAt(9), &Node("3.2.1"));
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 1.2.1 1.2.2 2 3 3.1 3.2 3.2.1 3.2.2");
}

TEST_F(NodeStructure, CollapseThenExpandRestoresRowsAndTotalHeight)
{
    FillTree(list, 2, 3, 0);
    const QString before = VisibleTexts(list);
    const double height = list.GetTotalRowHeight();
    list.CollapseVirtualNode(Node("1"));
    EXPECT_EQ(VisibleTexts(list), "1 2 2.1 2.2 2.3");
    // Collapsing 1 hides three rows of 25.
    EXPECT_EQ(list.GetTotalRowHeight(), height - 3 * 25);
    list.ExpandVirtualNode(Node("1"));
    EXPECT_EQ(VisibleTexts(list), before);
    EXPECT_EQ(list.GetTotalRowHeight(), height);
}

TEST_F(NodeStructure, RecursiveExpandAndCollapseReachEveryDescendant)
{
    // The last argument builds every node collapsed, so only the root shows.
    FillTree(list, 1, 2, 2, false);
    EXPECT_EQ(VisibleTexts(list), "1");
    // A recursive expand also sets the expanded flag on each collection node below.
    list.ExpandVirtualNode(Node("1"), true);
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.1.1 1.1.2 1.2 1.2.1 1.2.2");
    EXPECT_TRUE(list.Nodes().Items(0)->Nodes().Items(1)->Expanded()); // collection follows

    list.CollapseVirtualNode(Node("1"), true);
    EXPECT_EQ(VisibleTexts(list), "1");
    // The recursive collapse cleared the children's flags, so a plain expand shows one level.
    list.ExpandVirtualNode(Node("1"));
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2");
}

TEST_F(NodeStructure, ExpandAllAndCollapseAll)
{
    FillTree(list, 2, 2, 1, false);
    list.ExpandAll();
    // 2 roots + 4 children + 4 grandchildren.
    EXPECT_EQ(list.GetVisibleRowCount(), 10);
    EXPECT_TRUE(list.Nodes().Items(1)->Nodes().Items(0)->Expanded());
    list.CollapseAll();
    EXPECT_EQ(VisibleTexts(list), "1 2");
    EXPECT_FALSE(list.Nodes().Items(0)->Expanded());
    // Only the two roots remain: 1 + 2 * 25.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 2 * 25);
}

TEST_F(NodeStructure, ExpandingADisabledNodeAddsNoRowsButKeepsTheFlag)
{
    FillTree(list, 2, 2, 0, false);
    list.Nodes().Items(0)->SetEnabled(false);
    list.ExpandVirtualNode(Node("1"));
    EXPECT_EQ(VisibleTexts(list), "1 2");
    // The flag is set even though no rows appear.
    EXPECT_TRUE(Node("1").Expanded);
}

TEST_F(NodeStructure, InsertingRootsAtTheEndAndAtTheFront)
{
    FillTree(list, 2, 1, 0);
    list.Nodes().Insert(2).SetTextValues({"3"});
    EXPECT_EQ(StructureTexts(list), "1 1.1 2 2.1 3");
    // The appended root follows 1, 1.1, 2 and 2.1, so it lands on row 4.
    EXPECT_EQ(Node("3").Row, 4);

    list.Nodes().Insert(0).SetTextValues({"0"});
    EXPECT_EQ(StructureTexts(list), "0 1 1.1 2 2.1 3");
    EXPECT_EQ(Node("0").Row, 0);
    EXPECT_EQ(Node("1").Row, 1);
    EXPECT_EQ(Node("1").Index, 1);
    // Inserting at the front shifts every later row, sibling index and stored parent row by one.
    EXPECT_EQ(Node("1.1").ParentNode, 1);
    EXPECT_EQ(Node("3").Index, 3);
    EXPECT_EQ(VisibleTexts(list), "0 1 1.1 2 2.1 3");
}

TEST_F(NodeStructure, InsertIndexIsClampedToTheSiblings)
{
    FillTree(list, 1, 2, 0);
    // An index past the two existing children is clamped to 2, which appends. The new entry takes
    // row 3, after the parent at 0 and its children at 1 and 2.
    TKyrVexGanttListVirtualNode* appended = list.InsertVirtualNode(7, &Node("1"));
    ASSERT_NE(appended, nullptr);
    EXPECT_EQ(appended->Index, 2);
    EXPECT_EQ(appended->Row, 3);
    ASSERT_NE(appended->Node, nullptr);
    // The structure insert also creates the matching collection node.
    EXPECT_EQ(appended->Node, list.Nodes().Items(0)->Nodes().Items(2));

    // A negative index is clamped to 0, and the node gets row 1 right under the parent.
    TKyrVexGanttListVirtualNode* first = list.InsertVirtualNode(-3, &Node("1"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Index, 0);
    EXPECT_EQ(first->Row, 1);
    EXPECT_EQ(Node("1").Children, 4);
    // The visible rows are the root plus its 4 children.
    EXPECT_EQ(list.GetVisibleRowCount(), 5);
}

TEST_F(NodeStructure, InsertingUnderACollapsedParentAddsNoRow)
{
    FillTree(list, 2, 1, 0, false);
    list.Nodes().Items(0)->Nodes().Add().SetTextValues({"1.2"});
    EXPECT_EQ(VisibleTexts(list), "1 2");
    // TotalChildren counts the new child even though it adds no visible row.
    EXPECT_EQ(Node("1").TotalChildren, 2);
    list.ExpandVirtualNode(Node("1"));
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 2");
}

TEST_F(NodeStructure, RemovingANodeWithThreeDescendants)
{
    // 1 + 3 + 9 = 13 nodes, so the root has 12 descendants.
    FillTree(list, 1, 3, 3);
    TKyrVexGanttListVirtualNode& parent = Node("1");
    const int laterRow = Node("1.3").Row;
    const int total = list.GetTotalNodeCount();
    // The removal takes 1.2 and its three children: 4 entries.
    list.RemoveNode(list.Nodes().Items(0)->Nodes().Items(1)); // "1.2" with three children
    EXPECT_EQ(list.GetTotalNodeCount(), total - 4);
    EXPECT_EQ(parent.TotalChildren, 12 - 4);
    EXPECT_EQ(parent.Children, 2);
    EXPECT_EQ(Node("1.3").Row, laterRow - 4);
    // 1.3 moves up by 4 rows and becomes sibling index 1. Its children's parent rows follow it.
    EXPECT_EQ(Node("1.3").Index, 1);
    EXPECT_EQ(Node("1.3.1").ParentNode, Node("1.3").Row);
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.1.1 1.1.2 1.1.3 1.3 1.3.1 1.3.2 1.3.3");
}

TEST_F(NodeStructure, RemovingAVirtualNodeRemovesItsCollectionNode)
{
    FillTree(list, 3, 0, 0);
    list.RemoveVirtualNode(Node("2"));
    ASSERT_EQ(list.Nodes().Count(), 2);
    EXPECT_EQ(list.Nodes().Items(1)->GetText(0), "3");
    EXPECT_EQ(StructureTexts(list), "1 3");
    // Each remaining entry shows its own node, and that node points back at it.
    for (int row = 0; row < 2; ++row) {
        TKyrVexGanttListVirtualNode* node = list.GetNodeForRow(row);
        EXPECT_EQ(node->Node, list.Nodes().Items(row));
        EXPECT_EQ(node->Node->VirtualNode, node);
    }
}

TEST_F(NodeStructure, RemovedNodesLeaveSelectionAndFocus)
{
    FillTree(list, 2, 2, 0);
    list.SetSelectedVirtualNodes({&Node("1.2"), &Node("2")});
    list.SetFocusedVirtualNode(&Node("1.1"));
    list.RemoveVirtualNode(Node("1"));
    // Removing 1 drops the selected 1.2 and the focused 1.1 with it; the selection of 2 stays.
    ASSERT_EQ(list.SelectedVirtualNodes().size(), 1u);
    EXPECT_EQ(list.SelectedVirtualNodes()[0], &Node("2"));
    EXPECT_EQ(list.FocusedVirtualNode(), nullptr);
}

TEST_F(NodeStructure, MovingAndCopyingSubtrees)
{
    FillTree(list, 2, 2, 1);
    TKyrVexGanttListNode* first = list.Nodes().Items(0);
    TKyrVexGanttListNode* second = list.Nodes().Items(1);
    // 1.1 and its subtree become child index 1 of root 2 and keep their levels, since both parents
    // are roots.
    list.MoveNode(first->Nodes().Items(0), second, 1);
    EXPECT_EQ(StructureTexts(list), "1 1.2 1.2.1 2 2.1 2.1.1 1.1 1.1.1 2.2 2.2.1");
    EXPECT_EQ(Node("1.1.1").Level, 2);
    EXPECT_EQ(Node("1.1").ParentNode, Node("2").Row);
    EXPECT_EQ(VisibleTexts(list), StructureTexts(list));

    // Into its own descendant: nothing happens.
    list.MoveNode(second, second->Nodes().Items(0), 0);
    EXPECT_EQ(StructureTexts(list), "1 1.2 1.2.1 2 2.1 2.1.1 1.1 1.1.1 2.2 2.2.1");

    // A copy into its own descendant copies the subtree once.
    list.CopyNode(first, first->Nodes().Items(0), 0);
    // The copy of 1 goes into its own first child, now 1.2. It brings 1 with 1.2 and 1.2.1 but not
    // itself, adding 3 nodes: 10 + 3 = 13.
    EXPECT_EQ(StructureTexts(list), "1 1.2 1 1.2 1.2.1 1.2.1 2 2.1 2.1.1 1.1 1.1.1 2.2 2.2.1");
    EXPECT_EQ(list.GetTotalNodeCount(), 13);
}

TEST_F(NodeStructure, MovingANodeWithANegativeIndexAppendsIt)
{
    FillTree(list, 3, 0, 0);
    // nullptr as target means the root level.
    list.MoveNode(list.Nodes().Items(0), nullptr, -1);
    EXPECT_EQ(StructureTexts(list), "2 3 1");
}

TEST_F(NodeStructure, NavigationByStructureRows)
{
    FillTree(list, 2, 3, 1);
    TKyrVexGanttListVirtualNode& middle = Node("1.2");
    EXPECT_EQ(list.GetNextSiblingVirtualNode(middle), &Node("1.3"));
    EXPECT_EQ(list.GetPreviousSiblingVirtualNode(middle), &Node("1.1"));
    EXPECT_EQ(list.GetPreviousSiblingVirtualNode(Node("1.1")), nullptr);
    EXPECT_EQ(list.GetNextSiblingVirtualNode(Node("1.3")), nullptr);
    EXPECT_EQ(list.GetParentVirtualNode(middle), &Node("1"));
    EXPECT_EQ(list.GetFirstChildVirtualNode(Node("1")), &Node("1.1"));
    EXPECT_EQ(list.GetLastChildVirtualNode(Node("1")), &Node("1.3"));
    EXPECT_EQ(list.GetLastRootVirtualNode(), &Node("2"));
    EXPECT_EQ(list.GetLastVirtualNode(), &Node("2.3.1"));
    EXPECT_EQ(list.GetRootVirtualNodeByIndex(1), &Node("2"));
    // The next node in pre-order leaves the subtree of 1 and reaches root 2.
    EXPECT_EQ(list.GetNextVirtualNode(Node("1.3.1")), &Node("2"));
    EXPECT_EQ(list.GetPreviousSiblingVirtualNode(Node("2")), &Node("1"));
    TKyrVexGanttListVirtualNode copy;
    // CopyFrom copies the fields, including the Node pointer, without moving the back pointer.
    copy.CopyFrom(middle);
    EXPECT_EQ(copy.Row, middle.Row);
    EXPECT_EQ(copy.ParentNode, middle.ParentNode);
    EXPECT_EQ(copy.TotalChildren, middle.TotalChildren);
    EXPECT_EQ(copy.Node, middle.Node);
    EXPECT_EQ(middle.Node->VirtualNode, &middle); // the node still points at its own entry
    // Rows outside 0..count-1 give no node.
    EXPECT_EQ(list.GetNodeForRow(-1), nullptr);
    EXPECT_EQ(list.GetNodeForRow(list.GetTotalNodeCount()), nullptr);
}

TEST_F(NodeStructure, EmptyListHasNoRows)
{
    list.Columns().Add();
    list.UpdateGanttList();
    // With no nodes there is nothing to build.
    EXPECT_FALSE(list.NodeListBuild());
    EXPECT_EQ(list.GetVisibleRowCount(), 0);
    EXPECT_EQ(list.GetVisibleVirtualNodeAt(0), nullptr);
    EXPECT_EQ(list.GetFirstRootVirtualNode(), nullptr);
    // The base height of 1 remains with no rows.
    EXPECT_EQ(list.GetTotalRowHeight(), 1);
    EXPECT_EQ(list.Structure().GetVisIndexAtY(0), -1);
    // With no parent and no roots there is nowhere to insert.
    EXPECT_EQ(list.InsertVirtualNode(0, nullptr), nullptr);
}

TEST_F(NodeStructure, RadioButtonClearsOnlyItsSiblings)
{
    FillTree(list, 2, 3, 0);
    for (const char* text : {"1.1", "1.2", "1.3", "2.1"})
        Node(text).Node->SetCheckType(0, TKyrVexGanttListNodeCheckType::tvntRadioButton);
    // Checking a radio button clears its checked siblings under the same parent only, so 1.3
    // clears 1.1 while 2.1 under root 2 keeps its check.
    list.CheckVirtualNode(Node("2.1"), 0);
    list.CheckVirtualNode(Node("1.1"), 0);
    list.CheckVirtualNode(Node("1.3"), 0);
    EXPECT_FALSE(Node("1.1").CheckStates[0]);
    EXPECT_TRUE(Node("1.3").CheckStates[0]);
    EXPECT_TRUE(Node("2.1").CheckStates[0]); // another branch
    // The collection node's check follows the structure entry.
    EXPECT_TRUE(Node("1.3").Node->GetChecked(0));
    EXPECT_FALSE(Node("1.1").Node->GetChecked(0));

    // A radio button is not cleared directly; a check box is.
    list.UnCheckVirtualNode(Node("1.3"), 0);
    EXPECT_TRUE(Node("1.3").CheckStates[0]);
    Node("1.2").Node->SetCheckType(0, TKyrVexGanttListNodeCheckType::tvntCheckBox);
    list.ToggleCheckVirtualNode(Node("1.2"), 0);
    EXPECT_TRUE(Node("1.2").CheckStates[0]);
    list.ToggleCheckVirtualNode(Node("1.2"), 0);
    EXPECT_FALSE(Node("1.2").CheckStates[0]);
    // A column outside the check states changes nothing.
    list.CheckVirtualNode(Node("1.2"), 5);
    // The call leaves the states alone instead of growing them.
    EXPECT_EQ(Node("1.2").CheckStates.size(), 1u);
}

TEST_F(NodeStructure, DepthBeyondTheLimitGetsNoChildren)
{
    // A virtual list reporting one child per node without end.
    list.Columns().Add();
    // Every parent, the root level included, reports one child, so the chain would never end on
    // its own.
    list.OnGetNumberOfNodes = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode*, int& count) { count = 1; };
    list.UpdateGanttList();
    // Levels 0 through the limit give limit + 1 nodes, and the deepest gets no child.
    EXPECT_EQ(list.GetTotalNodeCount(), KyrVexGanttListMaxLevel + 1);
    TKyrVexGanttListVirtualNode* deepest = list.GetLastVirtualNode();
    EXPECT_EQ(deepest->Level, KyrVexGanttListMaxLevel);
    EXPECT_EQ(deepest->Children, 0);
    EXPECT_EQ(list.GetFirstRootVirtualNode()->TotalChildren, KyrVexGanttListMaxLevel);
}

TEST_F(NodeStructure, RefreshesOncePerStructureChangeAndNotInsideAnUpdate)
{
    FillTree(list, 2, 2, 0);
    list.ResetCounts();
    list.CollapseVirtualNode(Node("1"));
    // Each structure change outside an update refreshes once.
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Structure), 1);
    {
        const TKyrVexGanttListUpdateGuard update(list);
        list.ExpandVirtualNode(Node("1"));
        list.CollapseVirtualNode(Node("2"));
    }
    // The guarded changes add no structure refresh; ending the guard gives a single full refresh.
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Structure), 1);
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Full), 1);
    EXPECT_EQ(VisibleTexts(list), "1 1.1 1.2 2");
}

TEST_F(NodeStructure, StructureStopsAtItsNodeLimitAndCountsOnlyCreatedNodes)
{
    // A provider that reports more nodes than the structure takes.
    list.OnGetNumberOfNodes = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode* parent, int& count) {
        // Three roots, of which only root index 1 asks for the node limit as children.
        count = parent ? (parent->Level == 0 && parent->Index == 1 ? KyrVexGanttListMaxNodes : 0) : 3;
    };
    list.UpdateGanttList();
    ASSERT_EQ(list.GetTotalNodeCount(), KyrVexGanttListMaxNodes);
    TKyrVexGanttListVirtualNode& second = *list.GetRootVirtualNodeByIndex(1);
    // Root 0 and root 1 take two places, leaving limit - 2 for the children of root 1.
    EXPECT_EQ(second.Children, KyrVexGanttListMaxNodes - 2);
    // Root 1 sits at row 1, so row + descendants + 1 equals the total.
    EXPECT_EQ(second.Row + second.TotalChildren + 1, list.GetTotalNodeCount());
    EXPECT_EQ(list.GetRootVirtualNodeByIndex(2), nullptr); // the third root was never created
    EXPECT_EQ(list.GetLastRootVirtualNode(), &second);
}

TEST_F(NodeStructure, VirtualModeInsertsAndRemovesEntriesWithoutCollectionNodes)
{
    list.Columns().Add();
    list.OnGetNumberOfNodes = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode* parent, int& count) { count = parent ? 0 : 2; };
    list.OnGetNodeText = [](TKyrVexGanttListData&, TKyrVexGanttListVirtualNode& node, int, TKyrVexGanttListNodeTextMode, QString& text) {
        // With no collection nodes, text comes from the event as level/index.
        text = QStringLiteral("%1/%2").arg(node.Level).arg(node.Index);
    };
    list.UpdateGanttList();
    TKyrVexGanttListVirtualNode* child = list.AddVirtualNode(list.GetFirstRootVirtualNode());
    ASSERT_NE(child, nullptr);
    // In virtual mode the new entry has no collection node.
    EXPECT_EQ(child->Node, nullptr);
    EXPECT_EQ(StructureTexts(list), "0/0 1/0 0/1");
    // In this mode the new root is not expanded, so the added child is not visible.
    EXPECT_EQ(VisibleTexts(list), "0/0 0/1"); // the root is collapsed
    list.ExpandVirtualNode(*list.GetFirstRootVirtualNode());
    EXPECT_EQ(VisibleTexts(list), "0/0 1/0 0/1");
    list.RemoveVirtualNodeChildren(*list.GetFirstRootVirtualNode());
    EXPECT_EQ(StructureTexts(list), "0/0 0/1");
    EXPECT_EQ(list.GetFirstRootVirtualNode()->Children, 0);
    EXPECT_EQ(list.GetVisibleRowCount(), 2);
}

TEST_F(NodeStructure, ClearingChildrenOfABuiltListRemovesTheirRows)
{
    FillTree(list, 2, 3, 1);
    // Clearing children in the collection also removes their rows from the built structure, so
    // root 2 moves up to row 1.
    list.Nodes().Items(0)->RemoveChildren();
    EXPECT_EQ(StructureTexts(list), "1 2 2.1 2.1.1 2.2 2.2.1 2.3 2.3.1");
    EXPECT_EQ(VisibleTexts(list), StructureTexts(list));
    EXPECT_EQ(Node("1").TotalChildren, 0);
    EXPECT_EQ(Node("2").Row, 1);
}

TEST_F(NodeStructure, CollectionNavigationMatchesStructureOrder)
{
    FillTree(list, 2, 2, 1);
    QStringList forward;
    // GetNext walks the collection in the same pre-order as the structure rows.
    for (TKyrVexGanttListNode* node = list.GetFirstRootNode(); node; node = node->GetNext())
        forward << node->GetText(0);
    EXPECT_EQ(forward.join(' '), StructureTexts(list));
    QStringList backward;
    for (TKyrVexGanttListNode* node = list.GetLastNode(); node; node = node->GetPrevious())
        backward.prepend(node->GetText(0));
    EXPECT_EQ(backward.join(' '), StructureTexts(list));
    TKyrVexGanttListNode* second = list.Nodes().Items(1);
    // The DB key can be found both from the collection node and from its structure entry.
    second->Nodes().Items(1)->Data.DBKey = "key";
    EXPECT_EQ(list.FindNodeByDBKey("key"), second->Nodes().Items(1));
    EXPECT_EQ(list.FindVirtualNodeByDBKey("key"), &Node("2.2"));
    EXPECT_EQ(list.FindNodeByRow(Node("2.2").Row), second->Nodes().Items(1));
    EXPECT_EQ(second->GetNextChild(second->Nodes().Items(0)), second->Nodes().Items(1));
    // A node that is not among second's children gives no next child.
    EXPECT_EQ(second->GetNextChild(list.Nodes().Items(0)), nullptr); // not a child of second
}

TEST_F(NodeStructure, NothingIsBuiltWhileLoading)
{
    // While loading, filling the tree neither builds the structure nor refreshes.
    list.SetLoading(true);
    FillTree(list, 2, 0, 0);
    EXPECT_FALSE(list.NodeListBuild());
    EXPECT_EQ(list.AllRefreshes(), 0);
    // Ending the load builds the structure and refreshes fully once.
    list.SetLoading(false);
    EXPECT_TRUE(list.NodeListBuild());
    EXPECT_EQ(list.Refreshes(TKyrVexGanttListRefresh::Full), 1);
}
