/*
 * Creates the owner's two scroll bars hidden and places them by hand from the owner's size and the
 * style's bar thickness. Show must come before Place, because Place reads which bars are shown to
 * leave room at the corner. SetRange and SetPosition are static and block the bar's signals, so
 * only the user's moves emit valueChanged.
 */
#include "graphics/scrollbarpair.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
// Fractional pixel targets are rounded half to even, like every position of the views.
int ToPixel(double value)
{
    // std::nearbyint rounds in the current rounding mode, which is half to even by default: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}
} // namespace

TKyrVexScrollBarPair::TKyrVexScrollBarPair(QWidget& owner)
    : FOwner(owner)
    , FHorizontal(new QScrollBar(Qt::Horizontal, &owner))
    , FVertical(new QScrollBar(Qt::Vertical, &owner))
{
    FHorizontal->hide();
    FVertical->hide();
}

int TKyrVexScrollBarPair::Thickness() const
{
    return FOwner.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &FOwner);
}

QRectF TKyrVexScrollBarPair::ClientLessBars(bool horizontalShown, bool verticalShown) const
{
    // Each shown bar takes its thickness plus one: a 300-wide owner with 16-pixel bars keeps 283
    // when the vertical bar shows.
    const int room = Thickness() + 1;
    const int width = FOwner.width() - (verticalShown ? room : 0);
    const int height = FOwner.height() - (horizontalShown ? room : 0);
    return QRectF(0, 0, std::max(0, width), std::max(0, height));
}

void TKyrVexScrollBarPair::Show(bool horizontal, bool vertical)
{
    FHorizontal->setHidden(!horizontal);
    FVertical->setHidden(!vertical);
}

void TKyrVexScrollBarPair::Place(bool stretch, const QRectF& content)
{
    const bool horizontalShown = HorizontalShown();
    const bool verticalShown = VerticalShown();
    const int thickness = Thickness();
    const int width = FOwner.width();
    const int height = FOwner.height();
    int hLeft = 1;
    // A one-pixel margin around each bar, also towards the other bar.
    int hRight = width - 1 - (verticalShown ? thickness + 1 : 0);
    int vTop = 1;
    int vBottom = height - 1 - (horizontalShown ? thickness + 1 : 0);
    // Unstretched bars are also limited to the rounded content edges. The max(0, …) below keeps a
    // length from going negative when the content is narrower than the inset.
    if (!stretch) {
        hLeft = std::max(hLeft, ToPixel(content.left()));
        hRight = std::min(hRight, ToPixel(content.right()));
        vTop = std::max(vTop, ToPixel(content.top()));
        vBottom = std::min(vBottom, ToPixel(content.bottom()));
    }
    FHorizontal->setGeometry(hLeft, height - thickness - 1, std::max(0, hRight - hLeft), thickness);
    FVertical->setGeometry(width - thickness - 1, vTop, thickness, std::max(0, vBottom - vTop));
}

void TKyrVexScrollBarPair::SetRange(QScrollBar& bar, double total, double page, double singleStep)
{
    const QSignalBlocker blocker(&bar);
    // The page is clamped to [0, total]. Total 1000 with page 250 gives range 0–750 and page step
    // 250, while a page larger than the total gives maximum 0.
    const double shown = std::clamp(page, 0.0, std::max(0.0, total));
    // The bar's maximum is total - page, so the position never passes the last page.
    bar.setRange(0, std::max(0, ToPixel(total - shown)));
    bar.setPageStep(std::max(1, ToPixel(shown)));
    if (singleStep > 0)
        bar.setSingleStep(std::max(1, ToPixel(singleStep)));
}

bool TKyrVexScrollBarPair::SetPosition(QScrollBar& bar, double position)
{
    const QSignalBlocker blocker(&bar);
    const int old = bar.value();
    // Out-of-range positions are clamped: with maximum 750, a position of 900 lands on 750. The
    // result is true only when the value actually changed.
    bar.setValue(std::clamp(ToPixel(position), bar.minimum(), bar.maximum()));
    return bar.value() != old;
}
