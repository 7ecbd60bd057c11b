/*
 * Take copies a task's inputs into plain values and names dependency targets by serial.
 * RestoreInside writes those values back and resizes the dependency list, rewriting only the
 * entries that differ. Restore wraps that in a project update and then reports the task.
 * operator== compares every input, which Matches relies on, and CopyAs remaps the values for a
 * duplicated task.
 */
#include "model/gantttasksnapshot.h"

#include "model/ganttproject.h"

bool TKyrVexGanttTaskSnapshot::TDependency::operator==(const TDependency& other) const
{
    // A linked entry reads its target's WBS, which a move elsewhere renumbers: only the
    // text of an entry without a target is its own.
    return Type == other.Type && DelayType == other.DelayType && DelayValue == other.DelayValue &&
           DelayTag == other.DelayTag && Target == other.Target && Tag == other.Tag &&
           (Target != 0 || WBS == other.WBS);
}

TKyrVexGanttTaskSnapshot::TDependency TKyrVexGanttTaskSnapshot::EntryOf(const TKyrVexGanttTaskDependency& dependency)
{
    const TKyrVexGanttTask* target = dependency.DependsOnTask();
    // An unlinked dependency gets target 0. A linked one records its target's WBS as it is at this
    // moment.
    return {dependency.DependencyType(), dependency.Delay().DurationType(), dependency.Delay().Value(),
            dependency.Delay().Tag(),    target ? target->Serial() : 0,     dependency.DependsOnWBS(),
            dependency.Tag()};
}

void TKyrVexGanttTaskSnapshot::Take(const TKyrVexGanttTask& task)
{
    FSerial = task.Serial();
    FName = task.FName;
    FDescription = task.FDescription;
    FPlannedStart = task.FPlannedStart;
    FDurationType = task.FPlannedDuration.DurationType();
    FDurationValue = task.FPlannedDuration.Value();
    FDurationTag = task.FPlannedDuration.Tag();
    FProgress = task.FProgress;
    FStateName = task.FTaskStateName;
    KeepLockOf(task);
    FIsEventMarker = task.FIsEventMarker;
    FTaskId = task.FTaskId;
    FTag = task.FTag;
    FCost = task.FCost;
    FDataString = task.DataString;
    FDataInteger = task.DataInteger;
    FDataBoolean = task.DataBoolean;
    // The appearance is copied into a new object, so edits to the task's appearance after Take do
    // not reach the snapshot.
    auto appearance = std::make_shared<TKyrVexGanttTaskAppearance>();
    appearance->CopyLookFrom(task.FTaskAppearance);
    FAppearance = std::move(appearance);
    FDependencies.clear();
    FDependencies.reserve(task.FTaskDependencies.Count());
    for (const TKyrVexGanttTaskDependency* dependency : task.FTaskDependencies)
        FDependencies.push_back(EntryOf(*dependency));
}

void TKyrVexGanttTaskSnapshot::KeepLockOf(const TKyrVexGanttTask& task)
{
    FLocked = task.FLocked;
    // Unlocked snapshots store -1 for both dates, so they compare equal whatever cached dates the
    // task has.
    FLockedStart = FLocked ? task.FTempSchedStart : -1;
    FLockedEnd = FLocked ? task.FTempSchedEnd : -1;
}

TKyrVexGanttTaskSnapshot TKyrVexGanttTaskSnapshot::CopyAs(quint64 serial, const QHash<quint64, quint64>& copyOf) const
{
    TKyrVexGanttTaskSnapshot copy = *this;
    copy.FSerial = serial;
    copy.FTaskId.clear();
    // Only entries whose target is a key of copyOf survive. With copyOf {5→12} and entries on 5, 7
    // and 0, only the entry on 5 stays, and it then points at 12.
    std::erase_if(copy.FDependencies, [&copyOf](const TDependency& entry) { return !copyOf.contains(entry.Target); });
    for (TDependency& entry : copy.FDependencies)
        entry.Target = copyOf.value(entry.Target);
    return copy;
}

