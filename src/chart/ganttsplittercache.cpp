/*
 * Paints the once-style ghost with the pressed fill and stroke. When the pressed fill is switched
 * off, a solid fallback fill keeps the ghost visible.
 */
#include "chart/ganttsplittercache.h"

#include "chart/customganttsplitterappearance.h"

TKyrVexGanttSplitterCache::TKyrVexGanttSplitterCache(QWidget* AParent,
                                                     const TKyrVexCustomGanttSplitterAppearance& AAppearance)
    : TKyrVexCustomControl(AParent)
    , FAppearance(AAppearance)
{
    // Lets mouse events pass through, so the splitter under the ghost keeps getting the drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    SetAllowFocus(false);
    DisableBackground();
}

void TKyrVexGanttSplitterCache::Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect)
{
    const TKyrVexGraphicsFill& downFill = FAppearance.GanttSplitterDownFill();
    // A fill of kind none would make the ghost invisible, so it is replaced.
    if (downFill.Kind() == gfkNone)
        AGraphics.SetFill(TKyrVexGraphicsFill(gfkSolid, KyrVexRGB(128, 128, 128)));
    else
        AGraphics.SetFill(downFill);
    AGraphics.SetStroke(FAppearance.GanttSplitterDownStroke());
    AGraphics.DrawRectangle(ARect);
}
