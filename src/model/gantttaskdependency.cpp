/*
 * Each dependency links its owning task to a predecessor, either by pointer or, while unlinked, by
 * a stored WBS text. Linking also enters the dependency in the target's successor list through
 * AddSuccessor, and unlinking takes it out through RemoveSuccessor. A change travels from the
 * dependency to its collection's DoInternalTaskDependencyChanged and on to the owning task.
 * LinkTarget and DropLink move links without any report, while the public setters check
 * IsAcceptableTarget first and then report. The collection drops each item's link before it
 * removes that item, so a target's successor list loses its entry before the dependency goes.
 */
#include "model/gantttaskdependency.h"

#include "model/ganttproject.h"
#include "model/gantttask.h"

TKyrVexGanttTaskDependency::TKyrVexGanttTaskDependency(TKyrVexGanttTaskDependencies* collection)
    : FCollection(collection)
    , FDelay(this)
{
}

// FDelay is built with this dependency as its owner, so an edit of the delay reaches this hook and
// reports the whole dependency as changed.
void TKyrVexGanttTaskDependency::OwnedDurationChanged(TKyrVexGanttDuration&)
{
    ReportChanged();
}

TKyrVexGanttTask* TKyrVexGanttTaskDependency::OwnerTask() const
{
    return FCollection ? FCollection->Task() : nullptr;
}

// The delay's work time comes from the owning task's project. It is nil when the dependency has no
// collection, the collection has no task, or the task has no project.
const TKyrVexGanttWorkTime* TKyrVexGanttTaskDependency::DurationWorkTime() const
{
    const TKyrVexGanttTask* task = OwnerTask();
    return task && task->OwnerProject() ? &task->OwnerProject()->WorkTime() : nullptr;
}

bool TKyrVexGanttTaskDependency::IsAcceptableTarget(const TKyrVexGanttTask* target) const
{
    const TKyrVexGanttTask* owner = OwnerTask();
    // A nil target stands for "unlinked" and is always accepted.
    if (target == nullptr)
        return true;
    if (target == owner)
        return false;
    // A link that would close a cycle is refused like the self-reference.
    TKyrVexGanttProject* project = owner ? owner->OwnerProject() : nullptr;
    // Without an owning project no cycle check is made, so only the self-reference is refused.
    return !project || !project->WouldCloseCycle(owner, target);
}

void TKyrVexGanttTaskDependency::LinkTarget(TKyrVexGanttTask* target)
{
    if (target == FDependsOnTask)
        return;
    // The old target's WBS must be read before DropLink clears the pointer. For example, a
    // dependency linked to a task with WBS "1.2" keeps "1.2" as its text after
    // LinkTarget(nullptr).
    if (FDependsOnTask && !target)
        FDependsOnWBS = FDependsOnTask->WBS();
    DropLink();
    FDependsOnTask = target;
    if (FDependsOnTask) {
        FDependsOnWBS = QString(); // a linked dependency reads its target's WBS
        FDependsOnTask->AddSuccessor(this);
    }
}

void TKyrVexGanttTaskDependency::DropLink()
{
    if (FDependsOnTask)
        FDependsOnTask->RemoveSuccessor(this);
    FDependsOnTask = nullptr;
}

void TKyrVexGanttTaskDependency::Assign(const TKyrVexGanttTaskDependency& source)
{
    FDependencyType = source.FDependencyType;
    FDelay.Assign(source.FDelay);
    // The source text is read before LinkTarget, because unlinking here overwrites FDependsOnWBS
    // with this dependency's old target's WBS. For example, if this dependency is linked to a task
    // with WBS "3" and the source is unlinked with text "1.4", LinkTarget stores "3" and the next
    // lines put "1.4" back.
    const QString text = source.DependsOnWBS();
    // A source target that this dependency's own task refuses, such as that task itself, is not
    // linked. Its text is still copied.
    LinkTarget(IsAcceptableTarget(source.FDependsOnTask) ? source.FDependsOnTask : nullptr);
    if (!FDependsOnTask)
        FDependsOnWBS = text; // after the unlink, which keeps the old target's text
}

void TKyrVexGanttTaskDependency::SetDependencyType(TKyrVexGanttTaskDependencyType value)
{
    if (value == FDependencyType)
        return;
    FDependencyType = value;
    ReportChanged();
}

void TKyrVexGanttTaskDependency::SetDelay(const TKyrVexGanttDuration& value)
{
    FDelay.Assign(value);
}

void TKyrVexGanttTaskDependency::SetDependsOnTask(TKyrVexGanttTask* task)
{
    // A refused target changes nothing and sends no report.
    if (task == FDependsOnTask || !IsAcceptableTarget(task))
        return;
    LinkTarget(task);
    // An explicit unlink through this setter discards the text that LinkTarget kept, so the
    // dependency ends with no WBS at all.
    if (!task)
        FDependsOnWBS = QString();
    ReportChanged();
}

