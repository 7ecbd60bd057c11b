/*
 * Turns calendar rules into a repeating week of working intervals with running work totals, plus a
 * merged holiday table, and answers every working-time question by converting between moments and
 * cumulative net work. SetRules builds the day pattern, then the week template from it, then the
 * holiday tables, which read the template, and finally the last working end. NetWork maps a moment
 * to the work done since the week origin, less the work that holidays cut out, and
 * NetMomentAtLeast/AtMost invert it. Walking forward or back by an amount of work is therefore one
 * addition or subtraction and one inversion. Public entry points pass their inputs through Moment
 * first, so all arithmetic stays on whole seconds within the date range.
 */
#include "model/ganttworkcalendarengine.h"

#include "core/datetime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Engine = TKyrVexGanttWorkCalendarEngine;

constexpr qint64 Second = Engine::MsPerSecond;
constexpr qint64 Day = Engine::MsPerDay;
constexpr qint64 Week = Engine::MsPerWeek;

// Day 1 (31/12/1899) is a Sunday: the week template is anchored there.
constexpr qint64 WeekOrigin = Day;

// Inputs are clamped to the last moment of the date range, so no sum can overflow.
constexpr qint64 LatestMoment = TKyrVexDateTime::LastMomentMs;
constexpr qint64 LargestWork = LatestMoment;
// Stands for "never" at either end of an unbounded stretch.
constexpr qint64 Unbounded = std::numeric_limits<qint64>::max() / 4;

// Rounds up by negating a floor division of the negated numerator: CeilDiv(7, 2) is -floor(-3.5) =
// 4, and CeilDiv(-7, 2) is -3.
qint64 CeilDiv(qint64 a, qint64 b)
{
    return -KyrVexFloorDiv(-a, b);
}

qint64 FloorToSecond(qint64 ms)
{
    return KyrVexFloorDiv(ms, Second) * Second;
}

qint64 CeilToSecond(qint64 ms)
{
    return CeilDiv(ms, Second) * Second;
}

qint64 RoundToSecond(qint64 ms)
{
    // Halves round up on the time line: 1500 ms gives 2000, and -1500 ms gives -1000.
    return FloorToSecond(ms + Second / 2);
}

// A moment as the engine sees it: whole seconds, within the supported range.
qint64 Moment(qint64 ms)
{
    return RoundToSecond(std::clamp(ms, -LatestMoment, LatestMoment));
}

qint64 DateOf(qint64 ms)
{
    return TKyrVexDateTime::DayOfMs(ms) * Day;
}

// Sunday = 0 … Saturday = 6, the bit order of the working days.
int WeekdayOf(qint64 ms)
{
    return TKyrVexDateTime::DayOfWeekOfDay(TKyrVexDateTime::DayOfMs(ms)) % 7;
}

// Sorts and merges touching or overlapping intervals.
template<typename T>
void Merge(std::vector<T>& intervals)
{
    // Sorting by Begin lets a single pass fold each interval into the last kept one. Empty
    // intervals are dropped, and touching ones join because the test is <=, so [1,3], [3,5], [7,8]
    // become [1,5], [7,8].
    std::sort(intervals.begin(), intervals.end(),
              [](const T& a, const T& b) { return a.Begin < b.Begin; });
    std::vector<T> merged;
    merged.reserve(intervals.size());
    for (const T& interval : intervals) {
        if (interval.End <= interval.Begin)
            continue;
        if (!merged.empty() && interval.Begin <= merged.back().End)
            merged.back().End = std::max(merged.back().End, interval.End);
        else
            merged.push_back(interval);
    }
    intervals = std::move(merged);
}

// Whole seconds of a duration (halves to even), clamped to the supported range.
qint64 SecondsOf(int unit, double value, double daySeconds)
{
    double factor = 1.0; // seconds, and any unknown unit
    if (unit == KyrVexUnitMinutes)
        factor = 60.0;
    else if (unit == KyrVexUnitHours)
        factor = 3600.0;
    else if (unit == KyrVexUnitWorkDays)
        factor = daySeconds;
    // nearbyint follows the current rounding mode, which by default sends halves to even: 2.5 s
    // gives 2 and 3.5 s gives 4. For example, 1.5 work days with a 28800 s day span give 43200 s.
    const double seconds = std::nearbyint(value * factor);
    if (!std::isfinite(seconds))
        return std::isnan(seconds) ? 0 : (seconds > 0 ? LargestWork / Second : -LargestWork / Second);
    const double limit = double(LargestWork / Second);
    return qint64(std::clamp(seconds, -limit, limit));
}

