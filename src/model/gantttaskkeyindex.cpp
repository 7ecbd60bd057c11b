/*
 * Maps each key, chosen by FKeyOf, to the first task in display order that holds it. Find rebuilds
 * the whole map from the roots whenever it is not valid. TaskAdded and KeyChanged patch the map in
 * place. Removing or rekeying the task that holds an entry invalidates the map instead.
 */
#include "model/gantttaskkeyindex.h"

#include "model/gantttask.h"

TKyrVexGanttTask* TKyrVexGanttTaskKeyIndex::Find(const QString& key, const TKyrVexGanttTasks& roots)
{
    if (!FValid) {
        FFirst.clear();
        KyrVexForEachTask(roots, [this](TKyrVexGanttTask* task) {
            const QString& key = FKeyOf(*task);
            // For each key, the first task the walk visits keeps the entry.
            if (!FFirst.contains(key))
                FFirst.insert(key, task);
        });
        FValid = true;
    }
    return FFirst.value(key, nullptr);
}

void TKyrVexGanttTaskKeyIndex::TaskAdded(TKyrVexGanttTask* task)
{
    if (!FValid)
        return;
    auto it = FFirst.find(FKeyOf(*task));
    if (it == FFirst.end())
        FFirst.insert(FKeyOf(*task), task);
    else if (TKyrVexGanttTask::IsDisplayedBefore(task, it.value()))
        it.value() = task;
}

void TKyrVexGanttTaskKeyIndex::KeyChanged(TKyrVexGanttTask* task, const QString& oldKey)
{
    if (!FValid)
        return;
    // The next holder of the old key is unknown without a sweep: rebuild on the next lookup.
    if (FFirst.value(oldKey, nullptr) == task)
        Invalidate();
    else
        TaskAdded(task);
}

void TKyrVexGanttTaskKeyIndex::TaskRemoved(const TKyrVexGanttTask* task)
{
    // Removing a task that holds no entry leaves the map as it is.
    if (FValid && FFirst.value(FKeyOf(*task), nullptr) == task)
        Invalidate();
}

void TKyrVexGanttTaskKeyIndex::Invalidate()
{
    FValid = false;
    FFirst.clear();
}
