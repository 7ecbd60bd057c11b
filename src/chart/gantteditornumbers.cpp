/*
 * Turns what the user types in the editor dialogs into durations and delays, and turns values back
 * into text; it also names units and dependency types by their enum index. Both parsers share one
 * check. The text is read in the editor locale and converted to days through the unit's length in
 * seconds. A value outside the allowed range is refused. A value that passes comes back in the
 * unit it was typed in, not in days.
 */
#include "chart/gantteditornumbers.h"

#include "chart/gantttasktexts.h"
#include "core/datetime.h"

#include <cmath>

namespace {

// Example: 40000 typed in Days is 40000 days, above MaxDays, so it gives nothing. Typed -5 in Days
// passes ParseDelay's floor of -MaxDays but fails ParseDuration's floor of 0.
std::optional<double> ParseLength(QStringView text, TKyrVexGanttDurationType unit, double lowestDays)
{
    const std::optional<double> value = TKyrVexGanttNumberText::ParseFloat(text, TKyrVexGanttEditorNumbers::Locale());
    if (!value)
        return std::nullopt;
    const double days = *value * double(KyrVexDurationUnitSeconds(unit)) / double(TKyrVexDateTime::SecondsPerDay);
    if (days < lowestDays || days > TKyrVexGanttEditorNumbers::MaxDays)
        return std::nullopt;
    return value;
}

} // namespace

QLocale TKyrVexGanttEditorNumbers::Locale()
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

QString TKyrVexGanttEditorNumbers::ToText(double value)
{
    return TKyrVexGanttNumberText::FloatToText(value, Locale());
}

std::optional<double> TKyrVexGanttEditorNumbers::ParseDuration(QStringView text, TKyrVexGanttDurationType unit)
{
    return ParseLength(text, unit, 0);
}

std::optional<double> TKyrVexGanttEditorNumbers::ParseDelay(QStringView text, TKyrVexGanttDurationType unit)
{
    return ParseLength(text, unit, -MaxDays);
}

QStringList TKyrVexGanttEditorNumbers::UnitTexts()
{
    return {QStringLiteral("Seconds"), QStringLiteral("Minutes"), QStringLiteral("Hours"), QStringLiteral("Days")};
}

QString TKyrVexGanttEditorNumbers::UnitText(TKyrVexGanttDurationType unit)
{
    // QStringList::value returns an empty string for an index outside the list instead of failing,
    // so an unknown unit reads as blank.
    return UnitTexts().value(int(unit));
}

QStringList TKyrVexGanttEditorNumbers::TypeTexts()
{
    return {QStringLiteral("Finish to Start"), QStringLiteral("Finish to Finish"), QStringLiteral("Start to Finish"),
            QStringLiteral("Start to Start")};
}

QString TKyrVexGanttEditorNumbers::TypeText(TKyrVexGanttTaskDependencyType type)
{
    return TypeTexts().value(int(type));
}
