/*
 * Captures a task with its whole sub-tree, its place and the outside tasks whose dependencies
 * point into it, and rebuilds that sub-tree later, either as the same tasks (Restore) or as a
 * fresh copy (RestoreCopy). The constructor records each node's inputs, database key and sub-task
 * count in display order, each node followed by its sub-tasks; CreateTasks replays that order with
 * a stack to rebuild the nesting. Both rebuilds run inside one project update in a fixed order:
 * create every task, announce all of them, put the inputs back, then call Changed. Matches and
 * Delete find the root again by its serial.
 */
#include "model/ganttsubtreesnapshot.h"

#include "model/ganttproject.h"

#include <algorithm>

// A top-level root stores parent serial 0, which CanRestore and Matches read as the top level.
TKyrVexGanttSubTreeSnapshot::TKyrVexGanttSubTreeSnapshot(const TKyrVexGanttTask& root)
    : FParentSerial(root.ParentTask() ? root.ParentTask()->Serial() : 0)
    , FIndex(root.Index())
{
    std::vector<const TKyrVexGanttTask*> tasks{&root};
    // The root comes first and its descendants follow, which gives FNodes the order that
    // CreateTasks and the index-paired loops in Restore and RestoreCopy rely on.
    KyrVexForEachTask(root.SubTasks(), [&tasks](const TKyrVexGanttTask* task) { tasks.push_back(task); });
    FNodes.reserve(tasks.size());
    for (const TKyrVexGanttTask* task : tasks)
        FNodes.push_back({TKyrVexGanttTaskSnapshot(*task), task->DBKey(), task->SubTasks().Count()});
    // Successors inside the sub-tree come back with it; the others are the outside tasks.
    std::vector<const TKyrVexGanttTask*> outside;
    for (const TKyrVexGanttTask* task : tasks)
        for (const TKyrVexGanttTaskDependency* dependency : task->Successors()) {
            const TKyrVexGanttTask* owner = dependency->OwnerTask();
            // An owner inside the sub-tree is skipped because its inputs come back with the
            // sub-tree; the find keeps an owner with several links into the sub-tree from being
            // stored twice.
            if (owner != &root && !owner->IsInSubtreeOf(&root) && std::ranges::find(outside, owner) == outside.end())
                outside.push_back(owner);
        }
    for (const TKyrVexGanttTask* owner : outside)
        FOutside.emplace_back(*owner);
}

std::vector<quint64> TKyrVexGanttSubTreeSnapshot::OutsideSerials() const
{
    std::vector<quint64> serials;
    for (const TKyrVexGanttTaskSnapshot& owner : FOutside)
        serials.push_back(owner.Serial());
    return serials;
}

bool TKyrVexGanttSubTreeSnapshot::CanRestore(const TKyrVexGanttProject& project) const
{
    // Serial 0 is the top level, which always exists; any other parent must still be in the
    // project.
    if (FParentSerial != 0 && !project.GetTaskBySerial(FParentSerial))
        return false;
    // A serial that is still present means the task was never removed, and taking its serial back
    // would give two tasks the same serial.
    for (const TNode& node : FNodes)
        if (project.GetTaskBySerial(node.Task.Serial()))
            return false;
    return std::ranges::all_of(FOutside, [&project](const TKyrVexGanttTaskSnapshot& owner) {
        return project.GetTaskBySerial(owner.Serial()) != nullptr;
    });
}

std::vector<TKyrVexGanttTask*> TKyrVexGanttSubTreeSnapshot::CreateTasks(TKyrVexGanttProject& project,
                                                                        TKyrVexGanttTasks& list, int index,
                                                                        bool keepIdentity) const
{
    // Every task exists before any entry is linked, so that links inside the sub-tree find
    // their targets.
    std::vector<TKyrVexGanttTask*> created;
    created.reserve(FNodes.size());
    // Example with nodes A(2), B(0), C(1), D(0): A goes into list and pushes (A,2); B goes into A
    // and brings the count to 1; C goes into A, the count reaches 0 and A is popped, then (C,1) is
    // pushed; D goes into C and C is popped, giving A{B, C{D}}.
    std::vector<std::pair<TKyrVexGanttTask*, int>> open; // a parent and the sub-tasks it still awaits
    for (const TNode& node : FNodes) {
        TKyrVexGanttTasks& into = open.empty() ? list : open.back().first->SubTasks();
        // Only the root uses the clamped index; every later task is appended to its parent, which
        // rebuilds display order.
        const int at = open.empty() ? std::clamp(index, 0, list.Count()) : into.Count();
        TKyrVexGanttTask* task = into.Insert(at);
        if (keepIdentity) {
            project.TakeBackSerial(task, node.Task.Serial());
            // An empty key is not written, so a task that had no record keeps the new task's key.
            if (!node.DBKey.isEmpty())
                task->SetDBKey(node.DBKey);
        }
        created.push_back(task);
        // The parent's count is lowered before this node pushes its own entry, so a node's
        // sub-tasks go into the node and not into its parent.
        if (!open.empty() && --open.back().second == 0)
            open.pop_back();
        if (node.SubTaskCount > 0)
            open.emplace_back(task, node.SubTaskCount);
    }
    return created;
}

