// A task's own values, its states, its schedule caches and the reports it sends up
// the tree; the tree's shape is edited in gantttasktree.cpp.
#include "model/gantttask.h"

#include "model/ganttproject.h"
#include "model/gantttaskstates.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using enum TKyrVexGanttDurationType;

// ---------------------------------------------------------------------------------------
// Task: life and name

TKyrVexGanttTask::TKyrVexGanttTask(TKyrVexGanttTasks* collection)
    : FCollection(collection)
    , FParentTask(collection ? collection->OwnerTask() : nullptr)
    , FOwnerProject(collection ? collection->OwnerProject() : nullptr)
    , FTaskDependencies(this)
    , FSubTasks(this)
    , FPlannedDuration(this)
    , FTaskAppearance(this)
{
    // Set silently rather than through SetPlannedDuration, whose TimeChanged would report and seed
    // a task still under construction.
    FPlannedDuration.SetDurationSilently(gdtWorkDays, 1);
    // A new sub-task starts with its parent's appearance.
    if (FParentTask)
        FTaskAppearance.CopyFrom(FParentTask->FTaskAppearance);
}

TKyrVexGanttTask::~TKyrVexGanttTask()
{
    // The flag keeps the sub-tree's links from being dropped a second time when that already
    // happened.
    if (!FLinksDropped)
        DropLinksOfSubTree();
}

void TKyrVexGanttTask::StoreName(const QString& value)
{
    if (value == FName)
        return;
    // The project gets the previous name so that it can update whatever it keeps by name.
    const QString old = std::exchange(FName, value);
    if (FOwnerProject)
        FOwnerProject->TaskNameChanged(this, old);
}

// ---------------------------------------------------------------------------------------
// Task: update brackets, counting, identity

void TKyrVexGanttTask::BeginUpdate()
{
    // The bracket is counted by the project when there is one; a task outside a project passes it
    // up to the root of its tree, and only that root counts.
    if (FOwnerProject)
        FOwnerProject->BeginUpdate();
    else if (FParentTask)
        FParentTask->BeginUpdate();
    else
        ++FUpdateCount;
}

void TKyrVexGanttTask::EndUpdate()
{
    if (FOwnerProject) {
        FOwnerProject->EndUpdate();
    } else if (FParentTask) {
        FParentTask->EndUpdate();
    } else if (FUpdateCount > 0 && --FUpdateCount == 0) {
        CalculateTask(true);
    }
}

int TKyrVexGanttTask::CountSubTasks() const
{
    int count = 0;
    // Counts every descendant, not just the direct sub-tasks: A{B, C{D}} gives 3.
    KyrVexForEachTask(FSubTasks, [&count](TKyrVexGanttTask*) { ++count; });
    return count;
}

