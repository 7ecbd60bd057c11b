// Tasks and task lists of the project tree.
//
// Each task owns its sub-task list, its dependency list, its planned duration and its
// appearance. Every edit is reported up the tree, one level at a time, to the project,
// which recalculates and tells the chart. A task knows its index, so its WBS costs
// O(depth) and is never stored.
#pragma once

#include "core/datetime.h"
#include "model/gantttaskdependency.h"
#include "model/ganttduration.h"
#include "model/gantttaskappearance.h"
#include "model/ownedcollection.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <utility>
#include <vector>

class TKyrVexGanttProject;
class TKyrVexGanttTask;
class TKyrVexGanttTaskState;

// The top-level list of a project, or the sub-tasks of a task.
class TKyrVexGanttTasks : public TKyrVexOwnedCollection<TKyrVexGanttTask>
{
public:
    explicit TKyrVexGanttTasks(TKyrVexGanttTask* ownerTask);
    explicit TKyrVexGanttTasks(TKyrVexGanttProject* ownerProject);
    virtual ~TKyrVexGanttTasks();

    TKyrVexGanttProject* OwnerProject() const { return FOwnerProject; }
    TKyrVexGanttTask* OwnerTask() const { return FOwnerTask; }

    // Appends a blank task and announces it.
    TKyrVexGanttTask* Add();
    // Inserts a blank task at index, without announcement.
    TKyrVexGanttTask* Insert(int index);
    // Inserts at index and sets the fields directly, without announcement or recalculation.
    TKyrVexGanttTask* InsertTask(int index, const QString& name, const QString& description, TDateTime startDate,
                                 double durationValue, TKyrVexGanttDurationType durationType, int progress,
                                 TKyrVexGanttTaskState* state);
    // Announces the deletion of the task and of every task below it (children first),
    // then destroys them, inside one project update.
    bool Delete(int index);
    // Destroys every task without per-task announcements.
    void Clear();
    // Copies source into the task at index.
    void SetItems(int index, const TKyrVexGanttTask& source);
    // Inserts a task with these fields at index (clamped) and announces it, inside one
    // project update: the schedule is derived again when it closes.
    TKyrVexGanttTask* InsertNewTask(int index, const QString& name, TDateTime startDate, double durationValue,
                                    TKyrVexGanttDurationType durationType);

protected:
    friend class TKyrVexGanttTask;
    friend class TKyrVexGanttProject;
    friend class TKyrVexGanttSubTreeSnapshot;
    virtual void DoTaskChanged(TKyrVexGanttTask* task);
    virtual void DoTaskAdded(TKyrVexGanttTask* task);
    virtual void DoTaskDelete(TKyrVexGanttTask* task);
    virtual void DoTasksAppearanceChanged();

private:
    // Creates a task at index (clamped) and registers it with the project; no announcement.
    TKyrVexGanttTask* CreateTask(int index);
    TKyrVexGanttTask* AppendTask() { return CreateTask(Count()); }

    TKyrVexGanttProject* FOwnerProject;
    TKyrVexGanttTask* FOwnerTask;
};

