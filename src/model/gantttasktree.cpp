// The shape of the task tree: the task lists, tasks added beside or below a task,
// subtrees copied, and the links a task drops when it leaves the tree.
#include "model/gantttask.h"

#include "model/ganttproject.h"

#include <QHash>
#include <QSet>

#include <algorithm>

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

// Puts the new task into the list at index and tells the project with TaskInserted, but does not
// announce it through DoTaskAdded; Add, InsertNewTask and the other callers decide whether and
// when that happens.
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

// Unlike Add, the task is only created and registered with the project: no DoTaskAdded report
// follows, so a caller that wants observers told must report it itself.
TKyrVexGanttTask* TKyrVexGanttTasks::Insert(int index)
{
    return CreateTask(index);
}

// Fields are written with SetFieldsDirectly, so no change report fires for a task nobody has been
// told about yet. The planned start is capped at TKyrVexDateTime::LastMoment, so a later date is
// stored as LastMoment.
TKyrVexGanttTask* TKyrVexGanttTasks::InsertTask(int index, const QString& name, const QString& description,
                                                TDateTime startDate, double durationValue,
                                                TKyrVexGanttDurationType durationType, int progress,
                                                TKyrVexGanttTaskState* state)
{
    TKyrVexGanttTask* task = CreateTask(index);
    task->SetFieldsDirectly(name, description, durationValue, durationType, progress, state);
    task->FPlannedStart = std::min(startDate, TKyrVexDateTime::LastMoment);
    return task;
}

// A list inside a project hands the deletion to the project. A list with no project gathers the
// task and every task below it and unlinks their dependencies while all of them still exist. Only
// then does it take the task out of the list. It returns false when Items gives no task for index.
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

// Same split as Delete: the project clears a list it owns, and a detached list unlinks every task
// it holds, descendants included, before dropping them all.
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

// Copies source into the task already at index. When Items gives no task there, nothing happens
// and nothing is added.
void TKyrVexGanttTasks::SetItems(int index, const TKyrVexGanttTask& source)
{
    if (TKyrVexGanttTask* task = Items(index))
        task->Assign(source);
}

// The project update spans the insert, the state lookup and the announcement, so observers see one
// completed change. The new task has no description, zero progress and no explicit state.
TKyrVexGanttTask* TKyrVexGanttTasks::InsertNewTask(int index, const QString& name, TDateTime startDate,
                                                   double durationValue, TKyrVexGanttDurationType durationType)
{
    const TKyrVexGanttProjectUpdate update(FOwnerProject);
    TKyrVexGanttTask* task = InsertTask(index, name, QString(), startDate, durationValue, durationType, 0, nullptr);
    // The default state's name now, rather than by whichever reader comes first: an undo
    // entry taken before a save would otherwise see the task changed.
    task->TaskState();
    // Announced last, after the state name is fixed, so observers see the final fields.
    DoTaskAdded(task);
    return task;
}

// Reports go to the parent task when the list has one, else to the project. A list with neither,
// such as the snapshot in Assign, drops them. DoTaskAdded, DoTaskDelete and
// DoTasksAppearanceChanged below route the same way.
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
// Task: links and copying

void TKyrVexGanttTask::DropLinksOfSubTree()
{
    // Undone while every partner is still alive: a partner destroyed earlier has already
    // undone its side. Tasks below this one skip the walk when they go.
    std::vector<TKyrVexGanttTask*> tasks{this};
    // Collects this task and all its descendants as one set of tasks that are dropping their links
    // together.
    KyrVexForEachTask(FSubTasks, [&tasks](TKyrVexGanttTask* task) { tasks.push_back(task); });
    // Every flag is set before any link is touched, so the loops below can tell a partner inside
    // the set from one outside it.
    for (TKyrVexGanttTask* task : tasks)
        task->FLinksDropped = true;
    for (TKyrVexGanttTask* task : tasks) {
        for (TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies) {
            TKyrVexGanttTask* target = dependency->FDependsOnTask;
            // Only a predecessor outside the set has its successor list edited. A flagged one
            // clears its whole list at the end of its own pass.
            if (target && !target->FLinksDropped)
                target->RemoveSuccessor(dependency);
            // The slot of -1 goes with the cleared pointer, so the dependency no longer claims a
            // place in any successor list.
            dependency->FDependsOnTask = nullptr;
            dependency->FSuccessorSlot = -1;
        }
        for (TKyrVexGanttTaskDependency* dependency : task->FSuccessors) {
            // A dependency that lives on keeps the text of the task it pointed at.
            const TKyrVexGanttTask* owner = dependency->OwnerTask();
            // Example: A is dropped with its child B, and C, outside A, depends on B. C's
            // dependency gets B's WBS as its text and loses the pointer. A dependency owned inside
            // the set is not given the text.
            if (!owner || !owner->FLinksDropped)
                dependency->FDependsOnWBS = task->WBS();
            dependency->FDependsOnTask = nullptr;
            dependency->FSuccessorSlot = -1;
        }
        // Every dependency that pointed here has just been cut loose, so the list is emptied in
        // one step.
        task->FSuccessors.clear();
    }
}

