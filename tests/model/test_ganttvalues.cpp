// Date helpers, durations, time spans and holidays.
#include "model/ganttduration.h"
#include "model/ganttholidays.h"
#include "model/ganttproject.h"
#include "model/gantttimespans.h"

#include <gtest/gtest.h>

using enum TKyrVexGanttDurationType;

namespace {

// Counts the change reports of the durations it owns.
struct CountingOwner : TKyrVexGanttDurationOwner
{
    // With no work time offered, the durations it owns fall back on 24-hour days: Subtract below
    // turns 36 hours into 1.5 work days.
    const TKyrVexGanttWorkTime* DurationWorkTime() const override { return nullptr; }
    // Each change report from an owned duration adds one, so a test can compare the count before
    // and after its setters to see which calls report.
    void OwnedDurationChanged(TKyrVexGanttDuration&) override { ++reports; }
    int reports = 0;
};

// A TDateTime counts whole days with the time of day as a fraction, so adding 1.5 moves 36 hours
// and adding 90.0 / 86400 moves 90 seconds.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return TKyrVexDateTime::FromQDate(QDate(year, month, day)) + TKyrVexDateTime::EncodeTime(hour, minute, second, 0);
}

// A time of day alone, as a fraction of a day, so Clock(8, 0) is 8 / 24 of a day.
TTime Clock(int hour, int minute, int second = 0, int ms = 0)
{
    return TKyrVexDateTime::EncodeTime(hour, minute, second, ms);
}

} // namespace

// One row: a value in the given unit and the text ToString should give for it on 24-hour days.
struct DurationTextCase
{
    double value;
    TKyrVexGanttDurationType type;
    const char* text;
};

TEST(GanttDuration, DisplayTextOnTwentyFourHourDays)
{
    // The rows show the text rule: the largest nonzero unit, then the next one only when it is
    // nonzero, lower units dropped. 1470 minutes is 1 day 0 h 30 min and shows as "1d"; 3605 s is
    // 1 h 0 min 5 s and shows as "1h". Seconds round half to even, so 0.5 gives nothing while 1.5
    // and 2.5 both give "2s", and zero or negative values give an empty text.
    const DurationTextCase cases[] = {
        {3, gdtWorkDays, "3d"},       {1.5, gdtWorkDays, "1d 12h"}, {90, gdtMinutes, "1h 30m"},
        {303, gdtSeconds, "5m 3s"},   {1470, gdtMinutes, "1d"},     {45, gdtSeconds, "45s"},
        {2.5, gdtMinutes, "2m 30s"},  {60.4, gdtSeconds, "1m"},     {0, gdtHours, ""},
        {-2, gdtHours, ""},           {3605, gdtSeconds, "1h"},     {0.5, gdtSeconds, ""},
        {1.5, gdtSeconds, "2s"},      {2.5, gdtSeconds, "2s"},
    };
    for (const DurationTextCase& c : cases) {
        TKyrVexGanttDuration duration;
        duration.SetDuration(c.type, c.value);
        EXPECT_EQ(duration.ToString(), QString::fromLatin1(c.text)) << c.value << " type " << int(c.type);
    }
    // Absurd values saturate instead of overflowing.
    TKyrVexGanttDuration huge;
    // 1e300 work days lies far past any millisecond count; the text must still begin with a
    // bounded whole-day figure.
    huge.SetDuration(gdtWorkDays, 1e300);
    EXPECT_TRUE(huge.ToString().startsWith("46296296296296d"));
}

TEST(GanttDuration, AsTimeRoundsToWholeSecondsHalfEven)
{
    TKyrVexGanttDuration duration;
    duration.SetDuration(gdtMinutes, 2.5);
    // AsTime returns a fraction of a day and ToMs turns it into milliseconds: 2.5 minutes is 150 s
    // or 150000 ms, and 60.4 s rounds to a whole 60000 ms.
    EXPECT_EQ(TKyrVexDateTime::ToMs(duration.AsTime()), 150000);
    duration.SetDuration(gdtSeconds, 60.4);
    EXPECT_EQ(TKyrVexDateTime::ToMs(duration.AsTime()), 60000);
    duration.SetDuration(gdtSeconds, 0.4);
    // 0.4 s rounds to nothing, so the result is exactly zero rather than a tiny fraction.
    EXPECT_EQ(duration.AsTime(), 0.0);
    duration.SetDuration(gdtSeconds, 0.5); // half to even: 0
    EXPECT_EQ(duration.AsTime(), 0.0);
    duration.SetDuration(gdtWorkDays, 1);
    // Without an owner a work day is a full 24-hour day, so its AsTime is exactly one day.
    EXPECT_EQ(duration.AsTime(), 1.0);
}

