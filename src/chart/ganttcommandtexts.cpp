/*
 * Builds each undo entry's text from a fixed English pattern filled by QString::arg. Dates go
 * through DateText in the caller's pattern. The entries that take whole sub-trees share
 * SubTreesText, which shows the task's name for a count of exactly one and the count otherwise.
 */
#include "chart/ganttcommandtexts.h"

#include "core/datetimeformat.h"

#include <QFileInfo>

namespace {

// Only the default locale is passed, so each entry's dates follow whatever locale the application
// has set when the entry is made.
QString DateText(const QString& datePattern, TDateTime value)
{
    return TKyrVexDateTimeFormat::Format(datePattern, value, QLocale());
}

QString SubTreesText(const QString& verb, const QString& name, int count)
{
    // Only a count of exactly 1 names the task: 0 gives "Delete 0 tasks" and 3 gives "Delete 3
    // tasks".
    return count == 1 ? QStringLiteral("%1 '%2'").arg(verb, name) : QStringLiteral("%1 %2 tasks").arg(verb).arg(count);
}

} // namespace

QString TKyrVexGanttCommandTexts::Move(const QString& datePattern, const QString& name, TDateTime start)
{
    // The two-string arg fills %1 and %2 in one pass, so text inside the name is never taken for a
    // marker.
    return QStringLiteral("Move '%1' to %2").arg(name, DateText(datePattern, start));
}

QString TKyrVexGanttCommandTexts::Size(const QString& datePattern, const QString& name, TDateTime start,
                                       TDateTime end)
{
    return QStringLiteral("Resize '%1' to %2 - %3").arg(name, DateText(datePattern, start), DateText(datePattern, end));
}

QString TKyrVexGanttCommandTexts::Progress(const QString& name, int progress)
{
    // The trailing % stays as it is: after %1 is filled, the second arg replaces %2, so 60 gives
    // "60% complete".
    return QStringLiteral("Set '%1' to %2% complete").arg(name).arg(progress);
}

QString TKyrVexGanttCommandTexts::Edit(const QString& name)
{
    return QStringLiteral("Edit '%1'").arg(name);
}

QString TKyrVexGanttCommandTexts::Delete(const QString& name, int count)
{
    return SubTreesText(QStringLiteral("Delete"), name, count);
}

QString TKyrVexGanttCommandTexts::Cut(const QString& name, int count)
{
    return SubTreesText(QStringLiteral("Cut"), name, count);
}

QString TKyrVexGanttCommandTexts::Paste(const QString& name, int count)
{
    return SubTreesText(QStringLiteral("Paste"), name, count);
}

QString TKyrVexGanttCommandTexts::Insert(const QString& name, int count)
{
    return SubTreesText(QStringLiteral("Insert"), name, count);
}

QString TKyrVexGanttCommandTexts::Rename(const QString& oldName, const QString& newName)
{
    return QStringLiteral("Rename '%1' to '%2'").arg(oldName, newName);
}

QString TKyrVexGanttCommandTexts::Indent(const QString& name)
{
    return QStringLiteral("Indent '%1'").arg(name);
}

QString TKyrVexGanttCommandTexts::Outdent(const QString& name)
{
    return QStringLiteral("Outdent '%1'").arg(name);
}

QString TKyrVexGanttCommandTexts::MoveUp(const QString& name)
{
    return QStringLiteral("Move '%1' up").arg(name);
}

QString TKyrVexGanttCommandTexts::MoveDown(const QString& name)
{
    return QStringLiteral("Move '%1' down").arg(name);
}

QString TKyrVexGanttCommandTexts::Reorder(const QString& name)
{
    return QStringLiteral("Reorder '%1'").arg(name);
}

QString TKyrVexGanttCommandTexts::Load(const QString& fileName, const QString& what)
{
    // QFileInfo::fileName drops the folder, so "plans/plan.csv" gives "Load 'plan.csv'"; an empty
    // file name falls back to what was loaded, unquoted.
    return fileName.isEmpty() ? QStringLiteral("Load %1").arg(what)
                              : QStringLiteral("Load '%1'").arg(QFileInfo(fileName).fileName());
}