bool InTimeOfDay(qint64 ms)
{
    return ms >= 0 && ms < Day;
}

} // namespace

TKyrVexGanttWorkCalendarEngine::TKyrVexGanttWorkCalendarEngine(
    const TKyrVexGanttWorkCalendarRules& rules)
{
    SetRules(rules);
}

void TKyrVexGanttWorkCalendarEngine::SetRules(const TKyrVexGanttWorkCalendarRules& rules)
{
    // Only the seven weekday bits count, and a set without any of them falls back to all seven, so
    // the week template is never empty.
    m_workingDays = (rules.WorkingDays & 0x7F) ? quint8(rules.WorkingDays & 0x7F) : quint8(0x7F);
    // The order matters: the week template reads the day pattern, the holiday tables call
    // TemplateWork, and the last working end needs both.
    BuildDayPattern(rules);
    BuildWeekTemplate();
    BuildHolidays(rules.Holidays);
    // NetWork at the last moment is all the work the range holds. The smallest moment that reaches
    // it is the end of the last stretch at or before that moment, or the moment itself when it is
    // working time.
    const qint64 lastWorkEnd = NetMomentAtLeast(NetWork(LatestMoment));
    m_lastWorkEnd = lastWorkEnd > 0 && lastWorkEnd <= LatestMoment ? lastWorkEnd : LatestMoment;
}

qint64 TKyrVexGanttWorkCalendarEngine::Cap(qint64 moment, qint64 floor) const
{
    return moment <= m_lastWorkEnd ? moment : std::clamp(floor, m_lastWorkEnd, LatestMoment);
}

bool TKyrVexGanttWorkCalendarEngine::FitsBeforeTheEnd(qint64 x, int unit, double value) const
{
    const qint64 work = GetWorkDuration(unit, value);
    const qint64 start = GetActualStartDateTime(x);
    // The work still available runs from the actual start to the last working end. Zero or
    // negative work fits whenever the start does.
    return start <= m_lastWorkEnd && (work <= 0 || NetWork(m_lastWorkEnd) - NetWork(start) >= work);
}

void TKyrVexGanttWorkCalendarEngine::BuildDayPattern(const TKyrVexGanttWorkCalendarRules& rules)
{
    // One working interval of the day from two times of day; an end before the start runs into
    // the next morning, an end equal to the start gives nothing.
    const auto place = [](qint64 startMs, qint64 endMs) {
        // A start that rounds up to midnight would begin on the next day: keep it on this one.
        const qint64 start = std::min(RoundToSecond(startMs), Day - Second);
        qint64 end = RoundToSecond(endMs);
        // Example: 22:00 to 06:00 becomes [22 h, 30 h) and reaches into the next day, while an end
        // of 23:59:59.999 rounds to exactly 24 h.
        if (end < start)
            end += Day;
        return Interval{start, end};
    };

    m_dayPattern.clear();
    bool anySpan = false;
    qint64 earliestStart = Day;
    qint64 latestEnd = 0;
    for (const TKyrVexGanttWorkSpanRule& span : rules.Spans) {
        if (!InTimeOfDay(span.StartMs) || !InTimeOfDay(span.EndMs))
            continue; // rejected: not a time of day
        const Interval interval = place(span.StartMs, span.EndMs);
        if (interval.End <= interval.Begin)
            continue; // no working time at all
        anySpan = true;
        // The bounds come from the raw span times, not from the rounded intervals.
        earliestStart = std::min(earliestStart, span.StartMs);
        latestEnd = std::max(latestEnd, span.EndMs);
        m_dayPattern.push_back(interval);
    }
    Merge(m_dayPattern);

    const bool dayStartSet = rules.DayStartMs && InTimeOfDay(*rules.DayStartMs);
    const bool dayEndSet = rules.DayEndMs && InTimeOfDay(*rules.DayEndMs);
    if (m_dayPattern.empty()) {
        // No usable span: the whole day, or the explicit day bounds.
        m_dayPattern.push_back(place(dayStartSet ? *rules.DayStartMs : 0,
                                     dayEndSet ? *rules.DayEndMs : Day - 1));
        // An explicit start and end that round to the same second would leave no working time, so
        // the whole day is used instead.
        if (m_dayPattern.front().End <= m_dayPattern.front().Begin)
            m_dayPattern.front() = Interval{0, Day};
    }

    m_workDayStartMs = dayStartSet ? *rules.DayStartMs : (anySpan ? earliestStart : 0);
    m_workDayEndMs = dayEndSet ? *rules.DayEndMs : (anySpan ? latestEnd : Day - 1);

    qint64 working = 0;
    for (const Interval& interval : m_dayPattern)
        working += interval.End - interval.Begin;
    // Example: spans 08:00-12:00 and 13:00-17:00 give 28800 s. The pattern always holds a positive
    // interval here, so the result is at least one second.
    m_daySpanSeconds = working / Second;
}

