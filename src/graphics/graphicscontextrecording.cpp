/*
 * Records each drawing call as one operation and forwards the call unchanged to the inner backend
 * when one exists. Record snapshots the current fill, stroke, font, device-space clip and
 * transform into each entry. Fill, stroke and font are copied into plain recorded structs when
 * they are set, so later changes to the caller's objects do not alter the log. SaveState and
 * RestoreState keep two parallel stacks, one of clip/transform pairs and one of inner tokens, both
 * indexed by the token handed out. The recording side offers filtering, counting, text extraction
 * and a one-line-per-operation dump for test messages.
 */
#include "graphics/graphicscontextrecording.h"

#include "graphics/graphicsfill.h"
#include "graphics/graphicsfont.h"
#include "graphics/graphicspicture.h"

#include <QTextStream>

// The switch has no default, so compilers that warn on unhandled enumerators will flag a new kind
// left out here. A value outside the enum falls through to an empty string.
QString KyrVexOperationName(TKyrVexGraphicsOperationKind AKind)
{
    using K = TKyrVexGraphicsOperationKind;
    switch (AKind) {
    case K::FillRect: return QStringLiteral("FillRect");
    case K::DrawRect: return QStringLiteral("DrawRect");
    case K::FillRoundRect: return QStringLiteral("FillRoundRect");
    case K::DrawRoundRect: return QStringLiteral("DrawRoundRect");
    case K::FillEllipse: return QStringLiteral("FillEllipse");
    case K::DrawEllipse: return QStringLiteral("DrawEllipse");
    case K::DrawLine: return QStringLiteral("DrawLine");
    case K::FillPolygon: return QStringLiteral("FillPolygon");
    case K::DrawPolygon: return QStringLiteral("DrawPolygon");
    case K::FillPolyline: return QStringLiteral("FillPolyline");
    case K::DrawPolyline: return QStringLiteral("DrawPolyline");
    case K::FillPath: return QStringLiteral("FillPath");
    case K::DrawPath: return QStringLiteral("DrawPath");
    case K::FillArc: return QStringLiteral("FillArc");
    case K::DrawArc: return QStringLiteral("DrawArc");
    case K::DrawBitmap: return QStringLiteral("DrawBitmap");
    case K::DrawFocusRectangle: return QStringLiteral("DrawFocusRectangle");
    case K::DrawFocusPath: return QStringLiteral("DrawFocusPath");
    case K::DrawText: return QStringLiteral("DrawText");
    case K::DrawHTMLText: return QStringLiteral("DrawHTMLText");
    case K::ClipRect: return QStringLiteral("ClipRect");
    case K::ClipPath: return QStringLiteral("ClipPath");
    case K::ResetClip: return QStringLiteral("ResetClip");
    case K::SaveState: return QStringLiteral("SaveState");
    case K::RestoreState: return QStringLiteral("RestoreState");
    }
    return {};
}

namespace {

// Prints left, top, right, bottom rather than x, y, width, height. For example, QRectF(10, 4, 80,
// 16) prints as (10,4,90,20).
QString RectText(const QRectF& ARect)
{
    return QStringLiteral("(%1,%2,%3,%4)").arg(ARect.left()).arg(ARect.top()).arg(ARect.right()).arg(ARect.bottom());
}

} // namespace

// Points, text, rounding and clip appear only when set, while fill, stroke and font are always
// written. Transform, Path, Sides, angles, opacity and bitmap details are never printed, so two
// operations that differ only in those fields dump identically.
QString TKyrVexGraphicsOperation::ToString() const
{
    QString result;
    QTextStream out(&result);
    out << KyrVexOperationName(Kind) << ' ' << RectText(Rect);
    if (!Points.isEmpty()) {
        out << " points";
        for (const QPointF& point : Points)
            out << " (" << point.x() << ',' << point.y() << ')';
    }
    if (!Text.isEmpty())
        out << " text \"" << Text << '"';
    // Compared against exactly zero, so corners are printed for any non-zero rounding, including a
    // negative one.
    if (Rounding != 0)
        out << " rounding " << Rounding << " corners " << Corners.toInt();
    out << " fill " << Fill.Kind << '/' << Fill.Color << " stroke " << Stroke.Kind << '/' << Stroke.Color << '/'
        << Stroke.Width << " font " << Font.Name << '/' << Font.Height << '/' << Font.Color;
    // The clip is already in device pixels. When a transform is set, the dumped clip can therefore
    // differ from the rectangle that was passed to ClipRect.
    if (Clip)
        out << " clip " << RectText(*Clip);
    return result;
}

