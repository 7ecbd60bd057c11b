// The configuration the Gantt chart runs: day slots left to right, one
// position per task row top to bottom, a header strip above the grid.
#include "timelinetesting.h"

#include <QStyle>

#include <gtest/gtest.h>

namespace {

// These sizes place every test point: day slot width, task row height and header strip height.
constexpr double DayWidth = 30;
constexpr double RowHeight = 22;
constexpr double HeaderHeight = 40;

class TimelineChartShape : public ::testing::Test
{
protected:
    void SetUp() override
    {
        view.show();
        view.resize(900, 500);
        // Every setting goes inside one BeginUpdate/EndUpdate pair, so the view lays out with the
        // final values.
        view.BeginUpdate();
        view.SetMode(pmDayPeriod);
        view.TimeLine().SetDisplayUnitSize(DayWidth);
        view.PositionsAppearance().SetStretch(false);
        view.SetOrientationMode(pomHorizontal);
        view.PositionsAppearance().SetLayouts(0);
        view.PositionsAppearance().SetSize(RowHeight);
        view.TimeLineAppearance().SetLeftSize(HeaderHeight);
        view.Positions().SetCount(200);
        view.ModeSettings().SetStartTime(At(2024, 3, 1, 9));
        view.ModeSettings().SetEndTime(At(2024, 6, 1));
        view.TimeLine().SetActiveStart(0);
        view.TimeLine().SetDisplayUnitFormat("dd");
        view.TimeLine().SetDisplaySubUnitFormat("h");
        view.TimeLine().SetDisplayUnitType(pduDay);
        view.TimeLine().SetDisplayUnit(1);
        view.HorizontalScrollBar()->setSingleStep(75);
        // Each of the 200 items starts six hours (0.25 day) after the previous one, lasts two
        // days, and uses its row as resource, one item per position.
        for (int row = 0; row < 200; ++row) {
            TKyrVexGanttTimelineItem* item = view.Items().Add();
            item->SetStartTime(At(2024, 3, 1) + row * 0.25);
            item->SetEndTime(At(2024, 3, 3) + row * 0.25);
            item->SetResource(row);
        }
        view.EndUpdate();
    }
    int Thickness() const { return view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view); }

    // The view reads its current time from FixedNow.
    TKyrVexGanttTimeline view{nullptr, &FixedNow};
};

TEST_F(TimelineChartShape, GridStartsBelowTheHeaderAndBarsStayBesideIt)
{
    const QRectF content = view.GetContentRect();
    EXPECT_EQ(content.top(), HeaderHeight);
    EXPECT_EQ(content.left(), 0);
    // A start at 1 March 09:00 shows from 1 March, and the span to 1 June is 31 + 30 + 31 = 92 day
    // slots.
    EXPECT_EQ(view.RowCount(), 92) << "1 March to 1 June";
    EXPECT_EQ(view.VerticalScrollBar()->geometry().top(), HeaderHeight) << "the vertical bar starts below the header";
    EXPECT_EQ(view.HorizontalScrollBar()->singleStep(), 75) << "the chart's small change survives rebuilds";
    // Both maxima are extent minus page: 200 × 22 px of rows down and 92 × 30 px of days across.
    EXPECT_EQ(view.VerticalScrollBar()->maximum(), qRound(200 * RowHeight - content.height()));
    EXPECT_EQ(view.HorizontalScrollBar()->maximum(), qRound(92 * DayWidth - content.width()));
}

TEST_F(TimelineChartShape, RowsAreTasksAndSlotsAreDays)
{
    EXPECT_EQ(view.XYToCell(10, HeaderHeight - 1), TKyrVexGanttTimelineCell{}) << "the header is not grid";
    EXPECT_EQ(view.XYToCell(10, HeaderHeight + 1), (TKyrVexGanttTimelineCell{0, 0}));
    // 3 × 30 + 1 is day 3 and 40 + 5 × 22 + 1 is task 5, so the cell is {5, 3}.
    EXPECT_EQ(view.XYToCell(3 * DayWidth + 1, HeaderHeight + 5 * RowHeight + 1), (TKyrVexGanttTimelineCell{5, 3}));
    // Scrolling 10 rows down and 2 days across makes the top-left cell task 10 on day 2, which
    // starts 3 March.
    view.ScrollTo(10 * RowHeight, 2 * DayWidth);
    EXPECT_EQ(view.StartCol(), 10);
    EXPECT_EQ(view.StartRow(), 2);
    EXPECT_EQ(view.XYToCell(1, HeaderHeight + 1), (TKyrVexGanttTimelineCell{10, 2}));
    EXPECT_EQ(view.XYToTime(1, HeaderHeight + 1).StartTime, At(2024, 3, 3));
}

TEST_F(TimelineChartShape, EveryTaskCoversItsOwnRow)
{
    for (int row = 0; row < 200; row += 37) {
        const TKyrVexGanttTimelineItem* item = view.Items()[row];
        EXPECT_EQ(item->FPositionsList, std::vector<int>{row});
        EXPECT_TRUE(view.IsValidItem(item));
    }
    EXPECT_EQ(view.TimeTextForRow(4), "05");
    // 12:00 on 5 March is 4.5 days after 1 March, which is 135 px.
    EXPECT_EQ(view.DateTimeToValue(At(2024, 3, 5, 12), false, false), 4.5 * DayWidth);
}

TEST_F(TimelineChartShape, EarlierStartInsideAnUpdateScrollsTimeButKeepsRows)
{
    // Inside an update the earlier start moves no bar. At EndUpdate the display starts at midnight
    // on 20 February, the time bar returns to 0 and the rows stay at task 40.
    view.ScrollTo(40 * RowHeight, 20 * DayWidth);
    view.BeginUpdate();
    view.ModeSettings().SetStartTime(At(2024, 2, 20, 8));
    EXPECT_EQ(view.HorizontalScrollBar()->value(), 20 * DayWidth) << "nothing moves inside the update";
    view.EndUpdate();
    EXPECT_EQ(view.DisplayStartDateTime(), At(2024, 2, 20));
    EXPECT_EQ(view.HorizontalScrollBar()->value(), 0);
    EXPECT_EQ(view.VerticalScrollBar()->value(), 40 * RowHeight);
    EXPECT_EQ(view.StartCol(), 40);
}

} // namespace
