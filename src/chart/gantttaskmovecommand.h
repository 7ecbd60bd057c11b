// A task moved with its sub-tree to another place in the outline: indented, outdented,
// moved up or down among its siblings, or dragged in the task list.
//
// It keeps the task's serial and its place before and after (the parent's serial, 0 for
// the top level, and the index there). Undo and redo move the same task object back and
// forth, so its key, its links and every other task stay as they are; the scheduler
// derives the parents' spans again.
#pragma once

#include "chart/ganttchartcommand.h"

#include <QString>
#include <QtGlobal>

class TKyrVexGanttTask;

class TKyrVexGanttTaskMoveCommand : public TKyrVexGanttChartCommand
{
public:
    // Takes the task's place before the move.
    TKyrVexGanttTaskMoveCommand(TKyrVexCustomGanttChart& chart, const TKyrVexGanttTask& task);

    // Takes the place after the move and names the entry.
    void Finish(const QString& text);

    QString UndoConflict() const override { return Conflict(FAfter); }
    QString RedoConflict() const override { return Conflict(FBefore); }
    bool IsEmpty() const override { return FBefore == FAfter; }

protected:
    void Apply() override { MoveTo(FAfter); }
    void Revert() override { MoveTo(FBefore); }

private:
    struct TPlace
    {
        quint64 Parent = 0;
        int Index = -1;
        bool operator==(const TPlace&) const = default;
    };
    static TPlace PlaceOf(const TKyrVexGanttTask& task);
    // Empty when the task is at expected and can go to the other place.
    QString Conflict(const TPlace& expected) const;
    void MoveTo(const TPlace& place) const;

    quint64 FSerial;
    QString FName;
    TPlace FBefore;
    TPlace FAfter;
};
