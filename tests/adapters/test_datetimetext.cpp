/*
 * Tests conversion between a day count and date-time text both ways: `fromDays` writes text
 * rounded to the millisecond and gives null text for no date, while `toDays` reads text or a
 * number back as days and gives 0 for anything it rejects. The parameterised cases pin single
 * values and the loop checks that text survives a round trip.
 */
#include "adapters/datetimetext.h"

#include <gtest/gtest.h>

namespace {

struct TextCase
{
    // Days since 1899-12-30 00:00, with the fraction as the time of day; the 1 / 86'400'000 case
    // lands on 00:00:00.001 of that date.
    double days;
    const char* text; // nullptr: NULL
};

class DateTimeToText : public ::testing::TestWithParam<TextCase>
{
};

TEST_P(DateTimeToText, RoundsToTheMillisecond)
{
    const QString text = DateTimeText::fromDays(GetParam().days);
    if (!GetParam().text)
        EXPECT_TRUE(text.isNull()) << text.toStdString();
    else
        EXPECT_EQ(text.toStdString(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeToText,
                         ::testing::Values(TextCase{45371.3333333333, "2024-03-20 08:00:00.000"}, // rounds up, not 07:59:59.999
                                           TextCase{45377.5, "2024-03-26 12:00:00.000"},
                                           TextCase{1.0 / 86'400'000, "1899-12-30 00:00:00.001"},
                                           TextCase{45382.104166666664, "2024-03-31 02:30:00.000"}, // skipped hour in Berlin
                                           TextCase{45382.99999999999, "2024-04-01 00:00:00.000"}, // rounding crosses midnight
                                           TextCase{0, nullptr},
                                           TextCase{-1.5, nullptr},
                                           TextCase{std::numeric_limits<double>::quiet_NaN(), nullptr},
                                           TextCase{1e12, nullptr}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

struct ParseCase
{
    const char* text;
    double days;
};

class DateTimeFromText : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(DateTimeFromText, ReadsTheUsualFormsAndRejectsTheRest)
{
    // The tolerance of 1e-9 days is about 86 µs. In the ".123456" case keeping the extra digits
    // would add 456 µs, so that case shows only milliseconds are read.
    EXPECT_NEAR(DateTimeText::toDays(QStringView(QString::fromUtf8(GetParam().text))), GetParam().days, 1e-9) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Cases, DateTimeFromText,
                         ::testing::Values(ParseCase{"2024-03-20 08:00:00.000", 45371 + 1.0 / 3},
                                           ParseCase{"2024-03-20T08:00:00", 45371 + 1.0 / 3},
                                           ParseCase{"2024-03-20 08:00", 45371 + 1.0 / 3},
                                           ParseCase{"2024-03-20", 45371},
                                           ParseCase{"2024-03-20 08:00:00.5", 45371 + 1.0 / 3 + 0.5 / 86400},
                                           ParseCase{"2024-03-20 08:00:00.123456", 45371 + 1.0 / 3 + 0.123 / 86400},
                                           ParseCase{"", 0},
                                           ParseCase{"yesterday", 0},
                                           ParseCase{"2024-02-30", 0},
                                           ParseCase{"2024-03-20 25:00", 0},
                                           ParseCase{"2024-03-20 08:00:00.000 trailing", 0},
                                           ParseCase{"2024-3-20", 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(DateTimeText, RoundTripsEveryMillisecondOfADay)
{
    // Steps of 997 ms give about 86,660 samples whose millisecond digits keep changing. Comparing
    // text with text ignores floating-point noise below a millisecond.
    for (int ms = 0; ms < 86'400'000; ms += 997) {
        const double days = 45000 + ms / 86'400'000.0;
        const QString text = DateTimeText::fromDays(days);
        EXPECT_EQ(DateTimeText::fromDays(DateTimeText::toDays(QStringView(text))), text);
    }
}

TEST(DateTimeText, NumbersStoredByOtherToolsReadAsDays)
{
    // Numbers pass through unchanged as days, and an empty variant reads as 0, like rejected text.
    EXPECT_DOUBLE_EQ(DateTimeText::toDays(QVariant(45371.5)), 45371.5);
    EXPECT_DOUBLE_EQ(DateTimeText::toDays(QVariant(qint64(45371))), 45371);
    EXPECT_DOUBLE_EQ(DateTimeText::toDays(QVariant()), 0);
}

} // namespace
