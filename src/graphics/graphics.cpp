/*
 * Drawing facade over a TKyrVexGraphicsContext backend that either wraps a caller's QPainter or
 * owns a QImage with its own painter. It keeps its own fill, stroke and font objects and copies
 * them into the backend. Setters change an object and push it; the objects' OnChanged callbacks
 * push as well, and a counter drops nested pushes. On a bitmap canvas EndScene ends the painter on
 * the image and BeginScene starts it again. Shape calls fill before stroking, each only when
 * FillPaints or StrokePaints allows, and text takes an HTML or a plain path.
 */
#include "graphics/graphics.h"

#include "graphics/bitmapcontainer.h"
#include "graphics/graphicscontextqt.h"
#include "graphics/htmltext.h"
#include "graphics/textlayout.h"

#include <QGuiApplication>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace {

// Raised by each bitmap-backed constructor; BitmapCanvasCount reports it.
int GBitmapCanvasCount = 0;

// Ties to even, as every rounding of the surface.
qreal RoundEven(qreal AValue)
{
    // Under the default rounding mode, 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(AValue);
}

class TBlockGuard
{
public:
    // Holds the nesting count for Push while an apply step runs, and lowers it on every exit path.
    explicit TBlockGuard(int& ACounter)
        : FCounter(ACounter)
    {
        ++FCounter;
    }
    ~TBlockGuard() { --FCounter; }
    TBlockGuard(const TBlockGuard&) = delete;
    TBlockGuard& operator=(const TBlockGuard&) = delete;

private:
    int& FCounter;
};

} // namespace

TKyrVexGraphics::TKyrVexGraphics(QPainter& ACanvas, bool ANative)
    : FContext(std::make_unique<TKyrVexGraphicsContextQt>(ACanvas))
    , FNative(ANative)
{
    Initialize();
}

TKyrVexGraphics::TKyrVexGraphics(std::unique_ptr<TKyrVexGraphicsContext> AContext)
    : FContext(std::move(AContext))
{
    Initialize();
}

// Members are built in declaration order, not list order: the painter needs the image and the
// context needs the painter, so FBitmap, FBitmapPainter and FContext must stay declared in that
// sequence.
TKyrVexGraphics::TKyrVexGraphics(std::unique_ptr<QImage> ABitmap, bool ANative)
    : FBitmap(std::move(ABitmap))
    , FBitmapPainter(std::make_unique<QPainter>(FBitmap.get()))
    , FContext(std::make_unique<TKyrVexGraphicsContextQt>(*FBitmapPainter))
    , FNative(ANative)
{
    ++GBitmapCanvasCount;
    Initialize();
}

TKyrVexGraphics::~TKyrVexGraphics()
{
    // The objects' change events point back here; the backend goes first.
    FFill->OnChanged = nullptr;
    FStroke->OnChanged = nullptr;
    FFont->OnChanged = nullptr;
    FContext.reset();
    // Ending the painter finishes its writes into the image before FBitmap frees it.
    if (FBitmapPainter && FBitmapPainter->isActive())
        FBitmapPainter->end();
}

std::unique_ptr<TKyrVexGraphics> TKyrVexGraphics::CreateNative(QPainter& ACanvas)
{
    return std::make_unique<TKyrVexGraphics>(ACanvas, true);
}

