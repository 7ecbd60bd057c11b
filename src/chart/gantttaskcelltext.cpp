/*
 * Turns a task into the text of one list column. Resolve maps a column name to a cell kind once;
 * Text then reads the matching task value for each row. Dates are formatted with the pattern and
 * locale given at construction and memoised by value. Numbers and dependencies use the same
 * locale.
 */
#include "chart/gantttaskcelltext.h"

#include "chart/gantttasktexts.h"
#include "model/gantttask.h"

#include <QHash>

#include <utility>

TKyrVexGanttTaskCellText::TKyrVexGanttTaskCellText(QString datePattern, QLocale locale)
    : FDatePattern(std::move(datePattern))
    , FLocale(std::move(locale))
{
}

TKyrVexGanttTaskCellKind TKyrVexGanttTaskCellText::Resolve(const QString& columnName)
{
    using Kind = TKyrVexGanttTaskCellKind;
    // Built once on first use. Lookups are case-sensitive, so "TaskName" resolves to Empty.
    static const QHash<QString, Kind> kinds{
        {QStringLiteral("taskname"), Kind::Name},
        {QStringLiteral("taskdescription"), Kind::Description},
        {QStringLiteral("startdate"), Kind::StartDate},
        {QStringLiteral("enddate"), Kind::EndDate},
        {QStringLiteral("duration"), Kind::Duration},
        {QStringLiteral("statename"), Kind::StateName},
        {QStringLiteral("progress"), Kind::Progress},
        {QStringLiteral("dependencies"), Kind::Dependencies},
        {QStringLiteral("datastring"), Kind::DataString},
        {QStringLiteral("datainteger"), Kind::DataInteger},
        {QStringLiteral("databoolean"), Kind::DataBoolean},
        {QStringLiteral("cost"), Kind::Cost},
    };
    // Only "wbs" is matched without regard to case.
    if (columnName.compare(QLatin1String("wbs"), Qt::CaseInsensitive) == 0)
        return Kind::WBS;
    // Any unknown name gives an empty cell rather than an error.
    return kinds.value(columnName, Kind::Empty);
}

QString TKyrVexGanttTaskCellText::Text(const TKyrVexGanttTask& task, TKyrVexGanttTaskCellKind kind) const
{
    using Kind = TKyrVexGanttTaskCellKind;
    switch (kind) {
    case Kind::Empty:
        return {};
    case Kind::WBS:
        return task.WBS();
    case Kind::Name:
        return task.Name();
    case Kind::Description:
        return task.Description();
    case Kind::StartDate:
        return Date(task.ScheduledStart());
    case Kind::EndDate:
        return Date(task.ScheduledEnd());
    case Kind::Duration:
        // Tasks with subtasks show no duration.
        return task.SubTasks().Count() > 0 ? QString() : task.PlannedDuration().ToString();
    case Kind::StateName:
        return task.TaskStateName();
    case Kind::Progress:
        return QString::number(task.Progress());
    case Kind::Dependencies:
        return TKyrVexGanttDependencyText::ToText(task.TaskDependencies(), u'-', FLocale);
    case Kind::DataString:
        return task.DataString;
    case Kind::DataInteger:
        return QString::number(task.DataInteger);
    case Kind::DataBoolean:
        // A true flag is written as -1, a false one as 0.
        return task.DataBoolean ? QStringLiteral("-1") : QStringLiteral("0");
    case Kind::Cost:
        return TKyrVexGanttNumberText::FloatToText(task.Cost(), FLocale);
    }
    return {};
}

QString TKyrVexGanttTaskCellText::Date(TDateTime value) const
{
    // Bounds the memory of a plan whose every date differs.
    constexpr qsizetype MaxDateTexts = 1 << 16;
    // A date already formatted is returned from the cache without formatting it again.
    if (const auto known = FDateTexts.constFind(value); known != FDateTexts.cend())
        return *known;
    // At 65536 entries the whole cache is dropped at once; the new text then starts it again.
    if (FDateTexts.size() >= MaxDateTexts)
        FDateTexts.clear();
    // No date (0 or less) shows an empty cell rather than the 1899 epoch.
    return FDateTexts.insert(value, TKyrVexGanttDateTimeText::FormatDate(FDatePattern, value, FLocale)).value();
}
