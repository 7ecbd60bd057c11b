/*
 * Implements the drawing context on a borrowed QPainter. Fill, stroke and font objects are kept by
 * pointer, with fill and stroke colours converted when set, and each draw call turns them into
 * brushes, pens and fonts. When the world transform is at most a translation, solid rectangles,
 * border strips and axis-aligned solid lines on whole pixels are filled as device-pixel-snapped
 * rectangles, so they stay crisp at fractional pixel ratios. Everything else goes through a
 * QPainterPath and FillShape or StrokeShape. FDepth counts the saves made by SaveState, so the
 * destructor can unwind them and put back the painter's original render hints.
 */
#include "graphics/graphicscontextqt.h"

#include "graphics/graphicscolor.h"
#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "graphics/htmltext.h"
#include "graphics/graphicspath.h"
#include "graphics/textlayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace {

// The 1e-4 tolerance lets coordinates with float noise, such as 3.00002, still count as whole
// pixels.
bool IsIntegral(qreal AValue)
{
    return std::abs(AValue - std::round(AValue)) < 1e-4;
}

// Restores the painter's antialiasing switch on scope exit.
class TPainterHintsGuard
{
public:
    explicit TPainterHintsGuard(QPainter& APainter)
        : FPainter(APainter)
        , FAntialiasing(APainter.testRenderHint(QPainter::Antialiasing))
    {
    }
    ~TPainterHintsGuard() { FPainter.setRenderHint(QPainter::Antialiasing, FAntialiasing); }
    TPainterHintsGuard(const TPainterHintsGuard&) = delete;
    TPainterHintsGuard& operator=(const TPainterHintsGuard&) = delete;

private:
    QPainter& FPainter;
    bool FAntialiasing;
};

// Pairs save with restore on scope exit, so early returns cannot unbalance the painter's stack; it
// does not touch FDepth.
class TPainterSaveGuard
{
public:
    explicit TPainterSaveGuard(QPainter& APainter)
        : FPainter(APainter)
    {
        FPainter.save();
    }
    ~TPainterSaveGuard() { FPainter.restore(); }
    TPainterSaveGuard(const TPainterSaveGuard&) = delete;
    TPainterSaveGuard& operator=(const TPainterSaveGuard&) = delete;

private:
    QPainter& FPainter;
};

} // namespace