QString TKyrVexGanttTaskDependency::DependsOnWBS() const
{
    return FDependsOnTask ? FDependsOnTask->WBS() : FDependsOnWBS;
}

void TKyrVexGanttTaskDependency::SetDependsOnWBS(const QString& value)
{
    // The comparison uses the effective text. Setting the WBS a linked target already has does
    // nothing and keeps the link.
    if (value == DependsOnWBS())
        return;
    TKyrVexGanttTask* target = nullptr;
    // Without an owner or project no lookup is made, and the text is simply stored.
    if (const TKyrVexGanttTask* owner = OwnerTask(); owner && owner->OwnerProject())
        target = owner->OwnerProject()->GetTaskByWBS(value);
    LinkTarget(IsAcceptableTarget(target) ? target : nullptr);
    // This covers a text with no task, a refused task and a missing project. It replaces the old
    // target's text that LinkTarget stored while unlinking.
    if (!FDependsOnTask)
        FDependsOnWBS = value;
    ReportChanged();
}

void TKyrVexGanttTaskDependency::SetDependsOnText(const QString& value)
{
    // LinkTarget stores the old target's WBS, and the next line overwrites it at once.
    LinkTarget(nullptr);
    FDependsOnWBS = value;
}

void TKyrVexGanttTaskDependency::ReportChanged()
{
    // A dependency outside a collection reports to no one.
    if (FCollection)
        FCollection->DoInternalTaskDependencyChanged(this);
}

TKyrVexGanttTaskDependencies::TKyrVexGanttTaskDependencies(TKyrVexGanttTask* task)
    : FTask(task)
{
}

// Links are dropped before the items are destroyed, so no target's successor list still holds a
// dependency from this list.
TKyrVexGanttTaskDependencies::~TKyrVexGanttTaskDependencies()
{
    for (TKyrVexGanttTaskDependency* dependency : *this)
        dependency->DropLink();
}

TKyrVexGanttTaskDependency* TKyrVexGanttTaskDependencies::Add()
{
    // The new dependency's collection is this list, so its later target checks are judged against
    // this list's task.
    return AppendItem(std::make_unique<TKyrVexGanttTaskDependency>(this));
}

TKyrVexGanttTaskDependency* TKyrVexGanttTaskDependencies::Insert(int index)
{
    return InsertItem(index, std::make_unique<TKyrVexGanttTaskDependency>(this));
}

void TKyrVexGanttTaskDependencies::Delete(int index)
{
    TKyrVexGanttTaskDependency* dependency = Items(index);
    if (!dependency)
        return;
    // The link must go before TakeItem, whose result is discarded and so destroys the dependency.
    dependency->DropLink();
    TakeItem(index);
    // A removal is reported through the task's DependenciesChanged, not through the per-dependency
    // path.
    if (FTask)
        FTask->DependenciesChanged();
}

void TKyrVexGanttTaskDependencies::Clear()
{
    // Clearing an empty list reports nothing.
    if (Count() == 0)
        return;
    for (TKyrVexGanttTaskDependency* dependency : *this)
        dependency->DropLink();
    TakeAll();
    if (FTask)
        FTask->DependenciesChanged();
}

void TKyrVexGanttTaskDependencies::Assign(const TKyrVexGanttTaskDependencies& source)
{
    // Without this guard, TakeAll would destroy the source's items before they could be copied.
    if (&source == this)
        return;
    for (TKyrVexGanttTaskDependency* dependency : *this)
        dependency->DropLink();
    TakeAll();
    for (const TKyrVexGanttTaskDependency* dependency : source)
        Add()->Assign(*dependency);
}

TKyrVexGanttTaskDependency* TKyrVexGanttTaskDependencies::AddDependency(TKyrVexGanttTask* task,
                                                                        TKyrVexGanttTaskDependencyType type,
                                                                        double delayValue,
                                                                        TKyrVexGanttDurationType delayType)
{
    TKyrVexGanttTaskDependency* dependency = Add();
    // The fields are written directly, through friendship, so the three settings produce the
    // single report at the end instead of one report each.
    if (task) {
        // The WBS text is kept when the target is refused (a task never depends on itself).
        if (dependency->IsAcceptableTarget(task))
            dependency->LinkTarget(task);
        else
            dependency->FDependsOnWBS = task->WBS();
    }
    dependency->FDependencyType = type;
    dependency->FDelay.SetDurationSilently(delayType, delayValue);
    dependency->ReportChanged();
    return dependency;
}

void TKyrVexGanttTaskDependencies::DoInternalTaskDependencyChanged(TKyrVexGanttTaskDependency* dependency)
{
    // The list passes itself along, so the task can tell which dependency list changed.
    if (FTask)
        FTask->DoInternalTaskDependencyChanged(this, dependency);
}
