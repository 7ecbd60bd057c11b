// The date-time value of the whole program and its civil-date arithmetic.
//
// A TDateTime is a double counting days since 30/12/1899 00:00; the fraction is
// the time of day. Values <= 0 mean "no date". Exact work (comparisons, date and
// time splits) goes through int64 milliseconds since the same origin, rounded to
// nearest, so a value that floating-point arithmetic left a hair below 01:00
// still reads 01:00. Calendar fields use the proleptic Gregorian calendar with
// no zones and no daylight saving.
#pragma once

#include "core/integerdivision.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

using TDateTime = double;
using TTime = double;

// The local wall clock; replaceable so that time-dependent results are testable.
using TKyrVexNowFunction = std::function<TDateTime()>;

struct TKyrVexDateTimeFields
{
    int Year = 1899;
    int Month = 12;
    int Day = 30;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int MilliSecond = 0;
    int DayOfWeek = 6; // 1 = Monday … 7 = Sunday
};

class TKyrVexDateTime
{
public:
    static constexpr double MilliSecond = 1.0 / 86400000.0;
    static constexpr double Second = 1.0 / 86400.0;
    static constexpr double Minute = 1.0 / 1440.0;
    static constexpr double Hour = 1.0 / 24.0;

    static constexpr std::int64_t MsPerSecond = 1000;
    static constexpr std::int64_t MsPerDay = 86400000;
    static constexpr std::int64_t SecondsPerDay = 86400;
    // Julian day of 30/12/1899, the origin of TDateTime.
    static constexpr std::int64_t JulianDayOfOrigin = 2415019;
    // Values this far out are not dates; clamping keeps llround defined for any input.
    static constexpr double MaxDays = 1.0e8;
    // The last moment a plan holds: 31/12/9999 23:59:59. The calendar, the scheduler, the
    // readers, the writers and the command line all stop here, so what is written reads back.
    static constexpr std::int64_t LastMomentMs = std::int64_t(2958466) * MsPerDay - MsPerSecond;
    static constexpr TDateTime LastMoment = static_cast<double>(LastMomentMs) / static_cast<double>(MsPerDay);

    // Whole milliseconds since the origin, rounded to nearest; not a finite number gives 0.
    static std::int64_t ToMs(TDateTime AValue)
    {
        if (!std::isfinite(AValue))
            return 0;
        return std::llround(std::clamp(AValue, -MaxDays, MaxDays) * static_cast<double>(MsPerDay));
    }
    static TDateTime FromMs(std::int64_t AMs)
    {
        return static_cast<double>(AMs) / static_cast<double>(MsPerDay);
    }
    // Whole days since the origin (floor division: a negative moment belongs to the day before).
    static std::int64_t DayOfMs(std::int64_t AMs) { return KyrVexFloorDiv(AMs, MsPerDay); }
    // Milliseconds since midnight, always in [0, MsPerDay).
    static std::int64_t TimeOfDayMs(std::int64_t AMs)
    {
        return AMs - DayOfMs(AMs) * MsPerDay;
    }

    static bool IsDate(TDateTime AValue) { return AValue > 0; }
    // Midnight of the moment's day.
    static TDateTime DateOf(TDateTime AValue) { return static_cast<double>(DayOfMs(ToMs(AValue))); }
    // Time of day as a fraction of a day.
    static TTime TimeOf(TDateTime AValue) { return FromMs(TimeOfDayMs(ToMs(AValue))); }
    // 1 = Monday … 7 = Sunday; 30/12/1899 was a Saturday.
    static int DayOfWeek(TDateTime AValue) { return DayOfWeekOfDay(DayOfMs(ToMs(AValue))); }
    static int DayOfWeekOfDay(std::int64_t ADay) { return static_cast<int>(((ADay + 5) % 7 + 7) % 7) + 1; }

    static TKyrVexDateTimeFields Decode(TDateTime AValue);
    static TDateTime Encode(const TKyrVexDateTimeFields& AFields);
    static TDateTime EncodeDate(int AYear, int AMonth, int ADay);
    static TTime EncodeTime(int AHour, int AMinute, int ASecond = 0, int AMilliSecond = 0);

    static int DaysInMonth(int AYear, int AMonth);
    static TDateTime StartOfMonth(TDateTime AValue);
    // Moves by whole months, keeping the time of day and clamping the day
    // to the target month's length.
    static TDateTime IncMonth(TDateTime AValue, int AMonths);
    // True when the two moments are within one millisecond of each other.
    static bool SameMoment(TDateTime A, TDateTime B);
    static bool IsMidnight(TDateTime AValue);

    static QDate ToQDate(TDateTime AValue);
    static QDateTime ToQDateTime(TDateTime AValue);
    static TDateTime FromQDate(const QDate& ADate);
    static TDateTime FromQDateTime(const QDateTime& ADateTime);

    static TDateTime Now();
};
