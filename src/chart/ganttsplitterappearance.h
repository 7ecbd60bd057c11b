// The chart's splitter options (Appearance.SplitterAppearance): the bar's and the
// indicator's fills and strokes in the normal, hovered and pressed state, whether the
// indicator shows, its kind and margin. The chart copies them onto its splitter, whose
// own appearance is a different class (TKyrVexCustomGanttSplitterAppearance).
#pragma once

#include "chart/ganttpersistent.h"
#include "chart/ganttsplittertypes.h"
#include "graphics/graphicsfill.h"
#include "timeline/gantttimelinetypes.h" // KyrVexRGB

// Options object with twelve owned fill and stroke members plus three plain values. They mirror,
// by state, what the splitter itself paints with.
class TKyrVexGanttSplitterAppearance : public TKyrVexGanttOptionsObject
{
public:
    explicit TKyrVexGanttSplitterAppearance(QObject* AParent = nullptr);

    // Every property.
    void Assign(const TKyrVexGanttSplitterAppearance& ASource);

    // Bar in the normal, pressed and hovered states, then the indicator in the same three states.
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, Fill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, Stroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, DownFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, DownStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, HoverFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, HoverStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, IndicatorFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, IndicatorStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, IndicatorHoverFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, IndicatorHoverStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, IndicatorDownFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, IndicatorDownStroke, TKyrVexCustomGraphicsStroke)

    bool ShowIndicator() const { return FShowIndicator; }
    // Each setter goes through the base's Store, like the owned members' changes.
    void SetShowIndicator(bool AValue) { Store(FShowIndicator, AValue); }
    TKyrVexGanttSplitterIndicator Indicator() const { return FIndicator; }
    void SetIndicator(TKyrVexGanttSplitterIndicator AValue) { Store(FIndicator, AValue); }
    int IndicatorMargin() const { return FIndicatorMargin; }
    void SetIndicatorMargin(int AValue) { Store(FIndicatorMargin, AValue); }

private:
    // The normal bar has a solid fill and a stroke of kind none, so no outline shows until the
    // kind is changed.
    TKyrVexGraphicsFill FFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FStroke{gskNone, KyrVexRGB(211, 211, 211)};
    TKyrVexGraphicsFill FDownFill{gfkSolid, KyrVexRGB(149, 213, 246)};
    TKyrVexGraphicsStroke FDownStroke{gskSolid, KyrVexRGB(48, 155, 239)};
    TKyrVexGraphicsFill FHoverFill{gfkSolid, KyrVexRGB(238, 242, 249)};
    TKyrVexGraphicsStroke FHoverStroke{gskSolid, KyrVexRGB(48, 155, 239)};
    // Off by default here, while the splitter's own default shows the indicator.
    bool FShowIndicator = false;
    TKyrVexGanttSplitterIndicator FIndicator = siCircle;
    // Pixels kept clear between the bar's edge and the indicator.
    int FIndicatorMargin = 1;
    TKyrVexGraphicsFill FIndicatorFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FIndicatorStroke{gskSolid, KyrVexRGB(128, 128, 128)};
    TKyrVexGraphicsFill FIndicatorHoverFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FIndicatorHoverStroke{gskSolid, KyrVexRGB(128, 128, 128)};
    TKyrVexGraphicsFill FIndicatorDownFill{gfkSolid, KyrVexRGB(0x1B, 0xAD, 0xF8)};
    TKyrVexGraphicsStroke FIndicatorDownStroke{gskSolid, KyrVexRGB(128, 128, 128)};
};
