// One edit a person made through the chart, as an entry of the chart's undo history.
//
// A command is made after its edit is done: the stack's first redo() (at the push) does
// nothing, every later one does the edit again. It keeps only what it needs to put its
// tasks back, found again by their serials. Before an undo (redo) the history asks
// UndoConflict (RedoConflict): a task changed elsewhere since, such as by another client of
// the database, is not overwritten; the command says why instead and stays where it is.
//
// Undo and redo run outside the chart's own bracket, through the project's update bracket
// and the chart's refresh batch, so that the views, the adapter and the chart's events
// hear of the restored tasks exactly as they heard of the edit. A step never raises: what
// it meets is the step's failure, for the history to take the step back.
#pragma once

#include "model/gantttasksnapshot.h"

#include <QString>
#include <QUndoCommand>

#include <vector>

class TKyrVexCustomGanttChart;

class TKyrVexGanttChartCommand : public QUndoCommand
{
public:
    // Empty when the command can be undone (redone) now; else why not, for a person.
    virtual QString UndoConflict() const = 0;
    virtual QString RedoConflict() const = 0;
    // The edit changed nothing: the history drops the command.
    virtual bool IsEmpty() const = 0;

    // What the step raises (a store refusing a write) is handed to the chart's history as
    // the step's failure, which takes the step back.
    void undo() final;
    void redo() final;

protected:
    explicit TKyrVexGanttChartCommand(TKyrVexCustomGanttChart& chart) : FChart(chart) {}

    virtual void Apply() = 0;
    virtual void Revert() = 0;
    TKyrVexCustomGanttChart& Chart() const { return FChart; }
    // Empty when every task is in the chart's project with the inputs given; else which one
    // is gone or was changed since, for a person.
    QString ChangedSince(const std::vector<TKyrVexGanttTaskSnapshot>& expected) const;

private:
    void Run(void (TKyrVexGanttChartCommand::*step)());

    TKyrVexCustomGanttChart& FChart;
    // The edit was made before the push: the push's redo() has nothing to do.
    bool FDone = true;
};
