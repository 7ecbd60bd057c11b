// The grips of the selected bar: their fill, outline and shape.
#pragma once

#include "chart/ganttpersistent.h"
#include "graphics/graphicsfill.h"
#include "timeline/gantttimelinetypes.h" // KyrVexRGB

// igsCircles is the default held in FDrawShape.
enum TKyrVexGanttItemGripShape { igsCircles, igsLine };

class TKyrVexGanttItemGripAppearance : public TKyrVexGanttOptionsObject
{
public:
    explicit TKyrVexGanttItemGripAppearance(QObject* AParent = nullptr);

    // Fill and stroke only; the shape stays.
    void Assign(const TKyrVexGanttItemGripAppearance& ASource);
    // Copy a single fill or stroke into the grips; the watch set up in the constructor turns the
    // copy into this object's change report.
    void Assign(const TKyrVexCustomGraphicsFill& ASource) { FFill.Assign(ASource); }
    void Assign(const TKyrVexCustomGraphicsStroke& ASource) { FStroke.Assign(ASource); }

    TKyrVexGraphicsFill& Fill() { return FFill; }
    const TKyrVexGraphicsFill& Fill() const { return FFill; }
    void SetFill(const TKyrVexCustomGraphicsFill& AValue) { FFill.Assign(AValue); }
    TKyrVexGraphicsStroke& Stroke() { return FStroke; }
    const TKyrVexGraphicsStroke& Stroke() const { return FStroke; }
    void SetStroke(const TKyrVexCustomGraphicsStroke& AValue) { FStroke.Assign(AValue); }
    TKyrVexGanttItemGripShape DrawShape() const { return FDrawShape; }
    // Store reports only when the shape actually differs from the current one.
    void SetDrawShape(TKyrVexGanttItemGripShape AValue) { Store(FDrawShape, AValue); }

private:
    // Grips start with a solid fill and a solid outline. Assigning another grip appearance copies
    // these two members but never FDrawShape.
    TKyrVexGraphicsFill FFill{gfkSolid, gcWhite};
    TKyrVexGraphicsStroke FStroke{gskSolid, KyrVexRGB(128, 128, 128)};
    TKyrVexGanttItemGripShape FDrawShape = igsCircles;
};
