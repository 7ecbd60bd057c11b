// The QPainter backend. Solid axis-aligned rectangles and lines go through
// pixel-snapped fillRect (crisp and exact); curves and diagonals are
// antialiased with a half-pixel offset for odd widths. The painter's pen and
// brush are set per operation, so a restore() never leaves them stale.
#pragma once

#include "graphics/graphicscontext.h"

#include <QBrush>
#include <QFont>
#include <QPainterPath>
#include <QPainter>
#include <QPen>

#include <optional>

// Because FPainter is a reference member, a context can never be reassigned to another painter,
// and it must not be used after the painter it was built on is destroyed.
class TKyrVexGraphicsContextQt : public TKyrVexGraphicsContext
{
public:
    // Paints on a painter that is already active (a widget's paint event).
    explicit TKyrVexGraphicsContextQt(QPainter& APainter);
    ~TKyrVexGraphicsContextQt() override;

    // Returns the painter itself, not a copy, and does so from a const method. Callers holding a
    // const context can therefore still make raw QPainter calls, which skip the per-operation pen
    // and brush setup.
    QPainter& Painter() const { return FPainter; }

    void SetSize(float AWidth, float AHeight) override;

    // Returns an int token that RestoreState takes back. Since tokens are plain ints, nothing
    // checks at compile time that a token came from this context.
    int SaveState() override;
    void RestoreState(int AToken) override;
    void ClipRect(const QRectF& ARect) override;
    void ClipPath(const TKyrVexGraphicsPath& APath) override;
    void ResetClip() override;

    void SetFill(const TKyrVexCustomGraphicsFill& AFill) override;
    void SetStroke(const TKyrVexCustomGraphicsStroke& AStroke) override;
    void SetFont(const TKyrVexGraphicsFont& AFont) override;

    void FillRect(const QRectF& ARect) override;
    void DrawRect(const QRectF& ARect, TKyrVexGraphicsSides ASides) override;
    void FillRoundRect(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners) override;
    void DrawRoundRect(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners) override;
    void FillEllipse(const QRectF& ARect) override;
    void DrawEllipse(const QRectF& ARect) override;
    void DrawLine(QPointF AFrom, QPointF ATo) override;
    void FillPolygon(const QPolygonF& APolygon) override;
    void DrawPolygon(const QPolygonF& APolygon) override;
    void FillPolyline(const QPolygonF& APolyline) override;
    void DrawPolyline(const QPolygonF& APolyline) override;
    void FillPath(const TKyrVexGraphicsPath& APath) override;
    void DrawPath(const TKyrVexGraphicsPath& APath, TKyrVexGraphicsPathDrawMode AMode) override;
    void FillArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle) override;
    void DrawArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle) override;
    void DrawBitmap(const TKyrVexGraphicsPicture& ABitmap, const QRectF& ASource, const QRectF& ADestination,
                    float AOpacity) override;
    void DrawFocusRectangle(const QRectF& ARect, TColor AColor) override;
    void DrawFocusPath(const TKyrVexGraphicsPath& APath, TColor AColor) override;
    void DrawText(const QString& AText, const QRectF& ARect, const TKyrVexGraphicsTextOptions& AOptions) override;
    void DrawHTMLText(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                      TKyrVexGraphicsTextAlign AHorizontalAlign, const TKyrVexGraphicsHTMLStyle& AStyle) override;

    // SetMatrix replaces the whole matrix. The Scale, Rotate and Translate methods below each add
    // one step to it.
    void SetMatrix(const QTransform& AMatrix) override;
    QTransform GetMatrix() const override;
    void ResetTransform() override;
    void ScaleTransform(float AX, float AY) override;
    void RotateTransform(float AAngle) override;
    void TranslateTransform(float AX, float AY) override;
    void SetScale(float AScale) override;

    void SetAntiAliasing(bool AValue) override;
    void SetTextQuality(TKyrVexGraphicsTextQuality AValue) override;
    void SetShowAcceleratorChar(bool AValue) override;
    void StartSpecialPen() override;
    void StopSpecialPen() override;

    // The rounded-rectangle outline with quarter circles only at ACorners.
    static QPainterPath RoundRectPath(const QRectF& ARect, qreal ARounding, TKyrVexGraphicsCorners ACorners);

private:
    // Takes the bounds of the shape being filled, so the brush it builds can depend on where the
    // shape lies and not only on the current fill.
    QBrush FillBrush(const QRectF& ABounds) const;
    QPen StrokePen() const;
    // Returns by const reference, so the caller reads the stored colour without making a copy.
    const QColor& FillColor() const;
    const QColor& StrokeColor() const;
    qreal StrokeWidth() const;
    bool SolidFill() const;
    bool PixelFastPath() const;
    std::optional<QRectF> Snapped(const QRectF& ARect) const;
    void FillShape(const QPainterPath& APath, const QRectF& ABounds);
    void FillTexture(const QPainterPath& APath, const QRectF& ABounds);
    void StrokeShape(const QPainterPath& APath);
    std::optional<QRect> SegmentPixels(QPointF AFrom, QPointF ATo) const;
    void FillPixels(const QRect& APixels, const QColor& AColor);
    void FillSnapped(const QRectF& ASnapped, const QColor& AColor);
    void StrokeLines(const QPolygonF& APoints, bool AClosed);
    QPointF StrokeOffset() const;
    // Unlike the other private helpers, this one is non-const.
    const QFont& TextFont();

    // A reference, not a pointer: it is bound once in the constructor and cannot be null or
    // rebound.
    QPainter& FPainter;
    QPainter::RenderHints FOriginalHints;
    int FDepth = 0;
    // Raw pointers to const objects, all null at construction.
    const TKyrVexCustomGraphicsFill* FFill = nullptr;
    const TKyrVexCustomGraphicsStroke* FStroke = nullptr;
    const TKyrVexGraphicsFont* FFont = nullptr;
    // Optional, so that having no font yet can be told apart from a default-constructed QFont.
    std::optional<QFont> FTextFont;
    QColor FFillColor = Qt::white;
    QColor FStrokeColor = Qt::black;
    qreal FStrokeWidth = 1;
    bool FAntiAliasing = true;
    TKyrVexGraphicsTextQuality FTextQuality = gtqAntiAliasing;
    bool FSpecialPen = false;
    // Starts at 1, meaning one device pixel per logical unit.
    qreal FDevicePixelRatio = 1;
};