std::unique_ptr<TKyrVexGraphics> TKyrVexGraphics::CreateBitmapCanvas(int AWidth, int AHeight, bool ANative,
                                                                     bool AHighDPI)
{
    // The device pixel ratio is read only when a GUI application exists; otherwise the image is
    // 1:1.
    qreal ratio = 1;
    if (AHighDPI && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        ratio = qGuiApp->devicePixelRatio();
    // Sizes below 1 become 1, so a zero-sized request still yields a 1×1 canvas.
    const int width = qMax(1, AWidth);
    const int height = qMax(1, AHeight);
    // Pixel size is the logical size times the ratio, rounded up (101 × 1.5 = 151.5 gives 152),
    // while drawing stays in logical units through setDevicePixelRatio.
    auto bitmap = std::make_unique<QImage>(qCeil(width * ratio), qCeil(height * ratio),
                                           QImage::Format_ARGB32_Premultiplied);
    bitmap->setDevicePixelRatio(ratio);
    // A new QImage holds undefined pixels, so it is cleared to transparent first.
    bitmap->fill(Qt::transparent);
    std::unique_ptr<TKyrVexGraphics> result(new TKyrVexGraphics(std::move(bitmap), ANative));
    result->SetSize(width, height);
    return result;
}

std::unique_ptr<TKyrVexGraphics> TKyrVexGraphics::CreateNativeBitmapCanvas(int AWidth, int AHeight)
{
    return CreateBitmapCanvas(AWidth, AHeight, true);
}

int TKyrVexGraphics::BitmapCanvasCount()
{
    return GBitmapCanvasCount;
}

void TKyrVexGraphics::Initialize()
{
    // Defaults are a solid white fill, a solid silver stroke and a default font, each pushed once
    // into the backend below.
    FFill = std::make_unique<TKyrVexGraphicsFill>(gfkSolid, gcWhite, gcGray, gcNull, gcNull);
    FStroke = std::make_unique<TKyrVexGraphicsStroke>(gskSolid, gcSilver);
    FFont = std::make_unique<TKyrVexGraphicsFont>();
    // The object itself is passed back, so SetFill and its siblings skip Assign and only push.
    FFill->OnChanged = [this](QObject*) { SetFill(*FFill); };
    FStroke->OnChanged = [this](QObject*) { SetStroke(*FStroke); };
    FFont->OnChanged = [this](QObject*) { SetFont(*FFont); };
    FContext->SetFill(*FFill);
    FContext->SetStroke(*FStroke);
    FContext->SetFont(*FFont);
}

template <typename TApply>
void TKyrVexGraphics::Push(TApply AApply)
{
    if (FBlockUpdate > 0)
        return;
    TBlockGuard guard(FBlockUpdate);
    AApply();
}

void TKyrVexGraphics::BeginScene()
{
    // The previous EndScene ended the painter, so it is restarted on the same image.
    if (FBitmapPainter && !FBitmapPainter->isActive())
        FBitmapPainter->begin(FBitmap.get());
    FContext->BeginScene();
}

void TKyrVexGraphics::EndScene()
{
    FContext->EndScene();
    // Render follows EndScene; the painter is then ended so the image holds the finished frame.
    FContext->Render();
    if (FBitmapPainter && FBitmapPainter->isActive())
        FBitmapPainter->end();
}

void TKyrVexGraphics::BeginPrinting()
{
    // Set before the backend call and cleared after EndPrinting's, so FPrinting spans the whole
    // printing phase.
    FPrinting = true;
    FContext->BeginPrinting();
}

void TKyrVexGraphics::EndPrinting()
{
    FContext->EndPrinting();
    FPrinting = false;
}

std::unique_ptr<TKyrVexGraphicsSaveState> TKyrVexGraphics::SaveState(bool ACanvasOnly)
{
    auto state = std::make_unique<TKyrVexGraphicsSaveState>();
    // With ACanvasOnly only the backend token is taken; otherwise fill, stroke and font are copied
    // into fresh objects.
    if (!ACanvasOnly) {
        state->Fill = std::make_unique<TKyrVexGraphicsFill>();
        state->Fill->Assign(*FFill);
        state->Stroke = std::make_unique<TKyrVexGraphicsStroke>();
        state->Stroke->Assign(*FStroke);
        state->Font = std::make_unique<TKyrVexGraphicsFont>();
        state->Font->Assign(*FFont);
    }
    state->ContextToken = FContext->SaveState();
    return state;
}

void TKyrVexGraphics::RestoreState(std::unique_ptr<TKyrVexGraphicsSaveState> AState, bool ACanvasOnly)
{
    if (!AState)
        return;
    // Backend state comes back first. The objects are reassigned only when all three were saved,
    // so a canvas-only state never changes them even when ACanvasOnly is false here.
    FContext->RestoreState(AState->ContextToken);
    if (!ACanvasOnly && AState->Fill && AState->Stroke && AState->Font) {
        FFill->Assign(*AState->Fill);
        FStroke->Assign(*AState->Stroke);
        FFont->Assign(*AState->Font);
    }
}

void TKyrVexGraphics::ClipRect(const QRectF& ARect)
{
    FContext->ClipRect(ARect);
}

void TKyrVexGraphics::ClipPath(const TKyrVexGraphicsPath& APath)
{
    FContext->ClipPath(APath);
}

void TKyrVexGraphics::ResetClip()
{
    FContext->ResetClip();
}

// Copies fill, stroke and font only; backend settings such as clip and size stay as they are.
void TKyrVexGraphics::Assign(const TKyrVexGraphics& ASource)
{
    FFill->Assign(*ASource.FFill);
    FStroke->Assign(*ASource.FStroke);
    FFont->Assign(*ASource.FFont);
}

void TKyrVexGraphics::SetFill(const TKyrVexCustomGraphicsFill& AFill)
{
    Push([&] {
        // When the argument is FFill itself, as from the OnChanged callback, the copy is skipped
        // and the fill is only pushed.
        if (&AFill != FFill.get())
            FFill->Assign(AFill);
        FContext->SetFill(*FFill);
    });
}

void TKyrVexGraphics::SetStroke(const TKyrVexCustomGraphicsStroke& AStroke)
{
    Push([&] {
        if (&AStroke != FStroke.get())
            FStroke->Assign(AStroke);
        FContext->SetStroke(*FStroke);
    });
}

void TKyrVexGraphics::SetFont(const TKyrVexGraphicsFont& AFont)
{
    Push([&] {
        if (&AFont != FFont.get())
            FFont->Assign(AFont);
        FContext->SetFont(*FFont);
    });
}

void TKyrVexGraphics::SetFillKind(TKyrVexGraphicsFillKind AKind)
{
    Push([&] {
        FFill->SetKind(AKind);
        FContext->SetFill(*FFill);
    });
}

void TKyrVexGraphics::SetFillColor(TColor AColor)
{
    Push([&] {
        FFill->SetColor(AColor);
        FContext->SetFill(*FFill);
    });
}

void TKyrVexGraphics::SetStrokeKind(TKyrVexGraphicsStrokeKind AKind)
{
    Push([&] {
        FStroke->SetKind(AKind);
        FContext->SetStroke(*FStroke);
    });
}

void TKyrVexGraphics::SetStrokeColor(TColor AColor)
{
    Push([&] {
        FStroke->SetColor(AColor);
        FContext->SetStroke(*FStroke);
    });
}

void TKyrVexGraphics::SetStrokeWidth(float AWidth)
{
    Push([&] {
        FStroke->SetWidth(AWidth);
        FContext->SetStroke(*FStroke);
    });
}

void TKyrVexGraphics::SetFontColor(TColor AColor)
{
    Push([&] {
        FFont->SetColor(AColor);
        FContext->SetFont(*FFont);
    });
}

void TKyrVexGraphics::SetFontName(const QString& AName)
{
    Push([&] {
        FFont->SetName(AName);
        FContext->SetFont(*FFont);
    });
}

void TKyrVexGraphics::SetFontSize(int ASize)
{
    Push([&] {
        FFont->SetSize(ASize);
        FContext->SetFont(*FFont);
    });
}

void TKyrVexGraphics::SetFontStyles(TKyrVexFontStyles AStyles)
{
    Push([&] {
        FFont->SetStyle(AStyles);
        FContext->SetFont(*FFont);
    });
}

void TKyrVexGraphics::SetAntiAliasing(bool AValue)
{
    FContext->SetAntiAliasing(AValue);
}

void TKyrVexGraphics::SetTextQuality(TKyrVexGraphicsTextQuality AValue)
{
    FContext->SetTextQuality(AValue);
}

void TKyrVexGraphics::SetShowAcceleratorChar(bool AValue)
{
    FContext->SetShowAcceleratorChar(AValue);
}

void TKyrVexGraphics::SetSize(float AWidth, float AHeight)
{
    FContext->SetSize(AWidth, AHeight);
}

void TKyrVexGraphics::DrawRectangle(const QRectF& ARect, TKyrVexGraphicsModifyRectMode AModifyRectMode)
{
    DrawRectangle(ARect, gsAllSides, AModifyRectMode);
}

void TKyrVexGraphics::DrawRectangle(const QRectF& ARect, TKyrVexGraphicsSides ASides, TKyrVexGraphicsModifyRectMode)
{
    // The fill goes first so the outline lies on top; a zero side mask skips the outline.
    if (ARect.isEmpty())
        return;
    if (FillPaints())
        FContext->FillRect(ARect);
    if (StrokePaints() && ASides)
        FContext->DrawRect(ARect, ASides);
}

void TKyrVexGraphics::DrawRectangle(double ALeft, double ATop, double ARight, double ABottom,
                                    TKyrVexGraphicsModifyRectMode AModifyRectMode)
{
    // Right below left gives a negative width, which isEmpty treats as empty, so nothing is drawn.
    DrawRectangle(QRectF(QPointF(ALeft, ATop), QPointF(ARight, ABottom)), gsAllSides, AModifyRectMode);
}

void TKyrVexGraphics::DrawRoundRectangle(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners,
                                         TKyrVexGraphicsModifyRectMode)
{
    if (ARect.isEmpty())
        return;
    if (FillPaints())
        FContext->FillRoundRect(ARect, ARounding, ACorners);
    if (StrokePaints())
        FContext->DrawRoundRect(ARect, ARounding, ACorners);
}

void TKyrVexGraphics::DrawRoundRectangle(double ALeft, double ATop, double ARight, double ABottom, float ARounding,
                                         TKyrVexGraphicsCorners ACorners, TKyrVexGraphicsModifyRectMode AModifyRectMode)
{
    DrawRoundRectangle(QRectF(QPointF(ALeft, ATop), QPointF(ARight, ABottom)), ARounding, ACorners,
                       AModifyRectMode);
}

void TKyrVexGraphics::DrawEllipse(const QRectF& ARect, TKyrVexGraphicsModifyRectMode)
{
    if (ARect.isEmpty())
        return;
    if (FillPaints())
        FContext->FillEllipse(ARect);
    if (StrokePaints())
        FContext->DrawEllipse(ARect);
}

void TKyrVexGraphics::DrawEllipse(double ALeft, double ATop, double ARight, double ABottom,
                                  TKyrVexGraphicsModifyRectMode AModifyRectMode)
{
    DrawEllipse(QRectF(QPointF(ALeft, ATop), QPointF(ARight, ABottom)), AModifyRectMode);
}

void TKyrVexGraphics::DrawLine(QPointF AFromPoint, QPointF AToPoint, TKyrVexGraphicsModifyPointMode,
                               TKyrVexGraphicsModifyPointMode)
{
    if (StrokePaints())
        FContext->DrawLine(AFromPoint, AToPoint);
}

void TKyrVexGraphics::DrawPolygon(const QPolygonF& APolygon)
{
    // Fewer than two points draw nothing.
    if (APolygon.size() < 2)
        return;
    if (FillPaints())
        FContext->FillPolygon(APolygon);
    if (StrokePaints())
        FContext->DrawPolygon(APolygon);
}

void TKyrVexGraphics::DrawPolyline(const QPolygonF& APolyline)
{
    if (APolyline.size() < 2)
        return;
    // Polylines are filled too when the fill paints.
    if (FillPaints())
        FContext->FillPolyline(APolyline);
    if (StrokePaints())
        FContext->DrawPolyline(APolyline);
}

void TKyrVexGraphics::DrawPath(const TKyrVexGraphicsPath& APath, TKyrVexGraphicsPathDrawMode APathMode)
{
    if (APath.IsEmpty())
        return;
    if (FillPaints())
        FContext->FillPath(APath);
    if (StrokePaints())
        FContext->DrawPath(APath, APathMode);
}

void TKyrVexGraphics::DrawArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle)
{
    // No emptiness check here; the backend gets the arc as given.
    if (FillPaints())
        FContext->FillArc(ACenter, ARadius, AStartAngle, ASweepAngle);
    if (StrokePaints())
        FContext->DrawArc(ACenter, ARadius, AStartAngle, ASweepAngle);
}

