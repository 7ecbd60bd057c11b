// A backend that records every drawing operation with its arguments and the
// fill, stroke, font, clip and transformation in force. Tests of the views
// assert on this log, which does not depend on antialiasing or glyphs.
// Optionally forwards every call to an inner backend, so that a recorded
// paint can also be rendered.
//
//   TKyrVexGraphicsRecording recording = KyrVexRecordControl(control);
//   auto bars = recording.Filter(TKyrVexGraphicsOperationKind::FillRoundRect);
//   EXPECT_EQ(bars[0].Rect, QRectF(10, 4, 80, 16));
//   EXPECT_EQ(bars[0].Fill.Color, 255);
#pragma once

#include "graphics/graphicscontext.h"
#include "graphics/graphicspath.h"

#include <QList>
#include <QSizeF>

#include <memory>
#include <optional>

// The kinds cover drawing calls plus clip and state changes. Setters, transform changes and scene
// calls have no kind, so they never appear as entries.
enum class TKyrVexGraphicsOperationKind {
    FillRect, DrawRect, FillRoundRect, DrawRoundRect, FillEllipse, DrawEllipse, DrawLine,
    FillPolygon, DrawPolygon, FillPolyline, DrawPolyline, FillPath, DrawPath, FillArc, DrawArc,
    DrawBitmap, DrawFocusRectangle, DrawFocusPath, DrawText, DrawHTMLText,
    ClipRect, ClipPath, ResetClip, SaveState, RestoreState
};

// Returns the enumerator's name, or an empty string for a value outside the enum.
QString KyrVexOperationName(TKyrVexGraphicsOperationKind AKind);

// A plain snapshot of the fill at the time of the operation. The defaulted == lets tests compare
// whole fills at once.
struct TKyrVexRecordedFill {
    TKyrVexGraphicsFillKind Kind = gfkSolid;
    TColor Color = gcWhite;
    TColor ColorTo = gcGray;
    TColor ColorMirror = gcNull;
    TColor ColorMirrorTo = gcNull;
    TKyrVexGraphicsFillOrientation Orientation = gfoVertical;
    float Opacity = 1;
    bool operator==(const TKyrVexRecordedFill&) const = default;
};

// SpecialPen does not come from the stroke object passed to SetStroke. It follows StartSpecialPen
// and StopSpecialPen.
struct TKyrVexRecordedStroke {
    TKyrVexGraphicsStrokeKind Kind = gskSolid;
    TColor Color = gcSilver;
    float Width = 1;
    float Opacity = 1;
    bool SpecialPen = false;
    bool operator==(const TKyrVexRecordedStroke&) const = default;
};

// Holds only the name, height, colour and style read in SetFont, not a font object. Name stays
// empty until SetFont is called.
struct TKyrVexRecordedFont {
    QString Name;
    int Height = -11;
    TColor Color = gcBlack;
    TKyrVexFontStyles Style;
    bool operator==(const TKyrVexRecordedFont&) const = default;
};

// One logged call. Only the fields that the call's kind uses are set and the rest keep their
// defaults, so a test should read only those fields. Fill, stroke, font, clip and transform always
// hold the state in force at the time of the call.
struct TKyrVexGraphicsOperation {
    TKyrVexGraphicsOperationKind Kind = TKyrVexGraphicsOperationKind::FillRect;
    QRectF Rect;          // shape, text, bitmap destination or clip rectangle
    QRectF SourceRect;    // bitmap source
    QPolygonF Points;     // line end points, polygon or polyline
    TKyrVexGraphicsPath Path;
    TKyrVexGraphicsPathDrawMode PathMode = pdmPath;
    float Rounding = 0;
    TKyrVexGraphicsCorners Corners;
    TKyrVexGraphicsSides Sides;
    QPointF Center;
    // The horizontal and vertical radii, in x and y, used together with Center by arcs.
    QPointF Radius;
    float StartAngle = 0;
    float SweepAngle = 0;
    QString Text;
    TKyrVexGraphicsTextOptions TextOptions;
    float Opacity = 1;
    QSizeF BitmapSize;
    bool VectorBitmap = false;
    TColor Color = gcNull; // focus outline colour
    TKyrVexRecordedFill Fill;
    TKyrVexRecordedStroke Stroke;
    TKyrVexRecordedFont Font;
    std::optional<QRectF> Clip; // in device pixels; none when unclipped
    // Stored for tests but not written out by ToString.
    QTransform Transform;

    QString ToString() const;
};

// The log of one recording.
class TKyrVexGraphicsRecording
{
public:
    // Returned by reference, so it reflects later appends and is emptied by Clear.
    const QList<TKyrVexGraphicsOperation>& Operations() const { return FOperations; }
    QList<TKyrVexGraphicsOperation> Filter(TKyrVexGraphicsOperationKind AKind) const;
    // The drawn texts in order (plain and HTML).
    QStringList Texts() const;
    qsizetype Count(TKyrVexGraphicsOperationKind AKind) const;
    bool IsEmpty() const { return FOperations.isEmpty(); }
    // One line per operation, for failure messages.
    QString Dump() const;

    // The returned reference stays valid only until the next append or Clear, since the list may
    // reallocate.
    TKyrVexGraphicsOperation& Append(TKyrVexGraphicsOperation AOperation)
    {
        FOperations.append(std::move(AOperation));
        return FOperations.last();
    }
    // Empties only the log. The recording context's saved states and its current fill, stroke,
    // font, clip and transform are left as they are.
    void Clear() { FOperations.clear(); }

private:
    QList<TKyrVexGraphicsOperation> FOperations;
};

// Owns its inner backend through unique_ptr, so the inner backend is destroyed together with the
// recorder.
class TKyrVexGraphicsContextRecording : public TKyrVexGraphicsContext
{
public:
    explicit TKyrVexGraphicsContextRecording(std::unique_ptr<TKyrVexGraphicsContext> AInner = nullptr);

    const TKyrVexGraphicsRecording& Recording() const { return FRecording; }
    TKyrVexGraphicsRecording& Recording() { return FRecording; }
    // Null when no inner backend was given. Ownership stays with this object.
    TKyrVexGraphicsContext* Inner() const { return FInner.get(); }

    void SetSize(float AWidth, float AHeight) override;
    void BeginScene() override;
    void EndScene() override;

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

private:
    TKyrVexGraphicsOperation& Record(TKyrVexGraphicsOperationKind AKind);
    void RecordPoints(TKyrVexGraphicsOperationKind AKind, const QPolygonF& APoints);

    // Only the clip and transform are saved, so RestoreState does not bring back an earlier fill,
    // stroke or font.
    struct TSavedState {
        std::optional<QRectF> Clip;
        QTransform Transform;
    };

    std::unique_ptr<TKyrVexGraphicsContext> FInner;
    TKyrVexGraphicsRecording FRecording;
    TKyrVexRecordedFill FFill;
    TKyrVexRecordedStroke FStroke;
    TKyrVexRecordedFont FFont;
    // Device-space clip, empty when unclipped.
    std::optional<QRectF> FClip;
    QTransform FTransform;
    // FStates and FInnerTokens are pushed and truncated together, so they always have the same
    // length, and an entry's index equals its token.
    QList<TSavedState> FStates;
    QList<int> FInnerTokens;
};
