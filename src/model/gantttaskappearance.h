// How one task's bar is painted: fill, outline, the progress part, the name's font, the
// corner rounding. Fills, strokes and font are plain values (model/graphicsvalues.h);
// the drawing objects of the graphics layer take them over when the chart paints.
#pragma once

#include "graphics/graphicstypes.h" // header-only: colours and corner flags
#include "model/graphicsvalues.h"

#include <QtGlobal>

// Character height of a new font, in pixels.
inline constexpr int KyrVexDefaultFontHeight = 11;

// The font of a new task look or state: dark grey, the default height.
inline TKyrVexFontValue KyrVexDefaultTaskFont()
{
    TKyrVexFontValue font;
    font.Color = 4539717;
    font.SetCharacterHeight(KyrVexDefaultFontHeight);
    return font;
}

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

    const TKyrVexFillValue& Fill() const { return FFill; }
    void SetFill(const TKyrVexFillValue& value);
    const TKyrVexStrokeValue& Stroke() const { return FStroke; }
    void SetStroke(const TKyrVexStrokeValue& value);
    const TKyrVexFillValue& ProgressFill() const { return FProgressFill; }
    void SetProgressFill(const TKyrVexFillValue& value);
    const TKyrVexStrokeValue& ProgressStroke() const { return FProgressStroke; }
    void SetProgressStroke(const TKyrVexStrokeValue& value);
    const TKyrVexFontValue& Font() const { return FFont; }
    void SetFont(const TKyrVexFontValue& value);

    TColor FillColor() const { return FFill.Color; }
    void SetFillColor(TColor value);
    TColor StrokeColor() const { return FStroke.Color; }
    void SetStrokeColor(TColor value);
    TColor ProgressFillColor() const { return FProgressFill.Color; }
    void SetProgressFillColor(TColor value);
    TColor ProgressStrokeColor() const { return FProgressStroke.Color; }
    void SetProgressStrokeColor(TColor value);
    TColor FontColor() const { return FFont.Color; }
    void SetFontColor(TColor value);
    // Character height in pixels.
    int FontHeight() const { return FFont.CharacterHeight(); }
    void SetFontHeight(int value);
    TKyrVexGraphicsCorners Corners() const { return FCorners; }
    void SetCorners(TKyrVexGraphicsCorners value);
    int Rounding() const { return FRounding; }
    void SetRounding(int value);
    // The display scale changed by numerator/denominator: font height and rounding follow.
    void ChangeScale(int numerator, int denominator);

private:
    template <class V>
    void Store(V& field, const V& value);
    void DoChanged();

    TKyrVexGanttTaskAppearanceOwner* FOwner;
    TKyrVexFillValue FFill{.Color = 15776936};
    TKyrVexStrokeValue FStroke{.Color = 15776936};
    TKyrVexFillValue FProgressFill{.Color = 15043175};
    TKyrVexStrokeValue FProgressStroke{.Color = 15043175};
    TKyrVexFontValue FFont = KyrVexDefaultTaskFont();
    TKyrVexGraphicsCorners FCorners = gcAllCorners;
    int FRounding = 6;
};
