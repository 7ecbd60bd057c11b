// How one task's bar is painted: fill, outline, the progress part, the name's font, the
// corner rounding. Fills, strokes and font are plain values (core/graphicsvalues.h);
// the drawing objects of the graphics layer take them over when the chart paints.
#pragma once

#include "core/color.h"
#include "core/graphicscorners.h"
#include "core/graphicsvalues.h"
#include "core/integerdivision.h"

#include <QSharedData>
#include <QSharedDataPointer>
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

// The values are shared between appearances until one of them changes, since most tasks
// keep the default look or their parent's: a task then pays two pointers for its look.
class TKyrVexGanttTaskAppearance
{
public:
    explicit TKyrVexGanttTaskAppearance(TKyrVexGanttTaskAppearanceOwner* owner = nullptr);
    TKyrVexGanttTaskAppearance(const TKyrVexGanttTaskAppearance&) = delete;
    TKyrVexGanttTaskAppearance& operator=(const TKyrVexGanttTaskAppearance&) = delete;

    // Copies fills, strokes, corners and rounding (not the font), then reports.
    void Assign(const TKyrVexGanttTaskAppearance& source);
    // The same copy without a report.
    void CopyFrom(const TKyrVexGanttTaskAppearance& source);
    // Every value, the font too, without a report; and the comparison of every value.
    void CopyLookFrom(const TKyrVexGanttTaskAppearance& source) { FLook = source.FLook; }
    bool SameLook(const TKyrVexGanttTaskAppearance& other) const;

    const TKyrVexFillValue& Fill() const { return FLook->Fill; }
    void SetFill(const TKyrVexFillValue& value);
    const TKyrVexStrokeValue& Stroke() const { return FLook->Stroke; }
    void SetStroke(const TKyrVexStrokeValue& value);
    const TKyrVexFillValue& ProgressFill() const { return FLook->ProgressFill; }
    void SetProgressFill(const TKyrVexFillValue& value);
    const TKyrVexStrokeValue& ProgressStroke() const { return FLook->ProgressStroke; }
    void SetProgressStroke(const TKyrVexStrokeValue& value);
    const TKyrVexFontValue& Font() const { return FLook->Font; }
    void SetFont(const TKyrVexFontValue& value);

    TColor FillColor() const { return FLook->Fill.Color; }
    void SetFillColor(TColor value);
    TColor StrokeColor() const { return FLook->Stroke.Color; }
    void SetStrokeColor(TColor value);
    TColor ProgressFillColor() const { return FLook->ProgressFill.Color; }
    void SetProgressFillColor(TColor value);
    TColor ProgressStrokeColor() const { return FLook->ProgressStroke.Color; }
    void SetProgressStrokeColor(TColor value);
    TColor FontColor() const { return FLook->Font.Color; }
    void SetFontColor(TColor value);
    // Character height in pixels.
    int FontHeight() const { return FLook->Font.CharacterHeight(); }
    void SetFontHeight(int value);
    TKyrVexGraphicsCorners Corners() const { return FLook->Corners; }
    void SetCorners(TKyrVexGraphicsCorners value);
    int Rounding() const { return FLook->Rounding; }
    void SetRounding(int value);
    // The display scale changed by numerator/denominator: font height and rounding follow.
    void ChangeScale(int numerator, int denominator);

private:
    struct Look : QSharedData
    {
        TKyrVexFillValue Fill{.Color = 15776936};
        TKyrVexStrokeValue Stroke{.Color = 15776936};
        TKyrVexFillValue ProgressFill{.Color = 15043175};
        TKyrVexStrokeValue ProgressStroke{.Color = 15043175};
        TKyrVexFontValue Font = KyrVexDefaultTaskFont();
        TKyrVexGraphicsCorners Corners = gcAllCorners;
        int Rounding = 6;
    };
    // Sets one value (a private copy of the look first, when it is shared) and reports a change.
    template <class V>
    void Store(V Look::*field, const V& value);
    void DoChanged();

    TKyrVexGanttTaskAppearanceOwner* FOwner;
    QSharedDataPointer<Look> FLook;
};
