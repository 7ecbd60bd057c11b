#include "chart/ganttchartcommand.h"

#include <utility>

void TKyrVexGanttChartCommand::redo()
{
    if (std::exchange(FDone, false))
        return;
    Apply();
}
