// The database adapter's ear on its data source: the dataset opening or closing reloads the
// project, and a record changed in place (by another program) is read again into its task.
#pragma once

#include "adapters/datasource.h"

class TKyrVexGanttChartDatabaseAdapterItemSource;

class TKyrVexGanttChartDatabaseAdapterTaskDataLink : public DataLink
{
public:
    explicit TKyrVexGanttChartDatabaseAdapterTaskDataLink(TKyrVexGanttChartDatabaseAdapterItemSource& item)
        : FItem(item)
    {
    }

protected:
    void activeChanged() override;
    void recordChanged(Field* field) override;

private:
    TKyrVexGanttChartDatabaseAdapterItemSource& FItem;
};
