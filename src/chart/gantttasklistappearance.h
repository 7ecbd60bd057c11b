// The look of the chart's task list (Appearance.TaskListAppearance): background, header,
// selected and hovered rows, cell and header fonts, tree lines, the indent per level and
// the expand and collapse icons (by default two small vector pictures, see
// KyrVexGanttDefaultExpandIcon). Every setter and every inner change reports.
#pragma once

#include "chart/ganttpersistent.h"
#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "timeline/gantttimelinetypes.h" // KyrVexRGB

class TKyrVexGanttTimeLineAppearance;

// A ring around a chevron pointing right (expand) or down (collapse), 50 × 50, as SVG.
TKyrVexGraphicsPicture KyrVexGanttDefaultExpandIcon();
TKyrVexGraphicsPicture KyrVexGanttDefaultCollapseIcon();

class TKyrVexGanttTaskListAppearance : public TKyrVexGanttOptionsObject
{
public:
    explicit TKyrVexGanttTaskListAppearance(QObject* AParent = nullptr);

    // Every property except HoverFontColor and the two icons.
    void Assign(const TKyrVexGanttTaskListAppearance& ASource);
    // The eight fills and strokes both share; TimeFont into Font and TimeGroupFont into HeaderFont.
    void Assign(const TKyrVexGanttTimeLineAppearance& ASource);
    // The heights of Font and HeaderFont.
    void ChangeScale(int ANumerator, int ADenominator);

    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, Fill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, Stroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, HeaderFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, HeaderStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, SelectedFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, SelectedStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, HoverFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, HoverStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFont, Font, TKyrVexGraphicsFont)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFont, HeaderFont, TKyrVexGraphicsFont)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, LineStroke, TKyrVexCustomGraphicsStroke)

    TColor SelectedFontColor() const { return FSelectedFontColor; }
    void SetSelectedFontColor(TColor AValue) { Store(FSelectedFontColor, AValue); }
    // -1 keeps the normal text colour on the hovered row.
    TColor HoverFontColor() const { return FHoverFontColor; }
    void SetHoverFontColor(TColor AValue) { Store(FHoverFontColor, AValue); }
    int LevelIndent() const { return FLevelIndent; }
    void SetLevelIndent(int AValue) { Store(FLevelIndent, AValue); }
    const TKyrVexGraphicsPicture& ExpandIcon() const { return FExpandIcon; }
    void SetExpandIcon(const TKyrVexGraphicsPicture& AValue) { Store(FExpandIcon, AValue); }
    const TKyrVexGraphicsPicture& CollapseIcon() const { return FCollapseIcon; }
    void SetCollapseIcon(const TKyrVexGraphicsPicture& AValue) { Store(FCollapseIcon, AValue); }

private:
    TKyrVexGraphicsFill FFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FStroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsFill FHeaderFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FHeaderStroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsFill FSelectedFill{gfkSolid, KyrVexRGB(149, 213, 246)};
    TKyrVexGraphicsStroke FSelectedStroke{gskSolid, KyrVexRGB(48, 155, 239)};
    TKyrVexGraphicsFill FHoverFill{gfkSolid, KyrVexRGB(238, 242, 249)};
    TKyrVexGraphicsStroke FHoverStroke{gskSolid, KyrVexRGB(48, 155, 239)};
    TKyrVexGraphicsFont FFont;
    TColor FSelectedFontColor = KyrVexRGB(69, 69, 69);
    TColor FHoverFontColor = gcBlack;
    TKyrVexGraphicsFont FHeaderFont;
    TKyrVexGraphicsStroke FLineStroke{gskDot, gcNull};
    int FLevelIndent = 20;
    TKyrVexGraphicsPicture FExpandIcon;
    TKyrVexGraphicsPicture FCollapseIcon;
};
