#include "app/tasksdatabase.h"

#include "adapters/dataset.h"
#include "app/defaultproject.h"
#include "chart/gantttasktexts.h"
#include "model/ganttproject.h"

#include <QDir>
#include <QStandardPaths>

QString KyrVexDefaultTasksDatabase()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(folder);
    return QStringLiteral("sqlite:") + QDir(folder).filePath(QStringLiteral("tasks.sqlite"));
}

QString KyrVexConnectionText(const QString& database)
{
    if (database.isEmpty())
        return KyrVexDefaultTasksDatabase();
    if (database.startsWith(QLatin1StringView("postgresql://")) || database.startsWith(QLatin1StringView("sqlite:")))
        return database;
    return QStringLiteral("sqlite:") + database;
}

void KyrVexSeedDefaultTasks(DatabaseConnection& connection, const QString& tableName)
{
    DataSet table;
    table.setConnection(&connection);
    table.setTableName(tableName);
    table.open();
    TKyrVexGanttProject project;
    KyrVexFillDefaultProject(project);
    table.beginBatch();
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        table.append();
        table.fieldByName(u"WBS")->setAsString(task->WBS());
        table.fieldByName(u"TaskName")->setAsString(task->Name());
        table.fieldByName(u"PlannedStart")->setAsDateTime(task->PlannedStart());
        table.fieldByName(u"Duration")->setAsString(TKyrVexGanttDurationText::ToStorageText(task->PlannedDuration()));
        table.post();
    }
    table.endBatch();
}
