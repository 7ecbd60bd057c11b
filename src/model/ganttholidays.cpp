/*
 * Keeps the calendar's holidays in an owned collection and answers whether a moment falls on one.
 * Each holiday's setters compare, store and report through the collection's DoHolidaysChanged,
 * which calls OnHolidaysChanged when one is set. Add, Insert and the holiday's Assign report
 * nothing. AddHoliday, Delete, Clear and the collection's Assign report once each. IsHoliday asks
 * each holiday's Matches until one answers true.
 */
#include "model/ganttholidays.h"

#include <algorithm>

TKyrVexGanttHoliday::TKyrVexGanttHoliday(TKyrVexGanttHolidays* collection)
    : FCollection(collection)
{
}

void TKyrVexGanttHoliday::Assign(const TKyrVexGanttHoliday& source)
{
    FStartDate = source.FStartDate;
    FEndDate = source.FEndDate;
    FName = source.FName;
    FUseTime = source.FUseTime;
}

void TKyrVexGanttHoliday::Report()
{
    if (FCollection)
        FCollection->DoHolidaysChanged();
}

void TKyrVexGanttHoliday::SetStartDate(TDateTime value)
{
    if (value == FStartDate)
        return;
    FStartDate = value;
    // An end of 0 counts as unset, so only the first start fills it; a later start leaves a set
    // end alone.
    if (FEndDate == 0)
        FEndDate = value;
    Report();
}

void TKyrVexGanttHoliday::SetEndDate(TDateTime value)
{
    if (value == FEndDate)
        return;
    FEndDate = value;
    Report();
}

void TKyrVexGanttHoliday::SetName(const QString& value)
{
    if (value == FName)
        return;
    FName = value;
    Report();
}

void TKyrVexGanttHoliday::SetUseTime(bool value)
{
    if (value == FUseTime)
        return;
    FUseTime = value;
    Report();
}

bool TKyrVexGanttHoliday::Matches(TDateTime dateTime) const
{
    const std::int64_t ms = TKyrVexDateTime::ToMs(dateTime);
    // This is midnight of the moment's day in ms, compared below with the full stored start and
    // end moments.
    const std::int64_t day = TKyrVexDateTime::DayOfMs(ms) * TKyrVexDateTime::MsPerDay;
    // The stored values as they are: a start later than midnight excludes its own day.
    if (day < TKyrVexDateTime::ToMs(FStartDate) || day > TKyrVexDateTime::ToMs(FEndDate))
        return false;
    if (!FUseTime)
        return true;
    // With UseTime, each day in the range is a window from the start's time of day to the end's.
    // For example, with start 9:00 and end 17:00, 12:00 matches and 18:00 does not.
    const std::int64_t t = TKyrVexDateTime::TimeOfDayMs(ms);
    return t >= TKyrVexDateTime::TimeOfDayMs(TKyrVexDateTime::ToMs(FStartDate)) && t <= TKyrVexDateTime::TimeOfDayMs(TKyrVexDateTime::ToMs(FEndDate));
}

TKyrVexGanttHoliday* TKyrVexGanttHolidays::Add()
{
    return AppendItem(std::make_unique<TKyrVexGanttHoliday>(this));
}

TKyrVexGanttHoliday* TKyrVexGanttHolidays::AddHoliday(TDateTime startDate, TDateTime endDate, bool useTime)
{
    TKyrVexGanttHoliday* holiday = Add();
    // The fields are written directly, so the only report is the single one after all three are
    // set.
    holiday->FUseTime = useTime;
    holiday->FStartDate = startDate;
    holiday->FEndDate = endDate != 0 ? endDate : TKyrVexDateTime::DateOf(startDate) + TKyrVexDateTime::EncodeTime(23, 59, 59, 999);
    DoHolidaysChanged();
    return holiday;
}

TKyrVexGanttHoliday* TKyrVexGanttHolidays::Insert(int index)
{
    return InsertItem(index, std::make_unique<TKyrVexGanttHoliday>(this));
}

void TKyrVexGanttHolidays::Delete(int index)
{
    // A report is made only when TakeItem gives back an item, so an index that names none changes
    // nothing.
    if (TakeItem(index))
        DoHolidaysChanged();
}

void TKyrVexGanttHolidays::Clear()
{
    // Clearing an empty collection reports nothing.
    if (Count() == 0)
        return;
    TakeAll();
    DoHolidaysChanged();
}

void TKyrVexGanttHolidays::Assign(const TKyrVexGanttHolidays& source)
{
    // Without this, TakeAll would empty the source before it is copied.
    if (&source == this)
        return;
    TakeAll();
    for (const TKyrVexGanttHoliday* holiday : source)
        Add()->Assign(*holiday);
    DoHolidaysChanged();
}

bool TKyrVexGanttHolidays::IsHoliday(TDateTime dateTime) const
{
    return std::any_of(begin(), end(), [dateTime](const TKyrVexGanttHoliday* holiday) {
        return holiday->Matches(dateTime);
    });
}

void TKyrVexGanttHolidays::DoHolidaysChanged()
{
    if (OnHolidaysChanged)
        OnHolidaysChanged();
}