// Returns copies in recording order, or an empty list when no operation matches.
QList<TKyrVexGraphicsOperation> TKyrVexGraphicsRecording::Filter(TKyrVexGraphicsOperationKind AKind) const
{
    QList<TKyrVexGraphicsOperation> result;
    for (const TKyrVexGraphicsOperation& operation : FOperations) {
        if (operation.Kind == AKind)
            result.append(operation);
    }
    return result;
}

// Each DrawText or DrawHTMLText call contributes exactly one entry, in call order, so drawing an
// empty string still adds an empty entry.
QStringList TKyrVexGraphicsRecording::Texts() const
{
    QStringList result;
    for (const TKyrVexGraphicsOperation& operation : FOperations) {
        if (operation.Kind == TKyrVexGraphicsOperationKind::DrawText
            || operation.Kind == TKyrVexGraphicsOperationKind::DrawHTMLText)
            result.append(operation.Text);
    }
    return result;
}

// Gives the same number as Filter(AKind).size() without copying any operations.
qsizetype TKyrVexGraphicsRecording::Count(TKyrVexGraphicsOperationKind AKind) const
{
    return std::count_if(FOperations.begin(), FOperations.end(),
                         [AKind](const TKyrVexGraphicsOperation& AOperation) { return AOperation.Kind == AKind; });
}

// Joins with newlines and adds no trailing newline, so an empty recording yields an empty string.
QString TKyrVexGraphicsRecording::Dump() const
{
    QStringList lines;
    for (const TKyrVexGraphicsOperation& operation : FOperations)
        lines.append(operation.ToString());
    return lines.join(QLatin1Char('\n'));
}

// AInner may be null. In that case calls are only recorded, because every forwarding method checks
// FInner first.
TKyrVexGraphicsContextRecording::TKyrVexGraphicsContextRecording(std::unique_ptr<TKyrVexGraphicsContext> AInner)
    : FInner(std::move(AInner))
{
}

// Stamps the new entry with the current state and returns a reference to it inside the list, so
// the caller can fill in the shape arguments. Each caller uses that reference only before the next
// append, because appending may reallocate the list.
TKyrVexGraphicsOperation& TKyrVexGraphicsContextRecording::Record(TKyrVexGraphicsOperationKind AKind)
{
    TKyrVexGraphicsOperation operation;
    operation.Kind = AKind;
    operation.Fill = FFill;
    operation.Stroke = FStroke;
    operation.Font = FFont;
    operation.Clip = FClip;
    operation.Transform = FTransform;
    return FRecording.Append(std::move(operation));
}

// Size and scene calls are forwarded but never recorded, so they leave no entry in the log.
void TKyrVexGraphicsContextRecording::SetSize(float AWidth, float AHeight)
{
    if (FInner)
        FInner->SetSize(AWidth, AHeight);
}

void TKyrVexGraphicsContextRecording::BeginScene()
{
    if (FInner)
        FInner->BeginScene();
}

void TKyrVexGraphicsContextRecording::EndScene()
{
    if (FInner)
        FInner->EndScene();
}

// The SaveState entry is recorded first and carries the state from before the save. The returned
// token is the new stack depth minus one, so the first save returns 0 and a nested save returns 1.
int TKyrVexGraphicsContextRecording::SaveState()
{
    Record(TKyrVexGraphicsOperationKind::SaveState);
    FStates.append({FClip, FTransform});
    // The inner backend's own token, or 0 when there is none, is stored at the same index, because
    // the inner backend numbers its states independently.
    FInnerTokens.append(FInner ? FInner->SaveState() : 0);
    return static_cast<int>(FStates.size() - 1);
}

void TKyrVexGraphicsContextRecording::RestoreState(int AToken)
{
    // An out-of-range token is ignored without touching state and without recording an entry.
    if (AToken < 0 || AToken >= FStates.size())
        return;
    FClip = FStates[AToken].Clip;
    FTransform = FStates[AToken].Transform;
    if (FInner)
        FInner->RestoreState(FInnerTokens[AToken]);
    // The stacks are cut to length AToken instead of popping one entry. After saves 0 and 1,
    // restoring token 0 discards both, and the next SaveState reuses index 0.
    FStates.resize(AToken);
    FInnerTokens.resize(AToken);
    // Recorded after the restore, so this entry carries the restored clip and transform.
    Record(TKyrVexGraphicsOperationKind::RestoreState);
}