void TKyrVexGanttSubTreeSnapshot::Announce(const std::vector<TKyrVexGanttTask*>& created)
{
    // Before they are filled: a store hears of each one (and makes its record) before the
    // task's own changes reach it.
    for (TKyrVexGanttTask* task : created)
        task->FCollection->DoTaskAdded(task);
}

TKyrVexGanttTask* TKyrVexGanttSubTreeSnapshot::Restore(TKyrVexGanttProject& project) const
{
    if (!CanRestore(project))
        return nullptr;
    const TKyrVexGanttProjectUpdate update(&project);
    TKyrVexGanttTask* parent = project.GetTaskBySerial(FParentSerial);
    const std::vector<TKyrVexGanttTask*> created =
        CreateTasks(project, parent ? parent->SubTasks() : project.Tasks(), FIndex, true);
    Announce(created);
    // created[i] is the task made from FNodes[i], since CreateTasks creates them in the same
    // order.
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        FNodes[i].Task.RestoreInside(*created[i]);
    // This runs after the whole sub-tree exists, so the outside tasks' restored entries find their
    // targets.
    for (const TKyrVexGanttTaskSnapshot& owner : FOutside)
        if (TKyrVexGanttTask* task = project.GetTaskBySerial(owner.Serial()))
            owner.RestoreInside(*task);
    // The tree changed: every date is derived again when the bracket closes.
    project.Changed();
    // FNodes always holds the root, so created is never empty here.
    return created.front();
}

TKyrVexGanttTask* TKyrVexGanttSubTreeSnapshot::RestoreCopy(TKyrVexGanttProject& project, TKyrVexGanttTask* parent,
                                                          int index) const
{
    // A parent from another project, or one already removed, is refused.
    if (parent && !project.Contains(parent))
        return nullptr;
    const TKyrVexGanttProjectUpdate update(&project);
    const std::vector<TKyrVexGanttTask*> created =
        CreateTasks(project, parent ? parent->SubTasks() : project.Tasks(), index, false);
    // Maps each original serial to its copy's serial; CopyAs uses it so that entries between tasks
    // of the sub-tree point at the copies.
    QHash<quint64, quint64> copyOf;
    copyOf.reserve(qsizetype(created.size()));
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        copyOf.insert(FNodes[i].Task.Serial(), created[i]->Serial());
    Announce(created);
    for (std::size_t i = 0; i < FNodes.size(); ++i)
        FNodes[i].Task.CopyAs(created[i]->Serial(), copyOf).RestoreInside(*created[i]);
    project.Changed();
    return created.front();
}

bool TKyrVexGanttSubTreeSnapshot::Matches(const TKyrVexGanttProject& project) const
{
    const TKyrVexGanttTask* root = project.GetTaskBySerial(RootSerial());
    // The root must be back at the same index under the same parent, not just present.
    if (!root || root->Index() != FIndex || (root->ParentTask() ? root->ParentTask()->Serial() : 0) != FParentSerial)
        return false;
    return std::ranges::all_of(FNodes, [&project](const TNode& node) {
        const TKyrVexGanttTask* task = project.GetTaskBySerial(node.Task.Serial());
        // The sub-task count is compared as well, so a task added under one of the nodes breaks
        // the match.
        return task && node.Task.Matches(*task) && task->SubTasks().Count() == node.SubTaskCount;
    });
}

void TKyrVexGanttSubTreeSnapshot::Delete(TKyrVexGanttProject& project) const
{
    // When the root is not in the project nothing happens.
    if (TKyrVexGanttTask* root = project.GetTaskBySerial(RootSerial()))
        project.DeleteTask(root);
}
