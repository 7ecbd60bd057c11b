// Work-time arithmetic: the documented edge cases, the mended faults, and a brute-force
// second-by-second reference that the closed form must match everywhere.
#include "core/datetime.h"
#include "model/ganttworkcalendarengine.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>

namespace {

using Engine = TKyrVexGanttWorkCalendarEngine;
using Rules = TKyrVexGanttWorkCalendarRules;

// Milliseconds per unit, the engine's scale for moments, times of day and amounts of work.
constexpr qint64 Second = 1000;
constexpr qint64 Minute = 60 * Second;
constexpr qint64 Hour = 60 * Minute;
constexpr qint64 Day = 24 * Hour;

// Bit n stands for weekday n with Sunday as 0, as the reference calendar's dayOfWeek() % 7 shows;
// bits 1 to 5 are Monday to Friday.
constexpr quint8 MondayToFriday = 0b0111110;

// A time of day in milliseconds after midnight.
qint64 Tod(int h, int m = 0, int s = 0, int ms = 0)
{
    return h * Hour + m * Minute + s * Second + ms;
}

// A moment in milliseconds counted from midnight of QDate(1899, 12, 30), so that day is 0 and each
// later day adds 86400000.
qint64 At(int year, int month, int day, int h = 0, int m = 0, int s = 0, int ms = 0)
{
    return (QDate(year, month, day).toJulianDay() - QDate(1899, 12, 30).toJulianDay()) * Day
        + Tod(h, m, s, ms);
}

// Builds rules from the working-day bits, the span list and the holidays, leaving the explicit day
// bounds as Rules sets them.
Rules MakeRules(quint8 days, std::vector<TKyrVexGanttWorkSpanRule> spans,
                std::vector<TKyrVexGanttWorkHolidayRule> holidays = {})
{
    Rules rules;
    rules.WorkingDays = days;
    rules.Spans = std::move(spans);
    rules.Holidays = std::move(holidays);
    return rules;
}

// The sample calendar: Monday to Friday, 08:00-17:00.
Rules OfficeRules(std::vector<TKyrVexGanttWorkHolidayRule> holidays = {})
{
    return MakeRules(MondayToFriday, {{Tod(8), Tod(17)}}, std::move(holidays));
}

// Week of Monday 03/06/2024 (Friday 07/06, Saturday 08/06, Monday 10/06).
qint64 June(int day, int h = 0, int m = 0, int s = 0, int ms = 0)
{
    return At(2024, 6, day, h, m, s, ms);
}

// A holiday without times: it covers whole days from its start's day through its end's day, as the
// reference paints it.
TKyrVexGanttWorkHolidayRule WholeDays(qint64 start, qint64 end)
{
    return {start, end, false};
}

// A holiday with times: from its start through the second of its end, both ends included.
TKyrVexGanttWorkHolidayRule Timed(qint64 start, qint64 end)
{
    return {start, end, true};
}

} // namespace

// ---- The documented edge cases on the sample calendar ---------------------------------------------

TEST(WorkCalendarEngine, ActualStartOnOfficeCalendar)
{
    const Engine engine(OfficeRules());
    // A moment inside a stretch, as 12:30 is, stays where it is; one outside working time goes to
    // the next stretch start.
    const struct { qint64 x, expected; } cases[] = {
        {June(8, 10), June(10, 8)}, // Saturday -> Monday 08:00
        {June(4, 7), June(4, 8)}, // before hours
        {June(4, 17), June(5, 8)}, // a span end is not working time
        {June(4, 8), June(4, 8)}, // a span start is
        {June(4, 12, 30), June(4, 12, 30)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine.GetActualStartDateTime(c.x), c.expected) << TKyrVexDateTime::FromMs(c.x);
}

TEST(WorkCalendarEngine, EndsAndStartsByDurationOnOfficeCalendar)
{
    const Engine engine(OfficeRules());
    // Friday 15:00 plus 4 hours is 2 on Friday and 2 on Monday, so 10:00; 1 work day from Monday
    // 08:00 uses exactly 9 hours and ends at Monday 17:00 instead of moving on to Tuesday 08:00.
    const struct { qint64 x; int unit; double value; qint64 end; } ends[] = {
        {June(3, 8), KyrVexUnitWorkDays, 3, June(5, 17)},
        {June(3, 8), KyrVexUnitHours, 4, June(3, 12)},
        {June(7, 15), KyrVexUnitHours, 4, June(10, 10)},
        {June(3, 8), KyrVexUnitWorkDays, 1, June(3, 17)}, // exact fit stays on the stretch end
    };
    for (const auto& c : ends)
        EXPECT_EQ(engine.GetActualEndDateTime(c.x, c.unit, c.value), c.end) << TKyrVexDateTime::FromMs(c.x);

    // Three 9-hour days back from Wednesday 17:00 begin at Monday 08:00.
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(5, 17), KyrVexUnitWorkDays, 3), June(3, 8));
    // The step back from a working-day start lands on the previous working day's last end.
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(10, 17), KyrVexUnitWorkDays, 2), June(7, 8));
    // One hour back from Monday 08:00 comes out of Friday's last hour, so 16:00.
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(10, 8), KyrVexUnitHours, 1), June(7, 16));
    // 3 × 32400 s of work.
    EXPECT_EQ(engine.GetWorkDuration(KyrVexUnitWorkDays, 3), 97200 * Second);
}

TEST(WorkCalendarEngine, WorkTimeDifferenceOnOfficeCalendar)
{
    const Engine engine(OfficeRules());
    // Monday 08:00-20:00 holds 9 hours, Friday 16:00 to Monday 09:00 one hour each side, a weekend
    // none, and a full week 5 × 9 = 45 hours; swapping the two moments leaves each result
    // unchanged.
    const struct { qint64 a, b, expected; } cases[] = {
        {June(3, 8), June(3, 20), 9 * Hour},
        {June(7, 16), June(10, 9), 2 * Hour},
        {June(8, 10), June(9, 23), 0},
        {June(3, 8), June(10, 8), 45 * Hour},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine.GetWorkTimeDifference(c.a, c.b), c.expected);
        EXPECT_EQ(engine.GetWorkTimeDifference(c.b, c.a), c.expected);
    }
}

