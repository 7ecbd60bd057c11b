// The look of one kind of bar in the chart: fill, outline, the progress part, the corner
// rounding and the font of the task name. The chart keeps three (scheduled, unscheduled,
// parent) and fills one from a task's own appearance when it draws by task.
#pragma once

#include "chart/ganttpersistent.h"
#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "timeline/gantttimelinetypes.h" // KyrVexRGB

class TKyrVexGanttTaskAppearance;
class TKyrVexGanttTaskState;

class TKyrVexGanttItemAppearance : public TKyrVexGanttOptionsObject
{
public:
    static constexpr TColor DefaultFillColor = KyrVexRGB(168, 188, 240);
    static constexpr TColor DefaultProgressColor = KyrVexRGB(103, 138, 229);
    static constexpr TColor DefaultFontColor = KyrVexRGB(69, 69, 69);

    explicit TKyrVexGanttItemAppearance(TColor AFillColor = DefaultFillColor, TColor AStrokeColor = DefaultFillColor,
                                        QObject* AParent = nullptr);

    // Copies fill, stroke, progress fill and stroke, corners, rounding and the font; one report.
    void Assign(const TKyrVexGanttItemAppearance& ASource);
    // The same from a task's own appearance, every member of its fills, strokes and font.
    void Assign(const TKyrVexGanttTaskAppearance& ASource);
    // A state's colours over the look: its fill (keeping this fill's kind), its stroke,
    // progress fill and stroke and its font; corners and rounding stay.
    void AssignState(const TKyrVexGanttTaskState& AState);
    // Font height and rounding follow a display-scale change from ADenominator to ANumerator.
    void ChangeScale(int ANumerator, int ADenominator);

    TKyrVexGraphicsFill& Fill() { return FFill; }
    const TKyrVexGraphicsFill& Fill() const { return FFill; }
    void SetFill(const TKyrVexCustomGraphicsFill& AValue) { FFill.Assign(AValue); }
    TKyrVexGraphicsStroke& Stroke() { return FStroke; }
    const TKyrVexGraphicsStroke& Stroke() const { return FStroke; }
    // Not copied (and so not reported) when colour, width, kind and opacity are all equal.
    void SetStroke(const TKyrVexCustomGraphicsStroke& AValue) { AssignStroke(FStroke, AValue); }
    TKyrVexGraphicsFill& ProgressFill() { return FProgressFill; }
    const TKyrVexGraphicsFill& ProgressFill() const { return FProgressFill; }
    void SetProgressFill(const TKyrVexCustomGraphicsFill& AValue) { FProgressFill.Assign(AValue); }
    TKyrVexGraphicsStroke& ProgressStroke() { return FProgressStroke; }
    const TKyrVexGraphicsStroke& ProgressStroke() const { return FProgressStroke; }
    void SetProgressStroke(const TKyrVexCustomGraphicsStroke& AValue) { AssignStroke(FProgressStroke, AValue); }
    TKyrVexGraphicsFont& Font() { return FFont; }
    const TKyrVexGraphicsFont& Font() const { return FFont; }
    void SetFont(const TKyrVexGraphicsFont& AValue) { FFont.Assign(AValue); }

    int Rounding() const { return FRounding; }
    void SetRounding(int AValue) { Store(FRounding, AValue); }
    TKyrVexGraphicsCorners Corners() const { return FCorners; }
    void SetCorners(TKyrVexGraphicsCorners AValue) { Store(FCorners, AValue); }

private:
    static void AssignStroke(TKyrVexGraphicsStroke& ATarget, const TKyrVexCustomGraphicsStroke& ASource);

    TKyrVexGraphicsFill FFill;
    TKyrVexGraphicsStroke FStroke;
    TKyrVexGraphicsFill FProgressFill{gfkSolid, DefaultProgressColor};
    TKyrVexGraphicsStroke FProgressStroke{gskSolid, DefaultProgressColor};
    int FRounding = 6;
    TKyrVexGraphicsCorners FCorners = gcAllCorners;
    TKyrVexGraphicsFont FFont;
};
