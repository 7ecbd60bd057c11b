/*
 * Holds a plan's task tree with its work time and states, and coordinates scheduling, lookups,
 * deletion and event dispatch. Changes made between BeginUpdate and EndUpdate are only recorded:
 * FModified asks for a full pass, FTimesChanged with FScheduleSeeds for an incremental one, and
 * the outermost EndUpdate resolves them once. Outside a bracket, Changed and HandleTaskChanged
 * recalculate at once. Every event goes through Raise, which counts the dispatch depth, so tasks
 * deleted inside a handler are parked and freed later from the event loop. Deletions asked for
 * during a deletion are queued, and the key indexes and serial map follow each insert, rename,
 * move and removal.
 */
#include "model/ganttproject.h"

#include <QScopedValueRollback>

#include <QMetaObject>
#include <QSet>

#include <algorithm>

using enum TKyrVexGanttDurationType;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// A WBS part as a strict decimal number: digits only, else -1. Very long digit runs
// saturate, so a huge part is a position beyond any list instead of an overflow.
qint64 ParseWBSPart(QStringView part)
{
    // An empty part, as in "1..2", becomes -1, which IsValidPosition rejects.
    if (part.isEmpty())
        return -1;
    qint64 value = 0;
    for (const QChar c : part) {
        // A sign, a space or any other non-digit makes the whole part invalid.
        if (c < u'0' || c > u'9')
            return -1;
        // The cap is 2^40. For example, "99999999999999999999" stays at 2^40 instead of
        // overflowing, which is still beyond any int Count.
        value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), qint64(1) << 40);
    }
    return value;
}

// The part is written as its own decimal form (no sign, no leading zero).
bool IsCanonicalWBSPart(QStringView part, qint64 value)
{
    // 2^40 has 13 digits, so a part of up to 12 digits cannot have saturated and its value equals
    // its text. The other checks reject "0" and forms such as "01".
    return value >= 1 && !part.startsWith(u'0') && part.size() <= 12;
}

std::vector<qint64> ParseWBS(QStringView wbs)
{
    std::vector<qint64> parts;
    for (const QStringView part : wbs.tokenize(u'.'))
        parts.push_back(ParseWBSPart(part));
    // A text with no parts becomes one invalid part, so callers may always read front().
    if (parts.empty())
        parts.push_back(-1);
    return parts;
}

bool IsValidPosition(const TKyrVexGanttTasks& list, qint64 part)
{
    // Positions are 1-based: part 1 is index 0.
    return part >= 1 && part <= list.Count();
}

TKyrVexGanttTask* NextInDisplayOrder(const TKyrVexGanttTask* task)
{
    // Display order is pre-order, so a task's first child comes before its next sibling.
    if (task->SubTasks().Count() > 0)
        return task->SubTasks().First();
    // Each ancestor without a following sibling is passed over and its parent tried. Past the last
    // top-level task the loop ends with null.
    for (const TKyrVexGanttTask* t = task; t; t = t->ParentTask()) {
        if (TKyrVexGanttTask* sibling = t->Collection()->Items(t->Index() + 1))
            return sibling;
    }
    return nullptr;
}

TKyrVexGanttTask* LastDescendantOrSelf(TKyrVexGanttTask* task)
{
    // This gives the task shown just before whatever follows the given task's subtree.
    while (task && task->SubTasks().Count() > 0)
        task = task->SubTasks().Last();
    return task;
}

