/*
 * Implements the item source: it owns the data link that passes the dataset's notifications to the
 * adapter, tells whether the adapter can work (a key field named and a dataset open), and finds a
 * task's record through the adapter's OnTaskLocate handler or a search of the key field. Assign
 * copies the field mapping and then links the data source.
 */
#include "adapters/ganttchartdatabaseadapteritemsource.h"

#include "adapters/databaseerror.h"
#include "adapters/dataset.h"
#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadaptertaskdatalink.h"
#include "model/gantttask.h"

TKyrVexGanttChartDatabaseAdapterItemSource::TKyrVexGanttChartDatabaseAdapterItemSource(
    TKyrVexGanttChartDatabaseAdapter* adapter)
    : FAdapter(adapter), FDataLink(std::make_unique<TKyrVexGanttChartDatabaseAdapterTaskDataLink>(*this))
{
}

TKyrVexGanttChartDatabaseAdapterItemSource::~TKyrVexGanttChartDatabaseAdapterItemSource()
{
    // Leaving the source is no reason to reload a project that goes with the adapter.
    FAdapter = nullptr;
    // The link goes after FAdapter is cleared, so if it notifies while detaching, its handlers
    // (which check Adapter()) pass nothing on.
    FDataLink.reset();
}

::DataSource* TKyrVexGanttChartDatabaseAdapterItemSource::DataSource() const
{
    return FDataLink->dataSource();
}

void TKyrVexGanttChartDatabaseAdapterItemSource::SetDataSource(::DataSource* value)
{
    FDataLink->setDataSource(value);
}

::DataSet* TKyrVexGanttChartDatabaseAdapterItemSource::DataSet() const
{
    return FDataLink->dataSet();
}

bool TKyrVexGanttChartDatabaseAdapterItemSource::IsConfigured() const
{
    // The key name is checked before the link's state, so a missing DBKey raises even when no
    // dataset is open.
    if (DBKey.isEmpty())
        throw DatabaseError(QStringLiteral("DBKey is not set in TKyrVexGanttChartDatabaseAdapter task source."));
    return FDataLink->isActive();
}

bool TKyrVexGanttChartDatabaseAdapterItemSource::LocateTask(TKyrVexGanttTask* task)
{
    if (FAdapter && FAdapter->OnTaskLocate) {
        // Starts true: a handler that positions the dataset without touching `found` reports
        // success, and the key-field search is then not used at all.
        bool found = true;
        FAdapter->OnTaskLocate(this, task, found);
        return found;
    }
    // An empty key could match a record whose key column holds '' by accident.
    return !task->DBKey().isEmpty() && DataSet()->locate(DBKey, task->DBKey());
}

void TKyrVexGanttChartDatabaseAdapterItemSource::Assign(const TKyrVexGanttChartDatabaseAdapterItemSource& source)
{
    WBS = source.WBS;
    TaskName = source.TaskName;
    PlannedStart = source.PlannedStart;
    PlannedEnd = source.PlannedEnd;
    Duration = source.Duration;
    DBKey = source.DBKey;
    Dependencies = source.Dependencies;
    Progress = source.Progress;
    StateName = source.StateName;
    Description = source.Description;
    AutoIncrementDBKey = source.AutoIncrementDBKey;
    // The data source comes last because linking to an open dataset loads the project, which needs
    // the field names already copied.
    SetDataSource(source.DataSource());
}
