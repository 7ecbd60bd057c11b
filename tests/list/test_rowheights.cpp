// Row geometry: fixed and variable heights, the y of a row, the row at a y, the
// rows in view, and the total height as rows are measured, collapsed and reset.

#include "list/ganttlistrowheights.h"
#include "listtesttree.h"

#include <gtest/gtest.h>

using namespace listtest;

// Heights 10, 25, 5, 40, 25, 1 and 30 give row tops 0, 10, 35, 40, 80, 105 and 106, and a total of
// 136. The loop checks each top against a running sum of the heights.
TEST(RowHeightSums, PrefixSumsAndSearchAgreeWithAPlainWalk)
{
    const std::vector<double> heights{10, 25, 5, 40, 25, 1, 30};
    TKyrVexGanttListRowHeights sums;
    sums.Assign(heights);
    double top = 0;
    for (int row = 0; row < static_cast<int>(heights.size()); ++row) {
        EXPECT_EQ(sums.PrefixSum(row), top) << row;
        // RowsUpTo(y) counts the rows that end at or before y. That count is the index of the row
        // holding y: at y = 10, row 0 has just ended, so the result is 1, and at 9.5 it is still
        // 0.
        EXPECT_EQ(sums.RowsUpTo(top), row) << "top of " << row;
        EXPECT_EQ(sums.RowsUpTo(top + heights[row] - 0.5), row) << "inside " << row;
        top += heights[row];
    }
    // One past the last row, PrefixSum gives the sum of every row, 136. RowsUpTo at that y counts
    // all 7 rows.
    EXPECT_EQ(sums.PrefixSum(7), top);
    EXPECT_EQ(sums.RowsUpTo(top), 7); // past the last row
    // Add applies a delta to one row. Row 3 shrinks from 40 to 10, so row 4's top drops from 80 to
    // 40 + 10 = 50, and y 49 still falls inside row 3.
    sums.Add(3, -30);
    EXPECT_EQ(sums.PrefixSum(4), 50);
    EXPECT_EQ(sums.RowsUpTo(49), 3);
    EXPECT_EQ(sums.RowsUpTo(50), 4);
}

namespace {

// The three tree levels give text paths such as "1", "1.1" and "2.3". Rows run 1, 1.1, 1.2, 1.3,
// 2, 2.1, 2.2, 2.3, so "1.2" is row 2 and "2.3" is row 7.
class VariableHeights : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.SetHeightMode(TKyrVexGanttListNodeHeightMode::tnhmVariable);
        list.SetVariableMinimumHeight(20);
        FillTree(list, 2, 3, 0); // 8 rows of 20
    }
    TKyrVexGanttListNodeStructure& structure() { return list.Structure(); }
    // Dereferences the search result directly, so the text must name an existing node.
    TKyrVexGanttListVirtualNode& Node(const char* text) { return *FindByText(list, QString::fromLatin1(text)); }

    RecordingList list;
};

} // namespace

TEST_F(VariableHeights, MeasuredRowsMoveTheRowsBelowThem)
{
    structure().SetVirtualNodeHeight(Node("1.1"), 50);
    structure().SetVirtualNodeHeight(Node("1.3"), 35);
    // The rows sum to 6 * 20 + 50 + 35 = 205, and the total reports one unit more, 206.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 6 * 20 + 50 + 35);
    const int second = list.GetVisIndexOfVirtualNode(Node("2"));
    // Row "2" starts below rows 1, 1.1, 1.2 and 1.3, which are 20, 50, 20 and 35 high: 125.
    EXPECT_EQ(structure().GetVisibleRowTop(second), 20 + 50 + 20 + 35);
    // Row 1.1 spans 20 to 70, so 69 is still in it and 70 already belongs to row 2.
    EXPECT_EQ(structure().GetVisIndexAtY(20 + 49), 1);
    EXPECT_EQ(structure().GetVisIndexAtY(20 + 50), 2);
    EXPECT_EQ(structure().GetVisIndexAtY(125), second);
    // The rows end at 205, so 204.5 lies in the last row. The reported total of 206 minus 1 lands
    // exactly on the end and maps to no row, as a negative y does.
    EXPECT_EQ(structure().GetVisIndexAtY(list.GetTotalRowHeight() - 1.5), 7);
    EXPECT_EQ(structure().GetVisIndexAtY(list.GetTotalRowHeight() - 1), -1);
    EXPECT_EQ(structure().GetVisIndexAtY(-1), -1);
}