std::vector<TKyrVexGanttTask*> PostOrder(TKyrVexGanttTask* root)
{
    std::vector<TKyrVexGanttTask*> tasks{root};
    // For example, A with children B (which has child C) and D is visited A, B, C, D. Reversed,
    // that is D, C, B, A, so each task comes before its ancestors.
    KyrVexForEachTask(root->SubTasks(), [&tasks](TKyrVexGanttTask* task) { tasks.push_back(task); });
    // Pre-order reversed lists every task after its descendants: children first.
    std::reverse(tasks.begin(), tasks.end());
    return tasks;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Life

TKyrVexGanttProject::TKyrVexGanttProject()
    : FTasks(this)
    , FWorkTime(this)
    , FStates(this)
    , FTaskIdIndex([](const TKyrVexGanttTask& task) -> const QString& { return task.TaskId(); })
    , FNameIndex([](const TKyrVexGanttTask& task) -> const QString& { return task.Name(); })
    , FDBKeyIndex([](const TKyrVexGanttTask& task) -> const QString& { return task.DBKey(); })
    , FDisposalContext(std::make_unique<QObject>())
{
    // Changes to the work time and to the states both take the full Changed path.
    FWorkTime.OnChanged = [this] { DoOnWorkTimeChanged(); };
    FStates.OnStateChanged = [this] { DoOnStatesChanged(); };
}

TKyrVexGanttProject::~TKyrVexGanttProject()
{
    // Set before OnDestroying, so work started by its handler is skipped by CalculateTasks,
    // ScheduleSeed, RecalculateSeeds and DropTaskStateReferences.
    FDestroying = true;
    if (OnDestroying)
        OnDestroying(this);
    // Parked tasks are freed first, then the tree is taken without any delete announcement.
    FParked.clear();
    FTasks.TakeAll(); // no task is announced

}

// ---------------------------------------------------------------------------------------
// Update bracket, recalculation, reports

void TKyrVexGanttProject::BeginUpdate()
{
    // Brackets nest; only the outermost EndUpdate acts.
    ++FUpdateCount;
}

void TKyrVexGanttProject::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored and cannot drive the count negative.
    if (FUpdateCount <= 0)
        return;
    if (--FUpdateCount > 0)
        return;
    // FEndingUpdate stays true for the rest of this call and is restored on any exit, including an
    // exception.
    const QScopedValueRollback<bool> ending(FEndingUpdate, true);
    // Something changed inside the bracket: everything is evaluated (and cycles closed
    // inside it are cut). Only the dates of some tasks, each marked: what they reach, as
    // nothing else can move. Otherwise only what was marked since.
    const bool changed = FModified || FTimesChanged;
    std::vector<TKyrVexGanttTask*> dated;
    if (FModified) {
        CalculateTasks(true);
    } else {
        // The seeds are copied here because RecalculateSeeds empties FScheduleSeeds.
        if (FTimesChanged)
            dated = FScheduleSeeds;
        // This also runs when neither flag is set, so seeds marked outside any recorded change are
        // still evaluated.
        RecalculateSeeds(nullptr);
    }
    if (!changed)
        return;
    // A handler of the moves reported may have changed more, or deleted a task.
    const bool datesOnly = !FModified;
    // The flags are cleared before any event, so changes made by handlers start a fresh record.
    FModified = false;
    FTimesChanged = false;
    if (!datesOnly) {
        RaiseInternalUpdateAndChanged();
        return;
    }
    std::vector<TKyrVexGanttTask*> tasks;
    QSet<const TKyrVexGanttTask*> seen;
    // This removes duplicate seeds and tasks that a handler of the moves has since removed from
    // the tree.
    for (TKyrVexGanttTask* task : dated) {
        if (!seen.contains(task) && Contains(task)) {
            seen.insert(task);
            tasks.push_back(task);
        }
    }
    // FDatedTasks holds this list only while the events run; the value an outer call had set is
    // put back afterwards.
    const std::optional<std::vector<TKyrVexGanttTask*>> outer = std::exchange(FDatedTasks, std::move(tasks));
    RaiseInternalUpdateAndChanged();
    FDatedTasks = outer;
}

void TKyrVexGanttProject::CalculateTasks(bool /*forced*/)
{
    // Skipped calls are not lost: EndUpdate and EndLoad call back once the bracket or the load is
    // over.
    if (FUpdateCount > 0 || FDestroying || FLoading)
        return;
    // The full pass covers every task, so the marks collected so far are dropped.
    FWorkTime.UpdateValues();
    FScheduleSeeds.clear();
    ReportMoved(FScheduler.FullPass(), nullptr);
}

void TKyrVexGanttProject::ScheduleSeed(TKyrVexGanttTask* task)
{
    // Duplicates are allowed here; EndUpdate removes them before reporting.
    if (task && !FDestroying)
        FScheduleSeeds.push_back(task);
}

void TKyrVexGanttProject::RecalculateSeeds(const TKyrVexGanttTask* reportedByCaller)
{
    // Inside a bracket or a load, the seeds stay for the closing call.
    if (FUpdateCount > 0 || FDestroying || FLoading || FScheduleSeeds.empty())
        return;
    // Emptied before the pass, so seeds added by the pass or by handlers land in a fresh list.
    const std::vector<TKyrVexGanttTask*> seeds = std::exchange(FScheduleSeeds, {});
    ReportMoved(FScheduler.IncrementalPass(seeds), reportedByCaller);
}

void TKyrVexGanttProject::ReportMoved(const std::vector<TKyrVexGanttTask*>& moved,
                                      const TKyrVexGanttTask* reportedByCaller)
{
    // HandleTaskChanged raises the changed task itself, so it is skipped here to avoid a second
    // report.
    for (TKyrVexGanttTask* task : moved) {
        // A handler may have deleted a task reported later.
        if (task != reportedByCaller && Contains(task))
            Raise(OnTaskChanged, this, task);
    }
}

bool TKyrVexGanttProject::WouldCloseCycle(const TKyrVexGanttTask* owner, const TKyrVexGanttTask* target)
{
    // Inside a bracket or a load no cycle is reported; the closing full pass deals with them.
    if (FUpdateCount > 0 || FLoading)
        return false;
    return FScheduler.WouldCycle(owner, target);
}

