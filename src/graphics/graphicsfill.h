// Fill and stroke of the drawing surface and of every appearance object.
#pragma once

#include "graphics/graphicscolor.h"
#include "graphics/graphicsobject.h"
#include "graphics/graphicspicture.h"

#include <QList>
#include <QPointF>
#include <QTransform>

// This forward declaration is needed because the fill's Assign overload takes a stroke, which is
// defined further down.
class TKyrVexCustomGraphicsStroke;

// One gradient stop: a colour, a position and an opacity. The defaulted equality lets
// SetGradientItems compare whole lists through SetValue and skip notification when nothing
// differs.
struct TKyrVexGraphicsFillGradientItem {
    TColor Color = gcWhite;
    float Position = 0;
    float Opacity = 1;
    bool operator==(const TKyrVexGraphicsFillGradientItem&) const = default;
};

// Fill of an area: a kind, up to four colours, an orientation, an opacity, a texture and gradient
// settings. Every setter routes through SetValue, so writing a value equal to the current one
// raises no OnChanged.
class TKyrVexCustomGraphicsFill : public TKyrVexGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(TKyrVexGraphicsFillKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TColor ColorTo READ ColorTo WRITE SetColorTo)
    Q_PROPERTY(TColor ColorMirror READ ColorMirror WRITE SetColorMirror)
    Q_PROPERTY(TColor ColorMirrorTo READ ColorMirrorTo WRITE SetColorMirrorTo)
    Q_PROPERTY(TKyrVexGraphicsFillOrientation Orientation READ Orientation WRITE SetOrientation)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
    Q_PROPERTY(TKyrVexGraphicsTextureMode TextureMode READ TextureMode WRITE SetTextureMode)
    Q_PROPERTY(TKyrVexGraphicsFillGradientMode GradientMode READ GradientMode WRITE SetGradientMode)
    Q_PROPERTY(TKyrVexGraphicsFillGradientType GradientType READ GradientType WRITE SetGradientType)
    Q_PROPERTY(float GradientAngle READ GradientAngle WRITE SetGradientAngle)
    Q_PROPERTY(TColor GradientCenterColor READ GradientCenterColor WRITE SetGradientCenterColor)
public:
    // The defaults give a solid white fill with gray as ColorTo and no mirror colours. The values
    // passed here also become the defaults that the IsXStored checks compare against.
    TKyrVexCustomGraphicsFill(TKyrVexGraphicsFillKind AKind = gfkSolid, TColor AColor = gcWhite,
                              TColor AColorTo = gcGray, TColor AColorMirror = gcNull,
                              TColor AColorMirrorTo = gcNull, QObject* AParent = nullptr);

    void Assign(const TKyrVexCustomGraphicsFill& ASource);
    void Assign(const TKyrVexCustomGraphicsStroke& ASource);

    TKyrVexGraphicsFillKind Kind() const { return FKind; }
    TColor Color() const { return FColor; }
    TColor ColorTo() const { return FColorTo; }
    TColor ColorMirror() const { return FColorMirror; }
    TColor ColorMirrorTo() const { return FColorMirrorTo; }
    TKyrVexGraphicsFillOrientation Orientation() const { return FOrientation; }
    float Opacity() const { return FOpacity; }
    const TKyrVexGraphicsPicture& Texture() const { return FTexture; }
    TKyrVexGraphicsTextureMode TextureMode() const { return FTextureMode; }
    TKyrVexGraphicsFillGradientMode GradientMode() const { return FGradientMode; }
    const QList<TKyrVexGraphicsFillGradientItem>& GradientItems() const { return FGradientItems; }
    TKyrVexGraphicsFillGradientType GradientType() const { return FGradientType; }
    float GradientAngle() const { return FGradientAngle; }
    QPointF GradientCenterPoint() const { return FGradientCenterPoint; }
    TColor GradientCenterColor() const { return FGradientCenterColor; }
    const QTransform& GradientMatrix() const { return FGradientMatrix; }

    // These are set only in the constructor; neither the setters nor Assign change them.
    TKyrVexGraphicsFillKind DefaultKind() const { return FDefaultKind; }
    TColor DefaultColor() const { return FDefaultColor; }

    void SetKind(TKyrVexGraphicsFillKind AValue) { SetValue(FKind, AValue); }
    // SetValue compares against the converted colour, so two inputs that convert to the same value
    // count as no change.
    void SetColor(TColor AValue) { SetValue(FColor, KyrVexAssignableColor(AValue)); }
    void SetColorTo(TColor AValue) { SetValue(FColorTo, KyrVexAssignableColor(AValue)); }
    void SetColorMirror(TColor AValue) { SetValue(FColorMirror, KyrVexAssignableColor(AValue)); }
    void SetColorMirrorTo(TColor AValue) { SetValue(FColorMirrorTo, KyrVexAssignableColor(AValue)); }
    void SetOrientation(TKyrVexGraphicsFillOrientation AValue) { SetValue(FOrientation, AValue); }
    void SetOpacity(float AValue) { SetValue(FOpacity, AValue); }
    void SetTexture(const TKyrVexGraphicsPicture& AValue) { SetValue(FTexture, AValue); }
    void SetTextureMode(TKyrVexGraphicsTextureMode AValue) { SetValue(FTextureMode, AValue); }
    void SetGradientMode(TKyrVexGraphicsFillGradientMode AValue) { SetValue(FGradientMode, AValue); }
    // This replaces the list as a whole. Equality is checked per item and in order, so the same
    // stops in a different order count as a change.
    void SetGradientItems(const QList<TKyrVexGraphicsFillGradientItem>& AValue) { SetValue(FGradientItems, AValue); }
    void AddGradientItem(TColor AColor, float APosition, float AOpacity = 1);
    void SetGradientType(TKyrVexGraphicsFillGradientType AValue) { SetValue(FGradientType, AValue); }
    void SetGradientAngle(float AValue) { SetValue(FGradientAngle, AValue); }
    void SetGradientCenterPoint(QPointF AValue) { SetValue(FGradientCenterPoint, AValue); }
    void SetGradientCenterColor(TColor AValue) { SetValue(FGradientCenterColor, KyrVexAssignableColor(AValue)); }
    void SetGradientMatrix(const QTransform& AValue) { SetValue(FGradientMatrix, AValue); }

    // Whether the fill paints anything: a texture, or a kind with a colour.
    bool IsVisible() const { return FKind == gfkTexture || (FKind != gfkNone && FColor != gcNull); }

    // True when the value differs from its construction-time default. Example: a fill built with
    // gfkSolid and later set to gfkNone reports true; setting it back to gfkSolid makes it report
    // false again.
    bool IsKindStored() const { return FKind != FDefaultKind; }
    bool IsColorStored() const { return FColor != FDefaultColor; }
    bool IsColorToStored() const { return FColorTo != FDefaultColorTo; }
    bool IsColorMirrorStored() const { return FColorMirror != FDefaultColorMirror; }
    bool IsColorMirrorToStored() const { return FColorMirrorTo != FDefaultColorMirrorTo; }