void TKyrVexGraphics::DrawFocusRectangle(const QRectF& ARect, TColor AColor, TKyrVexGraphicsModifyRectMode)
{
    // gcNull as the colour means no focus mark is drawn.
    if (!ARect.isEmpty() && AColor != gcNull)
        FContext->DrawFocusRectangle(ARect, AColor);
}

void TKyrVexGraphics::DrawFocusPath(const TKyrVexGraphicsPath& APath, TColor AColor)
{
    if (!APath.IsEmpty() && AColor != gcNull)
        FContext->DrawFocusPath(APath, AColor);
}

void TKyrVexGraphics::StartSpecialPen()
{
    FContext->StartSpecialPen();
}

void TKyrVexGraphics::StopSpecialPen()
{
    FContext->StopSpecialPen();
}

void TKyrVexGraphics::GetAspectSize(qreal& AWidth, qreal& AHeight, qreal AOriginalWidth, qreal AOriginalHeight,
                                    qreal ANewWidth, qreal ANewHeight, bool AAspectRatio, bool AStretch, bool)
{
    // Without aspect ratio the result is the new size when stretching and the original size
    // otherwise.
    if (!AAspectRatio) {
        AWidth = AStretch ? ANewWidth : AOriginalWidth;
        AHeight = AStretch ? ANewHeight : AOriginalHeight;
        return;
    }
    // Any non-positive size gives 0 × 0.
    if (AOriginalWidth <= 0 || AOriginalHeight <= 0 || ANewWidth <= 0 || ANewHeight <= 0) {
        AWidth = 0;
        AHeight = 0;
        return;
    }
    // Fits when the original is at least as wide or as tall as the target, or when stretching: 200
    // × 100 into 100 × 100 gives 100 × 50. A smaller original without stretch keeps its size, so
    // 40 × 20 stays 40 × 20.
    if (AOriginalWidth >= ANewWidth || AOriginalHeight >= ANewHeight || AStretch) {
        // Comparing aspect ratios picks the limiting side: a relatively narrower original fills
        // the height, a wider one fills the width.
        if (AOriginalWidth / AOriginalHeight < ANewWidth / ANewHeight) {
            AHeight = ANewHeight;
            AWidth = AOriginalWidth * ANewHeight / AOriginalHeight;
        } else {
            AWidth = ANewWidth;
            AHeight = AOriginalHeight * ANewWidth / AOriginalWidth;
        }
        return;
    }
    AWidth = AOriginalWidth;
    AHeight = AOriginalHeight;
}

