// Links the dependencies a reader created with their WBS text only, refusing those that
// would make a task depend on itself, directly or through other tasks. The CSV and the
// JSON reader both link through it, so the same plan keeps the same links in either format.
//
// The rule: links are taken in the order they were added (readers add them in the plan's
// display order, each task's dependencies in their order). A link is refused when its
// target is its own task, an ancestor or a descendant of it, or already depends on it
// through the links accepted before and the sub-task to parent relations the scheduler
// follows. A refused link, like a text that names no task, keeps its text and no target,
// so that a save writes back what was read; each one is a load warning naming both tasks.
//
// The accepted links keep a topological order that is repaired only where a new link
// contradicts it (Pearce-Kelly), so links that follow the plan's order cost O(1) and one
// stray link in a long chain costs one walk of the chain, not one per link.
#pragma once

#include <vector>

class TKyrVexGanttProject;
class TKyrVexGanttTask;
class TKyrVexGanttTaskDependency;
class TKyrVexLoadWarnings;

class TKyrVexGanttDependencyLinker
{
public:
    // The dependency (of a task) and the task its text names, null for none.
    void Add(TKyrVexGanttTaskDependency& dependency, TKyrVexGanttTask* target);
    // Adds every dependency of the project that has a text and no target, in display
    // order, with the task its text names in the project's numbering.
    void AddUnlinked(const TKyrVexGanttProject& project);
    // Links the acceptable dependencies, reports the others and returns how many were not linked.
    int Apply(TKyrVexLoadWarnings& warnings);

private:
    struct Link
    {
        TKyrVexGanttTaskDependency* Dependency;
        TKyrVexGanttTask* Target;
    };
    std::vector<Link> FLinks;
};
