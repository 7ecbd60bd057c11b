// The project's work-time calendar: working weekdays, working hours of the day, holidays.
//
// This class holds the settings and reports their changes to the project. The calendar
// arithmetic (actual starts and ends, working time between moments, neighbouring work
// starts and ends) is done in closed form by an engine built from a snapshot of these
// settings in int64 milliseconds. The snapshot is rebuilt lazily after any change of the
// working days, the spans or the holidays, and at the start of every recalculation.
//
// Every moment <= 0 is "no date". Answers are whole seconds.
#pragma once

#include "core/datetime.h"
#include "model/ganttduration.h"
#include "model/ganttholidays.h"
#include "model/gantttimespans.h"
#include "model/ganttworkcalendarengine.h"

#include <QtGlobal>

#include <functional>
#include <initializer_list>

class TKyrVexGanttProject;

enum class TKyrVexGanttDay { gdSunday, gdMonday, gdTuesday, gdWednesday, gdThursday, gdFriday, gdSaturday };

// A set of weekdays stored as a byte whose bit n is the day of ordinal n (Sunday = bit 0).
class TKyrVexGanttDays
{
public:
    constexpr TKyrVexGanttDays() = default;
    constexpr TKyrVexGanttDays(std::initializer_list<TKyrVexGanttDay> days)
    {
        for (const TKyrVexGanttDay day : days)
            FBits = quint8(FBits | (1u << int(day)));
    }
    static constexpr TKyrVexGanttDays FromBits(quint8 bits)
    {
        TKyrVexGanttDays days;
        days.FBits = quint8(bits & 0x7F);
        return days;
    }
    static constexpr TKyrVexGanttDays AllDays() { return FromBits(0x7F); }

    constexpr quint8 Bits() const { return FBits; }
    constexpr bool IsEmpty() const { return FBits == 0; }
    constexpr bool Contains(TKyrVexGanttDay day) const { return (FBits >> int(day)) & 1u; }
    // Weekday ordinal, Sunday = 0.
    constexpr bool ContainsWeekDay(int weekDay) const { return weekDay >= 0 && weekDay < 7 && ((FBits >> weekDay) & 1u); }
    constexpr bool operator==(const TKyrVexGanttDays&) const = default;

private:
    quint8 FBits = 0;
};

class TKyrVexGanttWorkTime
{
public:
    explicit TKyrVexGanttWorkTime(TKyrVexGanttProject* ownerProject = nullptr);
    TKyrVexGanttWorkTime(const TKyrVexGanttWorkTime&) = delete;
    TKyrVexGanttWorkTime& operator=(const TKyrVexGanttWorkTime&) = delete;

    // Copies working days, spans and holidays, then reports once.
    void Assign(const TKyrVexGanttWorkTime& source);
    // Monday to Friday, one span 08:00-17:00.
    void SetSampleData();
    // Recomputes the derived day values; called at the start of every recalculation.
    void UpdateValues();

    TKyrVexGanttDays WorkingDays() const { return FWorkingDays; }
    // An empty set is stored as all seven days.
    void SetWorkingDays(TKyrVexGanttDays days);
    const TKyrVexGanttTimeSpans& WorkingHours() const { return FWorkingHours; }
    TKyrVexGanttTimeSpans& WorkingHours() { return FWorkingHours; }
    void SetWorkingHours(const TKyrVexGanttTimeSpans& spans);
    const TKyrVexGanttHolidays& Holidays() const { return FHolidays; }
    TKyrVexGanttHolidays& Holidays() { return FHolidays; }
    void SetHolidays(const TKyrVexGanttHolidays& holidays);

    TTime WorkDayStart() const { return FWorkingHours.StartAll(); }
    TTime WorkDayEnd() const { return FWorkingHours.EndAll(); }

    bool IsWorkDay(TDateTime dateTime) const;
    // Whole-day holidays cover [date(Start), date(End) + 1 day); timed ones [Start, End].
    bool IsHoliday(TDateTime dateTime) const;
    // A working weekday that is not a holiday; working hours do not enter this test.
    bool IsWorkMoment(TDateTime dateTime) const;

    // Working seconds per day (a span past midnight counts across it).
    qint64 DaySpan() const { return Engine().DaySpan(); }
    // The amount of work of a duration, as days (work days count DaySpan() seconds).
    TDateTime GetWorkDuration(const TKyrVexGanttDuration& duration) const;
    // First working moment at or after the moment; 0 for no date.
    TDateTime GetActualStartDateTime(TDateTime dateTime) const;
    // When the duration's work started at the moment is done. No date: moment + AsTime.
    TDateTime GetActualEndDateTime(TDateTime dateTime, const TKyrVexGanttDuration& duration) const;
    // Where the duration's work must start to be done at the moment (counting back from the
    // end of the last working stretch at or before it). No date: moment + AsTime.
    TDateTime GetActualStartDateTimeByEnd(TDateTime dateTime, const TKyrVexGanttDuration& duration) const;
    // Working time between two moments, >= 0, in days. A second moment of 0 means now; a
    // first moment that is no date gives 0.
    TDateTime GetWorkTimeDifference(TDateTime first, TDateTime second) const;
    TDateTime GetPreviousWorkEndDateTime(TDateTime endDateTime, bool forceOlderDateTime) const;
    TDateTime GetNextWorkEndDateTime(TDateTime endDateTime, bool forceOlderDateTime) const;
    TDateTime GetPreviousWorkStartDateTime(TDateTime startDateTime, bool forceOlderDateTime) const;
    // Not forced, a working moment answers itself even outside the working hours.
    TDateTime GetNextWorkStartDateTime(TDateTime startDateTime, bool forceOlderDateTime) const;
    // Writes the working time between the moments into the duration (unit chosen from the
    // amount; negative when the second is earlier); reports the change only when asked.
    void GetDurationBetweenDateTimes(TDateTime first, TDateTime second, TKyrVexGanttDuration& plannedDuration,
                                     bool update) const;

    // The closed-form arithmetic on the current settings (ms since 30/12/1899).
    const TKyrVexGanttWorkCalendarEngine& Engine() const;
    // The settings changed: the engine is rebuilt on its next use.
    void MarkRulesStale() { FRulesStale = true; }

    TKyrVexGanttProject* OwnerProject() const { return FOwnerProject; }

    // When the project is inside an update (or being destroyed), marks it modified and
    // returns true: the change is then handled by the project's next recalculation.
    bool DeferChangeToProject() const;

    // Raised for every change of the settings outside a project update.
    std::function<void()> OnChanged;

protected:
    virtual void WorkTimeChanged();

private:
    TKyrVexGanttProject* FOwnerProject;
    TKyrVexGanttDays FWorkingDays = TKyrVexGanttDays::AllDays();
    TKyrVexGanttTimeSpans FWorkingHours;
    TKyrVexGanttHolidays FHolidays;
    mutable TKyrVexGanttWorkCalendarEngine FEngine;
    mutable bool FRulesStale = true;
};
