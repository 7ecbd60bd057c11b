// Date and time helpers of the model.
//
// The API keeps TDateTime: a double counting days since 30/12/1899 00:00, the fraction
// being the time of day. Exact arithmetic (comparisons, date/time splits) works on int64
// milliseconds since the same origin. Values <= 0 mean "no date".
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <cmath>
#include <cstdint>
#include <functional>

using TDateTime = double;
using TTime = double;

namespace KyrVexDateTime {

inline constexpr std::int64_t MsPerSecond = 1000;
inline constexpr std::int64_t MsPerDay = 86400000;
inline constexpr std::int64_t SecondsPerDay = 86400;
// Julian day of 30/12/1899, the origin of TDateTime.
inline constexpr qint64 JulianDayOfOrigin = 2415019;

// Values this far out are not dates; clamping keeps llround defined for any input.
inline constexpr double MaxDays = 1.0e8;

// The last moment a plan holds: 31/12/9999 23:59:59. The calendar, the scheduler, the
// readers, the writers and the command line all stop here, so what is written reads back.
inline constexpr std::int64_t LastMomentMs = std::int64_t(2958466) * MsPerDay - MsPerSecond;
inline constexpr TDateTime LastMoment = double(LastMomentMs) / double(MsPerDay);

// A value that is not a finite number is no date.
inline std::int64_t ToMs(TDateTime t)
{
    if (!std::isfinite(t))
        return 0;
    if (t > MaxDays)
        t = MaxDays;
    else if (t < -MaxDays)
        t = -MaxDays;
    return std::llround(t * double(MsPerDay));
}

inline TDateTime FromMs(std::int64_t ms)
{
    return double(ms) / double(MsPerDay);
}

// Whole days since the origin (floor division, so a negative moment belongs to the day before).
inline std::int64_t DayOfMs(std::int64_t ms)
{
    std::int64_t day = ms / MsPerDay;
    if (ms % MsPerDay < 0)
        --day;
    return day;
}

// Milliseconds since midnight, always in [0, MsPerDay).
inline std::int64_t TimeOfDayMs(std::int64_t ms)
{
    return ms - DayOfMs(ms) * MsPerDay;
}

inline bool IsDate(TDateTime t)
{
    return t > 0;
}

// Midnight of the moment's day.
inline TDateTime DateOf(TDateTime t)
{
    return FromMs(DayOfMs(ToMs(t)) * MsPerDay);
}

// Time of day as a fraction of a day.
inline TTime TimeOf(TDateTime t)
{
    return FromMs(TimeOfDayMs(ToMs(t)));
}

// Sunday = 0 ... Saturday = 6; 30/12/1899 was a Saturday.
inline int WeekDayOfDay(std::int64_t day)
{
    return int(((day + 6) % 7 + 7) % 7);
}

inline int WeekDay(TDateTime t)
{
    return WeekDayOfDay(DayOfMs(ToMs(t)));
}

inline QDate ToQDate(TDateTime t)
{
    return QDate::fromJulianDay(JulianDayOfOrigin + DayOfMs(ToMs(t)));
}

inline QDateTime ToQDateTime(TDateTime t)
{
    const std::int64_t ms = ToMs(t);
    return QDateTime(QDate::fromJulianDay(JulianDayOfOrigin + DayOfMs(ms)),
                     QTime::fromMSecsSinceStartOfDay(int(TimeOfDayMs(ms))));
}

inline TDateTime FromQDate(const QDate& date)
{
    return double(date.toJulianDay() - JulianDayOfOrigin);
}

inline TDateTime FromQDateTime(const QDateTime& dateTime)
{
    return FromMs((dateTime.date().toJulianDay() - JulianDayOfOrigin) * MsPerDay
                  + dateTime.time().msecsSinceStartOfDay());
}

// A time of day built from its parts, as a fraction of a day.
inline TTime EncodeTime(int hours, int minutes, int seconds, int milliseconds)
{
    return FromMs(((hours * 60LL + minutes) * 60 + seconds) * MsPerSecond + milliseconds);
}

// "dd/mm/yyyy hh:nn"; empty for no date.
inline QString FormatDateTime(TDateTime t)
{
    if (!IsDate(t))
        return {};
    return ToQDateTime(t).toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// The local wall clock as TDateTime; replaceable so that time-dependent results are testable.
using TKyrVexNowFunction = std::function<TDateTime()>;

inline TDateTime SystemNow()
{
    return FromQDateTime(QDateTime::currentDateTime());
}

} // namespace KyrVexDateTime
