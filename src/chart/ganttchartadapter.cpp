/*
 * Carries out the loading side of the adapter: the activation state, emptying and refilling the
 * chart's project, and a reload that toggles the state.
 */
#include "chart/ganttchartadapter.h"

#include "chart/ganttchart.h"
#include "model/ganttproject.h"

TKyrVexGanttChartAdapter::TKyrVexGanttChartAdapter(QObject* owner) : TKyrVexCustomComponent(owner) {}


void TKyrVexGanttChartAdapter::SetActive(bool value)
{
    if (value == FActive)
        return;
    FActive = value;
    if (value)
        LoadTasks();
}

void TKyrVexGanttChartAdapter::LoadTasks()
{
    if (!FGanttChart || !FGanttChart->Project())
        return;
    const TKyrVexGanttChartUpdate update(*FGanttChart);
    FGanttChart->Project()->Tasks().Clear();
    if (FActive)
        GetTasks();
}

void TKyrVexGanttChartAdapter::UpdateTasks()
{
    // Deactivating first makes the next SetActive(true) a real change, so it loads even when the
    // adapter is already active.
    SetActive(false);
    SetActive(true);
}