void TKyrVexGanttWorkCalendarEngine::BuildWeekTemplate()
{
    m_week.clear();
    for (int weekday = 0; weekday < 7; ++weekday) {
        if (!(m_workingDays & (1u << weekday)))
            continue;
        const qint64 offset = weekday * Day;
        for (const Interval& interval : m_dayPattern) {
            const qint64 begin = offset + interval.Begin;
            const qint64 end = offset + interval.End;
            if (end <= Week) {
                m_week.push_back({begin, end});
            } else { // Saturday night runs into the Sunday morning that opens the week
                m_week.push_back({begin, Week});
                m_week.push_back({0, end - Week});
            }
        }
    }
    // After merging, intervals from neighbouring days that touch form a single template interval.
    Merge(m_week);

    // m_weekPrefix[i] is the work before template interval i, and its last entry is the weekly
    // total. Monday to Friday 08:00-16:00 gives 0, 8, 16, 24, 32, 40 h. The total is positive,
    // which the divisions in TemplateMomentAtLeast/AtMost need.
    m_weekPrefix.assign(1, 0);
    for (const Interval& interval : m_week)
        m_weekPrefix.push_back(m_weekPrefix.back() + interval.End - interval.Begin);
    m_weekFull = m_weekPrefix.back() == Week;
    // The week wraps when work runs through Saturday midnight into Sunday, so one stretch crosses
    // the template boundary. A full week has no boundaries at all.
    m_weekWraps = !m_weekFull && m_week.front().Begin == 0 && m_week.back().End == Week;
}

void TKyrVexGanttWorkCalendarEngine::BuildHolidays(
    const std::vector<TKyrVexGanttWorkHolidayRule>& holidays)
{
    m_holidays.clear();
    for (const TKyrVexGanttWorkHolidayRule& holiday : holidays) {
        const qint64 start = std::clamp(holiday.StartMs, -LatestMoment, LatestMoment);
        const qint64 end = std::clamp(holiday.EndMs, -LatestMoment, LatestMoment);
        // A timed holiday from 10:00:00.400 to 12:00:00.700 becomes [10:00:01, 12:00:01). A
        // whole-day holiday from Monday 15:00 to Tuesday 09:00 covers Monday 00:00 to Wednesday
        // 00:00. A start later than the end gives an empty interval, which Merge drops.
        Interval interval = holiday.UseTime
            // [Start, End] on the whole-second grid of the inputs.
            ? Interval{CeilToSecond(start), FloorToSecond(end) + Second}
            : Interval{DateOf(start), DateOf(end) + Day};
        if (interval.End <= 0)
            continue; // lies entirely before the first date
        m_holidays.push_back(interval);
    }
    Merge(m_holidays);

    m_holidayStarts.clear();
    m_holidayWorkBefore.assign(1, 0);
    m_holidayNetStart.clear();
    for (const Interval& holiday : m_holidays) {
        m_holidayStarts.push_back(holiday.Begin);
        // This entry is NetWork at the start of holiday j. Holidays are disjoint and sorted, so
        // these values never decrease and can be binary-searched.
        m_holidayNetStart.push_back(TemplateWork(holiday.Begin) - m_holidayWorkBefore.back());
        // Entry j + 1 adds the template work covered by holiday j. Entry 0 is 0, so the list is
        // one longer than the holiday list.
        m_holidayWorkBefore.push_back(m_holidayWorkBefore.back() + TemplateWork(holiday.End)
                                      - TemplateWork(holiday.Begin));
    }
}

