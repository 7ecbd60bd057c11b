// The calendar's settings and their change reporting.
#include "core/datetimeformat.h"
#include "model/ganttproject.h"
#include "model/ganttworktime.h"

#include <gtest/gtest.h>

using enum TKyrVexGanttDay;

namespace {

// A TDateTime at a whole hour of the given day.
TDateTime At(int year, int month, int day, int hour = 0)
{
    return TKyrVexDateTime::FromQDate(QDate(year, month, day)) + TKyrVexDateTime::EncodeTime(hour, 0, 0, 0);
}

} // namespace

TEST(GanttWorkTime, NewCalendarWorksEveryDayAllDay)
{
    TKyrVexGanttWorkTime workTime;
    // A new calendar works all seven days, seven set bits, 0x7F.
    EXPECT_EQ(workTime.WorkingDays(), TKyrVexGanttDays::AllDays());
    EXPECT_EQ(workTime.WorkingDays().Bits(), 0x7F);
    // With no spans the working day is the whole 86400 seconds from midnight, so even Saturday
    // 10:00 is a working moment.
    EXPECT_EQ(workTime.WorkingHours().GetDaySpan(), 86400);
    EXPECT_EQ(workTime.WorkDayStart(), 0.0);
    EXPECT_TRUE(workTime.IsWorkMoment(At(2024, 6, 8, 10)));
}

TEST(GanttWorkTime, EmptyWorkingDaysReadBackAsAllSeven)
{
    TKyrVexGanttWorkTime workTime;
    int reports = 0;
    workTime.OnChanged = [&reports] { ++reports; };
    // A real change reports once.
    workTime.SetWorkingDays({gdMonday});
    EXPECT_EQ(reports, 1);
    // An empty set is a change and reports, yet it reads back as all seven days, so setting all
    // seven afterwards is no change and sends nothing.
    workTime.SetWorkingDays({});
    EXPECT_EQ(workTime.WorkingDays(), TKyrVexGanttDays::AllDays());
    EXPECT_EQ(reports, 2);
    workTime.SetWorkingDays(TKyrVexGanttDays::AllDays());
    EXPECT_EQ(reports, 2);
}

TEST(GanttWorkTime, SampleSettingsAndMembership)
{
    TKyrVexGanttWorkTime workTime;
    workTime.SetSampleData();
    EXPECT_EQ(workTime.WorkingDays().Bits(), 0b0111110); // Monday..Friday, Sunday = bit 0
    // The sample has one span, 08:00-17:00, which is 9 hours or 32400 seconds.
    ASSERT_EQ(workTime.WorkingHours().Count(), 1);
    EXPECT_EQ(workTime.WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.WorkDayStart()), 8 * 3600 * 1000);
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.WorkDayEnd()), 17 * 3600 * 1000);

    // IsWorkDay looks only at the weekday, so Friday 23:00 counts and Saturday does not.
    EXPECT_TRUE(workTime.IsWorkDay(At(2024, 6, 7, 23)));  // Friday
    EXPECT_FALSE(workTime.IsWorkDay(At(2024, 6, 8, 10))); // Saturday
    // Working hours do not enter the working-moment test.
    EXPECT_TRUE(workTime.IsWorkMoment(At(2024, 6, 4, 20)));
    // A whole-day holiday on Wednesday.
    workTime.Holidays().AddHoliday(At(2024, 6, 5), 0, false);
    EXPECT_TRUE(workTime.IsHoliday(At(2024, 6, 5, 10)));
    // The holiday takes the moment out of working time, but the weekday stays a work day.
    EXPECT_FALSE(workTime.IsWorkMoment(At(2024, 6, 5, 10)));
    EXPECT_TRUE(workTime.IsWorkDay(At(2024, 6, 5, 10)));
}

