// Helper for the crash test: loads the tasks table into a chart, renames every task and adds
// one without saving, then saves; once the added task's record is on its way (after every
// edit before it), says "posted" and waits to be killed before the save can commit.
#include "adapters/databaseconnection.h"
#include "adapters/databaseerror.h"
#include "adapters/dataset.h"
#include "adapters/datasource.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <QApplication>
#include <QThread>
#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    try {
        DatabaseConnection connection(QString::fromLocal8Bit(argv[1]));
        DataSet set;
        set.setConnection(&connection);
        set.setTableName(QStringLiteral("tasks"));
        DataSource source;
        source.setDataSet(&set);
        TKyrVexGanttChart chart;
        TKyrVexGanttChartDatabaseAdapter adapter;
        chart.SetAdapter(&adapter);
        adapter.SetManualSaveToDataBase(true);
        adapter.Item()->DBKey = QStringLiteral("Id");
        adapter.Item()->WBS = QStringLiteral("WBS");
        adapter.Item()->TaskName = QStringLiteral("TaskName");
        adapter.Item()->SetDataSource(&source);
        adapter.SetActive(true);
        set.open();
        {
            const TKyrVexGanttChartUpdate update(chart);
            for (TKyrVexGanttTask* task : chart.Project()->TasksInDisplayOrder())
                task->SetName(QStringLiteral("batch"));
            chart.Project()->AddTask(QStringLiteral("batch"), {}, 0, 1, TKyrVexGanttDurationType::gdtWorkDays, 0, nullptr);
        }
        adapter.OnTaskInserted = [](auto*, TKyrVexGanttTask*) {
            std::printf("posted\n");
            std::fflush(stdout);
            QThread::sleep(60); // the parent kills us long before this ends
        };
        adapter.SaveTasks();
    } catch (const DatabaseError& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 3;
}
