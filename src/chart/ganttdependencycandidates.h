// The tasks that a dependency of a given task may point at.
//
// A task X is offered only when its dates do not already depend on the owner: the owner
// and its sub-tree must not be reachable from X over the "depends on" and "parent made of
// sub-tasks" edges. That excludes the owner, its sub-tasks and its ancestors, so no choice
// can close a cycle. One walk backwards from the owner's sub-tree finds every such X, so
// the cost is O(tasks + dependencies), once per dialog.
#pragma once

#include <unordered_set>
#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttDependencyCandidates
{
public:
    explicit TKyrVexGanttDependencyCandidates(const TKyrVexGanttTask& owner);

    // The offered tasks of the owner's project, in display order.
    const std::vector<TKyrVexGanttTask*>& Tasks() const { return FTasks; }
    // The task's dates depend on the owner (or it is the owner): it is never offered.
    bool DependsOnOwner(const TKyrVexGanttTask* task) const { return FBlocked.contains(task); }

private:
    std::unordered_set<const TKyrVexGanttTask*> FBlocked;
    std::vector<TKyrVexGanttTask*> FTasks;
};