TEST(GanttWorkTime, AssignCopiesEverySettingAndReportsOnce)
{
    TKyrVexGanttWorkTime source;
    source.SetSampleData();
    source.Holidays().AddHoliday(At(2024, 12, 25), 0, false);
    TKyrVexGanttWorkTime target;
    int reports = 0;
    target.OnChanged = [&reports] { ++reports; };
    // Assign copies working days, spans and holidays and reports just once for all of them.
    target.Assign(source);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(target.WorkingDays(), source.WorkingDays());
    EXPECT_EQ(target.WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(target.Holidays().Count(), 1);
    // The copied holiday still covers its day at 09:00.
    EXPECT_TRUE(target.IsHoliday(At(2024, 12, 25, 9)));

    // Setters of the lists copy as well.
    TKyrVexGanttWorkTime other;
    other.SetWorkingHours(source.WorkingHours());
    other.SetHolidays(source.Holidays());
    // other holds the source's contents in its own lists: a 9-hour day and one holiday.
    EXPECT_EQ(other.WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(other.Holidays().Count(), 1);
}

TEST(GanttWorkTime, ChangesInsideAProjectUpdateOnlyMarkIt)
{
    TKyrVexGanttProject project;
    int changes = 0;
    project.OnChanged = [&changes](TKyrVexGanttProject*) { ++changes; };
    project.BeginUpdate();
    // Sample data, a holiday and a span edit, three changes that send no report while the update
    // is open.
    project.WorkTime().SetSampleData();
    project.WorkTime().Holidays().AddHoliday(At(2024, 1, 1), 0, false);
    project.WorkTime().WorkingHours().First()->SetEndTime(TKyrVexDateTime::EncodeTime(16, 0, 0, 0));
    EXPECT_EQ(changes, 0);
    // The project is marked modified at once all the same.
    EXPECT_TRUE(project.Modified());
    project.EndUpdate();
    EXPECT_EQ(changes, 1);
    // One report at EndUpdate, and the span now ending at 16:00 gives an 8-hour day.
    EXPECT_EQ(project.WorkTime().WorkingHours().GetDaySpan(), 8 * 3600);
}

// ---------------------------------------------------------------------------------------
// Calendar arithmetic through the calendar class (Monday to Friday, 08:00-17:00)

namespace {

TDateTime Jun(int day, int hour, int minute = 0)
{
    return At(2024, 6, day, hour) + TKyrVexDateTime::EncodeTime(0, minute, 0, 0); // 03/06/2024 is a Monday
}

struct Duration : TKyrVexGanttDuration
{
    // Sets unit and value through SetDurationSilently, with no owner to tell.
    Duration(TKyrVexGanttDurationType type, double value) { SetDurationSilently(type, value); }
};

} // namespace

TEST(GanttWorkTimeArithmetic, ActualStartsEndsAndDifferences)
{
    using enum TKyrVexGanttDurationType;
    TKyrVexGanttWorkTime workTime;
    // Monday to Friday, 08:00-17:00.
    workTime.SetSampleData();
    const struct
    {
        TDateTime from;
        TDateTime expected;
    } starts[] = {{Jun(8, 10), Jun(10, 8)}, {Jun(4, 7), Jun(4, 8)}, {Jun(4, 17), Jun(5, 8)}, {Jun(4, 8), Jun(4, 8)}};
    for (const auto& c : starts)
        EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualStartDateTime(c.from)), TKyrVexDateTimeFormat::Fixed(c.expected));
    // A zero moment is no date and comes back as zero.
    EXPECT_EQ(workTime.GetActualStartDateTime(0), 0);

    // Three 9-hour days from Monday 08:00 fill Monday to Wednesday and end at Wednesday 17:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualEndDateTime(Jun(3, 8), Duration(gdtWorkDays, 3))), "05/06/2024 17:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualEndDateTime(Jun(3, 8), Duration(gdtHours, 4))), "03/06/2024 12:00");
    // Friday 15:00 plus 4 hours: 2 hours on Friday, then 2 from Monday 08:00, ending at 10:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualEndDateTime(Jun(7, 15), Duration(gdtHours, 4))), "10/06/2024 10:00");
    // Counting three days back from Wednesday 17:00 reaches Monday 08:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualStartDateTimeByEnd(Jun(5, 17), Duration(gdtWorkDays, 3))),
              "03/06/2024 08:00");
    // Ties at a working-day start: the step back lands on the previous day's end.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualStartDateTimeByEnd(Jun(10, 17), Duration(gdtWorkDays, 2))),
              "07/06/2024 08:00");
    // Monday 08:00 is a span start, so the previous end is Friday 17:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetPreviousWorkEndDateTime(Jun(10, 8), false)), "07/06/2024 17:00");
    // Tuesday 18:00 is a working moment outside the hours; unforced, the next start is that moment
    // itself, while the forced search from 10:00 goes on to the next span start.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetNextWorkStartDateTime(Jun(4, 18), false)), "04/06/2024 18:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetNextWorkStartDateTime(Jun(4, 10), true)), "05/06/2024 08:00");
    // From Saturday the next end is Monday's 17:00; the forced previous start from Tuesday 10:00
    // is that day's 08:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetNextWorkEndDateTime(Jun(8, 10), false)), "10/06/2024 17:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetPreviousWorkStartDateTime(Jun(4, 10), true)), "04/06/2024 08:00");

    // Monday 08:00-20:00 holds only the 9 hours of the span.
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.GetWorkTimeDifference(Jun(3, 8), Jun(3, 20))), 9 * 3600 * 1000);
    // Friday 16:00 to Monday 09:00 is one hour on each side of the weekend, and the order of the
    // two moments does not matter.
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.GetWorkTimeDifference(Jun(7, 16), Jun(10, 9))), 2 * 3600 * 1000);
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.GetWorkTimeDifference(Jun(10, 9), Jun(7, 16))), 2 * 3600 * 1000);
    // Three work days are 3 × 32400 = 97200 seconds of work.
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.GetWorkDuration(Duration(gdtWorkDays, 3))), 97200 * 1000);

    // A whole-day holiday on Wednesday.
    workTime.Holidays().AddHoliday(Jun(5, 0), 0, false);
    // With Wednesday off, 10:00 moves to Thursday 08:00, and two days from Tuesday 08:00 take
    // Tuesday and Thursday.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualStartDateTime(Jun(5, 10))), "06/06/2024 08:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualEndDateTime(Jun(4, 8), Duration(gdtWorkDays, 2))), "06/06/2024 17:00");
}

