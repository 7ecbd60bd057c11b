/*
 * Wraps the adapter's load in a load-progress scope and reports every record read and the end of
 * reading. A load asked for while one is running, seen through FLoading, is posted to the event
 * loop with a zero timer and tried again there, after the running load has returned.
 */
#include "app/progressreportingadapter.h"

#include "adapters/dataset.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"
#include "app/loadprogress.h"

#include <QScopedValueRollback>
#include <QTimer>

TKyrVexProgressReportingAdapter::TKyrVexProgressReportingAdapter(TKyrVexLoadProgress& progress, QObject* owner)
    : TKyrVexGanttChartDatabaseAdapter(owner), FProgress(progress)
{
}

void TKyrVexProgressReportingAdapter::LoadTasks()
{
    if (FLoading) {
        QTimer::singleShot(0, this, [this] { LoadTasks(); });
        return;
    }
    const DataSet* table = Item()->DataSet();
    // The scope opens before the total is set, so SetTotal falls inside the load; without a table
    // the name is empty.
    const TKyrVexLoadProgress::TScope scope(FProgress, table ? table->tableName() : QString());
    if (table && table->isActive())
        FProgress.SetTotal(table->recordCount());
    // The rollback clears FLoading again even when the base load throws.
    const QScopedValueRollback<bool> loading(FLoading, true);
    TKyrVexGanttChartDatabaseAdapter::LoadTasks();
}

void TKyrVexProgressReportingAdapter::DoTaskRead(TKyrVexGanttTask* task)
{
    FProgress.Step();
    TKyrVexGanttChartDatabaseAdapter::DoTaskRead(task);
}

void TKyrVexProgressReportingAdapter::DoTasksLoaded()
{
    FProgress.RecordsRead();
    TKyrVexGanttChartDatabaseAdapter::DoTasksLoaded();
}
