// How one task's bar is painted. Colours are TColor values (red in the lowest byte);
// the drawing objects of the graphics layer take them over when the chart paints.
#pragma once

#include "core/color.h"
#include "core/graphicscorners.h"
#include "core/integerdivision.h"

#include <QtGlobal>

// Character height of a new font, in pixels.
inline constexpr int KyrVexDefaultFontHeight = 11;

class TKyrVexGanttTaskAppearance;

// Hears the changes of an appearance it owns.
class TKyrVexGanttTaskAppearanceOwner
{
public:
    virtual void OwnedAppearanceChanged(TKyrVexGanttTaskAppearance& appearance) = 0;

protected:
    ~TKyrVexGanttTaskAppearanceOwner() = default;
};

class TKyrVexGanttTaskAppearance
{
public:
    explicit TKyrVexGanttTaskAppearance(TKyrVexGanttTaskAppearanceOwner* owner = nullptr) : FOwner(owner) {}
    TKyrVexGanttTaskAppearance(const TKyrVexGanttTaskAppearance&) = delete;
    TKyrVexGanttTaskAppearance& operator=(const TKyrVexGanttTaskAppearance&) = delete;

    // Copies fills, strokes, corners and rounding (not the font), then reports.
    void Assign(const TKyrVexGanttTaskAppearance& source);
    // The same copy without a report.
    void CopyFrom(const TKyrVexGanttTaskAppearance& source);

    TColor FillColor() const { return FFillColor; }
    void SetFillColor(TColor value);
    TColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(TColor value);
    TColor ProgressFillColor() const { return FProgressFillColor; }
    void SetProgressFillColor(TColor value);
    TColor ProgressStrokeColor() const { return FProgressStrokeColor; }
    void SetProgressStrokeColor(TColor value);
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value);
    int FontHeight() const { return FFontHeight; }
    void SetFontHeight(int value);
    TKyrVexGraphicsCorners Corners() const { return FCorners; }
    void SetCorners(TKyrVexGraphicsCorners value);
    int Rounding() const { return FRounding; }
    void SetRounding(int value);
    // The display scale changed by numerator/denominator: font height and rounding follow.
    void ChangeScale(int numerator, int denominator);

private:
    template <class V>
    void Store(V& field, V value);
    void DoChanged();

    TKyrVexGanttTaskAppearanceOwner* FOwner;
    TColor FFillColor = 15776936;
    TColor FStrokeColor = 15776936;
    TColor FProgressFillColor = 15043175;
    TColor FProgressStrokeColor = 15043175;
    TColor FFontColor = 4539717;
    int FFontHeight = KyrVexDefaultFontHeight;
    TKyrVexGraphicsCorners FCorners = gcAllCorners;
    int FRounding = 6;
};