void TKyrVexGraphicsContextRecording::ClipRect(const QRectF& ARect)
{
    // The clip is kept in device coordinates. With a 2x scale, ClipRect(0,0,10,10) stores
    // (0,0,20,20), and a following ClipRect(5,5,10,10) maps to (10,10,20,20) and narrows the clip
    // to (10,10,10,10).
    const QRectF device = FTransform.mapRect(ARect);
    FClip = FClip ? FClip->intersected(device) : device;
    // Recorded after FClip changes, so this entry's Clip already includes its own rectangle, while
    // Rect keeps the untransformed argument.
    Record(TKyrVexGraphicsOperationKind::ClipRect).Rect = ARect;
    if (FInner)
        FInner->ClipRect(ARect);
}

void TKyrVexGraphicsContextRecording::ClipPath(const TKyrVexGraphicsPath& APath)
{
    // Only the path's bounding box, mapped to device space, narrows the recorded clip. A curved or
    // rotated path is therefore logged as the rectangle that encloses it.
    const QRectF device = FTransform.mapRect(APath.GetBounds());
    FClip = FClip ? FClip->intersected(device) : device;
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::ClipPath);
    operation.Path = APath;
    operation.Rect = APath.GetBounds();
    if (FInner)
        FInner->ClipPath(APath);
}

void TKyrVexGraphicsContextRecording::ResetClip()
{
    // Clears only the current clip. Saved states keep their clips, which come back on
    // RestoreState.
    FClip.reset();
    Record(TKyrVexGraphicsOperationKind::ResetClip);
    if (FInner)
        FInner->ResetClip();
}

void TKyrVexGraphicsContextRecording::SetFill(const TKyrVexCustomGraphicsFill& AFill)
{
    // Copied by value, so later changes to AFill do not reach operations already recorded.
    FFill = {AFill.Kind(), AFill.Color(), AFill.ColorTo(), AFill.ColorMirror(), AFill.ColorMirrorTo(),
             AFill.Orientation(), AFill.Opacity()};
    if (FInner)
        FInner->SetFill(AFill);
}

void TKyrVexGraphicsContextRecording::SetStroke(const TKyrVexCustomGraphicsStroke& AStroke)
{
    // SpecialPen is carried over from the previous stroke, because only StartSpecialPen and
    // StopSpecialPen change it.
    FStroke = {AStroke.Kind(), AStroke.Color(), AStroke.Width(), AStroke.Opacity(), FStroke.SpecialPen};
    if (FInner)
        FInner->SetStroke(AStroke);
}

void TKyrVexGraphicsContextRecording::SetFont(const TKyrVexGraphicsFont& AFont)
{
    FFont = {AFont.Name(), AFont.Height(), AFont.Color(), AFont.Style()};
    if (FInner)
        FInner->SetFont(AFont);
}

void TKyrVexGraphicsContextRecording::FillRect(const QRectF& ARect)
{
    // Recorded before forwarding, so the call is logged whatever the inner backend then draws.
    Record(TKyrVexGraphicsOperationKind::FillRect).Rect = ARect;
    if (FInner)
        FInner->FillRect(ARect);
}

void TKyrVexGraphicsContextRecording::DrawRect(const QRectF& ARect, TKyrVexGraphicsSides ASides)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawRect);
    operation.Rect = ARect;
    operation.Sides = ASides;
    if (FInner)
        FInner->DrawRect(ARect, ASides);
}

void TKyrVexGraphicsContextRecording::FillRoundRect(const QRectF& ARect, float ARounding,
                                                    TKyrVexGraphicsCorners ACorners)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::FillRoundRect);
    operation.Rect = ARect;
    operation.Rounding = ARounding;
    operation.Corners = ACorners;
    if (FInner)
        FInner->FillRoundRect(ARect, ARounding, ACorners);
}

void TKyrVexGraphicsContextRecording::DrawRoundRect(const QRectF& ARect, float ARounding,
                                                    TKyrVexGraphicsCorners ACorners)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawRoundRect);
    operation.Rect = ARect;
    operation.Rounding = ARounding;
    operation.Corners = ACorners;
    if (FInner)
        FInner->DrawRoundRect(ARect, ARounding, ACorners);
}

void TKyrVexGraphicsContextRecording::FillEllipse(const QRectF& ARect)
{
    Record(TKyrVexGraphicsOperationKind::FillEllipse).Rect = ARect;
    if (FInner)
        FInner->FillEllipse(ARect);
}

void TKyrVexGraphicsContextRecording::DrawEllipse(const QRectF& ARect)
{
    Record(TKyrVexGraphicsOperationKind::DrawEllipse).Rect = ARect;
    if (FInner)
        FInner->DrawEllipse(ARect);
}

