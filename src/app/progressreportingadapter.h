// The main window's database adapter: the database adapter that tells the window's load
// progress how a load of the table advances. A load asked for while one runs (a change made
// elsewhere, noticed while the progress repaints) waits for the running one to end instead of
// emptying the project under it.
#pragma once

#include "adapters/ganttchartdatabaseadapter.h"

class TKyrVexLoadProgress;

class TKyrVexProgressReportingAdapter : public TKyrVexGanttChartDatabaseAdapter
{
    Q_OBJECT
public:
    explicit TKyrVexProgressReportingAdapter(TKyrVexLoadProgress& progress, QObject* owner = nullptr);

    void LoadTasks() override;

protected:
    void DoTaskRead(TKyrVexGanttTask* task) override;
    void DoTasksLoaded() override;

private:
    TKyrVexLoadProgress& FProgress;
    bool FLoading = false;
};