TEST(WorkCalendarEngine, DurationUnitChoice)
{
    // ChooseDurationUnit takes working seconds, the seconds of a working day and the current unit.
    // At least a day of work gives work days with a fraction, 48600 / 32400 = 1.5; below a day the
    // current unit stays when the value is whole in it and seconds take over otherwise, so 2700 s
    // gives 45 minutes but not 0.75 hours. A zero length with seconds current comes back as zero
    // hours.
    const struct { qint64 seconds; qint64 daySpan; int current; int unit; double value; } cases[] = {
        {48600, 32400, KyrVexUnitHours, KyrVexUnitWorkDays, 1.5}, // 13.5 working hours
        {3600, 32400, KyrVexUnitHours, KyrVexUnitHours, 1},
        {2700, 32400, KyrVexUnitMinutes, KyrVexUnitMinutes, 45},
        {2700, 32400, KyrVexUnitHours, KyrVexUnitSeconds, 2700},
        {5400, 32400, KyrVexUnitWorkDays, KyrVexUnitSeconds, 5400},
        {-3600, 32400, KyrVexUnitHours, KyrVexUnitHours, -1},
        // A day span below 2 s never chooses work days and never divides by zero.
        {3600, 0, KyrVexUnitHours, KyrVexUnitHours, 1},
        {7, 1, KyrVexUnitWorkDays, KyrVexUnitSeconds, 7},
        {0, 0, KyrVexUnitSeconds, KyrVexUnitHours, 0},
    };
    for (const auto& c : cases) {
        const TKyrVexGanttDurationChoice choice = Engine::ChooseDurationUnit(c.seconds, c.daySpan, c.current);
        EXPECT_EQ(choice.Unit, c.unit) << c.seconds << " s, day span " << c.daySpan;
        EXPECT_DOUBLE_EQ(choice.Value, c.value) << c.seconds << " s, day span " << c.daySpan;
    }

    const Engine engine(OfficeRules());
    // Monday 08:00 to Tuesday 12:30 holds 9 + 4.5 hours of work, the 48600 s of the first row; the
    // reversed order gives the same size, negative.
    const TKyrVexGanttDurationChoice forward =
        engine.GetDurationBetweenDateTimes(June(3, 8), June(4, 12, 30), KyrVexUnitHours);
    EXPECT_EQ(forward.Unit, KyrVexUnitWorkDays);
    EXPECT_DOUBLE_EQ(forward.Value, 1.5);
    const TKyrVexGanttDurationChoice backward =
        engine.GetDurationBetweenDateTimes(June(4, 12, 30), June(3, 8), KyrVexUnitHours);
    EXPECT_DOUBLE_EQ(backward.Value, -1.5);
}

TEST(WorkCalendarEngine, EmptyWorkingDaysMeanAllSeven)
{
    // No working-day bits read as all seven, so Saturday 10:00, inside 08:00-17:00, is already
    // working time.
    const Engine engine(MakeRules(0, {{Tod(8), Tod(17)}}));
    EXPECT_EQ(engine.WorkingDays(), 0x7F);
    EXPECT_EQ(engine.GetActualStartDateTime(June(8, 10)), June(8, 10));
}

TEST(WorkCalendarEngine, WholeDayHolidayOnOfficeCalendar)
{
    const Engine engine(OfficeRules({WholeDays(June(5), June(5, 23, 59, 59, 999))}));
    // Wednesday 10:00 moves to Thursday 08:00; two days from Tuesday 08:00 take Tuesday and
    // Thursday; counting back from Thursday 17:00 returns to Tuesday 08:00; and the work between
    // is 2 × 9 = 18 hours.
    EXPECT_EQ(engine.GetActualStartDateTime(June(5, 10)), June(6, 8));
    EXPECT_EQ(engine.GetActualEndDateTime(June(4, 8), KyrVexUnitWorkDays, 2), June(6, 17));
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(6, 17), KyrVexUnitWorkDays, 2), June(4, 8));
    EXPECT_EQ(engine.GetWorkTimeDifference(June(4, 8), June(6, 17)), 18 * Hour);
}

TEST(WorkCalendarEngine, DerivedDayValues)
{
    const Engine office(OfficeRules());
    EXPECT_EQ(office.DaySpan(), 32400);
    EXPECT_EQ(office.WorkDayStart(), Tod(8));
    EXPECT_EQ(office.WorkDayEnd(), Tod(17));

    // No spans: the whole day works, 86400 s, from 0 up to the last millisecond before midnight.
    const Engine allDay(MakeRules(0x7F, {}));
    EXPECT_EQ(allDay.DaySpan(), 86400);
    EXPECT_EQ(allDay.WorkDayStart(), 0);
    EXPECT_EQ(allDay.WorkDayEnd(), Day - 1);

    // The default span 00:00:00.001-23:59:59.999 is the whole day on the whole-second grid.
    const Engine defaultSpan(MakeRules(0x7F, {{1, Day - 1}}));
    // 1 ms rounds to 00:00:00 and 23:59:59.999 to midnight, so one work day from Monday midnight
    // ends at Tuesday midnight.
    EXPECT_EQ(defaultSpan.DaySpan(), 86400);
    EXPECT_EQ(defaultSpan.GetActualEndDateTime(June(3), KyrVexUnitWorkDays, 1), June(4));

    // Overlapping spans count once.
    const Engine overlapping(MakeRules(MondayToFriday, {{Tod(8), Tod(12)}, {Tod(10), Tod(14)}}));
    EXPECT_EQ(overlapping.DaySpan(), 6 * 3600);
}