QRectF TKyrVexGraphics::GetBitmapDrawRectangle(const QRectF& ARect, const TKyrVexGraphicsPicture& ABitmap,
                                               bool AAspectRatio, bool AStretch, bool ACenter, bool ACropping)
{
    if (ABitmap.IsEmpty())
        return {};
    qreal w = 0;
    qreal h = 0;
    GetAspectSize(w, h, ABitmap.Width(), ABitmap.Height(), ARect.width(), ARect.height(), AAspectRatio, AStretch,
                  ACropping);
    qreal dx = 0;
    qreal dy = 0;
    // Cropping also centers. Offsets round ties-to-even: a 45-wide picture in 100 gives (100 − 45)
    // / 2 = 27.5, which becomes 28.
    if (ACenter || ACropping) {
        dx = RoundEven((ARect.width() - w) / 2);
        dy = RoundEven((ARect.height() - h) / 2);
    }
    return QRectF(ARect.left() + dx, ARect.top() + dy, w, h);
}

void TKyrVexGraphics::DrawBitmap(const QRectF& ARect, const TKyrVexGraphicsPicture& ABitmap, bool AAspectRatio,
                                 bool AStretch, bool ACenter, bool ACropping)
{
    const QRectF target = GetBitmapDrawRectangle(ARect, ABitmap, AAspectRatio, AStretch, ACenter, ACropping);
    // An empty picture or a 0 × 0 fit gives an empty target and draws nothing.
    if (!target.isEmpty())
        FContext->DrawBitmap(ABitmap, QRectF(QPointF(), ABitmap.Size()), target, 1);
}

