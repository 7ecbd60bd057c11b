/*
 * Converts TDateTime day counts to calendar fields and back, and renders them as text. Every
 * reading goes through Decode. Decode rounds the value to whole milliseconds and splits it by
 * floor division into a day and a millisecond of that day. It then turns the day into year, month
 * and day with integer calendar arithmetic, with no zones or daylight saving. Encoding runs the
 * same arithmetic backwards. The formatter walks a pattern once, token by token, and hands names,
 * separators and whole date or time formats to the given QLocale, so its output depends on that
 * locale.
 */
#include "graphics/datetimeformat.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cmath>

namespace {

constexpr std::int64_t MsPerDay = 86400000;
// 1970-01-01 is day 25569 of the TDateTime epoch.
constexpr std::int64_t UnixEpochDay = 25569;

// Civil-date arithmetic on the proleptic Gregorian calendar, counted in days
// since 1970-01-01 (no zones, no daylight saving).
std::int64_t DaysFromCivil(std::int64_t y, int m, int d)
{
    // Months are shifted so the year starts in March and the leap day falls last, which makes
    // January and February months 10 and 11 of the year before. Traced for 1970-01-01: y becomes
    // 1969, era 4, yoe 369, doy 306, doe 135080, and 4 × 146097 + 135080 − 719468 = 0.
    y -= m <= 2 ? 1 : 0;
    // Floors toward minus infinity for negative years, so every era spans 400 whole years of
    // 146097 days.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// Inverse of DaysFromCivil. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, which
// yields day 1, month 1 and year 369 + 1600 + 1 = 1970.
void CivilFromDays(std::int64_t z, int& AYear, int& AMonth, int& ADay)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes off the leap days counted so far, so the last day of an era (doe 146096) still lands
    // in year 399, not 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    ADay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    AMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    AYear = static_cast<int>(yoe + era * 400 + (AMonth <= 2 ? 1 : 0));
}

// Integer division rounded toward minus infinity, unlike built-in truncation: FloorDiv(-1,
// 86400000) is -1, not 0, so one millisecond before day 0 falls on the previous day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

QString Padded(int AValue, int AWidth)
{
    // Zero-fills to at least AWidth digits; width 1 leaves the number unpadded and longer numbers
    // are never cut, so Padded(2024, 2) stays 2024.
    return QStringLiteral("%1").arg(AValue, AWidth, 10, QLatin1Char('0'));
}

// First separator character of a locale format, skipping letters, quotes and blanks.
QChar SeparatorOf(const QString& AFormat, QChar AFallback)
{
    // For "dd.MM.yyyy" this returns '.'; an empty format, or one made only of letters, apostrophes
    // and blanks, yields AFallback.
    for (const QChar c : AFormat)
        if (!c.isLetter() && c != QLatin1Char('\'') && !c.isSpace())
            return c;
    return AFallback;
}

QDate ToQDate(const TKyrVexDateTimeFields& f)
{
    return QDate(f.Year, f.Month, f.Day);
}

QTime ToQTime(const TKyrVexDateTimeFields& f)
{
    return QTime(f.Hour, f.Minute, f.Second, f.MilliSecond);
}

QString LongTimeOf(const TKyrVexDateTimeFields& f, const QLocale& ALocale)
{
    // The long format names the zone ("t"); a TDateTime has none.
    QString format = ALocale.timeFormat(QLocale::LongFormat);
    // Every 't' is dropped and leftover blanks are trimmed, so "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QLatin1Char('t'));
    return ALocale.toString(ToQTime(f), format.trimmed());
}

bool StartsWithNoCase(const QString& AText, qsizetype AIndex, QLatin1StringView AWhat)
{
    // Near the end of AText, mid yields fewer characters than AWhat, so the comparison fails
    // instead of matching a prefix.
    return AText.mid(AIndex, AWhat.size()).compare(AWhat, Qt::CaseInsensitive) == 0;
}

// The am/pm marker forms of the pattern language, longest first.
constexpr QLatin1StringView MarkerAmPm("am/pm");
constexpr QLatin1StringView MarkerAP("a/p");
constexpr QLatin1StringView MarkerLocale("ampm");

// Reports whether any am/pm marker appears outside quoted text; one such marker switches every
// hour token of the pattern to the 12-hour clock. A quote opened by " or ' runs to the next copy
// of the same character, or to the end if none follows.
bool UsesTwelveHourClock(const QString& APattern)
{
    QChar quote;
    for (qsizetype i = 0; i < APattern.size(); ++i) {
        const QChar c = APattern.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (StartsWithNoCase(APattern, i, MarkerAmPm) || StartsWithNoCase(APattern, i, MarkerAP)
                 || StartsWithNoCase(APattern, i, MarkerLocale))
            return true;
    }
    return false;
}

} // namespace

