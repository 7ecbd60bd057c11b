/*
 * Builds the default looks of the task list's header bands, group bands and node rows, and
 * generates the expand and collapse glyphs. Every fill, stroke and font is created with its
 * OnChanged already wired, either to a callback passed to the shared top/bottom looks or to the
 * appearance's own Changed through Watched. As a result, a later edit of any of them reaches the
 * owner's OnChanged. Node height settings are only forwarded to the list data, and ShowFocus goes
 * to OnRepaint.
 */
#include "list/ganttlistappearance.h"

#include "list/ganttlistdata.h"

#include <QPainter>
#include <stdexcept>

namespace {
// TColor keeps red in the low byte and blue in bits 16 to 23, which is how the rgb lambda in
// KyrVexGanttListExpandGlyph reads it.
constexpr TColor BandBorder = 0xA9A9A9;     // RGB (169, 169, 169)
constexpr TColor SelectedBlue = 0xF8AD1B;   // RGB (27, 173, 248)
constexpr TColor ExtendedGray = 0xF4F4F4;   // RGB (244, 244, 244)
constexpr TColor GlyphBorder = 0x7B7D7B;    // #7B7D7B
constexpr TColor GlyphSign = 0x4A4D4A;      // #4A4D4A
} // namespace

namespace {
TKyrVexGanttListBandLook HeaderBandLook()
{
    // Used for both the top and the bottom band: a solid fill built from white and gray, and a
    // solid border stroke. The font comes from TKyrVexGanttListBandLook's default.
    return {std::make_unique<TKyrVexGraphicsFill>(gfkSolid, gcWhite, gcGray),
            std::make_unique<TKyrVexGraphicsStroke>(gskSolid, BandBorder)};
}
} // namespace

TKyrVexGanttListTopBottomLooks::TKyrVexGanttListTopBottomLooks(TKyrVexGanttListBandLook top,
                                                               TKyrVexGanttListBandLook bottom,
                                                               const std::function<void()>& changed)
    : FTop(std::move(top))
    , FBottom(std::move(bottom))
{
    // The callback is copied into the lambda, so it outlives the constructor argument. The sender
    // passed by the graphics object is ignored.
    const auto report = [changed](QObject*) { changed(); };
    for (TKyrVexGanttListBandLook* look : {&FTop, &FBottom}) {
        look->Fill->OnChanged = report;
        look->Stroke->OnChanged = report;
        look->Font->OnChanged = report;
    }
}

void TKyrVexGanttListTopBottomLooks::AssignLooks(const TKyrVexGanttListTopBottomLooks& source)
{
    // Copies values into the existing objects rather than swapping pointers, so the OnChanged
    // hooks set by the constructor stay attached.
    for (auto [look, from] : {std::pair{&FTop, &source.FTop}, std::pair{&FBottom, &source.FBottom}}) {
        look->Fill->Assign(*from->Fill);
        look->Stroke->Assign(*from->Stroke);
        look->Font->Assign(*from->Font);
    }
}

// The TKyrVexGanttListAppearance base is built first, so the captured this can already call
// Changed. Until the list sets OnChanged, that call does nothing.
TKyrVexGanttListBandsAppearance::TKyrVexGanttListBandsAppearance(double size)
    : TKyrVexGanttListTopBottomLooks(HeaderBandLook(), HeaderBandLook(), [this] { Changed(); })
    , FTopSize(size)
    , FBottomSize(size)
{
}

TKyrVexGanttListColumnsAppearance::TKyrVexGanttListColumnsAppearance()
    : TKyrVexGanttListBandsAppearance(25)
{
}

void TKyrVexGanttListColumnsAppearance::SetStretchColumn(int column)
{
    // An unset Loading counts as not loading. The check is also skipped while all columns stretch
    // or when ColumnCount is unset. With 3 columns, 3 throws and 2 is stored; negative values such
    // as the default -1 always pass.
    const bool loading = Loading && Loading();
    if (!loading && !FStretchAll && ColumnCount && column >= ColumnCount())
        throw std::out_of_range("Stretch column index out of range");
    Set(FStretchColumn, column);
}

TKyrVexGanttListGroupsAppearance::TKyrVexGanttListGroupsAppearance()
    : TKyrVexGanttListBandsAppearance(50)
{
}

