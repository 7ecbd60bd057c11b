/*
 * Take copies into plain values the fields the task editor can change, along with each dependency
 * entry, and Restore writes them back. Restore first gives the live dependency collection the
 * remembered number of entries. It then rewrites each entry in order through RestoreEntry, which
 * uses FindLive to find the entry's target again in the project's tree. The task reports its
 * change only after the project update has closed.
 */
#include "chart/gantttaskeditsnapshot.h"

#include "model/ganttproject.h"

// The entry list is cleared first, so taking a snapshot again replaces the old entries instead of
// adding to them.
void TKyrVexGanttTaskEditSnapshot::Take(const TKyrVexGanttTask& task)
{
    FName = task.Name();
    FDescription = task.Description();
    FPlannedStart = task.PlannedStart();
    FDurationType = task.PlannedDuration().DurationType();
    FDurationValue = task.PlannedDuration().Value();
    FStateName = task.TaskStateName();
    FProgress = task.Progress();
    FDependencies.clear();
    // The target's address is stored only so it can be compared later; it is kept next to the
    // target's WBS text.
    for (const TKyrVexGanttTaskDependency* dependency : task.TaskDependencies())
        FDependencies.push_back({dependency->DependencyType(), dependency->Delay().DurationType(),
                                 dependency->Delay().Value(), dependency->DependsOnTask(), dependency->DependsOnWBS(),
                                 dependency->Tag()});
}

TKyrVexGanttTask* TKyrVexGanttTaskEditSnapshot::FindLive(const TKyrVexGanttTask& owner, const TEntry& entry)
{
    const TKyrVexGanttProject* project = owner.OwnerProject();
    // With no target or no project there is nothing to search, so the entry comes back with only
    // its WBS text.
    if (!entry.Target || !project)
        return nullptr;
    // Only addresses met in the live tree are dereferenced.
    if (TKyrVexGanttTask* byWBS = project->GetTaskByWBS(entry.WBS); byWBS == entry.Target)
        return byWBS;
    // The WBS lookup missed, for example because the target was renumbered, so every task in the
    // tree is compared by address.
    TKyrVexGanttTask* found = nullptr;
    KyrVexForEachTask(project->Tasks(), [&found, &entry](TKyrVexGanttTask* task) {
        if (task == entry.Target)
            found = task;
    });
    return found;
}

void TKyrVexGanttTaskEditSnapshot::RestoreEntry(TKyrVexGanttTaskDependency& dependency, const TEntry& entry,
                                                TKyrVexGanttTask* target)
{
    // A free-standing entry carries the text without a link; Assign copies both as they are.
    TKyrVexGanttTaskDependencies scratch;
    // The scratch entry holds the type, delay and WBS without any link, so Assign overwrites the
    // old entry's link with none.
    TKyrVexGanttTaskDependency* source = scratch.Add();
    source->SetDependencyType(entry.Type);
    source->Delay().SetDurationSilently(entry.DelayType, entry.DelayValue);
    source->SetDependsOnWBS(entry.WBS);
    dependency.Assign(*source);
    // A link is set only when FindLive found the target in the live tree.
    if (target)
        dependency.SetDependsOnTask(target);
    dependency.SetTag(entry.Tag);
}

void TKyrVexGanttTaskEditSnapshot::Restore(TKyrVexGanttTask& task) const
{
    TKyrVexGanttProject* project = task.OwnerProject();
    {
        TKyrVexGanttProjectUpdate update(project);
        task.SetName(FName);
        task.SetDescription(FDescription);
        task.SetPlannedStart(FPlannedStart);
        task.PlannedDuration().SetDuration(FDurationType, FDurationValue);
        // Only a state the editor changed is put back, so a name still to be resolved stays so.
        if (task.TaskStateName() != FStateName)
            task.SetTaskStateName(FStateName);
        task.SetProgress(FProgress);
        TKyrVexGanttTaskDependencies& dependencies = task.TaskDependencies();
        // Surplus entries are deleted from the end and missing ones are added blank. With 2
        // remembered entries and 4 live ones, indexes 3 and 2 go.
        while (dependencies.Count() > int(FDependencies.size()))
            dependencies.Delete(dependencies.Count() - 1);
        while (dependencies.Count() < int(FDependencies.size()))
            dependencies.Add();
        for (std::size_t i = 0; i < FDependencies.size(); ++i)
            RestoreEntry(*dependencies.Items(int(i)), FDependencies[i], FindLive(task, FDependencies[i]));
        // The entries were copied without reports: the whole schedule is re-derived.
        if (project)
            project->Changed();
    }
    // This runs after the update's scope has closed, so the report comes after the update ends.
    task.Changed();
}