TEST(GanttDuration, SubtractPicksTheLargestWholeUnitSilently)
{
    CountingOwner owner;
    TKyrVexGanttDuration duration(&owner);
    const TDateTime first = At(2024, 6, 3, 8);
    // 90 seconds is at least a minute but under an hour, so minutes is the largest whole unit and
    // the value is 90 / 60 = 1.5.
    duration.Subtract(first + 90.0 / 86400, first);
    EXPECT_EQ(duration.DurationType(), gdtMinutes);
    EXPECT_DOUBLE_EQ(duration.Value(), 1.5);
    duration.Subtract(first, first + 1.5); // order does not matter: 36 hours
    EXPECT_EQ(duration.DurationType(), gdtWorkDays);
    EXPECT_DOUBLE_EQ(duration.Value(), 1.5);
    // Equal moments leave no unit to fill, and the result falls to zero seconds.
    duration.Subtract(first, first);
    EXPECT_EQ(duration.DurationType(), gdtSeconds);
    EXPECT_EQ(duration.Value(), 0.0);
    // The owner saw none of the three results: Subtract sets unit and value without reporting.
    EXPECT_EQ(owner.reports, 0);
}

TEST(GanttDuration, SettersReportOnlyRealChangesAndAssignIsSilent)
{
    CountingOwner owner;
    TKyrVexGanttDuration duration(&owner);
    // A new duration already holds zero seconds, which these three calls show by leaving the count
    // at 0.
    duration.SetValue(0);
    duration.SetDurationType(gdtSeconds);
    duration.SetDuration(gdtSeconds, 0);
    EXPECT_EQ(owner.reports, 0);
    // Each call changes something; SetDuration changing unit and value together still counts as
    // one report, for three in all.
    duration.SetValue(2);
    duration.SetDurationType(gdtHours);
    duration.SetDuration(gdtMinutes, 5);
    EXPECT_EQ(owner.reports, 3);
    TKyrVexGanttDuration other;
    other.SetDuration(gdtWorkDays, 4);
    // Assign copies unit and value from other but reports nothing, so the count stays at 3.
    duration.Assign(other);
    EXPECT_EQ(owner.reports, 3);
    EXPECT_EQ(duration.DurationType(), gdtWorkDays);
    EXPECT_EQ(duration.Value(), 4.0);
}

TEST(GanttDuration, HoursUseTheProjectsWorkingDay)
{
    TKyrVexGanttProject project;
    // One span from 08:00 to 17:00 makes the project's working day 9 hours long.
    project.WorkTime().WorkingHours().AddTimeSpan(Clock(8, 0), Clock(17, 0)); // 9 h day
    TKyrVexGanttTask* task = project.AddTask("T", "", 0, 2, gdtHours, 0, nullptr);
    EXPECT_EQ(task->PlannedDuration().ToString(), "2h");
    // 10 hours on a 9-hour day split into one day and one hour, and the hour after a day shows
    // with two digits.
    task->PlannedDuration().SetValue(10);
    EXPECT_EQ(task->PlannedDuration().ToString(), "1d 01h");
    // Work days always show on 24-hour days.
    task->PlannedDuration().SetDuration(gdtWorkDays, 1.5);
    EXPECT_EQ(task->PlannedDuration().ToString(), "1d 12h");
    // A dependency's delay follows its task's project too.
    TKyrVexGanttTaskDependency* dependency =
        task->TaskDependencies().AddDependency(nullptr, TKyrVexGanttTaskDependencyType::gtdFinishToStart, 10, gdtHours);
    EXPECT_EQ(dependency->Delay().ToString(), "1d 01h");
}

// A span's start and end as times of day, a probe time of day and whether the probe should lie
// inside.
struct SpanCase
{
    TTime start;
    TTime end;
    TTime probe;
    bool inside;
};