// ---- Week template -------------------------------------------------------------------------

qint64 TKyrVexGanttWorkCalendarEngine::TemplateWork(qint64 t) const
{
    // Floor division keeps the offset within [0, Week), even for moments before the origin.
    const qint64 week = KyrVexFloorDiv(t - WeekOrigin, Week);
    const qint64 offset = t - WeekOrigin - week * Week;
    const auto next = std::upper_bound(m_week.begin(), m_week.end(), offset,
                                       [](qint64 v, const Interval& i) { return v < i.Begin; });
    qint64 work = 0;
    if (next != m_week.begin()) {
        const auto index = std::size_t(next - m_week.begin()) - 1;
        const Interval& interval = m_week[index];
        // With Monday to Friday 08:00-16:00, Wednesday 10:00 of week 2 gives 2 x 40 h + 16 h + 2 h
        // = 98 h. A moment between intervals takes the whole of the interval before it through
        // min.
        work = m_weekPrefix[index] + std::min(offset, interval.End) - interval.Begin;
    }
    return week * m_weekPrefix.back() + work;
}

qint64 TKyrVexGanttWorkCalendarEngine::TemplateMomentAtLeast(qint64 y) const
{
    const qint64 total = m_weekPrefix.back();
    // Keeping rest in (0, total] maps an amount that exactly completes an interval to that
    // interval's End. With the 40 h template, y = 8 h gives index 0 and Monday 16:00 rather than
    // Tuesday 08:00. y = 0 lands on the end of the previous week.
    const qint64 week = CeilDiv(y, total) - 1;
    const qint64 rest = y - week * total; // in (0, total]
    // First interval whose cumulative end reaches the rest.
    const auto index = std::size_t(
        std::lower_bound(m_weekPrefix.begin() + 1, m_weekPrefix.end(), rest) - m_weekPrefix.begin() - 1);
    return WeekOrigin + week * Week + m_week[index].Begin + rest - m_weekPrefix[index];
}

qint64 TKyrVexGanttWorkCalendarEngine::TemplateMomentAtMost(qint64 y) const
{
    const qint64 total = m_weekPrefix.back();
    // Here rest lies in [0, total), so an exact boundary goes to the next interval's Begin: y = 8
    // h gives index 1 and Tuesday 08:00.
    const qint64 week = KyrVexFloorDiv(y, total);
    const qint64 rest = y - week * total; // in [0, total)
    // Last interval whose cumulative start is at or before the rest.
    const auto index = std::size_t(
        std::upper_bound(m_weekPrefix.begin(), m_weekPrefix.end() - 1, rest) - m_weekPrefix.begin() - 1);
    return WeekOrigin + week * Week + m_week[index].Begin + rest - m_weekPrefix[index];
}

bool TKyrVexGanttWorkCalendarEngine::InTemplate(qint64 t) const
{
    const qint64 offset = t - WeekOrigin - KyrVexFloorDiv(t - WeekOrigin, Week) * Week;
    const auto next = std::upper_bound(m_week.begin(), m_week.end(), offset,
                                       [](qint64 v, const Interval& i) { return v < i.Begin; });
    return next != m_week.begin() && offset < std::prev(next)->End;
}

TKyrVexGanttWorkCalendarEngine::Interval
TKyrVexGanttWorkCalendarEngine::TemplateStretchAt(qint64 t) const
{
    // Working around the clock has no stretch ends, and callers test for Unbounded.
    if (m_weekFull)
        return {-Unbounded, Unbounded};
    const qint64 weekStart = WeekOrigin + KyrVexFloorDiv(t - WeekOrigin, Week) * Week;
    const auto next = std::upper_bound(m_week.begin(), m_week.end(), t - weekStart,
                                       [](qint64 v, const Interval& i) { return v < i.Begin; });
    const Interval& interval = *std::prev(next);
    Interval stretch{weekStart + interval.Begin, weekStart + interval.End};
    // With a wrapping week, the Sunday-morning interval continues the previous week's last
    // interval, and the last interval continues into the next week's first.
    if (m_weekWraps && interval.Begin == 0)
        stretch.Begin = weekStart - Week + m_week.back().Begin;
    if (m_weekWraps && interval.End == Week)
        stretch.End = weekStart + Week + m_week.front().End;
    return stretch;
}