void TKyrVexGraphics::DrawBitmap(double ALeft, double ATop, const TKyrVexGraphicsPicture& ABitmap)
{
    if (!ABitmap.IsEmpty())
        FContext->DrawBitmap(ABitmap, QRectF(QPointF(), ABitmap.Size()), QRectF(QPointF(ALeft, ATop), ABitmap.Size()), 1);
}

void TKyrVexGraphics::DrawBitmapPart(const QRectF& ASourceRect, const QRectF& ADestinationRect,
                                     const TKyrVexGraphicsPicture& ABitmap, bool AAspectRatio, bool AStretch,
                                     bool ACenter, bool ACropping)
{
    if (ABitmap.IsEmpty() || ASourceRect.isEmpty())
        return;
    qreal w = 0;
    qreal h = 0;
    // Fitting is measured on the source part, not on the whole picture.
    GetAspectSize(w, h, ASourceRect.width(), ASourceRect.height(), ADestinationRect.width(),
                  ADestinationRect.height(), AAspectRatio, AStretch, ACropping);
    qreal dx = 0;
    qreal dy = 0;
    if (ACenter || ACropping) {
        dx = RoundEven((ADestinationRect.width() - w) / 2);
        dy = RoundEven((ADestinationRect.height() - h) / 2);
    }
    const QRectF target(ADestinationRect.left() + dx, ADestinationRect.top() + dy, w, h);
    if (!target.isEmpty())
        FContext->DrawBitmap(ABitmap, ASourceRect, target, 1);
}

