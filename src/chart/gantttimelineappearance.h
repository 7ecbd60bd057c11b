// The look of the chart's timeline (Appearance.TimeLineAppearance): background, header,
// grid lines, working and non-working time, selected and hovered rows, holidays, the
// header fonts, the grips of the selected bar and the sizes of cells and size areas.
// Every setter and every change inside its fills, strokes, fonts and grips reports.
#pragma once

#include "chart/ganttitemgripappearance.h"
#include "graphics/graphicsfont.h"

class TKyrVexGanttTaskListAppearance;

class TKyrVexGanttTimeLineAppearance : public TKyrVexGanttOptionsObject
{
public:
    explicit TKyrVexGanttTimeLineAppearance(QObject* AParent = nullptr);

    // Every property.
    void Assign(const TKyrVexGanttTimeLineAppearance& ASource);
    // The eight fills and strokes both share; the list's font into TimeFont and its
    // header font into TimeGroupFont.
    void Assign(const TKyrVexGanttTaskListAppearance& ASource);
    // Header font heights, unit width, size area width and a positive group height.
    void ChangeScale(int ANumerator, int ADenominator);

    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, Fill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, Stroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, HeaderFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, HeaderStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, VerticalStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, HorizontalStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, VerticalSubStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, InActiveFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, ActiveFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, SelectedFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, SelectedStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, HoverFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsStroke, HoverStroke, TKyrVexCustomGraphicsStroke)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFill, HolidayFill, TKyrVexCustomGraphicsFill)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFont, HolidayFont, TKyrVexGraphicsFont)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFont, TimeFont, TKyrVexGraphicsFont)
    KYRVEX_GANTT_OWNED(TKyrVexGraphicsFont, TimeGroupFont, TKyrVexGraphicsFont)
    KYRVEX_GANTT_OWNED(TKyrVexGanttItemGripAppearance, SelectionGripAppearance, TKyrVexGanttItemGripAppearance)

    // -1 splits the header into two equal bands, 0 hides the group band.
    int GroupHeight() const { return FGroupHeight; }
    void SetGroupHeight(int AValue) { Store(FGroupHeight, AValue); }
    int TimeLineUnitWidth() const { return FTimeLineUnitWidth; }
    void SetTimeLineUnitWidth(int AValue) { Store(FTimeLineUnitWidth, AValue); }
    int SizeAreaWidth() const { return FSizeAreaWidth; }
    void SetSizeAreaWidth(int AValue) { Store(FSizeAreaWidth, AValue); }
    TColor CurrentTimeLineColor() const { return FCurrentTimeLineColor; }
    void SetCurrentTimeLineColor(TColor AValue) { Store(FCurrentTimeLineColor, AValue); }

private:
    TKyrVexGraphicsFill FFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FStroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsFill FHeaderFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FHeaderStroke{gskSolid, KyrVexRGB(169, 169, 169)};
    TKyrVexGraphicsStroke FVerticalStroke{gskSolid, KyrVexRGB(212, 212, 211)};
    TKyrVexGraphicsStroke FHorizontalStroke{gskSolid, KyrVexRGB(212, 212, 211)};
    TKyrVexGraphicsStroke FVerticalSubStroke{gskSolid, KyrVexRGB(220, 220, 245)};
    TKyrVexGraphicsFill FInActiveFill{gfkSolid, KyrVexRGB(230, 230, 240)};
    TKyrVexGraphicsFill FActiveFill{gfkNone, gcWhite};
    TKyrVexGraphicsFill FSelectedFill{gfkSolid, KyrVexRGB(149, 213, 246)};
    TKyrVexGraphicsStroke FSelectedStroke{gskSolid, KyrVexRGB(48, 155, 239)};
    TKyrVexGraphicsFill FHoverFill{gfkSolid, KyrVexRGB(225, 245, 255)};
    TKyrVexGraphicsStroke FHoverStroke{gskSolid, KyrVexRGB(48, 155, 239)};
    TKyrVexGraphicsFill FHolidayFill{gfkSolid, KyrVexRGB(230, 230, 240)};
    TKyrVexGraphicsFont FHolidayFont;
    TKyrVexGraphicsFont FTimeFont;
    TKyrVexGraphicsFont FTimeGroupFont;
    int FGroupHeight = -1;
    TKyrVexGanttItemGripAppearance FSelectionGripAppearance;
    int FTimeLineUnitWidth = 25;
    int FSizeAreaWidth = 8;
    TColor FCurrentTimeLineColor = KyrVexRGB(255, 165, 0);
};
