/*
 * Records a task's place in the outline (the parent's serial and the index) before and after a
 * move, and replays either place by looking the task up by its serial. Conflict refuses a replay
 * unless the task still stands at the expected place and the other place's parent still exists.
 */
#include "chart/gantttaskmovecommand.h"

#include "chart/ganttchart.h"
#include "model/ganttproject.h"

TKyrVexGanttTaskMoveCommand::TKyrVexGanttTaskMoveCommand(TKyrVexCustomGanttChart& chart, const TKyrVexGanttTask& task)
    : TKyrVexGanttChartCommand(chart)
    , FSerial(task.Serial())
    , FName(task.Name())
    , FBefore(PlaceOf(task))
    , FAfter(FBefore)
{
}

void TKyrVexGanttTaskMoveCommand::Finish(const QString& text)
{
    // If the task is gone by now, FAfter stays equal to FBefore, and IsEmpty then reports the
    // command as empty.
    if (const TKyrVexGanttTask* task = Chart().Project()->GetTaskBySerial(FSerial))
        FAfter = PlaceOf(*task);
    setText(text);
}

TKyrVexGanttTaskMoveCommand::TPlace TKyrVexGanttTaskMoveCommand::PlaceOf(const TKyrVexGanttTask& task)
{
    // A top-level task gets parent serial 0, which never names a task.
    return {task.ParentTask() ? task.ParentTask()->Serial() : 0, task.Index()};
}

QString TKyrVexGanttTaskMoveCommand::Conflict(const TPlace& expected) const
{
    const TKyrVexGanttProject& project = *Chart().Project();
    const TKyrVexGanttTask* task = project.GetTaskBySerial(FSerial);
    if (!task)
        return QStringLiteral("'%1' is no longer in the plan.").arg(FName);
    if (!(PlaceOf(*task) == expected))
        return QStringLiteral("'%1' was moved elsewhere since.").arg(task->Name());
    // expected is always one of the two member places, compared by address, so the target is the
    // other one.
    const TPlace& other = &expected == &FAfter ? FBefore : FAfter;
    const TKyrVexGanttTask* parent = project.GetTaskBySerial(other.Parent);
    // Serial 0 means the top level, where the null parent lookup is expected rather than a loss.
    if (other.Parent != 0 && !parent)
        return QStringLiteral("The former parent of '%1' is no longer in the plan.").arg(task->Name());
    return task->MoveRefusal(parent);
}

void TKyrVexGanttTaskMoveCommand::MoveTo(const TPlace& place) const
{
    TKyrVexGanttProject& project = *Chart().Project();
    if (TKyrVexGanttTask* task = project.GetTaskBySerial(FSerial))
        task->MoveTo(project.GetTaskBySerial(place.Parent), place.Index);
}