TEST(WorkCalendarEngine, ExplicitDayBoundsShapeADayWithoutSpans)
{
    Rules rules = MakeRules(MondayToFriday, {});
    // Without spans, explicit bounds of 08:00-17:00 act as one span: 9 hours, Monday 03:00 moves
    // to 08:00, and Friday 15:00 plus 4 hours ends at Monday 10:00.
    rules.DayStartMs = Tod(8);
    rules.DayEndMs = Tod(17);
    const Engine engine(rules);
    EXPECT_EQ(engine.DaySpan(), 32400);
    EXPECT_EQ(engine.WorkDayStart(), Tod(8));
    EXPECT_EQ(engine.WorkDayEnd(), Tod(17));
    EXPECT_EQ(engine.GetActualStartDateTime(June(3, 3)), June(3, 8));
    EXPECT_EQ(engine.GetActualEndDateTime(June(7, 15), KyrVexUnitHours, 4), June(10, 10));

    // Bounds that pass midnight give a night; equal bounds leave the whole day.
    Rules night = MakeRules(0x7F, {});
    // 22:00 to 06:00 is 2 + 6 = 8 hours, and Tuesday noon moves on to Tuesday 22:00.
    night.DayStartMs = Tod(22);
    night.DayEndMs = Tod(6);
    EXPECT_EQ(Engine(night).DaySpan(), 8 * 3600);
    EXPECT_EQ(Engine(night).GetActualStartDateTime(June(4, 12)), June(4, 22));
    // A start equal to the end gives the whole 86400 s.
    night.DayEndMs = Tod(22);
    EXPECT_EQ(Engine(night).DaySpan(), 86400);

    // With spans the spans rule the hours; the explicit bounds are only reported.
    rules.Spans = {{Tod(9), Tod(12)}};
    const Engine withSpans(rules);
    EXPECT_EQ(withSpans.DaySpan(), 3 * 3600);
    EXPECT_EQ(withSpans.WorkDayStart(), Tod(8));
    EXPECT_EQ(withSpans.GetActualStartDateTime(June(3, 8)), June(3, 9));
}

TEST(WorkCalendarEngine, NewRulesReplaceEverythingDerived)
{
    Engine engine(OfficeRules({WholeDays(June(5), June(5))}));
    EXPECT_EQ(engine.GetActualStartDateTime(June(5, 10)), June(6, 8));
    // SetRules drops the Wednesday holiday along with the office hours: every day now works
    // 09:00-10:00, 3600 s.
    engine.SetRules(MakeRules(0x7F, {{Tod(9), Tod(10)}}));
    EXPECT_FALSE(engine.IsHoliday(June(5, 10)));
    EXPECT_EQ(engine.DaySpan(), 3600);
    // Saturday 10:00 is past that day's hour, so the next start is Sunday 09:00; Monday to Monday
    // holds seven such hours.
    EXPECT_EQ(engine.GetActualStartDateTime(June(8, 10)), June(9, 9));
    EXPECT_EQ(engine.GetWorkTimeDifference(June(3), June(10)), 7 * Hour);
}

TEST(WorkCalendarEngine, MembershipTests)
{
    const Engine engine(OfficeRules({WholeDays(June(5), June(5))}));
    // Saturday is not a work day; Wednesday still is, though its holiday takes it out of working
    // moments.
    EXPECT_FALSE(engine.IsWorkDay(June(8, 10)));
    EXPECT_TRUE(engine.IsWorkDay(June(5, 10)));
    EXPECT_TRUE(engine.IsHoliday(June(5, 10)));
    EXPECT_FALSE(engine.IsWorkMoment(June(5, 10)));
    EXPECT_TRUE(engine.IsWorkMoment(June(4, 3))); // hours do not enter the test
    // Working hours look only at the time of day: 03:00 is outside, Saturday 09:00 inside, and
    // 17:00, a span end, outside.
    EXPECT_FALSE(engine.IsInWorkingHours(June(4, 3)));
    EXPECT_TRUE(engine.IsInWorkingHours(June(8, 9))); // weekdays do not enter this one
    EXPECT_FALSE(engine.IsInWorkingHours(June(4, 17)));
}

// ---- Neighbouring working moments and the tie rules -------------------------------------------------

TEST(WorkCalendarEngine, NeighbouringWorkMomentsOnOfficeCalendar)
{
    const Engine engine(OfficeRules());
    // Per moment: the next end, the next start unforced and forced, the previous end unforced and
    // forced, and the previous start unforced and forced; the loop checks both modes of the next
    // end against one column.
    const struct { qint64 x; qint64 nextEnd, nextStart, nextStartForced, prevEnd, prevEndForced, prevStart,
                   prevStartForced; } cases[] = {
        // Tue 10:00 inside a stretch.
        {June(4, 10), June(4, 17), June(4, 10), June(5, 8), June(3, 17), June(3, 17), June(4, 8), June(4, 8)},
        // Tue 08:00, a stretch start.
        {June(4, 8), June(4, 17), June(4, 8), June(5, 8), June(3, 17), June(3, 17), June(4, 8), June(3, 8)},
        // Tue 17:00, a stretch end.
        {June(4, 17), June(5, 17), June(4, 17), June(5, 8), June(4, 17), June(3, 17), June(4, 8), June(4, 8)},
        // Tue 18:00: a working moment outside the hours stays put when not forced.
        {June(4, 18), June(5, 17), June(4, 18), June(5, 8), June(4, 17), June(4, 17), June(4, 8), June(4, 8)},
        // Saturday 10:00.
        {June(8, 10), June(10, 17), June(10, 8), June(10, 8), June(7, 17), June(7, 17), June(7, 8), June(7, 8)},
        // Monday 08:00: the previous end is Friday 17:00.
        {June(10, 8), June(10, 17), June(10, 8), June(11, 8), June(7, 17), June(7, 17), June(10, 8), June(7, 8)},
    };
    // Unforced searches may return the moment itself, as Tuesday 08:00 is its own previous start
    // and Tuesday 17:00 its own previous end, while forced ones go to the boundary before, Monday
    // 08:00 and Monday 17:00. From a span end the next end is a day on, since the end itself is
    // not working time.
    for (const auto& c : cases) {
        SCOPED_TRACE(TKyrVexDateTime::FromMs(c.x));
        EXPECT_EQ(engine.GetNextWorkEndDateTime(c.x, false), c.nextEnd);
        EXPECT_EQ(engine.GetNextWorkEndDateTime(c.x, true), c.nextEnd);
        EXPECT_EQ(engine.GetNextWorkStartDateTime(c.x, false), c.nextStart);
        EXPECT_EQ(engine.GetNextWorkStartDateTime(c.x, true), c.nextStartForced);
        EXPECT_EQ(engine.GetPreviousWorkEndDateTime(c.x, false), c.prevEnd);
        EXPECT_EQ(engine.GetPreviousWorkEndDateTime(c.x, true), c.prevEndForced);
        EXPECT_EQ(engine.GetPreviousWorkStartDateTime(c.x, false), c.prevStart);
        EXPECT_EQ(engine.GetPreviousWorkStartDateTime(c.x, true), c.prevStartForced);
    }
}

