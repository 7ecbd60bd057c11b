/*
 * Forwards read-only mode, the cell selection's visibility and the top and bottom navigation
 * button sets to the owning view. The settings object stores none of these four values, so each
 * getter reads the view's current value and each setter changes the view's own switch at once,
 * with no copy to keep in step.
 */
#include "timeline/gantttimelineinteraction.h"

#include "timeline/gantttimeline.h"

bool TKyrVexGanttTimelineInteraction::ReadOnly() const
{
    return FOwner->ReadOnly();
}

void TKyrVexGanttTimelineInteraction::SetReadOnly(bool AValue)
{
    FOwner->SetReadOnly(AValue);
}

bool TKyrVexGanttTimelineInteraction::ShowSelection() const
{
    return FOwner->ShowSelection();
}

void TKyrVexGanttTimelineInteraction::SetShowSelection(bool AValue)
{
    FOwner->SetShowSelection(AValue);
}

TKyrVexGanttTimelineSet TKyrVexGanttTimelineInteraction::TopNavigationButtons() const
{
    return FOwner->TopNavigationButtons();
}

void TKyrVexGanttTimelineInteraction::SetTopNavigationButtons(TKyrVexGanttTimelineSet AValue)
{
    FOwner->SetTopNavigationButtons(AValue);
}

TKyrVexGanttTimelineSet TKyrVexGanttTimelineInteraction::BottomNavigationButtons() const
{
    return FOwner->BottomNavigationButtons();
}

void TKyrVexGanttTimelineInteraction::SetBottomNavigationButtons(TKyrVexGanttTimelineSet AValue)
{
    FOwner->SetBottomNavigationButtons(AValue);
}
