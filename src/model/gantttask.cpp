#include "model/gantttask.h"

#include "model/ganttproject.h"
#include "model/gantttaskstates.h"

#include <QHash>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

using enum TKyrVexGanttDurationType;

// ---------------------------------------------------------------------------------------
// Task list

TKyrVexGanttTasks::TKyrVexGanttTasks(TKyrVexGanttTask* ownerTask)
    : FOwnerProject(ownerTask ? ownerTask->OwnerProject() : nullptr)
    , FOwnerTask(ownerTask)
{
}

TKyrVexGanttTasks::TKyrVexGanttTasks(TKyrVexGanttProject* ownerProject)
    : FOwnerProject(ownerProject)
    , FOwnerTask(nullptr)
{
}

TKyrVexGanttTasks::~TKyrVexGanttTasks() = default;

TKyrVexGanttTask* TKyrVexGanttTasks::CreateTask(int index)
{
    TKyrVexGanttTask* task = InsertItem(index, std::make_unique<TKyrVexGanttTask>(this));
    if (FOwnerProject)
        FOwnerProject->TaskInserted(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTasks::Add()
{
    TKyrVexGanttTask* task = AppendTask();
    DoTaskAdded(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTasks::Insert(int index)
{
    return CreateTask(index);
}

TKyrVexGanttTask* TKyrVexGanttTasks::InsertTask(int index, const QString& name, const QString& description,
                                                TDateTime startDate, double durationValue,
                                                TKyrVexGanttDurationType durationType, int progress,
                                                TKyrVexGanttTaskState* state)
{
    TKyrVexGanttTask* task = CreateTask(index);
    task->SetFieldsDirectly(name, description, durationValue, durationType, progress, state);
    task->FPlannedStart = startDate;
    return task;
}

bool TKyrVexGanttTasks::Delete(int index)
{
    if (FOwnerProject)
        return FOwnerProject->DeleteFromList(*this, index);
    TKyrVexGanttTask* task = Items(index);
    if (!task)
        return false;
    std::vector<TKyrVexGanttTask*> subtree{task};
    KyrVexForEachTask(task->SubTasks(), [&subtree](TKyrVexGanttTask* t) { subtree.push_back(t); });
    TKyrVexGanttTask::UnlinkDependencies(subtree);
    TakeItem(index);
    return true;
}

void TKyrVexGanttTasks::Clear()
{
    if (FOwnerProject) {
        FOwnerProject->ClearList(*this);
        return;
    }
    std::vector<TKyrVexGanttTask*> tasks;
    KyrVexForEachTask(*this, [&tasks](TKyrVexGanttTask* t) { tasks.push_back(t); });
    TKyrVexGanttTask::UnlinkDependencies(tasks);
    TakeAll();
}

void TKyrVexGanttTasks::SetItems(int index, const TKyrVexGanttTask& source)
{
    if (TKyrVexGanttTask* task = Items(index))
        task->Assign(source);
}

void TKyrVexGanttTasks::DoTaskChanged(TKyrVexGanttTask* task)
{
    if (FOwnerTask)
        FOwnerTask->DoSubTaskChanged(this, task);
    else if (FOwnerProject)
        FOwnerProject->HandleTaskChanged(this, task);
}

void TKyrVexGanttTasks::DoTaskAdded(TKyrVexGanttTask* task)
{
    if (FOwnerTask)
        FOwnerTask->DoSubTaskAdded(this, task);
    else if (FOwnerProject)
        FOwnerProject->HandleTaskAdded(this, task);
}

void TKyrVexGanttTasks::DoTaskDelete(TKyrVexGanttTask* task)
{
    if (FOwnerTask)
        FOwnerTask->DoSubTaskDelete(this, task);
    else if (FOwnerProject)
        FOwnerProject->HandleTaskDelete(this, task);
}

void TKyrVexGanttTasks::DoTasksAppearanceChanged()
{
    if (FOwnerTask)
        FOwnerTask->AppearanceChanged();
    else if (FOwnerProject)
        FOwnerProject->HandleTasksAppearanceChanged();
}

// ---------------------------------------------------------------------------------------
// Task: life and copying

TKyrVexGanttTask::TKyrVexGanttTask(TKyrVexGanttTasks* collection)
    : FCollection(collection)
    , FParentTask(collection ? collection->OwnerTask() : nullptr)
    , FOwnerProject(collection ? collection->OwnerProject() : nullptr)
    , FTaskDependencies(this)
    , FSubTasks(this)
    , FPlannedDuration(this)
    , FTaskAppearance(this)
{
    FPlannedDuration.SetDurationSilently(gdtWorkDays, 1);
    if (FParentTask)
        FTaskAppearance.CopyFrom(FParentTask->FTaskAppearance);
}

TKyrVexGanttTask::~TKyrVexGanttTask()
{
    if (!FLinksDropped)
        DropLinksOfSubTree();
}

void TKyrVexGanttTask::DropLinksOfSubTree()
{
    // Undone while every partner is still alive: a partner destroyed earlier has already
    // undone its side. Tasks below this one skip the walk when they go.
    std::vector<TKyrVexGanttTask*> tasks{this};
    KyrVexForEachTask(FSubTasks, [&tasks](TKyrVexGanttTask* task) { tasks.push_back(task); });
    for (TKyrVexGanttTask* task : tasks)
        task->FLinksDropped = true;
    for (TKyrVexGanttTask* task : tasks) {
        for (TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies) {
            TKyrVexGanttTask* target = dependency->FDependsOnTask;
            if (target && !target->FLinksDropped)
                target->RemoveSuccessor(dependency);
            dependency->FDependsOnTask = nullptr;
            dependency->FSuccessorSlot = -1;
        }
        for (TKyrVexGanttTaskDependency* dependency : task->FSuccessors) {
            // A dependency that lives on keeps the text of the task it pointed at.
            const TKyrVexGanttTask* owner = dependency->OwnerTask();
            if (!owner || !owner->FLinksDropped)
                dependency->FDependsOnWBS = task->WBS();
            dependency->FDependsOnTask = nullptr;
            dependency->FSuccessorSlot = -1;
        }
        task->FSuccessors.clear();
    }
}

void TKyrVexGanttTask::UnlinkDependencies(const std::vector<TKyrVexGanttTask*>& tasks)
{
    for (TKyrVexGanttTask* task : tasks) {
        for (TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies)
            dependency->LinkTarget(nullptr);
    }
    // What still points into the set comes from outside it: those dependencies go.
    for (TKyrVexGanttTask* task : tasks) {
        while (!task->FSuccessors.empty()) {
            TKyrVexGanttTaskDependency* dependency = task->FSuccessors.back();
            dependency->Collection()->Delete(dependency->Index());
        }
    }
}

namespace {

struct PendingTarget
{
    TKyrVexGanttTaskDependency* copy;
    const TKyrVexGanttTask* sourceTarget;
};

} // namespace

void TKyrVexGanttTask::CopyTrees(const std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>>& roots)
{
    QHash<const TKyrVexGanttTask*, TKyrVexGanttTask*> copies;
    std::vector<PendingTarget> targets;
    // Explicit stack: (source, destination) pairs still to copy.
    std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> work(roots.rbegin(), roots.rend());
    while (!work.empty()) {
        const auto [source, copy] = work.back();
        work.pop_back();
        copies.insert(source, copy);
        copy->StoreName(source->FName);
        copy->FProgress = source->FProgress;
        copy->FPlannedStart = source->FPlannedStart;
        copy->FPlannedDuration.SetDurationSilently(source->FPlannedDuration.DurationType(),
                                                   source->FPlannedDuration.Value());
        copy->FTaskAppearance.Assign(source->FTaskAppearance);
        copy->FCost = source->Cost();
        // A state of another project's list is not kept: the copy resolves by name and level.
        TKyrVexGanttTaskState* state = source->TaskState();
        copy->FTaskState = source->FOwnerProject == copy->FOwnerProject ? state : nullptr;
        copy->FTaskStatePriorityLevel = source->FTaskStatePriorityLevel;
        copy->FTaskStateName = source->FTaskStateName;
        copy->FDescription = source->FDescription;

        copy->FTaskDependencies.Clear();
        for (const TKyrVexGanttTaskDependency* dependency : source->FTaskDependencies) {
            TKyrVexGanttTaskDependency* dependencyCopy = copy->FTaskDependencies.Add();
            dependencyCopy->FDependencyType = dependency->FDependencyType;
            dependencyCopy->FDelay.Assign(dependency->FDelay);
            dependencyCopy->FDependsOnWBS = dependency->DependsOnWBS();
            targets.push_back({dependencyCopy, dependency->FDependsOnTask});
        }

        copy->FSubTasks.Clear();
        std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> children;
        for (const TKyrVexGanttTask* child : source->FSubTasks)
            children.emplace_back(child, copy->FSubTasks.AppendTask());
        work.insert(work.end(), children.rbegin(), children.rend());
    }
    // A predecessor copied along points at its copy; one outside the copy keeps only its text.
    for (const PendingTarget& pending : targets) {
        TKyrVexGanttTask* target = copies.value(pending.sourceTarget, nullptr);
        if (pending.copy->IsAcceptableTarget(target))
            pending.copy->LinkTarget(target);
    }
}

bool TKyrVexGanttTask::IsInSubtreeOf(const TKyrVexGanttTask* ancestor) const
{
    for (const TKyrVexGanttTask* task = this; task; task = task->FParentTask) {
        if (task == ancestor)
            return true;
    }
    return false;
}

void TKyrVexGanttTask::Assign(const TKyrVexGanttTask& source)
{
    if (&source == this)
        return;
    TKyrVexGanttProjectUpdate update(FOwnerProject);
    if (IsInSubtreeOf(&source) || source.IsInSubtreeOf(this)) {
        // Source and destination overlap: copy from a detached snapshot.
        TKyrVexGanttTasks snapshot(static_cast<TKyrVexGanttProject*>(nullptr));
        CopyTrees({{&source, snapshot.AppendTask()}});
        CopyTrees({{snapshot.First(), this}});
        snapshot.Clear();
    } else {
        CopyTrees({{&source, this}});
    }
    if (FOwnerProject)
        FOwnerProject->Changed();
}

void TKyrVexGanttTask::StoreName(const QString& value)
{
    if (value == FName)
        return;
    const QString old = std::exchange(FName, value);
    if (FOwnerProject)
        FOwnerProject->TaskNameChanged(this, old);
}

// ---------------------------------------------------------------------------------------
// Task: update brackets, counting, identity

void TKyrVexGanttTask::BeginUpdate()
{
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
    KyrVexForEachTask(FSubTasks, [&count](TKyrVexGanttTask*) { ++count; });
    return count;
}

QString TKyrVexGanttTask::WBS() const
{
    QVarLengthArray<int, 16> positions;
    for (const TKyrVexGanttTask* task = this; task; task = task->FParentTask)
        positions.append(task->Index() + 1);
    QVarLengthArray<char16_t, 64> text;
    for (qsizetype i = positions.size() - 1; i >= 0; --i) {
        if (!text.isEmpty())
            text.append(u'.');
        char16_t digits[12];
        int length = 0;
        unsigned value = unsigned(std::max(positions[i], 0));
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
    if (now >= end)
        return 0;
    return FOwnerProject->WorkTime().GetWorkTimeDifference(now, end);
}

double TKyrVexGanttTask::Cost() const
{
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
    mark(this);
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
    if (value == FPlannedStart)
        return;
    FPlannedStart = value;
    if (FTaskDependencies.Count() == 0)
        GuardedTimeChanged();
    else if (FOwnerProject)
        FOwnerProject->ScheduleSeed(this); // kept until the next recalculation re-derives it
}

void TKyrVexGanttTask::SetPlannedDuration(const TKyrVexGanttDuration& value)
{
    if (value.Value() == FPlannedDuration.Value() && value.DurationType() == FPlannedDuration.DurationType())
        return;
    FPlannedDuration.Assign(value);
    TimeChanged();
}

void TKyrVexGanttTask::SetProgress(int value)
{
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
    FTaskDependencies.Assign(value);
    DependenciesChanged();
}

void TKyrVexGanttTask::SetSubTasks(const TKyrVexGanttTasks& value)
{
    if (&value == &FSubTasks)
        return;
    TKyrVexGanttProjectUpdate update(FOwnerProject);
    // Copy through a detached snapshot: the source may lie inside this task's own sub-tree.
    TKyrVexGanttTasks snapshot(static_cast<TKyrVexGanttProject*>(nullptr));
    std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> toSnapshot;
    for (const TKyrVexGanttTask* task : value)
        toSnapshot.emplace_back(task, snapshot.AppendTask());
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
    if (FTaskState || !FOwnerProject)
        return FTaskState;
    const TKyrVexGanttTaskStates& states = FOwnerProject->States();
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
    if (FOwnerProject)
        FTaskState = FOwnerProject->States().GetStateByName(value);
    FTaskStateName = value;
}

TKyrVexGanttTaskState* TKyrVexGanttTask::SetTaskStateByName(const QString& stateName)
{
    if (!FOwnerProject)
        return nullptr;
    FTaskState = FOwnerProject->States().GetStateByName(stateName);
    return FTaskState;
}

// ---------------------------------------------------------------------------------------
// Task: notification protocol

void TKyrVexGanttTask::NotifyChanged()
{
    if (FCollection)
        FCollection->DoTaskChanged(this);
}

void TKyrVexGanttTask::NotifySubTaskChanged(TKyrVexGanttTask* task)
{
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
    if (!FOwnerProject || FOwnerProject->IsLoading())
        return;
    if (FOwnerProject->PostponeWhileUpdating())
        return;
    ResetSchedule();
    // The report reaches the project, which re-evaluates this task and what depends on it.
    FOwnerProject->ScheduleSeed(this);
    NotifyChanged();
}

void TKyrVexGanttTask::GuardedTimeChanged()
{
    if (FTimeUpdating)
        return;
    FTimeUpdating = true;
    TimeChanged();
    FTimeUpdating = false;
}

void TKyrVexGanttTask::DependenciesChanged()
{
    TimeChanged();
}

void TKyrVexGanttTask::DurationChanged()
{
    GuardedTimeChanged();
}

void TKyrVexGanttTask::DoInternalTaskDependencyChanged(TKyrVexGanttTaskDependencies*, TKyrVexGanttTaskDependency*)
{
    // The recalculation that this report triggers re-derives the start from the dependencies.
    GuardedTimeChanged();
}

// ---------------------------------------------------------------------------------------
// Task: schedule caches

void TKyrVexGanttTask::ResetSchedule()
{
    if (FLocked)
        return;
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
    cache = std::isfinite(value) && value >= 0 ? value : -1;
    // Marked so that any next recalculation, full or not, decides whether the value stays.
    if (FOwnerProject)
        FOwnerProject->ScheduleSeed(this);
}

bool TKyrVexGanttTask::HasCachedSchedule() const
{
    if (FTempSchedStart < 0 || FTempSchedEnd < 0)
        return false;
    return FTempSchedStart > 0 ? FTempSchedEnd >= FTempSchedStart : FTempSchedEnd == 0;
}

void TKyrVexGanttTask::CalculateTask(bool)
{
    if (!FOwnerProject || FOwnerProject->IsLoading() || FOwnerProject->IsDestroying())
        return;
    if (FOwnerProject->PostponeWhileUpdating())
        return;
    FOwnerProject->ScheduleSeed(this);
    KyrVexForEachTask(FSubTasks, [this](TKyrVexGanttTask* task) { FOwnerProject->ScheduleSeed(task); });
    FOwnerProject->RecalculateSeeds(nullptr);
}

void TKyrVexGanttTask::AddSuccessor(TKyrVexGanttTaskDependency* dependency)
{
    dependency->FSuccessorSlot = int(FSuccessors.size());
    FSuccessors.push_back(dependency);
}

void TKyrVexGanttTask::RemoveSuccessor(TKyrVexGanttTaskDependency* dependency)
{
    const int slot = dependency->FSuccessorSlot;
    if (slot < 0 || slot >= int(FSuccessors.size()) || FSuccessors[std::size_t(slot)] != dependency)
        return;
    FSuccessors[std::size_t(slot)] = FSuccessors.back();
    FSuccessors[std::size_t(slot)]->FSuccessorSlot = slot;
    FSuccessors.pop_back();
    dependency->FSuccessorSlot = -1;
}

// ---------------------------------------------------------------------------------------
// Task: adding tasks

void TKyrVexGanttTask::SetFieldsDirectly(const QString& name, const QString& description, double durationValue,
                                         TKyrVexGanttDurationType durationType, int progress,
                                         TKyrVexGanttTaskState* state)
{
    StoreName(name);
    FDescription = description;
    FPlannedDuration.SetDurationSilently(durationType, durationValue);
    FProgress = std::clamp(progress, 0, 100);
    FTaskState = state;
    if (state) {
        FTaskStatePriorityLevel = state->PriorityLevel();
        FTaskStateName = state->Name();
    }
}

TKyrVexGanttTask* TKyrVexGanttTask::AddSubTask(const QString& name, const QString& description,
                                               TDateTime startDate, double durationValue,
                                               TKyrVexGanttDurationType durationType, int progress,
                                               TKyrVexGanttTaskState* state)
{
    TKyrVexGanttTask* task = FSubTasks.AppendTask();
    task->SetFieldsDirectly(name, description, durationValue, durationType, progress, state);
    task->FPlannedStart = startDate;
    // Announced with its dates computed, so that whoever shows it shows them.
    CalculateTask(false);
    NotifySubTaskAdded(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTask::AddSubEventMarker(const QString& name, const QString& description,
                                                      TDateTime startDate, TKyrVexGanttTaskState* state)
{
    TKyrVexGanttTask* task = FSubTasks.AppendTask();
    task->SetFieldsDirectly(name, description, 1, gdtSeconds, 0, state);
    task->FIsEventMarker = true;
    task->FPlannedStart = startDate;
    // Announced with its dates computed, so that whoever shows it shows them.
    CalculateTask(false);
    NotifySubTaskAdded(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTask::CreateNextTask(NextPlacement placement, const QString& name,
                                                   const QString& description, double durationValue,
                                                   TKyrVexGanttDurationType durationType, int progress,
                                                   TKyrVexGanttTaskState* state, bool eventMarker)
{
    if ((!FParentTask && !FOwnerProject) || !FCollection)
        return nullptr;
    TKyrVexGanttTask* task = FCollection->AppendTask();
    // Written directly: a setter would report a change of a task not announced yet.
    task->FIsEventMarker = eventMarker;
    task->SetFieldsDirectly(name, description, durationValue, durationType, progress, state);
    switch (placement) {
    case NextPlacement::AfterEnd:
        task->FPlannedStart = ScheduledEnd();
        break;
    case NextPlacement::SameStart:
        task->FPlannedStart = ScheduledStart();
        break;
    case NextPlacement::BeforeStart:
    case NextPlacement::SameEnd: {
        // The start from which the new task's work ends at this task's start or end. With
        // nothing to end at (no project, no date) the new task has no planned start.
        const TDateTime end = placement == NextPlacement::BeforeStart ? ScheduledStart() : ScheduledEnd();
        task->FPlannedStart = FOwnerProject && end > 0
                                  ? FOwnerProject->WorkTime().GetActualStartDateTimeByEnd(end, task->FPlannedDuration)
                                  : 0;
        break;
    }
    }
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNext(NextPlacement placement, const QString& name,
                                            const QString& description, double durationValue,
                                            TKyrVexGanttDurationType durationType, int progress,
                                            TKyrVexGanttTaskState* state, bool eventMarker)
{
    TKyrVexGanttTask* task =
        CreateNextTask(placement, name, description, durationValue, durationType, progress, state, eventMarker);
    CalculateTask(false);
    // Announced once, with its fields set.
    if (task)
        NotifySubTaskAdded(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTask::AddDependent(const QString& name, const QString& description,
                                                 TKyrVexGanttTaskDependencyType dependencyType,
                                                 double durationValue, TKyrVexGanttDurationType durationType,
                                                 double delayValue, TKyrVexGanttDurationType delayType,
                                                 int progress, TKyrVexGanttTaskState* state, bool eventMarker)
{
    TKyrVexGanttTask* task = CreateNextTask(NextPlacement::AfterEnd, name, description, durationValue,
                                            durationType, progress, state, eventMarker);
    if (task) {
        TKyrVexGanttTaskDependency* dependency = task->FTaskDependencies.Add();
        dependency->FDependsOnWBS = WBS();
        dependency->LinkTarget(this);
        dependency->FDependencyType = dependencyType;
        dependency->FDelay.SetDurationSilently(delayType, delayValue);
        task->CalculateTask(false);
    }
    CalculateTask(false);
    // Announced once, after its dependency exists.
    if (task)
        NotifySubTaskAdded(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextTask(const QString& name, const QString& description,
                                                double durationValue, TKyrVexGanttDurationType durationType,
                                                int progress, TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::AfterEnd, name, description, durationValue, durationType, progress, state, false);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextTaskPrevious(const QString& name, const QString& description,
                                                        double durationValue, TKyrVexGanttDurationType durationType,
                                                        int progress, TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::BeforeStart, name, description, durationValue, durationType, progress, state,
                   false);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextTaskSameEndDate(const QString& name, const QString& description,
                                                           double durationValue,
                                                           TKyrVexGanttDurationType durationType, int progress,
                                                           TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::SameEnd, name, description, durationValue, durationType, progress, state, false);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextTaskSameStartDate(const QString& name, const QString& description,
                                                             double durationValue,
                                                             TKyrVexGanttDurationType durationType, int progress,
                                                             TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::SameStart, name, description, durationValue, durationType, progress, state,
                   false);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddDependentTask(const QString& name, const QString& description,
                                                     TKyrVexGanttTaskDependencyType dependencyType,
                                                     double durationValue, TKyrVexGanttDurationType durationType,
                                                     double delayValue, TKyrVexGanttDurationType delayType,
                                                     int progress, TKyrVexGanttTaskState* state)
{
    return AddDependent(name, description, dependencyType, durationValue, durationType, delayValue, delayType,
                        progress, state, false);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextEventMarker(const QString& name, const QString& description,
                                                       TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::AfterEnd, name, description, 1, gdtSeconds, 0, state, true);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextEventMarkerPrevious(const QString& name, const QString& description,
                                                               TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::BeforeStart, name, description, 1, gdtSeconds, 0, state, true);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextEventMarkerSameEndDate(const QString& name, const QString& description,
                                                                  TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::SameEnd, name, description, 1, gdtSeconds, 0, state, true);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddNextEventMarkerSameStartDate(const QString& name,
                                                                    const QString& description,
                                                                    TKyrVexGanttTaskState* state)
{
    return AddNext(NextPlacement::SameStart, name, description, 1, gdtSeconds, 0, state, true);
}

TKyrVexGanttTask* TKyrVexGanttTask::AddDependentEventMarker(const QString& name, const QString& description,
                                                            TKyrVexGanttTaskDependencyType dependencyType,
                                                            double delayValue, TKyrVexGanttDurationType delayType,
                                                            TKyrVexGanttTaskState* state)
{
    return AddDependent(name, description, dependencyType, 1, gdtSeconds, delayValue, delayType, 0, state, true);
}

void TKyrVexGanttTask::MoveTaskTime(TDateTime timeDifference)
{
    if (FSubTasks.Count() == 0) {
        SetPlannedStart(FPlannedStart + timeDifference);
        return;
    }
    TKyrVexGanttProjectUpdate update(FOwnerProject);
    std::vector<TKyrVexGanttTask*> leaves;
    KyrVexForEachTask(FSubTasks, [&leaves](TKyrVexGanttTask* task) {
        if (task->FSubTasks.Count() == 0)
            leaves.push_back(task);
    });
    for (TKyrVexGanttTask* task : leaves)
        task->SetPlannedStart(task->FPlannedStart + timeDifference);
}
