/*
 * Copies one chart interaction object's switches into another, field by field.
 */
#include "chart/ganttchartinteraction.h"

// Writes the fields directly instead of calling the setters, and leaves ShowEditorOnF2Press
// unchanged.
void TKyrVexGanttChartInteraction::Assign(const TKyrVexGanttChartInteraction& ASource)
{
    FSelectItemOnRowClick = ASource.FSelectItemOnRowClick;
    FShowEditorOnDoubleClick = ASource.FShowEditorOnDoubleClick;
    FShowEditorLockedProperty = ASource.FShowEditorLockedProperty;
    FEnableMoveTasks = ASource.FEnableMoveTasks;
    FEnableSizeTasks = ASource.FEnableSizeTasks;
    FJumpToSelectedItemStartDate = ASource.FJumpToSelectedItemStartDate;
}
