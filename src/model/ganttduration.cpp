/*
 * Converts durations between a value with a unit and whole seconds, and renders them as display
 * text. KyrVexDurationUnitSeconds gives the scale, KyrVexRoundHalfEven turns the scaled double
 * into an integer, and TotalSeconds combines the two for AsTime and ToString. The setters compare
 * first and report a real change to the owner through DoChanged. Assign, SetDurationSilently and
 * Subtract store without reporting. ToString asks the owner's work time for the length of a day
 * unless the unit is work days.
 */
#include "model/ganttduration.h"

#include "model/ganttworktime.h"

#include <cmath>
#include <cstdlib>
#include <limits>

std::int64_t KyrVexDurationUnitSeconds(TKyrVexGanttDurationType type)
{
    switch (type) {
    case TKyrVexGanttDurationType::gdtSeconds: return 1;
    case TKyrVexGanttDurationType::gdtMinutes: return 60;
    case TKyrVexGanttDurationType::gdtHours: return 3600;
    case TKyrVexGanttDurationType::gdtWorkDays: return 86400;
    }
    // Reached only by a value outside the four enumerators, which is then counted as seconds.
    return 1;
}

std::int64_t KyrVexRoundHalfEven(double value)
{
    // NaN must be caught first: every comparison with NaN is false, so it would pass both limits
    // and reach the integer cast.
    if (std::isnan(value))
        return 0;
    // Beyond 2^62 no duration or moment is meaningful; saturate instead of overflowing.
    constexpr double limit = 4.0e18;
    // 4.0e18 lies below the int64 maximum of about 9.22e18, so the saturated values convert
    // exactly.
    if (value >= limit)
        return std::int64_t(limit);
    if (value <= -limit)
        return -std::int64_t(limit);
    // For example, 2.5 gives 2 and 3.5 gives 4.
    return std::int64_t(std::nearbyint(value)); // default rounding mode: halves to even
}

namespace {

std::int64_t TotalSeconds(double value, TKyrVexGanttDurationType type)
{
    // For example, 1.5 hours gives 1.5 × 3600 = 5400 seconds.
    return KyrVexRoundHalfEven(value * double(KyrVexDurationUnitSeconds(type)));
}

} // namespace

TKyrVexGanttDuration::TKyrVexGanttDuration(TKyrVexGanttDurationOwner* owner)
    : FOwner(owner)
{
}

void TKyrVexGanttDuration::Assign(const TKyrVexGanttDuration& source)
{
    FDurationValue = source.FDurationValue;
    FDurationType = source.FDurationType;
}

void TKyrVexGanttDuration::SetValue(double value)
{
    // This is an exact double comparison, so setting the same value again reports nothing.
    if (value == FDurationValue)
        return;
    FDurationValue = value;
    DoChanged();
}

void TKyrVexGanttDuration::SetDurationType(TKyrVexGanttDurationType type)
{
    if (type == FDurationType)
        return;
    FDurationType = type;
    DoChanged();
}

void TKyrVexGanttDuration::SetDuration(TKyrVexGanttDurationType type, double value)
{
    if (type == FDurationType && value == FDurationValue)
        return;
    FDurationType = type;
    FDurationValue = value;
    DoChanged();
}

void TKyrVexGanttDuration::SetDurationSilently(TKyrVexGanttDurationType type, double value)
{
    FDurationType = type;
    FDurationValue = value;
}

TDateTime TKyrVexGanttDuration::AsTime() const
{
    // A work day is scaled by 86400 here, so 1 work day gives 86,400,000 ms whatever the calendar
    // says.
    return TKyrVexDateTime::FromMs(TotalSeconds(FDurationValue, FDurationType) * TKyrVexDateTime::MsPerSecond);
}

void TKyrVexGanttDuration::Subtract(TDateTime dateTimeLast, TDateTime dateTimeFirst)
{
    const std::int64_t ms = TKyrVexDateTime::ToMs(dateTimeLast) - TKyrVexDateTime::ToMs(dateTimeFirst);
    // The sign is dropped, so swapped moments give the same duration. Sub-second remainders are
    // truncated by the integer division.
    const std::int64_t s = std::llabs(ms) / TKyrVexDateTime::MsPerSecond;
    using enum TKyrVexGanttDurationType;
    for (const TKyrVexGanttDurationType type : {gdtWorkDays, gdtHours, gdtMinutes}) {
        const std::int64_t unit = KyrVexDurationUnitSeconds(type);
        // The largest unit that fits at least once wins. For example, 5400 s is below 86400 but at
        // least 3600, so the result is 1.5 hours.
        if (s >= unit) {
            FDurationType = type;
            FDurationValue = double(s) / double(unit);
            return;
        }
    }
    FDurationType = gdtSeconds;
    FDurationValue = double(s);
}

QString TKyrVexGanttDuration::ToString() const
{
    std::int64_t dayLength = TKyrVexDateTime::SecondsPerDay;
    // With work days as the unit, TotalSeconds already counted 86400 per day, so the day count
    // equals the value. For example, 10 hours with an 8-hour DaySpan gives 36000 s, which is "1d"
    // and then "02h".
    if (FDurationValue > 0 && FDurationType != TKyrVexGanttDurationType::gdtWorkDays && FOwner) {
        if (const TKyrVexGanttWorkTime* workTime = FOwner->DurationWorkTime())
            dayLength = workTime->DaySpan(); // the same day as the scheduling uses
    }
    std::int64_t total = TotalSeconds(FDurationValue, FDurationType);
    // A non-positive day length would make the divisions below divide by zero.
    if (total <= 0 || dayLength <= 0)
        return {};

    QString text;
    if (total / dayLength > 0) {
        text = QString::number(total / dayLength) + u'd';
        total %= dayLength;
    }
    // Hours, then minutes: a zero part after an earlier part drops everything smaller.
    bool dropped = false;
    // For example, 3660 s gives "1h 01m". 3605 s gives "1h": the zero minutes set dropped, so the
    // 5 s are never shown.
    for (const auto& [unit, suffix] : {std::pair<std::int64_t, char16_t>{3600, u'h'}, {60, u'm'}}) {
        if (dropped)
            break;
        const std::int64_t count = total / unit;
        if (count > 0) {
            total -= count * unit;
            if (text.isEmpty())
                text = QString::number(count) + suffix;
            else
                text += u' ' + QString::number(count).rightJustified(2, u'0') + suffix;
        } else if (!text.isEmpty()) {
            dropped = true;
        }
    }
    // Seconds are not zero-padded, unlike hours and minutes that follow an earlier part.
    if (!dropped && total > 0) {
        if (!text.isEmpty())
            text += u' ';
        text += QString::number(total) + u's';
    }
    return text;
}

void TKyrVexGanttDuration::DoChanged()
{
    // A duration with no owner changes silently.
    if (FOwner)
        FOwner->OwnedDurationChanged(*this);
}
