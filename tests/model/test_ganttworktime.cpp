// The calendar's settings and their change reporting.
#include "model/ganttproject.h"
#include "model/ganttworktime.h"

#include <gtest/gtest.h>

using namespace KyrVexDateTime;
using enum TKyrVexGanttDay;

namespace {

TDateTime At(int year, int month, int day, int hour = 0)
{
    return FromQDate(QDate(year, month, day)) + EncodeTime(hour, 0, 0, 0);
}

} // namespace

TEST(GanttWorkTime, NewCalendarWorksEveryDayAllDay)
{
    TKyrVexGanttWorkTime workTime;
    EXPECT_EQ(workTime.WorkingDays(), TKyrVexGanttDays::AllDays());
    EXPECT_EQ(workTime.WorkingDays().Bits(), 0x7F);
    EXPECT_EQ(workTime.WorkingHours().GetDaySpan(), 86400);
    EXPECT_EQ(workTime.WorkDayStart(), 0.0);
    EXPECT_TRUE(workTime.IsWorkMoment(At(2024, 6, 8, 10)));
}

TEST(GanttWorkTime, EmptyWorkingDaysReadBackAsAllSeven)
{
    TKyrVexGanttWorkTime workTime;
    int reports = 0;
    workTime.OnChanged = [&reports] { ++reports; };
    workTime.SetWorkingDays({gdMonday});
    EXPECT_EQ(reports, 1);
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
    ASSERT_EQ(workTime.WorkingHours().Count(), 1);
    EXPECT_EQ(workTime.WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(ToMs(workTime.WorkDayStart()), 8 * 3600 * 1000);
    EXPECT_EQ(ToMs(workTime.WorkDayEnd()), 17 * 3600 * 1000);

    EXPECT_TRUE(workTime.IsWorkDay(At(2024, 6, 7, 23)));  // Friday
    EXPECT_FALSE(workTime.IsWorkDay(At(2024, 6, 8, 10))); // Saturday
    // Working hours do not enter the working-moment test.
    EXPECT_TRUE(workTime.IsWorkMoment(At(2024, 6, 4, 20)));
    workTime.Holidays().AddHoliday(At(2024, 6, 5), 0, false);
    EXPECT_TRUE(workTime.IsHoliday(At(2024, 6, 5, 10)));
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
    target.Assign(source);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(target.WorkingDays(), source.WorkingDays());
    EXPECT_EQ(target.WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(target.Holidays().Count(), 1);
    EXPECT_TRUE(target.IsHoliday(At(2024, 12, 25, 9)));

    // Setters of the lists copy as well.
    TKyrVexGanttWorkTime other;
    other.SetWorkingHours(source.WorkingHours());
    other.SetHolidays(source.Holidays());
    EXPECT_EQ(other.WorkingHours().GetDaySpan(), 32400);
    EXPECT_EQ(other.Holidays().Count(), 1);
}

TEST(GanttWorkTime, ChangesInsideAProjectUpdateOnlyMarkIt)
{
    TKyrVexGanttProject project;
    int changes = 0;
    project.OnChanged = [&changes](TKyrVexGanttProject*) { ++changes; };
    project.BeginUpdate();
    project.WorkTime().SetSampleData();
    project.WorkTime().Holidays().AddHoliday(At(2024, 1, 1), 0, false);
    project.WorkTime().WorkingHours().First()->SetEndTime(EncodeTime(16, 0, 0, 0));
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(project.Modified());
    project.EndUpdate();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(project.WorkTime().WorkingHours().GetDaySpan(), 8 * 3600);
}
