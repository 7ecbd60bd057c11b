/*
 * Implements the text control. Every setter stores a changed value and calls Changed, which fits
 * the size to the text when AutoSize is on and then repaints. Drawing, anchor hit-testing and
 * auto-sizing all set the font, colours and image container on a drawing surface and hand the text
 * to it. Hit-testing and sizing use a 1×1 scratch canvas, so the surface's own layout decides
 * where an anchor lies and how big the text is. FSizing keeps the resize made by UpdateAutoSize
 * from re-entering it through resizeEvent.
 */
#include "timeline/gantthtmltext.h"

#include "graphics/bitmapcontainer.h"
#include "graphics/htmltext.h"

#include <QDesktopServices>
#include <QUrl>

#include <cmath>

namespace {

// Measuring room when the text is not wrapped.
constexpr double UnboundedExtent = 10000;
constexpr TColor DisabledTextColor = KyrVexRGB(128, 128, 128);

} // namespace

TKyrVexGanttHTMLText::TKyrVexGanttHTMLText(QWidget* AParent)
    : TKyrVexCustomControl(AParent)
{
    resize(100, 50);
    DisableBackground();
    setMouseTracking(true);
    // Font edits go through Changed as well, so a new font size refits an auto-sized control.
    FFont.OnChanged = [this](QObject*) { Changed(); };
}

void TKyrVexGanttHTMLText::Changed()
{
    if (FAutoSize)
        UpdateAutoSize();
    update();
}

