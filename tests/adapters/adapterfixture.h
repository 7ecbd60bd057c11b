#pragma once
// A chart kept in step with the tasks table by a database adapter, on its own connection, so
// that two of them act as two programs on one table.
#include "databasefixture.h"

#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <QStringList>

struct AdaptedChart
{
    // Every field of the tasks table mapped under its own name.
    explicit AdaptedChart(const QString& connectionText, bool mapAll = true)
        : connection(std::make_unique<DatabaseConnection>(connectionText))
    {
        connection->setDataVersionPollInterval(20);
        set.setConnection(connection.get());
        set.setTableName(QStringLiteral("tasks"));
        source.setDataSet(&set);
        chart->SetAdapter(&adapter);
        TKyrVexGanttChartDatabaseAdapterItemSource& item = *adapter.Item();
        item.DBKey = QStringLiteral("Id");
        item.WBS = QStringLiteral("WBS");
        item.TaskName = QStringLiteral("TaskName");
        if (mapAll) {
            item.Description = QStringLiteral("Description");
            item.PlannedStart = QStringLiteral("PlannedStart");
            item.PlannedEnd = QStringLiteral("PlannedEnd");
            item.Duration = QStringLiteral("Duration");
            item.Dependencies = QStringLiteral("Dependencies");
            item.Progress = QStringLiteral("Progress");
            item.StateName = QStringLiteral("StateName");
        }
        item.SetDataSource(&source);
    }

    // Activates the adapter and opens the table: the project holds the table's tasks.
    void open()
    {
        adapter.SetActive(true);
        set.open();
    }

    TKyrVexGanttProject& project() { return *chart->Project(); }
    TKyrVexGanttTask* task(const QString& wbs) { return project().GetTaskByWBS(wbs); }

    // "WBS name" of every task in display order.
    QStringList outline()
    {
        QStringList lines;
        for (const TKyrVexGanttTask* t : project().TasksInDisplayOrder())
            lines << t->WBS() + QLatin1Char(' ') + t->Name();
        return lines;
    }

    std::unique_ptr<DatabaseConnection> connection;
    DataSet set;
    DataSource source;
    std::unique_ptr<TKyrVexGanttChart> chart = std::make_unique<TKyrVexGanttChart>();
    TKyrVexGanttChartDatabaseAdapter adapter;
};

// The rows of the tasks table as "WBS name", in key order, read on a connection of their own.
inline QStringList StoredOutline(const QString& connectionText)
{
    DatabaseConnection connection(connectionText);
    QSqlQuery query(connection.database());
    QStringList lines;
    if (!query.exec(QStringLiteral("SELECT \"WBS\", \"TaskName\" FROM \"tasks\" ORDER BY \"Id\"")))
        return {QStringLiteral("<query failed>")};
    while (query.next())
        lines << query.value(0).toString() + QLatin1Char(' ') + query.value(1).toString();
    return lines;
}