void TKyrVexGanttProject::Changed()
{
    // Inside a bracket the change is only recorded for EndUpdate.
    if (FUpdateCount > 0) {
        FModified = true;
        return;
    }
    CalculateTasks(false);
    FModified = false;
    RaiseInternalUpdateAndChanged();
}

bool TKyrVexGanttProject::PostponeTimeChange(TKyrVexGanttTask* task)
{
    // Outside a bracket this returns false, so the caller applies the change now. While destroying
    // it only sets FModified and returns true.
    if (FUpdateCount == 0 || FDestroying)
        return PostponeWhileUpdating();
    // A dates-only change: EndUpdate runs an incremental pass from this seed instead of a full
    // one.
    FTimesChanged = true;
    ScheduleSeed(task);
    return true;
}

bool TKyrVexGanttProject::PostponeWhileUpdating()
{
    if (FUpdateCount == 0 && !FDestroying)
        return false;
    FModified = true;
    return true;
}

void TKyrVexGanttProject::BeginLoad()
{
    // FLoading makes CalculateTasks, RecalculateSeeds and WouldCloseCycle do nothing until
    // EndLoad.
    FLoading = true;
    BeginUpdate();
}

void TKyrVexGanttProject::EndLoad()
{
    // An EndLoad without a BeginLoad returns here, so it never reaches an unmatched EndUpdate.
    if (!FLoading)
        return;
    FLoading = false;
    // Forces the full pass at EndUpdate, since nothing was scheduled during the load.
    FModified = true;
    EndUpdate();
}

template <class Event, class... Args>
void TKyrVexGanttProject::Raise(const Event& event, Args... args)
{
    // With no handler, the dispatch depth is never touched, so nothing gets parked for this event.
    if (!event)
        return;
    // A handler may throw (an adapter's database error): leaving the dispatch must still
    // happen, or tasks deleted in the handler would stay parked until the project goes.
    struct DispatchGuard {
        TKyrVexGanttProject& project;
        explicit DispatchGuard(TKyrVexGanttProject& p) : project(p) { ++project.FDispatchDepth; }
        ~DispatchGuard() { project.LeaveDispatch(); }
    } guard(*this);
    event(args...);
}

void TKyrVexGanttProject::LeaveDispatch() noexcept
{
    --FDispatchDepth;
    // Only the outermost dispatch posts the disposal.
    if (FDispatchDepth == 0 && !FParked.empty()) {
        // Handlers deleted tasks that callers further down may still use: free them
        // from the event loop, when no model code is running any more.
        QMetaObject::invokeMethod(FDisposalContext.get(), [this] { DisposeParked(); }, Qt::QueuedConnection);
    }
}

void TKyrVexGanttProject::RaiseInternalUpdateAndChanged()
{
    // Handlers of OnInternalUpdate always run before those of OnChanged.
    Raise(OnInternalUpdate, this);
    DoChanged();
}

void TKyrVexGanttProject::DoChanged()
{
    Raise(OnChanged, this);
}

void TKyrVexGanttProject::HandleTaskChanged(TKyrVexGanttTasks*, TKyrVexGanttTask* task)
{
    // Outside a bracket, the seeds are evaluated now. The changed task is passed along so
    // ReportMoved does not report it before the raise below.
    if (FUpdateCount == 0)
        RecalculateSeeds(task);
    Raise(OnTaskChanged, this, task);
}

void TKyrVexGanttProject::HandleTaskAdded(TKyrVexGanttTasks*, TKyrVexGanttTask* task)
{
    // A new task is more than new dates: the end of an update re-plans everything.
    if (FUpdateCount > 0)
        FModified = true;
    Raise(OnTaskAdded, this, task);
}

void TKyrVexGanttProject::HandleTaskDelete(TKyrVexGanttTasks*, TKyrVexGanttTask* task)
{
    Raise(OnTaskDelete, this, task);
}

void TKyrVexGanttProject::HandleTasksAppearanceChanged()
{
    // An appearance enters no date: only what was marked before is recalculated.
    if (FUpdateCount > 0) {
        FModified = true;
        return;
    }
    RecalculateSeeds(nullptr);
    FModified = false;
    RaiseInternalUpdateAndChanged();
}

void TKyrVexGanttProject::DoOnWorkTimeChanged()
{
    Changed();
}

void TKyrVexGanttProject::DoOnStatesChanged()
{
    Changed();
}

void TKyrVexGanttProject::SetDescription(const QString& value)
{
    if (value == FDescription)
        return;
    FDescription = value;
    Changed();
}

// ---------------------------------------------------------------------------------------
// Registration of tasks and keys

