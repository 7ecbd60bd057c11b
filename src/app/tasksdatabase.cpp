/*
 * Turns the user's database text into a connection string and, on a first start, gives a new
 * database the tasks table and the default project's tasks. KyrVexPrepareTasksTable decides
 * whether the table must be made and then calls KyrVexSeedDefaultTasks, which copies the project's
 * tasks into it row by row through a DataSet.
 */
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
    // The folder must exist before SQLite can create the file inside it.
    QDir().mkpath(folder);
    return QStringLiteral("sqlite:") + QDir(folder).filePath(QStringLiteral("tasks.sqlite"));
}

QString KyrVexConnectionText(const QString& database)
{
    if (database.isEmpty())
        return KyrVexDefaultTasksDatabase();
    // Text that already names its engine passes through unchanged; a bare path such as "plan.db"
    // becomes "sqlite:plan.db".
    if (database.startsWith(QLatin1StringView("postgresql://")) || database.startsWith(QLatin1StringView("sqlite:")))
        return database;
    return QStringLiteral("sqlite:") + database;
}

void KyrVexPrepareTasksTable(DatabaseConnection& connection, const QString& tableName)
{
    // Only the tasks table is ever made; a form naming another one names a table that exists.
    if (connection.hasTable(tableName) || tableName.compare(u"tasks", Qt::CaseInsensitive) != 0)
        return;
    // The connection makes a new SQLite file's table itself; a new PostgreSQL database is
    // recognised here, by having no table at all.
    if (connection.engine() == DatabaseEngine::PostgreSQL && connection.database().tables().isEmpty())
        connection.createTasksTable();
    else
        connection.ensureTasksTable();
    // Seeding runs after either branch, because an existing table has already returned above, so
    // only a table made here receives the default tasks.
    KyrVexSeedDefaultTasks(connection, tableName);
}

void KyrVexSeedDefaultTasks(DatabaseConnection& connection, const QString& tableName)
{
    DataSet table;
    table.setConnection(&connection);
    table.setTableName(tableName);
    table.open();
    TKyrVexGanttProject project;
    KyrVexFillDefaultProject(project);
    // The appends are framed by beginBatch and endBatch, and the tasks go in display order, so
    // they come back in the same order as the default project.
    table.beginBatch();
    for (const TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        table.append();
        table.fieldByName(u"WBS")->setAsString(task->WBS());
        table.fieldByName(u"TaskName")->setAsString(task->Name());
        table.fieldByName(u"PlannedStart")->setAsDateTime(task->PlannedStart());
        // The duration is stored as its storage text, not as a number.
        table.fieldByName(u"Duration")->setAsString(TKyrVexGanttDurationText::ToStorageText(task->PlannedDuration()));
        table.post();
    }
    table.endBatch();
}
