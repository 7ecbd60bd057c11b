// The project: a tree of tasks with dependencies, the work-time calendar and the task
// states, plus the change-notification protocol that tells the chart what changed.
//
// Protocol in short: every edit travels up the tree to the project. Outside an update
// bracket the project recalculates and raises OnTaskChanged / OnTaskAdded / OnTaskDelete
// and OnInternalUpdate + OnChanged. Inside BeginUpdate/EndUpdate only a modified mark is
// kept; the EndUpdate that closes the outermost bracket recalculates and reports once.
//
// Handlers may call back into the project. A task deleted while an event is being raised
// is unlinked from the tree at once but destroyed later from the event loop (or with the
// project), so that no caller further down the stack is left holding a freed task. A
// deletion asked for while another deletion is being announced runs right after it.
//
// Scheduled dates are cached per task and derived by the scheduler in one pass in
// dependency order, which never nests. CalculateTasks (calendar edits, the end of an update
// that changed more than tasks' dates) evaluates every task; a task edit outside an update,
// or an update that only changed tasks' dates, evaluates only those tasks, their ancestors
// and what depends on them. After a pass the tasks whose
// planned start a dependency moved are reported through OnTaskChanged, once each, in
// display order.
#pragma once

#include "core/datetime.h"
#include "model/ganttduration.h"
#include "model/ganttscheduler.h"
#include "model/gantttask.h"
#include "model/gantttaskkeyindex.h"
#include "model/gantttaskstates.h"
#include "model/ganttworktime.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class TKyrVexGanttProject
{
public:
    using NotifyEvent = std::function<void(TKyrVexGanttProject* sender)>;
    using TaskEvent = std::function<void(TKyrVexGanttProject* sender, TKyrVexGanttTask* task)>;

    // Longest WBS text (in levels) that find-or-create and insert accept.
    static constexpr int MaxWBSDepth = 100;
    // Find-or-create appends at most this many tasks to one list for one WBS part.
    static constexpr int MaxWBSGrowth = 10000;

    TKyrVexGanttProject();
    virtual ~TKyrVexGanttProject();
    TKyrVexGanttProject(const TKyrVexGanttProject&) = delete;
    TKyrVexGanttProject& operator=(const TKyrVexGanttProject&) = delete;

    // --- update bracket and recalculation ---
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }
    // The outermost bracket is ending and reporting what it changed: a handler that raises
    // now would raise out of the bracket's end, which is often a destructor.
    bool IsEndingUpdate() const { return FEndingUpdate; }
    bool Modified() const { return FModified || FTimesChanged; }
    // While OnInternalUpdate is raised for an update that changed nothing but the dates of
    // some tasks: those tasks (the ones whose starts they moved were reported through
    // OnTaskChanged). Null during any other update's report and outside one.
    const std::vector<TKyrVexGanttTask*>* DatedTasksOfUpdate() const
    {
        return FDatedTasks ? &*FDatedTasks : nullptr;
    }
    // Refreshes the calendar and recalculates every task.
    void CalculateTasks(bool forced);
    // The task's dates are to be re-evaluated at the next recalculation (with what
    // depends on them).
    void ScheduleSeed(TKyrVexGanttTask* task);
    // Re-evaluates the tasks marked since the last recalculation and what depends on them,
    // then reports the moved tasks except the one given (its caller reports it).
    void RecalculateSeeds(const TKyrVexGanttTask* reportedByCaller);
    // Linking owner to target would close a dependency cycle. Inside an update the check
    // waits for the recalculation at its end, which cuts what closes a cycle.
    bool WouldCloseCycle(const TKyrVexGanttTask* owner, const TKyrVexGanttTask* target);
    // A property of the project or one of its parts changed.
    virtual void Changed();
    // Inside an update (or while being destroyed) marks the project modified and returns
    // true: the caller's change is then handled at the end of the update.
    bool PostponeWhileUpdating();
    // The same for a change of the task's own dates: unless something else changed too,
    // the end of the update re-plans only the marked tasks and what their dates reach.
    bool PostponeTimeChange(TKyrVexGanttTask* task);

    // Reading from a stream: no time updates run; the end brings one recalculation.
    void BeginLoad();
    void EndLoad();
    bool IsLoading() const { return FLoading; }
    bool IsDestroying() const { return FDestroying; }
    // True while one of the project's events is being raised: a task deleted then is
    // freed only once the outermost handler has returned (or thrown).
    bool IsDispatching() const { return FDispatchDepth > 0; }

    // --- tasks ---
    TKyrVexGanttTasks& Tasks() { return FTasks; }
    const TKyrVexGanttTasks& Tasks() const { return FTasks; }
    // Destroys every task inside one update, without per-task announcements.
    void ClearTasks();
    TKyrVexGanttTask* AddTask(const QString& name, const QString& description, TDateTime startDate,
                              double durationValue, TKyrVexGanttDurationType durationType, int progress,
                              TKyrVexGanttTaskState* state);
    TKyrVexGanttTask* InsertTask(const QString& wbs, const QString& name, const QString& description,
                                 TDateTime startDate, double durationValue, TKyrVexGanttDurationType durationType,
                                 int progress, TKyrVexGanttTaskState* state);
    // Announces every task of the sub-tree (children first), removes the dependencies on
    // it, and destroys it inside one update. False when the task is not in this project.
    bool DeleteTask(TKyrVexGanttTask* task);
    bool DeleteTaskByTaskId(const QString& taskId);

    TKyrVexGanttTask* GetTaskByWBS(const QString& wbs) const;
    TKyrVexGanttTask* GetTaskByTaskId(const QString& taskId);
    TKyrVexGanttTask* GetTaskByTaskName(const QString& taskName);
    TKyrVexGanttTask* GetTaskByDBKey(const QString& dbKey);
    // The task holding that serial in this project, or nil (also for 0); O(1).
    TKyrVexGanttTask* GetTaskBySerial(quint64 serial) const;
    TKyrVexGanttTask* GetOrCreateTaskByWBS(const QString& wbs);
    TKyrVexGanttTask* GetNextTask(const TKyrVexGanttTask* task, bool sameParent) const;
    TKyrVexGanttTask* GetPreviousTask(const TKyrVexGanttTask* task, bool sameParent) const;
    virtual int GetTasksCount() const;
    // Every task in display order (a task, its sub-tree, then its next sibling).
    std::vector<TKyrVexGanttTask*> TasksInDisplayOrder() const;
    // The task belongs to this project's tree (O(depth)).
    bool Contains(const TKyrVexGanttTask* task) const;

    // --- project data ---
    const QString& ProjectName() const { return FProjectName; }
    void SetProjectName(const QString& value) { FProjectName = value; }
    const QString& Description() const { return FDescription; }
    void SetDescription(const QString& value);
    TKyrVexGanttWorkTime& WorkTime() { return FWorkTime; }
    const TKyrVexGanttWorkTime& WorkTime() const { return FWorkTime; }
    TKyrVexGanttTaskStates& States() { return FStates; }
    const TKyrVexGanttTaskStates& States() const { return FStates; }
    int DefaultPriorityLevel() const { return FDefaultPriorityLevel; }
    void SetDefaultPriorityLevel(int value) { FDefaultPriorityLevel = value; }

    virtual void SetDefaultStates();
    // Default states, the calendar's sample settings and three tasks with sub-tasks.
    virtual void SetSampleData();
    // Copies the tasks, the project name, the states and the description.
    void Assign(const TKyrVexGanttProject& source);

    // The display scale changed by numerator/denominator: the states' fonts and every
    // task's appearance follow, inside one update.
    void ChangeScale(int numerator, int denominator);

    void DoOnWorkTimeChanged();
    void DoOnStatesChanged();

    // The wall clock used for "now"; replaceable for deterministic results.
    void SetNowFunction(TKyrVexNowFunction now) { FNow = std::move(now); }
    TDateTime Now() const { return FNow ? FNow() : TKyrVexDateTime::Now(); }

    // Free slots for the application; the model never reads them.
    void* DataPointer = nullptr;
    bool DataBoolean = false;
    QString DataString;
    QObject* DataObject = nullptr;
    qintptr DataInteger = 0;

    NotifyEvent OnChanged;
    NotifyEvent OnInternalUpdate;
    TaskEvent OnTaskChanged;
    TaskEvent OnTaskAdded;
    TaskEvent OnTaskDelete;
    // Every task is about to be destroyed at once (no per-task OnTaskDelete), even inside an
    // update; views holding tasks drop them here.
    NotifyEvent OnTasksCleared;
    // The project is being destroyed; whoever refers to it forgets it here.
    NotifyEvent OnDestroying;

