// The splitter's own look: fills and strokes of the bar and of its indicator in the
// normal, hovered and pressed state, the indicator's margin and its optional picture.
// It is not the chart's splitter option of a similar name, which the chart copies onto
// it; the splitter publishes it as TKyrVexCustomGanttSplitter::TKyrVexGanttSplitterAppearance.
//
// Every setter and every change inside a fill or stroke raises OnChange (Assign once).
#pragma once

#include "chart/ganttpersistent.h"
#include "graphics/graphicsfill.h"
#include "graphics/graphicspicture.h"
#include "timeline/gantttimelinetypes.h" // KyrVexRGB

class TKyrVexCustomGanttSplitterAppearance : public TKyrVexGanttPersistent
{
public:
    explicit TKyrVexCustomGanttSplitterAppearance(QObject* AParent = nullptr);

    TKyrVexNotifyEvent OnChange;

    // All fourteen properties, as one change.
    void Assign(const TKyrVexCustomGanttSplitterAppearance& ASource);

    const TKyrVexGraphicsPicture& IndicatorBitmap() const { return FIndicatorBitmap; }
    void SetIndicatorBitmap(const TKyrVexGraphicsPicture& AValue) { Store(FIndicatorBitmap, AValue); }
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, IndicatorDownFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, IndicatorDownStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, IndicatorFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, IndicatorHoverFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, IndicatorHoverStroke, TKyrVexCustomGraphicsStroke)
    int IndicatorMargin() const { return FIndicatorMargin; }
    void SetIndicatorMargin(int AValue) { Store(FIndicatorMargin, AValue); }
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, IndicatorStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, GanttSplitterDownFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, GanttSplitterDownStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, GanttSplitterFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, GanttSplitterHoverFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, GanttSplitterHoverStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, GanttSplitterStroke, TKyrVexCustomGraphicsStroke)

protected:
    void DoChanged() override;

private:
    TKyrVexGraphicsPicture FIndicatorBitmap;
    TKyrVexGraphicsFill FIndicatorDownFill{gfkSolid, KyrVexRGB(0x1B, 0xAD, 0xF8)};
    TKyrVexGraphicsStroke FIndicatorDownStroke{gskSolid, KyrVexRGB(128, 128, 128)};
    TKyrVexGraphicsFill FIndicatorFill{gfkSolid, gcWhite};
    TKyrVexGraphicsFill FIndicatorHoverFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FIndicatorHoverStroke{gskSolid, KyrVexRGB(128, 128, 128)};
    int FIndicatorMargin = 1;
    TKyrVexGraphicsStroke FIndicatorStroke{gskSolid, KyrVexRGB(128, 128, 128)};
    TKyrVexGraphicsFill FGanttSplitterDownFill{gfkSolid, KyrVexRGB(0xB8, 0xC0, 0xC8)};
    TKyrVexGraphicsStroke FGanttSplitterDownStroke{gskSolid, KyrVexRGB(112, 128, 144)};
    TKyrVexGraphicsFill FGanttSplitterFill{gfkSolid, KyrVexRGB(0xE9, 0xE9, 0xE9)};
    TKyrVexGraphicsFill FGanttSplitterHoverFill{gfkSolid, KyrVexRGB(0xBB, 0xC4, 0xCC)};
    TKyrVexGraphicsStroke FGanttSplitterHoverStroke{gskSolid, KyrVexRGB(119, 136, 153)};
    TKyrVexGraphicsStroke FGanttSplitterStroke{gskSolid, KyrVexRGB(169, 169, 169)};
};
