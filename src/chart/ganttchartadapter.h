// The adapter protocol: what a Gantt chart tells an outside store of tasks, and what the
// store may do to the chart's project.
//
// The chart calls InsertTask, UpdateTask and DeleteTask for every task its project
// announces outside the chart's update bracket, SelectTask for every selection (also of
// none), and SaveTasks after each internal update of the project unless
// ManualSaveToDataBase is set. It never calls the loading operations.
//
// Activating the adapter loads: LoadTasks empties the project and, while active, GetTasks
// fills it again, all inside the chart's update bracket, so that the chart forwards none of
// the load's notifications back to the adapter and rebuilds once at its end.
//
// The chart and the adapter know each other weakly: when either is destroyed the other
// forgets it. The abstract operations belong to the concrete adapter (the database adapter).
#pragma once

#include "graphics/customcomponent.h"

#include <QPointer>

class TKyrVexCustomGanttChart;
class TKyrVexGanttTask;

class TKyrVexGanttChartAdapter : public TKyrVexCustomComponent
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE SetActive)
    Q_PROPERTY(bool ManualSaveToDataBase READ ManualSaveToDataBase WRITE SetManualSaveToDataBase)
public:
    explicit TKyrVexGanttChartAdapter(QObject* owner = nullptr);
    ~TKyrVexGanttChartAdapter() override = default;

    bool Active() const { return FActive; }
    // Only the change to true loads; deactivating leaves the project's tasks alone.
    void SetActive(bool value);
    bool ManualSaveToDataBase() const { return FManualSaveToDataBase; }
    void SetManualSaveToDataBase(bool value) { FManualSaveToDataBase = value; }
    // The chart served; set by the chart's SetAdapter, with no side effect here.
    TKyrVexCustomGanttChart* GanttChart() const { return FGanttChart; }
    void SetGanttChart(TKyrVexCustomGanttChart* chart) { FGanttChart = chart; }

    // Empties the chart's project and, while active, fills it from the store; nothing
    // without a chart or a project.
    virtual void LoadTasks();
    // Reloads from the store: deactivates, then activates (always ends active).
    virtual void UpdateTasks();

    virtual void GetTasks() = 0;
    // The task is about to be deleted and still exists; the chart ignores the result.
    virtual bool DeleteTask(TKyrVexGanttTask* task) = 0;
    virtual void InsertTask(TKyrVexGanttTask* task) = 0;
    virtual void UpdateTask(TKyrVexGanttTask* task) = 0;
    // A hook for concrete adapters; the chart never calls it.
    virtual void AfterUpdateTask(TKyrVexGanttTask* task) = 0;
    // The selected task, or null when the selection was cleared.
    virtual void SelectTask(TKyrVexGanttTask* task) = 0;
    virtual void SaveTasks() = 0;

    // The chart brackets a group of task changes that belong together (a move and the
    // dependants it re-plans) with these; nestable. The store may make what UpdateTask hands it
    // meanwhile one write (one transaction, committed at the outermost end). The end runs from a
    // scope guard, so it must not raise: the store reports its failures its own way.
    virtual void BeginTaskWrites() {}
    virtual void EndTaskWrites() {}

    // The chart brackets each task editor dialog with these. While one is open the store
    // must not change or delete tasks under it: the dialog's Cancel restores what it showed.
    virtual void BeginTaskEditing() {}
    virtual void EndTaskEditing() {}

private:
    QPointer<TKyrVexCustomGanttChart> FGanttChart;
    bool FActive = false;
    bool FManualSaveToDataBase = false;
};

// Scoped write group: BeginTaskWrites now, EndTaskWrites when it goes out of scope; nothing
// without an adapter, or for one destroyed meanwhile.
class TKyrVexGanttChartAdapterWrites
{
public:
    explicit TKyrVexGanttChartAdapterWrites(TKyrVexGanttChartAdapter* adapter) : FAdapter(adapter)
    {
        if (FAdapter)
            FAdapter->BeginTaskWrites();
    }
    ~TKyrVexGanttChartAdapterWrites()
    {
        if (FAdapter)
            FAdapter->EndTaskWrites();
    }
    TKyrVexGanttChartAdapterWrites(const TKyrVexGanttChartAdapterWrites&) = delete;
    TKyrVexGanttChartAdapterWrites& operator=(const TKyrVexGanttChartAdapterWrites&) = delete;

private:
    QPointer<TKyrVexGanttChartAdapter> FAdapter;
};
