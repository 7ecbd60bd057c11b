// The surface's ready-made widget drawings.
#include "graphics/graphics.h"

#include "graphics/stylepicture.h"

#include <QGuiApplication>

#include <cmath>

namespace {

// Falls back to 1.0 when no application exists or it is not a QGuiApplication, since qobject_cast
// then gives null.
qreal ScreenRatio()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qGuiApp->devicePixelRatio() : 1.0;
}

// Returns a square of side ASize sharing ARect's centre: for a 40×20 rect at the origin and size
// 16 it is (12, 2, 16, 16).
QRectF Centered(const QRectF& ARect, qreal ASize)
{
    QRectF result(0, 0, ASize, ASize);
    result.moveCenter(ARect.center());
    return result;
}

TColor GlyphColor(bool AEnabled)
{
    return AEnabled ? clBtnText : clGrayText;
}

} // namespace

void TKyrVexGraphics::DrawCheckBox(const QRectF& ARect, bool AChecked, bool AFocused, bool AEnabled, float AScale)
{
    // The 16-unit box is scaled and rounded to whole pixels, so AScale 1.5 gives 24. The picture
    // is rendered for the screen's pixel ratio and centred in ARect.
    const int size = static_cast<int>(std::lround(16 * AScale));
    const QImage picture = KyrVexStylePicture(TKyrVexStylePictureKind::CheckBox, QSize(size, size),
                                              {AChecked, AFocused, AEnabled}, ScreenRatio());
    DrawBitmap(Centered(ARect, size), TKyrVexGraphicsPicture(picture), true, true, true);
}

void TKyrVexGraphics::DrawRadioButton(const QRectF& ARect, bool AChecked, bool AFocused, bool AEnabled, float AScale)
{
    const int size = static_cast<int>(std::lround(16 * AScale));
    const QImage picture = KyrVexStylePicture(TKyrVexStylePictureKind::RadioButton, QSize(size, size),
                                              {AChecked, AFocused, AEnabled}, ScreenRatio());
    DrawBitmap(Centered(ARect, size), TKyrVexGraphicsPicture(picture), true, true, true);
}

void TKyrVexGraphics::DrawButton(const QRectF& ARect, bool ADown, bool AFocused, bool AEnabled, float)
{
    // An empty rect returns early rather than asking for a zero-sized picture; otherwise the
    // picture spans the whole rect, with its size rounded to integers.
    if (ARect.isEmpty())
        return;
    const QImage picture = KyrVexStylePicture(TKyrVexStylePictureKind::Button, ARect.size().toSize(),
                                              {ADown, AFocused, AEnabled}, ScreenRatio());
    DrawBitmap(ARect, TKyrVexGraphicsPicture(picture), false, true, false);
}

void TKyrVexGraphics::DrawCloseButton(const QRectF& ARect, bool ADown, bool AFocused, bool AEnabled, float AScale)
{
    // The button face is drawn first so the glyph lands on top; the guard restores the previous
    // fill and stroke when the method returns.
    DrawButton(ARect, ADown, AFocused, AEnabled, AScale);
    TKyrVexGraphicsStateGuard state(*this);
    Stroke().Assign(TKyrVexGraphicsStroke(gskSolid, GlyphColor(AEnabled)));
    Stroke().SetWidth(qMax(1.0f, AScale));
    // The two diagonals of an 8×AScale square form the cross; the stroke width never drops below
    // 1.
    const QRectF glyph = Centered(ARect, 8 * AScale);
    DrawLine(glyph.topLeft(), glyph.bottomRight());
    DrawLine(glyph.topRight(), glyph.bottomLeft());
}

