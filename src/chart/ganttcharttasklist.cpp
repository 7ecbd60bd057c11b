/*
 * Refreshes as the base list does, then calls OnRowsChanged after a full or structural refresh
 * unless being destroyed.
 */
#include "chart/ganttcharttasklist.h"

void TKyrVexGanttChartTaskList::RefreshDisplay(TKyrVexGanttListRefresh refresh)
{
    TKyrVexCustomGanttList::RefreshDisplay(refresh);
    const bool rowsMayHaveChanged =
        refresh == TKyrVexGanttListRefresh::Full || refresh == TKyrVexGanttListRefresh::Structure;
    if (rowsMayHaveChanged && OnRowsChanged && !IsDestroying())
        OnRowsChanged();
}