void TKyrVexGraphics::DrawBitmapWithName(const QRectF& ARect, const QString& ABitmapName, bool, float,
                                         bool AAspectRatio, bool AStretch, bool ACenter, bool ACropping)
{
    // Without a bitmap container nothing is drawn.
    if (FBitmapContainer)
        DrawBitmap(ARect, FBitmapContainer->FindBitmap(ABitmapName), AAspectRatio, AStretch, ACenter, ACropping);
}

TKyrVexGraphicsPicture TKyrVexGraphics::GetScaledBitmap(const QList<TKyrVexScaledBitmap>& ABitmaps, float AScale,
                                                        const TKyrVexBitmapContainer* ABitmapContainer)
{
    // The picture made for the smallest scale at or above the one asked for, else the largest.
    const float scale = AScale > 0 ? AScale : 1.0f;
    const TKyrVexScaledBitmap* best = nullptr;
    // Traced for scales 1, 1.5 and 2: asked 1.25, 1.5 wins; asked 3, none reaches it and the
    // largest, 2, wins. AScale at or below 0 counts as 1, and an empty list yields an empty
    // picture.
    for (const TKyrVexScaledBitmap& candidate : ABitmaps) {
        if (!best)
            best = &candidate;
        else if (candidate.Scale >= scale && (best->Scale < scale || candidate.Scale < best->Scale))
            best = &candidate;
        else if (best->Scale < scale && candidate.Scale > best->Scale)
            best = &candidate;
    }
    if (!best)
        return {};
    // An entry holding only a name is looked up in ABitmapContainer when one is given.
    if (best->Bitmap.IsEmpty() && ABitmapContainer)
        return ABitmapContainer->FindBitmap(best->BitmapName);
    return best->Bitmap;
}

void TKyrVexGraphics::DrawScaledBitmap(const QRectF& ARect, const QList<TKyrVexScaledBitmap>& ABitmaps, float AScale,
                                       bool AAspectRatio, bool AStretch, bool ACenter, bool ACropping)
{
    DrawBitmap(ARect, GetScaledBitmap(ABitmaps, AScale, FBitmapContainer), AAspectRatio, AStretch, ACenter,
               ACropping);
}

