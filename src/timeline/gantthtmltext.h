#pragma once
// A small control that shows one text, with HTML markup when asked, drawn
// through the drawing surface's text operation. A text counts as markup only
// when it holds "</", "/>" or "<BR>" in any case; only then does a press look
// for an anchor under the pointer (raising OnAnchorClick, or opening the link
// when nobody listens and AutoOpenURL is on) and a move show the hand over
// one. With AutoSize the control takes the size of its text, plus
// AutoSizeSpacing around it, on the axes AutoWidth and AutoHeight choose, on
// every change that could alter that size.

#include "graphics/customcontrol.h"
#include "graphics/graphicsfont.h"

#include <functional>

class TKyrVexBitmapContainer;

class TKyrVexGanttHTMLText : public TKyrVexCustomControl
{
    Q_OBJECT

public:
    using TAnchorClickEvent = std::function<void(TKyrVexGanttHTMLText* ASender, const QString& AAnchor)>;

    explicit TKyrVexGanttHTMLText(QWidget* AParent = nullptr);

    QString Text() const { return FText; }
    void SetText(const QString& AValue);
    bool DisplayHTML() const { return FDisplayHTML; }
    void SetDisplayHTML(bool AValue);
    // Drawn mid grey while the control is disabled.
    TKyrVexGraphicsFont& Font() { return FFont; }
    TKyrVexGraphicsTextAlign HorizontalTextAlign() const { return FHorizontalTextAlign; }
    void SetHorizontalTextAlign(TKyrVexGraphicsTextAlign AValue);
    TKyrVexGraphicsTextAlign VerticalTextAlign() const { return FVerticalTextAlign; }
    void SetVerticalTextAlign(TKyrVexGraphicsTextAlign AValue);
    bool WordWrapping() const { return FWordWrapping; }
    void SetWordWrapping(bool AValue);
    TKyrVexGraphicsTextTrimming Trimming() const { return FTrimming; }
    void SetTrimming(TKyrVexGraphicsTextTrimming AValue);
    TColor URLColor() const { return FURLColor; }
    void SetURLColor(TColor AValue);
    bool URLUnderline() const { return FURLUnderline; }
    void SetURLUnderline(bool AValue);
    bool AutoOpenURL() const { return FAutoOpenURL; }
    void SetAutoOpenURL(bool AValue) { FAutoOpenURL = AValue; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool AValue);
    bool AutoWidth() const { return FAutoWidth; }
    void SetAutoWidth(bool AValue);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool AValue);
    double AutoSizeSpacing() const { return FAutoSizeSpacing; }
    void SetAutoSizeSpacing(double AValue);
    // Kept and copied; not drawn.
    TColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(TColor AValue) { FShadowColor = AValue; }
    double ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(double AValue) { FShadowOffset = AValue; }
    // Images the markup refers to; referenced, not owned, and forgotten when destroyed.
    TKyrVexBitmapContainer* BitmapContainer() const;
    void SetBitmapContainer(TKyrVexBitmapContainer* AValue);

    // Whether the text is drawn as markup: DisplayHTML and a text that holds markup.
    bool IsMarkup() const;
    // The anchor under a point of the control, or empty (always empty for a text that is no markup).
    QString AnchorAt(double X, double Y) const;
    // Sizes the control to its text now (AutoSize does it on every change).
    void UpdateAutoSize();

    TAnchorClickEvent OnAnchorClick;

protected:
    void Draw(TKyrVexGraphics& AGraphics, const QRectF& ARect) override;
    void HandleMouseDown(TKyrVexMouseButton AButton, TKyrVexShiftState AShift, float X, float Y) override;
    void HandleMouseMove(TKyrVexShiftState AShift, float X, float Y) override;
    void ChangeDPIScale(int ANumerator, int ADenominator) override;
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    // The rectangle the text is drawn in: inset by the spacing on the automatic axes.
    QRectF TextRect() const;
    // Draws (or, on a scratch surface, lays out and tests) the text.
    QString DrawTextOn(TKyrVexGraphics& AGraphics, bool ATestAnchor, double X, double Y) const;
    void Changed();

    QString FText;
    bool FDisplayHTML = true;
    TKyrVexGraphicsFont FFont;
    TKyrVexGraphicsTextAlign FHorizontalTextAlign = gtaCenter;
    TKyrVexGraphicsTextAlign FVerticalTextAlign = gtaCenter;
    bool FWordWrapping = false;
    TKyrVexGraphicsTextTrimming FTrimming = gttNone;
    TColor FURLColor = KyrVexRGB(0, 0, 255);
    bool FURLUnderline = true;
    bool FAutoOpenURL = true;
    bool FAutoSize = false;
    bool FAutoWidth = true;
    bool FAutoHeight = true;
    double FAutoSizeSpacing = 0;
    TColor FShadowColor = KyrVexRGB(128, 128, 128);
    double FShadowOffset = 1;
    QPointer<TKyrVexBitmapContainer> FBitmapContainer;
    bool FSizing = false;
};
