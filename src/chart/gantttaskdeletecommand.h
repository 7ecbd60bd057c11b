// Tasks deleted through the chart, each with its whole sub-tree.
//
// Each sub-tree is kept (TKyrVexGanttSubTreeSnapshot) just before it is deleted, in the
// order of the deletions, so that an undo restores them in the reverse order: every one
// comes back at its place with its links, and the tasks outside it that depended on it get
// their entries back. The restored tasks are announced to the chart one by one, so an
// adapter inserts their records again (with their old keys unless the table makes keys).
// A redo deletes them again, by serial, through the project.
#pragma once

#include "chart/ganttchartcommand.h"
#include "model/ganttsubtreesnapshot.h"

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttTaskDeleteCommand : public TKyrVexGanttChartCommand
{
public:
    explicit TKyrVexGanttTaskDeleteCommand(TKyrVexCustomGanttChart& chart) : TKyrVexGanttChartCommand(chart) {}

    // Deletes the tasks (a task below another one given goes with it), keeping each first.
    // Returns how many tasks the deletion took, sub-tasks included; the entry is named.
    int Delete(const std::vector<TKyrVexGanttTask*>& tasks);

    QString UndoConflict() const override;
    QString RedoConflict() const override;
    bool IsEmpty() const override { return FSubTrees.empty(); }

protected:
    void Apply() override;
    void Revert() override;

private:
    std::vector<TKyrVexGanttSubTreeSnapshot> FSubTrees;
    // The outside tasks' inputs once every deletion was done.
    std::vector<TKyrVexGanttTaskSnapshot> FOutsideAfter;
};
