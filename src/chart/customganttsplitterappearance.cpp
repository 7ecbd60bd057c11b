/*
 * Holds the splitter's fills, strokes, margin and picture and reports changes through OnChange.
 * The constructor registers the twelve fills and strokes with Watch. Assign copies all fourteen
 * values through their setters inside one update guard.
 */
#include "chart/customganttsplitterappearance.h"

TKyrVexCustomGanttSplitterAppearance::TKyrVexCustomGanttSplitterAppearance(QObject* AParent)
    : TKyrVexGanttPersistent(AParent)
{
    // The margin and the picture are plain values set through Store, so only the twelve owned
    // fills and strokes are watched.
    Watch({&FIndicatorDownFill, &FIndicatorDownStroke, &FIndicatorFill, &FIndicatorHoverFill, &FIndicatorHoverStroke,
           &FIndicatorStroke, &FGanttSplitterDownFill, &FGanttSplitterDownStroke, &FGanttSplitterFill,
           &FGanttSplitterHoverFill, &FGanttSplitterHoverStroke, &FGanttSplitterStroke});
}

void TKyrVexCustomGanttSplitterAppearance::Assign(const TKyrVexCustomGanttSplitterAppearance& ASource)
{
    // The guard holds back notifications until Assign ends, so the fourteen setters raise a single
    // change.
    TKyrVexUpdateGuard guard(*this);
    SetIndicatorBitmap(ASource.FIndicatorBitmap);
    SetIndicatorDownFill(ASource.FIndicatorDownFill);
    SetIndicatorDownStroke(ASource.FIndicatorDownStroke);
    SetIndicatorFill(ASource.FIndicatorFill);
    SetIndicatorHoverFill(ASource.FIndicatorHoverFill);
    SetIndicatorHoverStroke(ASource.FIndicatorHoverStroke);
    SetIndicatorMargin(ASource.FIndicatorMargin);
    SetIndicatorStroke(ASource.FIndicatorStroke);
    SetGanttSplitterDownFill(ASource.FGanttSplitterDownFill);
    SetGanttSplitterDownStroke(ASource.FGanttSplitterDownStroke);
    SetGanttSplitterFill(ASource.FGanttSplitterFill);
    SetGanttSplitterHoverFill(ASource.FGanttSplitterHoverFill);
    SetGanttSplitterHoverStroke(ASource.FGanttSplitterHoverStroke);
    SetGanttSplitterStroke(ASource.FGanttSplitterStroke);
}

void TKyrVexCustomGanttSplitterAppearance::DoChanged()
{
    // OnChange may be unset, and the check avoids calling an empty handler.
    if (OnChange)
        OnChange(this);
}
