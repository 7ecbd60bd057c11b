/*
 * Sets up the chart appearance's nested parts and carries out copying, rescaling and the task list
 * width setter. The constructor watches seven nested parts: the three bar looks, the options, and
 * the timeline, task list and splitter appearances. The dependency line is not among them. Assign
 * and ChangeScale each hold an update guard for the whole run, so their many field changes reach
 * the watchers together.
 */
#include "chart/ganttchartappearance.h"

TKyrVexGanttChartAppearance::TKyrVexGanttChartAppearance(QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
{
    for (TKyrVexGanttOptionsObject* nested :
         std::initializer_list<TKyrVexGanttOptionsObject*>{&FDefaultItemAppearance, &FUnscheduledItemAppearance,
                                                           &FDefaultParentAppearance, &FOptions, &FTimeLineAppearance,
                                                           &FTaskListAppearance, &FSplitterAppearance})
        Watch(*nested);
}

void TKyrVexGanttChartAppearance::Assign(const TKyrVexGanttChartAppearance& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FDefaultItemAppearance.Assign(ASource.FDefaultItemAppearance);
    FDefaultParentAppearance.Assign(ASource.FDefaultParentAppearance);
    FOptions.Assign(ASource.FOptions);
    // The four sizes are written directly rather than through their setters, so Assign raises no
    // OnTaskListWidthSet even when the width differs.
    FHeaderHeight = ASource.FHeaderHeight;
    FItemHeight = ASource.FItemHeight;
    FSplitterWidth = ASource.FSplitterWidth;
    FTaskListWidth = ASource.FTaskListWidth;
    FUnscheduledItemAppearance.Assign(ASource.FUnscheduledItemAppearance);
    FDependencyLine.Assign(ASource.FDependencyLine);
    FTimeLineAppearance.Assign(ASource.FTimeLineAppearance);
    FTaskListAppearance.Assign(ASource.FTaskListAppearance);
}

void TKyrVexGanttChartAppearance::ChangeScale(int ANumerator, int ADenominator)
{
    TKyrVexUpdateGuard guard(*this);
    // Each size goes through its setter, so a changed TaskListWidth raises OnTaskListWidthSet even
    // inside the guard.
    SetHeaderHeight(KyrVexMulDiv(FHeaderHeight, ANumerator, ADenominator));
    SetItemHeight(KyrVexMulDiv(FItemHeight, ANumerator, ADenominator));
    SetSplitterWidth(KyrVexMulDiv(FSplitterWidth, ANumerator, ADenominator));
    SetTaskListWidth(KyrVexMulDiv(FTaskListWidth, ANumerator, ADenominator));
    for (TKyrVexGanttItemAppearance* item : {&FDefaultItemAppearance, &FUnscheduledItemAppearance,
                                             &FDefaultParentAppearance})
        item->ChangeScale(ANumerator, ADenominator);
    FTimeLineAppearance.ChangeScale(ANumerator, ADenominator);
    FTaskListAppearance.ChangeScale(ANumerator, ADenominator);
}

void TKyrVexGanttChartAppearance::SetTaskListWidth(int AValue)
{
    if (FTaskListWidth == AValue)
        return;
    FTaskListWidth = AValue;
    DoTaskListWidthSet(AValue);
}

void TKyrVexGanttChartAppearance::DoTaskListWidthSet(int AValue)
{
    // An unassigned handler is skipped; a subclass can override DoTaskListWidthSet to react
    // without one.
    if (OnTaskListWidthSet)
        OnTaskListWidthSet(this, AValue);
}
