// The period the timeline shows, the options it takes from the chart, and the selection
// that survives both.
#include "charttesting.h"

#include "chart/ganttchartpainter.h"

#include <QMap>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using enum TKyrVexGanttDurationType;

TDateTime At(int month, int day, int hour = 0)
{
    // TDateTime counts days with fractional time, so At(3, 4, 8) is midnight of 4 March 2024 plus
    // 8/24.
    return TKyrVexDateTime::EncodeDate(2024, month, day) + TKyrVexDateTime::EncodeTime(hour, 0);
}

// The rows whose cells were painted as selected, in one paint of the chart.
QSet<int> HighlightedRows(TKyrVexGanttChart& chart)
{
    QSet<int> rows;
    auto& event = chart.Painter().OnAfterDrawGanttTimeLineCell;
    // Chains the previous handler and restores it after the paint, so a test's own cell handler
    // still runs and outlives this call.
    const auto previous = event;
    event = [&](auto* sender, auto& graphics, TKyrVexGanttTask* task, const auto& params) {
        if (params.Selected)
            rows << params.Row;
        if (previous)
            previous(sender, graphics, task, params);
    };
    (void)chart.grab();
    event = previous;
    return rows;
}

} // namespace

TEST(GanttChartRange, TheSelectedRowKeepsItsHighlightWhenTheWeekViewIsRebuilt)
{
    auto chart = MakeChart(1400, 420);
    chart->Project()->SetNowFunction(&ChartTestNow);
    chart->SetSampleData();
    TKyrVexGanttTask* selected = chart->GetTaskByRow(2);
    chart->SelectTask(selected);
    ASSERT_EQ(HighlightedRows(*chart), QSet<int>{2});
    // The week view: week labels over day cells half as wide, which rebuilds the timeline.
    chart->TimeLineOptions().SetTimeLineUnit(gtuWeek);
    chart->TimeLineOptions().SetGroupUnit(gtuMonth);
    chart->Appearance().TimeLineAppearance().SetTimeLineUnitWidth(12);
    EXPECT_EQ(HighlightedRows(*chart), QSet<int>{2}) << "after the option changes";
    chart->UpdateGanttChart();
    EXPECT_EQ(HighlightedRows(*chart), QSet<int>{2}) << "after the rebuild";
    EXPECT_EQ(chart->SelectedTask(), selected);
}

