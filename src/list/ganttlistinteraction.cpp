/*
 * Only switching ColumnSizing on calls OnColumnSizingOn; setting the same value again does
 * nothing.
 */
#include "list/ganttlistinteraction.h"

void TKyrVexGanttListInteraction::SetColumnSizing(bool sizing)
{
    if (FColumnSizing == sizing)
        return;
    FColumnSizing = sizing;
    if (sizing && OnColumnSizingOn)
        OnColumnSizingOn();
}
