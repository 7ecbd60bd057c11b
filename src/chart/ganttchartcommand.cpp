/*
 * Runs the undo entry's steps. Both undo and redo go through Run, which executes Revert or Apply
 * inside one refresh batch of the chart and hands any std::exception it raises to the history's
 * StepFailed. ChangedSince finds conflicts by looking each task up again by its serial.
 */
#include "chart/ganttchartcommand.h"

#include "chart/ganttchart.h"
#include "chart/ganttundohistory.h"
#include "model/ganttproject.h"

#include <exception>
#include <utility>

void TKyrVexGanttChartCommand::undo()
{
    Run(&TKyrVexGanttChartCommand::Revert);
}

void TKyrVexGanttChartCommand::redo()
{
    // std::exchange reads the flag and clears it, so only the push's redo skips; every later redo
    // reaches Apply.
    if (std::exchange(FDone, false))
        return;
    Run(&TKyrVexGanttChartCommand::Apply);
}

void TKyrVexGanttChartCommand::Run(void (TKyrVexGanttChartCommand::*step)())
{
    try {
        // The views take the step's tasks in one refresh, as they took the edit's.
        const TKyrVexGanttChartRefreshBatch refresh(FChart);
        (this->*step)();
    } catch (const std::exception& error) {
        FChart.UndoHistory().StepFailed(QString::fromUtf8(error.what()));
    }
}

QString TKyrVexGanttChartCommand::ChangedSince(const std::vector<TKyrVexGanttTaskSnapshot>& expected) const
{
    for (const TKyrVexGanttTaskSnapshot& snapshot : expected) {
        const TKyrVexGanttTask* task = FChart.Project()->GetTaskBySerial(snapshot.Serial());
        if (!task)
            return QStringLiteral("'%1' is no longer in the plan.").arg(snapshot.Name());
        if (!snapshot.Matches(*task))
            return QStringLiteral("'%1' was changed elsewhere since.").arg(task->Name());
    }
    return {};
}
