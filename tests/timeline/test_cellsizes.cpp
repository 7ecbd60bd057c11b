/*
 * Tests the timeline's cell-size bookkeeping: a list that keeps only sizes differing from a
 * default, and cell sizes that turn pixel offsets into cell indexes. The cell-size tests also
 * cover visible ranges, whole cells that fit a viewport, and stretching cells over a given extent.
 */
#include "timeline/gantttimelinecellsizes.h"

#include <gtest/gtest.h>

namespace {

TEST(TimelineDoubleList, SizeEqualToDefaultRemovesTheEntry)
{
    TKyrVexGanttTimelineDoubleList list;
    list.SetSize(4, 40, 30);
    // The negative size −5 is kept, stored as 0, because it differs from the default 30.
    list.SetSize(9, -5, 30);
    ASSERT_EQ(list.IndexOfValue(4), 0);
    EXPECT_EQ(list.SizeOr(9, 30), 0) << "negative sizes are stored as 0";

    // Setting cell 4 back to the default 30 deletes its entry, leaving only cell 9.
    list.SetSize(4, 30, 30);
    EXPECT_EQ(list.IndexOfValue(4), -1);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.SizeOr(4, 30), 30);
    EXPECT_EQ(list.IndexOfValue(9), 0) << "the remaining entry is still found";
}

TEST(TimelineCellSizes, BoundaryBetweenTwoCellsBelongsToTheEarlierOne)
{
    // Ten cells of 25 span 0 to 250. A boundary point belongs to the earlier cell, so 25 gives 0
    // and 250 gives 9.
    TKyrVexGanttTimelineCellSizes sizes(10, 25);
    EXPECT_EQ(sizes.IndexAt(0), 0);
    EXPECT_EQ(sizes.IndexAt(25), 0);
    EXPECT_EQ(sizes.IndexAt(25.01), 1);
    EXPECT_EQ(sizes.IndexAt(250), 9);
    EXPECT_EQ(sizes.IndexAt(250.5), -1) << "past the last cell";
    EXPECT_EQ(sizes.IndexContaining(25), 1) << "half-open containment";
}

TEST(TimelineCellSizes, ExplicitSizesUsePrefixSums)
{
    TKyrVexGanttTimelineCellSizes sizes(5, 10);
    // The sizes become 10, 30, 10, 0, 10, so the starts are 0, 10, 40, 50, 50 with a total of 60.
    // Start(5) is the end of the grid.
    sizes.SetSize(1, 30);
    sizes.SetSize(3, 0);
    sizes.UpdatePositions();
    EXPECT_EQ(sizes.Total(), 60);
    EXPECT_EQ(sizes.Start(2), 40);
    EXPECT_EQ(sizes.Start(5), 60);
    EXPECT_EQ(sizes.Start(6), -1);
    EXPECT_EQ(sizes.IndexAt(15), 1);
    EXPECT_EQ(sizes.IndexAt(50), 2) << "a zero-size cell ends where the previous one does";
    EXPECT_EQ(sizes.IndexAt(51), 4);
}

TEST(TimelineCellSizes, VisibleRangeTruncatesPartlyHiddenEdges)
{
    TKyrVexGanttTimelineCellSizes sizes(100, 25);
    // The view runs from 37.5 to 137.5. Cell 1 begins at 25 − 37.5 = −12.5, and cell 5 ends at 150
    // − 37.5 = 112.5, which truncates to 112.
    const TKyrVexGanttTimelineVisibleRange range = sizes.VisibleRange(37.5, 100);
    EXPECT_EQ(range.Start, 1);
    EXPECT_EQ(range.StartPos, -12) << "-12.5 truncates towards zero";
    EXPECT_EQ(range.Stop, 5);
    EXPECT_EQ(range.StopPos, 112);

    // The view from 2450 to 2950 covers only cells 98 (2450 to 2475) and 99 (2475 to 2500).
    const TKyrVexGanttTimelineVisibleRange tail = sizes.VisibleRange(2450, 500);
    EXPECT_EQ(tail.Start, 98);
    EXPECT_EQ(tail.Stop, 99) << "no stop found: the last cell";

    EXPECT_EQ(sizes.VisibleRange(2500, 100).Start, -1) << "scrolled past the grid";
}

TEST(TimelineCellSizes, ViewPortSizeCountsWholeCellsFromTheEnd)
{
    TKyrVexGanttTimelineCellSizes sizes(10, 20);
    EXPECT_EQ(sizes.ViewPortSize(200), 0) << "all fit";
    // 65 pixels hold three whole 20-pixel cells.
    EXPECT_EQ(sizes.ViewPortSize(65), 3);
    EXPECT_EQ(sizes.ViewPortSize(5), 1) << "at least one";
    TKyrVexGanttTimelineCellSizes none(0, 20);
    EXPECT_EQ(none.ViewPortSize(100), 0);
    EXPECT_EQ(none.IndexAt(0), -1);
}

TEST(TimelineCellSizes, StretchSharesTheExtentEqually)
{
    TKyrVexGanttTimelineCellSizes sizes(4, 100);
    // A stretch to 300 over 4 cells makes each cell 75 instead of the default 100. Turning the
    // stretch off restores 4 × 100.
    sizes.SetStretch(true, 300);
    sizes.UpdatePositions();
    EXPECT_EQ(sizes.Size(2), 75);
    EXPECT_EQ(sizes.Total(), 300);
    sizes.SetStretch(false, 0);
    sizes.UpdatePositions();
    EXPECT_EQ(sizes.Total(), 400);
}

} // namespace