// ---- Working time with holidays --------------------------------------------------------------

qint64 TKyrVexGanttWorkCalendarEngine::HolidayIndexAt(qint64 t) const
{
    return std::upper_bound(m_holidayStarts.begin(), m_holidayStarts.end(), t) - m_holidayStarts.begin();
}

bool TKyrVexGanttWorkCalendarEngine::InHoliday(qint64 t) const
{
    const qint64 index = HolidayIndexAt(t);
    return index > 0 && t < m_holidays[std::size_t(index - 1)].End;
}

bool TKyrVexGanttWorkCalendarEngine::IsWorking(qint64 t) const
{
    return InTemplate(t) && !InHoliday(t);
}

qint64 TKyrVexGanttWorkCalendarEngine::NetWork(qint64 t) const
{
    const auto index = std::size_t(HolidayIndexAt(t));
    if (index > 0 && t < m_holidays[index - 1].End)
        return m_holidayNetStart[index - 1]; // flat across the holiday
    // Outside a holiday, each holiday counted by index has already ended, so all the work they
    // removed is subtracted.
    return TemplateWork(t) - m_holidayWorkBefore[index];
}

qint64 TKyrVexGanttWorkCalendarEngine::NetMomentAtLeast(qint64 work) const
{
    // The answer lies in the gap before the first holiday that starts at or after the work.
    const auto index = std::size_t(std::lower_bound(m_holidayNetStart.begin(), m_holidayNetStart.end(), work)
                                   - m_holidayNetStart.begin());
    return TemplateMomentAtLeast(work + m_holidayWorkBefore[index]);
}

qint64 TKyrVexGanttWorkCalendarEngine::NetMomentAtMost(qint64 work) const
{
    // The answer lies in the gap after the last holiday that starts at or before the work.
    const auto index = std::size_t(std::upper_bound(m_holidayNetStart.begin(), m_holidayNetStart.end(), work)
                                   - m_holidayNetStart.begin());
    return TemplateMomentAtMost(work + m_holidayWorkBefore[index]);
}

TKyrVexGanttWorkCalendarEngine::Interval TKyrVexGanttWorkCalendarEngine::StretchAt(qint64 t) const
{
    // The template stretch is cut at the neighbouring holidays. A side with no holiday may stay
    // Unbounded.
    Interval stretch = TemplateStretchAt(t);
    const auto index = std::size_t(HolidayIndexAt(t));
    if (index > 0)
        stretch.Begin = std::max(stretch.Begin, m_holidays[index - 1].End);
    if (index < m_holidays.size())
        stretch.End = std::min(stretch.End, m_holidays[index].Begin);
    return stretch;
}

qint64 TKyrVexGanttWorkCalendarEngine::LastWorkingSecondBefore(qint64 t) const
{
    // Amounts are whole seconds, so one second less work than at t gives the start of the last
    // working second before t. With 08:00-16:00 weekdays, Tuesday 03:00 gives Monday 15:59:59.
    return NetMomentAtMost(NetWork(t) - Second);
}

qint64 TKyrVexGanttWorkCalendarEngine::EndAfterWork(qint64 x, qint64 work) const
{
    // The smallest such moment is taken, so work that ends exactly at a stretch end stops there.
    return NetMomentAtLeast(NetWork(x) + work);
}

qint64 TKyrVexGanttWorkCalendarEngine::StartBeforeWork(qint64 x, qint64 work) const
{
    const qint64 start = NetMomentAtMost(NetWork(x) - work);
    return start > 0 ? start : 0;
}

// ---- Membership ----------------------------------------------------------------------------------

bool TKyrVexGanttWorkCalendarEngine::IsWorkDay(qint64 x) const
{
    return x > 0 && (m_workingDays & (1u << WeekdayOf(Moment(x))));
}

bool TKyrVexGanttWorkCalendarEngine::IsHoliday(qint64 x) const
{
    return x > 0 && InHoliday(Moment(x));
}