void TKyrVexGanttProject::TaskInserted(TKyrVexGanttTask* task)
{
    // Serials only grow, so a serial is never reused except through TakeBackSerial.
    task->FSerial = ++FLastSerial;
    FSerials[task->FSerial] = task;
    // A new task becomes a seed, so its dates and its parent's span are evaluated on the next
    // pass.
    ScheduleSeed(task);
    FTaskIdIndex.TaskAdded(task);
    FNameIndex.TaskAdded(task);
    FDBKeyIndex.TaskAdded(task);
}

void TKyrVexGanttProject::TakeBackSerial(TKyrVexGanttTask* task, quint64 serial)
{
    // The task's current serial leaves the map. Any task already mapped to the given serial loses
    // its entry.
    FSerials.erase(task->FSerial);
    task->FSerial = serial;
    FSerials[serial] = task;
}

TKyrVexGanttTask* TKyrVexGanttProject::GetTaskBySerial(quint64 serial) const
{
    const auto found = FSerials.find(serial);
    return found == FSerials.end() ? nullptr : found->second;
}

void TKyrVexGanttProject::TaskMoved()
{
    // A move can change which task a key finds first, so all three indexes are marked stale
    // instead of patched.
    FTaskIdIndex.Invalidate();
    FNameIndex.Invalidate();
    FDBKeyIndex.Invalidate();
}

void TKyrVexGanttProject::TaskNameChanged(TKyrVexGanttTask* task, const QString& oldName)
{
    FNameIndex.KeyChanged(task, oldName);
}

void TKyrVexGanttProject::TaskIdChanged(TKyrVexGanttTask* task, const QString& oldId)
{
    FTaskIdIndex.KeyChanged(task, oldId);
}

void TKyrVexGanttProject::TaskDBKeyChanged(TKyrVexGanttTask* task, const QString& oldKey)
{
    FDBKeyIndex.KeyChanged(task, oldKey);
}

void TKyrVexGanttProject::DropTaskStateReferences()
{
    if (FDestroying)
        return;
    // Each task in the tree loses its state reference. During destruction this is skipped, since
    // the tree goes anyway.
    KyrVexForEachTask(FTasks, [](TKyrVexGanttTask* task) { task->FTaskState = nullptr; });
}

// ---------------------------------------------------------------------------------------
// Adding

void TKyrVexGanttProject::AnnounceNewTask(TKyrVexGanttTask* task)
{
    // The new task is marked since its creation: it and its parent's span are evaluated.
    RecalculateSeeds(nullptr);
    task->FCollection->DoTaskAdded(task);
}

TKyrVexGanttTask* TKyrVexGanttProject::AddTask(const QString& name, const QString& description,
                                               TDateTime startDate, double durationValue,
                                               TKyrVexGanttDurationType durationType, int progress,
                                               TKyrVexGanttTaskState* state)
{
    // Appended as the last top-level task.
    TKyrVexGanttTask* task =
        FTasks.InsertTask(FTasks.Count(), name, description, startDate, durationValue, durationType, progress, state);
    AnnounceNewTask(task);
    return task;
}

TKyrVexGanttTask* TKyrVexGanttProject::InsertTask(const QString& wbs, const QString& name,
                                                  const QString& description, TDateTime startDate,
                                                  double durationValue, TKyrVexGanttDurationType durationType,
                                                  int progress, TKyrVexGanttTaskState* state)
{
    // For example, "2.3" gives [2, 3].
    const std::vector<qint64> parts = ParseWBS(wbs);
    // A path that is too deep creates nothing and returns null.
    if (int(parts.size()) > MaxWBSDepth)
        return nullptr;
    // An invalid first part, such as "0", "x" or one beyond the top-level count, appends at the
    // end of the top level. For example, with 3 top tasks, "5.1" becomes the 4th top task.
    if (!IsValidPosition(FTasks, parts.front()))
        return AddTask(name, description, startDate, durationValue, durationType, progress, state);

    TKyrVexGanttTasks* list = &FTasks;
    if (parts.size() > 1) {
        TKyrVexGanttTask* current = FTasks.Items(int(parts.front() - 1));
        for (std::size_t i = 1; i + 1 < parts.size(); ++i) {
            // A middle part out of range makes the new task the last sub-task of the deepest valid
            // task; the remaining parts are ignored.
            if (!IsValidPosition(current->SubTasks(), parts[i]))
                return current->AddSubTask(name, description, startDate, durationValue, durationType, progress,
                                           state);
            current = current->SubTasks().Items(int(parts[i] - 1));
        }
        if (!IsValidPosition(current->SubTasks(), parts.back()))
            return current->AddSubTask(name, description, startDate, durationValue, durationType, progress, state);
        list = &current->SubTasks();
    }
    // For example, "1.2" inserts at index 1 of the first top task's sub-tasks.
    TKyrVexGanttTask* task = list->InsertTask(int(parts.back() - 1), name, description, startDate, durationValue,
                                              durationType, progress, state);
    // Announced and recalculated like any added task, so that the store gets its record.
    AnnounceNewTask(task);
    return task;
}

