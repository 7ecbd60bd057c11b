// The texts of a task shared by the list columns, the CSV files and the database adapter:
// numbers, durations, dependencies and date-times, each with its writer and its parser.
//
// Display texts follow the user's locale. Storage texts (files, shared tables) always use
// "." as the decimal separator, so that what one machine writes every other reads back the
// same; the parsers accept "." and the locale's separator alike. Parsers never fail loudly:
// an unreadable text gives no value and the caller keeps what it had.
#pragma once

#include "core/datetime.h"
#include "model/gantttaskdependency.h"
#include "model/ganttduration.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// Numbers in the general floating-point form: up to 15 significant digits, no trailing
// zeros, no group separators.
class TKyrVexGanttNumberText
{
public:
    // The C locale without group separators: the form of every stored number.
    static QLocale StorageLocale();
    static QString FloatToText(double value, const QLocale& locale);
    // Accepts "." and the locale's decimal separator, an exponent and a sign; rejects group
    // separators, infinities and anything else.
    static std::optional<double> ParseFloat(QStringView text, const QLocale& locale);
    // Trimmed decimal digits with an optional sign.
    static std::optional<int> ParseInteger(QStringView text);
};

// A duration as a value and its unit, detached from any owner.
struct TKyrVexGanttDurationValue
{
    TKyrVexGanttDurationType Type = TKyrVexGanttDurationType::gdtSeconds;
    double Value = 0;

    bool operator==(const TKyrVexGanttDurationValue&) const = default;
};

// "2.5h", "-1d": the value followed by one unit letter (s, m, h, d).
class TKyrVexGanttDurationText
{
public:
    static QChar UnitLetter(TKyrVexGanttDurationType type);
    // Empty for a value of 0 (a zero duration or no delay).
    static QString ToText(double value, TKyrVexGanttDurationType type, const QLocale& locale);
    // The storage form: "." as separator, and "0s" for zero so that a zero survives.
    static QString ToStorageText(const TKyrVexGanttDuration& duration);
    // Unit letters in either case, surrounding blanks ignored, any other letter counting as
    // seconds. Nothing for an empty text, a text without a unit letter or a number that
    // does not parse.
    static std::optional<TKyrVexGanttDurationValue> Parse(QStringView text, const QLocale& locale);
    // Sets the duration from the text when it gives a value other than 0; otherwise the
    // duration is left as it was. True when it was set.
    static bool Apply(QStringView text, TKyrVexGanttDuration& duration, const QLocale& locale);
};

// One entry of a dependency text: "1.2FS-1h" names the task 1.2, finish-to-start, with a
// delay of minus one hour.
struct TKyrVexGanttDependencyEntry
{
    QString WBS;
    TKyrVexGanttTaskDependencyType Type = TKyrVexGanttTaskDependencyType::gtdFinishToStart;
    // Set when a readable delay other than 0 follows the type code.
    std::optional<TKyrVexGanttDurationValue> Delay;

    bool operator==(const TKyrVexGanttDependencyEntry&) const = default;
};

// "1.1FS-1.2SS2d": for each dependency the target's WBS, the type code and the delay,
// joined by "-" (or "|" where "-" is taken).
class TKyrVexGanttDependencyText
{
public:
    static QString TypeCode(TKyrVexGanttTaskDependencyType type);
    static QString ToText(const TKyrVexGanttTaskDependencies& dependencies, QChar separator,
                          const QLocale& locale);
    // Entries are separated by "-" or "|". A "-" right after the type code is the sign of
    // the delay when a number and a unit letter follow it, then the end of the text or a
    // separator. Entries without a type code are skipped.
    static std::vector<TKyrVexGanttDependencyEntry> Parse(QStringView text, const QLocale& locale);
    // A dependency of the entry's type and delay that keeps the entry's WBS text and no
    // target yet: readers link them all at once afterwards (TKyrVexGanttDependencyLinker).
    static TKyrVexGanttTaskDependency* AddUnlinked(TKyrVexGanttTaskDependencies& dependencies,
                                                   const TKyrVexGanttDependencyEntry& entry);
};

// "2024-03-20T08:00:00.000Z": the task's local date-time, written unconverted; the "Z" is
// kept for compatibility and means nothing.
class TKyrVexGanttDateTimeText
{
public:
    static QString ToText(TDateTime value);
    // Accepts a date alone (midnight), seconds and fractions of any length, and an offset
    // "+hh:mm", "+hhmm" or "+hh", which is converted to local time; "Z" or no suffix reads
    // as local time. Gives 0 for a text that is not a valid date-time.
    static TDateTime Parse(QStringView text);
    // The locale's short date format in the date pattern language (Qt's "M/d/yy" reads
    // "m/d/yy"): the default date pattern of the task list.
    static QString DefaultDatePattern(const QLocale& locale = QLocale());
    // A task date in a pattern of the date pattern language; empty for no date.
    static QString FormatDate(const QString& pattern, TDateTime value, const QLocale& locale = QLocale());
};