std::int64_t TKyrVexDateTime::ToMilliSeconds(TDateTime AValue)
{
    // Rounds to nearest, so 1/24 of a day, which is inexact in binary, still gives exactly
    // 3600000.
    return std::llround(AValue * static_cast<double>(MsPerDay));
}

TDateTime TKyrVexDateTime::FromMilliSeconds(std::int64_t AMilliSeconds)
{
    return static_cast<double>(AMilliSeconds) / static_cast<double>(MsPerDay);
}

TKyrVexDateTimeFields TKyrVexDateTime::Decode(TDateTime AValue)
{
    TKyrVexDateTimeFields f;
    // NaN and infinities decode to the default fields: 1899-12-30 00:00:00.000, a Saturday.
    if (!std::isfinite(AValue))
        return f;
    const std::int64_t ms = ToMilliSeconds(AValue);
    const std::int64_t day = FloorDiv(ms, MsPerDay);
    // Always in [0, 86400000) because day comes from floor division. For example, -1 ms gives day
    // -1 and 86399999, that is 23:59:59.999 on 1899-12-29.
    std::int64_t msOfDay = ms - day * MsPerDay;
    // Day counts here start at 1899-12-30, so the Unix-epoch offset is taken off before the civil
    // conversion.
    CivilFromDays(day - UnixEpochDay, f.Year, f.Month, f.Day);
    f.Hour = static_cast<int>(msOfDay / 3600000);
    msOfDay %= 3600000;
    f.Minute = static_cast<int>(msOfDay / 60000);
    msOfDay %= 60000;
    f.Second = static_cast<int>(msOfDay / 1000);
    f.MilliSecond = static_cast<int>(msOfDay % 1000);
    // Day 0 is a Saturday: (0 + 5) % 7 + 1 = 6. The double modulo keeps earlier days in 1..7; for
    // day -1, ((4 % 7) + 7) % 7 + 1 = 5, a Friday.
    f.DayOfWeek = static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
    return f;
}

TDateTime TKyrVexDateTime::Encode(const TKyrVexDateTimeFields& f)
{
    // Date and time add up as plain numbers, so out-of-range time fields carry into the next day.
    return EncodeDate(f.Year, f.Month, f.Day) + EncodeTime(f.Hour, f.Minute, f.Second, f.MilliSecond);
}

TDateTime TKyrVexDateTime::EncodeDate(int AYear, int AMonth, int ADay)
{
    return static_cast<double>(DaysFromCivil(AYear, AMonth, ADay) + UnixEpochDay);
}

TDateTime TKyrVexDateTime::EncodeTime(int AHour, int AMinute, int ASecond, int AMilliSecond)
{
    // No range check here: EncodeTime(25, 0) is 90000000 ms, which is one day and one hour.
    const std::int64_t ms = ((static_cast<std::int64_t>(AHour) * 60 + AMinute) * 60 + ASecond) * 1000
                            + AMilliSecond;
    return FromMilliSeconds(ms);
}

TDateTime TKyrVexDateTime::DateOf(TDateTime AValue)
{
    // Floors, so a value before day 0 such as -0.25 gives -1, the day it lies in.
    return static_cast<double>(FloorDiv(ToMilliSeconds(AValue), MsPerDay));
}

TDateTime TKyrVexDateTime::TimeOf(TDateTime AValue)
{
    const std::int64_t ms = ToMilliSeconds(AValue);
    // Always in [0, 1) of a day; -0.25 gives 0.75, which is 18:00 on the day before day 0.
    return FromMilliSeconds(ms - FloorDiv(ms, MsPerDay) * MsPerDay);
}

