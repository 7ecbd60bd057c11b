/*
 * Drives TKyrVexGanttTimeline views built by MakeTimeline from a TTimelineSetup through the
 * conversions between moments, pixel values along the time axis and {Col, Row} cells, in every
 * timeline mode and display unit. Each test builds its own view, so no state carries from one test
 * to the next. The parameterised suites take one AxisCase or HeaderCase per instance, and PrintTo
 * gives each instance its Name in the output. Further groups check inactive and disabled times,
 * hit testing from pixel points, header and position texts, the current-time marker, mode resets,
 * navigation and view starts, with values measured in units of SlotSize.
 */
#include "timelinetesting.h"

#include <gtest/gtest.h>

namespace {

// Expected values are divided by this, so cases read in slots: for example 112.5 px is 4.5 slots.
constexpr double SlotSize = 25; // default DisplayUnitSize

// ---- moment <-> value <-> cell, every mode and unit ------------------------

struct AxisCase
{
    const char* Name;
    TTimelineSetup Setup;
    TDateTime Moment;
    // This is the slot count the view must have before any mapping is checked.
    int RowCount;
    double Slots; // expected value in slots
    // The cell is given as {Col, Row}. Col is the position (a day, month or resource column) and
    // Row is the slot nearest the moment.
    TKyrVexGanttTimelineCell Cell;
    // This is the start of Cell. It can lie after Moment, as in the evening case where 18:00 on 5
    // March rounds to 6 March.
    TDateTime CellStart;
};

// Lets gtest print a case by its Name instead of dumping the struct's bytes.
void PrintTo(const AxisCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Resources default to none and positions to three. Fields not set here keep TTimelineSetup's
// defaults.
TTimelineSetup Config(TKyrVexGanttTimelineMode AMode, int AUnit, TKyrVexGanttTimelineDisplayUnitType AType,
                     int AResources = 0, int APositions = 3)
{
    TTimelineSetup s;
    s.Mode = AMode;
    s.Unit = AUnit;
    s.UnitType = AType;
    s.Resources = AResources;
    s.Positions = APositions;
    return s;
}

class TimelineAxisMapping : public ::testing::TestWithParam<AxisCase>
{
};

// Each case runs through four conversions: moment to value, moment to cell, cell back to its start
// moment, and value back to the moment using the case's column.
TEST_P(TimelineAxisMapping, MapsMomentsToValuesCellsAndBack)
{
    const AxisCase& c = GetParam();
    auto view = MakeTimeline(c.Setup);
    // ASSERT stops the case here, because with a wrong slot count every cell below would be off.
    ASSERT_EQ(view->RowCount(), c.RowCount);

    // Neither flag is set, so the moment is read as a start and is not clamped to the period.
    const double value = view->DateTimeToValue(c.Moment, false, false);
    EXPECT_NEAR(value / SlotSize, c.Slots, 1e-9);
    // The cell is the nearest slot, and an exact half goes to the even row. So 4.5 slots lands in
    // row 4, 13.5 in DayHours lands in row 14, and 1.5 in the custom-boundaries test lands in row
    // 2.
    EXPECT_EQ(view->DateTimeToCell(c.Moment, false), c.Cell);
    // The start is compared with SameMoment rather than ==, because the round trip goes through
    // floating-point days. The streamed text shows the actual start on failure.
    EXPECT_TRUE(TKyrVexDateTime::SameMoment(view->CellToDateTime(c.Cell), c.CellStart))
        << qPrintable(TKyrVexDateTimeFormat::Format("dd/mm/yyyy hh:nn:ss.zzz", view->CellToDateTime(c.Cell)));
    // Passing c.Cell.Col selects the position, so in the multi-day and multi-month cases the value
    // is read within that day or month.
    EXPECT_TRUE(TKyrVexDateTime::SameMoment(view->ValueToDateTime(value, c.Cell.Col, -1), c.Moment))
        << "value maps back to the moment";
}

// The start is 1 March 2024 and DayPeriod spans ten days. So 5 March 12:00 is 4.5 day slots, 108
// hour slots (4 × 24 + 12), or at 01:00 194 half-hour slots (4 × 48 + 2); 3600 s and 3600000 ms
// are both one hour. With two resources, MultiResDay puts 2 March of resource 0 at column 2 (day ×
// 2 + resource), while MultiDayRes puts it at column 1 (resource × 3 + day). Month has 31 rows for
// March, and April is MultiMonth's column 1.
INSTANTIATE_TEST_SUITE_P(
    EveryModeAndUnit, TimelineAxisMapping,
    ::testing::Values(
        AxisCase{"DayPeriodDays", Config(pmDayPeriod, 1, pduDay), At(2024, 3, 5, 12), 10, 4.5, {0, 4}, At(2024, 3, 5)},
        AxisCase{"DayPeriodDaysMorning", Config(pmDayPeriod, 1, pduDay), At(2024, 3, 5, 6), 10, 4.25, {0, 4},
                 At(2024, 3, 5)},
        AxisCase{"DayPeriodDaysEvening", Config(pmDayPeriod, 1, pduDay), At(2024, 3, 5, 18), 10, 4.75, {0, 5},
                 At(2024, 3, 6)},
        AxisCase{"DayPeriodHours", Config(pmDayPeriod, 1, pduHour), At(2024, 3, 5, 12), 240, 108, {0, 108},
                 At(2024, 3, 5, 12)},
        AxisCase{"DayPeriodHalfHours", Config(pmDayPeriod, 30, pduMinute), At(2024, 3, 5, 1), 480, 194, {0, 194},
                 At(2024, 3, 5, 1)},
        AxisCase{"DayPeriodSeconds", Config(pmDayPeriod, 3600, pduSecond), At(2024, 3, 5, 12), 240, 108, {0, 108},
                 At(2024, 3, 5, 12)},
        AxisCase{"DayPeriodMilliseconds", Config(pmDayPeriod, 3600000, pduMilliSecond), At(2024, 3, 5, 12), 240, 108,
                 {0, 108}, At(2024, 3, 5, 12)},
        AxisCase{"HalfDayPeriod", Config(pmHalfDayPeriod, 12, pduHour), At(2024, 3, 5, 12), 20, 9, {0, 9},
                 At(2024, 3, 5, 12)},
        AxisCase{"DayHalfHours", Config(pmDay, 30, pduMinute), At(2024, 3, 1, 1), 48, 2, {0, 2}, At(2024, 3, 1, 1)},
        AxisCase{"DayHours", Config(pmDay, 1, pduHour), At(2024, 3, 1, 13, 30), 48, 13.5, {0, 14}, At(2024, 3, 1, 14)},
        AxisCase{"MultiDay", Config(pmMultiDay, 30, pduMinute), At(2024, 3, 2, 1), 48, 2, {1, 2}, At(2024, 3, 2, 1)},
        AxisCase{"MultiResDay", Config(pmMultiResDay, 30, pduMinute, 2, 6), At(2024, 3, 2, 1), 48, 2, {2, 2},
                 At(2024, 3, 2, 1)},
        AxisCase{"MultiDayRes", Config(pmMultiDayRes, 30, pduMinute, 2, 6), At(2024, 3, 2, 1), 48, 2, {1, 2},
                 At(2024, 3, 2, 1)},
        AxisCase{"MultiResDayWithoutResourcesIsDay", Config(pmMultiResDay, 30, pduMinute), At(2024, 3, 1, 1), 48, 2,
                 {0, 2}, At(2024, 3, 1, 1)},
        AxisCase{"Month", Config(pmMonth, 1, pduDay), At(2024, 3, 5, 12), 31, 4.5, {0, 4}, At(2024, 3, 5)},
        AxisCase{"MultiMonth", Config(pmMultiMonth, 1, pduDay), At(2024, 4, 5, 12), 31, 4.5, {1, 4}, At(2024, 4, 5)}));

// pmDay with hours keeps 48 slots: DisplayEnd stays 47 from the mode's reset.

TEST(TimelineAxis, CustomBoundariesMapPiecewise)
{
    auto view = MakeTimeline(Config(pmCustom, 1, pduDay));
    // The boundaries are passed out of order, yet two rows result, so they are sorted to 00:00,
    // 01:00 and 03:00. That gives slot 0 of one hour and slot 1 of two hours.
    view->SetCustomDateTimes({At(2024, 3, 1, 3), At(2024, 3, 1), At(2024, 3, 1, 1)});
    ASSERT_EQ(view->RowCount(), 2);
    // The mapping is piecewise: 02:00 is halfway through slot 1 (01:00 to 03:00), so the value is
    // 25 + 0.5 × 25 = 37.5 px, although slot 1 is twice as long as slot 0.
    EXPECT_NEAR(view->DateTimeToValue(At(2024, 3, 1, 2), false, false), 37.5, 1e-6);
    EXPECT_EQ(view->DateTimeToCell(At(2024, 3, 1, 2), false), (TKyrVexGanttTimelineCell{0, 2}));
    EXPECT_EQ(view->DateTimeToValue(At(2024, 3, 1), false, false), 0) << "the first boundary is slot 0";
    // Moments before the first boundary give 0 even without bounds checking, unlike DayPeriod,
    // where 28 February gives a negative value.
    EXPECT_EQ(view->DateTimeToValue(At(2024, 2, 28), false, false), 0);
    EXPECT_EQ(view->DateTimeToValue(At(2024, 3, 1, 5), false, false), 50) << "after the last: the extent";
    // The slot that holds the value, not the one before it: 30 px is 01:24.
    EXPECT_TRUE(TKyrVexDateTime::SameMoment(view->ValueToDateTime(30, 0, -1), At(2024, 3, 1, 1, 24)));
    EXPECT_EQ(view->CellToDateTime({0, 1}), At(2024, 3, 1, 1));
    // A custom slot ends at the next boundary, here two hours after its start.
    EXPECT_EQ(view->CellToEndDateTime({0, 1}), At(2024, 3, 1, 3));
}

TEST(TimelineAxis, CustomWithFewerThanTwoBoundariesHasNoSlots)
{
    auto view = MakeTimeline(Config(pmCustom, 1, pduDay));
    // A single boundary leaves no gap, so the axis has zero slots and the conversions return 0.
    view->SetCustomDateTimes({At(2024, 3, 1)});
    EXPECT_EQ(view->RowCount(), 0);
    EXPECT_EQ(view->DateTimeToValue(At(2024, 3, 2), false, false), 0);
    EXPECT_EQ(view->ValueToDateTime(10, 0, -1), 0);
}

TEST(TimelineAxis, DayPeriodCoversWholeDaysBetweenStartAndEnd)
{
    // The end moment is exclusive: 1 to 11 March gives ten day slots, 250 px, and the last slot
    // ends exactly at the end moment.
    auto view = MakeTimeline(Config(pmDayPeriod, 1, pduDay));
    EXPECT_EQ(view->DisplayStartDateTime(), At(2024, 3, 1));
    EXPECT_EQ(view->DisplayEndDateTime(), At(2024, 3, 11));
    EXPECT_EQ(view->GetTotalRowHeight(), 10 * SlotSize);
    EXPECT_EQ(view->CellToEndDateTime({0, 9}), At(2024, 3, 11));
}

TEST(TimelineAxis, BoundsCheckingClampsToThePeriod)
{
    auto view = MakeTimeline(Config(pmDayPeriod, 1, pduDay));
    // The third argument clamps: 20 February gives 0 and 1 April gives the 250 px extent. Without
    // it, 28 February lies two days before the start (29 February 2024 included) and gives -50 px.
    EXPECT_EQ(view->DateTimeToValue(At(2024, 2, 20), false, true), 0);
    EXPECT_EQ(view->DateTimeToValue(At(2024, 4, 1), false, true), 10 * SlotSize);
    EXPECT_EQ(view->DateTimeToValue(At(2024, 2, 28), false, false), -2 * SlotSize);
}

TEST(TimelineAxis, ZeroOrNegativeUnitGivesNoSlots)
{
    // Both a zero and a negative unit size leave no slots; moments then map to value 0 and row 0.
    for (const int unit : {0, -5}) {
        auto view = MakeTimeline(Config(pmDayPeriod, unit, pduDay));
        EXPECT_EQ(view->RowCount(), 0) << unit;
        EXPECT_EQ(view->DateTimeToValue(At(2024, 3, 5), false, false), 0) << unit;
        EXPECT_EQ(view->DateTimeToCell(At(2024, 3, 5), false).Row, 0) << unit;
    }
}

TEST(TimelineAxis, EndBeforeStartGivesNoSlots)
{
    TTimelineSetup s = Config(pmDayPeriod, 1, pduDay);
    // With an end before the start there are no slots, so even a point inside the widget maps to
    // the default cell.
    s.End = At(2024, 2, 20);
    auto view = MakeTimeline(s);
    EXPECT_EQ(view->RowCount(), 0);
    EXPECT_EQ(view->XYToCell(400, 300), TKyrVexGanttTimelineCell{});
}

TEST(TimelineAxis, DisplayOffsetShiftsTheSimpleModes)
{
    auto view = MakeTimeline(Config(pmDayPeriod, 1, pduHour));
    // The offset of 90 moves the display start from midnight to 01:30. 02:30 is then one hour slot
    // in, 25 px.
    view->TimeLine().SetDisplayOffset(90);
    EXPECT_EQ(view->DisplayStartDateTime(), At(2024, 3, 1, 1, 30));
    EXPECT_NEAR(view->DateTimeToValue(At(2024, 3, 1, 2, 30), false, false), SlotSize, 1e-6);
}

TEST(TimelineAxis, EndAtMidnightBelongsToThePreviousDay)
{
    auto view = MakeTimeline(Config(pmMultiDay, 30, pduMinute));
    // The first flag marks the moment as an end. As an end, midnight of 2 March closes position 0
    // (1 March), and its value is 48 half-hour slots, the full day; as a start it opens position
    // 1. The third flag clamps position -2 for 28 February to 0.
    EXPECT_EQ(view->DateTimeToPosition(At(2024, 3, 2), true, false), 0);
    EXPECT_EQ(view->DateTimeToPosition(At(2024, 3, 2), false, false), 1);
    EXPECT_EQ(view->DateTimeToValue(At(2024, 3, 2), true, false), 48 * SlotSize) << "the end of day 0";
    EXPECT_EQ(view->DateTimeToPosition(At(2024, 2, 28), false, false), -2);
    EXPECT_EQ(view->DateTimeToPosition(At(2024, 2, 28), false, true), 0);
}

TEST(TimelineAxis, MultiMonthEndStepsBackOnlyAtMidnight)
{
    auto view = MakeTimeline(Config(pmMultiMonth, 1, pduDay));
    // Only an end exactly at midnight of 1 April steps back into March; an end at 10:00 on 1 April
    // stays in position 1. The end value of 31 slots is March's full length, and position 2 starts
    // on 1 May.
    EXPECT_EQ(view->DateTimeToPosition(At(2024, 4, 1), true, false), 0);
    EXPECT_EQ(view->DateTimeToPosition(At(2024, 4, 1, 10), true, false), 1) << "an April end stays in April";
    EXPECT_EQ(view->DateTimeToValue(At(2024, 4, 1), true, false), 31 * SlotSize);
    EXPECT_EQ(view->PositionToDateTime(2), At(2024, 5, 1));
}

TEST(TimelineAxis, PositionsAndResourcesOfThePairedModes)
{
    // With two resources and six positions, grouping is by day: position = day × 2 + resource. So
    // position 3 is resource 1 on 2 March, resource 1 first appears at position 1, and 6 / 2 gives
    // three day groups.
    auto resDay = MakeTimeline(Config(pmMultiResDay, 30, pduMinute, 2, 6));
    EXPECT_EQ(resDay->PositionToResource(3), 1);
    EXPECT_EQ(resDay->PositionToDateTime(3), At(2024, 3, 2));
    EXPECT_EQ(resDay->ResourceToPosition(1), 1);
    EXPECT_EQ(resDay->DisplayGroups().size(), 3u) << "one group per day";

    // Here grouping is by resource: position = resource × 3 + day. So position 4 is resource 1 on
    // day 1 (2 March), resource 1 starts at position 3, and there are two resource groups.
    auto dayRes = MakeTimeline(Config(pmMultiDayRes, 30, pduMinute, 2, 6));
    EXPECT_EQ(dayRes->GetPositionsPerResource(), 3);
    EXPECT_EQ(dayRes->PositionToResource(4), 1);
    EXPECT_EQ(dayRes->PositionToDateTime(4), At(2024, 3, 2));
    EXPECT_EQ(dayRes->ResourceToPosition(1), 3);
    EXPECT_EQ(dayRes->DisplayGroups().size(), 2u) << "one group per resource";
}

TEST(TimelineAxis, ClipKeepsThePartInsideAPosition)
{
    auto view = MakeTimeline(Config(pmMultiDay, 30, pduMinute));
    // The flag chooses a start (false) or an end (true), cut to position 1, which is 2 March. A
    // start on 1 March moves to 2 March 00:00, an end at 3 March 05:00 moves back to the day's end
    // at 3 March 00:00, and a moment inside the day is kept.
    EXPECT_EQ(view->ClipDateTimeToPosition(false, 1, At(2024, 3, 1, 20)), At(2024, 3, 2));
    EXPECT_EQ(view->ClipDateTimeToPosition(true, 1, At(2024, 3, 3, 5)), At(2024, 3, 3));
    EXPECT_EQ(view->ClipDateTimeToPosition(true, 1, At(2024, 3, 2, 5)), At(2024, 3, 2, 5));

    auto months = MakeTimeline(Config(pmMultiMonth, 1, pduDay));
    // The same rule applies per month: position 1 is April, so a March start becomes 1 April and a
    // May end becomes 1 May.
    EXPECT_EQ(months->ClipDateTimeToPosition(false, 1, At(2024, 3, 20)), At(2024, 4, 1));
    EXPECT_EQ(months->ClipDateTimeToPosition(true, 1, At(2024, 5, 20)), At(2024, 5, 1));
}

// ---- inactive and disabled -------------------------------------------------

TEST(TimelineAxis, ActiveHoursOfTheDayMode)
{
    TTimelineSetup s = Config(pmDay, 30, pduMinute);
    // With pmDay on 5 March, times before 08:00 and from 20:00 count as inactive by default, while
    // 08:00 and 19:59 are active.
    s.Start = At(2024, 3, 5); // a Tuesday
    auto view = MakeTimeline(s);
    EXPECT_TRUE(view->IsDateTimeInActive(At(2024, 3, 5, 7, 59), 0));
    EXPECT_FALSE(view->IsDateTimeInActive(At(2024, 3, 5, 8), 0));
    EXPECT_FALSE(view->IsDateTimeInActive(At(2024, 3, 5, 19, 59), 0));
    EXPECT_TRUE(view->IsDateTimeInActive(At(2024, 3, 5, 20), 0));
    // A moment 0.4 ms before 08:00 counts as 08:00 itself and so is active.
    EXPECT_TRUE(view->IsDateTimeInActive(At(2024, 3, 5, 8) - 0.4 * TKyrVexDateTime::MilliSecond, 0) == false)
        << "within a millisecond counts as the moment itself";
    // Row 15 is 07:30 to 08:00, so inactive, and row 16 starts at 08:00, so active.
    EXPECT_TRUE(view->IsCellInActive({0, 15}));
    EXPECT_FALSE(view->IsCellInActive({0, 16}));
}

TEST(TimelineAxis, WeekendIsInactiveAndHandlersDecideLast)
{
    auto view = MakeTimeline(Config(pmDayPeriod, 1, pduDay));
    // DayPeriod applies the weekend rule but no hours rule: Saturday noon is inactive while Friday
    // 23:00 is not.
    EXPECT_TRUE(view->IsDateTimeInActive(At(2024, 3, 9, 12), 0));  // Saturday
    EXPECT_FALSE(view->IsDateTimeInActive(At(2024, 3, 8, 23), 0)); // Friday: no hours rule here
    // This replaces the default days rather than adding to them: Monday becomes inactive and
    // Saturday active again.
    view->ModeSettings().SetInActiveDays(padMonday);
    EXPECT_TRUE(view->IsDateTimeInActive(At(2024, 3, 4, 12), 0));
    EXPECT_FALSE(view->IsDateTimeInActive(At(2024, 3, 9, 12), 0));
    // The handler runs after the built-in rules and its value wins. Only position 2 is inactive on
    // any day, so Monday at position 0 is active again.
    view->OnIsDateTimeInActive = [](const TKyrVexCustomGanttTimeline*, TDateTime, int p, bool& v) { v = p == 2; };
    EXPECT_TRUE(view->IsDateTimeInActive(At(2024, 3, 5), 2));
    EXPECT_FALSE(view->IsDateTimeInActive(At(2024, 3, 4), 0));
}

TEST(TimelineAxis, DisabledCellsAreNotHit)
{
    auto view = MakeTimeline(Config(pmMultiDay, 30, pduMinute));
    // The moment 2 March 05:00 is disabled at position 0 (1 March) but not at position 1, whose
    // day holds it.
    EXPECT_TRUE(view->IsDateTimeDisabled(At(2024, 3, 2, 5), 0));
    EXPECT_FALSE(view->IsDateTimeDisabled(At(2024, 3, 2, 5), 1));

    const QRectF content = view->GetContentRect();
    const double x = content.left() + 3 * SlotSize + 5;
    // Three slots plus 5 px across gives row 3, and one 20 px position plus 5 px down gives
    // position 1.
    const double y = content.top() + 20 + 5; // position 1
    EXPECT_EQ(view->XYToCell(x, y), (TKyrVexGanttTimelineCell{1, 3}));
    // Once the handler disables position 1, the hit test there finds no cell and XYToTime reports
    // StartTime -1.
    view->OnIsDateTimeDisabled = [](const TKyrVexCustomGanttTimeline*, TDateTime, int p, bool& v) { v = p == 1; };
    EXPECT_EQ(view->XYToCell(x, y), TKyrVexGanttTimelineCell{});
    EXPECT_EQ(view->XYToTime(x, y).StartTime, -1);
}

TEST(TimelineAxis, PointMapsToTheTimeOfItsCell)
{
    auto view = MakeTimeline(Config(pmDayPeriod, 1, pduHour));
    const QRectF content = view->GetContentRect();
    // 30 px lies in the second hour slot (25 to 50 px). The point takes the whole slot, 01:00 to
    // 02:00, rather than 01:12.
    const TKyrVexGanttTimelineTime time = view->XYToTime(content.left() + 30, content.top() + 1);
    EXPECT_EQ(time.StartTime, At(2024, 3, 1, 1));
    EXPECT_TRUE(TKyrVexDateTime::SameMoment(time.EndTime, At(2024, 3, 1, 2)));
}

// ---- header texts -----------------------------------------------------------

struct HeaderCase
{
    const char* Name;
    TTimelineSetup Setup;
    const char* UnitFormat;
    int Row;
    const char* Expected;
};

void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.Name;
}

class TimelineHeaderText : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(TimelineHeaderText, FormatsTheSlot)
{
    const HeaderCase& c = GetParam();
    auto view = MakeTimeline(c.Setup);
    view->TimeLine().SetDisplayUnitFormat(QString::fromUtf8(c.UnitFormat));
    EXPECT_EQ(view->TimeTextForRow(c.Row), QString::fromUtf8(c.Expected));
}

// Rows count from 1 March. With pmDay half hours, row 2 is 01:00 and shows the unit text "1", and
// row 3 is 01:30 and shows the sub-unit text "30". DayPeriod hours row 25 is 2 March 01:00.
// HalfDayPeriod row 2 is 2 March 00:00, shown as a date, and row 3 is its 12:00 sub-unit.
INSTANTIATE_TEST_SUITE_P(
    EveryMode, TimelineHeaderText,
    ::testing::Values(
        HeaderCase{"DayUnitAtOneOClock", Config(pmDay, 30, pduMinute), "", 2, "1"},
        HeaderCase{"DaySubUnit", Config(pmDay, 30, pduMinute), "", 3, "30"},
        HeaderCase{"MultiResDayWithoutResources", Config(pmMultiResDay, 30, pduMinute), "", 2, "1"},
        HeaderCase{"MultiDay", Config(pmMultiDay, 30, pduMinute), "", 3, "30"},
        HeaderCase{"DayPeriodShortDate", Config(pmDayPeriod, 1, pduDay), "", 4, "05.03.24"},
        HeaderCase{"DayPeriodChartFormat", Config(pmDayPeriod, 1, pduDay), "dd", 4, "05"},
        HeaderCase{"DayPeriodHourAtOne", Config(pmDayPeriod, 1, pduHour), "hh:nn", 25, "01:00"},
        HeaderCase{"HalfDayPeriodDate", Config(pmHalfDayPeriod, 12, pduHour), "", 2, "02.03.24"},
        HeaderCase{"HalfDayPeriodSubUnit", Config(pmHalfDayPeriod, 12, pduHour), "", 3, "12:00"},
        HeaderCase{"Month", Config(pmMonth, 1, pduDay), "", 4, "05.03.24"},
        HeaderCase{"MultiMonthDayNumber", Config(pmMultiMonth, 1, pduDay), "", 4, "5"}));

TEST(TimelineHeader, HourLabelsNeverRoundDown)
{
    auto view = MakeTimeline(Config(pmDayPeriod, 1, pduHour));
    view->TimeLine().SetDisplayUnitFormat("hh:nn");
    // Every one of the 240 hour slots must read its own hour, row mod 24, zero-padded. ASSERT
    // stops at the first bad row, which is streamed with the failure.
    for (int row = 0; row < view->RowCount(); ++row)
        ASSERT_EQ(view->TimeTextForRow(row), QStringLiteral("%1:00").arg(row % 24, 2, 10, QLatin1Char('0'))) << row;
}

TEST(TimelineHeader, WithoutSubUnitsEverySlotUsesTheUnitFormat)
{
    auto view = MakeTimeline(Config(pmDay, 30, pduMinute));
    // With the handler reporting no sub-units, 01:30 (row 3) and 02:00 (row 4) both use the unit
    // format and show only the hour.
    view->OnHasDateTimeSub = [](const TKyrVexCustomGanttTimeline*, bool& AHasSub) { AHasSub = false; };
    EXPECT_EQ(view->TimeTextForRow(3), "1");
    EXPECT_EQ(view->TimeTextForRow(4), "2");
}

TEST(TimelineHeader, CustomModeShowsDateAndTimeAndHandlersReplaceTexts)
{
    auto view = MakeTimeline(Config(pmCustom, 1, pduDay));
    view->SetCustomDateTimes({At(2024, 3, 1), At(2024, 3, 1, 1), At(2024, 3, 1, 3)});
    EXPECT_EQ(view->TimeTextForRow(1), "01.03.24 01:00");
    // The handler receives the text already built and edits it in place, here appending the row
    // number.
    view->OnGetTimeText = [](const TKyrVexCustomGanttTimeline*, double, int ARow, bool, TKyrVexGanttTimelineCacheItemKind,
                             QString& AText) { AText += QStringLiteral(" #%1").arg(ARow); };
    EXPECT_EQ(view->TimeTextForRow(0), "01.03.24 00:00 #0");
}

TEST(TimelineHeader, PositionTexts)
{
    auto days = MakeTimeline(Config(pmMultiDay, 30, pduMinute));
    // Multi-day positions show the full weekday name of their day (1 March 2024 is a Friday) until
    // a format is set. With "dd.mm." set, position 2 reads 03.03.
    EXPECT_EQ(days->GetPositionText(0), "Freitag");
    days->Positions().SetFormat("dd.mm.");
    EXPECT_EQ(days->GetPositionText(2), "03.03.");

    auto months = MakeTimeline(Config(pmMultiMonth, 1, pduDay));
    EXPECT_EQ(months->GetPositionText(1), "April");

    // With two resources, positions show resource names: an unnamed resource reads "Resource N",
    // and position 2, beyond the two resources, still reads "Resource 2".
    auto resources = MakeTimeline(Config(pmDayPeriod, 1, pduDay, 2));
    resources->Resources()[1]->Name = "Crane";
    EXPECT_EQ(resources->GetPositionText(0), "Resource 0");
    EXPECT_EQ(resources->GetPositionText(1), "Crane");
    EXPECT_EQ(resources->GetPositionText(2), "Resource 2");
}

// ---- current time, mode resets, navigation and view start ------------------

TEST(TimelineAxis, CurrentTimePerMode)
{
    auto period = MakeTimeline(Config(pmDayPeriod, 1, pduDay));
    // In DayPeriod the current moment is FixedNow, and the marker sits at (days since 1 March) ×
    // 25 px.
    EXPECT_EQ(period->GetCurrentDateTime(), FixedNow());
    EXPECT_TRUE(period->IsCurrentTimeVisible());
    EXPECT_NEAR(period->GetCurrentTimeValue(), (FixedNow() - At(2024, 3, 1)) * SlotSize, 1e-6);

    auto day = MakeTimeline(Config(pmMultiDay, 30, pduMinute));
    // MultiDay moves now onto the first shown day and keeps its time of day.
    EXPECT_EQ(day->GetCurrentDateTime(), At(2024, 3, 1, 10, 15)) << "the first day at now's time";

    // Month mode keeps the start's month and puts now's day and time into it, so a 10 February
    // start gives 5 February 10:15.
    TTimelineSetup april = Config(pmMonth, 1, pduDay);
    april.Start = At(2024, 2, 10);
    auto month = MakeTimeline(april);
    EXPECT_EQ(month->GetCurrentDateTime(), At(2024, 2, 5, 10, 15));

    // A period lying wholly before now hides the marker.
    TTimelineSetup past = Config(pmDayPeriod, 1, pduDay);
    past.Start = At(2023, 1, 1);
    past.End = At(2023, 2, 1);
    EXPECT_FALSE(MakeTimeline(past)->IsCurrentTimeVisible());
}

TEST(TimelineAxis, ModeResetsTheUnitAndTheHeaderSize)
{
    auto view = MakeTimeline(Config(pmDay, 30, pduMinute));
    // Switching mode replaces the half-hour setup with the new mode's unit, unit type and header
    // size.
    view->SetMode(pmDayPeriod);
    EXPECT_EQ(view->TimeLine().DisplayUnit(), 1);
    EXPECT_EQ(view->TimeLine().DisplayUnitType(), pduDay);
    EXPECT_EQ(view->TimeLineAppearance().LeftSize(), 150);
    view->SetMode(pmMonth);
    // DisplayEnd 30 gives 31 day slots for March.
    EXPECT_EQ(view->TimeLine().DisplayEnd(), 30);
    EXPECT_EQ(view->TimeLineAppearance().LeftSize(), 110);
    EXPECT_EQ(view->RowCount(), 31);
}

class TimelineNavigation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Hour slots and 200 positions make a grid where both bars can move. ScrollTo takes the
        // vertical value first, so the rows sit at 400 and time at 1000.
        view = MakeTimeline(Config(pmDayPeriod, 1, pduHour, 0, 200));
        view->show();
        view->ScrollTo(400, 1000);
    }
    std::unique_ptr<TKyrVexGanttTimeline> view;
};