// ---------------------------------------------------------------------------------------
// Lookups

bool TKyrVexGanttProject::Contains(const TKyrVexGanttTask* task) const
{
    // Walks up to the root; at each level the task must be at its own index in its own list. A
    // detached task has no list.
    for (const TKyrVexGanttTask* t = task; t; t = t->ParentTask()) {
        const TKyrVexGanttTasks* list = t->Collection();
        if (!list || list->Items(t->Index()) != t)
            return false;
        // The top level must be this project's list, not another project's.
        if (!t->ParentTask())
            return list == &FTasks;
    }
    return false;
}

TKyrVexGanttTask* TKyrVexGanttProject::GetTaskByWBS(const QString& wbs) const
{
    TKyrVexGanttTask* current = nullptr;
    bool exact = true;
    for (const QStringView part : QStringView(wbs).tokenize(u'.')) {
        const qint64 value = ParseWBSPart(part);
        const TKyrVexGanttTasks& list = current ? current->SubTasks() : FTasks;
        // An invalid first part gives null at once. An invalid later part is skipped but makes the
        // answer inexact.
        if (!IsValidPosition(list, value)) {
            if (!current)
                return nullptr;
            exact = false; // a part that names no position is skipped
            continue;
        }
        // For example, "1.02" reaches the same task as "1.2" but gives null, because "02" is not
        // canonical.
        exact = exact && IsCanonicalWBSPart(part, value);
        current = list.Items(int(value - 1));
    }
    return exact ? current : nullptr;
}

TKyrVexGanttTask* TKyrVexGanttProject::GetTaskByTaskId(const QString& taskId)
{
    return FTaskIdIndex.Find(taskId, FTasks);
}

TKyrVexGanttTask* TKyrVexGanttProject::GetTaskByTaskName(const QString& taskName)
{
    return FNameIndex.Find(taskName, FTasks);
}

TKyrVexGanttTask* TKyrVexGanttProject::GetTaskByDBKey(const QString& dbKey)
{
    return FDBKeyIndex.Find(dbKey, FTasks);
}

TKyrVexGanttTask* TKyrVexGanttProject::GetOrCreateTaskByWBS(const QString& wbs)
{
    const std::vector<qint64> parts = ParseWBS(wbs);
    // The first part must be a valid number, and the depth is bounded before anything is read.
    if (int(parts.size()) > MaxWBSDepth || parts.front() < 1)
        return nullptr;
    // Check the whole path before creating anything: no part may grow a list unreasonably.
    {
        const TKyrVexGanttTasks* list = &FTasks;
        for (const qint64 part : parts) {
            // Invalid parts are skipped in both passes, so they do not count as levels.
            if (part < 1)
                continue;
            // Once the path goes past the existing tasks, list is null and the whole part counts
            // as growth. For example, with 3 top tasks, "5.4" grows 2 and then 4.
            const qint64 length = list ? list->Count() : 0;
            if (part - length > MaxWBSGrowth)
                return nullptr;
            list = list && part <= length ? &list->Items(int(part - 1))->SubTasks() : nullptr;
        }
    }
    TKyrVexGanttTasks* list = &FTasks;
    TKyrVexGanttTask* current = nullptr;
    for (const qint64 part : parts) {
        if (part < 1)
            continue;
        // Bounded by the check above even when handlers delete what is being appended.
        for (qint64 missing = part - list->Count(); missing > 0; --missing)
            list->Add();
        current = list->Items(int(part - 1));
        // A handler may have removed the task just appended.
        if (!current)
            return nullptr;
        list = &current->SubTasks();
    }
    // The result must still be in the tree, and its WBS text must equal the input exactly, so a
    // non-canonical input creates tasks but returns null.
    if (!current || !Contains(current) || current->WBS() != wbs)
        return nullptr;
    // Keeps the value but switches the unit to seconds, without a change report.
    current->FPlannedDuration.SetDurationSilently(gdtSeconds, current->FPlannedDuration.Value());
    return current;
}

TKyrVexGanttTask* TKyrVexGanttProject::GetNextTask(const TKyrVexGanttTask* task, bool sameParent) const
{
    // A null or foreign task gives the first top-level task.
    if (!task || !Contains(task))
        return FTasks.First();
    TKyrVexGanttTask* next = NextInDisplayOrder(task);
    if (!next) // the last task answers itself
        return const_cast<TKyrVexGanttTask*>(task);
    if (!sameParent)
        return next;
    // With sameParent, the answer is the following sibling in the same list, skipping the task's
    // own children.
    return task->Collection()->Items(task->Index() + 1);
}