// The painter is not owned and must outlive the context; its starting hints are kept for the
// destructor.
TKyrVexGraphicsContextQt::TKyrVexGraphicsContextQt(QPainter& APainter)
    : FPainter(APainter)
    , FOriginalHints(APainter.renderHints())
{
    if (FPainter.device())
        FDevicePixelRatio = FPainter.device()->devicePixelRatioF();
    FPainter.setRenderHint(QPainter::Antialiasing, FAntiAliasing);
    FPainter.setRenderHint(QPainter::TextAntialiasing, true);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

TKyrVexGraphicsContextQt::~TKyrVexGraphicsContextQt()
{
    // Unbalanced saves must not leak into the painter's next user.
    if (!FPainter.isActive())
        return;
    while (FDepth > 0) {
        FPainter.restore();
        --FDepth;
    }
    // Clearing every hint not originally set and then setting the original ones reproduces the
    // starting hint set exactly.
    FPainter.setRenderHints(~FOriginalHints, false);
    FPainter.setRenderHints(FOriginalHints, true);
}

void TKyrVexGraphicsContextQt::SetSize(float, float)
{
}

// Returns the depth before the save, so the first token is 0; passing it to RestoreState undoes
// that save and every later one.
int TKyrVexGraphicsContextQt::SaveState()
{
    FPainter.save();
    return FDepth++;
}

void TKyrVexGraphicsContextQt::RestoreState(int AToken)
{
    // A token at or above the current depth does nothing, and a negative token stops at depth 0,
    // so only this context's own saves are restored.
    while (FDepth > AToken && FDepth > 0) {
        FPainter.restore();
        --FDepth;
    }
}

void TKyrVexGraphicsContextQt::ClipRect(const QRectF& ARect)
{
    // IntersectClip without a clip in force acts as a replace.
    FPainter.setClipRect(ARect, Qt::IntersectClip);
}

void TKyrVexGraphicsContextQt::ClipPath(const TKyrVexGraphicsPath& APath)
{
    FPainter.setClipPath(APath.ToPainterPath(), Qt::IntersectClip);
}

void TKyrVexGraphicsContextQt::ResetClip()
{
    FPainter.setClipping(false);
}

void TKyrVexGraphicsContextQt::SetFill(const TKyrVexCustomGraphicsFill& AFill)
{
    // Only the pointer is kept, so the fill must stay alive while drawing; its colour with opacity
    // is converted once here.
    FFill = &AFill;
    FFillColor = KyrVexToQColor(AFill.Color(), AFill.Opacity());
}

void TKyrVexGraphicsContextQt::SetStroke(const TKyrVexCustomGraphicsStroke& AStroke)
{
    FStroke = &AStroke;
    FStrokeColor = KyrVexToQColor(AStroke.Color(), AStroke.Opacity());
    // Negative widths become 0.
    FStrokeWidth = qMax<qreal>(AStroke.Width(), 0);
}

void TKyrVexGraphicsContextQt::SetFont(const TKyrVexGraphicsFont& AFont)
{
    FFont = &AFont;
    // Dropping the cached QFont makes TextFont rebuild it from the new font on next use.
    FTextFont.reset();
}

const QColor& TKyrVexGraphicsContextQt::FillColor() const
{
    return FFillColor;
}

const QColor& TKyrVexGraphicsContextQt::StrokeColor() const
{
    return FStrokeColor;
}

qreal TKyrVexGraphicsContextQt::StrokeWidth() const
{
    return FStrokeWidth;
}

bool TKyrVexGraphicsContextQt::SolidFill() const
{
    // With no fill set, fills use FFillColor as a solid colour.
    return !FFill || FFill->Kind() == gfkSolid;
}

// Only gradient fills become a gradient brush over ABounds; other kinds and no fill give the plain
// colour. Every stop colour is scaled by the fill's opacity.
QBrush TKyrVexGraphicsContextQt::FillBrush(const QRectF& ABounds) const
{
    if (!FFill || FFill->Kind() != gfkGradient)
        return FillColor();
    const qreal opacity = FFill->Opacity();
    const auto color = [opacity](TColor AColor) { return KyrVexToQColor(AColor, opacity); };
    QGradientStops stops;
    if (FFill->GradientMode() == gfgmCollection && !FFill->GradientItems().isEmpty()) {
        for (const TKyrVexGraphicsFillGradientItem& item : FFill->GradientItems())
            stops.append({qBound(0.0, static_cast<qreal>(item.Position), 1.0),
                          KyrVexToQColor(item.Color, opacity * item.Opacity)});
        // Positions are clamped to 0..1 and stable-sorted, so unordered items work and items at
        // equal positions keep their order, giving a hard edge.
        std::stable_sort(stops.begin(), stops.end(),
                         [](const QGradientStop& A, const QGradientStop& B) { return A.first < B.first; });
    } else {
        // A colour-to of -1 reads as the colour itself: a solid gradient.
        const TColor colorTo = FFill->ColorTo() == gcNull ? FFill->Color() : FFill->ColorTo();
        if (FFill->ColorMirror() != gcNull && FFill->ColorMirrorTo() != gcNull) {
            // The third stop sits just past 0.5, so the mirrored half starts with a sharp break
            // instead of blending on from colorTo.
            stops = {{0.0, color(FFill->Color())},
                     {0.5, color(colorTo)},
                     {0.5 + 1e-6, color(FFill->ColorMirror())},
                     {1.0, color(FFill->ColorMirrorTo())}};
        } else {
            stops = {{0.0, color(FFill->Color())}, {1.0, color(colorTo)}};
        }
    }
    if (FFill->GradientType() == gfgtRadial) {
        // A null point, (0,0), selects the bounds' centre.
        const QPointF center =
            FFill->GradientCenterPoint().isNull() ? ABounds.center() : FFill->GradientCenterPoint();
        qreal radius = 0;
        // The radius reaches the farthest corner so the stops span the whole bounds: 30 by 40
        // bounds with the default centre give 25, and never less than 1.
        for (const QPointF& corner : {ABounds.topLeft(), ABounds.topRight(), ABounds.bottomLeft(), ABounds.bottomRight()})
            radius = qMax(radius, QLineF(center, corner).length());
        QRadialGradient gradient(center, qMax<qreal>(radius, 1));
        // The centre colour replaces the first stop's colour but keeps its position.
        if (FFill->GradientCenterColor() != gcNull)
            stops.first().second = color(FFill->GradientCenterColor());
        gradient.setStops(stops);
        return gradient;
    }
    QLineF axis;
    switch (FFill->Orientation()) {
    case gfoHorizontal:
        axis = QLineF(ABounds.left(), ABounds.center().y(), ABounds.right(), ABounds.center().y());
        break;
    case gfoVertical:
        axis = QLineF(ABounds.center().x(), ABounds.top(), ABounds.center().x(), ABounds.bottom());
        break;
    case gfoCustom: {
        // Clockwise from the x axis, spanning the bounds' projection on that direction.
        const qreal radians = qDegreesToRadians(static_cast<qreal>(FFill->GradientAngle()));
        const QPointF direction(std::cos(radians), std::sin(radians));
        // Half the bounds' projection onto the direction, so the end stops fall on the outermost
        // corners. At 45 degrees on 100 by 50 this is (0.707*100 + 0.707*50) / 2, about 53; angle
        // 0 gives the horizontal axis.
        const qreal half = (std::abs(direction.x()) * ABounds.width() + std::abs(direction.y()) * ABounds.height()) / 2;
        axis = QLineF(ABounds.center() - direction * half, ABounds.center() + direction * half);
        break;
    }
    }
    QLinearGradient gradient(axis.p1(), axis.p2());
    gradient.setStops(stops);
    QBrush brush(gradient);
    // The gradient matrix applies only to linear gradients; an identity matrix is skipped.
    if (!FFill->GradientMatrix().isIdentity())
        brush.setTransform(FFill->GradientMatrix());
    return brush;
}

QPen TKyrVexGraphicsContextQt::StrokePen() const
{
    // The special pen ignores the stroke's width and kind: a cosmetic hairline, one pixel on, one
    // off.
    if (FSpecialPen) {
        QPen pen(StrokeColor(), 0);
        pen.setCosmetic(true);
        pen.setDashPattern({1, 1});
        return pen;
    }
    QPen pen(StrokeColor(), StrokeWidth());
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    // A missing stroke counts as solid. Flat caps keep line ends on their end points instead of
    // extending them by half the width.
    switch (FStroke ? FStroke->Kind() : gskSolid) {
    case gskNone: pen.setStyle(Qt::NoPen); break;
    case gskSolid: pen.setStyle(Qt::SolidLine); break;
    case gskDash: pen.setStyle(Qt::DashLine); break;
    case gskDot: pen.setStyle(Qt::DotLine); break;
    case gskDashDot: pen.setStyle(Qt::DashDotLine); break;
    case gskDashDotDot: pen.setStyle(Qt::DashDotDotLine); break;
    }
    return pen;
}

bool TKyrVexGraphicsContextQt::PixelFastPath() const
{
    // Only identity or pure translation; scaling, rotation or shear turn off every snapping path.
    return FPainter.worldTransform().type() <= QTransform::TxTranslate;
}

std::optional<QRectF> TKyrVexGraphicsContextQt::Snapped(const QRectF& ARect) const
{
    // Edges snapped to device pixels, so that grids stay crisp at any ratio.
    if (!PixelFastPath())
        return std::nullopt;
    const QTransform& transform = FPainter.worldTransform();
    const qreal ratio = FDevicePixelRatio;
    // The translation is added first so the device position is what gets rounded. With ratio 1.5
    // and no translation, 10.2 becomes round(15.3) / 1.5 = 10.0; with ratio 2, 0.3 becomes
    // round(0.6) / 2 = 0.5.
    const auto snap = [ratio](qreal AValue, qreal AOffset) {
        return std::round((AValue + AOffset) * ratio) / ratio - AOffset;
    };
    return QRectF(QPointF(snap(ARect.left(), transform.dx()), snap(ARect.top(), transform.dy())),
                  QPointF(snap(ARect.right(), transform.dx()), snap(ARect.bottom(), transform.dy())));
}

void TKyrVexGraphicsContextQt::FillTexture(const QPainterPath& APath, const QRectF& ABounds)
{
    const TKyrVexGraphicsPicture& texture = FFill->Texture();
    if (texture.IsEmpty())
        return;
    // The guard limits the clip to the shape for this call only.
    TPainterSaveGuard guard(FPainter);
    FPainter.setClipPath(APath, Qt::IntersectClip);
    const QSizeF size = texture.Size();
    switch (FFill->TextureMode()) {
    case gtmTile: {
        // Raster textures tile from the bounds' top-left corner; vector textures have no tile
        // image and fall through to stretching.
        const QImage tile = texture.IsVector() ? QImage() : texture.Image();
        if (!tile.isNull()) {
            QBrush brush(tile);
            brush.setTransform(QTransform::fromTranslate(ABounds.left(), ABounds.top()));
            FPainter.fillRect(ABounds, brush);
            break;
        }
        [[fallthrough]]; // vector textures are stretched
    }
    case gtmStretch:
        texture.Draw(FPainter, {}, ABounds, FFill->Opacity());
        break;
    case gtmFit: {
        // Fit keeps the aspect ratio: a 20 by 10 texture in 100 by 100 bounds scales by min(5, 10)
        // = 5 to 100 by 50, centred.
        const qreal scale = qMin(ABounds.width() / size.width(), ABounds.height() / size.height());
        QRectF target(QPointF(), size * scale);
        target.moveCenter(ABounds.center());
        texture.Draw(FPainter, {}, target, FFill->Opacity());
        break;
    }
    case gtmCenter: {
        // Natural size, centred; anything beyond the shape is cut off by the clip.
        QRectF target(QPointF(), size);
        target.moveCenter(ABounds.center());
        texture.Draw(FPainter, {}, target, FFill->Opacity());
        break;
    }
    case gtmOriginal:
        texture.Draw(FPainter, {}, QRectF(ABounds.topLeft(), size), FFill->Opacity());
        break;
    }
}

void TKyrVexGraphicsContextQt::FillShape(const QPainterPath& APath, const QRectF& ABounds)
{
    // Textures need FillTexture's clipped drawing; every other kind is a single brush.
    if (FFill && FFill->Kind() == gfkTexture) {
        FillTexture(APath, ABounds);
        return;
    }
    FPainter.fillPath(APath, FillBrush(ABounds));
}

void TKyrVexGraphicsContextQt::StrokeShape(const QPainterPath& APath)
{
    TPainterHintsGuard hints(FPainter);
    // Special-pen dots are drawn without antialiasing so each dot lands on one pixel; the guard
    // restores the setting.
    if (FSpecialPen)
        FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.strokePath(APath, StrokePen());
}

QPointF TKyrVexGraphicsContextQt::StrokeOffset() const
{
    // Odd widths sit on pixel centres; even widths on pixel edges.
    const qreal width = FSpecialPen ? 1.0 : StrokeWidth();
    // A 1-pixel line at y = 10 moves to 10.5 and covers row 10 exactly; a 2-pixel line stays at 10
    // and covers rows 9 and 10. Widths such as 1.5 get no offset.
    const bool odd = width <= 1.0 || (IsIntegral(width) && static_cast<int>(std::round(width)) % 2 == 1);
    return odd ? QPointF(0.5, 0.5) : QPointF();
}

void TKyrVexGraphicsContextQt::FillRect(const QRectF& ARect)
{
    // Solid fills are snapped under a pixel-aligned transform and filled exactly otherwise; other
    // fill kinds go through FillShape.
    if (SolidFill()) {
        if (const auto snapped = Snapped(ARect)) {
            FillSnapped(*snapped, FillColor());
            return;
        }
        FPainter.fillRect(ARect, FillColor());
        return;
    }
    QPainterPath path;
    path.addRect(ARect);
    FillShape(path, ARect);
}

void TKyrVexGraphicsContextQt::DrawRect(const QRectF& ARect, TKyrVexGraphicsSides ASides)
{
    // Each side covers exactly its border pixels inside the rectangle.
    const qreal w = qMax<qreal>(1, std::round(StrokeWidth()));
    const QRectF top(ARect.left(), ARect.top(), ARect.width(), w);
    const QRectF left(ARect.left(), ARect.top(), w, ARect.height());
    const QRectF bottom(ARect.left(), ARect.bottom() - w, ARect.width(), w);
    const QRectF right(ARect.right() - w, ARect.top(), w, ARect.height());
    // Only a solid, non-special stroke is drawn as filled strips.
    const bool solid = !FSpecialPen && (!FStroke || FStroke->Kind() == gskSolid);
    const std::pair<TKyrVexGraphicsSide, QRectF> sides[] = {
        {gsTop, top}, {gsLeft, left}, {gsBottom, bottom}, {gsRight, right}};
    if (solid) {
        const QColor& color = StrokeColor();
        for (const auto& [side, strip] : sides) {
            if (!ASides.testFlag(side))
                continue;
            if (const auto snapped = Snapped(strip))
                FillSnapped(*snapped, color);
            else
                FPainter.fillRect(strip, color);
        }
        return;
    }
    // Patterned sides: lines along the middle of each strip.
    TPainterHintsGuard hints(FPainter);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setPen(StrokePen());
    for (const auto& [side, strip] : sides) {
        if (!ASides.testFlag(side))
            continue;
        const bool horizontal = side == gsTop || side == gsBottom;
        const QPointF center = strip.center();
        if (horizontal)
            FPainter.drawLine(QLineF(strip.left(), center.y(), strip.right(), center.y()));
        else
            FPainter.drawLine(QLineF(center.x(), strip.top(), center.x(), strip.bottom()));
    }
}

// Builds the outline clockwise from the top edge, with negative sweeps turning Qt's
// counter-clockwise arcs. A corner is rounded only when its flag is set and the radius is
// positive, otherwise the path meets the corner point. An unrounded top-left needs no segment
// because closeSubpath returns to the start, which is that corner.
QPainterPath TKyrVexGraphicsContextQt::RoundRectPath(const QRectF& ARect, qreal ARounding,
                                                     TKyrVexGraphicsCorners ACorners)
{
    QPainterPath path;
    const qreal r = qMax<qreal>(0, ARounding);
    const qreal d = 2 * r;
    const bool tl = r > 0 && ACorners.testFlag(gcTopLeft);
    const bool tr = r > 0 && ACorners.testFlag(gcTopRight);
    const bool br = r > 0 && ACorners.testFlag(gcBottomRight);
    const bool bl = r > 0 && ACorners.testFlag(gcBottomLeft);
    path.moveTo(tl ? QPointF(ARect.left() + r, ARect.top()) : ARect.topLeft());
    if (tr) {
        path.lineTo(ARect.right() - r, ARect.top());
        path.arcTo(QRectF(ARect.right() - d, ARect.top(), d, d), 90, -90);
    } else {
        path.lineTo(ARect.topRight());
    }
    if (br) {
        path.lineTo(ARect.right(), ARect.bottom() - r);
        path.arcTo(QRectF(ARect.right() - d, ARect.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(ARect.bottomRight());
    }
    if (bl) {
        path.lineTo(ARect.left() + r, ARect.bottom());
        path.arcTo(QRectF(ARect.left(), ARect.bottom() - d, d, d), 270, -90);
    } else {
        path.lineTo(ARect.bottomLeft());
    }
    if (tl) {
        path.lineTo(ARect.left(), ARect.top() + r);
        path.arcTo(QRectF(ARect.left(), ARect.top(), d, d), 180, -90);
    }
    path.closeSubpath();
    return path;
}

void TKyrVexGraphicsContextQt::FillRoundRect(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners)
{
    // Without rounding the shape is a plain rectangle and gets FillRect's snapping.
    if (ARounding <= 0 || !ACorners) {
        FillRect(ARect);
        return;
    }
    FillShape(RoundRectPath(ARect, ARounding, ACorners), ARect);
}

void TKyrVexGraphicsContextQt::DrawRoundRect(const QRectF& ARect, float ARounding, TKyrVexGraphicsCorners ACorners)
{
    if (ARounding <= 0 || !ACorners) {
        DrawRect(ARect, gsAllSides);
        return;
    }
    // The outline lies inside the rectangle, like the square sides.
    const qreal half = StrokeWidth() / 2;
    const QRectF inner = ARect.adjusted(half, half, -half, -half);
    // The inset and smaller radius keep the stroke's outer edge on the original outline: width 2
    // and rounding 5 stroke a rectangle inset by 1 with radius 4.
    StrokeShape(RoundRectPath(inner, qMax<qreal>(0, ARounding - half), ACorners));
}

void TKyrVexGraphicsContextQt::FillEllipse(const QRectF& ARect)
{
    QPainterPath path;
    path.addEllipse(ARect);
    FillShape(path, ARect);
}

void TKyrVexGraphicsContextQt::DrawEllipse(const QRectF& ARect)
{
    const qreal half = StrokeWidth() / 2;
    QPainterPath path;
    // As in DrawRoundRect, the inset keeps the whole stroke inside ARect.
    path.addEllipse(ARect.adjusted(half, half, -half, -half));
    StrokeShape(path);
}

// Only solid, non-special strokes of whole width at least 1, with all four coordinates integral,
// under a pixel-aligned transform qualify.
std::optional<QRect> TKyrVexGraphicsContextQt::SegmentPixels(QPointF AFrom, QPointF ATo) const
{
    // Solid axis-aligned segments on whole pixels become rectangles of pixels.
    // Like the platform's line drawing, the end pixel is left out.
    if (FSpecialPen || (FStroke && FStroke->Kind() != gskSolid) || !PixelFastPath())
        return std::nullopt;
    const qreal width = StrokeWidth();
    if (!IsIntegral(width) || width < 1 || !IsIntegral(AFrom.x()) || !IsIntegral(AFrom.y())
        || !IsIntegral(ATo.x()) || !IsIntegral(ATo.y()))
        return std::nullopt;
    const int w = static_cast<int>(std::round(width));
    const int offset = (w - 1) / 2;
    const int x1 = static_cast<int>(std::round(AFrom.x()));
    const int y1 = static_cast<int>(std::round(AFrom.y()));
    const int x2 = static_cast<int>(std::round(ATo.x()));
    const int y2 = static_cast<int>(std::round(ATo.y()));
    // Pixels from AStart towards AEnd, without AEnd.
    const auto span = [](int AStart, int AEnd) {
        // With width 3 the offset is 1, so (2,5) to (6,5) gives start 2, length 4 and QRect(2, 4,
        // 4, 3), covering x 2..5 and y 4..6. Reversed, start is 3, covering x 3..6, again without
        // end pixel 2. Width 2 has offset 0 and covers y1 and y1 + 1.
        return AEnd > AStart ? std::pair{AStart, AEnd - AStart} : std::pair{AEnd + 1, AStart - AEnd};
    };
    if (y1 == y2 && x1 != x2) {
        const auto [start, length] = span(x1, x2);
        return QRect(start, y1 - offset, length, w);
    }
    if (x1 == x2 && y1 != y2) {
        const auto [start, length] = span(y1, y2);
        return QRect(x1 - offset, start, w, length);
    }
    // Diagonal and zero-length segments take the path route.
    return std::nullopt;
}

void TKyrVexGraphicsContextQt::FillPixels(const QRect& APixels, const QColor& AColor)
{
    // At ratio 1 the rectangle already is device pixels; otherwise it is snapped, or filled
    // exactly if snapping is not possible.
    if (FDevicePixelRatio == 1.0)
        FPainter.fillRect(APixels, AColor);
    else
        FillSnapped(Snapped(QRectF(APixels)).value_or(QRectF(APixels)), AColor);
}

void TKyrVexGraphicsContextQt::FillSnapped(const QRectF& ASnapped, const QColor& AColor)
{
    // At ratio 1 a snapped rectangle is whole pixels: the integer path is the fastest.
    if (FDevicePixelRatio == 1.0) {
        // toRect rounds the already snapped edges to integers.
        FPainter.fillRect(ASnapped.toRect(), AColor);
        return;
    }
    // Edges lie on device pixels up to rounding noise, which antialiasing would turn grey.
    TPainterHintsGuard hints(FPainter);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.fillRect(ASnapped, AColor);
}

void TKyrVexGraphicsContextQt::StrokeLines(const QPolygonF& APoints, bool AClosed)
{
    // Fewer than two points draw nothing.
    if (APoints.size() < 2)
        return;
    const qsizetype segments = AClosed ? APoints.size() : APoints.size() - 1;
    QVarLengthArray<QRect, 8> pixels;
    for (qsizetype i = 0; i < segments; ++i) {
        // The modulo joins the last point to the first when closed. One unsuitable segment sends
        // the whole outline down the path route, so no outline mixes the two methods.
        const auto segment = SegmentPixels(APoints[i], APoints[(i + 1) % APoints.size()]);
        if (!segment) {
            pixels.clear();
            break;
        }
        pixels.append(*segment);
    }
    if (!pixels.isEmpty()) {
        // Each segment leaves its end pixel to the next one.
        const QColor color = StrokeColor();
        for (const QRect& rect : pixels)
            FillPixels(rect, color);
        return;
    }
    QPainterPath path;
    // The path route shifts every point by StrokeOffset, as DrawLine does.
    path.addPolygon(APoints.translated(StrokeOffset()));
    if (AClosed)
        path.closeSubpath();
    StrokeShape(path);
}

void TKyrVexGraphicsContextQt::DrawLine(QPointF AFrom, QPointF ATo)
{
    if (const auto pixels = SegmentPixels(AFrom, ATo)) {
        FillPixels(*pixels, StrokeColor());
        return;
    }
    QPainterPath path;
    path.moveTo(AFrom + StrokeOffset());
    path.lineTo(ATo + StrokeOffset());
    StrokeShape(path);
}

void TKyrVexGraphicsContextQt::FillPolygon(const QPolygonF& APolygon)
{
    QPainterPath path;
    path.addPolygon(APolygon);
    path.closeSubpath();
    // Gradients and textures span the polygon's bounding rectangle.
    FillShape(path, APolygon.boundingRect());
}

void TKyrVexGraphicsContextQt::DrawPolygon(const QPolygonF& APolygon)
{
    StrokeLines(APolygon, true);
}

void TKyrVexGraphicsContextQt::FillPolyline(const QPolygonF& APolyline)
{
    // The open end of a polyline is closed for filling.
    FillPolygon(APolyline);
}

void TKyrVexGraphicsContextQt::DrawPolyline(const QPolygonF& APolyline)
{
    StrokeLines(APolyline, false);
}

void TKyrVexGraphicsContextQt::FillPath(const TKyrVexGraphicsPath& APath)
{
    const QPainterPath path = APath.ToPainterPath();
    FillShape(path, path.boundingRect());
}

void TKyrVexGraphicsContextQt::DrawPath(const TKyrVexGraphicsPath& APath, TKyrVexGraphicsPathDrawMode AMode)
{
    QPainterPath path = APath.ToPainterPath(AMode == pdmPolyline);
    if (AMode == pdmPolygon)
        path.closeSubpath();
    StrokeShape(path.translated(StrokeOffset()));
}

void TKyrVexGraphicsContextQt::FillArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle)
{
    const QRectF bounds(ACenter - ARadius, ACenter + ARadius);
    QPainterPath path(ACenter);
    // Angles are negated because Qt counts counter-clockwise, so positive sweeps turn clockwise on
    // a y-down screen. Starting and closing at the centre makes a pie slice.
    path.arcTo(bounds, -AStartAngle, -ASweepAngle);
    path.closeSubpath();
    FillShape(path, bounds);
}

void TKyrVexGraphicsContextQt::DrawArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle)
{
    TKyrVexGraphicsPath arc;
    arc.AddArc(ACenter, ARadius, AStartAngle, ASweepAngle);
    StrokeShape(arc.ToPainterPath());
}

void TKyrVexGraphicsContextQt::DrawBitmap(const TKyrVexGraphicsPicture& ABitmap, const QRectF& ASource,
                                          const QRectF& ADestination, float AOpacity)
{
    ABitmap.Draw(FPainter, ASource, ADestination, AOpacity);
}

void TKyrVexGraphicsContextQt::DrawFocusRectangle(const QRectF& ARect, TColor AColor)
{
    QPen pen(KyrVexToQColor(AColor), 0);
    pen.setCosmetic(true);
    pen.setDashPattern({1, 1});
    TPainterHintsGuard hints(FPainter);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setPen(pen);
    FPainter.setBrush(Qt::NoBrush);
    // A cosmetic pen stays one device pixel wide. Right and bottom shrink by 1 because a
    // non-antialiased outline of width w covers w + 1 pixels.
    FPainter.drawRect(ARect.adjusted(0, 0, -1, -1));
}

void TKyrVexGraphicsContextQt::DrawFocusPath(const TKyrVexGraphicsPath& APath, TColor AColor)
{
    QPen pen(KyrVexToQColor(AColor), 0);
    pen.setCosmetic(true);
    pen.setDashPattern({1, 1});
    TPainterHintsGuard hints(FPainter);
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.strokePath(APath.ToPainterPath(), pen);
}

const QFont& TKyrVexGraphicsContextQt::TextFont()
{
    // Built once and cached until SetFont or SetTextQuality clears it; the quality picks the style
    // strategy.
    if (!FTextFont) {
        QFont font = FFont ? FFont->QtFont() : QFont();
        font.setStyleStrategy(FTextQuality == gtqDefault ? QFont::PreferDefault : QFont::PreferAntialias);
        FTextFont = font;
    }
    return *FTextFont;
}

void TKyrVexGraphicsContextQt::DrawText(const QString& AText, const QRectF& ARect,
                                        const TKyrVexGraphicsTextOptions& AOptions)
{
    if (!FFont || AText.isEmpty())
        return;
    const QFontMetricsF& metrics = FFont->Metrics();
    const TKyrVexTextPlacement placement = TKyrVexTextLayout::Place(FFont->QtFont(), metrics, AText, ARect, AOptions);
    // The painter is saved only when clipping or rotation must be undone afterwards.
    const bool transformed = placement.Overflows || placement.Angle != 0;
    if (transformed)
        FPainter.save();
    if (placement.Overflows)
        FPainter.setClipRect(ARect, Qt::IntersectClip);
    if (placement.Angle != 0) {
        FPainter.translate(placement.Origin);
        FPainter.rotate(placement.Angle);
    }
    FPainter.setFont(TextFont());
    // Text uses the font's colour, never the fill or stroke colour.
    FPainter.setPen(KyrVexToQColor(FFont->Color()));
    // Line positions are line tops; adding the ascent gives the baseline that drawText expects.
    const qreal ascent = metrics.ascent();
    for (const TKyrVexTextLine& line : placement.Lines)
        FPainter.drawText(QPointF(line.Position.x(), line.Position.y() + ascent), line.Text);
    if (transformed)
        FPainter.restore();
}

void TKyrVexGraphicsContextQt::DrawHTMLText(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                                            TKyrVexGraphicsTextAlign AHorizontalAlign,
                                            const TKyrVexGraphicsHTMLStyle& AStyle)
{
    if (!FFont)
        return;
    // The same font as the surface measured with, so both share one cached document.
    const TKyrVexHTMLText::TLayout layout{AText, FFont->QtFont(), AWordWrapping ? ARect.width() : -1.0,
                                          AHorizontalAlign, AStyle};
    TKyrVexHTMLText::Draw(FPainter, layout, ARect.topLeft(), ARect.size(), FFont->Color());
}

void TKyrVexGraphicsContextQt::SetMatrix(const QTransform& AMatrix)
{
    FPainter.setWorldTransform(AMatrix);
}

QTransform TKyrVexGraphicsContextQt::GetMatrix() const
{
    return FPainter.worldTransform();
}

void TKyrVexGraphicsContextQt::ResetTransform()
{
    FPainter.resetTransform();
}

void TKyrVexGraphicsContextQt::ScaleTransform(float AX, float AY)
{
    FPainter.scale(AX, AY);
}

void TKyrVexGraphicsContextQt::RotateTransform(float AAngle)
{
    FPainter.rotate(AAngle);
}

void TKyrVexGraphicsContextQt::TranslateTransform(float AX, float AY)
{
    FPainter.translate(AX, AY);
}

void TKyrVexGraphicsContextQt::SetScale(float AScale)
{
    // Replaces the whole world transform, discarding any earlier translation or rotation.
    FPainter.setWorldTransform(QTransform::fromScale(AScale, AScale));
}

void TKyrVexGraphicsContextQt::SetAntiAliasing(bool AValue)
{
    FAntiAliasing = AValue;
    FPainter.setRenderHint(QPainter::Antialiasing, AValue);
}

void TKyrVexGraphicsContextQt::SetTextQuality(TKyrVexGraphicsTextQuality AValue)
{
    FTextQuality = AValue;
    // The cached font is dropped so its style strategy follows the new quality.
    FTextFont.reset();
    // Clear-type reads as antialiasing; sub-pixel rendering is fontconfig's business.
    FPainter.setRenderHint(QPainter::TextAntialiasing, AValue != gtqDefault);
}

void TKyrVexGraphicsContextQt::SetShowAcceleratorChar(bool)
{
    // Texts never interpret "&"; the switch only concerns widget drawings.
}

void TKyrVexGraphicsContextQt::StartSpecialPen()
{
    FSpecialPen = true;
}

void TKyrVexGraphicsContextQt::StopSpecialPen()
{
    FSpecialPen = false;
}