TEST(GanttWorkTimeArithmetic, EndsOnA24HourCalendarSkipTheWeekend)
{
    // Mended: on a calendar working all day, a stretch ended at 23:59:59 and the end fell on
    // the weekend.
    using enum TKyrVexGanttDurationType;
    TKyrVexGanttWorkTime workTime;
    // Monday to Friday with no spans, so each work day is 24 hours.
    workTime.SetWorkingDays({gdMonday, gdTuesday, gdWednesday, gdThursday, gdFriday});
    // Friday noon plus one day: 12 hours to midnight, the weekend skipped, 12 more on Monday.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualEndDateTime(Jun(7, 12), Duration(gdtWorkDays, 1))), "10/06/2024 12:00");
    // Six days from Monday midnight: five fill the week up to Saturday 00:00 and the sixth is
    // Monday, ending at Tuesday 00:00; Monday to Monday holds five whole days.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualEndDateTime(Jun(3, 0), Duration(gdtWorkDays, 6))), "11/06/2024 00:00");
    EXPECT_EQ(TKyrVexDateTime::ToMs(workTime.GetWorkTimeDifference(Jun(3, 0), Jun(10, 0))), 5 * 86400 * 1000LL);
    // An end outside working time counts back from the last stretch.
    workTime.SetSampleData();
    // Wednesday 20:00 counts back from 17:00, so one day starts at 08:00; Saturday 10:00 counts
    // back from Friday 17:00 through Thursday to Wednesday 08:00.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualStartDateTimeByEnd(Jun(5, 20), Duration(gdtWorkDays, 1))),
              "05/06/2024 08:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(workTime.GetActualStartDateTimeByEnd(Jun(8, 10), Duration(gdtWorkDays, 3))),
              "05/06/2024 08:00");
}

