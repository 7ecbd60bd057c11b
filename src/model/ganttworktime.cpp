#include "model/ganttworktime.h"

#include "model/ganttproject.h"

#include <utility>

TKyrVexGanttWorkTime::TKyrVexGanttWorkTime(TKyrVexGanttProject* ownerProject)
    : FOwnerProject(ownerProject)
    , FWorkingHours(this)
{
    FWorkingHours.OnTimeSpansChanged = [this] { WorkTimeChanged(); };
    FHolidays.OnHolidaysChanged = [this] { WorkTimeChanged(); };
}

void TKyrVexGanttWorkTime::Assign(const TKyrVexGanttWorkTime& source)
{
    if (&source != this) {
        FWorkingDays = source.FWorkingDays;
        FWorkingHours.Assign(source.FWorkingHours);
        // The holidays report once through their own notification; silence it to report once overall.
        auto report = std::exchange(FHolidays.OnHolidaysChanged, nullptr);
        FHolidays.Assign(source.FHolidays);
        FHolidays.OnHolidaysChanged = std::move(report);
        UpdateValues();
    }
    WorkTimeChanged();
}

void TKyrVexGanttWorkTime::SetSampleData()
{
    SetWorkingDays({TKyrVexGanttDay::gdMonday, TKyrVexGanttDay::gdTuesday, TKyrVexGanttDay::gdWednesday,
                    TKyrVexGanttDay::gdThursday, TKyrVexGanttDay::gdFriday});
    FWorkingHours.Clear();
    FWorkingHours.AddTimeSpan(1.0 / 3.0, 17.0 / 24.0);
}

void TKyrVexGanttWorkTime::UpdateValues()
{
    if (DeferChangeToProject())
        return;
    FWorkingHours.CalculateValues();
}

void TKyrVexGanttWorkTime::SetWorkingDays(TKyrVexGanttDays days)
{
    if (days.IsEmpty())
        days = TKyrVexGanttDays::AllDays();
    if (days == FWorkingDays)
        return;
    FWorkingDays = days;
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
    auto report = std::exchange(FHolidays.OnHolidaysChanged, nullptr);
    FHolidays.Assign(holidays);
    FHolidays.OnHolidaysChanged = std::move(report);
    WorkTimeChanged();
}

bool TKyrVexGanttWorkTime::IsWorkDay(TDateTime dateTime) const
{
    return FWorkingDays.ContainsWeekDay(KyrVexDateTime::WeekDay(dateTime));
}

bool TKyrVexGanttWorkTime::IsHoliday(TDateTime dateTime) const
{
    return FHolidays.IsHoliday(dateTime);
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
    if (DeferChangeToProject())
        return;
    if (OnChanged)
        OnChanged();
}