// Rect is the bounding box of the points, or an empty rectangle for an empty polygon. This helper
// does not forward, so each caller forwards the call itself.
void TKyrVexGraphicsContextRecording::RecordPoints(TKyrVexGraphicsOperationKind AKind, const QPolygonF& APoints)
{
    TKyrVexGraphicsOperation& operation = Record(AKind);
    operation.Points = APoints;
    operation.Rect = APoints.boundingRect();
}

void TKyrVexGraphicsContextRecording::DrawLine(QPointF AFrom, QPointF ATo)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawLine);
    operation.Points = {AFrom, ATo};
    // Normalized, so a line drawn right to left or bottom to top still gets a positive size. For
    // example, (10,5) to (2,1) gives (2,1,8,4).
    operation.Rect = QRectF(AFrom, ATo).normalized();
    if (FInner)
        FInner->DrawLine(AFrom, ATo);
}

void TKyrVexGraphicsContextRecording::FillPolygon(const QPolygonF& APolygon)
{
    RecordPoints(TKyrVexGraphicsOperationKind::FillPolygon, APolygon);
    if (FInner)
        FInner->FillPolygon(APolygon);
}

void TKyrVexGraphicsContextRecording::DrawPolygon(const QPolygonF& APolygon)
{
    RecordPoints(TKyrVexGraphicsOperationKind::DrawPolygon, APolygon);
    if (FInner)
        FInner->DrawPolygon(APolygon);
}

void TKyrVexGraphicsContextRecording::FillPolyline(const QPolygonF& APolyline)
{
    RecordPoints(TKyrVexGraphicsOperationKind::FillPolyline, APolyline);
    if (FInner)
        FInner->FillPolyline(APolyline);
}

void TKyrVexGraphicsContextRecording::DrawPolyline(const QPolygonF& APolyline)
{
    RecordPoints(TKyrVexGraphicsOperationKind::DrawPolyline, APolyline);
    if (FInner)
        FInner->DrawPolyline(APolyline);
}

void TKyrVexGraphicsContextRecording::FillPath(const TKyrVexGraphicsPath& APath)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::FillPath);
    operation.Path = APath;
    operation.Rect = APath.GetBounds();
    if (FInner)
        FInner->FillPath(APath);
}

void TKyrVexGraphicsContextRecording::DrawPath(const TKyrVexGraphicsPath& APath, TKyrVexGraphicsPathDrawMode AMode)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawPath);
    operation.Path = APath;
    operation.PathMode = AMode;
    operation.Rect = APath.GetBounds();
    if (FInner)
        FInner->DrawPath(APath, AMode);
}

void TKyrVexGraphicsContextRecording::FillArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::FillArc);
    operation.Center = ACenter;
    operation.Radius = ARadius;
    operation.StartAngle = AStartAngle;
    operation.SweepAngle = ASweepAngle;
    // Rect is the full ellipse box, not the swept part. Centre (50,50) with radius (20,10) gives
    // (30,40,40,20) whatever the angles.
    operation.Rect = QRectF(ACenter - ARadius, ACenter + ARadius);
    if (FInner)
        FInner->FillArc(ACenter, ARadius, AStartAngle, ASweepAngle);
}

void TKyrVexGraphicsContextRecording::DrawArc(QPointF ACenter, QPointF ARadius, float AStartAngle, float ASweepAngle)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawArc);
    operation.Center = ACenter;
    operation.Radius = ARadius;
    operation.StartAngle = AStartAngle;
    operation.SweepAngle = ASweepAngle;
    operation.Rect = QRectF(ACenter - ARadius, ACenter + ARadius);
    if (FInner)
        FInner->DrawArc(ACenter, ARadius, AStartAngle, ASweepAngle);
}

void TKyrVexGraphicsContextRecording::DrawBitmap(const TKyrVexGraphicsPicture& ABitmap, const QRectF& ASource,
                                                 const QRectF& ADestination, float AOpacity)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawBitmap);
    operation.Rect = ADestination;
    operation.SourceRect = ASource;
    operation.Opacity = AOpacity;
    // Only the picture's size and its vector flag are kept, not its contents.
    operation.BitmapSize = ABitmap.Size();
    operation.VectorBitmap = ABitmap.IsVector();
    if (FInner)
        FInner->DrawBitmap(ABitmap, ASource, ADestination, AOpacity);
}