QString TKyrVexGraphics::DrawText(const QRectF& ARect, const QString& AText, bool AWordWrapping,
                                  TKyrVexGraphicsTextAlign AHorizontalAlign, TKyrVexGraphicsTextAlign AVerticalAlign,
                                  TKyrVexGraphicsTextTrimming ATrimming, float AAngle, float AMinWidth,
                                  float AMinHeight, bool ASupportHTML, bool ATestAnchor, float AX, float AY)
{
    if (AText.isEmpty())
        return {};
    QRectF rect = ARect;
    // A minimum at or below -1 is ignored; a minimum only grows the rectangle, never shrinks it.
    if (AMinHeight > -1 && AMinHeight > rect.height())
        rect.setHeight(AMinHeight);
    if (AMinWidth > -1 && AMinWidth > rect.width())
        rect.setWidth(AMinWidth);

    if (ASupportHTML && TKyrVexHTMLText::IsHTML(AText)) {
        const TKyrVexGraphicsHTMLStyle style{FURLColor, FURLUnderline, FBitmapContainer};
        // Without word wrapping the layout gets -1 instead of a width.
        const TKyrVexHTMLText::TLayout layout{AText, FFont->QtFont(), AWordWrapping ? rect.width() : -1.0,
                                              AHorizontalAlign, style};
        const QSizeF size = TKyrVexHTMLText::Measure(layout);
        // The measured size gets one extra unit in each direction.
        const qreal w = size.width() + 1;
        const qreal h = size.height() + 1;
        QRectF textRect = rect;
        // Wrapped text of two or more lines uses the whole rectangle; otherwise a box of the
        // measured size is aligned inside it. Centered in a 100-wide rectangle with w = 40, the
        // box starts at left + 30.
        if (!(AWordWrapping && TKyrVexHTMLText::LineCount(layout) >= 2)) {
            qreal x = rect.left();
            if (AHorizontalAlign == gtaCenter)
                x = rect.left() + (rect.width() - w) / 2;
            else if (AHorizontalAlign == gtaTrailing)
                x = rect.right() - w;
            qreal y = rect.top();
            if (AVerticalAlign == gtaCenter)
                y = rect.top() + (rect.height() - h) / 2;
            else if (AVerticalAlign == gtaTrailing)
                y = rect.bottom() - h;
            textRect = QRectF(x, y, w, h);
        }
        // Anchor testing comes before the empty check and draws nothing; the point is made
        // relative to the text box.
        if (ATestAnchor)
            return TKyrVexHTMLText::AnchorAt(layout, QPointF(AX, AY) - textRect.topLeft());
        if (rect.isEmpty())
            return {};
        // The clip to the text box is set while this guard lives.
        TKyrVexGraphicsStateGuard clip(*this, true);
        ClipRect(textRect);
        FContext->DrawHTMLText(AText, textRect, AWordWrapping, AHorizontalAlign, style);
        return {};
    }
    // The plain path has no anchors, so anchor tests return empty here too; only the HTML path
    // ever returns text.
    if (ATestAnchor || rect.isEmpty())
        return {};
    FContext->DrawText(AText, rect, {AWordWrapping, AHorizontalAlign, AVerticalAlign, ATrimming, AAngle});
    return {};
}

QString TKyrVexGraphics::DrawText(QPointF APoint, const QString& AText, float AAngle, bool ASupportHTML,
                                  bool ATestAnchor, float AX, float AY)
{
    // Lays the text out in a 10000 × 10000 box from APoint, without wrapping and aligned to the
    // leading edges.
    return DrawText(QRectF(APoint, QSizeF(10000, 10000)), AText, false, gtaLeading, gtaLeading, gttNone, AAngle, -1,
                    -1, ASupportHTML, ATestAnchor, AX, AY);
}

