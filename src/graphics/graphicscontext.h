// The backend interface behind the drawing surface. The surface applies the
// shape rule (fill only when the fill paints, outline only when the stroke
// paints) and calls the Fill…/Draw… operations accordingly; a backend only
// rasterises (TKyrVexGraphicsContextQt) or records (TKyrVexGraphicsContextRecording).
#pragma once

#include "graphics/graphicstypes.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

class TKyrVexCustomGraphicsFill;
class TKyrVexCustomGraphicsStroke;
class TKyrVexGraphicsFont;
class TKyrVexGraphicsPath;
class TKyrVexGraphicsPicture;

struct TKyrVexGraphicsTextOptions {
    bool WordWrapping = false;
    TKyrVexGraphicsTextAlign HorizontalAlign = gtaLeading;
    TKyrVexGraphicsTextAlign VerticalAlign = gtaCenter;
    TKyrVexGraphicsTextTrimming Trimming = gttNone;
    float Angle = 0;
    bool operator==(const TKyrVexGraphicsTextOptions&) const = default;
};

class TKyrVexBitmapContainer;

// What an HTML text is drawn with besides the current font.
struct TKyrVexGraphicsHTMLStyle {
    TColor URLColor = gcBlue;
    bool URLUnderline = true;
    // Pictures for <img src="name"> tags; not owned.
    const TKyrVexBitmapContainer* BitmapContainer = nullptr;
};

class TKyrVexGraphicsContext
{
public:
    virtual ~TKyrVexGraphicsContext() = default;

    virtual void SetSize(float AWidth, float AHeight) = 0;
    virtual void BeginScene() {}
    virtual void EndScene() {}
    virtual void BeginPrinting() {}
    virtual void EndPrinting() {}
    virtual void Render() {}

    // Saves clip and transformation; the token restores them (and drops
    // every state saved after it).
    virtual int SaveState() = 0;
    virtual void RestoreState(int AToken) = 0;
    virtual void ClipRect(const QRectF& ARect) = 0;
    virtual void ClipPath(const TKyrVexGraphicsPath& APath) = 0;
    virtual void ResetClip() = 0;

    // The current fill, stroke and font; the objects outlive the backend.
    virtual void SetFill(const TKyrVexCustomGraphicsFill& AFill) = 0;
    virtual void SetStroke(const TKyrVexCustomGraphicsStroke& AStroke) = 0;
    virtual void SetFont(const TKyrVexGraphicsFont& AFont) = 0;

    virtual void FillRect(const QRectF& ARect) = 0;
    virtual void DrawRect(const QRectF& ARect, TKyrVexGraphicsSides ASides) = 0;
    virtual void FillRoundRect(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners) = 0;
    virtual void DrawRoundRect(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners) = 0;
    virtual void FillEllipse(const QRectF& ARect) = 0;
    virtual void DrawEllipse(const QRectF& ARect) = 0;
    virtual void DrawLine(QPointF AFrom, QPointF ATo) = 0;
    virtual void FillPolygon(const QPolygonF& APolygon) = 0;
    virtual void DrawPolygon(const QPolygonF& APolygon) = 0;
    virtual void FillPolyline(const QPolygonF& APolyline) = 0;
    virtual void DrawPolyline(const QPolygonF& APolyline) = 0;
    virtual void FillPath(const TKyrVexGraphicsPath& APath) = 0;
    virtual void DrawPath(const TKyrVexGraphicsPath& APath, TKyrVexGraphicsPathDrawMode AMode) = 0;
    virtual void FillArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle) = 0;
    virtual void DrawArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle) = 0;
    virtual void DrawBitmap(const TKyrVexGraphicsPicture& ABitmap, const QRectF& ASource,
                            const QRectF& ADestination, float AOpacity) = 0;
    virtual void DrawFocusRectangle(const QRectF& ARect, TColor AColor) = 0;
    virtual void DrawFocusPath(const TKyrVexGraphicsPath& APath, TColor AColor) = 0;

    // Plain text in the current font and font colour (placement in TKyrVexTextLayout).
    virtual void DrawText(const QString& AText, const QRectF& ARect, const TKyrVexGraphicsTextOptions& AOptions) = 0;
    // Markup text laid out from ARect's top-left within its width when wrapping.
    virtual void DrawHTMLText(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                              TKyrVexGraphicsTextAlign AHorizontalAlign, const TKyrVexGraphicsHTMLStyle& AStyle) = 0;

    virtual void SetMatrix(const QTransform& AMatrix) = 0;
    virtual QTransform GetMatrix() const = 0;
    virtual void ResetTransform() = 0;
    virtual void ScaleTransform(float AX, float AY) = 0;
    virtual void RotateTransform(float AAngle) = 0;
    virtual void TranslateTransform(float AX, float AY) = 0;
    virtual void SetScale(float AScale) = 0;

    virtual void SetAntiAliasing(bool AValue) = 0;
    virtual void SetTextQuality(TKyrVexGraphicsTextQuality AValue) = 0;
    virtual void SetShowAcceleratorChar(bool AValue) = 0;
    // A cosmetic 1-pixel pen setting every other pixel (dotted tree lines).
    virtual void StartSpecialPen() = 0;
    virtual void StopSpecialPen() = 0;
};