bool TKyrVexGanttTaskSnapshot::operator==(const TKyrVexGanttTaskSnapshot& other) const
{
    return FSerial == other.FSerial && FName == other.FName && FDescription == other.FDescription &&
           FPlannedStart == other.FPlannedStart && FDurationType == other.FDurationType &&
           FDurationValue == other.FDurationValue && FDurationTag == other.FDurationTag &&
           FProgress == other.FProgress && FStateName == other.FStateName && FLocked == other.FLocked &&
           FLockedStart == other.FLockedStart && FLockedEnd == other.FLockedEnd &&
           FIsEventMarker == other.FIsEventMarker && FTaskId == other.FTaskId && FTag == other.FTag &&
           FCost == other.FCost && FDataString == other.FDataString && FDataInteger == other.FDataInteger &&
           FDataBoolean == other.FDataBoolean && FAppearance->SameLook(*other.FAppearance) &&
           FDependencies == other.FDependencies;
}

void TKyrVexGanttTaskSnapshot::RestoreEntry(TKyrVexGanttTaskDependency& dependency, const TDependency& entry,
                                            TKyrVexGanttTask* target)
{
    // SetDependencyType reports only on a real change, while the delay is written without a
    // report.
    dependency.SetDependencyType(entry.Type);
    dependency.Delay().SetDurationSilently(entry.DelayType, entry.DelayValue);
    dependency.Delay().SetTag(entry.DelayTag);
    dependency.SetTag(entry.Tag);
    // When the same target is already linked, nothing more is needed, since a linked entry's text
    // is read from its target.
    if (target == dependency.DependsOnTask() && target)
        return;
    // Unlinked first, so that the text is the one kept and a new link is judged afresh.
    dependency.SetDependsOnText(entry.WBS);
    if (target)
        dependency.SetDependsOnTask(target);
}

void TKyrVexGanttTaskSnapshot::RestoreInside(TKyrVexGanttTask& task) const
{
    // With no project, no target can be found, so every rewritten entry ends up unlinked with its
    // text, and no scheduling is done.
    TKyrVexGanttProject* project = task.FOwnerProject;
    task.SetName(FName);
    task.SetDescription(FDescription);
    task.SetIsEventMarker(FIsEventMarker);
    task.FPlannedDuration.SetDurationSilently(FDurationType, FDurationValue);
    task.FPlannedDuration.SetTag(FDurationTag);
    task.FPlannedStart = FPlannedStart;
    task.FProgress = FProgress;
    // The setter is called only when the state name actually differs.
    if (task.FTaskStateName != FStateName)
        task.SetTaskStateName(FStateName);
    task.FLocked = FLocked;
    // An unlocked task's dates are left for the scheduler to derive.
    if (FLocked) {
        task.RestoreScheduledStart(FLockedStart);
        task.RestoreScheduledEnd(FLockedEnd);
    }
    task.SetTaskId(FTaskId);
    task.FTag = FTag;
    task.FCost = FCost;
    task.DataString = FDataString;
    task.DataInteger = FDataInteger;
    task.DataBoolean = FDataBoolean;
    task.FTaskAppearance.CopyLookFrom(*FAppearance);
    TKyrVexGanttTaskDependencies& dependencies = task.FTaskDependencies;
    // A change in the number of entries counts as a link change by itself.
    bool linksChanged = dependencies.Count() != int(FDependencies.size());
    // Surplus entries are removed from the end. Each Delete drops its link and reports. For
    // example, going from three entries to one deletes index 2 and then index 1.
    while (dependencies.Count() > int(FDependencies.size()))
        dependencies.Delete(dependencies.Count() - 1);
    while (dependencies.Count() < int(FDependencies.size()))
        dependencies.Add();
    // Only entries that differ are rewritten, so unchanged dependencies keep their links
    // untouched.
    for (std::size_t i = 0; i < FDependencies.size(); ++i)
        if (!(EntryOf(*dependencies.Items(int(i))) == FDependencies[i])) {
            RestoreEntry(*dependencies.Items(int(i)), FDependencies[i],
                         project ? project->GetTaskBySerial(FDependencies[i].Target) : nullptr);
            linksChanged = true;
        }
    if (project) {
        // Values alone re-plan the task and what depends on it at the bracket's end; links
        // written without reports need the full pass, which also cuts what closes a cycle.
        project->ScheduleSeed(&task);
        if (linksChanged)
            project->Changed();
    }
}

void TKyrVexGanttTaskSnapshot::Restore(TKyrVexGanttTask& task) const
{
    {
        // The inner block ends the project update before task.Changed() runs, so the report comes
        // after the update closes.
        const TKyrVexGanttProjectUpdate update(task.FOwnerProject);
        RestoreInside(task);
    }
    task.Changed();
}
