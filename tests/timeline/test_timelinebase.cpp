/*
 * Exercises the scroll and grid geometry of TKyrVexGanttTimelineBase through TTestGrid, a subclass
 * whose row and column counts and default sizes are set directly. The fixture shows a 400 × 300
 * widget in horizontal orientation with 100 rows of 25 px (2500 px along x) and 50 columns of 20
 * px (1000 px along y), so both scroll bars are needed. ScrollTo takes the vertical value first
 * and the horizontal second, and cells compare as {Col, Row}. The tests cover bar visibility and
 * ranges, clamping and scroll callbacks, point-to-cell mapping, resizing, stretching, wheel input,
 * saved positions, cell scrolling and vertical orientation.
 */
#include "timeline/gantttimelinebase.h"

#include <QApplication>
#include <QStyle>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A bare grid: the base with counts and default sizes set from the test.
class TTestGrid : public TKyrVexGanttTimelineBase
{
public:
    // Both axes are set before the cache is rebuilt, so bar ranges and visible cells match the new
    // grid before the next check.
    void SetGrid(int ARows, int AColumns, double ARowSize, double AColumnSize)
    {
        MutableRows().SetCount(ARows);
        MutableRows().SetDefaultSize(ARowSize);
        MutableColumns().SetCount(AColumns);
        MutableColumns().SetDefaultSize(AColumnSize);
        UpdateGanttTimelineCache(true);
    }
    void SetPositionsStretched(bool AValue)
    {
        // The cache is rebuilt right away so the new flag affects sizes at once.
        FPositionsStretched = AValue;
        UpdateGanttTimelineCache(true);
    }
    // Lets tests check how many times a scroll triggers UpdateAfterScroll.
    int AfterScrollCount = 0;

protected:
    bool IsPositionsStretched() const override { return FPositionsStretched; }
    void UpdateAfterScroll() override
    {
        // Counts the call, then calls the base so scrolling works as usual.
        ++AfterScrollCount;
        TKyrVexGanttTimelineBase::UpdateAfterScroll();
    }

private:
    bool FPositionsStretched = false;
};

class TimelineBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Horizontal orientation puts rows (25 px slots) along x and columns (20 px positions)
        // along y.
        grid.SetOrientationMode(pomHorizontal);
        grid.show();
        grid.resize(400, 300);
        grid.SetGrid(100, 50, 25, 20);
    }
    // Returns the bar thickness of the current style, by which the content rect shrinks.
    int Thickness() const { return grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid); }

    TTestGrid grid;
};

TEST_F(TimelineBase, LargeGridShowsBothBarsWithRangesExcludingThePage)
{
    EXPECT_FALSE(grid.HorizontalScrollBar()->isHidden());
    EXPECT_FALSE(grid.VerticalScrollBar()->isHidden());
    const QRectF content = grid.GetContentRect();
    // With both bars visible, the content loses one bar thickness plus 1 px on each axis.
    EXPECT_EQ(content.width(), 400 - Thickness() - 1);
    EXPECT_EQ(content.height(), 300 - Thickness() - 1);
    EXPECT_EQ(grid.HorizontalScrollBar()->pageStep(), qRound(content.width()));
    // The maximum is extent minus page: 2500 px of rows less the content width, and 1000 px of
    // columns less its height.
    EXPECT_EQ(grid.HorizontalScrollBar()->maximum(), 2500 - qRound(content.width()));
    EXPECT_EQ(grid.VerticalScrollBar()->maximum(), 1000 - qRound(content.height()));
    EXPECT_EQ(grid.VerticalScrollBar()->singleStep(), 20) << "one position per step";
}

TEST_F(TimelineBase, GridSmallerThanTheViewHidesItsBar)
{
    // 10 × 25 = 250 px and 5 × 20 = 100 px both fit, so the bars hide, the page equals the extent,
    // and the content takes the whole widget without the 1 px margin.
    grid.SetGrid(10, 5, 25, 20);
    EXPECT_TRUE(grid.HorizontalScrollBar()->isHidden());
    EXPECT_TRUE(grid.VerticalScrollBar()->isHidden());
    EXPECT_EQ(grid.HorizontalScrollBar()->pageStep(), 250) << "page size = extent";
    EXPECT_EQ(grid.HorizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.GetContentRect(), QRectF(0, 0, 400, 300));
}

