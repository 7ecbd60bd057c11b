// The drawing surface every view paints through. It holds a current fill,
// stroke and font; every shape is filled with the fill and then outlined with
// the stroke (each only when it paints: kind not none, colour not -1). Text is
// drawn in the font into a rectangle with alignment, wrapping, trimming and
// rotation. The rasterising is done by a backend (TKyrVexGraphicsContext).
//
// A control gets a surface in its paint steps. Elsewhere:
//   QPainter painter(&image);  TKyrVexGraphics g(painter);            // on a painter
//   auto g = TKyrVexGraphics::CreateBitmapCanvas(200, 100);           // off-screen
//   TKyrVexGraphics g(std::make_unique<TKyrVexGraphicsContextRecording>()); // recorded
#pragma once

#include "graphics/graphicscontext.h"
#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "graphics/graphicspath.h"
#include "graphics/graphicspicture.h"

#include <QImage>
#include <QPolygonF>
#include <QRectF>

#include <memory>

class QPainter;
class TKyrVexBitmapContainer;

// What SaveState hands out: copies of fill, stroke and font (unless canvas
// only) and the backend's token for clip and transformation.
class TKyrVexGraphicsSaveState
{
public:
    std::unique_ptr<TKyrVexGraphicsFill> Fill;
    std::unique_ptr<TKyrVexGraphicsStroke> Stroke;
    std::unique_ptr<TKyrVexGraphicsFont> Font;
    int ContextToken = 0;
};

// One picture of a set made for several screen scales.
struct TKyrVexScaledBitmap {
    TKyrVexGraphicsPicture Bitmap;
    QString BitmapName; // looked up in a bitmap container when Bitmap is empty
    float Scale = 1;
};

class TKyrVexGraphics
{
public:
    // A surface on an active painter; ANative chooses the platform-native
    // backend (both are QPainter here).
    explicit TKyrVexGraphics(QPainter& ACanvas, bool ANative = false);
    // A surface on any backend, e.g. a recording one.
    explicit TKyrVexGraphics(std::unique_ptr<TKyrVexGraphicsContext> AContext);
    ~TKyrVexGraphics();
    TKyrVexGraphics(const TKyrVexGraphics&) = delete;
    TKyrVexGraphics& operator=(const TKyrVexGraphics&) = delete;

    static std::unique_ptr<TKyrVexGraphics> CreateNative(QPainter& ACanvas);
    // A surface on a new, transparent off-screen bitmap (at least 1 × 1). With
    // AHighDPI the bitmap has the application's device pixel ratio.
    static std::unique_ptr<TKyrVexGraphics> CreateBitmapCanvas(int AWidth, int AHeight, bool ANative = false,
                                                                bool AHighDPI = true);
    static std::unique_ptr<TKyrVexGraphics> CreateNativeBitmapCanvas(int AWidth, int AHeight);
    // How many bitmap surfaces were created so far (lets tests prove that an
    // unbuffered paint allocates none).
    static int BitmapCanvasCount();

    TKyrVexGraphicsContext& Context() const { return *FContext; }
    bool Native() const { return FNative; }
    // The off-screen bitmap of a bitmap surface (complete after EndScene), else null.
    const QImage* Bitmap() const { return FBitmap.get(); }

    void BeginScene();
    void EndScene();
    void BeginPrinting();
    void EndPrinting();
    bool IsPrinting() const { return FPrinting; }

    std::unique_ptr<TKyrVexGraphicsSaveState> SaveState(bool ACanvasOnly = false);
    // States are restored innermost first; restoring an outer state drops inner ones.
    void RestoreState(std::unique_ptr<TKyrVexGraphicsSaveState> AState, bool ACanvasOnly = false);
    void ClipRect(const QRectF& ARect);
    void ClipPath(const TKyrVexGraphicsPath& APath);
    void ResetClip();
    void Assign(const TKyrVexGraphics& ASource);

    TKyrVexGraphicsFill& Fill() const { return *FFill; }
    TKyrVexGraphicsStroke& Stroke() const { return *FStroke; }
    TKyrVexGraphicsFont& Font() const { return *FFont; }

