// The list control: the rows on screen, the node cache and display list, the
// row layout hook, and the scroll target of a node.

#include "list/ganttlist.h"
#include "listtesttree.h"

#include <gtest/gtest.h>

using namespace listtest;

namespace {

// Rows whose column-0 text starts with "tall" need 50 pixels.
class MeasuringList : public TKyrVexCustomGanttList {
protected:
    // Rows whose text starts with "tall" get 50, all others the node's own Height, and every call
    // is counted in layouts.
    double LayoutRow(TKyrVexGanttListVirtualNode& node, TKyrVexGanttListCacheItem& item) override
    {
        ++layouts;
        // Each row gets one default cell per column before its height is returned.
        item.Cells.assign(static_cast<std::size_t>(Columns().Count()), {});
        return node.GetText(0).startsWith("tall") ? 50 : node.Height;
    }

public:
    int layouts = 0;
};

class GanttList : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Rows only: no header band, no bars taking width.
        list.ColumnsAppearance().SetLayouts(0);
        list.SetVerticalScrollBarVisible(false);
        list.SetFixedHeight(30);
        // With no header, rows of 30 start at 0, 30, 60 and 90 in 100 pixels.
        list.resize(200, 100);
        list.show();
    }
    MeasuringList list;
};

} // namespace

TEST_F(GanttList, CachesAndDisplaysOnlyTheRowsOnScreen)
{
    FillTree(list, 10, 0, 0);
    // Rows of 30 in 100 pixels: four rows intersect the content area.
    ASSERT_EQ(list.NodeCache().DisplayList().size(), 4u);
    EXPECT_EQ(list.GetFirstVisibleVirtualNode(), list.GetVisibleVirtualNodeAt(0));
    EXPECT_EQ(list.GetLastVisibleVirtualNode(), list.GetVisibleVirtualNodeAt(3));
    EXPECT_EQ(list.GetVisibleNodeCount(), 4);
    const TKyrVexGanttListCacheItem& last = *list.NodeCache().DisplayList().back();
    EXPECT_EQ(last.Row, 3);
    // Row 3 starts at 3 × 30 = 90 and keeps its full 30-pixel height, though only 10 pixels of it
    // lie inside the view.
    EXPECT_EQ(last.DrawRect, QRectF(0, 90, 200, 30));
    EXPECT_EQ(list.GetVisibleVirtualNodeAt(3)->Cache, &last);
    // Row 5 is off screen, so it has no cache item.
    EXPECT_EQ(list.GetVisibleVirtualNodeAt(5)->Cache, nullptr);
}

TEST_F(GanttList, VisibleNodeCountCountsRowsNotStructureRows)
{
    FillTree(list, 3, 4, 0);
    list.CollapseVirtualNode(*list.GetVisibleVirtualNodeAt(0));
    // On screen: "1", "2", "2.1", "2.2"; the structure rows run from 0 to 6.
    EXPECT_EQ(list.GetFirstVisibleVirtualNodeRow(), 0);
    // The last visible row is given as a structure index: "2.2" is structure row 7 (1, 1.1 to 1.4,
    // 2, 2.1, 2.2), though it is only the fourth row on screen.
    EXPECT_EQ(list.GetLastVisibleVirtualNodeRow(), 7);
    EXPECT_EQ(list.GetVisibleNodeCount(), 4);
}

TEST_F(GanttList, EmptyListHasNoFirstOrLastVisibleNode)
{
    list.Columns().Add();
    // With a column and no nodes, the first row index reads 0 while the node is null, so callers
    // must test the node, not the row.
    list.UpdateGanttList();
    EXPECT_EQ(list.GetFirstVisibleVirtualNode(), nullptr);
    EXPECT_EQ(list.GetLastVisibleVirtualNode(), nullptr);
    EXPECT_EQ(list.GetFirstVisibleVirtualNodeRow(), 0);
    EXPECT_EQ(list.GetVisibleNodeCount(), 0);
}

TEST_F(GanttList, MeasuredRowsPushTheRowsBelowThemOutOfView)
{
    // In variable mode the rows' heights come from LayoutRow when they are measured.
    list.SetHeightMode(TKyrVexGanttListNodeHeightMode::tnhmVariable);
    list.SetVariableMinimumHeight(30);
    {
        const TKyrVexGanttListUpdateGuard update(list);
        list.Columns().Add();
        for (const char* text : {"tall a", "b", "tall c", "d", "e"})
            list.Nodes().Add().SetText(0, text);
    }
    // 50 + 30 + 50 reaches past 100: three rows are on screen.
    EXPECT_EQ(list.GetVisibleNodeCount(), 3);
    // 1 + 50 + 30 + 50 + 30 + 30 = 191: "d" and "e" are not measured yet and count at 30, and the
    // extra 1 also appears in the fixed-height total below.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 50 + 30 + 50 + 30 + 30);
    // The third row starts at 50 + 30 = 80 and is 50 tall.
    EXPECT_EQ(list.NodeCache().DisplayList()[2]->DrawRect, QRectF(0, 80, 200, 50));
    // Only rows laid out on screen are marked Calculated; "e" lies below 130 and is never
    // measured.
    EXPECT_TRUE(list.GetVisibleVirtualNodeAt(2)->Calculated);
    EXPECT_FALSE(list.GetVisibleVirtualNodeAt(4)->Calculated);
}

