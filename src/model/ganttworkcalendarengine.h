#pragma once

// Closed-form work-time arithmetic behind the project calendar.
//
// Moments are int64 milliseconds since 30/12/1899 00:00 (TDateTime x 86400000, rounded).
// A moment <= 0 is "no date". Every moment and amount of work given to the engine is first
// rounded to whole seconds, so all answers are whole seconds too.
//
// The working time W is a set of half-open intervals:
//  - every working weekday contributes the day's working hours, placed on that day; a span that
//    passes midnight belongs to the day it starts on and runs into the next morning;
//  - holidays are cut out: a whole-day holiday covers [date(Start), date(End) + 1 day), a timed
//    holiday covers [Start, End] (both ends included, at whole-second resolution).
// A "working stretch" is a maximal interval of W. Its start counts as working time, its end
// does not. Adjacent spans and working days that touch form one stretch.
//
// The engine builds a week template of working intervals with prefix sums and a sorted, merged
// holiday list once per rules change. Every query is then a few binary searches, independent of
// how many days or weeks the answer lies away.

#include "core/datetime.h"

#include <QtGlobal>

#include <optional>
#include <vector>

// A working span of the day, as time-of-day milliseconds. End < Start passes midnight.
struct TKyrVexGanttWorkSpanRule
{
    qint64 StartMs = 0;
    qint64 EndMs = 0;
};

// A holiday, as absolute moments. Without UseTime only the dates of Start and End count.
struct TKyrVexGanttWorkHolidayRule
{
    qint64 StartMs = 0;
    qint64 EndMs = 0;
    bool UseTime = false;
};

// Everything the calendar arithmetic depends on.
struct TKyrVexGanttWorkCalendarRules
{
    quint8 WorkingDays = 0x7F; // bit n = weekday n, Sunday = 0; no bit set means all seven
    std::vector<TKyrVexGanttWorkSpanRule> Spans; // none: working all day
    std::optional<qint64> DayStartMs; // explicit start of the working day (time of day)
    std::optional<qint64> DayEndMs; // explicit end of the working day (time of day)
    std::vector<TKyrVexGanttWorkHolidayRule> Holidays;
};

// Unit ordinals shared with the duration type: seconds, minutes, hours, work days.
enum : int {
    KyrVexUnitSeconds = 0,
    KyrVexUnitMinutes = 1,
    KyrVexUnitHours = 2,
    KyrVexUnitWorkDays = 3,
};

// The unit and value a duration takes when it is derived from a working time.
struct TKyrVexGanttDurationChoice
{
    int Unit = KyrVexUnitSeconds;
    double Value = 0.0;
};

class TKyrVexGanttWorkCalendarEngine
{
public:
    static constexpr qint64 MsPerSecond = TKyrVexDateTime::MsPerSecond;
    static constexpr qint64 MsPerDay = TKyrVexDateTime::MsPerDay;
    static constexpr qint64 MsPerWeek = 7 * MsPerDay;

    explicit TKyrVexGanttWorkCalendarEngine(const TKyrVexGanttWorkCalendarRules& rules = {});

    // Rebuilds the week template and the holiday table. Span times outside [0, 1 day) are
    // rejected; a day without a usable span works 24 hours (or from the explicit day start to
    // the explicit day end). Spans are used only when at least one is usable.
    void SetRules(const TKyrVexGanttWorkCalendarRules& rules);

    // Working seconds per day: the merged length of the day's working intervals (a span that
    // passes midnight counts end - start + 24 h).
    qint64 DaySpan() const { return m_daySpanSeconds; }
    // Explicit day start/end when set, else the earliest usable span start / latest usable span
    // end; without usable spans 00:00 and 23:59:59.999. Time-of-day milliseconds.
    qint64 WorkDayStart() const { return m_workDayStartMs; }
    qint64 WorkDayEnd() const { return m_workDayEndMs; }
    // The working-day bit set in effect (never empty).
    quint8 WorkingDays() const { return m_workingDays; }

    // Membership. A moment <= 0 is neither a working day nor a holiday.
    bool IsWorkDay(qint64 x) const; // weekday of x is a working day
    bool IsHoliday(qint64 x) const; // x lies in a holiday (the one rule above)
    bool IsWorkMoment(qint64 x) const; // working day and not a holiday; hours do not enter
    bool IsInWorkingHours(qint64 x) const; // time of day of x lies in the day's working hours

    // Amount of work of a duration, in milliseconds (whole seconds, halves to even): work days
    // count DaySpan() seconds each, the other units their plain length.
    qint64 GetWorkDuration(int unit, double value) const;
    // Plain length of a duration, a work day counted as 24 hours.
    static qint64 GetPlainDuration(int unit, double value);

    // First working moment at or after x; 0 for x <= 0.
    qint64 GetActualStartDateTime(qint64 x) const;

    // The moment at which workMs of work started at x is done: the earliest e >= x with
    // workMs of working time in [x, e). An end that falls on a stretch end stays there.
    // 0 work gives x; negative work runs backwards (as GetActualStartDateTimeByEnd). x <= 0: 0.
    qint64 GetActualEndDateTime(qint64 x, qint64 workMs) const;
    // As above for a duration; x <= 0 gives x + its plain length (the undated fallback).
    qint64 GetActualEndDateTime(qint64 x, int unit, double value) const;