    void SetFill(const TKyrVexCustomGraphicsFill& AFill);
    void SetStroke(const TKyrVexCustomGraphicsStroke& AStroke);
    void SetFont(const TKyrVexGraphicsFont& AFont);
    void SetFillKind(TKyrVexGraphicsFillKind AKind);
    void SetFillColor(TColor AColor);
    void SetStrokeKind(TKyrVexGraphicsStrokeKind AKind);
    void SetStrokeColor(TColor AColor);
    void SetStrokeWidth(float AWidth);
    void SetFontColor(TColor AColor);
    void SetFontName(const QString& AName);
    void SetFontSize(int ASize);
    void SetFontStyles(TKyrVexFontStyles AStyles);

    void SetAntiAliasing(bool AValue);
    void SetTextQuality(TKyrVexGraphicsTextQuality AValue);
    void SetShowAcceleratorChar(bool AValue);
    void SetSize(float AWidth, float AHeight);

    // Shapes. Rectangles convert from QRect exactly (QRect(0, 0, 10, 10) covers 0..10).
    void DrawRectangle(const QRectF& ARect, TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawRectangle(const QRectF& ARect, TKyrVexGraphicsSides ASides,
                       TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawRectangle(double ALeft, double ATop, double ARight, double ABottom,
                       TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawRoundRectangle(const QRectF& ARect, float ARounding = 5, TKyrVexGraphicsCorners ACorners = gcAllCorners,
                            TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawRoundRectangle(double ALeft, double ATop, double ARight, double ABottom, float ARounding = 5,
                            TKyrVexGraphicsCorners ACorners = gcAllCorners,
                            TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawEllipse(const QRectF& ARect, TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawEllipse(double ALeft, double ATop, double ARight, double ABottom,
                     TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawLine(QPointF AFromPoint, QPointF AToPoint, TKyrVexGraphicsModifyPointMode AModifyPointModeFrom = gcpmNone,
                  TKyrVexGraphicsModifyPointMode AModifyPointModeTo = gcpmNone);
    void DrawPolygon(const QPolygonF& APolygon);
    void DrawPolyline(const QPolygonF& APolyline);
    void DrawPath(const TKyrVexGraphicsPath& APath, TKyrVexGraphicsPathDrawMode APathMode = pdmPath);
    // Angles in degrees, clockwise.
    void DrawArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle);
    void DrawFocusRectangle(const QRectF& ARect, TColor AColor = gcBlack,
                            TKyrVexGraphicsModifyRectMode AModifyRectMode = gcrmNone);
    void DrawFocusPath(const TKyrVexGraphicsPath& APath, TColor AColor = gcBlack);
    void StartSpecialPen();
    void StopSpecialPen();

    // Bitmaps.
    void DrawBitmap(const QRectF& ARect, const TKyrVexGraphicsPicture& ABitmap, bool AAspectRatio = true,
                    bool AStretch = false, bool ACenter = true, bool ACropping = false);
    void DrawBitmap(double ALeft, double ATop, const TKyrVexGraphicsPicture& ABitmap);
    void DrawBitmapPart(const QRectF& ASourceRect, const QRectF& ADestinationRect,
                        const TKyrVexGraphicsPicture& ABitmap, bool AAspectRatio = true, bool AStretch = true,
                        bool ACenter = true, bool ACropping = false);
    void DrawBitmapWithName(const QRectF& ARect, const QString& ABitmapName, bool AApplyScale = false,
                            float AScale = 0, bool AAspectRatio = true, bool AStretch = false, bool ACenter = true,
                            bool ACropping = false);
    void DrawScaledBitmap(const QRectF& ARect, const QList<TKyrVexScaledBitmap>& ABitmaps, float AScale = 0,
                          bool AAspectRatio = true, bool AStretch = false, bool ACenter = true,
                          bool ACropping = false);
    static QRectF GetBitmapDrawRectangle(const QRectF& ARect, const TKyrVexGraphicsPicture& ABitmap,
                                         bool AAspectRatio, bool AStretch, bool ACenter, bool ACropping);
    static void GetAspectSize(qreal& AWidth, qreal& AHeight, qreal AOriginalWidth, qreal AOriginalHeight,
                              qreal ANewWidth, qreal ANewHeight, bool AAspectRatio, bool AStretch, bool ACropping);
    static TKyrVexGraphicsPicture GetScaledBitmap(const QList<TKyrVexScaledBitmap>& ABitmaps, float AScale,
                                                  const TKyrVexBitmapContainer* ABitmapContainer = nullptr);

    // Ready-made widget drawings in the platform's look (AScale sizes the
    // indicators: 16 × AScale pixels). Each is drawn as a picture or shapes,
    // so recordings show them as DrawBitmap and shape operations.
    void DrawCheckBox(const QRectF& ARect, bool AChecked, bool AFocused = false, bool AEnabled = true,
                      float AScale = 1);
    void DrawRadioButton(const QRectF& ARect, bool AChecked, bool AFocused = false, bool AEnabled = true,
                         float AScale = 1);
    void DrawButton(const QRectF& ARect, bool ADown, bool AFocused = false, bool AEnabled = true, float AScale = 1);
    void DrawCloseButton(const QRectF& ARect, bool ADown, bool AFocused = false, bool AEnabled = true,
                         float AScale = 1);
    void DrawDropDownButton(const QRectF& ARect, bool ADown, bool AFocused = false, bool AEnabled = true,
                            float AScale = 1);
    // A square with a minus when expanded, a plus when collapsed.
    void DrawExpanderButton(const QRectF& ARect, bool AExpanded, bool AEnabled = true, float AScale = 1);
    // A chevron pointing up when expanded, down when collapsed.
    void DrawCompactButton(const QRectF& ARect, bool AExpanded, bool AEnabled = true, float AScale = 1);
    // AValue in percent (clamped to 0..100), with the percentage as text.
    void DrawProgressBar(const QRectF& ARect, float AValue, TColor AColor = 0xD77800, bool AShowText = true,
                         float AScale = 1);

    // Text. Returns the anchor under (AX, AY) when testing anchors of HTML text.
    QString DrawText(const QRectF& ARect, const QString& AText, bool AWordWrapping = false,
                     TKyrVexGraphicsTextAlign AHorizontalAlign = gtaLeading,
                     TKyrVexGraphicsTextAlign AVerticalAlign = gtaCenter,
                     TKyrVexGraphicsTextTrimming ATrimming = gttNone, float AAngle = 0, float AMinWidth = -1,
                     float AMinHeight = -1, bool ASupportHTML = true, bool ATestAnchor = false, float AX = -1,
                     float AY = -1);
    QString DrawText(QPointF APoint, const QString& AText, float AAngle = 0, bool ASupportHTML = true,
                     bool ATestAnchor = false, float AX = -1, float AY = -1);
    QRectF CalculateText(const QString& AText, const QRectF& ARect, bool AWordWrapping = false,
                         bool ASupportHTML = true) const;
    QRectF CalculateText(const QString& AText) const;
    QSizeF CalculateTextSize(const QString& AText, const QRectF& ARect, bool AWordWrapping = false,
                             bool ASupportHTML = true) const;
    QSizeF CalculateTextSize(const QString& AText) const;
    qreal CalculateTextWidth(const QString& AText, const QRectF& ARect, bool AWordWrapping = false,
                             bool ASupportHTML = true) const;
    qreal CalculateTextWidth(const QString& AText) const;
    qreal CalculateTextHeight(const QString& AText, const QRectF& ARect, bool AWordWrapping = false,
                              bool ASupportHTML = true) const;
    qreal CalculateTextHeight(const QString& AText) const;
    int CalculateTextWidthInt(const QString& AText) const;
    int CalculateTextHeightInt(const QString& AText) const;

    // Colour and geometry helpers.
    static int GetColorRed(TColor AColor);
    static int GetColorGreen(TColor AColor);
    static int GetColorBlue(TColor AColor);
    static TColor HTMLToColor(const QString& AHTML);
    static QString ColorToHTML(TColor AColor);
    static TColor TextToColor(const QString& AText);
    static bool PointInRect(QPointF APoint, const QRectF& ARect);
    static bool PointInPolygon(QPointF APoint, const QPolygonF& APolygon);
    static bool PointInPath(QPointF APoint, const TKyrVexGraphicsPath& APath);
    static bool PointInCircle(QPointF APoint, QPointF ACenter, qreal ARadius);

    bool OptimizedHTMLDrawing() const { return FOptimizedHTMLDrawing; }
    void SetOptimizedHTMLDrawing(bool AValue) { FOptimizedHTMLDrawing = AValue; }
    TColor HighlightColor() const { return FHighlightColor; }
    void SetHighlightColor(TColor AValue) { FHighlightColor = AValue; }
    TColor HighlightTextColor() const { return FHighlightTextColor; }
    void SetHighlightTextColor(TColor AValue) { FHighlightTextColor = AValue; }
    TKyrVexFontStyles HighlightFontStyles() const { return FHighlightFontStyles; }
    void SetHighlightFontStyles(TKyrVexFontStyles AValue) { FHighlightFontStyles = AValue; }
    bool URLUnderline() const { return FURLUnderline; }
    void SetURLUnderline(bool AValue) { FURLUnderline = AValue; }
    TColor URLColor() const { return FURLColor; }
    void SetURLColor(TColor AValue) { FURLColor = AValue; }
    TKyrVexBitmapContainer* BitmapContainer() const { return FBitmapContainer; }
    void SetBitmapContainer(TKyrVexBitmapContainer* AValue) { FBitmapContainer = AValue; }

private:
    TKyrVexGraphics(std::unique_ptr<QImage> ABitmap, bool ANative);
    void Initialize();
    // Runs a Set… operation once: the objects' echo is swallowed.
    template <typename TApply>
    void Push(TApply AApply);
    bool FillPaints() const { return FFill->IsVisible(); }
    bool StrokePaints() const { return FStroke->IsVisible(); }

    // Declared first: the backend and painter go before the bitmap they paint on.
    std::unique_ptr<QImage> FBitmap;
    std::unique_ptr<QPainter> FBitmapPainter;
    std::unique_ptr<TKyrVexGraphicsContext> FContext;
    int FBlockUpdate = 0;
    bool FNative = false;
    bool FPrinting = false;
    std::unique_ptr<TKyrVexGraphicsFill> FFill;
    std::unique_ptr<TKyrVexGraphicsStroke> FStroke;
    std::unique_ptr<TKyrVexGraphicsFont> FFont;
    TColor FHighlightColor = gcBlue;
    bool FOptimizedHTMLDrawing = true;
    TColor FHighlightTextColor = gcWhite;
    TKyrVexFontStyles FHighlightFontStyles;
    bool FURLUnderline = true;
    TColor FURLColor = gcBlue;
    TKyrVexBitmapContainer* FBitmapContainer = nullptr;
};

// Saves the surface's state for a scope and restores it on every exit path.
class TKyrVexGraphicsStateGuard
{
public:
    explicit TKyrVexGraphicsStateGuard(TKyrVexGraphics& AGraphics, bool ACanvasOnly = false)
        : FGraphics(AGraphics)
        , FCanvasOnly(ACanvasOnly)
        , FState(AGraphics.SaveState(ACanvasOnly))
    {
    }
    ~TKyrVexGraphicsStateGuard() { FGraphics.RestoreState(std::move(FState), FCanvasOnly); }
    TKyrVexGraphicsStateGuard(const TKyrVexGraphicsStateGuard&) = delete;
    TKyrVexGraphicsStateGuard& operator=(const TKyrVexGraphicsStateGuard&) = delete;

private:
    TKyrVexGraphics& FGraphics;
    bool FCanvasOnly;
    std::unique_ptr<TKyrVexGraphicsSaveState> FState;
};