TEST(WorkCalendarEngine, ForcedSearchesNeverReturnTheirInput)
{
    const Engine office(OfficeRules({WholeDays(June(5), June(5)), Timed(June(6, 12), June(6, 14))}));
    const Engine split(MakeRules(MondayToFriday, {{Tod(8), Tod(12)}, {Tod(13), Tod(17)}}));
    const Engine night(MakeRules(MondayToFriday, {{Tod(22), Tod(6)}}));
    for (const Engine* engine : {&office, &split, &night}) {
        // Every quarter hour from the Sunday before the sample week up to the following Monday, on
        // a calendar with holidays, one with a midday break and one with night shifts.
        for (qint64 x = June(2); x < June(10); x += 15 * Minute) {
            SCOPED_TRACE(TKyrVexDateTime::FromMs(x));
            // Each forced search must move strictly away from x in its own direction.
            EXPECT_GT(engine->GetNextWorkEndDateTime(x, true), x);
            EXPECT_GT(engine->GetNextWorkStartDateTime(x, true), x);
            EXPECT_LT(engine->GetPreviousWorkEndDateTime(x, true), x);
            EXPECT_LT(engine->GetPreviousWorkStartDateTime(x, true), x);
        }
    }
}

// ---- Mended faults -------------------------------------------------------------------------------------

TEST(WorkCalendarEngine, MomentsAtOrBeforeZeroAreNoDate)
{
    const Engine engine(OfficeRules());
    // 30/12/1899 is a Saturday; counting from it used to fall by a second a pass, forever.
    EXPECT_EQ(engine.GetWorkTimeDifference(0, June(3, 12)), 0);
    EXPECT_EQ(engine.GetWorkTimeDifference(June(3, 12), 0), 0);
    EXPECT_EQ(engine.GetWorkTimeDifference(-Day, June(3, 12)), 0);
    EXPECT_EQ(engine.GetActualStartDateTime(0), 0);
    EXPECT_EQ(engine.GetActualStartDateTime(-5 * Day), 0);
    // The two-argument form takes the work in milliseconds and also answers 0 from zero.
    EXPECT_EQ(engine.GetActualEndDateTime(0, 3 * Hour), 0);
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(-Day, 3 * Hour), 0);
    // Duration forms keep the undated fallback: the plain length, a work day being 24 hours.
    EXPECT_EQ(engine.GetActualEndDateTime(0, KyrVexUnitWorkDays, 1), Day);
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(0, KyrVexUnitHours, 2), 2 * Hour);
    // The neighbour searches, forced or not, return 0 from zero as well.
    for (bool forced : {false, true}) {
        EXPECT_EQ(engine.GetNextWorkEndDateTime(0, forced), 0);
        EXPECT_EQ(engine.GetNextWorkStartDateTime(0, forced), 0);
        EXPECT_EQ(engine.GetPreviousWorkEndDateTime(0, forced), 0);
        EXPECT_EQ(engine.GetPreviousWorkStartDateTime(0, forced), 0);
    }
    // A start that would lie before the first date is no date either.
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(At(1900, 1, 2, 10), KyrVexUnitWorkDays, 30), 0);
    // Monday 10:00 lies two days after day zero, a Saturday; the last stretch end before it would
    // be the Friday before day zero, so the answer is 0.
    EXPECT_EQ(engine.GetPreviousWorkEndDateTime(At(1900, 1, 1, 10), false), 0);
}

