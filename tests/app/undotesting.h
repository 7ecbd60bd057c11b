#pragma once
// Helpers shared by the undo tests: a fixed clock, the project's JSON save, and the tasks
// table as text.
#include "adapters/databaseconnection.h"
#include "model/ganttproject.h"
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