void TKyrVexGraphics::DrawDropDownButton(const QRectF& ARect, bool ADown, bool AFocused, bool AEnabled, float AScale)
{
    DrawButton(ARect, ADown, AFocused, AEnabled, AScale);
    TKyrVexGraphicsStateGuard state(*this);
    Fill().Assign(TKyrVexGraphicsFill(gfkSolid, GlyphColor(AEnabled)));
    Stroke().SetKind(gskNone);
    const QPointF center = ARect.center();
    const qreal half = 4 * AScale;
    // Draws a filled, unstroked downward triangle 2·half wide and half tall: at AScale 1 its
    // corners are (cx−4, cy−2), (cx+4, cy−2) and (cx, cy+2).
    DrawPolygon(QPolygonF{QPointF(center.x() - half, center.y() - half / 2),
                          QPointF(center.x() + half, center.y() - half / 2),
                          QPointF(center.x(), center.y() + half / 2)});
}

void TKyrVexGraphics::DrawExpanderButton(const QRectF& ARect, bool AExpanded, bool AEnabled, float AScale)
{
    TKyrVexGraphicsStateGuard state(*this);
    const QRectF box = Centered(ARect, std::round(9 * AScale));
    Fill().Assign(TKyrVexGraphicsFill(gfkSolid, gcWhite));
    Stroke().Assign(TKyrVexGraphicsStroke(gskSolid, GlyphColor(AEnabled)));
    DrawRectangle(box);
    // The centre is floored to a whole coordinate and each line ends one unit past the arm, so at
    // AScale 1 the bar runs from cx−2 to cx+3. The vertical bar is added only when collapsed,
    // which turns the minus into a plus.
    const QPointF center(std::floor(box.center().x()), std::floor(box.center().y()));
    const qreal arm = std::round(2 * AScale);
    DrawLine(QPointF(center.x() - arm, center.y()), QPointF(center.x() + arm + 1, center.y()));
    if (!AExpanded)
        DrawLine(QPointF(center.x(), center.y() - arm), QPointF(center.x(), center.y() + arm + 1));
}

void TKyrVexGraphics::DrawCompactButton(const QRectF& ARect, bool AExpanded, bool AEnabled, float AScale)
{
    TKyrVexGraphicsStateGuard state(*this);
    Fill().SetKind(gfkNone);
    Stroke().Assign(TKyrVexGraphicsStroke(gskSolid, GlyphColor(AEnabled)));
    Stroke().SetWidth(qMax(1.0f, AScale));
    const QPointF center = ARect.center();
    const qreal half = 4 * AScale;
    // The sign of rise flips the chevron. When expanded, the middle point sits half/2 above the
    // ends, so it points up; when collapsed, it points down.
    const qreal rise = AExpanded ? -half / 2 : half / 2;
    DrawPolyline(QPolygonF{QPointF(center.x() - half, center.y() - rise), QPointF(center.x(), center.y() + rise),
                           QPointF(center.x() + half, center.y() - rise)});
}

void TKyrVexGraphics::DrawProgressBar(const QRectF& ARect, float AValue, TColor AColor, bool AShowText, float)
{
    if (ARect.isEmpty())
        return;
    // AValue is a percentage clamped to 0–100. A 200-wide rect at 37.5 gets a 75-wide bar, and the
    // text shows 38 because lround rounds halves away from zero.
    const float value = qBound(0.0f, AValue, 100.0f);
    TKyrVexGraphicsStateGuard state(*this);
    Fill().Assign(TKyrVexGraphicsFill(gfkSolid, 0xE6E6E6));
    Stroke().Assign(TKyrVexGraphicsStroke(gskSolid, 0xBCBCBC));
    DrawRectangle(ARect);
    // At zero only the frame is drawn. The bar is filled with AColor but has no stroke, so no
    // second outline is drawn over the frame.
    if (value > 0) {
        Fill().SetColor(AColor);
        Stroke().SetKind(gskNone);
        DrawRectangle(QRectF(ARect.left(), ARect.top(), ARect.width() * value / 100, ARect.height()));
    }
    if (AShowText)
        DrawText(ARect, QStringLiteral("%1%").arg(std::lround(value)), false, gtaCenter, gtaCenter, gttNone, 0, -1,
                 -1, false);
}