private:
    // Orientation, opacity, texture and the gradient fields start from fixed in-class values, not
    // from constructor arguments, and they have no stored default.
    TKyrVexGraphicsFillOrientation FOrientation = gfoVertical;
    TKyrVexGraphicsFillKind FKind;
    TKyrVexGraphicsFillKind FDefaultKind;
    // FColor must stay declared above FDefaultColor, and ColorTo, ColorMirror and ColorMirrorTo
    // above their defaults. Members initialise in declaration order, and the constructor copies
    // each default from its field.
    TColor FColor;
    TColor FDefaultColor;
    TColor FColorTo;
    TColor FColorMirror;
    TColor FColorMirrorTo;
    TColor FDefaultColorTo;
    TColor FDefaultColorMirror;
    TColor FDefaultColorMirrorTo;
    float FOpacity = 1.0f;
    TKyrVexGraphicsPicture FTexture;
    TKyrVexGraphicsTextureMode FTextureMode = gtmStretch;
    TKyrVexGraphicsFillGradientMode FGradientMode = gfgmDefault;
    // This list starts empty. AddGradientItem appends to it without sorting and without checking
    // for duplicate positions.
    QList<TKyrVexGraphicsFillGradientItem> FGradientItems;
    TKyrVexGraphicsFillGradientType FGradientType = gfgtLinear;
    float FGradientAngle = 0;
    QPointF FGradientCenterPoint;
    TColor FGradientCenterColor = gcNull;
    QTransform FGradientMatrix;
};

// Concrete fill type; it inherits every constructor and adds only its own meta-object.
class TKyrVexGraphicsFill : public TKyrVexCustomGraphicsFill
{
    Q_OBJECT
public:
    using TKyrVexCustomGraphicsFill::TKyrVexCustomGraphicsFill;
};

// Stroke of an outline: a kind, a colour, a width and an opacity, with the same compare-and-notify
// setters as the fill.
class TKyrVexCustomGraphicsStroke : public TKyrVexGraphicsObject
{
    Q_OBJECT
    Q_PROPERTY(TKyrVexGraphicsStrokeKind Kind READ Kind WRITE SetKind)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Opacity READ Opacity WRITE SetOpacity)
public:
    // The defaults give a solid silver stroke. The kind and colour passed here also become the
    // defaults used by IsKindStored and IsColorStored.
    TKyrVexCustomGraphicsStroke(TKyrVexGraphicsStrokeKind AKind = gskSolid, TColor AColor = gcSilver,
                                QObject* AParent = nullptr);

    void Assign(const TKyrVexCustomGraphicsStroke& ASource);
    void Assign(const TKyrVexCustomGraphicsFill& ASource);

    TKyrVexGraphicsStrokeKind Kind() const { return FKind; }
    TColor Color() const { return FColor; }
    float Width() const { return FWidth; }
    float Opacity() const { return FOpacity; }
    TKyrVexGraphicsStrokeKind DefaultKind() const { return FDefaultKind; }
    TColor DefaultColor() const { return FDefaultColor; }

    void SetKind(TKyrVexGraphicsStrokeKind AValue) { SetValue(FKind, AValue); }
    // Defined out of line. Like the fill's colour setters, it stores the colour as converted by
    // KyrVexAssignableColor.
    void SetColor(TColor AValue);
    void SetWidth(float AValue) { SetValue(FWidth, AValue); }
    void SetOpacity(float AValue) { SetValue(FOpacity, AValue); }

    // Whether the stroke draws anything.
    bool IsVisible() const { return FKind != gskNone && FColor != gcNull; }

    bool IsKindStored() const { return FKind != FDefaultKind; }
    bool IsColorStored() const { return FColor != FDefaultColor; }

private:
    TKyrVexGraphicsStrokeKind FKind;
    TColor FColor;
    float FWidth = 1.0f;
    float FOpacity = 1.0f;
    // These must stay declared after FColor, because the constructor's FDefaultColor initialiser
    // reads FColor; moving them above it would copy a colour that is not yet initialised.
    TKyrVexGraphicsStrokeKind FDefaultKind;
    TColor FDefaultColor;
};

class TKyrVexGraphicsStroke : public TKyrVexCustomGraphicsStroke
{
    Q_OBJECT
public:
    using TKyrVexCustomGraphicsStroke::TKyrVexCustomGraphicsStroke;
};