QRectF TKyrVexGraphics::CalculateText(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                                      bool ASupportHTML) const
{
    QRectF result = ARect;
    // Empty text gives a zero-size rectangle at ARect's top-left. A width that rounds to 0, such
    // as 0.4 or 0.5, keeps the width but gives zero height.
    if (AText.isEmpty() || RoundEven(ARect.width()) == 0) {
        if (AText.isEmpty())
            result.setRight(result.left());
        result.setBottom(result.top());
        return result;
    }
    if (ASupportHTML && TKyrVexHTMLText::IsHTML(AText)) {
        const TKyrVexHTMLText::TLayout layout{AText, FFont->QtFont(), AWordWrapping ? ARect.width() : -1.0,
                                              gtaLeading, {FURLColor, FURLUnderline, FBitmapContainer}};
        const QSizeF size = TKyrVexHTMLText::Measure(layout);
        result.setRight(result.left() + size.width());
        // Height gets one extra unit, width none, on both the HTML and the plain path.
        result.setBottom(result.top() + size.height() + 1);
        return result;
    }
    const QSizeF size = TKyrVexTextLayout::Measure(FFont->QtFont(), FFont->Metrics(), AText, ARect.width(),
                                                   AWordWrapping);
    result.setRight(result.left() + size.width());
    result.setBottom(result.top() + size.height() + 1);
    return result;
}

QRectF TKyrVexGraphics::CalculateText(const QString& AText) const
{
    // Measures in a 10000 × 10000 box without wrapping, with HTML recognised.
    return CalculateText(AText, QRectF(0, 0, 10000, 10000), false, true);
}

QSizeF TKyrVexGraphics::CalculateTextSize(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                                          bool ASupportHTML) const
{
    return CalculateText(AText, ARect, AWordWrapping, ASupportHTML).size();
}

QSizeF TKyrVexGraphics::CalculateTextSize(const QString& AText) const
{
    return CalculateText(AText).size();
}

qreal TKyrVexGraphics::CalculateTextWidth(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                                          bool ASupportHTML) const
{
    return CalculateText(AText, ARect, AWordWrapping, ASupportHTML).width();
}

qreal TKyrVexGraphics::CalculateTextWidth(const QString& AText) const
{
    return CalculateText(AText).width();
}

qreal TKyrVexGraphics::CalculateTextHeight(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                                           bool ASupportHTML) const
{
    return CalculateText(AText, ARect, AWordWrapping, ASupportHTML).height();
}

qreal TKyrVexGraphics::CalculateTextHeight(const QString& AText) const
{
    return CalculateText(AText).height();
}

int TKyrVexGraphics::CalculateTextWidthInt(const QString& AText) const
{
    // Rounded ties-to-even, so 12.5 becomes 12.
    return static_cast<int>(RoundEven(CalculateTextWidth(AText)));
}

int TKyrVexGraphics::CalculateTextHeightInt(const QString& AText) const
{
    return static_cast<int>(RoundEven(CalculateTextHeight(AText)));
}

bool TKyrVexGraphics::PointInRect(QPointF APoint, const QRectF& ARect)
{
    // Half-open: the left and top edges are inside, the right and bottom outside, so (10, 5) is
    // not in a 10 × 10 rectangle at the origin.
    return APoint.x() >= ARect.left() && APoint.x() < ARect.right() && APoint.y() >= ARect.top()
           && APoint.y() < ARect.bottom();
}

bool TKyrVexGraphics::PointInPolygon(QPointF APoint, const QPolygonF& APolygon)
{
    // Odd-even rule: a point enclosed an even number of times, as in a hole formed by crossing
    // edges, counts as outside.
    return APolygon.containsPoint(APoint, Qt::OddEvenFill);
}

bool TKyrVexGraphics::PointInPath(QPointF APoint, const TKyrVexGraphicsPath& APath)
{
    return APath.IsPointVisible(APoint);
}

bool TKyrVexGraphics::PointInCircle(QPointF APoint, QPointF ACenter, qreal ARadius)
{
    // A point exactly on the circle counts as inside.
    return QLineF(APoint, ACenter).length() <= ARadius;
}
