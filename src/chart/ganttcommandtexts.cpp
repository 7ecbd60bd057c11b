#include "chart/ganttcommandtexts.h"

#include "core/datetimeformat.h"

QString TKyrVexGanttCommandTexts::Move(const QString& datePattern, const QString& name, TDateTime start)
{
    return QStringLiteral("Move '%1' to %2").arg(name, TKyrVexDateTimeFormat::Format(datePattern, start, QLocale()));
}

QString TKyrVexGanttCommandTexts::Size(const QString& datePattern, const QString& name, TDateTime start,
                                       TDateTime end)
{
    return QStringLiteral("Resize '%1' to %2 - %3").arg(name, TKyrVexDateTimeFormat::Format(datePattern, start, QLocale()), TKyrVexDateTimeFormat::Format(datePattern, end, QLocale()));
}

QString TKyrVexGanttCommandTexts::Edit(const QString& name)
{
    return QStringLiteral("Edit '%1'").arg(name);
}

QString TKyrVexGanttCommandTexts::Delete(const QString& name, int count)
{
    return count == 1 ? QStringLiteral("Delete '%1'").arg(name) : QStringLiteral("Delete %1 tasks").arg(count);
}