void TKyrVexGraphicsContextRecording::DrawFocusRectangle(const QRectF& ARect, TColor AColor)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawFocusRectangle);
    operation.Rect = ARect;
    operation.Color = AColor;
    if (FInner)
        FInner->DrawFocusRectangle(ARect, AColor);
}

void TKyrVexGraphicsContextRecording::DrawFocusPath(const TKyrVexGraphicsPath& APath, TColor AColor)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawFocusPath);
    operation.Path = APath;
    operation.Rect = APath.GetBounds();
    operation.Color = AColor;
    if (FInner)
        FInner->DrawFocusPath(APath, AColor);
}

void TKyrVexGraphicsContextRecording::DrawText(const QString& AText, const QRectF& ARect,
                                               const TKyrVexGraphicsTextOptions& AOptions)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawText);
    operation.Text = AText;
    operation.Rect = ARect;
    operation.TextOptions = AOptions;
    if (FInner)
        FInner->DrawText(AText, ARect, AOptions);
}

void TKyrVexGraphicsContextRecording::DrawHTMLText(const QString& AText, const QRectF& ARect, bool AWordWrapping,
                                                   TKyrVexGraphicsTextAlign AHorizontalAlign,
                                                   const TKyrVexGraphicsHTMLStyle& AStyle)
{
    TKyrVexGraphicsOperation& operation = Record(TKyrVexGraphicsOperationKind::DrawHTMLText);
    operation.Text = AText;
    operation.Rect = ARect;
    // Only wrapping and alignment are stored in TextOptions. AStyle is forwarded but not recorded.
    operation.TextOptions.WordWrapping = AWordWrapping;
    operation.TextOptions.HorizontalAlign = AHorizontalAlign;
    if (FInner)
        FInner->DrawHTMLText(AText, ARect, AWordWrapping, AHorizontalAlign, AStyle);
}

void TKyrVexGraphicsContextRecording::SetMatrix(const QTransform& AMatrix)
{
    // The transform is mirrored locally so that ClipRect and ClipPath can map to device space and
    // GetMatrix works without an inner backend.
    FTransform = AMatrix;
    if (FInner)
        FInner->SetMatrix(AMatrix);
}

QTransform TKyrVexGraphicsContextRecording::GetMatrix() const
{
    // Always returns the mirrored transform, never the inner backend's.
    return FTransform;
}

void TKyrVexGraphicsContextRecording::ResetTransform()
{
    FTransform.reset();
    if (FInner)
        FInner->ResetTransform();
}

void TKyrVexGraphicsContextRecording::ScaleTransform(float AX, float AY)
{
    // Each step is composed into the current matrix, so later steps act in the already transformed
    // coordinate system.
    FTransform.scale(AX, AY);
    if (FInner)
        FInner->ScaleTransform(AX, AY);
}

void TKyrVexGraphicsContextRecording::RotateTransform(float AAngle)
{
    FTransform.rotate(AAngle);
    if (FInner)
        FInner->RotateTransform(AAngle);
}

void TKyrVexGraphicsContextRecording::TranslateTransform(float AX, float AY)
{
    FTransform.translate(AX, AY);
    if (FInner)
        FInner->TranslateTransform(AX, AY);
}

void TKyrVexGraphicsContextRecording::SetScale(float AScale)
{
    // Replaces the whole transform, dropping any earlier translation or rotation.
    FTransform = QTransform::fromScale(AScale, AScale);
    if (FInner)
        FInner->SetScale(AScale);
}

void TKyrVexGraphicsContextRecording::SetAntiAliasing(bool AValue)
{
    // Antialiasing, text quality and accelerator display are only forwarded and never stored in
    // the log.
    if (FInner)
        FInner->SetAntiAliasing(AValue);
}

void TKyrVexGraphicsContextRecording::SetTextQuality(TKyrVexGraphicsTextQuality AValue)
{
    if (FInner)
        FInner->SetTextQuality(AValue);
}

void TKyrVexGraphicsContextRecording::SetShowAcceleratorChar(bool AValue)
{
    if (FInner)
        FInner->SetShowAcceleratorChar(AValue);
}

void TKyrVexGraphicsContextRecording::StartSpecialPen()
{
    // Sets the flag on the current stroke, so every later operation records SpecialPen as true
    // until StopSpecialPen is called, even across SetStroke calls.
    FStroke.SpecialPen = true;
    if (FInner)
        FInner->StartSpecialPen();
}

void TKyrVexGraphicsContextRecording::StopSpecialPen()
{
    FStroke.SpecialPen = false;
    if (FInner)
        FInner->StopSpecialPen();
}
