/*
 * Keeps each row's task in a vector and each task's row in a hash. Assign rebuilds both from one
 * list. Forget empties a slot in place, so later rows keep their numbers.
 */
#include "chart/ganttchartrows.h"

#include <utility>

void TKyrVexGanttChartRows::Clear()
{
    FTasks.clear();
    FRows.clear();
}

void TKyrVexGanttChartRows::Assign(std::vector<TKyrVexGanttTask*> tasksByRow)
{
    FTasks = std::move(tasksByRow);
    FRows.clear();
    FRows.reserve(static_cast<qsizetype>(FTasks.size()));
    // A null slot gets no hash entry, so RowOf answers -1 for it. If a task appears twice, the
    // later row is the one the hash keeps.
    for (int row = 0; row < Count(); ++row) {
        if (FTasks[static_cast<std::size_t>(row)])
            FRows.insert(FTasks[static_cast<std::size_t>(row)], row);
    }
}

TKyrVexGanttTask* TKyrVexGanttChartRows::TaskAt(int row) const
{
    return row >= 0 && row < Count() ? FTasks[static_cast<std::size_t>(row)] : nullptr;
}

void TKyrVexGanttChartRows::Forget(const TKyrVexGanttTask* task)
{
    const auto found = FRows.constFind(task);
    if (found == FRows.constEnd())
        return;
    FTasks[static_cast<std::size_t>(*found)] = nullptr;
    FRows.erase(found);
}
