// The task texts: numbers, durations, dependency texts and date-times with their parsers.
#include "chart/gantttasktexts.h"
#include "model/ganttproject.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

namespace {

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;
using Duration = std::optional<TKyrVexGanttDurationValue>;

// Sets the default locale for one test and restores the previous one.
class LocaleGuard
{
public:
    // FPrevious is a member, so it is initialised from the current default locale before this body
    // runs; that is how the old default gets saved before the new one replaces it.
    explicit LocaleGuard(const QString& name) { QLocale::setDefault(QLocale(name)); }
    // Restoring in the destructor ties the locale change to the guard's scope, so a failing
    // expectation inside the scope cannot leak the German default into later tests.
    ~LocaleGuard() { QLocale::setDefault(FPrevious); }

private:
    QLocale FPrevious;
};

// Builds the expected values from a local wall-clock QDateTime, so every expectation below is in
// local time and does not depend on the machine's time zone.
TDateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0)
{
    return TKyrVexDateTime::FromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
}

} // namespace

// General float text uses the locale's decimal mark, never a group separator, and prints the
// shortest text that reads back: 0.1 + 0.2 shows as 0.3. The loop checks that text written with
// the storage locale reads back with the C locale.
TEST(GanttNumberText, GeneralFloatHasNoGroupSeparatorAndReadsBack)
{
    EXPECT_EQ(TKyrVexGanttNumberText::FloatToText(1234.5, QLocale(QStringLiteral("en_US"))), "1234.5");
    EXPECT_EQ(TKyrVexGanttNumberText::FloatToText(1234.5, QLocale(QStringLiteral("de_DE"))), "1234,5");
    EXPECT_EQ(TKyrVexGanttNumberText::FloatToText(0.1 + 0.2, QLocale::c()), "0.3");
    for (const double value : {1e-5, 1e20, -2.25, 1.0 / 3.0}) {
        const QString text = TKyrVexGanttNumberText::FloatToText(value, TKyrVexGanttNumberText::StorageLocale());
        const std::optional<double> back = TKyrVexGanttNumberText::ParseFloat(text, QLocale::c());
        ASSERT_TRUE(back) << text.toStdString();
        // A relative tolerance of 1e-14 lets the last bits of a decimal round trip differ: for
        // 1e20 the allowed error is 1e6, for 1e-5 it is 1e-19.
        EXPECT_NEAR(*back, value, std::abs(value) * 1e-14) << text.toStdString();
    }
}

