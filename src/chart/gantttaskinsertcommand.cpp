/*
 * Finish records a sub-tree snapshot for each inserted root and sets the command's text.
 * UndoConflict and RedoConflict return an empty string when every snapshot still fits the project.
 * Otherwise they return a message naming the first root that fails.
 */
#include "chart/gantttaskinsertcommand.h"

#include "chart/ganttchart.h"
#include "model/ganttproject.h"

void TKyrVexGanttTaskInsertCommand::Finish(const std::vector<TKyrVexGanttTask*>& roots, const QString& text)
{
    // Null roots are skipped, so the list may hold fewer snapshots than roots.
    for (const TKyrVexGanttTask* root : roots)
        if (root)
            FSubTrees.emplace_back(*root);
    setText(text);
}

QString TKyrVexGanttTaskInsertCommand::UndoConflict() const
{
    const TKyrVexGanttProject& project = *Chart().Project();
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees)
        if (!subTree.Matches(project))
            return QStringLiteral("'%1' was changed elsewhere since.").arg(subTree.RootName());
    return {};
}

QString TKyrVexGanttTaskInsertCommand::RedoConflict() const
{
    const TKyrVexGanttProject& project = *Chart().Project();
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees)
        if (!subTree.CanRestore(project))
            return QStringLiteral("The place of '%1' is no longer in the plan.").arg(subTree.RootName());
    return {};
}

void TKyrVexGanttTaskInsertCommand::Apply()
{
    TKyrVexGanttProject& project = *Chart().Project();
    for (const TKyrVexGanttSubTreeSnapshot& subTree : FSubTrees)
        subTree.Restore(project);
}

void TKyrVexGanttTaskInsertCommand::Revert()
{
    TKyrVexGanttProject& project = *Chart().Project();
    // Roots are deleted in the reverse of the order Apply restores them.
    for (auto subTree = FSubTrees.rbegin(); subTree != FSubTrees.rend(); ++subTree)
        subTree->Delete(project);
}