TKyrVexGanttListNodesAppearance::TKyrVexGanttListNodesAppearance(TKyrVexGanttListData& list)
    : FList(list)
    , FFill(Watched<TKyrVexGraphicsFill>(gfkSolid, gcNull, gcGray))
    , FStroke(Watched<TKyrVexGraphicsStroke>(gskNone, BandBorder))
    , FSelectedFill(Watched<TKyrVexGraphicsFill>(gfkSolid, SelectedBlue))
    , FSelectedStroke(Watched<TKyrVexGraphicsStroke>(gskSolid, SelectedBlue))
    , FDisabledFill(Watched<TKyrVexGraphicsFill>(gfkSolid, BandBorder))
    , FDisabledStroke(Watched<TKyrVexGraphicsStroke>(gskNone, BandBorder))
    , FExtendedFill(Watched<TKyrVexGraphicsFill>(gfkSolid, ExtendedGray))
    , FExtendedStroke(Watched<TKyrVexGraphicsStroke>(gskSolid, BandBorder))
    , FExtendedSelectedFill(Watched<TKyrVexGraphicsFill>(gfkSolid, SelectedBlue))
    , FExtendedSelectedStroke(Watched<TKyrVexGraphicsStroke>(gskNone, BandBorder))
    , FExtendedDisabledFill(Watched<TKyrVexGraphicsFill>(gfkSolid, BandBorder))
    , FExtendedDisabledStroke(Watched<TKyrVexGraphicsStroke>(gskNone, BandBorder))
    , FColumnStroke(Watched<TKyrVexGraphicsStroke>(gskSolid, gcNull))
    , FLineStroke(Watched<TKyrVexGraphicsStroke>(gskDot, BandBorder))
    , FFont(Watched<TKyrVexGraphicsFont>())
    , FTitleFont(Watched<TKyrVexGraphicsFont>())
    , FExtendedFont(Watched<TKyrVexGraphicsFont>())
    , FExpandNodeIcon(KyrVexGanttListExpandGlyph(true, false))
    , FCollapseNodeIcon(KyrVexGanttListExpandGlyph(false, false))
    , FExpandNodeIconLarge(KyrVexGanttListExpandGlyph(true, true))
    , FCollapseNodeIconLarge(KyrVexGanttListExpandGlyph(false, true))
{
}

// These forward straight to the list data without Set, so this appearance's OnChanged never fires
// for height changes.
TKyrVexGanttListNodeHeightMode TKyrVexGanttListNodesAppearance::HeightMode() const { return FList.HeightMode(); }
void TKyrVexGanttListNodesAppearance::SetHeightMode(TKyrVexGanttListNodeHeightMode mode) { FList.SetHeightMode(mode); }
double TKyrVexGanttListNodesAppearance::FixedHeight() const { return FList.FixedHeight(); }
void TKyrVexGanttListNodesAppearance::SetFixedHeight(double height) { FList.SetFixedHeight(height); }
double TKyrVexGanttListNodesAppearance::VariableMinimumHeight() const { return FList.VariableMinimumHeight(); }
void TKyrVexGanttListNodesAppearance::SetVariableMinimumHeight(double height) { FList.SetVariableMinimumHeight(height); }

void TKyrVexGanttListNodesAppearance::SetShowFocus(bool show)
{
    // An equal value returns early, so OnRepaint fires only on a real change.
    if (FShowFocus == show)
        return;
    FShowFocus = show;
    if (OnRepaint)
        OnRepaint();
}

TKyrVexGraphicsPicture KyrVexGanttListExpandGlyph(bool expand, bool large)
{
    // Drawn on an 11-pixel grid and scaled up whole for the large glyph.
    const int scale = large ? 2 : 1;
    QImage image(11 * scale, 11 * scale, QImage::Format_ARGB32_Premultiplied);
    const auto rgb = [](TColor color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); };
    // The whole image starts in the border color. The 9 × 9 white square at 1,1 then leaves a
    // one-pixel frame.
    image.fill(rgb(GlyphBorder));
    QPainter painter(&image);
    // Scaling the painter lets the same 11-grid rectangles draw the 22 × 22 glyph, with each unit
    // becoming a 2 × 2 block.
    painter.scale(scale, scale);
    painter.fillRect(QRect(1, 1, 9, 9), Qt::white);
    if (expand) {
        // Both bars cross at cell 5,5, the centre of the grid. The minus bar below is shorter: 5
        // cells, from 3 to 7.
        painter.fillRect(QRect(2, 5, 7, 1), rgb(GlyphSign));
        painter.fillRect(QRect(5, 2, 1, 7), rgb(GlyphSign));
    } else {
        painter.fillRect(QRect(3, 5, 5, 1), rgb(GlyphSign));
    }
    // The painter is ended before the image is handed on, so painting into it has finished.
    painter.end();
    return TKyrVexGraphicsPicture(image);
}