TKyrVexGanttTask* TKyrVexGanttProject::GetPreviousTask(const TKyrVexGanttTask* task, bool sameParent) const
{
    // With no task, the answer is the last task in display order.
    if (!task)
        return LastDescendantOrSelf(FTasks.Last());
    // The first top-level task answers itself, as does a foreign task.
    if (!Contains(task) || task == FTasks.First())
        return FTasks.First();
    TKyrVexGanttTask* previousSibling = task->Collection()->Items(task->Index() - 1);
    if (sameParent)
        return previousSibling;
    // For example, if B has child C and D follows B, the task before D is C. A first child gives
    // its parent.
    return previousSibling ? LastDescendantOrSelf(previousSibling) : task->ParentTask();
}

int TKyrVexGanttProject::GetTasksCount() const
{
    int count = 0;
    KyrVexForEachTask(FTasks, [&count](TKyrVexGanttTask*) { ++count; });
    return count;
}

std::vector<TKyrVexGanttTask*> TKyrVexGanttProject::TasksInDisplayOrder() const
{
    std::vector<TKyrVexGanttTask*> tasks;
    KyrVexForEachTask(FTasks, [&tasks](TKyrVexGanttTask* task) { tasks.push_back(task); });
    return tasks;
}

// ---------------------------------------------------------------------------------------
// Deleting

bool TKyrVexGanttProject::DeleteTask(TKyrVexGanttTask* task)
{
    if (!Contains(task))
        return false;
    return DeleteFromList(*task->Collection(), task->Index());
}

bool TKyrVexGanttProject::DeleteTaskByTaskId(const QString& taskId)
{
    TKyrVexGanttTask* task = GetTaskByTaskId(taskId);
    return task && DeleteTask(task);
}

bool TKyrVexGanttProject::DeleteFromList(TKyrVexGanttTasks& list, int index)
{
    TKyrVexGanttTask* task = list.Items(index);
    // A task whose deletion is already running is refused, so a repeated request does nothing.
    if (!task || task->FDeleting)
        return false;
    if (FDeletionDepth > 0) {
        // Asked from a deletion announcement: runs when the current deletion is done.
        FPendingDeletions.push_back(task);
        return true;
    }
    // All deletions done under this update reschedule once, at its end.
    TKyrVexGanttProjectUpdate update(this);
    // Back down even when a handler raises, or every later deletion would wait forever.
    const QScopedValueRollback<int> depth(FDeletionDepth, FDeletionDepth + 1);
    DeleteNow(task);
    // Queued requests run in order once the first deletion is finished.
    RunPendingDeletions();
    return true;
}

void TKyrVexGanttProject::DeleteNow(TKyrVexGanttTask* task)
{
    std::vector<TKyrVexGanttTask*> doomed = PostOrder(task);
    for (TKyrVexGanttTask* t : doomed)
        t->FDeleting = true;
    // Every task of the sub-tree is announced, children first, so that the store drops
    // every record of it.
    for (TKyrVexGanttTask* t : doomed) {
        if (t->FCollection)
            t->FCollection->DoTaskDelete(t);
    }
    // Handlers may have added tasks below it: they go too.
    doomed = PostOrder(task);
    for (TKyrVexGanttTask* t : doomed)
        t->FDeleting = true;
    // Queued requests for tasks in this subtree are dropped; their deletion is this one.
    std::erase_if(FPendingDeletions, [](const TKyrVexGanttTask* t) { return t->FDeleting; });
    // Indexes, serials, seeds and dependencies are removed before the subtree leaves its list.
    Unlink(doomed);
    std::vector<std::unique_ptr<TKyrVexGanttTask>> roots;
    // Only the root is taken out of its list; its descendants stay owned below it.
    roots.push_back(task->FCollection->TakeItem(task->Index()));
    Dispose(std::move(roots));
    // A deletion is a structural change, so the end of the update runs a full pass.
    FModified = true;
}

void TKyrVexGanttProject::ClearTasks()
{
    ClearList(FTasks);
}

void TKyrVexGanttProject::ClearList(TKyrVexGanttTasks& list)
{
    if (FDeletionDepth > 0) {
        // A clear of the whole tree is remembered as one flag. A sub-list is queued task by task.
        if (&list == &FTasks)
            FPendingClear = true;
        else
            FPendingDeletions.insert(FPendingDeletions.end(), list.begin(), list.end());
        return;
    }
    // An empty list opens no update and so triggers no pass.
    if (list.Count() == 0)
        return;
    TKyrVexGanttProjectUpdate update(this);
    const QScopedValueRollback<int> depth(FDeletionDepth, FDeletionDepth + 1);
    ClearNow(list);
    RunPendingDeletions();
}