TEST(NodeCache, StopsAtTheRowThatEndsExactlyAtTheBottomEdge)
{
    // 375 pixels below a 25-pixel header hold rows 50 to 64 exactly at position 1,250.
    for (const auto mode : {TKyrVexGanttListNodeHeightMode::tnhmFixed, TKyrVexGanttListNodeHeightMode::tnhmVariable}) {
        SCOPED_TRACE(mode == TKyrVexGanttListNodeHeightMode::tnhmFixed ? "fixed heights" : "variable heights");
        MeasuringList list;
        list.ColumnsAppearance().SetTopSize(25);
        list.SetHeightMode(mode);
        list.SetFixedHeight(25);
        list.SetVariableMinimumHeight(25);
        list.resize(300, 400);
        list.show();
        FillTree(list, 100, 0, 0);
        list.Nodes().Items(65)->SetText(0, "tall"); // would need 50 pixels if measured
        // 1,250 = 50 × 25 puts row 50 at the top.
        list.Scroll(1250, 0);
        ASSERT_EQ(list.GetVerticalScrollPosition(), 1250);
        ASSERT_EQ(list.GetFirstVisibleVirtualNode(), list.GetVisibleVirtualNodeAt(50));
        ASSERT_EQ(list.GetLastVisibleVirtualNode(), list.GetVisibleVirtualNodeAt(64));
        // 375 / 25 = 15 cached rows; row 65 begins at 1,250 + 375 = 1,625, exactly at the bottom
        // edge, and gets no cache item.
        EXPECT_EQ(list.NodeCache().Items().size(), 15u);
        EXPECT_EQ(list.GetVisibleVirtualNodeAt(65)->Cache, nullptr);
        EXPECT_FALSE(list.GetVisibleVirtualNodeAt(65)->Calculated) << "a row below the view is not measured";
        // Row 65 counts at its unmeasured 25 pixels in both modes, so its "tall" text does not
        // change the total.
        EXPECT_EQ(list.GetTotalRowHeight(), 1 + 100 * 25);
    }
}

TEST_F(GanttList, RemovingANodeOnScreenLeavesNoDanglingCacheItem)
{
    FillTree(list, 3, 0, 0);
    list.BeginUpdate(); // keep the old cache while the node goes
    list.RemoveNode(list.Nodes().Items(0));
    list.EndUpdate();
    // After EndUpdate no cache item may point at a removed node, and "2" heads the view.
    for (const auto& item : list.NodeCache().Items())
        ASSERT_NE(item->Node, nullptr);
    EXPECT_EQ(list.GetFirstVisibleVirtualNode()->GetText(0), "2");
}

TEST_F(GanttList, ExpandingRefreshesTheRowsOnScreen)
{
    FillTree(list, 3, 2, 0, false);
    EXPECT_EQ(list.GetVisibleNodeCount(), 3);
    // Expanding "1" inserts 1.1 and 1.2 below it, so the four rows on screen become 1, 1.1, 1.2
    // and 2 with no explicit update call.
    list.Nodes().Items(0)->Expand();
    EXPECT_EQ(list.GetVisibleNodeCount(), 4);
    EXPECT_EQ(list.NodeCache().DisplayList()[1]->Node->GetText(0), "1.1");
}

TEST(ScrollToVirtualNode, ScrollsOnlyWhenTheRowIsNotFullyInView)
{
    RecordingList list;
    list.SetFixedHeight(20);
    FillTree(list, 20, 0, 0);
    const TKyrVexGanttListNodeStructure& structure = list.Structure();
    const TKyrVexGanttListVirtualNode& row5 = *list.GetVisibleVirtualNodeAt(5); // 100 … 120
    using P = TKyrVexGanttListNodeScrollPosition;
    struct Case {
        double position;
        P where;
        bool ifNotVisible, force;
        std::optional<double> expected;
    };
    // nullopt means the position stays; force scrolls even a fully visible row, and with
    // ifNotVisible false the row is placed wherever it is.
    const Case cases[] = {
        {60, P::tvnspTop, true, false, std::nullopt}, // inside 60 … 160
        {60, P::tvnspTop, true, true, 100.0},
        {0, P::tvnspTop, true, false, 100.0},        // below the viewport
        {0, P::tvnspBottom, true, false, 20.0},      // 100 − 100 + 20
        {0, P::tvnspMiddle, true, false, 60.0},      // 100 − 50 + 10
        {110, P::tvnspTop, true, false, 100.0},      // partly above
        {60, P::tvnspTop, false, false, 100.0},      // always scrolls
    };
    // The arguments are the current position and a viewport of 100, and the result is the new
    // position or nullopt.
    for (const Case& c : cases)
        EXPECT_EQ(structure.GetScrollPositionForVirtualNode(row5, c.position, 100, c.where, c.ifNotVisible, c.force), c.expected)
            << c.position << " " << static_cast<int>(c.where);
}
