/*
 * Keeps the tasks deleted through the chart so the deletion can be undone and redone. Delete
 * snapshots each task's sub-tree just before the project deletes it. Once all are gone, it
 * snapshots every outside task that those snapshots name, as it then stands. UndoConflict compares
 * those outside tasks with that state and checks that each parent is still there and no root has
 * returned. Revert restores the sub-trees newest first, and Apply deletes them again oldest first.
 */
#include "chart/gantttaskdeletecommand.h"

#include "chart/ganttchart.h"
#include "chart/ganttcommandtexts.h"
#include "model/ganttproject.h"

#include <set>

int TKyrVexGanttTaskDeleteCommand::Delete(const std::vector<TKyrVexGanttTask*>& tasks)
{
    TKyrVexGanttProject* project = Chart().Project();
    // By serial: a handler of an earlier deletion may have taken a later task with it.
    std::vector<quint64> serials;
    for (const TKyrVexGanttTask* task : tasks)
        if (task && project->Contains(task))
            serials.push_back(task->Serial());
    int count = 0;
    // A serial that no longer resolves went with an earlier sub-tree, so its tasks are already in
    // that snapshot's count. A refused DeleteTask keeps no snapshot.
    for (quint64 serial : serials) {
        TKyrVexGanttTask* task = project->GetTaskBySerial(serial);
        if (!task)
            continue;
        TKyrVexGanttSubTreeSnapshot snapshot(*task);
        if (!project->DeleteTask(task))
            continue;
        // Count includes the sub-tasks, and the command returns this running total.
        count += snapshot.Count();
        FSubTrees.push_back(std::move(snapshot));
    }
    // An outside task named by several sub-trees is kept once. One that is gone by now is not kept
    // at all.
    std::set<quint64> outside;
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees)
        for (quint64 serial : subTree.OutsideSerials())
            if (outside.insert(serial).second)
                if (const TKyrVexGanttTask* task = project->GetTaskBySerial(serial))
                    FOutsideAfter.emplace_back(*task);
    // The entry is named after the first deleted root and the total count.
    if (!FSubTrees.empty())
        setText(TKyrVexGanttCommandTexts::Delete(FSubTrees.front().RootName(), count));
    return count;
}

QString TKyrVexGanttTaskDeleteCommand::UndoConflict() const
{
    // An outside task that differs from the state it had after the deletions blocks the undo,
    // since restoring would give it entries back.
    if (QString changed = ChangedSince(FOutsideAfter); !changed.isEmpty())
        return changed;
    const TKyrVexGanttProject& project = *Chart().Project();
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees) {
        // A parent serial of 0 is a top-level root, which needs no parent to return under.
        if (subTree.ParentSerial() != 0 && !project.GetTaskBySerial(subTree.ParentSerial()))
            return QStringLiteral("The parent of '%1' is no longer in the plan.").arg(subTree.RootName());
        if (project.GetTaskBySerial(subTree.RootSerial()))
            return QStringLiteral("'%1' is in the plan again.").arg(subTree.RootName());
    }
    return {};
}

QString TKyrVexGanttTaskDeleteCommand::RedoConflict() const
{
    const TKyrVexGanttProject& project = *Chart().Project();
    // Apply deletes by serial, so every root must be present again.
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees)
        if (!project.GetTaskBySerial(subTree.RootSerial()))
            return QStringLiteral("'%1' is no longer in the plan.").arg(subTree.RootName());
    return {};
}

void TKyrVexGanttTaskDeleteCommand::Apply()
{
    TKyrVexGanttProject& project = *Chart().Project();
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees)
        subTree.Delete(project);
}

void TKyrVexGanttTaskDeleteCommand::Revert()
{
    TKyrVexGanttProject* project = Chart().Project();
    // Newest first: when the last snapshot was taken, the earlier ones were already deleted. Each
    // restore therefore meets the plan exactly as it stood when that snapshot was kept.
    for (auto subTree = FSubTrees.rbegin(); subTree != FSubTrees.rend(); ++subTree)
        subTree->Restore(*project);
}
