/*
 * Converts between TDateTime and calendar fields, Qt dates and the wall clock. Every split goes
 * through the rounded milliseconds of ToMs, then through a day count. The two civil-date helpers
 * turn that count into year, month and day relative to 1970-01-01 (UnixEpochDay), and back.
 */
#include "core/datetime.h"

namespace {

// 1970-01-01 is day 25569 of the TDateTime origin.
constexpr std::int64_t UnixEpochDay = 25569;

// Civil-date arithmetic on the proleptic Gregorian calendar, counted in days
// since 1970-01-01.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // Counts years from March so that the leap day falls last: January and February belong to the
    // year before, and the month index runs from March = 0 to February = 11. Trace for 1970-01-01:
    // y = 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097 + 135080 - 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(std::int64_t z, int& AYear, int& AMonth, int& ADay)
{
    // The inverse walk: shift to the same March-based count, split off whole 400-year eras, then
    // find the year, the day of the year and the month; months 11 and 12 of that count are January
    // and February of the next year.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    ADay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    AMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    AYear = static_cast<int>(yoe + era * 400 + (AMonth <= 2 ? 1 : 0));
}

} // namespace

TKyrVexDateTimeFields TKyrVexDateTime::Decode(TDateTime AValue)
{
    TKyrVexDateTimeFields f;
    const std::int64_t ms = ToMs(AValue);
    const std::int64_t day = DayOfMs(ms);
    std::int64_t msOfDay = TimeOfDayMs(ms);
    CivilFromDays(day - UnixEpochDay, f.Year, f.Month, f.Day);
    // msOfDay is already in [0, 86400000), so Hour stays within 0..23; for example 25569.5 gives
    // day 0 since 1970, so 01/01/1970, and Hour 12.
    f.Hour = static_cast<int>(msOfDay / 3600000);
    msOfDay %= 3600000;
    f.Minute = static_cast<int>(msOfDay / 60000);
    msOfDay %= 60000;
    f.Second = static_cast<int>(msOfDay / 1000);
    f.MilliSecond = static_cast<int>(msOfDay % 1000);
    f.DayOfWeek = DayOfWeekOfDay(day);
    return f;
}

TDateTime TKyrVexDateTime::Encode(const TKyrVexDateTimeFields& f)
{
    return EncodeDate(f.Year, f.Month, f.Day) + EncodeTime(f.Hour, f.Minute, f.Second, f.MilliSecond);
}

TDateTime TKyrVexDateTime::EncodeDate(int AYear, int AMonth, int ADay)
{
    return static_cast<double>(DaysFromCivil(AYear, AMonth, ADay) + UnixEpochDay);
}

TTime TKyrVexDateTime::EncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond)
{
    const std::int64_t ms = ((static_cast<std::int64_t>(AHour) * 60 + AMinute) * 60 + ASecond) * MsPerSecond
                            + AMilliSecond;
    return FromMs(ms);
}

int TKyrVexDateTime::DaysInMonth(int AYear, int AMonth)
{
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
    if (AMonth < 1 || AMonth > 12)
        return 0;
    return AMonth == 2 && leap ? 29 : Lengths[AMonth - 1];
}

TDateTime TKyrVexDateTime::StartOfMonth(TDateTime AValue)
{
    const TKyrVexDateTimeFields f = Decode(AValue);
    return EncodeDate(f.Year, f.Month, 1);
}

TDateTime TKyrVexDateTime::IncMonth(TDateTime AValue, int AMonths)
{
    TKyrVexDateTimeFields f = Decode(AValue);
    const int monthIndex = f.Year * 12 + (f.Month - 1) + AMonths;
    // Months are counted from year 0 and split again with floor division, so going back past
    // January stays right. For example, 31/01/2024 plus one month gives index 24289, year 2024 and
    // month 2, and the day is clamped to 29.
    f.Year = static_cast<int>(KyrVexFloorDiv(monthIndex, 12));
    f.Month = monthIndex - f.Year * 12 + 1;
    f.Day = std::min(f.Day, DaysInMonth(f.Year, f.Month));
    return Encode(f);
}

bool TKyrVexDateTime::SameMoment(TDateTime A, TDateTime B)
{
    return std::abs(A - B) < MilliSecond;
}

bool TKyrVexDateTime::IsMidnight(TDateTime AValue)
{
    return SameMoment(AValue, std::nearbyint(AValue));
}

QDate TKyrVexDateTime::ToQDate(TDateTime AValue)
{
    return QDate::fromJulianDay(JulianDayOfOrigin + DayOfMs(ToMs(AValue)));
}

QDateTime TKyrVexDateTime::ToQDateTime(TDateTime AValue)
{
    const std::int64_t ms = ToMs(AValue);
    return QDateTime(QDate::fromJulianDay(JulianDayOfOrigin + DayOfMs(ms)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMs(ms))));
}

TDateTime TKyrVexDateTime::FromQDate(const QDate& ADate)
{
    return static_cast<double>(ADate.toJulianDay() - JulianDayOfOrigin);
}

TDateTime TKyrVexDateTime::FromQDateTime(const QDateTime& ADateTime)
{
    return FromMs((ADateTime.date().toJulianDay() - JulianDayOfOrigin) * MsPerDay
                            + ADateTime.time().msecsSinceStartOfDay());
}

TDateTime TKyrVexDateTime::Now()
{
    return FromQDateTime(QDateTime::currentDateTime());
}
