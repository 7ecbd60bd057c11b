#pragma once
// Helpers shared by the undo tests: a fixed clock, the project's JSON save, a plan of linked
// groups, and the tasks table as text.
#include "adapters/databaseconnection.h"
#include "model/ganttproject.h"
#include "model/gantttaskdependency.h"
#include "persistence/projectjson.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <gtest/gtest.h>

// Tuesday 5 March 2024, 10:15.
inline TDateTime UndoTestNow()
{
    return TKyrVexDateTime::EncodeDate(2024, 3, 5) + TKyrVexDateTime::EncodeTime(10, 15);
}

// The project as a file would hold it: equal bytes, equal plans.
inline QByteArray ProjectJson(TKyrVexGanttProject& project)
{
    QByteArray out;
    const TKyrVexPersistenceResult result = KyrVexSaveProjectToJSON(project, out);
    EXPECT_TRUE(result.Ok) << result.Error.toStdString();
    return out;
}

// Groups of ten: a parent and nine sub-tasks in a finish-to-start chain; each group's first
// sub-task waits for the last one of the group before, so a move early on has a long cone.
inline void FillPlan(TKyrVexGanttProject& project, int groups)
{
    using enum TKyrVexGanttDurationType;
    const TKyrVexGanttProjectUpdate update(&project);
    const TDateTime start = TKyrVexDateTime::EncodeDate(2024, 3, 4) + TKyrVexDateTime::EncodeTime(8, 0);
    TKyrVexGanttTask* previous = nullptr;
    for (int g = 0; g < groups; ++g) {
        TKyrVexGanttTask* parent =
            project.AddTask(QStringLiteral("Group %1").arg(g), {}, start, 0, gdtWorkDays, 0, nullptr);
        for (int i = 0; i < 9; ++i) {
            TKyrVexGanttTask* task = parent->AddSubTask(QStringLiteral("Work %1.%2").arg(g).arg(i), {}, start,
                                                        1 + (g + i) % 3, gdtWorkDays, (g * 7 + i) % 100, nullptr);
            if (previous)
                task->TaskDependencies().AddDependency(previous, TKyrVexGanttTaskDependencyType::gtdFinishToStart, i % 2, gdtHours);
            previous = task;
        }
    }
}

// Every record of the tasks table as "field=value|...", sorted, without the field named
// leaveOut (the key, which a table that makes keys gives a restored task anew).
inline QStringList TasksTableRows(DatabaseConnection& connection, const QString& leaveOut = {})
{
    QSqlQuery query(connection.database());
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM \"tasks\"")));
    QStringList rows;
    while (query.next()) {
        QStringList values;
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            if (record.fieldName(i) != leaveOut)
                values << record.fieldName(i) + '=' + query.value(i).toString();
        rows << values.join('|');
    }
    rows.sort();
    return rows;
}
