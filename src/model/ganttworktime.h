// The project's work-time calendar: working weekdays, working hours of the day, holidays.
//
// This class holds the settings and reports their changes to the project. The calendar
// arithmetic (actual starts and ends, working time between moments, neighbouring work
// starts and ends) works on a snapshot of these settings in int64 milliseconds.
#pragma once

#include "model/ganttdatetime.h"
#include "model/ganttholidays.h"
#include "model/gantttimespans.h"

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
    bool IsHoliday(TDateTime dateTime) const;
    // A working weekday that is not a holiday; working hours do not enter this test.
    bool IsWorkMoment(TDateTime dateTime) const;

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
};