int TKyrVexDateTime::DayOfWeek(TDateTime AValue)
{
    return Decode(AValue).DayOfWeek;
}

int TKyrVexDateTime::DaysInMonth(int AYear, int AMonth)
{
    static constexpr int Lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Gregorian leap rule: 1900 gets a 28-day February, 2000 a 29-day one.
    const bool leap = (AYear % 4 == 0 && AYear % 100 != 0) || AYear % 400 == 0;
    // Months outside 1..12 report 0 days.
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
    // Counts months from year 0 so a negative AMonths crosses year boundaries through floor
    // division. For 2024-01-31 plus one month: index 24289, year 24289 div 12 = 2024, month 2, and
    // the day is clamped from 31 to 29.
    const int monthIndex = f.Year * 12 + (f.Month - 1) + AMonths;
    f.Year = static_cast<int>(FloorDiv(monthIndex, 12));
    f.Month = monthIndex - f.Year * 12 + 1;
    f.Day = std::min(f.Day, DaysInMonth(f.Year, f.Month));
    return Encode(f);
}

bool TKyrVexDateTime::SameMoment(TDateTime A, TDateTime B)
{
    // Strictly below one millisecond; the difference is in day units, where MilliSecond is
    // 1/86400000.
    return std::abs(A - B) < MilliSecond;
}

bool TKyrVexDateTime::IsMidnight(TDateTime AValue)
{
    // Compares with the nearest whole day, so a value a hair before or after midnight also counts
    // as midnight.
    return SameMoment(AValue, std::nearbyint(AValue));
}

TDateTime TKyrVexDateTime::Now()
{
    // Takes the local wall-clock fields; no zone offset survives in the result.
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return EncodeDate(d.year(), d.month(), d.day()) + EncodeTime(t.hour(), t.minute(), t.second(), t.msec());
}