TEST_F(VariableHeights, MeasuringARowAgainDoesNotAddItsExcessTwice)
{
    structure().SetVirtualNodeHeight(Node("1.2"), 44);
    structure().SetVirtualNodeHeight(Node("1.2"), 44);
    // The excess over the minimum, 24, counts once however often the same height is set again. The
    // total is 161 + 24 = 185.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 7 * 20 + 44);
    structure().SetVirtualNodeHeight(Node("1.2"), 30);
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 7 * 20 + 30);
    // After remeasuring to 30, row 3 starts at 20 + 20 + 30 = 70, so the new height replaced the
    // old one.
    EXPECT_EQ(structure().GetVisibleRowTop(3), 20 + 20 + 30);
}

TEST_F(VariableHeights, CollapseForgetsMeasuredHeightsOfTheHiddenRows)
{
    structure().SetVirtualNodeHeight(Node("1.2"), 44);
    list.CollapseVirtualNode(Node("1"));
    // Collapsing "1" leaves rows 1, 2, 2.1, 2.2 and 2.3: five rows of 20 plus the extra unit.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 5 * 20);
    EXPECT_FALSE(Node("1.2").Calculated);
    list.ExpandVirtualNode(Node("1"));
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 8 * 20);
    // Row 3 (1.3) starting at 60 shows that 1.2 came back at 20, not at its old 44.
    EXPECT_EQ(structure().GetVisibleRowTop(3), 60);
}

TEST_F(VariableHeights, ResetGivesRowsInViewTheDefaultHeight)
{
    structure().SetVirtualNodeHeight(Node("1"), 40);
    structure().SetVirtualNodeHeight(Node("2.3"), 60);
    // The range covers row 0 ("1") but not row 7, where "2.3" lies, so that row keeps its 60.
    structure().ResetNodeHeights(0, 3);
    EXPECT_FALSE(Node("1").Calculated);
    EXPECT_EQ(Node("1").Height, 20);
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 7 * 20 + 60);
    // With no arguments, every row goes back to 20.
    structure().ResetNodeHeights();
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 8 * 20);
}

TEST_F(VariableHeights, RowsInViewStartAndStopAtRowBoundaries)
{
    // The tops are 0, 20, 60, 80, 100, 120, 140 and 160, and the rows end at 180.
    structure().SetVirtualNodeHeight(Node("1.1"), 40); // rows: 20 40 20 20 20 20 20 20 (total 180)
    struct Case {
        double position, viewport;
        int start, stop;
        double offset;
    };
    // StartOffset is the top of the start row minus the position. For {59, 5}, row 1 starts at 20,
    // so the offset is 20 - 59 = -39, and the view's end at 64 passes row 2's top at 60. A row
    // whose top lies exactly on the view's bottom edge is not included.
    const Case cases[] = {
        {0, 60, 0, 1, 0},     // row 1 ends exactly at the bottom edge
        {0, 61, 0, 2, 0},
        {20, 40, 1, 1, 0},    // a boundary at the top: that row starts the view
        {19, 40, 0, 1, -19},
        {59, 5, 1, 2, -39},
        {120, 60, 5, 7, 0},   // the last rows, whatever direction a walk would take
        {150, 100, 6, 7, -10},
        {200, 50, -1, -1, 0}, // below every row
    };
    for (const Case& c : cases) {
        const TKyrVexGanttListRowRange range = structure().GetRowRangeInView(c.position, c.viewport);
        EXPECT_EQ(range.StartVisIndex, c.start) << c.position << " " << c.viewport;
        EXPECT_EQ(range.StopVisIndex, c.stop) << c.position << " " << c.viewport;
        EXPECT_EQ(range.StartOffset, c.offset) << c.position << " " << c.viewport;
    }
}

// The assertions count 9 rows. In fixed mode, a measured height of 70 for row 1 changes neither
// the total nor that row's reported height.
TEST(FixedHeights, RowsAreTheDefaultHeightWhateverIsMeasured)
{
    RecordingList list;
    list.SetFixedHeight(30);
    FillTree(list, 3, 2, 0);
    TKyrVexGanttListNodeStructure& structure = list.Structure();
    structure.SetVirtualNodeHeight(*list.GetVisibleVirtualNodeAt(1), 70);
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 9 * 30);
    EXPECT_EQ(structure.GetVisibleRowTop(4), 120);
    // Row 4 starts at 4 * 30 = 120, so 119.5 still falls inside row 3.
    EXPECT_EQ(structure.GetVisIndexAtY(119.5), 3);
    EXPECT_EQ(structure.GetVisIndexAtY(120), 4);
    EXPECT_EQ(structure.GetVisibleRowHeight(1), 30);

    list.SetFixedHeight(24);
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 9 * 24);
    // For the row index one past the last row, the top is the end of all rows, 9 * 24 = 216.
    EXPECT_EQ(structure.GetVisibleRowTop(9), 9 * 24);
    list.CollapseVirtualNode(*list.GetVisibleVirtualNodeAt(0));
    // Collapsing row 0 hides two rows, leaving 7.
    EXPECT_EQ(list.GetTotalRowHeight(), 1 + 7 * 24);
}
