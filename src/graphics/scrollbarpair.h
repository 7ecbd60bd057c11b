#pragma once
// The two scroll bars of a scrolling view, owned as children of the view and
// placed by hand, so that every view shares one rule for insets, ranges and
// rounding: the bars run along the bottom and right edges with a one-pixel
// margin around each (so one pixel also parts the two bars from the corner
// between them); they span the whole side or are fitted to the content area. Ranges are set in pixels (or in
// cells, for views that scroll by cells); programmatic changes never raise
// valueChanged, so only the user's moves reach the view's handlers.

#include <QPointer>
#include <QRectF>
#include <QScrollBar>

class QWidget;

class TKyrVexScrollBarPair {
public:
    explicit TKyrVexScrollBarPair(QWidget& owner);
    TKyrVexScrollBarPair(const TKyrVexScrollBarPair&) = delete;
    TKyrVexScrollBarPair& operator=(const TKyrVexScrollBarPair&) = delete;

    QScrollBar* Horizontal() const { return FHorizontal; }
    QScrollBar* Vertical() const { return FVertical; }
    // The platform's scroll bar thickness for the owner's style.
    int Thickness() const;
    bool HorizontalShown() const { return !FHorizontal->isHidden(); }
    bool VerticalShown() const { return !FVertical->isHidden(); }

    // The owner's rectangle less the room the given bars take (thickness + 1 each), never negative.
    QRectF ClientLessBars(bool horizontalShown, bool verticalShown) const;
    // Shows or hides the bars; the content area of a view depends on which are shown.
    void Show(bool horizontal, bool vertical);
    // Places the shown bars in the owner; when not stretched over the whole sides
    // they are further limited to the content area.
    void Place(bool stretch, const QRectF& content);
    // page = what is in view, total = the whole extent; a singleStep of 0 keeps the bar's own.
    static void SetRange(QScrollBar& bar, double total, double page, double singleStep);
    // Moves a bar without raising valueChanged; answers whether it moved.
    static bool SetPosition(QScrollBar& bar, double position);

private:
    QWidget& FOwner;
    QPointer<QScrollBar> FHorizontal;
    QPointer<QScrollBar> FVertical;
};
