// Tasks added through the chart, each with its sub-tree: a new task, or pasted copies.
//
// Made once the tasks are in the plan (and a store has made their records): each sub-tree
// is kept as it is then, so that an undo deletes it and a redo puts it back at its place
// with the same serials and database keys, exactly as the undo of a deletion does.
#pragma once

#include "chart/ganttchartcommand.h"
#include "model/ganttsubtreesnapshot.h"

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttTaskInsertCommand : public TKyrVexGanttChartCommand
{
public:
    explicit TKyrVexGanttTaskInsertCommand(TKyrVexCustomGanttChart& chart) : TKyrVexGanttChartCommand(chart) {}

    // Keeps the added tasks, in the order they were added, and names the entry.
    void Finish(const std::vector<TKyrVexGanttTask*>& roots, const QString& text);

    QString UndoConflict() const override;
    QString RedoConflict() const override;
    bool IsEmpty() const override { return FSubTrees.empty(); }

protected:
    void Apply() override;
    void Revert() override;

private:
    std::vector<TKyrVexGanttSubTreeSnapshot> FSubTrees;
};