TEST(WorkCalendarEngine, SpanTimesOutsideTheDayAreRejected)
{
    // A time below zero, one at or past 86400000 ms, or a zero-length span is dropped. With no
    // span left the whole day works, 86400 s from midnight; a good span beside a bad one stands
    // alone, 9 hours.
    const struct { const char* name; std::vector<TKyrVexGanttWorkSpanRule> spans; qint64 daySpan; } cases[] = {
        {"only negative and past-midnight times", {{-Hour, Tod(17)}, {Tod(8), Day + Hour}, {Tod(8), Day}}, 86400},
        {"zero-length spans", {{Tod(8), Tod(8)}}, 86400},
        {"bad span beside a good one", {{Tod(8), Tod(17)}, {Tod(20), 2 * Day}}, 32400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine engine(MakeRules(MondayToFriday, c.spans));
        EXPECT_EQ(engine.DaySpan(), c.daySpan);
        EXPECT_EQ(engine.WorkDayStart(), c.daySpan == 86400 ? 0 : Tod(8));
        // With the whole day working, Tuesday 03:00 stays and Saturday 03:00 moves to Monday
        // midnight; with 08:00-17:00 both move to 08:00.
        const qint64 expectedStart = c.daySpan == 86400 ? June(4, 3) : June(4, 8);
        EXPECT_EQ(engine.GetActualStartDateTime(June(4, 3)), expectedStart);
        EXPECT_EQ(engine.GetActualStartDateTime(June(8, 3)), c.daySpan == 86400 ? June(10) : June(10, 8));
    }
}

TEST(WorkCalendarEngine, OneHolidayRuleForEveryOperation)
{
    // 24-hour calendar with a whole-day holiday on Wednesday 05/06.
    const Engine allDay(MakeRules(0x7F, {}, {WholeDays(June(5), June(5, 23, 59, 59, 999))}));
    // 23:59:59.5 rounds to Thursday 00:00:00, a working moment; 23:59:59.4 stays on the holiday.
    EXPECT_FALSE(allDay.IsHoliday(June(5, 23, 59, 59, 500)));
    EXPECT_TRUE(allDay.IsHoliday(June(5, 23, 59, 59, 400)));
    // All three moments, on the holiday or rounded past it, find Thursday midnight as the next
    // start.
    for (const qint64 x : {June(5, 23, 59, 59, 500), June(5, 23, 59, 59, 400), June(5, 10)}) {
        EXPECT_EQ(allDay.GetActualStartDateTime(x), June(6));
        EXPECT_EQ(allDay.GetNextWorkStartDateTime(x, false), June(6));
    }
    // Tuesday noon to Thursday noon holds 12 hours before the holiday and 12 after, one day.
    EXPECT_EQ(allDay.GetWorkTimeDifference(June(4, 12), June(6, 12)), Day);

    // A timed holiday is one continuous interval with both ends included, from its first day on.
    const Engine timed(MakeRules(0x7F, {}, {Timed(At(2024, 3, 20, 10), At(2024, 3, 22, 16))}));
    const struct { qint64 x; bool holiday; } cases[] = {
        {At(2024, 3, 20, 12), true}, // its own first day counts
        {At(2024, 3, 21, 18), true}, // continuous, not a daily window
        {At(2024, 3, 22, 10), true},
        {At(2024, 3, 22, 16), true}, // end included
        {At(2024, 3, 22, 16, 0, 1), false},
        {At(2024, 3, 20, 9, 59, 59), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(timed.IsHoliday(c.x), c.holiday) << TKyrVexDateTime::FromMs(c.x);
    // Thursday 18:00 lies inside; the end second 16:00:00 is included too, so work resumes one
    // second later.
    EXPECT_EQ(timed.GetActualStartDateTime(At(2024, 3, 21, 18)), At(2024, 3, 22, 16, 0, 1));

    // A whole-day holiday entered with a time still covers its first day.
    const Engine dated(OfficeRules({WholeDays(June(5, 10), June(5, 12))}));
    // Entered as 10:00 to 12:00, the whole-day holiday still covers 08:00 and all of Wednesday.
    EXPECT_TRUE(dated.IsHoliday(June(5, 8)));
    EXPECT_EQ(dated.GetActualStartDateTime(June(5, 8)), June(6, 8));

    // A timed holiday over a whole day (end 23:59:59.999) ends at midnight.
    const Engine timedDay(MakeRules(0x7F, {}, {Timed(June(5), June(5, 23, 59, 59, 999))}));
    // Wednesday 23:59:59 is inside and Thursday 00:00 outside, so from Wednesday 01:00 work
    // resumes at Thursday midnight.
    EXPECT_TRUE(timedDay.IsHoliday(June(5, 23, 59, 59)));
    EXPECT_FALSE(timedDay.IsHoliday(June(6)));
    EXPECT_EQ(timedDay.GetActualStartDateTime(June(5, 1)), June(6));
}

TEST(WorkCalendarEngine, InputsAreRoundedToWholeSeconds)
{
    const Engine engine(OfficeRules());
    // Moments round to the nearest second: 10:00:00.400 stays at 10:00, and 07:59:59.600 becomes
    // 08:00, already working time.
    EXPECT_EQ(engine.GetActualStartDateTime(June(4, 10, 0, 0, 400)), June(4, 10));
    EXPECT_EQ(engine.GetActualStartDateTime(June(4, 7, 59, 59, 600)), June(4, 8));
    // 1500 ms of work rounds half to even to 2 s and ends at 08:00:02; 400 ms between two moments
    // rounds to nothing.
    EXPECT_EQ(engine.GetActualEndDateTime(June(4, 8), 1500), June(4, 8, 0, 2));
    EXPECT_EQ(engine.GetWorkTimeDifference(June(4, 10), June(4, 10, 0, 0, 400)), 0);
    // Durations round halves to even.
    EXPECT_EQ(engine.GetWorkDuration(KyrVexUnitSeconds, 0.5), 0);
    EXPECT_EQ(engine.GetWorkDuration(KyrVexUnitSeconds, 1.5), 2 * Second);
    EXPECT_EQ(engine.GetWorkDuration(KyrVexUnitSeconds, 2.5), 2 * Second);
    EXPECT_EQ(engine.GetWorkDuration(KyrVexUnitMinutes, 2.5), 150 * Second);
    // The plain duration ignores the calendar: 1.5 work days are 36 hours, not 1.5 × 9.
    EXPECT_EQ(Engine::GetPlainDuration(KyrVexUnitWorkDays, 1.5), 36 * Hour);
}

TEST(WorkCalendarEngine, StretchesEndAtTheNextNonWorkingDay)
{
    // Monday to Friday around the clock.
    const Engine engine(MakeRules(MondayToFriday, {}));
    // Around the clock on weekdays, Friday noon plus 24 hours skips the weekend and ends at Monday
    // noon; five days from Monday midnight end exactly at Saturday 00:00 and six at Tuesday 00:00.
    EXPECT_EQ(engine.GetActualEndDateTime(June(7, 12), KyrVexUnitWorkDays, 1), June(10, 12));
    EXPECT_EQ(engine.GetActualEndDateTime(June(3), KyrVexUnitWorkDays, 6), June(11));
    EXPECT_EQ(engine.GetActualEndDateTime(June(3), KyrVexUnitWorkDays, 5), June(8));
    // 432000 s is five whole days.
    EXPECT_EQ(engine.GetWorkTimeDifference(June(3), June(10)), 432000 * Second);
    // A weekday stretch runs unbroken from Monday 00:00 to Saturday 00:00, so from Saturday the
    // next end is the following Saturday, and from Tuesday it is this Saturday.
    EXPECT_EQ(engine.GetNextWorkEndDateTime(June(8, 10), false), June(15));
    EXPECT_EQ(engine.GetNextWorkEndDateTime(June(4, 10), false), June(8));

    // On the office calendar the next work end after a Saturday is Monday's, never earlier.
    const Engine office(OfficeRules());
    EXPECT_EQ(office.GetNextWorkEndDateTime(June(8, 10), false), June(10, 17));

    // Around the clock every day: no stretch end, so the next end is a day later.
    const Engine always(MakeRules(0x7F, {}));
    EXPECT_EQ(always.GetNextWorkEndDateTime(June(4, 10), false), June(5, 10));
    // The next forced start is the next midnight, and there is no previous end at all, which reads
    // as 0.
    EXPECT_EQ(always.GetNextWorkStartDateTime(June(4, 10), true), June(5));
    EXPECT_EQ(always.GetPreviousWorkEndDateTime(June(4, 10), false), 0);
}

TEST(WorkCalendarEngine, StartByEndCountsFromTheLastWorkingStretch)
{
    const Engine engine(OfficeRules());
    // Wednesday 20:00 counts back from 17:00; Saturday 10:00 counts back from Friday 17:00 through
    // Thursday to Wednesday 08:00.
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(5, 20), KyrVexUnitWorkDays, 1), June(5, 8));
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(8, 10), KyrVexUnitWorkDays, 3), June(5, 8));
    // An end stored as a date only; the start found ends where it should.
    const qint64 start = engine.GetActualStartDateTimeByEnd(June(7), KyrVexUnitWorkDays, 3);
    EXPECT_EQ(start, June(4, 8));
    EXPECT_EQ(engine.GetActualEndDateTime(start, KyrVexUnitWorkDays, 3), June(6, 17));
}