protected:
    virtual void DoChanged();

private:
    friend class TKyrVexGanttTasks;
    friend class TKyrVexGanttTask;
    friend class TKyrVexGanttTaskStates;
    friend class TKyrVexGanttSubTreeSnapshot;

    void HandleTaskChanged(TKyrVexGanttTasks* sender, TKyrVexGanttTask* task);
    void HandleTaskAdded(TKyrVexGanttTasks* sender, TKyrVexGanttTask* task);
    void HandleTaskDelete(TKyrVexGanttTasks* sender, TKyrVexGanttTask* task);
    void HandleTasksAppearanceChanged();

    // Raises an outside event with the dispatch depth counted.
    template <class Event, class... Args>
    void Raise(const Event& event, Args... args);
    void RaiseInternalUpdateAndChanged();
    void ReportMoved(const std::vector<TKyrVexGanttTask*>& moved, const TKyrVexGanttTask* reportedByCaller);

    // Recalculates and announces a task created without announcement.
    void AnnounceNewTask(TKyrVexGanttTask* task);
    void TaskInserted(TKyrVexGanttTask* task);
    void TaskMoved();
    void TaskNameChanged(TKyrVexGanttTask* task, const QString& oldName);
    void TaskIdChanged(TKyrVexGanttTask* task, const QString& oldId);
    void TaskDBKeyChanged(TKyrVexGanttTask* task, const QString& oldKey);
    // A restored task takes back the serial it had before its deletion.
    void TakeBackSerial(TKyrVexGanttTask* task, quint64 serial);
    void DropTaskStateReferences();

    // Deletion: announce, unlink and dispose of one sub-tree; queued while another runs.
    bool DeleteFromList(TKyrVexGanttTasks& list, int index);
    void DeleteNow(TKyrVexGanttTask* task);
    void ClearList(TKyrVexGanttTasks& list);
    void ClearNow(TKyrVexGanttTasks& list);
    void RunPendingDeletions();
    // Unlinks the dependencies into and out of the sub-trees and forgets their keys.
    void Unlink(const std::vector<TKyrVexGanttTask*>& tasks);
    static void Detach(TKyrVexGanttTask* task);
    // Destroys at once, or parks until no event is being raised.
    void Dispose(std::vector<std::unique_ptr<TKyrVexGanttTask>> tasks);
    void DisposeParked();
    void LeaveDispatch() noexcept;

    bool FModified = false;
    // Inside the update only tasks' own dates changed so far, each task marked as a seed.
    bool FTimesChanged = false;
    std::optional<std::vector<TKyrVexGanttTask*>> FDatedTasks;
    int FUpdateCount = 0;
    bool FLoading = false;
    bool FEndingUpdate = false;
    bool FDestroying = false;
    QString FProjectName;
    QString FDescription;
    TKyrVexGanttTasks FTasks;
    TKyrVexGanttWorkTime FWorkTime;
    TKyrVexGanttTaskStates FStates;
    int FDefaultPriorityLevel = 2;
    TKyrVexNowFunction FNow;
    TKyrVexGanttScheduler FScheduler{*this};
    std::vector<TKyrVexGanttTask*> FScheduleSeeds;

    TKyrVexGanttTaskKeyIndex FTaskIdIndex;
    TKyrVexGanttTaskKeyIndex FNameIndex;
    TKyrVexGanttTaskKeyIndex FDBKeyIndex;

    // The last serial handed to a task, and every task of the tree by its serial.
    quint64 FLastSerial = 0;
    std::unordered_map<quint64, TKyrVexGanttTask*> FSerials;
    int FDispatchDepth = 0;
    int FDeletionDepth = 0;
    std::vector<TKyrVexGanttTask*> FPendingDeletions;
    bool FPendingClear = false;
    std::vector<std::unique_ptr<TKyrVexGanttTask>> FParked;
    // Context of the queued disposal of parked tasks; dies with the project.
    std::unique_ptr<QObject> FDisposalContext;
};

// Scoped project update: BeginUpdate now, EndUpdate when it goes out of scope.
class TKyrVexGanttProjectUpdate
{
public:
    explicit TKyrVexGanttProjectUpdate(TKyrVexGanttProject* project) : FProject(project)
    {
        if (FProject)
            FProject->BeginUpdate();
    }
    ~TKyrVexGanttProjectUpdate()
    {
        if (FProject)
            FProject->EndUpdate();
    }
    TKyrVexGanttProjectUpdate(const TKyrVexGanttProjectUpdate&) = delete;
    TKyrVexGanttProjectUpdate& operator=(const TKyrVexGanttProjectUpdate&) = delete;

private:
    TKyrVexGanttProject* FProject;
};
