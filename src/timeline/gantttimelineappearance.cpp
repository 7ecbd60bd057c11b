/*
 * Sets the default colors, fonts and strokes of a Gantt timeline's items, strips and navigation
 * buttons. Each appearance constructor sets its defaults, then passes its fills, strokes and fonts
 * to Watch.
 */
#include "timeline/gantttimelineappearance.h"

TKyrVexGanttTimelineItemStateLook::TKyrVexGanttTimelineItemStateLook(TKyrVexGraphicsFillKind AFillKind,
                                                                     TColor AFillColor, TColor ATitleFillColor)
    : Fill(AFillKind, AFillColor)
    , TitleFill(gfkSolid, ATitleFillColor)
{
    // Whatever colors are passed, the title font is bold at size 12 and the title fill is solid.
    TitleFont.SetStyle(fsBold);
    TitleFont.SetSize(12);
}

TKyrVexGanttTimelineItemsAppearance::TKyrVexGanttTimelineItemsAppearance(TKyrVexCustomGanttTimeline* AOwner)
    : TKyrVexGanttTimelineAppearance(AOwner)
    , FLooks{{gfkSolid, KyrVexRGB(169, 169, 169), gcWhite},
             {gfkSolid, KyrVexRGB(27, 173, 248), gcWhite},
             {gfkSolid, KyrVexRGB(27, 173, 248), gcWhite},
             {gfkSolid, KyrVexRGB(169, 169, 169), KyrVexRGB(169, 169, 169)}}
{
    LinkStroke.SetWidth(2);
    Watch({&LinkStroke});
    // Each look passes six parts, so four looks give 24 beside the link stroke.
    for (TKyrVexGanttTimelineItemStateLook& look : FLooks)
        Watch({&look.Fill, &look.Stroke, &look.Font, &look.TitleFill, &look.TitleStroke, &look.TitleFont});
}

TKyrVexGanttTimelineStripLook::TKyrVexGanttTimelineStripLook(TKyrVexCustomGanttTimeline* AOwner,
                                                             TKyrVexGraphicsTextAlign AAlign,
                                                             TKyrVexGanttTimelineVerticalTextMode ATextMode,
                                                             int AFontSize)
    : TKyrVexGanttTimelineAppearance(AOwner)
    , FHorizontalTextAlign(AAlign)
    , FVerticalTextAlign(AAlign)
    , FVerticalTextMode(ATextMode)
    , FSubVerticalTextMode(ATextMode)
{
    Font.SetColor(gcGray);
    // A size of zero or less keeps the font's default size.
    if (AFontSize > 0)
        Font.SetSize(AFontSize);
    Watch({&Fill, &Stroke, &SubStroke, &Font});
}

TKyrVexGanttTimelineNavigationButtonLook::TKyrVexGanttTimelineNavigationButtonLook(TColor AFillColor)
    : Fill(gfkSolid, AFillColor)
{
}

TKyrVexGanttTimelinePositionsAppearance::TKyrVexGanttTimelinePositionsAppearance(TKyrVexCustomGanttTimeline* AOwner)
    : TKyrVexGanttTimelineStripsAppearance(AOwner, pplTop, 50)
{
    // Only each button's fill and stroke are watched.
    for (TKyrVexGanttTimelineNavigationButtonLook& look : FNavigationButtons)
        Watch({&look.Fill, &look.Stroke});
}