    // Where workMs of work must start to be done at x: the latest s <= x with workMs of
    // working time in [s, x). An x outside working time therefore counts from the end of the
    // last stretch before it. 0 work gives x; negative work runs forwards. A start that would
    // fall at or before 30/12/1899, and x <= 0, give 0.
    qint64 GetActualStartDateTimeByEnd(qint64 x, qint64 workMs) const;
    // As above for a duration; x <= 0 gives x + its plain length (the undated fallback).
    qint64 GetActualStartDateTimeByEnd(qint64 x, int unit, double value) const;

    // Working time between two moments in ms, >= 0, order irrelevant; 0 when either is <= 0.
    qint64 GetWorkTimeDifference(qint64 first, qint64 second) const;

    // End of the working stretch that contains x, or of the next one when x is not working
    // time; always after x. When that stretch never ends (working around the clock without a
    // holiday ahead): x + 24 h. The flag does not change the answer. x <= 0: 0.
    qint64 GetNextWorkEndDateTime(qint64 x, bool forceOlderDateTime) const;
    // Not forced: x itself when it is a working moment (working day, no holiday; the working
    // hours are deliberately ignored, Tue 18:00 stays Tue 18:00), else GetActualStartDateTime(x).
    // Forced: the start of the first working stretch strictly after x (next day at the day start
    // when work never pauses). x <= 0: 0.
    qint64 GetNextWorkStartDateTime(qint64 x, bool forceOlderDateTime) const;

    // The work of the duration, started at x, ends by the last moment of the date range.
    // Moments are never later: work that does not fit ends at the last working moment (or
    // at x, when that is later), which links then follow, so they hold at the edge too.
    bool FitsBeforeTheEnd(qint64 x, int unit, double value) const;
    // Not forced: the latest stretch end at or before x (x itself when x ends a stretch; the
    // end of the previous stretch when x lies inside one). Forced: the latest stretch end
    // strictly before x. 0 when there is none after 30/12/1899.
    qint64 GetPreviousWorkEndDateTime(qint64 x, bool forceOlderDateTime) const;
    // Not forced: the latest stretch start at or before x. Forced: strictly before x.
    // 0 when there is none after 30/12/1899.
    qint64 GetPreviousWorkStartDateTime(qint64 x, bool forceOlderDateTime) const;

    // Unit choice of a duration measured as working seconds (sign kept in the value): a multiple
    // of half a work day gives work days, else a multiple of 30 minutes gives hours unless the
    // current unit is work days, else a multiple of 30 s gives minutes when the current unit is
    // seconds or minutes, else seconds. A day span below 2 s never gives work days.
    static TKyrVexGanttDurationChoice ChooseDurationUnit(qint64 seconds, qint64 daySpanSeconds,
                                                          int currentUnit);
    // The working time from first to second (negative when second < first) in that choice.
    TKyrVexGanttDurationChoice GetDurationBetweenDateTimes(qint64 first, qint64 second,
                                                            int currentUnit) const;

private:
    // A result past the last working moment: that moment, or floor when it is later
    // (never past the last moment).
    qint64 Cap(qint64 moment, qint64 floor) const;
    struct Interval
    {
        qint64 Begin;
        qint64 End;
    };

    void BuildDayPattern(const TKyrVexGanttWorkCalendarRules& rules);
    void BuildWeekTemplate();
    void BuildHolidays(const std::vector<TKyrVexGanttWorkHolidayRule>& holidays);

    // Working time of the week template from the origin up to t (may be negative).
    qint64 TemplateWork(qint64 t) const;
    // Smallest t with TemplateWork(t) >= y, and largest t with TemplateWork(t) <= y.
    qint64 TemplateMomentAtLeast(qint64 y) const;
    qint64 TemplateMomentAtMost(qint64 y) const;
    bool InTemplate(qint64 t) const;
    Interval TemplateStretchAt(qint64 t) const;

    // Working time of W from the origin up to t, and its two inverses.
    qint64 NetWork(qint64 t) const;
    qint64 NetMomentAtLeast(qint64 work) const;
    qint64 NetMomentAtMost(qint64 work) const;
    qint64 HolidayIndexAt(qint64 t) const; // number of holidays starting at or before t
    bool InHoliday(qint64 t) const;
    bool IsWorking(qint64 t) const;
    Interval StretchAt(qint64 t) const; // t must be working time
    qint64 LastWorkingSecondBefore(qint64 t) const;

    qint64 EndAfterWork(qint64 x, qint64 work) const;
    qint64 StartBeforeWork(qint64 x, qint64 work) const;

    quint8 m_workingDays = 0x7F;
    qint64 m_daySpanSeconds = 86400;
    qint64 m_workDayStartMs = 0;
    qint64 m_workDayEndMs = MsPerDay - 1;

    std::vector<Interval> m_dayPattern; // within [0, 2 days), relative to the day's midnight
    std::vector<Interval> m_week; // within [0, 1 week), relative to a Sunday midnight
    std::vector<qint64> m_weekPrefix; // working time before each template interval; last = week
    bool m_weekFull = false; // works around the clock
    bool m_weekWraps = false; // the last interval runs on into the first of the next week

    std::vector<Interval> m_holidays; // sorted, merged, disjoint
    // The end of the last working stretch before the last moment of the date range.
    qint64 m_lastWorkEnd = 0;
    std::vector<qint64> m_holidayStarts;
    std::vector<qint64> m_holidayWorkBefore; // template work removed by holidays before index j
    std::vector<qint64> m_holidayNetStart; // NetWork at each holiday start
};
