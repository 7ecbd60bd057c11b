// The chart's rows: row r is the r-th visible node of the task list, and timeline item r
// shows the same task. This map answers both directions in O(1); the chart refills it
// whenever the visible rows change. A slot may hold null while a deleted task's row is
// waiting to be removed.
#pragma once

#include <QHash>

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttChartRows
{
public:
    void Clear();
    void Assign(std::vector<TKyrVexGanttTask*> tasksByRow);

    int Count() const { return static_cast<int>(FTasks.size()); }
    // Null for a row out of range or a row whose task is gone.
    TKyrVexGanttTask* TaskAt(int row) const;
    // -1 when the task has no row (hidden, vetoed, unknown).
    int RowOf(const TKyrVexGanttTask* task) const { return FRows.value(task, -1); }
    // The task is going away: its row keeps its place but holds nothing.
    void Forget(const TKyrVexGanttTask* task);
    const std::vector<TKyrVexGanttTask*>& Tasks() const { return FTasks; }

private:
    std::vector<TKyrVexGanttTask*> FTasks;
    QHash<const TKyrVexGanttTask*, int> FRows;
};