TEST(WorkCalendarEngine, MidnightSpanCountsItsRealLength)
{
    const Engine night(MakeRules(0x7F, {{Tod(22), Tod(6)}}));
    // 22:00-06:00 is 8 hours, so one work day from Monday 22:00 ends at Tuesday 06:00; 05:00 is
    // inside and the end, 06:00, is not.
    EXPECT_EQ(night.DaySpan(), 8 * 3600);
    EXPECT_EQ(night.GetActualEndDateTime(June(3, 22), KyrVexUnitWorkDays, 1), June(4, 6));
    EXPECT_TRUE(night.IsInWorkingHours(June(4, 5)));
    EXPECT_FALSE(night.IsInWorkingHours(June(4, 6)));
}

TEST(WorkCalendarEngine, MidnightSpanBelongsToTheDayItStarts)
{
    // Friday night runs into Saturday morning although Saturday is off; Sunday night does not exist.
    const Engine night(MakeRules(MondayToFriday, {{Tod(22), Tod(6)}}));
    // Saturday 03:00 lies in Friday's shift, so it is its own actual start, although IsWorkMoment,
    // which checks the weekday, says no.
    EXPECT_EQ(night.GetActualStartDateTime(June(8, 3)), June(8, 3));
    EXPECT_FALSE(night.IsWorkMoment(June(8, 3)));
    // From Saturday 06:00 and from Monday 03:00 the next shift is Monday 22:00, since Monday's
    // early hours would belong to Sunday's night; Monday to Monday holds five 8-hour nights.
    EXPECT_EQ(night.GetActualStartDateTime(June(8, 6)), June(10, 22));
    EXPECT_EQ(night.GetActualStartDateTime(June(10, 3)), June(10, 22));
    EXPECT_EQ(night.GetWorkTimeDifference(June(3), June(10)), 5 * 8 * Hour);
}

TEST(WorkCalendarEngine, ExtremeInputsStayBounded)
{
    // A holiday spanning years, huge durations and far dates answer at once and without overflow.
    const Engine engine(OfficeRules({WholeDays(At(2024, 1, 1), At(2030, 12, 31)),
                                     Timed(At(1800, 1, 1), At(1900, 1, 5))}));
    // From inside the long holiday the next start is 08:00 on the day after it ends, and the
    // previous end is 17:00 on the last working day before it begins.
    EXPECT_EQ(engine.GetActualStartDateTime(At(2025, 6, 1, 12)), At(2031, 1, 1, 8));
    EXPECT_EQ(engine.GetPreviousWorkEndDateTime(At(2025, 6, 1, 12), false), At(2023, 12, 29, 17));
    // 1e300 work days land beyond year 9999 without overflow, and counting them back from a real
    // date gives 0, no date.
    EXPECT_GT(engine.GetActualEndDateTime(June(3, 8), KyrVexUnitWorkDays, 1e300), At(9999, 1, 1));
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(June(3, 8), KyrVexUnitWorkDays, 1e300), 0);
    // A NaN amount counts as no work; the largest moment still yields a positive start, and a
    // difference up to it stays a whole number of seconds.
    EXPECT_EQ(engine.GetWorkDuration(KyrVexUnitHours, std::nan("")), 0);
    EXPECT_GT(engine.GetActualStartDateTime(std::numeric_limits<qint64>::max()), 0);
    EXPECT_EQ(engine.GetWorkTimeDifference(1, std::numeric_limits<qint64>::max()) % Second, 0);
    // ToMs turns an infinite day count into 0.
    EXPECT_EQ(TKyrVexDateTime::ToMs(std::numeric_limits<double>::infinity()), 0);
    // The smallest moment with a huge negative amount still answers with a negative moment.
    EXPECT_LT(engine.GetActualEndDateTime(std::numeric_limits<qint64>::min(), KyrVexUnitHours, -1e300), 0);
    // Negative work runs the other way.
    EXPECT_EQ(engine.GetActualEndDateTime(At(2031, 1, 2, 10), -2 * Hour), At(2031, 1, 2, 8));
    EXPECT_EQ(engine.GetActualStartDateTimeByEnd(At(2031, 1, 2, 10), -2 * Hour), At(2031, 1, 2, 12));
}

// ---- Brute-force reference ----------------------------------------------------------------------------