void TKyrVexGanttProject::ClearNow(TKyrVexGanttTasks& list)
{
    FModified = true;
    if (&list == &FTasks) {
        // The whole tree goes: no dependency is deleted one by one, no task is announced.
        FPendingDeletions.clear();
        FScheduleSeeds.clear();
        FTaskIdIndex.Invalidate();
        FNameIndex.Invalidate();
        FDBKeyIndex.Invalidate();
        FSerials.clear();
        Raise(OnTasksCleared, this);
        // Inside a dispatch the tasks survive as parked ones, so each is detached first and
        // reaches no project.
        if (FDispatchDepth > 0) {
            std::vector<TKyrVexGanttTask*> tasks = TasksInDisplayOrder();
            for (TKyrVexGanttTask* task : tasks)
                Detach(task);
        }
        Dispose(FTasks.TakeAll());
        return;
    }
    // Each root's subtree is collected children first.
    std::vector<TKyrVexGanttTask*> doomed;
    for (TKyrVexGanttTask* root : list) {
        const std::vector<TKyrVexGanttTask*> subtree = PostOrder(root);
        doomed.insert(doomed.end(), subtree.begin(), subtree.end());
    }
    for (TKyrVexGanttTask* t : doomed)
        t->FDeleting = true;
    std::erase_if(FPendingDeletions, [](const TKyrVexGanttTask* t) { return t->FDeleting; });
    Unlink(doomed);
    // Unlike DeleteNow, a sub-list clear announces no deleted task.
    Dispose(list.TakeAll());
}

void TKyrVexGanttProject::RunPendingDeletions()
{
    // Each round either removes a request or clears everything: bounded by the requests made.
    while (FPendingClear || !FPendingDeletions.empty()) {
        if (FPendingClear) {
            FPendingClear = false;
            ClearNow(FTasks);
            continue;
        }
        TKyrVexGanttTask* task = FPendingDeletions.front();
        // Requests are served in the order they were made.
        FPendingDeletions.erase(FPendingDeletions.begin());
        // Tasks already gone from the tree, or being deleted, are passed over.
        if (Contains(task) && !task->FDeleting)
            DeleteNow(task);
    }
}

void TKyrVexGanttProject::Detach(TKyrVexGanttTask* task)
{
    // A detached task reports nothing and reaches nothing of the project any more.
    task->FOwnerProject = nullptr;
    task->FSubTasks.FOwnerProject = nullptr;
    task->FTaskState = nullptr;
}

void TKyrVexGanttProject::Unlink(const std::vector<TKyrVexGanttTask*>& tasks)
{
    // Seeds of doomed tasks are removed so that no pass sees them.
    std::erase_if(FScheduleSeeds, [](const TKyrVexGanttTask* task) { return task->FDeleting; });
    for (TKyrVexGanttTask* task : tasks) {
        FSerials.erase(task->FSerial);
        FTaskIdIndex.TaskRemoved(task);
        FNameIndex.TaskRemoved(task);
        FDBKeyIndex.TaskRemoved(task);
    }
    // The whole set is handed over at once.
    TKyrVexGanttTask::UnlinkDependencies(tasks);
    for (TKyrVexGanttTask* task : tasks)
        Detach(task);
}

void TKyrVexGanttProject::Dispose(std::vector<std::unique_ptr<TKyrVexGanttTask>> tasks)
{
    for (const std::unique_ptr<TKyrVexGanttTask>& root : tasks) {
        // Cut loose here, so Contains fails for a parked root and for its subtree.
        root->FCollection = nullptr;
        root->FParentTask = nullptr;
    }
    if (FDispatchDepth == 0)
        return; // destroyed here
    // Kept alive until the outermost dispatch ends and the queued DisposeParked runs.
    std::move(tasks.begin(), tasks.end(), std::back_inserter(FParked));
}

void TKyrVexGanttProject::DisposeParked()
{
    // If the queued call lands inside another dispatch, freeing waits; that dispatch's own exit
    // posts again.
    if (FDispatchDepth == 0)
        FParked.clear();
}

// ---------------------------------------------------------------------------------------
// States, sample data, copying

void TKyrVexGanttProject::SetDefaultStates()
{
    TKyrVexGanttProjectUpdate update(this);
    // Only FStates.Clear and the AddState calls below fill the states; SetSampleData looks up
    // these names.
    FDefaultPriorityLevel = 2;
    FStates.Clear();
    FStates.AddState(QStringLiteral("Scheduled"), 15776936, 2, 15043175);
    FStates.AddState(QStringLiteral("Waiting"), 1296366, 3, 1296366);
    FStates.AddState(QStringLiteral("In Progress"), 16105559, 5, 15836431);
    FStates.AddState(QStringLiteral("Review"), 13202347, 4, 12275349);
    FStates.AddState(QStringLiteral("Completed"), 5820321, 1, 3587721);
    Changed();
}

