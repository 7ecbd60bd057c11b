/*
 * Keeps the project's calendar settings and answers calendar questions. Each question converts
 * day-based TDateTime values to milliseconds, asks an engine that is built lazily, and converts
 * the answer back. Setters and the span and holiday notifications mark the engine rules stale,
 * then report through WorkTimeChanged. That report stays silent while the owning project defers
 * changes. The next Engine() call rebuilds the rules from the working days, spans, day bounds and
 * holidays. Holiday assignments detach the holiday notification first, so a single change produces
 * a single report.
 */
#include "model/ganttworktime.h"

#include "model/ganttproject.h"

#include <utility>

using Engine = TKyrVexGanttWorkCalendarEngine;

namespace {

// Converts a day-based TDateTime into the int64 milliseconds the engine works in; Days below does
// the reverse for the engine's answers.
qint64 Ms(TDateTime t)
{
    return TKyrVexDateTime::ToMs(t);
}

TDateTime Days(qint64 ms)
{
    return TKyrVexDateTime::FromMs(ms);
}

// The enum's ordinal is passed as the engine's unit code, and GetDurationBetweenDateTimes casts
// the engine's chosen code back, so both sides must number their units alike.
int Unit(const TKyrVexGanttDuration& duration)
{
    return int(duration.DurationType());
}

} // namespace

TKyrVexGanttWorkTime::TKyrVexGanttWorkTime(TKyrVexGanttProject* ownerProject)
    : FOwnerProject(ownerProject)
    , FWorkingHours(this)
{
    // Span changes reach WorkTimeChanged, which marks the rules stale itself; holiday changes mark
    // them explicitly before reporting.
    FWorkingHours.OnTimeSpansChanged = [this] { WorkTimeChanged(); };
    FHolidays.OnHolidaysChanged = [this] {
        MarkRulesStale();
        WorkTimeChanged();
    };
}

void TKyrVexGanttWorkTime::Assign(const TKyrVexGanttWorkTime& source)
{
    // Self-assignment skips the copy but still reports a change below.
    if (&source != this) {
        FWorkingDays = source.FWorkingDays;
        FWorkingHours.Assign(source.FWorkingHours);
        // The holidays report once through their own notification; silence it to report once overall.
        auto report = std::exchange(FHolidays.OnHolidaysChanged, nullptr);
        FHolidays.Assign(source.FHolidays);
        FHolidays.OnHolidaysChanged = std::move(report);
        // The holidays were copied with their notification detached, so staleness is marked here;
        // UpdateValues then recomputes span-derived values unless the project defers.
        MarkRulesStale();
        UpdateValues();
    }
    WorkTimeChanged();
}

void TKyrVexGanttWorkTime::SetSampleData()
{
    SetWorkingDays({TKyrVexGanttDay::gdMonday, TKyrVexGanttDay::gdTuesday, TKyrVexGanttDay::gdWednesday,
                    TKyrVexGanttDay::gdThursday, TKyrVexGanttDay::gdFriday});
    FWorkingHours.Clear();
    // Day fractions: 1/3 of a day is 08:00 and 17/24 is 17:00.
    FWorkingHours.AddTimeSpan(1.0 / 3.0, 17.0 / 24.0);
}

void TKyrVexGanttWorkTime::UpdateValues()
{
    // Marked before the early return: a change made inside an update is picked up later.
    MarkRulesStale();
    if (DeferChangeToProject())
        return;
    FWorkingHours.CalculateValues();
}

void TKyrVexGanttWorkTime::SetWorkingDays(TKyrVexGanttDays days)
{
    if (days.IsEmpty())
        days = TKyrVexGanttDays::AllDays();
    // Setting the same set again changes nothing: the rules stay valid and no report is made.
    if (days == FWorkingDays)
        return;
    FWorkingDays = days;
    MarkRulesStale();
    WorkTimeChanged();
}

void TKyrVexGanttWorkTime::SetWorkingHours(const TKyrVexGanttTimeSpans& spans)
{
    FWorkingHours.Assign(spans);
    UpdateValues();
    WorkTimeChanged();
}

void TKyrVexGanttWorkTime::SetHolidays(const TKyrVexGanttHolidays& holidays)
{
    // Detaching the callback keeps Assign from marking and reporting on its own, so the call below
    // reports exactly once; the callback is put back afterwards.
    auto report = std::exchange(FHolidays.OnHolidaysChanged, nullptr);
    FHolidays.Assign(holidays);
    FHolidays.OnHolidaysChanged = std::move(report);
    MarkRulesStale();
    WorkTimeChanged();
}

bool TKyrVexGanttWorkTime::IsWorkDay(TDateTime dateTime) const
{
    // Monday gives 1 and tests bit 1; Saturday gives 6 and tests bit 6.
    return FWorkingDays.ContainsWeekDay(TKyrVexDateTime::DayOfWeek(dateTime) % 7); // Sunday 7 -> 0
}

bool TKyrVexGanttWorkTime::IsHoliday(TDateTime dateTime) const
{
    // Holiday tests go through Engine(), so they always see rules rebuilt after the latest setting
    // change.
    return Engine().IsHoliday(Ms(dateTime));
}