// Each dependency owned by a task in the set first drops its target, so none of them is still
// counted as a successor.
void TKyrVexGanttTask::UnlinkDependencies(const std::vector<TKyrVexGanttTask*>& tasks)
{
    for (TKyrVexGanttTask* task : tasks) {
        for (TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies)
            dependency->LinkTarget(nullptr);
    }
    // What still points into the set comes from outside it: those dependencies go.
    for (TKyrVexGanttTask* task : tasks) {
        // Each pass deletes the last successor's dependency through its owning collection. The
        // loop expects that deletion to take the entry off FSuccessors, and it stops once the list
        // is empty.
        while (!task->FSuccessors.empty()) {
            TKyrVexGanttTaskDependency* dependency = task->FSuccessors.back();
            dependency->Collection()->Delete(dependency->Index());
        }
    }
}

namespace {

// Pairs a copied dependency with the source task its original pointed at. The target is resolved
// only after the whole copy exists, because it may be copied later in the walk.
struct PendingTarget
{
    TKyrVexGanttTaskDependency* copy;
    const TKyrVexGanttTask* sourceTarget;
};

} // namespace

// Copies each (source, destination) root pair depth-first with an explicit stack. The roots go in
// reversed, so the first root is popped first. Example: roots [(A,A'),(X,X')] give the stack
// [(X,X'),(A,A')], and A is copied before X. The map from each source to its copy lets dependency
// targets be redirected at the end.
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
        // Fields are written directly rather than through setters, so copying does not fire a
        // change report for each field.
        copy->StoreName(source->FName);
        copy->FProgress = source->FProgress;
        copy->FPlannedStart = source->FPlannedStart;
        copy->FPlannedDuration.SetDurationSilently(source->FPlannedDuration.DurationType(),
                                                   source->FPlannedDuration.Value());
        copy->FTaskAppearance.Assign(source->FTaskAppearance);
        copy->FCost = source->Cost();
        // A state of another project's list is not kept: the copy resolves by name and level.
        TKyrVexGanttTaskState* state = source->TaskState();
        // Within one project the state object is shared. Across projects, or into the detached
        // snapshot in Assign, the pointer is left null and only the name and level travel with the
        // copy.
        copy->FTaskState = source->FOwnerProject == copy->FOwnerProject ? state : nullptr;
        copy->FTaskStatePriorityLevel = source->FTaskStatePriorityLevel;
        copy->FTaskStateName = source->FTaskStateName;
        copy->FDescription = source->FDescription;

        // Existing dependencies and subtasks of the destination are discarded, so the copy matches
        // the source instead of merging with it.
        copy->FTaskDependencies.Clear();
        for (const TKyrVexGanttTaskDependency* dependency : source->FTaskDependencies) {
            TKyrVexGanttTaskDependency* dependencyCopy = copy->FTaskDependencies.Add();
            dependencyCopy->FDependencyType = dependency->FDependencyType;
            dependencyCopy->FDelay.Assign(dependency->FDelay);
            dependencyCopy->FDependsOnWBS = dependency->DependsOnWBS();
            // The source target may be null or may lie outside the copied trees. Both cases come
            // back as null from the map in the final pass.
            targets.push_back({dependencyCopy, dependency->FDependsOnTask});
        }

        copy->FSubTasks.Clear();
        std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> children;
        // Empty destination children are created now and filled when their pairs are popped from
        // the stack.
        for (const TKyrVexGanttTask* child : source->FSubTasks)
            children.emplace_back(child, copy->FSubTasks.AppendTask());
        // Pushed in reverse, so children are copied in their source order.
        work.insert(work.end(), children.rbegin(), children.rend());
    }
    // A predecessor copied along points at its copy; one outside the copy keeps only its text.
    for (const PendingTarget& pending : targets) {
        // value returns nullptr for a source target that was not copied, or for a null one.
        // IsAcceptableTarget then decides whether a link is made.
        TKyrVexGanttTask* target = copies.value(pending.sourceTarget, nullptr);
        if (pending.copy->IsAcceptableTarget(target))
            pending.copy->LinkTarget(target);
    }
}

