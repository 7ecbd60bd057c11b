/*
 * Implements construction and cross-type copying for the fill and stroke appearance objects. The
 * constructors record the starting kind and colours a second time as defaults, so the IsXStored
 * checks can tell a changed value from an initial one. Each Assign overload writes fields directly
 * inside a TKyrVexUpdateGuard, so listeners get one OnChanged when the guard closes rather than
 * one per field. Copying between a fill and a stroke keeps only the colour and resets the rest to
 * plain solid values.
 */
#include "graphics/graphicsfill.h"


// Every colour goes through KyrVexAssignableColor before it is stored. Each default is copied from
// the stored, converted field, so it equals what the getter returns right after construction.
TKyrVexCustomGraphicsFill::TKyrVexCustomGraphicsFill(TKyrVexGraphicsFillKind AKind, TColor AColor,
                                                     TColor AColorTo, TColor AColorMirror,
                                                     TColor AColorMirrorTo, QObject* AParent)
    : TKyrVexGraphicsObject(AParent)
    , FKind(AKind)
    , FDefaultKind(AKind)
    , FColor(KyrVexAssignableColor(AColor))
    , FDefaultColor(FColor)
    , FColorTo(KyrVexAssignableColor(AColorTo))
    , FColorMirror(KyrVexAssignableColor(AColorMirror))
    , FColorMirrorTo(KyrVexAssignableColor(AColorMirrorTo))
    , FDefaultColorTo(FColorTo)
    , FDefaultColorMirror(FColorMirror)
    , FDefaultColorMirrorTo(FColorMirrorTo)
{
}

void TKyrVexCustomGraphicsFill::Assign(const TKyrVexCustomGraphicsFill& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FColor = ASource.FColor;
    FColorTo = ASource.FColorTo;
    FColorMirror = ASource.FColorMirror;
    FColorMirrorTo = ASource.FColorMirrorTo;
    FKind = ASource.FKind;
    FOrientation = ASource.FOrientation;
    FOpacity = ASource.FOpacity;
    FTexture = ASource.FTexture;
    FTextureMode = ASource.FTextureMode;
    FGradientMode = ASource.FGradientMode;
    FGradientAngle = ASource.FGradientAngle;
    FGradientCenterPoint = ASource.FGradientCenterPoint;
    FGradientItems = ASource.FGradientItems;
    FGradientType = ASource.FGradientType;
    FGradientCenterColor = ASource.FGradientCenterColor;
}

// Only the stroke's colour survives. The end and mirror colours become gcNull, and kind,
// orientation and opacity are reset, while the texture and gradient fields keep their current
// values.
void TKyrVexCustomGraphicsFill::Assign(const TKyrVexCustomGraphicsStroke& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FColor = ASource.Color();
    FColorTo = gcNull;
    FColorMirror = gcNull;
    FColorMirrorTo = gcNull;
    FKind = gfkSolid;
    FOrientation = gfoVertical;
    FOpacity = 1.0f;
}

void TKyrVexCustomGraphicsFill::AddGradientItem(TColor AColor, float APosition, float AOpacity)
{
    FGradientItems.append({KyrVexAssignableColor(AColor), APosition, AOpacity});
    Changed();
}

TKyrVexCustomGraphicsStroke::TKyrVexCustomGraphicsStroke(TKyrVexGraphicsStrokeKind AKind, TColor AColor,
                                                         QObject* AParent)
    : TKyrVexGraphicsObject(AParent)
    , FKind(AKind)
    , FColor(KyrVexAssignableColor(AColor))
    , FDefaultKind(AKind)
    , FDefaultColor(FColor)
{
}

void TKyrVexCustomGraphicsStroke::SetColor(TColor AValue)
{
    SetValue(FColor, KyrVexAssignableColor(AValue));
}

void TKyrVexCustomGraphicsStroke::Assign(const TKyrVexCustomGraphicsStroke& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FColor = ASource.FColor;
    FKind = ASource.FKind;
    FWidth = ASource.FWidth;
    FOpacity = ASource.FOpacity;
}

void TKyrVexCustomGraphicsStroke::Assign(const TKyrVexCustomGraphicsFill& ASource)
{
    TKyrVexUpdateGuard guard(*this);
    FColor = ASource.Color();
    FKind = gskSolid;
    FWidth = 1.0f;
    FOpacity = 1.0f;
}