class TKyrVexGanttTask : public TKyrVexCollectionItem,
                         private TKyrVexGanttDurationOwner,
                         private TKyrVexGanttTaskAppearanceOwner
{
public:
    explicit TKyrVexGanttTask(TKyrVexGanttTasks* collection);
    ~TKyrVexGanttTask() override;

    // Copies name, progress, planned start, duration, appearance, cost, state, description,
    // dependencies and sub-tasks. Copied dependencies on tasks inside the copied sub-tree
    // point at their copies; others keep their WBS text with no target.
    void Assign(const TKyrVexGanttTask& source);

    void BeginUpdate();
    void EndUpdate();
    // Reports the task as changed, for edits made through setters that report nothing
    // (Locked, the task state, TaskId), so that they reach the project's update path.
    void Changed() { NotifyChanged(); }
    // All descendants, at every depth.
    int CountSubTasks() const;

    // --- adding tasks ---
    TKyrVexGanttTask* AddSubTask(const QString& name, const QString& description, TDateTime startDate,
                                 double durationValue, TKyrVexGanttDurationType durationType, int progress,
                                 TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextTask(const QString& name, const QString& description, double durationValue,
                                  TKyrVexGanttDurationType durationType, int progress, TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextTaskPrevious(const QString& name, const QString& description, double durationValue,
                                          TKyrVexGanttDurationType durationType, int progress,
                                          TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextTaskSameEndDate(const QString& name, const QString& description, double durationValue,
                                             TKyrVexGanttDurationType durationType, int progress,
                                             TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextTaskSameStartDate(const QString& name, const QString& description,
                                               double durationValue, TKyrVexGanttDurationType durationType,
                                               int progress, TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddDependentTask(const QString& name, const QString& description,
                                       TKyrVexGanttTaskDependencyType dependencyType, double durationValue,
                                       TKyrVexGanttDurationType durationType, double delayValue,
                                       TKyrVexGanttDurationType delayType, int progress, TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddSubEventMarker(const QString& name, const QString& description, TDateTime startDate,
                                        TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextEventMarker(const QString& name, const QString& description,
                                         TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextEventMarkerPrevious(const QString& name, const QString& description,
                                                 TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextEventMarkerSameEndDate(const QString& name, const QString& description,
                                                    TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddNextEventMarkerSameStartDate(const QString& name, const QString& description,
                                                      TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* AddDependentEventMarker(const QString& name, const QString& description,
                                              TKyrVexGanttTaskDependencyType dependencyType, double delayValue,
                                              TKyrVexGanttDurationType delayType, TKyrVexGanttTaskState* state);

    // Shifts the planned start; a parent shifts every sub-task that is not locked, inside
    // one project update.
    void MoveTaskTime(TDateTime timeDifference);

    // --- identity and values ---
    // 1-based positions joined by ".", e.g. "3.2"; computed on every read.
    QString WBS() const;
    // Cached scheduled dates; a date not computed yet reads 0 (no date). A task without a
    // scheduled start has no end either.
    TDateTime ScheduledStart() const;
    TDateTime ScheduledEnd() const;
    // Where the planned start and duration end on the calendar (plain length without one).
    TDateTime PlannedEnd() const;
    // A later end recomputes the duration; with no planned start, sets the start so that the
    // duration ends there. An end at or before the planned start changes nothing.
    void SetPlannedEnd(TDateTime value);
    // Working time from the scheduled start to now, and from now to the scheduled end, in
    // days (plain time without a calendar); 0 for a task without dates.
    TDateTime ElapsedTime() const;
    TDateTime RemainingTime() const;
    // The sum over the sub-tasks for a parent, else the task's own cost.
    double Cost() const;
    void SetCost(double value);
    // A parent is locked when every sub-task is; the answer is computed, never stored.
    bool Locked() const;
    // The task's work (or a sub-task's) does not fit before the last moment of the date
    // range: its scheduled dates stop there. Set by the scheduler.
    bool PastTheLastMoment() const { return FPastTheLastMoment; }
    // On a parent: sets every sub-task (recursively), not the parent itself.
    void SetLocked(bool value);

    const QString& Name() const { return FName; }
    void SetName(const QString& value);
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& value);
    TDateTime PlannedStart() const { return FPlannedStart; }
    // A task with dependencies keeps the value without a recalculation.
    // Never later than the last moment of the date range.
    void SetPlannedStart(TDateTime value);
    const TKyrVexGanttDuration& PlannedDuration() const { return FPlannedDuration; }
    TKyrVexGanttDuration& PlannedDuration() { return FPlannedDuration; }
    void SetPlannedDuration(const TKyrVexGanttDuration& value);
    int Progress() const { return FProgress; }
    // Clamped to 0..100; repaints but announces no task change.
    void SetProgress(int value);
    bool IsEventMarker() const { return FIsEventMarker; }
    void SetIsEventMarker(bool value);
    const QString& TaskId() const { return FTaskId; }
    void SetTaskId(const QString& value);
    qintptr Tag() const { return FTag; }
    void SetTag(qintptr value) { FTag = value; }
    const QString& DBKey() const { return FDBKey; }
    void SetDBKey(const QString& value);
    // Handed out by the project when the task joins it, never reused there and not saved:
    // the identity an undo finds the task by again, also after it was deleted and restored.
    quint64 Serial() const { return FSerial; }

    const TKyrVexGanttTaskAppearance& TaskAppearance() const { return FTaskAppearance; }
    TKyrVexGanttTaskAppearance& TaskAppearance() { return FTaskAppearance; }
    void SetTaskAppearance(const TKyrVexGanttTaskAppearance& value);
    const TKyrVexGanttTaskDependencies& TaskDependencies() const { return FTaskDependencies; }
    TKyrVexGanttTaskDependencies& TaskDependencies() { return FTaskDependencies; }
    void SetTaskDependencies(const TKyrVexGanttTaskDependencies& value);
    const TKyrVexGanttTasks& SubTasks() const { return FSubTasks; }
    TKyrVexGanttTasks& SubTasks() { return FSubTasks; }
    void SetSubTasks(const TKyrVexGanttTasks& value);

    // Resolved lazily: by name, else by the cached level, else the project's default level.
    // An unknown stored name is kept; only an empty name is filled from the state found.
    TKyrVexGanttTaskState* TaskState() const;
    void SetTaskState(TKyrVexGanttTaskState* state) { FTaskState = state; }
    const QString& TaskStateName() const { return FTaskStateName; }
    void SetTaskStateName(const QString& value);
    int TaskStatePriorityLevel() const { return FTaskStatePriorityLevel; }
    TKyrVexGanttTaskState* SetTaskStateByName(const QString& stateName);

    TKyrVexGanttTask* ParentTask() const { return FParentTask; }
    TKyrVexGanttProject* OwnerProject() const { return FOwnerProject; }
    TKyrVexGanttTasks* Collection() const { return FCollection; }
    // Moves the task within its list; announces a change when the position changed.
    void SetIndex(int value);
    // Why the task cannot go, with its sub-tree, below parent (nil: the top level): parent
    // is in that sub-tree, or a dependency would join a task of it to one of its new
    // ancestors. Empty when it can.
    QString MoveRefusal(const TKyrVexGanttTask* parent) const;
    // The task is ancestor or below it.
    bool IsInSubtreeOf(const TKyrVexGanttTask* ancestor) const;
    // Moves the task with its sub-tree into parent's sub-tasks (nil: the top level) so that
    // it ends at index there (clamped), inside one project update, and announces the change.
    // The task keeps its serial, key and links. False when refused or when nothing moves.
    bool MoveTo(TKyrVexGanttTask* parent, int index);
    // The task's sub-tree is being deleted and its deletions are being announced.
    bool IsDeleting() const { return FDeleting; }

    // --- schedule ---
    // Recalculates this task, its descendants and what depends on them (unless inside an
    // update, where the project recalculates at the end).
    void CalculateTask(bool forced);
    // Both cached dates back to "not computed", unless the task is locked.
    void ResetSchedule();
    // Put back the cached dates a stored project holds. A locked task keeps them through
    // recalculations when they form a schedule (an end not before its start, no end without
    // a start); on any other task the next recalculation replaces them. A negative or
    // non-finite value means "not computed".
    void RestoreScheduledStart(TDateTime value);
    void RestoreScheduledEnd(TDateTime value);
    // The dependencies of other tasks that point at this one.
    const std::vector<TKyrVexGanttTaskDependency*>& Successors() const { return FSuccessors; }

    // True when a comes before b in display order (a task before its sub-tasks).
    static bool IsDisplayedBefore(const TKyrVexGanttTask* a, const TKyrVexGanttTask* b);

    // Free slots for the application; the model never reads them.
    void* DataPointer = nullptr;
    bool DataBoolean = false;
    QString DataString;
    QObject* DataObject = nullptr;
    qintptr DataInteger = 0;

protected:
    virtual void NotifyChanged();
    virtual void TimeChanged();
    virtual void DependenciesChanged();
    virtual void AppearanceChanged();
    virtual void NotifySubTaskChanged(TKyrVexGanttTask* task);
    virtual void NotifySubTaskAdded(TKyrVexGanttTask* task);
    virtual void NotifySubTaskDeleted(TKyrVexGanttTask* task);
    virtual void DurationChanged();
    virtual void DoSubTaskAdded(TKyrVexGanttTasks* sender, TKyrVexGanttTask* task);
    virtual void DoSubTaskDelete(TKyrVexGanttTasks* sender, TKyrVexGanttTask* task);
    virtual void DoSubTaskChanged(TKyrVexGanttTasks* sender, TKyrVexGanttTask* task);
    virtual void DoInternalTaskDependencyChanged(TKyrVexGanttTaskDependencies* sender,
                                                 TKyrVexGanttTaskDependency* dependency);

private:
    friend class TKyrVexGanttTasks;
    friend class TKyrVexGanttProject;
    friend class TKyrVexGanttTaskDependency;
    friend class TKyrVexGanttTaskDependencies;
    friend class TKyrVexGanttScheduler;
    friend class TKyrVexGanttTaskSnapshot;
    friend class TKyrVexGanttSubTreeSnapshot;

    enum class NextPlacement { AfterEnd, SameStart, BeforeStart, SameEnd };

    const TKyrVexGanttWorkTime* DurationWorkTime() const override;
    void OwnedDurationChanged(TKyrVexGanttDuration& duration) override;
    void OwnedAppearanceChanged(TKyrVexGanttTaskAppearance& appearance) override;
    // Sub-task reports climb unless the project is being read.
    bool PassesReportsUp() const;
    // Runs a time change under the re-entrance guard.
    void GuardedTimeChanged();
    // The next-task family without its announcement.
    TKyrVexGanttTask* CreateNextTask(NextPlacement placement, const QString& name, const QString& description,
                                     double durationValue, TKyrVexGanttDurationType durationType, int progress,
                                     TKyrVexGanttTaskState* state, bool eventMarker);
    TKyrVexGanttTask* AddNext(NextPlacement placement, const QString& name, const QString& description,
                              double durationValue, TKyrVexGanttDurationType durationType, int progress,
                              TKyrVexGanttTaskState* state, bool eventMarker);
    TKyrVexGanttTask* AddDependent(const QString& name, const QString& description,
                                   TKyrVexGanttTaskDependencyType dependencyType, double durationValue,
                                   TKyrVexGanttDurationType durationType, double delayValue,
                                   TKyrVexGanttDurationType delayType, int progress, TKyrVexGanttTaskState* state,
                                   bool eventMarker);
    void SetFieldsDirectly(const QString& name, const QString& description, double durationValue,
                           TKyrVexGanttDurationType durationType, int progress, TKyrVexGanttTaskState* state);
    void StoreName(const QString& value);
    void DropLinksOfSubTree();
    // Copies each source tree into its destination; dependencies between copied tasks
    // are mapped onto the copies.
    static void CopyTrees(const std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>>& roots);
    // Drops every dependency link into and out of the given tasks.
    static void UnlinkDependencies(const std::vector<TKyrVexGanttTask*>& tasks);
    void AddSuccessor(TKyrVexGanttTaskDependency* dependency);
    // Both cached dates are computed and form a schedule a lock may keep.
    bool HasCachedSchedule() const;
    // Stores a restored cache value and marks the task for the next recalculation.
    void RestoreCachedDate(TDateTime& cache, TDateTime value);
    void RemoveSuccessor(TKyrVexGanttTaskDependency* dependency);

    TKyrVexGanttTasks* FCollection;
    int FUpdateCount = 0;
    bool FTimeUpdating = false;
    double FCost = 0;
    QString FName;
    TKyrVexGanttTask* FParentTask;
    TKyrVexGanttProject* FOwnerProject;
    QString FDescription;
    TKyrVexGanttTaskDependencies FTaskDependencies;
    // Scheduler bookkeeping, next to the dependency list that a pass reads with it: the pass
    // (or search) that last visited the task, its inputs not evaluated yet in that pass, its
    // display position in a full pass, and whether a lock froze its dates at its last
    // evaluation.
    quint32 FPassMark = 0;
    int FPassInputs = 0;
    int FPassIndex = 0;
    bool FScheduleFrozen = false;
    bool FPastTheLastMoment = false;
    TKyrVexGanttTasks FSubTasks;
    TKyrVexGanttDuration FPlannedDuration;
    TDateTime FPlannedStart = 0;
    TDateTime FTempSchedStart = -1;
    TDateTime FTempSchedEnd = -1;
    bool FLocked = false;
    TKyrVexGanttTaskAppearance FTaskAppearance;
    int FProgress = 0;
    bool FIsEventMarker = false;
    mutable TKyrVexGanttTaskState* FTaskState = nullptr;
    mutable QString FTaskStateName;
    mutable int FTaskStatePriorityLevel = 0;
    QString FTaskId;
    qintptr FTag = 0;
    QString FDBKey;
    quint64 FSerial = 0;
    std::vector<TKyrVexGanttTaskDependency*> FSuccessors;
    // Set while the task's deletion is announced, so that a second request is ignored.
    bool FDeleting = false;
    // The links of this task's sub-tree have been undone for its destruction.
    bool FLinksDropped = false;
};

// Visits every task below roots in display order, without recursion.
template <class Visit>
void KyrVexForEachTask(const TKyrVexGanttTasks& roots, Visit visit)
{
    std::vector<std::pair<const TKyrVexGanttTasks*, int>> stack{{&roots, 0}};
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next >= list->Count()) {
            stack.pop_back();
            continue;
        }
        TKyrVexGanttTask* task = list->Items(next++);
        visit(task);
        if (task->SubTasks().Count() > 0)
            stack.emplace_back(&task->SubTasks(), 0);
    }
}