namespace {

// Working time painted second by second straight from the rules, over a window of whole days.
class ReferenceCalendar
{
public:
    // One flag per second of the window, days × 86400 of them, all non-working at first.
    ReferenceCalendar(const Rules& rules, qint64 firstDay, int days)
        : m_first(firstDay), m_working(std::size_t(days) * 86400, 0)
    {
        // Starting a day early lets a night span begun the day before the window paint its morning
        // part; Paint clips the rest.
        for (int day = -1; day < days; ++day) {
            const qint64 date = firstDay + day * Day;
            // Days since day zero through QDate; dayOfWeek gives 1 for Monday to 7 for Sunday, and
            // % 7 makes Sunday 0 to match the bit layout.
            const int weekday = QDate(1899, 12, 30).addDays(date / Day).dayOfWeek() % 7;
            if (!(rules.WorkingDays & (1 << weekday)))
                continue;
            // A working day with no spans works around the clock.
            if (rules.Spans.empty())
                Paint(date, date + Day, 1);
            for (const TKyrVexGanttWorkSpanRule& span : rules.Spans) {
                // An end before the start passes midnight, so 22:00-06:00 paints up to 06:00 of
                // the next day.
                const qint64 end = span.EndMs < span.StartMs ? span.EndMs + Day : span.EndMs;
                Paint(date + span.StartMs, date + end, 1);
            }
        }
        // Holidays are painted after all working time so that they clear whatever the spans
        // painted.
        for (const TKyrVexGanttWorkHolidayRule& holiday : rules.Holidays) {
            // A timed holiday covers its end second too, hence the extra second; a whole-day one
            // runs from its start day's midnight to the midnight after its end day.
            if (holiday.UseTime)
                Paint(holiday.StartMs, holiday.EndMs + Second, 0);
            else
                Paint(holiday.StartMs / Day * Day, holiday.EndMs / Day * Day + Day, 0);
        }
        // m_prefix[i] counts the working seconds before index i, so the work in any interval is
        // one subtraction.
        m_prefix.assign(m_working.size() + 1, 0);
        for (std::size_t i = 0; i < m_working.size(); ++i) {
            m_prefix[i + 1] = m_prefix[i] + m_working[i];
            // A start is a working second after a non-working one, an end a non-working second
            // after a working one; index 0 has no predecessor and is never a boundary.
            if (i > 0 && m_working[i] && !m_working[i - 1])
                m_starts.push_back(Moment(i));
            if (i > 0 && !m_working[i] && m_working[i - 1])
                m_ends.push_back(Moment(i));
        }
    }

    bool Working(qint64 t) const { return m_working[Index(t)] != 0; }

    qint64 Difference(qint64 a, qint64 b) const
    {
        // Working seconds between the two moments in either order, returned in milliseconds.
        return qint64(m_prefix[Index(std::max(a, b))] - m_prefix[Index(std::min(a, b))]) * Second;
    }

    // Earliest e >= x with the work done in [x, e).
    qint64 End(qint64 x, qint64 work) const
    {
        // lower_bound gives the first index whose count reaches the target, the earliest e. From
        // Monday 08:00 with 9 hours on office hours the count first reaches it at 17:00, so the
        // end stays there instead of at Tuesday 08:00.
        const int target = m_prefix[Index(x)] + int(work / Second);
        const auto it = std::lower_bound(m_prefix.begin() + Index(x), m_prefix.end(), target);
        return Moment(std::size_t(it - m_prefix.begin()));
    }

    // Latest s <= x with the work done in [s, x).
    qint64 StartByEnd(qint64 x, qint64 work) const
    {
        // upper_bound over the indices up to x finds the first count above the target, and the one
        // before it is the latest s. Where the count stays flat over non-working time the latest
        // index is the stretch start, Friday 08:00 rather than Thursday 17:00.
        const int target = m_prefix[Index(x)] - int(work / Second);
        const auto it = std::upper_bound(m_prefix.begin(), m_prefix.begin() + Index(x) + 1, target);
        return Moment(std::size_t(it - m_prefix.begin()) - 1);
    }

    // A non-working moment moves to the first stretch start after it.
    qint64 ActualStart(qint64 x) const { return Working(x) ? x : FirstAfter(m_starts, x); }
    // The next end is searched from the actual start, so from a span end such as Tuesday 17:00 it
    // is Wednesday's end.
    qint64 NextEnd(qint64 x) const { return FirstAfter(m_ends, ActualStart(x)); }
    qint64 NextStartForced(qint64 x) const { return FirstAfter(m_starts, x); }
    // Forced searches step back one second so that a boundary at x itself does not count; unforced
    // ones accept it.
    qint64 PreviousEnd(qint64 x, bool forced) const { return LastBefore(m_ends, forced ? x - Second : x); }
    qint64 PreviousStart(qint64 x, bool forced) const { return LastBefore(m_starts, forced ? x - Second : x); }

private:
    std::size_t Index(qint64 t) const
    {
        // Outside the window there is nothing to compare against, so the reference throws and the
        // test reports the case as failed.
        const qint64 index = (t - m_first) / Second;
        if (index < 0 || index >= qint64(m_working.size()))
            throw std::out_of_range("moment outside the reference window");
        return std::size_t(index);
    }

    // Turns an index back into a moment on the window's whole-second grid.
    qint64 Moment(std::size_t index) const { return m_first + qint64(index) * Second; }

    // The first boundary strictly after t, the last one at or before t; both must exist in the window.
    static qint64 FirstAfter(const std::vector<qint64>& boundaries, qint64 t)
    {
        const auto it = std::upper_bound(boundaries.begin(), boundaries.end(), t);
        if (it == boundaries.end())
            throw std::out_of_range("no boundary after the moment in the reference window");
        return *it;
    }

    // The last boundary at or before t, throwing when the window holds none.
    static qint64 LastBefore(const std::vector<qint64>& boundaries, qint64 t)
    {
        const auto it = std::upper_bound(boundaries.begin(), boundaries.end(), t);
        if (it == boundaries.begin())
            throw std::out_of_range("no boundary before the moment in the reference window");
        return *std::prev(it);
    }

    void Paint(qint64 from, qint64 to, char value)
    {
        // Clipped to the window, then every second in [from, to) is set.
        from = std::max(from, m_first);
        to = std::min(to, m_first + qint64(m_working.size()) * Second);
        for (qint64 t = from; t < to; t += Second)
            m_working[std::size_t((t - m_first) / Second)] = value;
    }

