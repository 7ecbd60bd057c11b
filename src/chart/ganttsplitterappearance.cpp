/*
 * Sets up the chart's splitter options and copies them whole. The twelve fill and stroke objects
 * are handed to Watch once, at construction. Assign copies them along with the three plain values.
 */
#include "chart/ganttsplitterappearance.h"

TKyrVexGanttSplitterAppearance::TKyrVexGanttSplitterAppearance(QObject* AParent)
    : TKyrVexGanttOptionsObject(AParent)
{
    Watch({&FFill, &FStroke, &FDownFill, &FDownStroke, &FHoverFill, &FHoverStroke, &FIndicatorFill, &FIndicatorStroke,
           &FIndicatorHoverFill, &FIndicatorHoverStroke, &FIndicatorDownFill, &FIndicatorDownStroke});
}

void TKyrVexGanttSplitterAppearance::Assign(const TKyrVexGanttSplitterAppearance& ASource)
{
    // One guard around every copy, so the changes are grouped into a single update.
    TKyrVexUpdateGuard guard(*this);
    FFill.Assign(ASource.FFill);
    FStroke.Assign(ASource.FStroke);
    FDownFill.Assign(ASource.FDownFill);
    FDownStroke.Assign(ASource.FDownStroke);
    FHoverFill.Assign(ASource.FHoverFill);
    FHoverStroke.Assign(ASource.FHoverStroke);
    FIndicatorFill.Assign(ASource.FIndicatorFill);
    FIndicatorStroke.Assign(ASource.FIndicatorStroke);
    FIndicatorHoverFill.Assign(ASource.FIndicatorHoverFill);
    FIndicatorHoverStroke.Assign(ASource.FIndicatorHoverStroke);
    FIndicatorDownFill.Assign(ASource.FIndicatorDownFill);
    FIndicatorDownStroke.Assign(ASource.FIndicatorDownStroke);
    // The three plain values are stored directly rather than through their setters.
    FShowIndicator = ASource.FShowIndicator;
    FIndicator = ASource.FIndicator;
    FIndicatorMargin = ASource.FIndicatorMargin;
}