// An empty string means the move under parent (null for the top level) is allowed; otherwise the
// string is the reason it is refused. Checks run in this order: parent inside this subtree (parent
// == this included), parent in another project, a direct dependency between a future ancestor and
// the moving subtree, and an indirect path from the subtree's dates to a newly gained ancestor.
QString TKyrVexGanttTask::MoveRefusal(const TKyrVexGanttTask* parent) const
{
    if (parent && parent->IsInSubtreeOf(this))
        return QStringLiteral("'%1' cannot go below itself.").arg(FName);
    if (parent && parent->FOwnerProject != FOwnerProject)
        return QStringLiteral("'%1' cannot go below a task of another plan.").arg(FName);
    // Only the new ancestors' own links can join the sub-tree to an ancestor.
    const auto linked = [](const TKyrVexGanttTask& task, const TKyrVexGanttTask& ancestor) {
        return QStringLiteral("'%1' cannot go below '%2': a dependency links them.").arg(task.FName, ancestor.FName);
    };
    // Walks every ancestor the task would have, from parent up to the root, checking that
    // ancestor's own predecessors and successors against the moving subtree.
    for (const TKyrVexGanttTask* ancestor = parent; ancestor; ancestor = ancestor->FParentTask) {
        for (const TKyrVexGanttTaskDependency* dependency : ancestor->FTaskDependencies)
            if (const TKyrVexGanttTask* target = dependency->DependsOnTask(); target && target->IsInSubtreeOf(this))
                return linked(*target, *ancestor);
        for (const TKyrVexGanttTaskDependency* dependency : ancestor->FSuccessors)
            if (const TKyrVexGanttTask* owner = dependency->OwnerTask(); owner && owner->IsInSubtreeOf(this))
                return linked(*owner, *ancestor);
    }
    // A new ancestor's span takes in the sub-tree's dates: those must not already be made
    // of that ancestor's (through links and spans), or the scheduler would cut a link.
    std::vector<const TKyrVexGanttTask*> newAncestors;
    // Stops at the first ancestor that is already above this task, so only ancestors the move
    // would add are collected. A move to the top level, or to where this task already sits, gains
    // none and passes.
    for (const TKyrVexGanttTask* ancestor = parent; ancestor && !IsInSubtreeOf(ancestor); ancestor = ancestor->FParentTask)
        newAncestors.push_back(ancestor);
    if (newAncestors.empty())
        return {};
    // Depth-first walk over what the subtree's dates are built from: each task's predecessors and
    // its subtasks. seen keeps a task from being visited twice, so cycles end. Example: T depends
    // on R and R depends on P. Moving T below P reaches P through R, and the move is refused.
    QSet<const TKyrVexGanttTask*> seen{this};
    std::vector<const TKyrVexGanttTask*> stack{this};
    while (!stack.empty()) {
        const TKyrVexGanttTask* task = stack.back();
        stack.pop_back();
        if (const auto found = std::ranges::find(newAncestors, task); found != newAncestors.end())
            return QStringLiteral("'%1' cannot go below '%2': its dates depend on it through dependencies.")
                .arg(FName, (*found)->FName);
        const auto visit = [&seen, &stack](const TKyrVexGanttTask* next) {
            if (next && !seen.contains(next)) {
                seen.insert(next);
                stack.push_back(next);
            }
        };
        for (const TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies)
            visit(dependency->DependsOnTask());
        for (const TKyrVexGanttTask* subTask : task->FSubTasks)
            visit(subTask);
    }
    return {};
}

// Returns false for a task with no list or no project, for a refused move, and for a move that
// would not change its place. Otherwise it moves the task and reports.
bool TKyrVexGanttTask::MoveTo(TKyrVexGanttTask* parent, int index)
{
    if (!FCollection || !FOwnerProject || !MoveRefusal(parent).isEmpty())
        return false;
    TKyrVexGanttTasks& into = parent ? parent->FSubTasks : FOwnerProject->Tasks();
    const bool sameList = &into == FCollection;
    // The comparison uses the index clamped to the list's range. Example: in a list of three
    // tasks, the task at index 2 asked to go to 10 clamps to 2 and is left where it is.
    if (sameList && std::clamp(index, 0, into.Count() - 1) == Index())
        return false;
    // The parents' spans and every later WBS change: the end of the update re-plans all
    // and lets a store write the renumbered tasks.
    const TKyrVexGanttProjectUpdate update(FOwnerProject);
    if (sameList) {
        FCollection->MoveItem(Index(), index);
    } else {
        // Taken out with ownership, then the collection and parent pointers are changed before the
        // insert, so the task never refers to a list that no longer holds it. The project stays
        // the same, as MoveRefusal checked.
        std::unique_ptr<TKyrVexGanttTask> self = FCollection->TakeItem(Index());
        FCollection = &into;
        FParentTask = parent;
        into.InsertItem(index, std::move(self));
    }
    // Told in order: the project that a task moved, the project that it changed, then this task's
    // own observers.
    FOwnerProject->TaskMoved();
    FOwnerProject->Changed();
    NotifyChanged();
    return true;
}

