/*
 * Passes the data link's open/close and record-change notifications to the item source's adapter;
 * once the item source has cleared its adapter, both do nothing.
 */
#include "adapters/ganttchartdatabaseadaptertaskdatalink.h"

#include "adapters/ganttchartdatabaseadapter.h"
#include "adapters/ganttchartdatabaseadapteritemsource.h"

void TKyrVexGanttChartDatabaseAdapterTaskDataLink::activeChanged()
{
    if (TKyrVexGanttChartDatabaseAdapter* adapter = FItem.Adapter())
        adapter->DataSetActiveChanged();
}

void TKyrVexGanttChartDatabaseAdapterTaskDataLink::recordChanged(Field* field)
{
    if (TKyrVexGanttChartDatabaseAdapter* adapter = FItem.Adapter())
        adapter->DataSetRecordChanged(field);
}