TEST(GanttWorkTimeArithmetic, DurationBetweenMomentsChoosesItsUnit)
{
    using enum TKyrVexGanttDurationType;
    TKyrVexGanttWorkTime workTime;
    workTime.SetSampleData();
    const struct
    {
        TDateTime first, second;
        TKyrVexGanttDurationType current, unit;
        double value;
    } cases[] = {{Jun(3, 8), Jun(4, 12, 30), gdtSeconds, gdtWorkDays, 1.5},
                 {Jun(3, 8), Jun(3, 9), gdtHours, gdtHours, 1},
                 {Jun(3, 8), Jun(3, 8, 45), gdtMinutes, gdtMinutes, 45},
                 {Jun(3, 8), Jun(3, 8, 45), gdtHours, gdtSeconds, 2700},
                 {Jun(4, 12, 30), Jun(3, 8), gdtSeconds, gdtWorkDays, -1.5}};
    // Monday 08:00 to Tuesday 12:30 is 9 + 4.5 = 13.5 working hours, 1.5 days of 9 hours. Below a
    // day the rows keep the current unit when the value is whole in it (45 minutes) and fall back
    // to seconds otherwise (0.75 h gives 2700 s). Swapping the moments negates the value, and the
    // starting 7 is always replaced.
    for (const auto& c : cases) {
        Duration duration(c.current, 7);
        workTime.GetDurationBetweenDateTimes(c.first, c.second, duration, false);
        EXPECT_EQ(duration.DurationType(), c.unit);
        EXPECT_DOUBLE_EQ(duration.Value(), c.value);
    }
}

TEST(GanttWorkTimeArithmetic, EverySettingsChangeReachesTheArithmetic)
{
    using enum TKyrVexGanttDurationType;
    TKyrVexGanttProject project;
    TKyrVexGanttWorkTime& workTime = project.WorkTime();
    workTime.SetSampleData();
    // One 9-hour work day from Monday 08:00 ends at Monday 17:00.
    TKyrVexGanttTask* task = project.AddTask("A", {}, Jun(3, 8), 1, gdtWorkDays, 0, nullptr);
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledEnd()), "03/06/2024 17:00");
    // A span edit, a holiday edit and the working days each reschedule the task.
    workTime.WorkingHours().First()->SetEndTime(TKyrVexDateTime::EncodeTime(16, 0, 0, 0));
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledEnd()), "03/06/2024 16:00");
    TKyrVexGanttHoliday* holiday = workTime.Holidays().AddHoliday(Jun(4, 0), 0, false);
    // Moving the holiday's start back to Monday makes it cover Monday and Tuesday, so the task
    // starts on Wednesday.
    holiday->SetStartDate(Jun(3, 0));
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledStart()), "05/06/2024 08:00");
    // With Wednesday the only working day, the start stays on it.
    workTime.SetWorkingDays({TKyrVexGanttDay::gdWednesday});
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledStart()), "05/06/2024 08:00");
    // Extending the holiday to the end of Wednesday pushes the start to the next Wednesday.
    holiday->SetEndDate(Jun(5, 0) + TKyrVexDateTime::EncodeTime(23, 59, 59, 999));
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledStart()), "12/06/2024 08:00");
    // Changes inside an update show after it.
    {
        // The three changes below show once this object goes out of scope at the end of the block.
        TKyrVexGanttProjectUpdate update(&project);
        workTime.SetWorkingDays(TKyrVexGanttDays::AllDays());
        workTime.Holidays().Clear();
        workTime.WorkingHours().Clear();
    }
    // All days, no holidays and no spans make a 24-hour calendar, so the task starts Monday 08:00
    // and its one work day ends 24 hours later.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledStart()), "03/06/2024 08:00");
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(task->ScheduledEnd()), "04/06/2024 08:00");
}