bool TKyrVexGanttWorkCalendarEngine::IsWorkMoment(qint64 x) const
{
    return IsWorkDay(x) && !IsHoliday(x);
}

bool TKyrVexGanttWorkCalendarEngine::IsInWorkingHours(qint64 x) const
{
    const qint64 moment = Moment(x);
    const qint64 timeOfDay = moment - DateOf(moment);
    // The pattern reaches into the next day, so the time is also tried shifted by one day. With
    // 22:00-06:00, 03:00 gives 27 h, inside [22 h, 30 h). The weekday is not checked.
    return std::any_of(m_dayPattern.begin(), m_dayPattern.end(), [timeOfDay](const Interval& i) {
        return (timeOfDay >= i.Begin && timeOfDay < i.End)
            || (timeOfDay + Day >= i.Begin && timeOfDay + Day < i.End);
    });
}

// ---- Durations -------------------------------------------------------------------------------------

qint64 TKyrVexGanttWorkCalendarEngine::GetWorkDuration(int unit, double value) const
{
    return SecondsOf(unit, value, double(m_daySpanSeconds)) * Second;
}

qint64 TKyrVexGanttWorkCalendarEngine::GetPlainDuration(int unit, double value)
{
    return SecondsOf(unit, value, 86400.0) * Second;
}

// ---- Walking in working time ----------------------------------------------------------------------

qint64 TKyrVexGanttWorkCalendarEngine::GetActualStartDateTime(qint64 x) const
{
    // Example with 08:00-16:00 weekdays: Saturday 10:00 gives Monday 08:00:01 minus one second,
    // which is Monday 08:00.
    if (x <= 0)
        return 0;
    // The first working second at or after x starts one second before the end of one second of work.
    return Cap(EndAfterWork(Moment(x), Second) - Second, Moment(x));
}

qint64 TKyrVexGanttWorkCalendarEngine::GetActualEndDateTime(qint64 x, qint64 workMs) const
{
    if (x <= 0)
        return 0;
    // Work is rounded and clamped like a moment. A negative amount goes to the backward walk with
    // its sign flipped.
    const qint64 work = Moment(workMs);
    if (work < 0)
        return GetActualStartDateTimeByEnd(x, -work);
    return work == 0 ? Moment(x) : Cap(EndAfterWork(Moment(x), work), Moment(x));
}

qint64 TKyrVexGanttWorkCalendarEngine::GetActualEndDateTime(qint64 x, int unit, double value) const
{
    // Without a date, the plain length is added. The lower clamp keeps the sum in range.
    if (x <= 0)
        return std::max(x, -LatestMoment) + GetPlainDuration(unit, value);
    return GetActualEndDateTime(x, GetWorkDuration(unit, value));
}

qint64 TKyrVexGanttWorkCalendarEngine::GetActualStartDateTimeByEnd(qint64 x, qint64 workMs) const
{
    if (x <= 0)
        return 0;
    const qint64 work = Moment(workMs);
    if (work < 0)
        return GetActualEndDateTime(x, -work);
    return work == 0 ? Moment(x) : StartBeforeWork(Moment(x), work);
}

qint64 TKyrVexGanttWorkCalendarEngine::GetActualStartDateTimeByEnd(qint64 x, int unit, double value) const
{
    if (x <= 0)
        return std::max(x, -LatestMoment) + GetPlainDuration(unit, value);
    return GetActualStartDateTimeByEnd(x, GetWorkDuration(unit, value));
}

qint64 TKyrVexGanttWorkCalendarEngine::GetWorkTimeDifference(qint64 first, qint64 second) const
{
    if (first <= 0 || second <= 0)
        return 0;
    return std::abs(NetWork(Moment(second)) - NetWork(Moment(first)));
}

qint64 TKyrVexGanttWorkCalendarEngine::GetNextWorkEndDateTime(qint64 x, bool /*forceOlderDateTime*/) const
{
    if (x <= 0)
        return 0;
    // When x lies outside working time, the stretch is the next one. With 08:00-16:00 weekdays,
    // Saturday 10:00 gives Monday 16:00.
    const qint64 end = StretchAt(GetActualStartDateTime(x)).End;
    return Cap(end == Unbounded ? Moment(x) + Day : end, Moment(x));
}

