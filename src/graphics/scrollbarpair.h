#pragma once
// The two scroll bars of a scrolling view, owned as children of the view and
// placed by hand: along the bottom and right edges with a one-pixel inset,
// spanning the whole side or fitted to the content area. Ranges are set in
// pixels; programmatic changes never raise valueChanged, so only the user's
// moves reach the view's handlers.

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

    // Shows or hides the bars and places them in the owner; fitted to content
    // when not stretched over the whole sides.
    void Place(bool horizontalShown, bool verticalShown, bool stretch, const QRectF& content);
    // page = what is in view, total = the whole extent, both in pixels.
    static void SetRange(QScrollBar& bar, double total, double page, double singleStep);
    // Moves a bar without raising valueChanged; answers whether it moved.
    static bool SetPosition(QScrollBar& bar, double position);

private:
    QWidget& FOwner;
    QPointer<QScrollBar> FHorizontal;
    QPointer<QScrollBar> FVertical;
};