// Walks the parent chain starting from this task itself, so a task counts as in its own subtree. A
// null ancestor never matches.
bool TKyrVexGanttTask::IsInSubtreeOf(const TKyrVexGanttTask* ancestor) const
{
    for (const TKyrVexGanttTask* task = this; task; task = task->FParentTask) {
        if (task == ancestor)
            return true;
    }
    return false;
}

// Replaces this task's fields, dependencies and whole subtree with a copy of source. Copying onto
// itself does nothing.
void TKyrVexGanttTask::Assign(const TKyrVexGanttTask& source)
{
    if (&source == this)
        return;
    TKyrVexGanttProjectUpdate update(FOwnerProject);
    // When one task lies inside the other, clearing the destination's subtasks in CopyTrees would
    // destroy tasks the copy is still reading. The source is therefore first copied into a list
    // with no project, which also keeps that copy from reporting anything.
    if (IsInSubtreeOf(&source) || source.IsInSubtreeOf(this)) {
        // Source and destination overlap: copy from a detached snapshot.
        TKyrVexGanttTasks snapshot(static_cast<TKyrVexGanttProject*>(nullptr));
        CopyTrees({{&source, snapshot.AppendTask()}});
        CopyTrees({{snapshot.First(), this}});
        // The snapshot's tasks drop their links here, before the list goes out of scope.
        snapshot.Clear();
    } else {
        CopyTrees({{&source, this}});
    }
    if (FOwnerProject)
        FOwnerProject->Changed();
}

// ---------------------------------------------------------------------------------------
// Task: adding tasks

void TKyrVexGanttTask::SetFieldsDirectly(const QString& name, const QString& description, double durationValue,
                                         TKyrVexGanttDurationType durationType, int progress,
                                         TKyrVexGanttTaskState* state)
{
    // Fills fields without any change report. Progress is clamped to 0..100, so 150 is stored as
    // 100 and -5 as 0. A null state leaves the stored state name and level as they were.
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
    // The subtask goes at the end of this task's list, with its start capped at LastMoment as in
    // InsertTask.
    TKyrVexGanttTask* task = FSubTasks.AppendTask();
    task->SetFieldsDirectly(name, description, durationValue, durationType, progress, state);
    task->FPlannedStart = std::min(startDate, TKyrVexDateTime::LastMoment);
    // Announced with its dates computed, so that whoever shows it shows them.
    CalculateTask(false);
    NotifySubTaskAdded(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttTask::AddSubEventMarker(const QString& name, const QString& description,
                                                      TDateTime startDate, TKyrVexGanttTaskState* state)
{
    TKyrVexGanttTask* task = FSubTasks.AppendTask();
    // An event marker is a one-second task with zero progress.
    task->SetFieldsDirectly(name, description, 1, gdtSeconds, 0, state);
    task->FIsEventMarker = true;
    task->FPlannedStart = std::min(startDate, TKyrVexDateTime::LastMoment);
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
    // Appends a sibling: the new task goes into this task's own list. It needs either a parent or
    // a project, and a list. It is neither recalculated nor announced here; AddNext and
    // AddDependent do both.
    if ((!FParentTask && !FOwnerProject) || !FCollection)
        return nullptr;
    TKyrVexGanttTask* task = FCollection->AppendTask();
    // Written directly: a setter would report a change of a task not announced yet.
    task->FIsEventMarker = eventMarker;
    task->SetFieldsDirectly(name, description, durationValue, durationType, progress, state);
    switch (placement) {
    case NextPlacement::AfterEnd:
        // The new task starts at this task's scheduled end (AfterEnd) or scheduled start
        // (SameStart).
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
        // The project's work time counts the new task's duration backwards from the chosen end to
        // find its start.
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
    // This task is recalculated even when no task was created.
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
        // The new task depends on this one. Both the WBS text and the live link are set, so the
        // text is correct even before anything renumbers.
        TKyrVexGanttTaskDependency* dependency = task->FTaskDependencies.Add();
        dependency->FDependsOnWBS = WBS();
        dependency->LinkTarget(this);
        dependency->FDependencyType = dependencyType;
        dependency->FDelay.SetDurationSilently(delayType, delayValue);
        // The new task is calculated first, with its dependency in place, and then this task.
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
    // AddNextTask and the three variants below differ only in where the new sibling starts: after
    // this task's end, so that it ends at this task's start, so that it ends at this task's end,
    // or at the same start.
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
    // The event marker variants pass a one-second duration and zero progress, and mark the new
    // task as an event marker.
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
    // Adds a one-second event marker that depends on this task with the given dependency type and
    // delay.
    return AddDependent(name, description, dependencyType, 1, gdtSeconds, delayValue, delayType, 0, state, true);
}
