/*
 * Maps each serial to its task from one walk of the project's tree. A miss triggers one rebuild
 * and a second lookup before nil is returned.
 */
#include "model/gantttaskserialindex.h"

#include "model/ganttproject.h"

TKyrVexGanttTask* TKyrVexGanttTaskSerialIndex::Find(quint64 serial)
{
    if (serial == 0)
        return nullptr;
    if (!FBuilt)
        Build();
    auto found = FTasks.find(serial);
    if (found == FTasks.end()) {
        Build();
        found = FTasks.find(serial);
    }
    return found == FTasks.end() ? nullptr : found->second;
}

void TKyrVexGanttTaskSerialIndex::Build()
{
    FTasks.clear();
    // If two tasks share a serial, emplace keeps the first one visited.
    KyrVexForEachTask(FProject.Tasks(), [this](TKyrVexGanttTask* task) { FTasks.emplace(task->Serial(), task); });
    FBuilt = true;
}