TEST_F(TimelineNavigation, NextMovesThePeriodAndKeepsTheScrollPosition)
{
    TDateTime after = 0;
    // The after-handler receives the direction and the start before and after the step.
    view->OnAfterNavigateToDateTime = [&](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineNavigationDirection d,
                                          TDateTime current, TDateTime next) {
        EXPECT_EQ(d, pndNext);
        EXPECT_EQ(current, At(2024, 3, 1, 10));
        after = next;
    };
    // The default DayPeriod step moves the start by one day, from 1 March 10:00 to 2 March 10:00.
    // Both scroll values stay where SetUp put them.
    view->NavigateToNextDateTime();
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 3, 2, 10));
    EXPECT_EQ(view->ModeSettings().EndTime(), At(2024, 3, 12, 8));
    EXPECT_EQ(after, At(2024, 3, 2, 10));
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 1000);
    EXPECT_EQ(view->VerticalScrollBar()->value(), 400);

    // The handler is cleared so its expectations do not run for the backward step. A given target
    // moment replaces the computed step.
    view->OnAfterNavigateToDateTime = nullptr;
    view->NavigateToPreviousDateTime(At(2024, 2, 1));
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 2, 1));
    EXPECT_EQ(view->DisplayStartDateTime(), At(2024, 2, 1));
}

