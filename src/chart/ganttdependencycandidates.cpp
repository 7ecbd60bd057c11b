#include "chart/ganttdependencycandidates.h"

#include "model/ganttproject.h"

TKyrVexGanttDependencyCandidates::TKyrVexGanttDependencyCandidates(const TKyrVexGanttTask& owner)
{
    std::vector<const TKyrVexGanttTask*> pending{&owner};
    auto block = [this, &pending](const TKyrVexGanttTask* task) {
        if (task && FBlocked.insert(task).second)
            pending.push_back(task);
    };
    FBlocked.insert(&owner);
    KyrVexForEachTask(owner.SubTasks(), block);
    // Backwards over the edges a schedule is made of: whoever depends on a blocked task,
    // and the parent whose span covers it.
    while (!pending.empty()) {
        const TKyrVexGanttTask* task = pending.back();
        pending.pop_back();
        for (const TKyrVexGanttTaskDependency* successor : task->Successors())
            block(successor->OwnerTask());
        block(task->ParentTask());
    }
    if (const TKyrVexGanttProject* project = owner.OwnerProject()) {
        KyrVexForEachTask(project->Tasks(), [this](TKyrVexGanttTask* task) {
            if (!FBlocked.contains(task))
                FTasks.push_back(task);
        });
    }
}
