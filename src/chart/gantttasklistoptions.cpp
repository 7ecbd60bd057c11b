/*
 * Holds the task list options and turns column changes and date-pattern changes into the chart's
 * OnColumnsChanged and OnItemOptionsChanged. The constructor fills the default columns before it
 * binds the collection's OnChanged, so that first fill raises no OnColumnsChanged.
 */
#include "chart/gantttasklistoptions.h"

#include "chart/gantttasktexts.h"

TKyrVexGanttTaskListOptions::TKyrVexGanttTaskListOptions(QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
    , FDateFormat(TKyrVexGanttDateTimeText::DefaultDatePattern())
{
    FColumns.SetDefaultColumns();
    FColumns.OnChanged = [this](QObject*) { DoColumnsChanged(); };
}

void TKyrVexGanttTaskListOptions::Assign(const TKyrVexGanttTaskListOptions& ASource)
{
    FIsVisible = ASource.FIsVisible;
    FColumns.Assign(ASource.FColumns);
    SetDateFormat(ASource.FDateFormat);
    FSizeableColumns = ASource.FSizeableColumns;
}

void TKyrVexGanttTaskListOptions::ChangeScale(int ANumerator, int ADenominator)
{
    FColumns.ChangeScale(ANumerator, ADenominator);
}

void TKyrVexGanttTaskListOptions::SetDateFormat(const QString& AValue)
{
    // An equal pattern returns here, so an unchanged value never makes the chart rebuild its node
    // texts.
    if (FDateFormat == AValue)
        return;
    FDateFormat = AValue;
    DoItemOptionsChanged();
}

void TKyrVexGanttTaskListOptions::DoItemOptionsChanged()
{
    if (OnItemOptionsChanged)
        OnItemOptionsChanged(this);
}

void TKyrVexGanttTaskListOptions::DoColumnsChanged()
{
    if (OnColumnsChanged)
        OnColumnsChanged(this);
}