TEST(GanttTimeSpan, MembershipIncludesStartAndExcludesEnd)
{
    // 22:00-06:00 passes midnight, so 23:00 and 05:00 lie inside while 21:59 lies outside; in both
    // spans the start itself is inside and the end itself outside.
    const SpanCase cases[] = {
        {Clock(22, 0), Clock(6, 0), Clock(23, 0), true},   {Clock(22, 0), Clock(6, 0), Clock(5, 0), true},
        {Clock(22, 0), Clock(6, 0), Clock(6, 0), false},   {Clock(22, 0), Clock(6, 0), Clock(21, 59), false},
        {Clock(8, 0), Clock(17, 0), Clock(8, 0), true},    {Clock(8, 0), Clock(17, 0), Clock(16, 59, 59), true},
        {Clock(8, 0), Clock(17, 0), Clock(17, 0), false},  {Clock(8, 0), Clock(17, 0), Clock(7, 59, 59), false},
        // A start that lands a hair below the boundary still counts as the start.
        {1.0 / 3.0, 17.0 / 24.0, 45371.3333333333, true},
    };
    for (const SpanCase& c : cases) {
        TKyrVexGanttTimeSpans spans;
        TKyrVexGanttTimeSpan* span = spans.AddTimeSpan(c.start, c.end);
        ASSERT_NE(span, nullptr);
        // Every probe gets the same whole-day offset; the last row, whose probe carries its own
        // day part, shows that only the time of day decides membership.
        EXPECT_EQ(span->InTimeSpan(45000 + c.probe), c.inside) << c.start << "-" << c.end << " at " << c.probe;
        // The collection's working-hours test must agree with its single span on every row.
        EXPECT_EQ(spans.IsInWorkingHours(45000 + c.probe), c.inside);
    }
}

TEST(GanttTimeSpans, DayValuesFromTheSpans)
{
    TKyrVexGanttTimeSpans spans;
    // With no spans the whole day, 86400 seconds, counts, and any moment is in working hours.
    EXPECT_EQ(spans.GetDaySpan(), 86400);
    EXPECT_TRUE(spans.IsInWorkingHours(45000.2));
    spans.AddTimeSpan(Clock(8, 0), Clock(17, 0));
    // 08:00-17:00 is 9 hours, 32400 seconds, and StartAll and EndAll become that span's bounds.
    EXPECT_EQ(spans.GetDaySpan(), 32400);
    EXPECT_EQ(TKyrVexDateTime::ToMs(spans.StartAll()), TKyrVexDateTime::ToMs(Clock(8, 0)));
    EXPECT_EQ(TKyrVexDateTime::ToMs(spans.EndAll()), TKyrVexDateTime::ToMs(Clock(17, 0)));

    TKyrVexGanttTimeSpans byAdd;
    // Add takes a span with its own default times; after an explicit CalculateValues the day span
    // is one second short of a whole day.
    byAdd.Add();
    byAdd.CalculateValues();
    EXPECT_EQ(byAdd.GetDaySpan(), 86399);
}

TEST(GanttTimeSpans, NightShiftCountsItsLengthAcrossMidnight)
{
    TKyrVexGanttTimeSpans spans;
    TKyrVexGanttTimeSpan* span = spans.AddTimeSpan(Clock(22, 0), Clock(6, 0));
    EXPECT_TRUE(span->PassesMidnight());
    // 22:00-06:00 is one 8-hour shift, not the 16 hours between the two times of day.
    EXPECT_EQ(spans.GetDaySpan(), 8 * 3600);
    // The morning span does not overlap the night one, so the total becomes 8 + 4 = 12 hours.
    spans.AddTimeSpan(Clock(8, 0), Clock(12, 0));
    EXPECT_EQ(spans.GetDaySpan(), 12 * 3600);
}

TEST(GanttTimeSpans, TimesOutsideTheDayAreRejected)
{
    TKyrVexGanttTimeSpans spans;
    int reports = 0;
    spans.OnTimeSpansChanged = [&reports] { ++reports; };
    // A start below zero, or an end of 1.0, a full day, lies outside the day; both calls return
    // null, add no span and send no report.
    EXPECT_EQ(spans.AddTimeSpan(-0.1, 0.5), nullptr);
    EXPECT_EQ(spans.AddTimeSpan(0.2, 1.0), nullptr);
    EXPECT_EQ(spans.Count(), 0);
    TKyrVexGanttTimeSpan* span = spans.AddTimeSpan(Clock(8, 0), Clock(17, 0));
    EXPECT_EQ(reports, 1);
    // Out-of-range start or end times are ignored, and setting the start it already has is no
    // change, so the count stays at 1.
    span->SetStartTime(-0.25);
    span->SetEndTime(1.5);
    span->SetStartTime(Clock(8, 0));
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(TKyrVexDateTime::ToMs(span->StartTime()), TKyrVexDateTime::ToMs(Clock(8, 0)));
    // A real change reports; 09:00-17:00 then leaves 8 hours.
    span->SetStartTime(Clock(9, 0));
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(spans.GetDaySpan(), 8 * 3600);
}