// Each generated setter ignores an unchanged value, so the refit and repaint in Changed run only
// on a real change.
#define KYRVEX_HTMLTEXT_SETTER(Type, Name)                                                                         \
    void TKyrVexGanttHTMLText::Set##Name(Type AValue)                                                                \
    {                                                                                                              \
        if (F##Name == AValue)                                                                                     \
            return;                                                                                                \
        F##Name = AValue;                                                                                          \
        Changed();                                                                                                 \
    }
KYRVEX_HTMLTEXT_SETTER(const QString&, Text)
KYRVEX_HTMLTEXT_SETTER(bool, DisplayHTML)
KYRVEX_HTMLTEXT_SETTER(TKyrVexGraphicsTextAlign, HorizontalTextAlign)
KYRVEX_HTMLTEXT_SETTER(TKyrVexGraphicsTextAlign, VerticalTextAlign)
KYRVEX_HTMLTEXT_SETTER(bool, WordWrapping)
KYRVEX_HTMLTEXT_SETTER(TKyrVexGraphicsTextTrimming, Trimming)
KYRVEX_HTMLTEXT_SETTER(TColor, URLColor)
KYRVEX_HTMLTEXT_SETTER(bool, URLUnderline)
KYRVEX_HTMLTEXT_SETTER(bool, AutoSize)
KYRVEX_HTMLTEXT_SETTER(bool, AutoWidth)
KYRVEX_HTMLTEXT_SETTER(bool, AutoHeight)
KYRVEX_HTMLTEXT_SETTER(double, AutoSizeSpacing)
#undef KYRVEX_HTMLTEXT_SETTER

TKyrVexBitmapContainer* TKyrVexGanttHTMLText::BitmapContainer() const
{
    return FBitmapContainer;
}

void TKyrVexGanttHTMLText::SetBitmapContainer(TKyrVexBitmapContainer* AValue)
{
    if (FBitmapContainer == AValue)
        return;
    FBitmapContainer = AValue;
    Changed();
}

bool TKyrVexGanttHTMLText::IsMarkup() const
{
    return FDisplayHTML && TKyrVexHTMLText::IsHTML(FText);
}

QRectF TKyrVexGanttHTMLText::TextRect() const
{
    QRectF rect(0, 0, width(), height());
    if (!FAutoSize)
        return rect;
    const double s = FAutoSizeSpacing;
    // Only the automatic axes are inset. With AutoSizeSpacing 4 and only AutoWidth on, a 100×50
    // control draws into x 4 to 96 and keeps its full height.
    return rect.adjusted(FAutoWidth ? s : 0, FAutoHeight ? s : 0, FAutoWidth ? -s : 0, FAutoHeight ? -s : 0);
}

QString TKyrVexGanttHTMLText::DrawTextOn(TKyrVexGraphics& AGraphics, bool ATestAnchor, double X, double Y) const
{
    AGraphics.SetFont(FFont);
    if (!isEnabled())
        AGraphics.SetFontColor(DisabledTextColor);
    AGraphics.SetURLColor(FURLColor);
    AGraphics.SetURLUnderline(FURLUnderline);
    AGraphics.SetBitmapContainer(FBitmapContainer);
    // With ATestAnchor set, the returned text is what AnchorAt reports as the anchor under (X, Y).
    return AGraphics.DrawText(TextRect(), FText, FWordWrapping, FHorizontalTextAlign, FVerticalTextAlign, FTrimming,
                              0, -1, -1, FDisplayHTML, ATestAnchor, static_cast<float>(X), static_cast<float>(Y));
}

void TKyrVexGanttHTMLText::Draw(TKyrVexGraphics& AGraphics, const QRectF&)
{
    DrawTextOn(AGraphics, false, 0, 0);
}

QString TKyrVexGanttHTMLText::AnchorAt(double X, double Y) const
{
    // Text that is not markup has no anchors, so no scratch surface is created for it.
    if (!IsMarkup())
        return {};
    const auto scratch = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    return DrawTextOn(*scratch, true, X, Y);
}

void TKyrVexGanttHTMLText::UpdateAutoSize()
{
    // FSizing stops the resize below from starting another fit. While the control is loading,
    // nothing is sized.
    if (FSizing || IsLoading())
        return;
    FSizing = true;
    const auto scratch = TKyrVexGraphics::CreateBitmapCanvas(1, 1);
    scratch->SetFont(FFont);
    scratch->SetBitmapContainer(FBitmapContainer);
    // With wrapping, the width is fixed and only the height is open. Without it, both axes get
    // UnboundedExtent.
    const QRectF room = FWordWrapping ? QRectF(0, 0, width(), UnboundedExtent)
                                      : QRectF(0, 0, UnboundedExtent, UnboundedExtent);
    const QSizeF size = scratch->CalculateTextSize(FText, room, FWordWrapping, FDisplayHTML);
    int w = width();
    int h = height();
    if (FAutoWidth)
        w = static_cast<int>(std::nearbyint(FFont.Size() / 3.0 + size.width() + 2 * FAutoSizeSpacing));
    if (FAutoHeight)
        h = static_cast<int>(std::nearbyint(size.height() + 2 * FAutoSizeSpacing));
    resize(w, h);
    FSizing = false;
}

void TKyrVexGanttHTMLText::resizeEvent(QResizeEvent* AEvent)
{
    TKyrVexCustomControl::resizeEvent(AEvent);
    // A resize from outside refits an auto-sized control. The resize UpdateAutoSize makes itself
    // is skipped by FSizing.
    if (FAutoSize && !FSizing)
        UpdateAutoSize();
}

void TKyrVexGanttHTMLText::HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState, float X, float Y)
{
    if (AButton != mbLeft)
        return;
    const QString anchor = AnchorAt(X, Y);
    if (anchor.isEmpty())
        return;
    // A set handler always wins. The link is opened only when there is no handler and AutoOpenURL
    // is on.
    if (OnAnchorClick)
        OnAnchorClick(this, anchor);
    else if (FAutoOpenURL)
        QDesktopServices::openUrl(QUrl(anchor));
}

void TKyrVexGanttHTMLText::HandleMouseMove(TKyrVexShiftState, float X, float Y)
{
    if (!IsMarkup())
        return;
    const Qt::CursorShape shape = AnchorAt(X, Y).isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor;
    // The cursor is set only when its shape changes, not on every move event.
    if (cursor().shape() != shape)
        setCursor(shape);
}

void TKyrVexGanttHTMLText::ChangeDPIScale(int ANumerator, int ADenominator)
{
    TKyrVexCustomControl::ChangeDPIScale(ANumerator, ADenominator);
    // A zero denominator stops after the base class has scaled. Otherwise the font size is rounded
    // to a whole number, while the spacing stays fractional: 3/2 turns size 10 into 15 and spacing
    // 4 into 6.
    if (ADenominator == 0)
        return;
    FFont.SetSize(static_cast<int>(std::nearbyint(FFont.Size() * double(ANumerator) / ADenominator)));
    FAutoSizeSpacing = FAutoSizeSpacing * ANumerator / ADenominator;
    Changed();
}
