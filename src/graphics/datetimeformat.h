#pragma once
// Date-time values and the one pattern formatter shared by every view and by
// the text exchange code.
//
// A TDateTime counts days since 30 December 1899 00:00; the fraction is the
// time of day. Decoding rounds to the nearest millisecond, so a value that
// floating-point arithmetic left a hair below 01:00 still reads 01:00.
//
// Pattern language (case-insensitive letters):
//   d dd ddd dddd     day, two-digit day, short and long day name
//   ddddd dddddd      the locale's short and long date format
//   m mm mmm mmmm     month, two-digit month, short and long month name
//                     (m/mm right after an hour token means minutes)
//   yy yyyy           two- and four-digit year
//   h hh n nn s ss    hour, minute, second (one or two digits)
//   z zzz             millisecond (one or three digits)
//   t tt c            the locale's short time, long time, short date + long time
//   am/pm a/p ampm    12-hour clock with its marker
//   / :               the locale's date and time separators
//   "..." '...'       literal text
// Any other character is copied unchanged.

#include <QLocale>
#include <QString>

#include <cstdint>

using TDateTime = double;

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

    // Whole milliseconds since the epoch, rounded to nearest.
    static std::int64_t ToMilliSeconds(TDateTime AValue);
    static TDateTime FromMilliSeconds(std::int64_t AMilliSeconds);

    static TKyrVexDateTimeFields Decode(TDateTime AValue);
    static TDateTime Encode(const TKyrVexDateTimeFields& AFields);
    static TDateTime EncodeDate(int AYear, int AMonth, int ADay);
    static TDateTime EncodeTime(int AHour, int AMinute, int ASecond = 0, int AMilliSecond = 0);

    static TDateTime DateOf(TDateTime AValue);
    static TDateTime TimeOf(TDateTime AValue);
    static int DayOfWeek(TDateTime AValue); // 1 = Monday … 7 = Sunday
    static int DaysInMonth(int AYear, int AMonth);
    static TDateTime StartOfMonth(TDateTime AValue);
    // Moves by whole months, keeping the time of day and clamping the day
    // to the target month's length.
    static TDateTime IncMonth(TDateTime AValue, int AMonths);
    // True when the two moments are within one millisecond of each other.
    static bool SameMoment(TDateTime A, TDateTime B);
    static bool IsMidnight(TDateTime AValue);
    static TDateTime Now();
};

class TKyrVexDateTimeFormat
{
public:
    static QString Format(const QString& APattern, TDateTime AValue,
                          const QLocale& ALocale = QLocale::system());
    static QString ShortDate(TDateTime AValue, const QLocale& ALocale = QLocale::system());
    static QString ShortTime(TDateTime AValue, const QLocale& ALocale = QLocale::system());
    static QString LongTime(TDateTime AValue, const QLocale& ALocale = QLocale::system());
    static QChar DateSeparator(const QLocale& ALocale);
    static QChar TimeSeparator(const QLocale& ALocale);
};
