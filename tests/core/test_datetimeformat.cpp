/*
 * Checks the day-number date-time that these helpers encode, decode and format, and the pattern
 * formatter that turns such a value into text for a given locale. The At helper builds each test
 * value by adding an encoded date and an encoded time of day. The first tests pin the epoch, the
 * millisecond rounding applied when a value is split into fields, and the month arithmetic. A
 * parameterised table then runs each format token against the English locale, and the last tests
 * cover locale separators, the locale's short formats and quoting.
 */
#include "core/datetimeformat.h"

#include <gtest/gtest.h>

namespace {

// Locales are fixed by language and country so that month names, separators and short formats do
// not depend on the machine running the tests.
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale German(QLocale::German, QLocale::Germany);

// Adds the encoded date and the encoded time; the time part is the fraction of a day.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int z = 0)
{
    return TKyrVexDateTime::EncodeDate(y, m, d) + TKyrVexDateTime::EncodeTime(h, n, s, z);
}

// Day 0 is 30/12/1899, so 01/01/1900 is day 2 and the day before the epoch is -1. The week-day
// numbering has Monday as 1, which makes 29/02/2024, a Thursday, day 4.
TEST(KyrVexDateTime, EpochAndKnownDatesRoundTrip)
{
    EXPECT_EQ(TKyrVexDateTime::EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(TKyrVexDateTime::EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(TKyrVexDateTime::EncodeDate(2024, 3, 1), 45352.0);
    EXPECT_EQ(TKyrVexDateTime::EncodeDate(1899, 12, 29), -1.0);

    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(At(2024, 2, 29, 23, 59, 58, 7));
    EXPECT_EQ(f.Year, 2024);
    EXPECT_EQ(f.Month, 2);
    EXPECT_EQ(f.Day, 29);
    EXPECT_EQ(f.Hour, 23);
    EXPECT_EQ(f.Minute, 59);
    EXPECT_EQ(f.Second, 58);
    EXPECT_EQ(f.MilliSecond, 7);
    EXPECT_EQ(f.DayOfWeek, 4); // Thursday
}

// Adding 1/24 twenty-five times lets binary rounding errors build up. Decode rounds to the nearest
// millisecond instead of cutting off, so the result is exactly 02/03 at 01:00:00.000. A value
// 1e-12 of a day (about 86 nanoseconds) below midnight rounds up in both Decode and DateOf.
TEST(KyrVexDateTime, DecodeRoundsToNearestMillisecondNeverDown)
{
    // 1/24 summed 25 times lands a hair below or above 1 day + 01:00.
    TDateTime t = TKyrVexDateTime::EncodeDate(2024, 3, 1);
    for (int i = 0; i < 25; ++i)
        t += 1.0 / 24.0;
    const TKyrVexDateTimeFields f = TKyrVexDateTime::Decode(t);
    EXPECT_EQ(f.Day, 2);
    EXPECT_EQ(f.Hour, 1);
    EXPECT_EQ(f.Minute, 0);
    EXPECT_EQ(f.MilliSecond, 0);

    const TDateTime justBelowMidnight = TKyrVexDateTime::EncodeDate(2024, 3, 2) - 1e-12;
    EXPECT_EQ(TKyrVexDateTime::Decode(justBelowMidnight).Day, 2);
    EXPECT_EQ(TKyrVexDateTime::DateOf(justBelowMidnight), TKyrVexDateTime::EncodeDate(2024, 3, 2));
}

// IncMonth keeps the time of day and clamps the day to the target month: 31/01/2024 plus one month
// is 29/02/2024. Fourteen months from November 2024 wrap into January 2026. 1900 is not a leap
// year because it is a century not divisible by 400, while 2000 is.
TEST(KyrVexDateTime, MonthArithmeticClampsTheDay)
{
    EXPECT_EQ(TKyrVexDateTime::IncMonth(At(2024, 1, 31, 10), 1), At(2024, 2, 29, 10));
    EXPECT_EQ(TKyrVexDateTime::IncMonth(At(2024, 1, 15), -1), At(2023, 12, 15));
    EXPECT_EQ(TKyrVexDateTime::IncMonth(At(2024, 11, 30), 14), At(2026, 1, 30));
    EXPECT_EQ(TKyrVexDateTime::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(TKyrVexDateTime::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(TKyrVexDateTime::StartOfMonth(At(2024, 3, 17, 5)), At(2024, 3, 1));
}

// One table row: the pattern, the value to format and the text expected with the English locale.
struct FormatCase
{
    const char* pattern;
    TDateTime value;
    const char* expected;
};

class KyrVexDateTimeFormatEnglish : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(KyrVexDateTimeFormatEnglish, FormatsPattern)
{
    const FormatCase& c = GetParam();
    EXPECT_EQ(TKyrVexDateTimeFormat::Format(QString::fromUtf8(c.pattern), c.value, English),
              QString::fromUtf8(c.expected))
        << c.pattern;
}

// Notable rows: five or more m's still give the full month name. An m right after an hour token
// means minutes, so "hh:mm" gives 13:45 while "dd/mm" gives the month. am/pm switches to a 12-hour
// clock where hour 0 shows as 12, and a/p keeps the case written in the pattern. Quoted text is
// literal, tokens ignore case, a value 1e-13 of a day below 01:00 rounds up to it, ddddd is the
// locale's short date, and unknown characters are copied unchanged.
INSTANTIATE_TEST_SUITE_P(
    Tokens, KyrVexDateTimeFormatEnglish,
    ::testing::Values(
        FormatCase{"d dd", At(2024, 3, 5), "5 05"},
        FormatCase{"ddd dddd", At(2024, 3, 5), "Tue Tuesday"},
        FormatCase{"m mm mmm mmmm", At(2024, 3, 5), "3 03 Mar March"},
        FormatCase{"mmmmm", At(2024, 3, 5), "March"},
        FormatCase{"yy yyyy", At(2009, 3, 5), "09 2009"},
        FormatCase{"h hh n nn s ss", At(2024, 3, 5, 7, 4, 9), "7 07 4 04 9 09"},
        FormatCase{"z zzz", At(2024, 3, 5, 0, 0, 0, 42), "42 042"},
        FormatCase{"zzz z", At(2024, 3, 5, 0, 0, 0, 7), "007 7"},
        FormatCase{"yyyy yy dd/mm", At(99, 1, 2), "0099 99 02/01"},
        FormatCase{"hh:mm", At(2024, 3, 5, 13, 45), "13:45"},
        FormatCase{"h:mm dd/mm", At(2024, 3, 5, 13, 45), "13:45 05/03"},
        FormatCase{"mm/dd/yyyy", At(2024, 12, 31), "12/31/2024"},
        FormatCase{"h am/pm", At(2024, 3, 5, 0, 30), "12 am"},
        FormatCase{"h AM/PM", At(2024, 3, 5, 13, 30), "1 PM"},
        FormatCase{"hh:nn a/p", At(2024, 3, 5, 12, 5), "12:05 p"},
        FormatCase{"h ampm", At(2024, 3, 5, 23), "11 PM"},
        FormatCase{"'day' d \"of\" mmmm", At(2024, 3, 5), "day 5 of March"},
        FormatCase{"dd 'h:n'", At(2024, 3, 5, 10), "05 h:n"},
        FormatCase{"HH:NN", At(2024, 3, 5, 1), "01:00"},
        FormatCase{"hh:nn", At(2024, 3, 5) + 1.0 / 24.0 - 1e-13, "01:00"},
        FormatCase{"ddddd", At(2024, 3, 5), "3/5/24"},
        FormatCase{"x-#", At(2024, 3, 5), "x-#"}));

// An unquoted / or : is replaced by the locale's date or time separator, so German gives
// 05.03.2024. A quoted slash stays a slash, and day names come from the locale.
TEST(KyrVexDateTimeFormat, SeparatorsComeFromTheLocale)
{
    EXPECT_EQ(TKyrVexDateTimeFormat::Format("dd/mm/yyyy hh:nn", At(2024, 3, 5, 8, 30), German),
              "05.03.2024 08:30");
    EXPECT_EQ(TKyrVexDateTimeFormat::Format("dddd", At(2024, 3, 5), German), "Dienstag");
    EXPECT_EQ(TKyrVexDateTimeFormat::Format("'dd/mm'", At(2024, 3, 5), German), "dd/mm");
}

// The c token writes the short date, followed by the long time only when the time of day is not
// zero.
TEST(KyrVexDateTimeFormat, LocaleShortFormatsAreUsedDirectly)
{
    EXPECT_EQ(TKyrVexDateTimeFormat::ShortDate(At(2024, 3, 5, 9), German), "05.03.24");
    EXPECT_EQ(TKyrVexDateTimeFormat::ShortTime(At(2024, 3, 5, 9, 7), German), "09:07");
    EXPECT_EQ(TKyrVexDateTimeFormat::Format("c", At(2024, 3, 5), German), "05.03.24");
    EXPECT_EQ(TKyrVexDateTimeFormat::Format("c", At(2024, 3, 5, 9, 7, 5), German), "05.03.24 09:07:05");
}

// A quote that is never closed makes the rest of the pattern literal, without error.
TEST(KyrVexDateTimeFormat, UnterminatedQuoteRunsToTheEnd)
{
    EXPECT_EQ(TKyrVexDateTimeFormat::Format("d 'rest", At(2024, 3, 5), English), "5 rest");
}

} // namespace
