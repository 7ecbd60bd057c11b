#include "chart/ganttcommandtexts.h"

#include "core/datetimeformat.h"

#include <QFileInfo>

namespace {

QString DateText(const QString& datePattern, TDateTime value)
{
    return TKyrVexDateTimeFormat::Format(datePattern, value, QLocale());
}

} // namespace

QString TKyrVexGanttCommandTexts::Move(const QString& datePattern, const QString& name, TDateTime start)
{
    return QStringLiteral("Move '%1' to %2").arg(name, DateText(datePattern, start));
}

QString TKyrVexGanttCommandTexts::Size(const QString& datePattern, const QString& name, TDateTime start,
                                       TDateTime end)
{
    return QStringLiteral("Resize '%1' to %2 - %3").arg(name, DateText(datePattern, start), DateText(datePattern, end));
}

QString TKyrVexGanttCommandTexts::Edit(const QString& name)
{
    return QStringLiteral("Edit '%1'").arg(name);
}

QString TKyrVexGanttCommandTexts::Delete(const QString& name, int count)
{
    return count == 1 ? QStringLiteral("Delete '%1'").arg(name) : QStringLiteral("Delete %1 tasks").arg(count);
}

QString TKyrVexGanttCommandTexts::Load(const QString& fileName, const QString& what)
{
    return fileName.isEmpty() ? QStringLiteral("Load %1").arg(what)
                              : QStringLiteral("Load '%1'").arg(QFileInfo(fileName).fileName());
}
