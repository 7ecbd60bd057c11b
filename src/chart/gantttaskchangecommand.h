// A change of some tasks' own inputs, made in place: a bar moved or sized with the mouse
// or the keys, or the task editor (with its dependency editor) closed with OK.
//
// Made before the edit from the tasks it may touch (their inputs are taken then), and
// finished after it (taken again); only the tasks whose inputs differ are kept. The
// tasks the scheduler moves in consequence are not kept: restoring the edited tasks' inputs
// derives their dates again.
//
// Consecutive key nudges of one bar are one entry: a nudge merges into the previous one
// when both are nudges of the same kind on the same task.
#pragma once

#include "chart/ganttchartcommand.h"
#include "model/gantttasksnapshot.h"

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttTaskChangeCommand : public TKyrVexGanttChartCommand
{
public:
    enum class TNudge { None, Move, Size };

    // Takes the inputs of the tasks and of every task below them.
    TKyrVexGanttTaskChangeCommand(TKyrVexCustomGanttChart& chart, const std::vector<const TKyrVexGanttTask*>& tasks,
                                  TNudge nudge = TNudge::None);

    // Takes the inputs again after the edit, keeps the tasks that changed, and names the entry.
    void Finish(const QString& text);

    QString UndoConflict() const override { return ChangedSince(FAfter); }
    QString RedoConflict() const override { return ChangedSince(FBefore); }
    bool IsEmpty() const override { return FBefore.empty(); }
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

protected:
    void Apply() override { Restore(FAfter); }
    void Revert() override { Restore(FBefore); }

private:
    // Every task found by its serial gets the inputs; one project update, one refresh.
    void Restore(const std::vector<TKyrVexGanttTaskSnapshot>& snapshots) const;

    TNudge FNudge;
    std::vector<TKyrVexGanttTaskSnapshot> FBefore;
    std::vector<TKyrVexGanttTaskSnapshot> FAfter;
};