QChar TKyrVexDateTimeFormat::DateSeparator(const QLocale& ALocale)
{
    // Falls back to '/' when the locale's short date format has no separator character.
    return SeparatorOf(ALocale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
}

QChar TKyrVexDateTimeFormat::TimeSeparator(const QLocale& ALocale)
{
    return SeparatorOf(ALocale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
}

QString TKyrVexDateTimeFormat::ShortDate(TDateTime AValue, const QLocale& ALocale)
{
    // Goes through Decode, so the value is rounded to the millisecond before Qt formats it.
    return ALocale.toString(ToQDate(TKyrVexDateTime::Decode(AValue)), QLocale::ShortFormat);
}

QString TKyrVexDateTimeFormat::ShortTime(TDateTime AValue, const QLocale& ALocale)
{
    return ALocale.toString(ToQTime(TKyrVexDateTime::Decode(AValue)), QLocale::ShortFormat);
}

QString TKyrVexDateTimeFormat::LongTime(TDateTime AValue, const QLocale& ALocale)
{
    return LongTimeOf(TKyrVexDateTime::Decode(AValue), ALocale);
}

// Each step measures the run of the current character, compared case-insensitively, and lets the
// run length choose the form, so "dddd" and "DdDd" are the same token.
QString TKyrVexDateTimeFormat::Format(const QString& APattern, TDateTime AValue, const QLocale& ALocale)
{
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(AValue);
    // Decided once for the whole pattern, so one marker anywhere makes every h token print 1..12.
    const bool twelveHour = UsesTwelveHourClock(APattern);
    const bool afternoon = f.Hour >= 12;
    QString out;
    out.reserve(APattern.size() * 2);
    bool afterHour = false; // "m" right after an hour token means minutes

    qsizetype i = 0;
    while (i < APattern.size()) {
        const QChar c = APattern.at(i);
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < APattern.size() && APattern.at(i + run).toLower() == lower)
            ++run;

        // Quoted text is copied without its quotes, and no token is read inside it; with no
        // closing quote the rest of the pattern is literal and the loop ends.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype close = APattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? APattern.size() : close;
            out += APattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        // Marker forms are tried longest first at each 'a'. "am/pm" and "a/p" copy the pattern's
        // own letters, so "AM/PM" at 14:00 yields "PM" (offset 3 skips "AM/") and "a/p" yields
        // "p"; "ampm" uses the locale's text.
        if (lower == QLatin1Char('a')) {
            if (StartsWithNoCase(APattern, i, MarkerAmPm)) {
                out += APattern.mid(i + (afternoon ? 3 : 0), 2);
                i += MarkerAmPm.size();
            } else if (StartsWithNoCase(APattern, i, MarkerAP)) {
                out += APattern.at(i + (afternoon ? 2 : 0));
                i += MarkerAP.size();
            } else if (StartsWithNoCase(APattern, i, MarkerLocale)) {
                out += afternoon ? ALocale.pmText() : ALocale.amText();
                i += MarkerLocale.size();
            } else {
                // A lone 'a' is copied as plain text and leaves afterHour untouched.
                out += c;
                ++i;
                continue;
            }
            afterHour = false;
            continue;
        }

        bool isHour = false;
        switch (lower.unicode()) {
        case 'd':
            if (run <= 2)
                out += Padded(f.Day, static_cast<int>(run));
            else if (run == 3)
                out += ALocale.dayName(f.DayOfWeek, QLocale::ShortFormat);
            else if (run == 4)
                out += ALocale.dayName(f.DayOfWeek, QLocale::LongFormat);
            else if (run == 5)
                out += ALocale.toString(ToQDate(f), QLocale::ShortFormat);
            else
                out += ALocale.toString(ToQDate(f), QLocale::LongFormat);
            break;
        case 'm':
            // Minutes only when the previous token was an hour. Separators and copied characters
            // do not reset afterHour, so "h:mm" and "hh mm" give minutes while "yyyy-mm" gives the
            // month.
            if (run <= 2 && afterHour)
                out += Padded(f.Minute, static_cast<int>(run));
            else if (run <= 2)
                out += Padded(f.Month, static_cast<int>(run));
            else if (run == 3)
                out += ALocale.monthName(f.Month, QLocale::ShortFormat);
            else
                out += ALocale.monthName(f.Month, QLocale::LongFormat);
            break;
        case 'y':
            // The two-digit form keeps the last two digits and maps negative years into 0..99; any
            // run of three or more prints four digits, so "yyy" acts like "yyyy".
            out += run <= 2 ? Padded(((f.Year % 100) + 100) % 100, 2) : Padded(f.Year, 4);
            break;
        case 'h': {
            int hour = f.Hour;
            // On the 12-hour clock, hour 0 prints as 12 and hour 13 as 1.
            if (twelveHour) {
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += Padded(hour, run >= 2 ? 2 : 1);
            isHour = true;
            break;
        }
        case 'n':
            out += Padded(f.Minute, run >= 2 ? 2 : 1);
            break;
        case 's':
            out += Padded(f.Second, run >= 2 ? 2 : 1);
            break;
        case 'z':
            // A run of one or two prints unpadded; three or more pads to three digits, so 5 ms
            // prints as "5" or "005".
            out += Padded(f.MilliSecond, run >= 3 ? 3 : 1);
            break;
        case 't':
            out += run >= 2 ? LongTimeOf(f, ALocale) : ALocale.toString(ToQTime(f), QLocale::ShortFormat);
            break;
        case 'c':
            out += ALocale.toString(ToQDate(f), QLocale::ShortFormat);
            // The time is added only when some time field is non-zero, so a value at midnight
            // prints as the date alone.
            if (f.Hour != 0 || f.Minute != 0 || f.Second != 0 || f.MilliSecond != 0)
                out += QLatin1Char(' ') + LongTimeOf(f, ALocale);
            break;
        case '/':
            // Every '/' in the run becomes the locale's date separator; continue skips the
            // afterHour update, so an hour before a separator still makes the next m mean minutes.
            out += QString(run, DateSeparator(ALocale));
            i += run;
            continue;
        case ':':
            out += QString(run, TimeSeparator(ALocale));
            i += run;
            continue;
        default:
            // Any other run, digits or unknown letters included, is copied as is, and afterHour
            // survives it.
            out += APattern.mid(i, run);
            i += run;
            continue;
        }
        // Only an hour token leaves afterHour set and every other token clears it, so in
        // "hh:ss:mm" the mm prints the month.
        afterHour = isHour;
        i += run;
    }
    return out;
}
