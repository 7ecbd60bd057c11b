// The date-time value: day numbers, splits and Qt mappings.
#include "core/datetime.h"
#include "core/datetimeformat.h"

#include <gtest/gtest.h>

#include <limits>

TEST(GanttDateTime, SplitsAndMapsDates)
{
    // 20/03/2024 is day 45371 and a Wednesday.
    EXPECT_EQ(TKyrVexDateTime::FromQDate(QDate(2024, 3, 20)), 45371.0);
    EXPECT_EQ(TKyrVexDateTime::DayOfWeek(45371.5), 3);
    EXPECT_EQ(TKyrVexDateTime::DayOfWeek(0), 6); // 30/12/1899 was a Saturday
    EXPECT_EQ(TKyrVexDateTime::ToQDate(45371.9999), QDate(2024, 3, 20));
    // A value a hair below midnight rounds to the millisecond, then splits exactly.
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(45371.3333333333), QStringLiteral("20/03/2024 08:00"));
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(0), QString());
    EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(-3), QString());
    EXPECT_EQ(TKyrVexDateTime::DayOfMs(-1), -1);
    EXPECT_EQ(TKyrVexDateTime::TimeOfDayMs(-1), TKyrVexDateTime::MsPerDay - 1);
    // Absurd inputs saturate instead of overflowing.
    EXPECT_EQ(TKyrVexDateTime::ToMs(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_GT(TKyrVexDateTime::ToMs(1e300), 0);
}

TEST(GanttDateTime, FixedTextIsThePatternTextWrittenDirectly)
{
    const TDateTime cases[] = {1.0 / 1440, 1, 45371.3333333333, 45351.9999999, 58.75, 60.5, 45657.999305555,
                               TKyrVexDateTime::LastMoment, 2958465.5, 5e6, 1e8, 1e300};
    for (const TDateTime value : cases) {
        const QString pattern = TKyrVexDateTimeFormat::Format(QStringLiteral("dd'/'mm'/'yyyy hh':'nn"), value, QLocale::c());
        EXPECT_EQ(TKyrVexDateTimeFormat::Fixed(value), pattern) << value;
    }
}
