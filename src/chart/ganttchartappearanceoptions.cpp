/*
 * Carries out the switches' Assign by writing each field of the source straight into this object;
 * SetNested in the chart appearance wraps it with its single Changed report.
 */
#include "chart/ganttchartappearanceoptions.h"

void TKyrVexGanttChartAppearanceOptions::Assign(const TKyrVexGanttChartAppearanceOptions& ASource)
{
    FDrawParentTasks = ASource.FDrawParentTasks;
    FUseDefaultAppearance = ASource.FUseDefaultAppearance;
    FUseParentAppearance = ASource.FUseParentAppearance;
    FDrawUnscheduledTasks = ASource.FDrawUnscheduledTasks;
    FShowProgress = ASource.FShowProgress;
    FDrawTaskName = ASource.FDrawTaskName;
    FDrawTasksByState = ASource.FDrawTasksByState;
    FDrawSelectionGrip = ASource.FDrawSelectionGrip;
    FDrawHoverItem = ASource.FDrawHoverItem;
}
