// The numbers and unit names of the editor dialogs: durations and delays as the user types
// and reads them.
//
// Lengths are bounded so that a typed value can neither turn a bar inside out (a negative
// duration) nor push an end past any calendar the scheduler can walk (about a century);
// a value outside the bounds reads as no number.
#pragma once

#include "model/ganttduration.h"
#include "model/gantttaskdependency.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

class TKyrVexGanttEditorNumbers
{
public:
    // The longest duration or delay the editors accept, in days.
    static constexpr double MaxDays = 36500;

    // The user's locale, without group separators in either direction.
    static QLocale Locale();
    // The general floating-point form in the user's locale.
    static QString ToText(double value);
    // A duration of 0 up to MaxDays in the given unit; nothing for anything else.
    static std::optional<double> ParseDuration(QStringView text, TKyrVexGanttDurationType unit);
    // A delay of at most MaxDays either way; nothing for anything else.
    static std::optional<double> ParseDelay(QStringView text, TKyrVexGanttDurationType unit);

    // "Seconds", "Minutes", "Hours", "Days", in the order of the duration types.
    static QStringList UnitTexts();
    static QString UnitText(TKyrVexGanttDurationType unit);
    // "Finish to Start", "Finish to Finish", "Start to Finish", "Start to Start".
    static QStringList TypeTexts();
    static QString TypeText(TKyrVexGanttTaskDependencyType type);
};
