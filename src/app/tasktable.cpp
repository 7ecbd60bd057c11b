#include "app/tasktable.h"

#include "core/datetimeformat.h"
#include "model/ganttproject.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <vector>

namespace {

constexpr int ColumnCount = 7;
using Row = std::array<QString, ColumnCount>;

Row RowOf(const TKyrVexGanttTask& task)
{
    QStringList dependencies;
    for (const TKyrVexGanttTaskDependency* dependency : task.TaskDependencies())
        dependencies << dependency->DependsOnWBS();
    return {task.WBS(),
            task.Name(),
            TKyrVexDateTimeFormat::Fixed(task.PlannedStart()),
            task.PlannedDuration().ToString(),
            TKyrVexDateTimeFormat::Fixed(task.ScheduledStart()),
            TKyrVexDateTimeFormat::Fixed(task.ScheduledEnd()),
            dependencies.join(QStringLiteral(", "))};
}

} // namespace

QString KyrVexFormatTaskTable(const TKyrVexGanttProject& project)
{
    std::vector<Row> rows{{QStringLiteral("WBS"), QStringLiteral("Name"), QStringLiteral("Planned start"),
                           QStringLiteral("Duration"), QStringLiteral("Scheduled start"),
                           QStringLiteral("Scheduled end"), QStringLiteral("Dependencies")}};
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder())
        rows.push_back(RowOf(*task));

    std::array<qsizetype, ColumnCount> widths{};
    for (const Row& row : rows) {
        for (int column = 0; column < ColumnCount; ++column)
            widths[column] = std::max(widths[column], row[column].size());
    }
    QString text;
    for (const Row& row : rows) {
        QString line;
        for (int column = 0; column < ColumnCount; ++column) {
            if (column > 0)
                line += QStringLiteral("  ");
            line += column + 1 < ColumnCount ? row[column].leftJustified(widths[column]) : row[column];
        }
        // No trailing blanks when the last columns are empty.
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + u'\n';
    }
    return text;
}
