#include "chart/ganttchartcommand.h"

#include "chart/ganttchart.h"
#include "model/ganttproject.h"

#include <utility>

void TKyrVexGanttChartCommand::redo()
{
    if (std::exchange(FDone, false))
        return;
    Apply();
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