// Only trimmed decimal digits with one optional sign are read. Fractions, hex, a lone sign, inner
// spaces and "99999999999" (above the int maximum of 2147483647) all give no value.
TEST(GanttNumberText, IntegersAreTrimmedDecimalDigitsWithASign)
{
    const std::vector<std::pair<QString, std::optional<int>>> cases{
        {" 42 ", 42}, {"+5", 5}, {"-3", -3}, {"4.0", std::nullopt}, {"0x10", std::nullopt},
        {"", std::nullopt}, {"-", std::nullopt}, {"99999999999", std::nullopt}, {"1 2", std::nullopt}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(TKyrVexGanttNumberText::ParseInteger(text), expected) << text.toStdString();
}

// A duration is one number followed by one unit letter, with surrounding spaces and letter case
// ignored. Both the locale's decimal mark and a point are accepted, so stored texts read in any
// locale, while a comma in en_US counts as a group separator and is refused. d means work days and
// m minutes, and any other letter falls back to seconds. Texts without a number, without a unit,
// with two parts, or giving inf or nan give no value.
TEST(GanttDurationText, ParserTable)
{
    struct Case
    {
        const char* Locale;
        QString Text;
        Duration Expected;
    };
    const std::vector<Case> cases{
        {"en_US", "2.5h", TKyrVexGanttDurationValue{gdtHours, 2.5}},
        {"de_DE", "2,5h", TKyrVexGanttDurationValue{gdtHours, 2.5}},
        {"de_DE", "2.5h", TKyrVexGanttDurationValue{gdtHours, 2.5}}, // stored texts read anywhere
        {"en_US", "1,5h", std::nullopt},                             // no group separators
        {"en_US", "1,500m", std::nullopt},
        {"en_US", "3D", TKyrVexGanttDurationValue{gdtWorkDays, 3}},
        {"en_US", "3d", TKyrVexGanttDurationValue{gdtWorkDays, 3}},
        {"en_US", " 4 M ", TKyrVexGanttDurationValue{gdtMinutes, 4}},
        {"en_US", "10s", TKyrVexGanttDurationValue{gdtSeconds, 10}},
        {"en_US", "-1h", TKyrVexGanttDurationValue{gdtHours, -1}},
        {"en_US", "5x", TKyrVexGanttDurationValue{gdtSeconds, 5}}, // other letters count as seconds
        {"en_US", "0d", TKyrVexGanttDurationValue{gdtWorkDays, 0}},
        {"en_US", "1e-05d", TKyrVexGanttDurationValue{gdtWorkDays, 1e-5}},
        {"en_US", "xd", std::nullopt},
        {"en_US", "5", std::nullopt},
        {"en_US", "d", std::nullopt},
        {"en_US", "", std::nullopt},
        {"en_US", "   ", std::nullopt},
        {"en_US", "1d 12h", std::nullopt},
        {"en_US", "infh", std::nullopt},
        {"en_US", "nand", std::nullopt},
    };
    // The locale name is read with fromLatin1 because each case keeps it as a plain C string.
    for (const Case& c : cases)
        EXPECT_EQ(TKyrVexGanttDurationText::Parse(c.Text, QLocale(QString::fromLatin1(c.Locale))), c.Expected)
            << c.Locale << " '" << c.Text.toStdString() << "'";
}

// ToText writes the display text in the given locale. ToStorageText always writes a point, even
// with a German default set by the guard. A zero duration is stored as "0s" so the field is not
// left empty, while the display text of zero is empty.
TEST(GanttDurationText, DisplayFollowsTheLocaleStorageAlwaysUsesAPoint)
{
    TKyrVexGanttDuration duration;
    duration.SetDuration(gdtHours, 2.5);
    EXPECT_EQ(TKyrVexGanttDurationText::ToText(2.5, gdtHours, QLocale(QStringLiteral("de_DE"))), "2,5h");
    {
        LocaleGuard german(QStringLiteral("de_DE"));
        EXPECT_EQ(TKyrVexGanttDurationText::ToStorageText(duration), "2.5h");
    }
    duration.SetDuration(gdtWorkDays, -1);
    EXPECT_EQ(TKyrVexGanttDurationText::ToStorageText(duration), "-1d");
    duration.SetDuration(gdtWorkDays, 0);
    EXPECT_EQ(TKyrVexGanttDurationText::ToStorageText(duration), "0s"); // a zero survives
    EXPECT_EQ(TKyrVexGanttDurationText::ToText(0, gdtWorkDays, QLocale::c()), "");
}

// Apply changes nothing and returns false for unreadable texts, for a zero value and for a number
// without a unit. Only a readable non-zero text replaces both the value and the unit.
TEST(GanttDurationText, ApplyLeavesTheDurationAloneForUnreadableOrZeroTexts)
{
    TKyrVexGanttDuration duration;
    duration.SetDuration(gdtWorkDays, 3);
    for (const QString& text : {QStringLiteral("xd"), QStringLiteral("0d"), QStringLiteral(""), QStringLiteral("5")}) {
        EXPECT_FALSE(TKyrVexGanttDurationText::Apply(text, duration, QLocale::c()));
        EXPECT_EQ(duration.Value(), 3);
        EXPECT_EQ(duration.DurationType(), gdtWorkDays);
    }
    // An upper-case M reads as minutes, giving 90 minutes and not months.
    EXPECT_TRUE(TKyrVexGanttDurationText::Apply(u"90M", duration, QLocale::c()));
    EXPECT_EQ(duration.Value(), 90);
    EXPECT_EQ(duration.DurationType(), gdtMinutes);
}

// Each entry is a WBS number, a two-letter type code in any case, and an optional delay; "-" and
// "|" both separate entries. A "-" followed by a number and a unit is taken as a negative delay:
// "1FS-1h-2SS" gives 1FS with -1h, then 2SS. A trailing "-2" with no type is dropped, a zero or
// unreadable delay leaves the entry without a delay, "FS" alone gives an empty WBS, and text with
// no readable entry gives an empty list.
TEST(GanttDependencyText, ParserTable)
{
    using Entries = std::vector<TKyrVexGanttDependencyEntry>;
    // Wraps a unit and a value into the optional delay so the table rows stay short.
    auto delay = [](TKyrVexGanttDurationType type, double value) { return Duration(TKyrVexGanttDurationValue{type, value}); };
    struct Case
    {
        const char* Locale;
        QString Text;
        Entries Expected;
    };
    const std::vector<Case> cases{
        {"en_US", "1.1FS-1.2SS2d", {{"1.1", gtdFinishToStart, {}}, {"1.2", gtdStartToStart, delay(gdtWorkDays, 2)}}},
        {"en_US", "1FS-1h-2SS", {{"1", gtdFinishToStart, delay(gdtHours, -1)}, {"2", gtdStartToStart, {}}}},
        {"en_US", "3FS-1h", {{"3", gtdFinishToStart, delay(gdtHours, -1)}}},
        {"en_US", "1FS-2SS", {{"1", gtdFinishToStart, {}}, {"2", gtdStartToStart, {}}}},
        {"en_US", "1FS-2", {{"1", gtdFinishToStart, {}}}},
        {"en_US", "1fs-2ff-1.5H|3sf", {{"1", gtdFinishToStart, {}}, {"2", gtdFinishToFinish, delay(gdtHours, -1.5)},
                                       {"3", gtdStartToFinish, {}}}},
        {"en_US", "1FS-1h|2SS-30m", {{"1", gtdFinishToStart, delay(gdtHours, -1)},
                                     {"2", gtdStartToStart, delay(gdtMinutes, -30)}}},
        {"en_US", "2SS1e-05d-3FS", {{"2", gtdStartToStart, delay(gdtWorkDays, 1e-5)}, {"3", gtdFinishToStart, {}}}},
        {"en_US", " 1.2 FS 2d ", {{"1.2", gtdFinishToStart, delay(gdtWorkDays, 2)}}},
        {"en_US", "1FS0d", {{"1", gtdFinishToStart, {}}}},
        {"en_US", "1FSxd", {{"1", gtdFinishToStart, {}}}},
        {"de_DE", "1FF2,5h", {{"1", gtdFinishToFinish, delay(gdtHours, 2.5)}}},
        {"en_US", "FS", {{"", gtdFinishToStart, {}}}},
        {"en_US", "abc-x1FS--|", {}},
        {"en_US", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TKyrVexGanttDependencyText::Parse(c.Text, QLocale(QString::fromLatin1(c.Locale))), c.Expected)
            << c.Locale << " '" << c.Text.toStdString() << "'";
}

// The writer joins entries with the given separator, leaves out a zero delay (2SS) and writes a
// negative delay right after the type. In "3FS-1.5h" the minus therefore looks like a separator,
// and the parse at the end checks that it still reads back as a delay of the third entry.
TEST(GanttDependencyText, WriterJoinsEntriesAndKeepsTheDelaySign)
{
    TKyrVexGanttProject project;
    // Four tasks are added so that the fourth can depend on the first three, whose WBS numbers
    // appear in the text as 1, 2 and 3.
    for (int i = 0; i < 4; ++i)
        project.AddTask(QStringLiteral("T%1").arg(i + 1), {}, 0, 1, gdtWorkDays, 0, nullptr);
    TKyrVexGanttTask* task = project.Tasks().Items(3);
    // A task without dependencies writes an empty text.
    EXPECT_EQ(TKyrVexGanttDependencyText::ToText(task->TaskDependencies(), u'-', QLocale::c()), "");
    task->TaskDependencies().AddDependency(project.Tasks().Items(0), gtdFinishToStart, 2, gdtWorkDays);
    task->TaskDependencies().AddDependency(project.Tasks().Items(1), gtdStartToStart, 0, gdtSeconds);
    task->TaskDependencies().AddDependency(project.Tasks().Items(2), gtdFinishToStart, -1.5, gdtHours);
    EXPECT_EQ(TKyrVexGanttDependencyText::ToText(task->TaskDependencies(), u'-', QLocale::c()), "1FS2d-2SS-3FS-1.5h");
    EXPECT_EQ(TKyrVexGanttDependencyText::ToText(task->TaskDependencies(), u'|', QLocale(QStringLiteral("de_DE"))),
              "1FS2d|2SS|3FS-1,5h");
    // The writer's own text reads back entry for entry.
    const auto entries = TKyrVexGanttDependencyText::Parse(
        TKyrVexGanttDependencyText::ToText(task->TaskDependencies(), u'-', QLocale::c()), QLocale::c());
    // Exactly three entries come back, one per dependency that was written.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].WBS, "3");
    EXPECT_EQ(entries[2].Delay, Duration(TKyrVexGanttDurationValue{gdtHours, -1.5}));
}

TEST(GanttDateTimeText, WritesTheLocalTimeToTheMillisecond)
{
    EXPECT_EQ(TKyrVexGanttDateTimeText::ToText(At(2024, 3, 20, 8)), "2024-03-20T08:00:00.000Z");
    EXPECT_EQ(TKyrVexGanttDateTimeText::ToText(45371.0 + 7.0 / 24.0), "2024-03-20T07:00:00.000Z"); // no truncation
    EXPECT_EQ(TKyrVexGanttDateTimeText::ToText(At(1999, 12, 31, 23, 59, 59, 999)), "1999-12-31T23:59:59.999Z");
}

// Fractions of any length round to the nearest millisecond: .5 gives 500 ms and .12345 gives 123
// ms, while .9996 gives 999.6 ms, which rounds to 1000 and carries past midnight into the next
// day. The time is optional and may follow a space. A date on its own is midnight, and a month or
// day of 0 reads as 1. Impossible dates or times, a single-digit month, an hour without minutes,
// trailing text and a one-digit offset all give 0.
TEST(GanttDateTimeText, ParserTable)
{
    const std::vector<std::pair<QString, TDateTime>> cases{
        {"2024-03-20T08:00:00.000Z", At(2024, 3, 20, 8)},
        {"2024-03-20T08:00:00.123", At(2024, 3, 20, 8, 0, 0, 123)},
        {"2024-03-20T08:00:00.5Z", At(2024, 3, 20, 8, 0, 0, 500)},
        {"2024-03-20T08:00:00.12345Z", At(2024, 3, 20, 8, 0, 0, 123)},
        {"2024-03-20T23:59:59.9996Z", At(2024, 3, 21)}, // rounding carries into the next day
        {"2024-03-20T08:00:00Z", At(2024, 3, 20, 8)},
        {"2024-03-20 08:30", At(2024, 3, 20, 8, 30)},
        {" 2024-03-20 ", At(2024, 3, 20)}, // a date alone is midnight
        {"2024-00-00", At(2024, 1, 1)},    // month and day 0 read as 1
        {"2024-02-30T08:00:00.000Z", 0},
        {"2024-03-20T24:00:00.000Z", 0},
        {"2024-03-20T08:60:00.000Z", 0},
        {"2024-3-20", 0},
        {"2024-03-20T08", 0},
        {"2024-03-20T08:00:00.000Zjunk", 0},
        {"2024-03-20T08:00:00+2", 0},
        {"garbage", 0},
        {"", 0},
    };
    // 1e-9 of a day is about 86 microseconds, well under one millisecond (about 1.16e-8 of a day),
    // so a result that is off by one millisecond would fail.
    for (const auto& [text, expected] : cases)
        EXPECT_NEAR(TKyrVexGanttDateTimeText::Parse(text), expected, 1e-9) << text.toStdString();
}

// Every text names the same instant, 06:00 UTC: for example 08:00 at +02:00 and 05:00 at -01:00.
// The parser converts numeric offsets, written as +hh:mm, +hhmm or +hh, to local time, whereas a Z
// suffix in the table above is kept as the local time.
TEST(GanttDateTimeText, OffsetsAreConvertedToLocalTime)
{
    const QDateTime utc(QDate(2024, 3, 20), QTime(6, 0), Qt::UTC);
    const TDateTime local = TKyrVexDateTime::FromQDateTime(utc.toLocalTime());
    for (const QString& text : {QStringLiteral("2024-03-20T08:00:00.000+02:00"), QStringLiteral("2024-03-20T08:00:00+0200"),
                               QStringLiteral("2024-03-20T08:00+02"), QStringLiteral("2024-03-20T05:00:00.000-01:00"),
                               QStringLiteral("2024-03-20T06:00:00.000+00:00")})
        EXPECT_NEAR(TKyrVexGanttDateTimeText::Parse(text), local, 1e-9) << text.toStdString();
}

// The pattern uses mm for the month and nn for minutes. A date of 0 or below counts as no date and
// formats as an empty text.
TEST(GanttDateTimeText, TaskDatesUseThePatternAndShowNothingForNoDate)
{
    const QLocale british(QStringLiteral("en_GB"));
    EXPECT_EQ(TKyrVexGanttDateTimeText::FormatDate(QStringLiteral("dd/mm/yyyy"), At(2024, 3, 20, 8), british),
              "20/03/2024");
    EXPECT_EQ(TKyrVexGanttDateTimeText::FormatDate(QStringLiteral("yyyy-mm-dd hh:nn"), At(2024, 3, 20, 8, 5), british),
              "2024-03-20 08:05");
    EXPECT_EQ(TKyrVexGanttDateTimeText::FormatDate(QStringLiteral("dd/mm/yyyy"), 0, british), "");
    EXPECT_EQ(TKyrVexGanttDateTimeText::FormatDate(QStringLiteral("dd/mm/yyyy"), -3, british), "");
}

// The locale's short date format is turned into this pattern language: en_US gives "m/d/yy", with
// no padding and a two-digit year.
TEST(GanttDateTimeText, TheDefaultPatternIsTheLocalesShortDate)
{
    const std::vector<std::tuple<const char*, QString, QString>> cases{
        {"en_US", "m/d/yy", "3/20/24"}, {"de_DE", "dd.mm.yy", "20.03.24"}, {"en_GB", "dd/mm/yyyy", "20/03/2024"}};
    for (const auto& [name, pattern, text] : cases) {
        const QLocale locale(QString::fromLatin1(name));
        EXPECT_EQ(TKyrVexGanttDateTimeText::DefaultDatePattern(locale), pattern) << name;
        EXPECT_EQ(TKyrVexGanttDateTimeText::FormatDate(pattern, At(2024, 3, 20, 8), locale), text) << name;
    }
}