TEST(GanttTimeSpans, ExplicitDayStartAppliesAtTheNextCalculation)
{
    TKyrVexGanttTimeSpans spans;
    spans.AddTimeSpan(Clock(8, 0), Clock(17, 0));
    // The explicit day start is stored, but StartAll keeps the span's 08:00 until the values are
    // calculated again.
    spans.SetDayStartTime(Clock(7, 0));
    EXPECT_EQ(TKyrVexDateTime::ToMs(spans.StartAll()), TKyrVexDateTime::ToMs(Clock(8, 0)));
    spans.CalculateValues();
    EXPECT_EQ(TKyrVexDateTime::ToMs(spans.StartAll()), TKyrVexDateTime::ToMs(Clock(7, 0)));
    // Clear drops the explicit day start along with the spans.
    spans.Clear();
    EXPECT_FALSE(spans.DayStartSet());
}

TEST(GanttTimeSpans, ChangesInsideAProjectUpdateWaitForIt)
{
    TKyrVexGanttProject project;
    int changes = 0;
    project.OnChanged = [&changes](TKyrVexGanttProject*) { ++changes; };
    TKyrVexGanttTimeSpans& spans = project.WorkTime().WorkingHours();
    project.BeginUpdate();
    // Inside an update the span is stored and the project marked modified, but the derived day
    // span waits.
    spans.AddTimeSpan(Clock(8, 0), Clock(17, 0));
    EXPECT_EQ(spans.GetDaySpan(), 86400); // recomputed at the recalculation
    EXPECT_TRUE(project.Modified());
    // EndUpdate recalculates, giving 9 hours, and sends exactly one change report.
    project.EndUpdate();
    EXPECT_EQ(spans.GetDaySpan(), 32400);
    EXPECT_EQ(changes, 1);
}

TEST(GanttHolidays, WholeDayHolidayEndsAtTheLastMillisecond)
{
    TKyrVexGanttHolidays holidays;
    int reports = 0;
    holidays.OnHolidaysChanged = [&reports] { ++reports; };
    const TDateTime day = At(2024, 3, 20);
    // End 0 leaves the holiday open; its end becomes the last millisecond of the start day, and
    // adding it reports once.
    TKyrVexGanttHoliday* holiday = holidays.AddHoliday(day, 0, false);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(TKyrVexDateTime::ToMs(holiday->EndDate()), TKyrVexDateTime::ToMs(day + Clock(23, 59, 59, 999)));
    EXPECT_TRUE(holidays.IsHoliday(day));
    // The day counts up to 23:59:59; the following midnight and the second before the day do not.
    EXPECT_TRUE(holidays.IsHoliday(day + Clock(23, 59, 59)));
    EXPECT_FALSE(holidays.IsHoliday(day + 1));
    EXPECT_FALSE(holidays.IsHoliday(day - Clock(0, 0, 1)));
}

TEST(GanttHolidays, TimedHolidayMatchesItsDailyWindow)
{
    TKyrVexGanttHolidays holidays;
    // From 10:00 on its first day to 16:00 on its third, with times in use.
    holidays.AddHoliday(At(2024, 3, 20, 10), At(2024, 3, 22, 16), true);
    // The expectations treat the holiday as a 10:00-16:00 window: noon on the middle day and 10:00
    // on the last count, while 18:00 on the middle day and noon on the first day do not.
    EXPECT_TRUE(holidays.IsHoliday(At(2024, 3, 21, 12)));
    EXPECT_TRUE(holidays.IsHoliday(At(2024, 3, 22, 10)));
    EXPECT_FALSE(holidays.IsHoliday(At(2024, 3, 21, 18)));
    EXPECT_FALSE(holidays.IsHoliday(At(2024, 3, 20, 12)));
}

TEST(GanttHolidays, SettersReportChanges)
{
    TKyrVexGanttHolidays holidays;
    int reports = 0;
    holidays.OnHolidaysChanged = [&reports] { ++reports; };
    // Add creates an empty holiday without a report.
    TKyrVexGanttHoliday* holiday = holidays.Add();
    EXPECT_EQ(reports, 0);
    // Setting the start is the first report.
    holiday->SetStartDate(At(2024, 5, 1));
    EXPECT_EQ(holiday->EndDate(), holiday->StartDate()); // an open end takes the start
    holiday->SetName("May Day");
    // The same name again is no change and sends nothing.
    holiday->SetName("May Day");
    holiday->SetUseTime(true);
    holiday->SetEndDate(At(2024, 5, 1, 12));
    // Start, name, time use and end report, four in all; the repeated name adds none.
    EXPECT_EQ(reports, 4);
    // Deleting the holiday at index 0 reports as well.
    holidays.Delete(0);
    EXPECT_EQ(reports, 5);
}