bool TKyrVexGanttWorkTime::IsWorkMoment(TDateTime dateTime) const
{
    return !IsHoliday(dateTime) && IsWorkDay(dateTime);
}

bool TKyrVexGanttWorkTime::DeferChangeToProject() const
{
    return FOwnerProject && FOwnerProject->PostponeWhileUpdating();
}

void TKyrVexGanttWorkTime::WorkTimeChanged()
{
    MarkRulesStale();
    if (DeferChangeToProject())
        return;
    if (OnChanged)
        OnChanged();
}

const TKyrVexGanttWorkCalendarEngine& TKyrVexGanttWorkTime::Engine() const
{
    // The returned reference is always FEngine, so it stays valid; after a setting change it shows
    // the old rules until Engine() is called again.
    if (!FRulesStale)
        return FEngine;
    TKyrVexGanttWorkCalendarRules rules;
    rules.WorkingDays = FWorkingDays.Bits();
    // Each span, the optional day start and end, and each holiday are copied in milliseconds; an
    // unset day bound leaves the rules' default.
    for (const TKyrVexGanttTimeSpan* span : FWorkingHours)
        rules.Spans.push_back({Ms(span->StartTime()), Ms(span->EndTime())});
    if (FWorkingHours.DayStartSet())
        rules.DayStartMs = Ms(FWorkingHours.DayStartTime());
    if (FWorkingHours.DayEndSet())
        rules.DayEndMs = Ms(FWorkingHours.DayEndTime());
    for (const TKyrVexGanttHoliday* holiday : FHolidays)
        rules.Holidays.push_back({Ms(holiday->StartDate()), Ms(holiday->EndDate()), holiday->UseTime()});
    FEngine.SetRules(rules);
    // Further calls reuse the engine until the next MarkRulesStale.
    FRulesStale = false;
    return FEngine;
}

TDateTime TKyrVexGanttWorkTime::GetWorkDuration(const TKyrVexGanttDuration& duration) const
{
    return Days(Engine().GetWorkDuration(Unit(duration), duration.Value()));
}

TDateTime TKyrVexGanttWorkTime::GetActualStartDateTime(TDateTime dateTime) const
{
    return Days(Engine().GetActualStartDateTime(Ms(dateTime)));
}

TDateTime TKyrVexGanttWorkTime::GetActualEndDateTime(TDateTime dateTime, const TKyrVexGanttDuration& duration) const
{
    return Days(Engine().GetActualEndDateTime(Ms(dateTime), Unit(duration), duration.Value()));
}

TDateTime TKyrVexGanttWorkTime::GetActualStartDateTimeByEnd(TDateTime dateTime,
                                                             const TKyrVexGanttDuration& duration) const
{
    return Days(Engine().GetActualStartDateTimeByEnd(Ms(dateTime), Unit(duration), duration.Value()));
}

TDateTime TKyrVexGanttWorkTime::GetWorkTimeDifference(TDateTime first, TDateTime second) const
{
    // A zero second moment stands for now: the project's clock when owned, the system clock
    // otherwise.
    if (second == 0)
        second = FOwnerProject ? FOwnerProject->Now() : TKyrVexDateTime::Now();
    return Days(Engine().GetWorkTimeDifference(Ms(first), Ms(second)));
}

TDateTime TKyrVexGanttWorkTime::GetPreviousWorkEndDateTime(TDateTime endDateTime, bool forceOlderDateTime) const
{
    return Days(Engine().GetPreviousWorkEndDateTime(Ms(endDateTime), forceOlderDateTime));
}

TDateTime TKyrVexGanttWorkTime::GetNextWorkEndDateTime(TDateTime endDateTime, bool forceOlderDateTime) const
{
    return Days(Engine().GetNextWorkEndDateTime(Ms(endDateTime), forceOlderDateTime));
}

TDateTime TKyrVexGanttWorkTime::GetPreviousWorkStartDateTime(TDateTime startDateTime,
                                                              bool forceOlderDateTime) const
{
    return Days(Engine().GetPreviousWorkStartDateTime(Ms(startDateTime), forceOlderDateTime));
}

TDateTime TKyrVexGanttWorkTime::GetNextWorkStartDateTime(TDateTime startDateTime, bool forceOlderDateTime) const
{
    return Days(Engine().GetNextWorkStartDateTime(Ms(startDateTime), forceOlderDateTime));
}

void TKyrVexGanttWorkTime::GetDurationBetweenDateTimes(TDateTime first, TDateTime second,
                                                       TKyrVexGanttDuration& plannedDuration, bool update) const
{
    // The engine is given the duration's current unit code and returns the unit and value to
    // store; writing silently skips the change notification unless update asks for DoChanged.
    const TKyrVexGanttDurationChoice choice =
        Engine().GetDurationBetweenDateTimes(Ms(first), Ms(second), Unit(plannedDuration));
    plannedDuration.SetDurationSilently(TKyrVexGanttDurationType(choice.Unit), choice.Value);
    if (update)
        plannedDuration.DoChanged();
}