TEST_F(TimelineNavigation, BeforeHandlerCanVetoOrRedirect)
{
    // Setting AAllow to false cancels the step and leaves the start unchanged.
    view->OnBeforeNavigateToDateTime = [](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineNavigationDirection,
                                          TDateTime, TDateTime&, bool& AAllow) { AAllow = false; };
    view->NavigateToNextDateTime();
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 3, 1, 10));

    // Writing ANew redirects the step, even to a later date on a Previous call.
    view->OnBeforeNavigateToDateTime = [](TKyrVexCustomGanttTimeline*, TKyrVexGanttTimelineNavigationDirection,
                                          TDateTime, TDateTime& ANew, bool&) { ANew = At(2024, 6, 1); };
    view->NavigateToPreviousDateTime();
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 6, 1));
}

TEST_F(TimelineNavigation, StartTimeResetsOnlyTheTimeAxis)
{
    // Setting the start moves the view start to that day's midnight and scrolls only the time axis
    // back to it; the positions bar keeps 400.
    view->ModeSettings().SetStartTime(At(2024, 2, 28, 9));
    EXPECT_EQ(view->TimeLine().ViewStart(), At(2024, 2, 28));
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 0) << "the time axis goes back to the view start";
    EXPECT_EQ(view->VerticalScrollBar()->value(), 400) << "the rows stay";
}

TEST_F(TimelineNavigation, ViewStartScrollsBothAxes)
{
    // Positions are 20 px, so a view start of 30 scrolls 600 px. A time view start one day in
    // scrolls 24 hour slots × 25 px = 600 px and makes row 24 the first visible row.
    view->Positions().SetViewStart(30);
    EXPECT_EQ(view->VerticalScrollBar()->value(), 30 * 20);
    view->TimeLine().SetViewStart(At(2024, 3, 2));
    EXPECT_EQ(view->HorizontalScrollBar()->value(), 24 * SlotSize);
    EXPECT_EQ(view->StartRow(), 24);
}

TEST(TimelineNavigationMonths, DefaultStepOfMultiMonthIsOneMonth)
{
    auto view = MakeTimeline(Config(pmMultiMonth, 1, pduDay));
    // MultiMonth steps a whole month, from 1 March 10:00 to 1 April 10:00, while the display
    // starts at that month's first midnight.
    view->NavigateToNextDateTime();
    EXPECT_EQ(view->ModeSettings().StartTime(), At(2024, 4, 1, 10));
    EXPECT_EQ(view->DisplayStartDateTime(), At(2024, 4, 1));
}

} // namespace