qint64 TKyrVexGanttWorkCalendarEngine::GetNextWorkStartDateTime(qint64 x, bool forceOlderDateTime) const
{
    if (x <= 0)
        return 0;
    const qint64 moment = Moment(x);
    // When not forced, only the day counts, so a working day outside a holiday returns x even
    // outside working hours.
    if (!forceOlderDateTime)
        return IsWorkMoment(moment) ? moment : GetActualStartDateTime(moment);
    if (!IsWorking(moment))
        return GetActualStartDateTime(moment);
    // Forced from inside working time, the walk skips past this stretch's end. Without any end,
    // the following midnight is used.
    const qint64 end = StretchAt(moment).End;
    return end == Unbounded ? Cap(DateOf(moment) + Day, moment) : GetActualStartDateTime(end);
}

qint64 TKyrVexGanttWorkCalendarEngine::GetPreviousWorkEndDateTime(qint64 x, bool forceOlderDateTime) const
{
    if (x <= 0)
        return 0;
    const qint64 moment = Moment(x);
    // Step over the stretch that holds x (forced: also the one that x ends).
    const qint64 probe = forceOlderDateTime ? moment - Second : moment;
    qint64 before = moment;
    // With 08:00-16:00 weekdays and x Monday 16:00: unforced, the probe is not working and the
    // answer is 16:00 itself. Forced, the probe 15:59:59 is working, before becomes Monday 08:00,
    // and the answer is Friday 16:00.
    if (IsWorking(probe)) {
        before = StretchAt(probe).Begin;
        if (before <= 0)
            return 0;
    }
    const qint64 end = LastWorkingSecondBefore(before) + Second;
    return end > 0 ? end : 0;
}

qint64 TKyrVexGanttWorkCalendarEngine::GetPreviousWorkStartDateTime(qint64 x, bool forceOlderDateTime) const
{
    if (x <= 0)
        return 0;
    const qint64 moment = Moment(x);
    if (IsWorking(moment)) {
        const qint64 start = StretchAt(moment).Begin;
        // When forced and x sits exactly on a stretch start, that start does not count, and the
        // search continues before x.
        if (!forceOlderDateTime || start < moment)
            return start > 0 ? start : 0;
    }
    const qint64 last = LastWorkingSecondBefore(moment);
    if (last <= 0)
        return 0;
    const qint64 start = StretchAt(last).Begin;
    return start > 0 ? start : 0;
}

// ---- Duration between moments ---------------------------------------------------------------------

TKyrVexGanttDurationChoice TKyrVexGanttWorkCalendarEngine::ChooseDurationUnit(qint64 seconds,
                                                                                 qint64 daySpanSeconds,
                                                                                 int currentUnit)
{
    // Clamping before negation keeps the magnitude within qint64.
    const double sign = seconds < 0 ? -1.0 : 1.0;
    const qint64 bounded = std::clamp(seconds, -LargestWork / Second, LargestWork / Second);
    const qint64 s = bounded < 0 ? -bounded : bounded;
    // Below 2 s there is no half day to divide by.
    if (daySpanSeconds >= 2 && s % (daySpanSeconds / 2) == 0)
        return {KyrVexUnitWorkDays, sign * double(s) / double(daySpanSeconds)};
    // With a 28800 s day span, 43200 s gives 1.5 work days. 5400 s gives 1.5 hours, or 5400
    // seconds when the current unit is work days. Zero gives 0 work days.
    if (s % 1800 == 0 && currentUnit != KyrVexUnitWorkDays)
        return {KyrVexUnitHours, sign * double(s) / 3600.0};
    if (s % 30 == 0 && (currentUnit == KyrVexUnitSeconds || currentUnit == KyrVexUnitMinutes))
        return {KyrVexUnitMinutes, sign * double(s) / 60.0};
    return {KyrVexUnitSeconds, sign * double(s)};
}

TKyrVexGanttDurationChoice TKyrVexGanttWorkCalendarEngine::GetDurationBetweenDateTimes(qint64 first, qint64 second,
                                                                                          int currentUnit) const
{
    // Both moments are rounded to whole seconds, so the division loses nothing.
    const qint64 seconds = GetWorkTimeDifference(first, second) / Second;
    return ChooseDurationUnit(second >= first ? seconds : -seconds, m_daySpanSeconds, currentUnit);
}