TEST(GanttChartRange, ThePeriodIsTheProjectsSpanWithFiveDaysEachSideAtLeastAsWideAsTheView)
{
    struct Case {
        const char* name;
        TKyrVexGanttTimelineUnit unit;
        TDateTime viewStart, viewEnd;
        bool longTask;
        // The expected period from the span [first start, last end] and the units n the
        // view holds (its width over the unit width, plus two).
        std::function<std::pair<TDateTime, TDateTime>(TDateTime first, TDateTime last, int n)> expected;
    };
    // Worked case for days: "A" starts at 08:00 on 4 March 2024. floor gives midnight, and minus 5
    // days gives 28 February because 2024 is a leap year. The period then runs n days from there.
    const Case cases[] = {
        {"a short plan fills the view with days", gtuDay, 0, 0, false,
         [](TDateTime first, TDateTime, int n) { return std::pair{std::floor(first) - 5, std::floor(first) - 5 + n}; }},
        {"hours: the view is narrower than the plan", gtuHour, 0, 0, false,
         [](TDateTime first, TDateTime last, int n) {
             // Checks the case's premise: n hours from the start end before the plan's last end,
             // so the five-days-after rule sets the end.
             EXPECT_LT(std::floor(first) - 5 + n / 24.0, last);
             return std::pair{std::floor(first) - 5, std::ceil(last + 5)};
         }},
        {"weeks", gtuWeek, 0, 0, false,
         [](TDateTime first, TDateTime, int n) { return std::pair{std::floor(first) - 5, std::floor(first) - 5 + 7.0 * n}; }},
        {"calendar months", gtuMonth, 0, 0, false,
         [](TDateTime first, TDateTime, int n) {
             return std::pair{std::floor(first) - 5, TKyrVexDateTime::IncMonth(std::floor(first) - 5, n)};
         }},
        {"calendar years", gtuYear, 0, 0, false,
         [](TDateTime first, TDateTime, int n) {
             return std::pair{std::floor(first) - 5, TKyrVexDateTime::IncMonth(std::floor(first) - 5, 12 * n)};
         }},
        {"a long plan: five days after its end", gtuDay, 0, 0, true,
         [](TDateTime first, TDateTime last, int) { return std::pair{std::floor(first) - 5, std::ceil(last + 5)}; }},
        {"a fixed period", gtuDay, At(2, 1), At(2, 20), false,
         [](TDateTime, TDateTime, int) { return std::pair{At(2, 1), At(2, 20)}; }},
        {"a fixed end before the fixed start: the view's width instead", gtuDay, At(2, 10), At(2, 1), false,
         [](TDateTime, TDateTime, int n) { return std::pair{At(2, 10), At(2, 10) + n}; }},
    };
    for (const Case& c : cases) {
        auto chart = MakeChart(1200, 300);
        TKyrVexGanttProject& project = *chart->Project();
        project.SetNowFunction(&ChartTestNow);
        project.AddTask("A", {}, At(3, 4, 8), 2, gdtWorkDays, 0, nullptr);
        if (c.longTask)
            project.AddTask("Long", {}, At(3, 6, 8), 200, gdtWorkDays, 0, nullptr);
        chart->TimeLineOptions().SetTimeLineUnit(c.unit);
        chart->TimeLineOptions().SetViewDateStart(c.viewStart);
        chart->TimeLineOptions().SetViewDateEnd(c.viewEnd);
        chart->UpdateGanttChart();
        // first starts at a value above any task date and last at 0, so the loop leaves the
        // earliest start and the latest end.
        TDateTime first = 1e9, last = 0;
        for (const TKyrVexGanttTask* task : project.Tasks()) {
            first = std::min(first, task->ScheduledStart());
            last = std::max(last, task->ScheduledEnd());
        }
        const TKyrVexGanttTimeline& timeline = *chart->Timeline();
        // Rounds the timeline width over the unit width and adds two. For example, width 900 with
        // a unit of 30 gives n = 32.
        const int n = static_cast<int>(std::nearbyint(timeline.width() / timeline.TimeLine().DisplayUnitSize())) + 2;
        const auto [start, end] = c.expected(first, last, n);
        EXPECT_NEAR(timeline.ModeSettings().StartTime(), start, 1e-6) << c.name;
        EXPECT_NEAR(timeline.ModeSettings().EndTime(), end, 1e-6) << c.name;
    }
}

TEST(GanttChartRange, AnEmptyProjectShowsTheDaysAroundNow)
{
    auto chart = MakeChart(1200, 300);
    // The start is floor(now) minus 5 days, and the end must lie beyond now.
    EXPECT_NEAR(chart->Timeline()->ModeSettings().StartTime(), std::floor(ChartTestNow()) - 5, 1e-9);
    EXPECT_GT(chart->Timeline()->ModeSettings().EndTime(), ChartTestNow());
}

TEST(GanttChartRange, TheTimelineTakesItsCellSizeTrackLineAndFormatFromTheOptions)
{
    auto chart = MakeChart(1200, 300);
    TKyrVexGanttTimelineOptions& options = chart->TimeLineOptions();
    const TKyrVexGanttTimelineTimeLine& axis = chart->Timeline()->TimeLine();
    // A fresh chart uses day cells and draws the current time as a line.
    EXPECT_EQ(axis.DisplayUnitType(), pduDay);
    EXPECT_EQ(axis.CurrentTimeMode(), pctmLine);
    options.SetTimeLineUnit(gtuHour);
    options.SetShowTrackLine(false);
    options.SetTimeLineFormat(QStringLiteral("hh"));
    EXPECT_EQ(axis.DisplayUnitType(), pduHour);
    EXPECT_EQ(axis.CurrentTimeMode(), pctmNone);
    EXPECT_EQ(axis.DisplayUnitFormat(), QStringLiteral("hh"));
    // Weeks, months and years are day cells with lines and labels at their starts.
    for (const TKyrVexGanttTimelineUnit unit : {gtuWeek, gtuMonth, gtuYear}) {
        options.SetTimeLineUnit(unit);
        EXPECT_EQ(axis.DisplayUnitType(), pduDay) << int(unit);
    }
    // Inside the chart's bracket nothing is applied until its end.
    {
        // The update object brackets the change, and its scope end applies the pending unit.
        const TKyrVexGanttChartUpdate update(*chart);
        options.SetTimeLineUnit(gtuHour);
        EXPECT_EQ(axis.DisplayUnitType(), pduDay);
    }
    EXPECT_EQ(axis.DisplayUnitType(), pduHour);
}