    qint64 m_first;
    std::vector<char> m_working;
    // For the 70-day window used below the largest count is 70 × 86400 = 6048000, well inside int.
    std::vector<int> m_prefix;
    std::vector<qint64> m_starts; // stretch starts, ascending
    std::vector<qint64> m_ends; // stretch ends, ascending
};

struct ReferenceCase
{
    const char* Name;
    Rules CalendarRules;
};

// Lets Google Test print a parameter by its name.
void PrintTo(const ReferenceCase& c, std::ostream* out)
{
    *out << c.Name;
}

class WorkCalendarReference : public ::testing::TestWithParam<ReferenceCase>
{
};

} // namespace

TEST_P(WorkCalendarReference, ClosedFormMatchesSecondBySecondCounting)
{
    const Rules& rules = GetParam().CalendarRules;
    const qint64 first = At(2024, 5, 6); // window of ten weeks
    // The reference and the engine answer from the same rules.
    const ReferenceCalendar reference(rules, first, 70);
    const Engine engine(rules);

    // A fixed seed makes the 2000 drawn cases repeat from run to run.
    std::mt19937_64 random(20240603);
    // Draws from [from, to) on the given grid: the modulus is the number of grid steps, so every
    // result is from plus a whole number of steps.
    const auto pick = [&random](qint64 from, qint64 to, qint64 grid) {
        return from + qint64(random() % quint64((to - from) / grid)) * grid;
    };
    // Up to twelve working days of work, in milliseconds.
    const qint64 maxWork = 12 * engine.DaySpan() * Second;
    for (int i = 0; i < 2000; ++i) {
        // Half the cases on a quarter-hour grid, where span and holiday boundaries lie.
        const qint64 grid = (i % 2 == 0) ? 15 * Minute : Second;
        // x lies in weeks five and six and y in weeks four to seven, leaving four weeks on either
        // side of x for searches the reference must answer inside its ten-week window.
        const qint64 x = pick(first + 28 * Day, first + 42 * Day, grid);
        const qint64 y = pick(first + 21 * Day, first + 49 * Day, grid);
        // One case in ten uses zero work, for which both directions must return x itself;
        // otherwise the work follows the grid of x.
        const qint64 work = (i % 10 == 0) ? 0 : pick(Second, maxWork, grid == Second ? Second : 15 * Minute);
        SCOPED_TRACE(testing::Message() << "x " << TKyrVexDateTime::FromMs(x) << " y " << TKyrVexDateTime::FromMs(y)
                                        << " work " << work / Second << " s");

        EXPECT_EQ(engine.GetActualStartDateTime(x), reference.ActualStart(x));
        EXPECT_EQ(engine.GetActualEndDateTime(x, work), work == 0 ? x : reference.End(x, work));
        EXPECT_EQ(engine.GetActualStartDateTimeByEnd(x, work), work == 0 ? x : reference.StartByEnd(x, work));
        EXPECT_EQ(engine.GetWorkTimeDifference(x, y), reference.Difference(x, y));
        // The reference offers the next end unforced and the next start forced only; both previous
        // searches run in both modes.
        EXPECT_EQ(engine.GetNextWorkEndDateTime(x, false), reference.NextEnd(x));
        EXPECT_EQ(engine.GetNextWorkStartDateTime(x, true), reference.NextStartForced(x));
        for (bool forced : {false, true}) {
            EXPECT_EQ(engine.GetPreviousWorkEndDateTime(x, forced), reference.PreviousEnd(x, forced));
            EXPECT_EQ(engine.GetPreviousWorkStartDateTime(x, forced), reference.PreviousStart(x, forced));
        }
    }
}

// Six calendars: office hours with a whole-day holiday, a timed one across two days and a
// whole-day one entered with a time; Monday to Saturday with a lunch break and an overlapping
// span; weekday nights; every day around the clock; Sunday, Wednesday and Saturday with
// overlapping spans across midnight; and weekdays around the clock. The last argument names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Calendars, WorkCalendarReference,
    ::testing::Values(
        ReferenceCase{"Office", OfficeRules({WholeDays(At(2024, 6, 5), At(2024, 6, 5)),
                                             Timed(At(2024, 6, 13, 13), At(2024, 6, 14, 10, 30)),
                                             WholeDays(At(2024, 6, 17, 9), At(2024, 6, 18))})},
        ReferenceCase{"SplitDay",
                      MakeRules(0b1111110, {{Tod(8), Tod(12)}, {Tod(13), Tod(17, 30)}, {Tod(9), Tod(11)}},
                                {Timed(At(2024, 6, 11, 10, 15, 30), At(2024, 6, 11, 14)),
                                 WholeDays(At(2024, 6, 14), At(2024, 6, 15, 12)),
                                 Timed(At(2024, 6, 20, 8), At(2024, 6, 20, 9, 0, 17))})},
        ReferenceCase{"NightShift",
                      MakeRules(MondayToFriday, {{Tod(22), Tod(6)}},
                                {WholeDays(At(2024, 6, 4), At(2024, 6, 4)),
                                 Timed(At(2024, 6, 13, 2), At(2024, 6, 13, 23))})},
        ReferenceCase{"AroundTheClock",
                      MakeRules(0x7F, {},
                                {WholeDays(At(2024, 5, 20), At(2024, 5, 20)),
                                 WholeDays(At(2024, 6, 1), At(2024, 6, 2)),
                                 Timed(At(2024, 6, 6, 12), At(2024, 6, 7, 6, 30, 10)),
                                 WholeDays(At(2024, 6, 12), At(2024, 6, 12)),
                                 WholeDays(At(2024, 6, 13), At(2024, 6, 13)),
                                 Timed(At(2024, 7, 10, 9), At(2024, 7, 10, 10))})},
        // Saturday night runs across the week boundary into Sunday morning.
        ReferenceCase{"WeekendNights",
                      MakeRules(0b1001001, {{Tod(20), Tod(8)}, {Tod(7), Tod(9)}},
                                {Timed(At(2024, 6, 9, 3), At(2024, 6, 9, 4)),
                                 WholeDays(At(2024, 6, 15), At(2024, 6, 15))})},
        ReferenceCase{"WeekdaysAroundTheClock",
                      MakeRules(MondayToFriday, {}, {WholeDays(At(2024, 6, 10), At(2024, 6, 10))})}),
    [](const ::testing::TestParamInfo<ReferenceCase>& info) { return std::string(info.param.Name); });