TEST_F(TimelineBase, EmptyGridHasNoVisibleCellsAndNoCellUnderAnyPoint)
{
    grid.SetGrid(0, 50, 25, 20);
    EXPECT_EQ(grid.StartRow(), -1);
    EXPECT_EQ(grid.StopRow(), -1);
    EXPECT_EQ(grid.XYToCell(10, 10), TKyrVexGanttTimelineCell{});
    EXPECT_EQ(grid.GetRowViewPortSize(), 0);
}

TEST_F(TimelineBase, ScrollToClampsAndRaisesOnlyForMovedBars)
{
    std::vector<int> h;
    std::vector<int> v;
    grid.OnHScroll = [&](TKyrVexGanttTimelineBase*, int p) { h.push_back(p); };
    grid.OnVScroll = [&](TKyrVexGanttTimelineBase*, int p) { v.push_back(p); };
    grid.AfterScrollCount = 0;

    // 100000 clamps to the horizontal maximum. Only OnHScroll fires, UpdateAfterScroll runs once,
    // and the last row, 99, becomes visible.
    grid.ScrollTo(0, 100000);
    const int hMax = grid.HorizontalScrollBar()->maximum();
    EXPECT_EQ(grid.HorizontalScrollBar()->value(), hMax) << "stops at maximum - page";
    EXPECT_EQ(h, std::vector<int>{hMax});
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(grid.AfterScrollCount, 1);
    EXPECT_EQ(grid.StopRow(), 99);

    // The horizontal value is unchanged, so only OnVScroll fires. 110 / 20 = 5.5, giving StartCol
    // 5 with its start at 100 - 110 = -10.
    grid.ScrollTo(110, hMax);
    EXPECT_EQ(v, std::vector<int>{110});
    EXPECT_EQ(h.size(), 1u);
    EXPECT_EQ(grid.StartCol(), 5);
    EXPECT_EQ(grid.StartX(), -10) << "half of column 5 is above the content";
}

TEST_F(TimelineBase, UserMoveOfABarRecomputesTheVisibleRange)
{
    int reported = -1;
    grid.OnHScroll = [&](TKyrVexGanttTimelineBase*, int p) { reported = p; };
    // Setting the bar value directly, as a drag would, also reports and recomputes: 260 / 25 gives
    // StartRow 10, starting 250 - 260 = -10.
    grid.HorizontalScrollBar()->setValue(260);
    EXPECT_EQ(reported, 260);
    EXPECT_EQ(grid.StartRow(), 10);
    EXPECT_EQ(grid.StartY(), -10);
}

TEST_F(TimelineBase, PointMapsToCellThroughTheScrollOffset)
{
    // A point exactly on a boundary (25, 20) belongs to the earlier cell, and one pixel more gives
    // {1, 1}.
    EXPECT_EQ(grid.XYToCell(25, 20), (TKyrVexGanttTimelineCell{0, 0})) << "boundaries belong to the earlier cell";
    EXPECT_EQ(grid.XYToCell(26, 21), (TKyrVexGanttTimelineCell{1, 1}));
    // After scrolling 40 down and 100 across, (26, 21) becomes 126 / 25 → row 5 and 61 / 20 →
    // column 3.
    grid.ScrollTo(40, 100);
    EXPECT_EQ(grid.XYToCell(26, 21), (TKyrVexGanttTimelineCell{3, 5}));
    // x = 399 lies on the vertical bar, outside the content.
    EXPECT_EQ(grid.XYToCell(399, 10), TKyrVexGanttTimelineCell{}) << "on the scroll bar";
    EXPECT_EQ(grid.XYToCell(-1, 10), TKyrVexGanttTimelineCell{});
}

TEST_F(TimelineBase, PointPastTheGridKeepsTheOtherCoordinate)
{
    grid.SetGrid(4, 50, 25, 20);
    // Four rows end at 100 px, so x = 150 misses every row and gives Row -1, while y = 30 still
    // gives column 1.
    const TKyrVexGanttTimelineCell cell = grid.XYToCell(150, 30);
    EXPECT_EQ(cell.Row, -1);
    EXPECT_EQ(cell.Col, 1);
}