TEST(GanttChartRange, HourCellsAreShadedOutsideTheWorkingHoursAndKeepTheSelectedRow)
{
    auto chart = MakeChart(1400, 420);
    chart->Project()->SetNowFunction(&ChartTestNow);
    chart->SetSampleData();
    chart->SelectTask(chart->GetTaskByRow(2));
    chart->TimeLineOptions().SetTimeLineUnit(gtuHour);
    QMap<double, bool> workHours; // hour of a weekday -> working
    chart->Painter().OnAfterDrawGanttTimeLineCell = [&](auto*, auto&, TKyrVexGanttTask*, const auto& params) {
        // Only row 0 cells on days numbered up to 5 are recorded. The key is the hour, so a start
        // fraction of 0.3333 maps to 8.
        if (params.Row == 0 && TKyrVexDateTime::DayOfWeek(params.StartTime) <= 5)
            workHours[std::round(TKyrVexDateTime::TimeOf(params.StartTime) * 24)] = params.WorkHour;
    };
    EXPECT_EQ(HighlightedRows(*chart), QSet<int>{2});
    // All four boundary hours must have been painted before their flags are read.
    ASSERT_TRUE(workHours.contains(7) && workHours.contains(8) && workHours.contains(16) && workHours.contains(17));
    // 7 and 17 are outside the working hours, while 8 and 16 are inside.
    EXPECT_FALSE(workHours[7]);
    EXPECT_TRUE(workHours[8]);
    EXPECT_TRUE(workHours[16]);
    EXPECT_FALSE(workHours[17]);
}

TEST(GanttChartRange, TheTimelinesOwnLinesTakeTheChartsStrokes)
{
    auto chart = MakeChart(1200, 300);
    TKyrVexGanttTimeLineAppearance& look = chart->Appearance().TimeLineAppearance();
    look.SetCurrentTimeLineColor(KyrVexRGB(1, 2, 3));
    look.HorizontalStroke().SetColor(KyrVexRGB(10, 20, 30));
    look.VerticalStroke().SetColor(KyrVexRGB(40, 50, 60));
    const TKyrVexGanttTimeline& timeline = *chart->Timeline();
    EXPECT_EQ(timeline.TimeLineAppearance().CurrentTimeColor(), KyrVexRGB(1, 2, 3));
    // The lines between rows are the timeline's vertical ones: its positions are columns.
    EXPECT_EQ(timeline.GridCellAppearance().VerticalStroke.Color(), KyrVexRGB(10, 20, 30));
    EXPECT_EQ(timeline.GridCellAppearance().HorizontalStroke.Color(), KyrVexRGB(40, 50, 60));
}

// A task moved later keeps the period while the period still holds it, since a new period
// lays out every bar again; one moved past the period's end widens it as a refill would.
TEST(GanttChartRange, AMoveInsideThePeriodKeepsItAndOnePastItsEndWidensIt)
{
    auto chart = MakeChart(1200, 300);
    TKyrVexGanttProject& project = *chart->Project();
    project.SetNowFunction(&ChartTestNow);
    project.AddTask("A", {}, At(3, 4, 8), 2, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* last = project.AddTask("Long", {}, At(3, 6, 8), 200, gdtWorkDays, 0, nullptr);
    chart->UpdateGanttChart();
    const TKyrVexGanttTimelineModeSettings& period = chart->Timeline()->ModeSettings();
    const TDateTime start = period.StartTime();
    const TDateTime end = period.EndTime();
    // The starting period ends five days after the long task, rounded up to a whole day.
    ASSERT_NEAR(end, std::ceil(last->ScheduledEnd() + 5), 1e-6);

    // A move of 2 keeps the task inside the period, so both ends stay as they were.
    last->MoveTaskTime(2);
    EXPECT_NEAR(period.StartTime(), start, 1e-9);
    EXPECT_NEAR(period.EndTime(), end, 1e-9);
    EXPECT_LE(last->ScheduledEnd(), period.EndTime());

    // A move of 14 ends past the period, so the end is recomputed from the new last end while the
    // start stays.
    last->MoveTaskTime(14);
    EXPECT_NEAR(period.StartTime(), start, 1e-9);
    EXPECT_NEAR(period.EndTime(), std::ceil(last->ScheduledEnd() + 5), 1e-6);
}