QString TKyrVexGanttTask::WBS() const
{
    QVarLengthArray<int, 16> positions;
    // Positions are collected from this task up to the top, one-based, and written from the top
    // down: the third sub-task of the first top-level task gives "1.3".
    for (const TKyrVexGanttTask* task = this; task; task = task->FParentTask)
        positions.append(task->Index() + 1);
    QVarLengthArray<char16_t, 64> text;
    for (qsizetype i = positions.size() - 1; i >= 0; --i) {
        if (!text.isEmpty())
            text.append(u'.');
        char16_t digits[12];
        int length = 0;
        // A negative index is written as 0.
        unsigned value = unsigned(std::max(positions[i], 0));
        // Digits come out lowest first and are appended in reverse; the do-while writes "0" for a
        // value of 0.
        do {
            digits[length++] = char16_t(u'0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (length > 0)
            text.append(digits[--length]);
    }
    return QString(reinterpret_cast<const QChar*>(text.constData()), text.size());
}

bool TKyrVexGanttTask::IsDisplayedBefore(const TKyrVexGanttTask* a, const TKyrVexGanttTask* b)
{
    // Each path runs from the top level down, so comparing paths gives display order: a parent's
    // path is a prefix of its sub-task's path and sorts first, [0] before [0,1]. A task is not
    // before itself.
    auto path = [](const TKyrVexGanttTask* task) {
        QVarLengthArray<int, 16> indices;
        for (; task; task = task->FParentTask)
            indices.append(task->Index());
        std::reverse(indices.begin(), indices.end());
        return indices;
    };
    const auto pathA = path(a);
    const auto pathB = path(b);
    return std::lexicographical_compare(pathA.begin(), pathA.end(), pathB.begin(), pathB.end());
}

void TKyrVexGanttTask::SetIndex(int value)
{
    // No collection, or a move the collection refuses, leaves the task where it is and reports
    // nothing.
    if (!FCollection || !FCollection->MoveItem(Index(), value))
        return;
    if (FOwnerProject)
        FOwnerProject->TaskMoved();
    NotifyChanged();
}

const TKyrVexGanttWorkTime* TKyrVexGanttTask::DurationWorkTime() const
{
    return FOwnerProject ? &FOwnerProject->WorkTime() : nullptr;
}

void TKyrVexGanttTask::OwnedDurationChanged(TKyrVexGanttDuration&)
{
    DurationChanged();
}

void TKyrVexGanttTask::OwnedAppearanceChanged(TKyrVexGanttTaskAppearance&)
{
    AppearanceChanged();
}

// ---------------------------------------------------------------------------------------
// Task: values and setters

TDateTime TKyrVexGanttTask::ScheduledStart() const
{
    // The -1 "not derived" marker reads as 0, the value used for no date.
    return FTempSchedStart >= 0 ? FTempSchedStart : 0;
}

TDateTime TKyrVexGanttTask::ScheduledEnd() const
{
    return FTempSchedEnd >= 0 ? FTempSchedEnd : 0;
}

TDateTime TKyrVexGanttTask::PlannedEnd() const
{
    if (FOwnerProject)
        return FOwnerProject->WorkTime().GetActualEndDateTime(FPlannedStart, FPlannedDuration);
    return FPlannedStart + FPlannedDuration.AsTime();
}

void TKyrVexGanttTask::SetPlannedEnd(TDateTime value)
{
    const TKyrVexGanttWorkTime* workTime = FOwnerProject ? &FOwnerProject->WorkTime() : nullptr;
    // A start of 0 means no start. With a start, an end at or before it is ignored and the
    // duration is derived from the span; without a start but with a duration, the start is derived
    // back from the end; with neither, the end becomes the start.
    if (FPlannedStart > 0) {
        if (value <= FPlannedStart)
            return;
        if (workTime)
            workTime->GetDurationBetweenDateTimes(FPlannedStart, value, FPlannedDuration, false);
        else
            FPlannedDuration.Subtract(value, FPlannedStart);
    } else if (FPlannedDuration.Value() > 0) {
        FPlannedStart = workTime ? workTime->GetActualStartDateTimeByEnd(value, FPlannedDuration)
                                 : value - FPlannedDuration.AsTime();
    } else {
        FPlannedStart = value;
    }
    TimeChanged();
}

TDateTime TKyrVexGanttTask::ElapsedTime() const
{
    const TDateTime start = ScheduledStart();
    // Work time is counted only from a real start that is already past, up to now.
    if (start <= 0 || !FOwnerProject)
        return 0; // no date: nothing has elapsed (and no walk from 1899 is started)
    const TDateTime now = FOwnerProject->Now();
    if (start >= now)
        return 0;
    return FOwnerProject->WorkTime().GetWorkTimeDifference(start, now);
}

TDateTime TKyrVexGanttTask::RemainingTime() const
{
    const TDateTime end = ScheduledEnd();
    if (end <= 0 || !FOwnerProject)
        return 0;
    const TDateTime now = FOwnerProject->Now();
    // An end already reached, or passed, leaves no remaining time.
    if (now >= end)
        return 0;
    return FOwnerProject->WorkTime().GetWorkTimeDifference(now, end);
}

double TKyrVexGanttTask::Cost() const
{
    // A parent's cost is the sum of the leaves in its whole sub-tree; its own stored cost and
    // those of intermediate parents are not counted: A{B=5, C{D=3}} gives 8.
    if (FSubTasks.Count() == 0)
        return FCost;
    double sum = 0;
    KyrVexForEachTask(FSubTasks, [&sum](const TKyrVexGanttTask* task) {
        if (task->FSubTasks.Count() == 0)
            sum += task->FCost;
    });
    return sum;
}

void TKyrVexGanttTask::SetCost(double value)
{
    if (value == FCost)
        return;
    FCost = value;
    NotifyChanged();
}

bool TKyrVexGanttTask::Locked() const
{
    // A parent counts as locked only when every leaf below it is locked; its own flag is not read.
    if (FSubTasks.Count() == 0)
        return FLocked;
    bool locked = true;
    KyrVexForEachTask(FSubTasks, [&locked](const TKyrVexGanttTask* task) {
        if (task->FSubTasks.Count() == 0 && !task->FLocked)
            locked = false;
    });
    return locked;
}

void TKyrVexGanttTask::SetLocked(bool value)
{
    // No report; the next recalculation takes the lock (or its release) into account.
    auto mark = [project = FOwnerProject](TKyrVexGanttTask* task) {
        if (project)
            project->ScheduleSeed(task);
    };
    // The task is marked as a seed even when it is a parent, so its dates are derived again too.
    mark(this);
    // Outside a load, locking a parent writes the flag into every leaf below it; during a load, or
    // for a leaf, the flag is kept on the task itself.
    if (FSubTasks.Count() > 0 && !(FOwnerProject && FOwnerProject->IsLoading())) {
        KyrVexForEachTask(FSubTasks, [&mark, value](TKyrVexGanttTask* task) {
            if (task->FSubTasks.Count() == 0) {
                task->FLocked = value;
                mark(task);
            }
        });
        return;
    }
    FLocked = value;
}

void TKyrVexGanttTask::SetName(const QString& value)
{
    if (value == FName)
        return;
    StoreName(value);
    NotifyChanged();
}

void TKyrVexGanttTask::SetDescription(const QString& value)
{
    if (value == FDescription)
        return;
    FDescription = value;
    NotifyChanged();
}

void TKyrVexGanttTask::SetIsEventMarker(bool value)
{
    if (value == FIsEventMarker)
        return;
    FIsEventMarker = value;
    NotifyChanged();
}

void TKyrVexGanttTask::SetPlannedStart(TDateTime value)
{
    value = std::min(value, TKyrVexDateTime::LastMoment); // what every writer can write and reader read
    if (value == FPlannedStart)
        return;
    FPlannedStart = value;
    // Without dependencies the start is used as it is and reported; with dependencies the next
    // pass derives it again, so the task is only marked as a seed.
    if (FTaskDependencies.Count() == 0)
        GuardedTimeChanged();
    else if (FOwnerProject)
        FOwnerProject->ScheduleSeed(this); // kept until the next recalculation re-derives it
}

void TKyrVexGanttTask::SetPlannedDuration(const TKyrVexGanttDuration& value)
{
    // The type counts too: the same value in another unit is a change.
    if (value.Value() == FPlannedDuration.Value() && value.DurationType() == FPlannedDuration.DurationType())
        return;
    FPlannedDuration.Assign(value);
    TimeChanged();
}

void TKyrVexGanttTask::SetProgress(int value)
{
    // Out-of-range values are clamped, 150 to 100 and -5 to 0; progress reports only an appearance
    // change, not a time change.
    value = std::clamp(value, 0, 100);
    if (value == FProgress)
        return;
    FProgress = value;
    AppearanceChanged();
}

void TKyrVexGanttTask::SetTaskId(const QString& value)
{
    if (value == FTaskId)
        return;
    const QString old = std::exchange(FTaskId, value);
    if (FOwnerProject)
        FOwnerProject->TaskIdChanged(this, old);
    AppearanceChanged();
}

void TKyrVexGanttTask::SetDBKey(const QString& value)
{
    if (value == FDBKey)
        return;
    // Only the project hears of a new key; no change report goes up the tree.
    const QString old = std::exchange(FDBKey, value);
    if (FOwnerProject)
        FOwnerProject->TaskDBKeyChanged(this, old);
}

void TKyrVexGanttTask::SetTaskAppearance(const TKyrVexGanttTaskAppearance& value)
{
    FTaskAppearance.Assign(value); // reports to this task as the appearance's owner
}

void TKyrVexGanttTask::SetTaskDependencies(const TKyrVexGanttTaskDependencies& value)
{
    // The dependencies are replaced first, then the change is reported, which seeds a
    // recalculation or waits for the end of an update.
    FTaskDependencies.Assign(value);
    DependenciesChanged();
}

void TKyrVexGanttTask::SetSubTasks(const TKyrVexGanttTasks& value)
{
    if (&value == &FSubTasks)
        return;
    // The bracket holds back recalculation until every sub-task has been copied.
    TKyrVexGanttProjectUpdate update(FOwnerProject);
    // Copy through a detached snapshot: the source may lie inside this task's own sub-tree.
    TKyrVexGanttTasks snapshot(static_cast<TKyrVexGanttProject*>(nullptr));
    std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> toSnapshot;
    for (const TKyrVexGanttTask* task : value)
        toSnapshot.emplace_back(task, snapshot.AppendTask());
    // The source is copied out before FSubTasks is cleared, since clearing would destroy a source
    // that lies inside this sub-tree.
    CopyTrees(toSnapshot);
    FSubTasks.Clear();
    std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> fromSnapshot;
    for (const TKyrVexGanttTask* task : snapshot)
        fromSnapshot.emplace_back(task, FSubTasks.AppendTask());
    CopyTrees(fromSnapshot);
    snapshot.Clear();
}

// ---------------------------------------------------------------------------------------
// Task: states

TKyrVexGanttTaskState* TKyrVexGanttTask::TaskState() const
{
    // A state found earlier is reused; a task outside a project has nothing to look in.
    if (FTaskState || !FOwnerProject)
        return FTaskState;
    const TKyrVexGanttTaskStates& states = FOwnerProject->States();
    // The lookup tries the stored name, then the first state with the stored priority level, then
    // the project's default priority level; the last loop has no break, so the last state with
    // that level wins.
    TKyrVexGanttTaskState* state = states.GetStateByName(FTaskStateName);
    if (!state) {
        for (TKyrVexGanttTaskState* candidate : states) {
            if (candidate->PriorityLevel() == FTaskStatePriorityLevel) {
                state = candidate;
                break;
            }
        }
    }
    if (!state) {
        for (TKyrVexGanttTaskState* candidate : states) {
            if (candidate->PriorityLevel() == FOwnerProject->DefaultPriorityLevel())
                state = candidate;
        }
    }
    if (state) {
        FTaskState = state;
        // The priority level is stored as well, so a later lookup can fall back on it when the
        // name no longer matches.
        FTaskStatePriorityLevel = state->PriorityLevel();
        // A stored name that no state has (say "Blocked" from the database) is kept, so
        // that it is written back unchanged; only a missing name is filled in.
        if (FTaskStateName.isEmpty())
            FTaskStateName = state->Name();
    }
    return FTaskState;
}

void TKyrVexGanttTask::SetTaskStateName(const QString& value)
{
    // An unknown name leaves the cached state empty, so the next TaskState call resolves it again
    // by name, then by priority level.
    if (FOwnerProject)
        FTaskState = FOwnerProject->States().GetStateByName(value);
    FTaskStateName = value;
}

TKyrVexGanttTaskState* TKyrVexGanttTask::SetTaskStateByName(const QString& stateName)
{
    if (!FOwnerProject)
        return nullptr;
    // Unlike SetTaskStateName, this keeps the stored name and priority level as they were.
    FTaskState = FOwnerProject->States().GetStateByName(stateName);
    return FTaskState;
}

// ---------------------------------------------------------------------------------------
// Task: notification protocol

void TKyrVexGanttTask::NotifyChanged()
{
    // Reports go through the collection that holds this task; a task with no collection reports
    // nothing.
    if (FCollection)
        FCollection->DoTaskChanged(this);
}

void TKyrVexGanttTask::NotifySubTaskChanged(TKyrVexGanttTask* task)
{
    // The report names the sub-task that changed, not this task, as it climbs.
    if (FCollection)
        FCollection->DoTaskChanged(task);
}

void TKyrVexGanttTask::NotifySubTaskAdded(TKyrVexGanttTask* task)
{
    if (FCollection)
        FCollection->DoTaskAdded(task);
}

void TKyrVexGanttTask::NotifySubTaskDeleted(TKyrVexGanttTask* task)
{
    if (FCollection)
        FCollection->DoTaskDelete(task);
}

bool TKyrVexGanttTask::PassesReportsUp() const
{
    // Reports climb in every project, owned by a chart or not; only a load holds them.
    return FOwnerProject && !FOwnerProject->IsLoading();
}

void TKyrVexGanttTask::DoSubTaskChanged(TKyrVexGanttTasks*, TKyrVexGanttTask* task)
{
    // Each relay passes a report one level further up, and only when PassesReportsUp allows it.
    if (PassesReportsUp())
        NotifySubTaskChanged(task);
}

void TKyrVexGanttTask::DoSubTaskAdded(TKyrVexGanttTasks*, TKyrVexGanttTask* task)
{
    if (PassesReportsUp())
        NotifySubTaskAdded(task);
}

void TKyrVexGanttTask::DoSubTaskDelete(TKyrVexGanttTasks*, TKyrVexGanttTask* task)
{
    if (PassesReportsUp())
        NotifySubTaskDeleted(task);
}

void TKyrVexGanttTask::AppearanceChanged()
{
    if (FCollection)
        FCollection->DoTasksAppearanceChanged();
}

void TKyrVexGanttTask::TimeChanged()
{
    // A task outside a project, or one in a project that is loading, neither clears its dates nor
    // reports.
    if (!FOwnerProject || FOwnerProject->IsLoading())
        return;
    // When the project postpones the change, it keeps it; this call then neither clears the dates
    // nor reports.
    if (FOwnerProject->PostponeTimeChange(this))
        return;
    // The dates are cleared before the task is seeded, so a stale cached date is not kept by the
    // next pass.
    ResetSchedule();
    // The report reaches the project, which re-evaluates this task and what depends on it.
    FOwnerProject->ScheduleSeed(this);
    NotifyChanged();
}

void TKyrVexGanttTask::GuardedTimeChanged()
{
    // A call made while the flag is set returns at once, so a time change that leads back into
    // this task does not report again.
    if (FTimeUpdating)
        return;
    FTimeUpdating = true;
    TimeChanged();
    FTimeUpdating = false;
}

void TKyrVexGanttTask::DependenciesChanged()
{
    // Inside an update a changed link asks for the full pass at its end, which cuts cycles.
    if (!FOwnerProject || !FOwnerProject->PostponeWhileUpdating())
        TimeChanged();
}

void TKyrVexGanttTask::DurationChanged()
{
    GuardedTimeChanged();
}

void TKyrVexGanttTask::DoInternalTaskDependencyChanged(TKyrVexGanttTaskDependencies*, TKyrVexGanttTaskDependency*)
{
    // The recalculation that this report triggers re-derives the start from the dependencies;
    // inside an update it is the full pass at its end, which cuts cycles.
    if (!FOwnerProject || !FOwnerProject->PostponeWhileUpdating())
        GuardedTimeChanged();
}

// ---------------------------------------------------------------------------------------
// Task: schedule caches

void TKyrVexGanttTask::ResetSchedule()
{
    // A locked task keeps its cached dates.
    if (FLocked)
        return;
    // -1 marks a date as not derived; ScheduledStart and ScheduledEnd read it as 0.
    FTempSchedStart = -1;
    FTempSchedEnd = -1;
}

void TKyrVexGanttTask::RestoreScheduledStart(TDateTime value)
{
    RestoreCachedDate(FTempSchedStart, value);
}

void TKyrVexGanttTask::RestoreScheduledEnd(TDateTime value)
{
    RestoreCachedDate(FTempSchedEnd, value);
}

void TKyrVexGanttTask::RestoreCachedDate(TDateTime& cache, TDateTime value)
{
    // A NaN, infinite or negative value is stored as -1, not derived: -3 and NaN both become -1.
    cache = std::isfinite(value) && value >= 0 ? value : -1;
    // Marked so that any next recalculation, full or not, decides whether the value stays.
    if (FOwnerProject)
        FOwnerProject->ScheduleSeed(this);
}

bool TKyrVexGanttTask::HasCachedSchedule() const
{
    // Both dates must be derived; a real start needs an end that is not before it, and a start of
    // 0 needs an end of 0, so start 0 with end 5 is rejected.
    if (FTempSchedStart < 0 || FTempSchedEnd < 0)
        return false;
    return FTempSchedStart > 0 ? FTempSchedEnd >= FTempSchedStart : FTempSchedEnd == 0;
}

void TKyrVexGanttTask::CalculateTask(bool)
{
    // The flag argument is not used; a load, a teardown or an open update bracket skip the
    // recalculation.
    if (!FOwnerProject || FOwnerProject->IsLoading() || FOwnerProject->IsDestroying())
        return;
    if (FOwnerProject->PostponeWhileUpdating())
        return;
    FOwnerProject->ScheduleSeed(this);
    // This task and every task below it are seeded, then one recalculation covers them all.
    KyrVexForEachTask(FSubTasks, [this](TKyrVexGanttTask* task) { FOwnerProject->ScheduleSeed(task); });
    FOwnerProject->RecalculateSeeds(nullptr);
}

void TKyrVexGanttTask::AddSuccessor(TKyrVexGanttTaskDependency* dependency)
{
    // The dependency remembers its slot in the list, so RemoveSuccessor finds it without
    // searching.
    dependency->FSuccessorSlot = int(FSuccessors.size());
    FSuccessors.push_back(dependency);
}

void TKyrVexGanttTask::RemoveSuccessor(TKyrVexGanttTaskDependency* dependency)
{
    const int slot = dependency->FSuccessorSlot;
    // A slot that does not hold this dependency means it is not in this list, and nothing is
    // removed.
    if (slot < 0 || slot >= int(FSuccessors.size()) || FSuccessors[std::size_t(slot)] != dependency)
        return;
    // The last entry fills the slot and takes its number, so order is not kept: removing d0 from
    // [d0,d1,d2] gives [d2,d1] with d2 at slot 0. When the dependency is itself the last entry it
    // is written over itself and then popped.
    FSuccessors[std::size_t(slot)] = FSuccessors.back();
    FSuccessors[std::size_t(slot)]->FSuccessorSlot = slot;
    FSuccessors.pop_back();
    dependency->FSuccessorSlot = -1;
}

// ---------------------------------------------------------------------------------------
// Task: moving in time

void TKyrVexGanttTask::MoveTaskTime(TDateTime timeDifference)
{
    // A leaf shifts its own planned start.
    if (FSubTasks.Count() == 0) {
        SetPlannedStart(FPlannedStart + timeDifference);
        return;
    }
    // One bracket makes all the leaves' shifts count as a single change, derived once when it
    // closes.
    TKyrVexGanttProjectUpdate update(FOwnerProject);
    std::vector<TKyrVexGanttTask*> leaves;
    // A locked sub-task keeps its dates whatever its parent does; only a lock kept in the
    // leaves counts, as a parent's lock is theirs.
    KyrVexForEachTask(FSubTasks, [&leaves](TKyrVexGanttTask* task) {
        // Only unlocked leaves move; the parent has no start of its own to shift, and its dates
        // follow from the leaves.
        if (task->FSubTasks.Count() == 0 && !task->FLocked)
            leaves.push_back(task);
    });
    for (TKyrVexGanttTask* task : leaves)
        task->SetPlannedStart(task->FPlannedStart + timeDifference);
}
