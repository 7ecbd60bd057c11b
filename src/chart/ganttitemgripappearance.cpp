/*
 * Watching the fill and stroke makes edits through their references report as a change of the grip
 * appearance.
 */
#include "chart/ganttitemgripappearance.h"

TKyrVexGanttItemGripAppearance::TKyrVexGanttItemGripAppearance(QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
{
    Watch({&FFill, &FStroke});
}

void TKyrVexGanttItemGripAppearance::Assign(const TKyrVexGanttItemGripAppearance& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FFill.Assign(ASource.FFill);
    FStroke.Assign(ASource.FStroke);
}