TEST_F(TimelineBase, ResizeRebuildsBarsAndVisibleCells)
{
    // Ten rows need 250 px. A 200 px wide widget shows the horizontal bar with rows up to 7
    // visible, while a 600 px one hides it and shows all ten.
    grid.SetGrid(10, 10, 25, 20);
    EXPECT_TRUE(grid.HorizontalScrollBar()->isHidden());
    grid.resize(200, 300);
    EXPECT_FALSE(grid.HorizontalScrollBar()->isHidden());
    EXPECT_EQ(grid.StopRow(), 7);
    grid.resize(600, 300);
    EXPECT_TRUE(grid.HorizontalScrollBar()->isHidden());
    EXPECT_EQ(grid.StopRow(), 9);
}

TEST_F(TimelineBase, BarsStayInsideTheContentUnlessStretched)
{
    const QRect h = grid.HorizontalScrollBar()->geometry();
    const QRect v = grid.VerticalScrollBar()->geometry();
    // The bars sit 1 px inside the border, at bottom 298 and right 398. Stretching runs the
    // horizontal bar from x = 1 up to the vertical bar's space.
    EXPECT_EQ(h.bottom(), 300 - 2);
    EXPECT_EQ(v.right(), 400 - 2);
    EXPECT_LE(h.right(), qRound(grid.GetContentRect().right()));
    grid.SetStretchScrollBars(true);
    EXPECT_EQ(grid.HorizontalScrollBar()->geometry().left(), 1);
    EXPECT_EQ(grid.HorizontalScrollBar()->geometry().right(), 400 - 1 - (Thickness() + 1) - 1);
}

TEST_F(TimelineBase, StretchedSingleColumnTakesTheWholeBreadth)
{
    grid.SetGrid(10, 1, 25, 20);
    grid.SetPositionsStretched(true);
    // One stretched column fills the content height, so the positions axis no longer scrolls.
    EXPECT_EQ(grid.Columns().Size(0), grid.GetContentRect().height());
    EXPECT_TRUE(grid.VerticalScrollBar()->isHidden());
}

TEST_F(TimelineBase, WheelMovesThePositionsBarByOneDefaultSize)
{
    // A delta of -120 is one notch down. It scrolls the positions bar by one 20 px column and
    // leaves the time bar alone.
    QWheelEvent down(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &down);
    EXPECT_EQ(grid.VerticalScrollBar()->value(), 20);
    EXPECT_EQ(grid.HorizontalScrollBar()->value(), 0);
    EXPECT_EQ(grid.StartCol(), 1);

    // Fine deltas add up to one notch before anything moves.
    QWheelEvent half(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 60), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(&grid, &half);
    EXPECT_EQ(grid.VerticalScrollBar()->value(), 20);
    // Two +60 deltas add up to one notch up, which returns the bar to 0.
    QApplication::sendEvent(&grid, &half);
    EXPECT_EQ(grid.VerticalScrollBar()->value(), 0);
}

TEST_F(TimelineBase, SavedScrollPositionIsRestored)
{
    // Saving and restoring cover both bars, in ScrollTo's order: 100 vertical, 300 horizontal.
    grid.ScrollTo(100, 300);
    grid.SaveScrollPosition();
    grid.ScrollTo(0, 0);
    grid.RestoreScrollPosition();
    EXPECT_EQ(grid.HorizontalScrollBar()->value(), 300);
    EXPECT_EQ(grid.VerticalScrollBar()->value(), 100);
}

TEST_F(TimelineBase, CellScrollingCountsWholeCells)
{
    // In cell scrolling the time bar counts rows: its maximum is 100 rows minus the rows per page,
    // and a value of 3 is 3 × 25 = 75 px.
    grid.SetScrollMode(smCellScrolling);
    const int page = grid.GetRowViewPortSize();
    EXPECT_GT(page, 0);
    EXPECT_EQ(grid.HorizontalScrollBar()->maximum(), 100 - page);
    grid.ScrollTo(0, 3);
    EXPECT_EQ(grid.GetHorizontalScrollPosition(), 75);
    EXPECT_EQ(grid.StartRow(), 3);
}

TEST_F(TimelineBase, VerticalOrientationSwapsTheAxes)
{
    // Vertical orientation swaps the axes: x now crosses 20 px columns and y 25 px rows. So (25,
    // 26) is {1, 1}, and the horizontal bar spans the 1000 px column extent.
    grid.SetOrientationMode(pomVertical);
    EXPECT_EQ(grid.XYToCell(25, 26), (TKyrVexGanttTimelineCell{1, 1}));
    EXPECT_EQ(grid.HorizontalScrollBar()->maximum(), 1000 - qRound(grid.GetContentRect().width()));
}

} // namespace