void TKyrVexGanttProject::SetSampleData()
{
    TKyrVexGanttProjectUpdate update(this);
    SetDefaultStates();
    FWorkTime.SetSampleData();
    // The start times below are taken at the working day's start, so compute it now.
    FWorkTime.WorkingHours().CalculateValues();
    // today counts whole days, and dayStart is the working day's start as an offset from midnight.
    // For example, startIn(-9) is nine days ago at that offset.
    const std::int64_t today = TKyrVexDateTime::DayOfMs(TKyrVexDateTime::ToMs(Now()));
    const std::int64_t dayStart = TKyrVexDateTime::ToMs(FWorkTime.WorkDayStart());
    auto startIn = [today, dayStart](int days) { return TKyrVexDateTime::FromMs((today + days) * TKyrVexDateTime::MsPerDay + dayStart); };
    auto state = [this](const char* name) { return FStates.GetStateByName(QString::fromLatin1(name)); };

    // Summary tasks are given no start and no duration of their own; their span comes from their
    // sub-tasks.
    TKyrVexGanttTask* assessment =
        AddTask(QStringLiteral("Assessment"), QStringLiteral("First checks to see if project can start"), 0, 0,
                gdtSeconds, 0, nullptr);
    TKyrVexGanttTask* filesReview = assessment->AddSubTask(
        QStringLiteral("Files Review"),
        QStringLiteral("Check if the customers checklist and files were retrieved and filled out correctly."),
        startIn(-9), 2, gdtWorkDays, 100, state("Completed"));
    TKyrVexGanttTask* mapSite = filesReview->AddDependentTask(
        QStringLiteral("Map Site"), QStringLiteral("Plan out the different pages needed for the site."),
        gtdFinishToStart, 3, gdtWorkDays, 0, gdtSeconds, 20, state("Review"));

    TKyrVexGanttTask* design = AddTask(QStringLiteral("Design"), QStringLiteral("Start visual design of site."), 0,
                                       0, gdtSeconds, 0, nullptr);
    TKyrVexGanttTask* mockups =
        design->AddSubTask(QStringLiteral("Mockups"), QStringLiteral("Create the mockups for the style of the site."),
                           startIn(-4), 3, gdtWorkDays, 0, state("In Progress"));
    // Links across branches: Mockups waits one work day after Map Site finishes.
    mockups->TaskDependencies().AddDependency(mapSite, gtdFinishToStart, 1, gdtWorkDays);
    mockups->AddDependentTask(QStringLiteral("Slice and Code"),
                              QStringLiteral("Create blocks of the necessary visual code."), gtdStartToStart, 5,
                              gdtWorkDays, 1, gdtWorkDays, 0, state("Waiting"));

    TKyrVexGanttTask* development = AddTask(QStringLiteral("Development"),
                                            QStringLiteral("Start visual design of site."), 0, 0, gdtSeconds, 0,
                                            nullptr);
    TKyrVexGanttTask* pageTemplates =
        development->AddSubTask(QStringLiteral("Page Templates"), QStringLiteral("Develop the different pages."),
                                startIn(5), 5, gdtWorkDays, 0, state("Scheduled"));
    TKyrVexGanttTask* scripts =
        pageTemplates->AddDependentTask(QStringLiteral("Scripts"), QStringLiteral("Program all the scripts."),
                                        gtdFinishToFinish, 4, gdtWorkDays, 0, gdtSeconds, 0, state("Scheduled"));
    scripts->AddDependentTask(QStringLiteral("Testing"), QStringLiteral("Test for all use cases."),
                              gtdFinishToStart, 2, gdtWorkDays, 1, gdtWorkDays, 0, state("Scheduled"));
}

void TKyrVexGanttProject::ChangeScale(int numerator, int denominator)
{
    TKyrVexGanttProjectUpdate update(this);
    FStates.ChangeScale(numerator, denominator);
    KyrVexForEachTask(FTasks, [numerator, denominator](TKyrVexGanttTask* task) {
        task->TaskAppearance().ChangeScale(numerator, denominator);
    });
}

void TKyrVexGanttProject::Assign(const TKyrVexGanttProject& source)
{
    if (&source == this)
        return;
    TKyrVexGanttProjectUpdate update(this);
    // The old tree goes before the copy is built.
    ClearTasks();
    std::vector<std::pair<const TKyrVexGanttTask*, TKyrVexGanttTask*>> roots;
    // Empty top-level tasks are appended first, then CopyTrees fills each one from its source in
    // one call.
    for (const TKyrVexGanttTask* task : source.FTasks)
        roots.emplace_back(task, FTasks.AppendTask());
    TKyrVexGanttTask::CopyTrees(roots);
    FProjectName = source.FProjectName;
    // The work time is not copied: the project keeps its own.
    FStates.Assign(source.FStates);
    FDescription = source.FDescription;
    Changed();
}
