// Painting of the timeline from its display lists: cells and their lines, the
// cell selection, the current time, items and their links, the header strips,
// empty corners, frame lines and the navigation buttons. Every element is
// offered to the owner first.

#include "timeline/gantttimeline.h"

#include "core/datetimeformat.h"
#include "graphics/graphicspicture.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace {

// Raises a before event; false when the owner vetoes the element.
template <typename TEvent, typename... Args>
bool RaiseBefore(const TEvent& AEvent, TKyrVexCustomGanttTimeline* ASender, TKyrVexGraphics& AGraphics,
                 bool& ADefaultDraw, const Args&... AArgs)
{
    // Both flags start true, so with no handler the element is drawn the default way. A handler
    // clears allow to skip the element, and the callers then return before its after event. It
    // clears ADefaultDraw to keep only its own drawing.
    bool allow = true;
    ADefaultDraw = true;
    if (AEvent)
        AEvent(ASender, AGraphics, AArgs..., allow, ADefaultDraw);
    return allow;
}

// After events carry no flags. Callers reach them only when the matching before event allowed the
// element, and they run only when a handler is assigned.
template <typename TEvent, typename... Args>
void RaiseAfter(const TEvent& AEvent, TKyrVexCustomGanttTimeline* ASender, TKyrVexGraphics& AGraphics,
                const Args&... AArgs)
{
    if (AEvent)
        AEvent(ASender, AGraphics, AArgs...);
}

// Kind, colour and width are set together, so a width left by an earlier element does not carry
// over. Only the delete-area cross passes a width other than 1.
void UseSolidStroke(TKyrVexGraphics& AGraphics, TColor AColor, float AWidth = 1)
{
    AGraphics.Stroke().SetKind(gskSolid);
    AGraphics.Stroke().SetColor(AColor);
    AGraphics.Stroke().SetWidth(AWidth);
}

// Only kind and colour change; the fill's other settings, such as its opacity, keep whatever the
// graphics held before.
void UseSolidFill(TKyrVexGraphics& AGraphics, TColor AColor)
{
    AGraphics.Fill().SetKind(gfkSolid);
    AGraphics.Fill().SetColor(AColor);
}

// A fill with the stroke that goes with it: solid in the fill's colour when it fills, else none.
void UseFillWithOwnStroke(TKyrVexGraphics& AGraphics, const TKyrVexGraphicsFill& AFill)
{
    // The outline takes the fill's colour, so a cell's border merges into its own fill. A fill of
    // kind none switches the stroke off too, leaving no outline.
    AGraphics.Fill().Assign(AFill);
    if (AFill.Kind() != gfkNone)
        UseSolidStroke(AGraphics, AFill.Color());
    else
        AGraphics.Stroke().SetKind(gskNone);
}

// A fill that paints nothing, or whose rectangle, with or without its own stroke, covers
// its pixels with one colour.
bool IsOpaqueOrHiddenFill(const TKyrVexGraphicsFill& AFill)
{
    // A solid fill at opacity 0.5 fails: two overlapping half-transparent cell rectangles darken
    // their overlap, and one joined rectangle would not.
    return !AFill.IsVisible() || (AFill.Kind() == gfkSolid && AFill.Opacity() >= 1);
}

// A stroke that paints nothing or covers its pixels with one colour, so drawing a line twice
// or as one longer line changes nothing.
bool IsOpaqueOrHiddenStroke(const TKyrVexGraphicsStroke& AStroke)
{
    // Only solid strokes pass, even at full opacity, because merging segments of a patterned
    // stroke into one line can change where its pattern falls.
    return !AStroke.IsVisible() || (AStroke.Kind() == gskSolid && AStroke.Opacity() >= 1);
}

// Cell rectangles of equal fill joined into larger ones: first along each band, then equal
// runs of neighbouring bands.
class TGridFillRuns
{
public:
    // Empty rectangles and invisible fills are dropped. Fills are later compared by address, so
    // two cells join only when CellFill returned the very same fill object.
    void Add(const QRectF& ARect, const TKyrVexGraphicsFill* AFill)
    {
        if (!ARect.isEmpty() && AFill->IsVisible())
            FRuns.push_back({ARect, AFill});
    }

    template <typename TDraw>
    void Draw(TDraw&& ADraw)
    {
        // The horizontal pass merges cells that lie side by side with equal top and bottom. The
        // vertical pass then stacks the results: 0..100 by 0..20 and 0..100 by 20..40 become
        // 0..100 by 0..40.
        JoinAlong(false);
        JoinAlong(true);
        for (const TRun& run : FRuns)
            ADraw(run.Rect, *run.Fill);
    }

private:
    // Fill points to an appearance fill or one chosen by OnGetCellFill, which must stay alive
    // until Draw has run.
    struct TRun
    {
        QRectF Rect;
        const TKyrVexGraphicsFill* Fill;
    };

    // Joins runs that share their edges across AVertical's direction and touch along it.
    void JoinAlong(bool AVertical)
    {
        // The key groups runs with the same span across the joining direction and orders them
        // along it, so joinable runs end up next to each other after sorting.
        const auto key = [AVertical](const TRun& r) {
            return AVertical ? std::tuple(r.Rect.left(), r.Rect.right(), r.Rect.top())
                             : std::tuple(r.Rect.top(), r.Rect.bottom(), r.Rect.left());
        };
        std::sort(FRuns.begin(), FRuns.end(), [&](const TRun& a, const TRun& b) { return key(a) < key(b); });
        std::vector<TRun> joined;
        joined.reserve(FRuns.size());
        // In one pass, each run either extends the last joined rectangle or starts a new one.
        for (const TRun& run : FRuns) {
            if (!joined.empty()) {
                QRectF& last = joined.back().Rect;
                const bool sameSpan = AVertical ? last.left() == run.Rect.left() && last.right() == run.Rect.right()
                                                : last.top() == run.Rect.top() && last.bottom() == run.Rect.bottom();
                const bool touches = AVertical ? last.bottom() == run.Rect.top() : last.right() == run.Rect.left();
                // The same fill pointer, an equal span and exactly touching edges are all
                // required. The comparisons use exact floating-point equality, so a gap, an
                // overlap or a rounding difference keeps the runs apart.
                if (joined.back().Fill == run.Fill && sameSpan && touches) {
                    AVertical ? last.setBottom(run.Rect.bottom()) : last.setRight(run.Rect.right());
                    continue;
                }
            }
            joined.push_back(run);
        }
        // Replaces the runs, so the second JoinAlong call works on the output of the first.
        FRuns = std::move(joined);
    }

    std::vector<TRun> FRuns;
};

// Axis-aligned lines of one stroke; those on the same line that touch or overlap become one.
// Each line runs from its lower to its higher coordinate, as the cell edges do.
class TGridLineRuns
{
public:
    // A line counts as vertical when both ends share x, so a zero-length line is filed as
    // vertical. Its ends are stored lowest first, so merging only has to compare From and To.
    void Add(QPointF AFrom, QPointF ATo)
    {
        const bool vertical = AFrom.x() == ATo.x();
        if (vertical)
            FLines.push_back({true, AFrom.x(), std::min(AFrom.y(), ATo.y()), std::max(AFrom.y(), ATo.y())});
        else
            FLines.push_back({false, AFrom.y(), std::min(AFrom.x(), ATo.x()), std::max(AFrom.x(), ATo.x())});
    }

    template <typename TDraw>
    void Draw(TDraw&& ADraw)
    {
        // Sorting by orientation, then fixed coordinate, then start puts the lines that share a
        // line next to each other, in order of their start.
        const auto key = [](const TLine& l) { return std::tuple(l.Vertical, l.At, l.From); };
        std::sort(FLines.begin(), FLines.end(), [&](const TLine& a, const TLine& b) { return key(a) < key(b); });
        for (std::size_t i = 0; i < FLines.size();) {
            TLine line = FLines[i];
            // Absorbs each following line on the same line whose start does not pass the current
            // end, so touching lines merge as well. 0..10 and 10..25 become 0..25, while 0..10 and
            // 11..20 stay two lines.
            for (++i; i < FLines.size() && FLines[i].Vertical == line.Vertical && FLines[i].At == line.At
                      && FLines[i].From <= line.To;
                 ++i)
                line.To = std::max(line.To, FLines[i].To);
            if (line.Vertical)
                ADraw(QPointF(line.At, line.From), QPointF(line.At, line.To));
            else
                ADraw(QPointF(line.From, line.At), QPointF(line.To, line.At));
        }
    }

private:
    // At is the fixed coordinate: x for a vertical line, y for a horizontal one. From and To span
    // the other axis, with From <= To.
    struct TLine
    {
        bool Vertical;
        double At;
        double From;
        double To;
    };
    std::vector<TLine> FLines;
};

// The values of an item that depend on its state.
struct TItemStateValues
{
    // Fill and Stroke colour the bar; TitleFill and TitleStroke colour the title band. PaintItem
    // treats a Stroke, TitleFill or TitleStroke of -1 as unset.
    TColor Fill;
    TColor Stroke;
    TColor TitleFill;
    TColor TitleStroke;
    TColor Font;
    TColor TitleFont;
    TKyrVexFontStyles FontStyle;
    TKyrVexFontStyles TitleFontStyle;
    QString FontName;
    QString TitleFontName;
    // ApplyItemFont rounds sizes to whole numbers and ignores any size not above zero.
    float FontSize;
    float TitleFontSize;
};

TItemStateValues StateValues(const TKyrVexGanttTimelineItem& I, TKyrVexGanttTimelineItemState AState)
{
    // Each case reads the item's own per-state properties in the struct's field order. pisNormal,
    // and any value outside these cases, falls through to the plain properties below.
    switch (AState) {
    case pisDisabled:
        return {I.DisabledColor(), I.DisabledStrokeColor(), I.DisabledTitleColor(), I.DisabledTitleStrokeColor(),
                I.DisabledFontColor(), I.DisabledTitleFontColor(), I.DisabledFontStyle(), I.DisabledTitleFontStyle(),
                I.DisabledFontName(), I.DisabledTitleFontName(), I.DisabledFontSize(), I.DisabledTitleFontSize()};
    case pisActive:
        return {I.ActiveColor(), I.ActiveStrokeColor(), I.ActiveTitleColor(), I.ActiveTitleStrokeColor(),
                I.ActiveFontColor(), I.ActiveTitleFontColor(), I.ActiveFontStyle(), I.ActiveTitleFontStyle(),
                I.ActiveFontName(), I.ActiveTitleFontName(), I.ActiveFontSize(), I.ActiveTitleFontSize()};
    case pisSelected:
        return {I.SelectedColor(), I.SelectedStrokeColor(), I.SelectedTitleColor(), I.SelectedTitleStrokeColor(),
                I.SelectedFontColor(), I.SelectedTitleFontColor(), I.SelectedFontStyle(), I.SelectedTitleFontStyle(),
                I.SelectedFontName(), I.SelectedTitleFontName(), I.SelectedFontSize(), I.SelectedTitleFontSize()};
    case pisNormal:
        break;
    }
    return {I.Color(), I.StrokeColor(), I.TitleColor(), I.TitleStrokeColor(), I.FontColor(), I.TitleFontColor(),
            I.FontStyle(), I.TitleFontStyle(), I.FontName(), I.TitleFontName(), I.FontSize(), I.TitleFontSize()};
}

// The item's own font settings over the appearance's, unless the item keeps the default look.
void ApplyItemFont(TKyrVexGraphics& AGraphics, const TKyrVexGraphicsFont& ABase, bool AUseDefault,
                   const QString& AName, float ASize, TKyrVexFontStyles AStyle, TColor AColor, bool ASetColor)
{
    // The appearance font is copied whole first. An item with the default appearance therefore
    // keeps all of it, and any other item keeps the base name and size wherever its own are empty
    // or not positive.
    AGraphics.Font().Assign(ABase);
    if (AUseDefault)
        return;
    if (!AName.isEmpty())
        AGraphics.Font().SetName(AName);
    // std::lround rounds halves away from zero, so a size of 10.5 becomes 11.
    if (ASize > 0)
        AGraphics.Font().SetSize(static_cast<int>(std::lround(ASize)));
    // Unlike name and size, the style has no "unset" test: it always replaces the base font's
    // style.
    AGraphics.Font().SetStyle(AStyle);
    // Both callers in this file pass true; passing false would keep the appearance font's colour.
    if (ASetColor)
        AGraphics.Font().SetColor(AColor);
}

} // namespace

// Repaints only when the value actually changes; the two setters below follow the same pattern.
void TKyrVexCustomGanttTimeline::SetShowSelection(bool AValue)
{
    if (FShowSelection != AValue) {
        FShowSelection = AValue;
        update();
    }
}

// Read-only hides the move, size and delete areas when painting, so a change needs a repaint.
void TKyrVexCustomGanttTimeline::SetReadOnly(bool AValue)
{
    if (FReadOnly != AValue) {
        FReadOnly = AValue;
        update();
    }
}

// Helpers are painted only while both this flag and the appearance's ShowItemHelpers are on.
void TKyrVexCustomGanttTimeline::SetDrawItemHelpers(bool AValue)
{
    if (FDrawItemHelpers != AValue) {
        FDrawItemHelpers = AValue;
        update();
    }
}

// A null item is never deletable, and the handler is not asked about it. Otherwise the item's
// Deletable is only the starting value, and OnIsItemDeletable may change it either way.
bool TKyrVexCustomGanttTimeline::IsItemDeletable(TKyrVexGanttTimelineItem* AItem)
{
    if (!AItem)
        return false;
    bool deletable = AItem->Deletable();
    if (OnIsItemDeletable)
        OnIsItemDeletable(this, AItem, deletable);
    return deletable;
}

// Only the item under the inplace editor is updated, because the mode decides whether its text or
// its title is left undrawn.
void TKyrVexCustomGanttTimeline::SetInplaceEditorMode(TKyrVexGanttTimelineInplaceEditorMode AValue)
{
    if (FInplaceEditorMode == AValue)
        return;
    FInplaceEditorMode = AValue;
    if (TKyrVexGanttTimelineItem* item = InplaceEditorItem())
        item->UpdateItem(false, true);
}

void TKyrVexCustomGanttTimeline::SetInplaceEditorItem(TKyrVexGanttTimelineItem* AItem)
{
    // Read before FUpdateItem is assigned, so the item that loses the editor can be updated as
    // well.
    TKyrVexGanttTimelineItem* previous = InplaceEditorItem();
    FUpdateItem = AItem;
    if (previous == AItem)
        return;
    // Both items are laid out again: cached pictures show or hide the edited text with them.
    for (TKyrVexGanttTimelineItem* item : {previous, AItem})
        if (item)
            item->UpdateItem(false, true);
}

// Index 0 holds the top strip's buttons and index 1 the bottom strip's, the same split the button
// state table uses.
void TKyrVexCustomGanttTimeline::SetNavigationButtons(bool ATop, TKyrVexGanttTimelineSet AValue)
{
    TKyrVexGanttTimelineSet& buttons = FNavigationButtons[ATop ? 0 : 1];
    if (buttons != AValue) {
        buttons = AValue;
        update();
    }
}

TKyrVexGanttTimelinePositionsNavigationButtonState
TKyrVexCustomGanttTimeline::NavigationButtonState(bool ATop, TKyrVexGanttTimelinePositionsNavigationButton AButton) const
{
    // The second index is 1 only for pnbNext; pnbPrevious and any other button value read slot 0.
    return FNavigationButtonStates[ATop ? 0 : 1][AButton == pnbNext ? 1 : 0];
}

void TKyrVexCustomGanttTimeline::SetNavigationButtonState(bool ATop,
                                                          TKyrVexGanttTimelinePositionsNavigationButton AButton,
                                                          TKyrVexGanttTimelinePositionsNavigationButtonState AState)
{
    TKyrVexGanttTimelinePositionsNavigationButtonState& state =
        FNavigationButtonStates[ATop ? 0 : 1][AButton == pnbNext ? 1 : 0];
    if (state != AState) {
        state = AState;
        update();
    }
}

// pvtmAuto rotates only while the time axis is horizontal, and modes other than pvtmAlways and
// pvtmAuto never rotate. Callers turn true into a text angle of -90.
bool TKyrVexCustomGanttTimeline::RotatesText(TKyrVexGanttTimelineVerticalTextMode AMode) const
{
    return AMode == pvtmAlways || (AMode == pvtmAuto && IsTimeAxisHorizontal());
}

// ---- frame ------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::Draw(TKyrVexGraphics& AGraphics, const QRectF&)
{
    // The frame is skipped while the update count is above zero. The second parameter is ignored,
    // so the whole control is painted every time.
    if (UpdateCount() > 0)
        return;
    const TKyrVexGanttTimelineAreas areas = GetAreas();
    const bool horizontal = IsTimeAxisHorizontal();
    // The empty corners come first; everything else is drawn over them.
    PaintEmptySpaces(AGraphics, areas);

    // The grid and the items keep the last pixel row free for the border beneath them.
    QRectF gridClip = areas.ContentClip;
    gridClip.setBottom(gridClip.bottom() - 1);
    // OnAfterDrawGrid receives the full ContentClip, not this clip that is one pixel shorter.
    PaintGrid(AGraphics, gridClip);
    RaiseAfter(OnAfterDrawGrid, this, AGraphics, areas.ContentClip);
    // Drawn after the cells and before the items, so the cell selection never covers an item.
    PaintCellSelection(AGraphics, areas);
    // pctpUnderItems draws the grid line before the items and pctpOverItems after them. The
    // markers in the time-line strips below are drawn regardless of this setting.
    const TKyrVexGanttTimelineCurrentTimePosition currentTimeAt = FTimeLine.CurrentTimePosition();
    if (currentTimeAt == pctpUnderItems)
        PaintCurrentTimeInGrid(AGraphics, areas);
    {
        // The grid clip is confined to this block, so the strips drawn afterwards are not limited
        // to the grid.
        TKyrVexGraphicsStateGuard guard(AGraphics);
        AGraphics.ClipRect(gridClip);
        // Items first, then links over them, then the active item's start and end labels on top.
        for (TKyrVexGanttTimelineCacheItem* piece : FItemDisplay)
            PaintPiece(AGraphics, *piece);
        PaintLinks(AGraphics);
        PaintItemHelpers(AGraphics, areas.ContentClip);
    }
    if (currentTimeAt == pctpOverItems)
        PaintCurrentTimeInGrid(AGraphics, areas);

    // Strips on the top side give their far edge one pixel, those on the bottom side their near edge.
    const auto stripClip = [horizontal](QRectF AStrip, bool ATopSide) {
        // With horizontal time, a top-side strip at x 0..100 is clipped to 0..101, and a
        // bottom-side one at 200..300 to 199..300.
        if (horizontal)
            ATopSide ? AStrip.setRight(AStrip.right() + 1) : AStrip.setLeft(AStrip.left() - 1);
        else
            ATopSide ? AStrip.setBottom(AStrip.bottom() + 1) : AStrip.setTop(AStrip.top() - 1);
        return AStrip;
    };
    // The time-line strips grow by one pixel towards the content. With horizontal time the left
    // strip grows at its bottom and the right at its top; otherwise the left grows at its right
    // and the right at its left.
    const auto timeClip = [horizontal](QRectF AStrip, bool ALeft) {
        if (horizontal)
            ALeft ? AStrip.setBottom(AStrip.bottom() + 1) : AStrip.setTop(AStrip.top() - 1);
        else
            ALeft ? AStrip.setRight(AStrip.right() + 1) : AStrip.setLeft(AStrip.left() - 1);
        return AStrip;
    };
    PaintAreaList(AGraphics, FPositionTop.Display, stripClip(areas.PositionTop, true));
    PaintAreaList(AGraphics, FPositionBottom.Display, stripClip(areas.PositionBottom, false));
    // Each time-line strip gets its own clip, its slots, its current-time marker and its after
    // event. An empty strip skips all four.
    for (const bool left : {true, false}) {
        const QRectF strip = left ? areas.TimeLineLeft : areas.TimeLineRight;
        if (strip.isEmpty())
            continue;
        TKyrVexGraphicsStateGuard guard(AGraphics);
        AGraphics.ClipRect(timeClip(strip, left));
        for (TKyrVexGanttTimelineCacheItem* piece : TimeLineDisplay(left))
            PaintPiece(AGraphics, *piece);
        PaintCurrentTimeInTimeLine(AGraphics, strip, left);
        RaiseAfter(OnAfterDrawTimeLine, this, AGraphics, left, strip);
    }
    PaintAreaList(AGraphics, FGroupTop.Display, stripClip(areas.GroupTop, true));
    PaintAreaList(AGraphics, FGroupBottom.Display, stripClip(areas.GroupBottom, false));
    PaintAreaList(AGraphics, FFullDayTop.Display, stripClip(areas.FullDayTop, true));
    PaintAreaList(AGraphics, FFullDayBottom.Display, stripClip(areas.FullDayBottom, false));
    PaintFrameLines(AGraphics, areas);
    PaintNavigationButtons(AGraphics, areas);
}

// An empty list or an empty clip draws nothing and raises no events for the list's pieces.
void TKyrVexCustomGanttTimeline::PaintAreaList(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineDisplayList& AList,
                                               const QRectF& AClip)
{
    if (AList.empty() || AClip.isEmpty())
        return;
    TKyrVexGraphicsStateGuard guard(AGraphics);
    AGraphics.ClipRect(AClip);
    for (TKyrVexGanttTimelineCacheItem* piece : AList)
        PaintPiece(AGraphics, *piece);
}

void TKyrVexCustomGanttTimeline::PaintPiece(TKyrVexGraphics& AGraphics, TKyrVexGanttTimelineCacheItem& APiece)
{
    // A piece with a cached bitmap is drawn as that picture and raises none of its kind's events.
    // The kind switch runs only for pieces without one, and other kinds draw nothing.
    if (APiece.FBitmap) {
        AGraphics.DrawBitmap(APiece.FDrawRect, TKyrVexGraphicsPicture(*APiece.FBitmap), false);
        return;
    }
    switch (APiece.FKind) {
    case ikCell:
        PaintCell(AGraphics, APiece);
        break;
    case ikItem:
        PaintItem(AGraphics, APiece);
        break;
    case ikTimeLineLeft:
    case ikTimeLineRight:
        PaintTimeSlot(AGraphics, APiece);
        break;
    case ikPositionTop:
    case ikPositionBottom:
    case ikGroupTop:
    case ikGroupBottom:
    case ikFullDayTop:
    case ikFullDayBottom:
        PaintStripPiece(AGraphics, APiece);
        break;
    default:
        break;
    }
}

// ---- cells ------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::PaintGrid(TKyrVexGraphics& AGraphics, const QRectF& AClip)
{
    // Tries the joined-runs path first. It falls back to painting cell by cell when joining is not
    // allowed, or when PaintGridInRuns gives up.
    if (FGrid.Display.empty() || AClip.isEmpty())
        return;
    if (CanPaintGridInRuns()) {
        TKyrVexGraphicsStateGuard guard(AGraphics);
        AGraphics.ClipRect(AClip);
        // PaintGridInRuns returns false only from its first loop, before anything is drawn, so the
        // cell-by-cell pass starts on an untouched grid.
        if (PaintGridInRuns(AGraphics))
            return;
    }
    PaintAreaList(AGraphics, FGrid.Display, AClip);
}

bool TKyrVexCustomGanttTimeline::CanPaintGridInRuns() const
{
    // Any cell or cell-line handler needs per-cell events, which the joined path never raises.
    if (OnBeforeDrawCell || OnAfterDrawCell || OnBeforeDrawCellHorizontalLine || OnAfterDrawCellHorizontalLine
        || OnBeforeDrawCellVerticalLine || OnAfterDrawCellVerticalLine)
        return false;
    const TKyrVexGanttTimelineGridCellAppearance& a = FGridCellAppearance;
    // A stroke that is not opaque would show overlapping cell lines differently once they are
    // merged and drawn once, so it forces the per-cell path.
    if (!IsOpaqueOrHiddenStroke(a.VerticalStroke) || !IsOpaqueOrHiddenStroke(a.HorizontalStroke)
        || !IsOpaqueOrHiddenStroke(a.HorizontalSubStroke))
        return false;
    // A cached bitmap has to be drawn as it is, so a single bitmap cell anywhere disables joining.
    return std::none_of(FGrid.Display.begin(), FGrid.Display.end(),
                        [](const TKyrVexGanttTimelineCacheItem* APiece) { return APiece->FBitmap != nullptr; });
}

// Opaque fills cover the lines of the cells before them, which every cell draws again at its
// start, and position edges win where they cross slot boundaries (or the reverse in the
// vertical orientation). So all fills first, then each kind of line once, give the same pixels.
bool TKyrVexCustomGanttTimeline::PaintGridInRuns(TKyrVexGraphics& AGraphics)
{
    TGridFillRuns fills;
    TGridLineRuns boundaries;
    TGridLineRuns subBoundaries;
    TGridLineRuns positionEdges;
    const bool horizontal = IsTimeAxisHorizontal();
    const bool hasSub = HasDateTimeSub();
    for (const TKyrVexGanttTimelineCacheItem* cell : FGrid.Display) {
        const QRectF& r = cell->FDrawRect;
        const TKyrVexGraphicsFill& fill = CellFill(*cell);
        // A translucent fill in any cell abandons the whole joined path.
        if (!IsOpaqueOrHiddenFill(fill))
            return false;
        fills.Add(r, &fill);
        // Each cell adds its start and end edges in both directions. The edge shared by two
        // neighbours is added twice, and TGridLineRuns merges the copies.
        for (const bool endEdge : {false, true}) {
            const TDateTime moment = endEdge ? cell->FEndTime : cell->FStartTime;
            // A slot boundary goes to the sub list when sub-units exist and the edge's own moment
            // is a sub-unit. The end edge is judged by FEndTime.
            TGridLineRuns& slotLines = hasSub && IsDateTimeSub(moment) ? subBoundaries : boundaries;
            const double x = endEdge ? r.right() : r.left();
            const double y = endEdge ? r.bottom() : r.top();
            const QLineF across(x, r.top(), x, r.bottom());
            const QLineF along(r.left(), y, r.right(), y);
            // A true second argument asks about the slot boundary. With horizontal time that is
            // the vertical "across" line; otherwise it is the horizontal "along" line.
            if (IsCellLineVisible(*cell, true, endEdge))
                (horizontal ? slotLines : positionEdges).Add(across.p1(), across.p2());
            if (IsCellLineVisible(*cell, false, endEdge))
                (horizontal ? positionEdges : slotLines).Add(along.p1(), along.p2());
        }
    }
    // Every joined run is filled with its own fill and no stroke; the lines follow in separate
    // passes.
    fills.Draw([&](const QRectF& ARect, const TKyrVexGraphicsFill& AFill) {
        AGraphics.Fill().Assign(AFill);
        AGraphics.Stroke().SetKind(gskNone);
        AGraphics.DrawRectangle(ARect);
    });
    // An invisible stroke skips its whole list; otherwise the list's merged lines are drawn in
    // that stroke.
    const auto stroke = [&](TGridLineRuns& ALines, const TKyrVexGraphicsStroke& AStroke) {
        if (!AStroke.IsVisible())
            return;
        AGraphics.Stroke().Assign(AStroke);
        ALines.Draw([&](QPointF AFrom, QPointF ATo) { AGraphics.DrawLine(AFrom, ATo); });
    };
    const auto slotLines = [&] {
        // Sub boundaries are drawn after the main ones, so where both fall on the same pixels the
        // sub stroke shows.
        stroke(boundaries, FGridCellAppearance.HorizontalStroke);
        stroke(subBoundaries, FGridCellAppearance.HorizontalSubStroke);
    };
    // With horizontal time the slot lines go first and the position edges over them; with vertical
    // time the order is reversed. This is the same order PaintCell uses for each cell.
    if (horizontal)
        slotLines();
    stroke(positionEdges, FGridCellAppearance.VerticalStroke);
    if (!horizontal)
        slotLines();
    return true;
}

// A disabled cell wins over an inactive one, and both are judged only by the cell's start time and
// position.
const TKyrVexGraphicsFill& TKyrVexCustomGanttTimeline::CellFill(const TKyrVexGanttTimelineCacheItem& APiece) const
{
    const TKyrVexGraphicsFill* fill = &FGridCellAppearance.Fill;
    if (IsDateTimeDisabled(APiece.FStartTime, APiece.FPosition))
        fill = &FGridCellAppearance.DisabledFill;
    else if (IsDateTimeInActive(APiece.FStartTime, APiece.FPosition))
        fill = &FGridCellAppearance.InActiveFill;
    // The handler may swap the pointer. The fill it chooses must outlive the paint, since
    // TGridFillRuns keeps its address.
    if (OnGetCellFill)
        OnGetCellFill(this, APiece, fill);
    return *fill;
}

// Visible unless OnIsCellLineVisible says otherwise. The handler receives ATimeBoundary, which
// chooses the slot boundary or the position edge, and AEndEdge, which chooses the start or end
// side.
bool TKyrVexCustomGanttTimeline::IsCellLineVisible(const TKyrVexGanttTimelineCacheItem& APiece, bool ATimeBoundary,
                                                   bool AEndEdge) const
{
    bool visible = true;
    if (OnIsCellLineVisible)
        OnIsCellLineVisible(this, APiece, ATimeBoundary, AEndEdge, visible);
    return visible;
}

void TKyrVexCustomGanttTimeline::PaintCell(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece)
{
    const QRectF& r = APiece.FDrawRect;
    // Fill and matching stroke are set before the before event, so the handler sees the cell's
    // default look and can change it.
    UseFillWithOwnStroke(AGraphics, CellFill(APiece));
    bool defaultDraw = true;
    // A veto skips the rectangle, all four cell lines and the after event.
    if (!RaiseBefore(OnBeforeDrawCell, this, AGraphics, defaultDraw, r, APiece.FCol, APiece.FRow, APiece.FStartTime,
                     APiece.FEndTime, APiece.FPosition, APiece.FKind))
        return;
    if (defaultDraw)
        AGraphics.DrawRectangle(r);
    // Slot boundaries and position edges; in the vertical orientation the position edges come first.
    const bool horizontal = IsTimeAxisHorizontal();
    for (const bool timeBoundaries : {horizontal, !horizontal})
        for (const bool endEdge : {false, true})
            PaintCellLine(AGraphics, APiece, timeBoundaries, endEdge);
    RaiseAfter(OnAfterDrawCell, this, AGraphics, r, APiece.FCol, APiece.FRow, APiece.FStartTime, APiece.FEndTime,
               APiece.FPosition, APiece.FKind);
}

void TKyrVexCustomGanttTimeline::PaintCellLine(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece,
                                               bool ATimeBoundary, bool AEndEdge)
{
    if (!IsCellLineVisible(APiece, ATimeBoundary, AEndEdge))
        return;
    const QRectF& r = APiece.FDrawRect;
    // A slot boundary runs across the time axis, a position edge along it.
    const bool vertical = ATimeBoundary == IsTimeAxisHorizontal();
    // A vertical line lies on the left or right edge and a horizontal one on the top or bottom;
    // AEndEdge picks the right or bottom side.
    QLineF line = vertical ? QLineF(AEndEdge ? r.right() : r.left(), r.top(), AEndEdge ? r.right() : r.left(), r.bottom())
                           : QLineF(r.left(), AEndEdge ? r.bottom() : r.top(), r.right(), AEndEdge ? r.bottom() : r.top());
    // This rectangle has zero width or height; handlers receive it as the line's bounds.
    const QRectF lineRect(line.p1(), line.p2());
    if (ATimeBoundary) {
        // The end edge stands for the next slot's boundary.
        const int row = AEndEdge ? APiece.FRow + 1 : APiece.FRow;
        // The end edge of row 4 is therefore reported as row 5's boundary, at the cell's FEndTime.
        const TDateTime moment = AEndEdge ? APiece.FEndTime : APiece.FStartTime;
        // Each boundary is judged by its own moment, so a cell's start and end edges can use
        // different strokes.
        const bool sub = HasDateTimeSub() && IsDateTimeSub(moment);
        AGraphics.Stroke().Assign(sub ? FGridCellAppearance.HorizontalSubStroke : FGridCellAppearance.HorizontalStroke);
        bool defaultDraw = true;
        if (!RaiseBefore(OnBeforeDrawCellHorizontalLine, this, AGraphics, defaultDraw, lineRect, sub, APiece.FCol, row,
                         moment, APiece.FPosition, APiece.FKind))
            return;
        if (defaultDraw)
            AGraphics.DrawLine(line.p1(), line.p2());
        RaiseAfter(OnAfterDrawCellHorizontalLine, this, AGraphics, lineRect, sub, APiece.FCol, row, moment,
                   APiece.FPosition, APiece.FKind);
        return;
    }
    // Position edges always use VerticalStroke and report sub as false. The end edge is reported
    // as column FCol + 1, with the cell's start time.
    AGraphics.Stroke().Assign(FGridCellAppearance.VerticalStroke);
    const int col = AEndEdge ? APiece.FCol + 1 : APiece.FCol;
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawCellVerticalLine, this, AGraphics, defaultDraw, lineRect, false, col, APiece.FRow,
                     APiece.FStartTime, APiece.FPosition, APiece.FKind))
        return;
    if (defaultDraw)
        AGraphics.DrawLine(line.p1(), line.p2());
    RaiseAfter(OnAfterDrawCellVerticalLine, this, AGraphics, lineRect, false, col, APiece.FRow, APiece.FStartTime,
               APiece.FPosition, APiece.FKind);
}

void TKyrVexCustomGanttTimeline::PaintCellSelection(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas)
{
    const TKyrVexGanttTimelineSelection& s = FCellSelection;
    // Nothing is drawn while selection display is off or while either corner has a negative column
    // or row.
    if (!FShowSelection || s.StartCell.Col < 0 || s.StartCell.Row < 0 || s.EndCell.Col < 0 || s.EndCell.Row < 0)
        return;
    // The corners may be given in any order. start (5,2) and end (3,7) cover columns 3..5 and rows
    // 2..7, both inclusive.
    const int c0 = std::min(s.StartCell.Col, s.EndCell.Col);
    const int c1 = std::max(s.StartCell.Col, s.EndCell.Col);
    const int r0 = std::min(s.StartCell.Row, s.EndCell.Row);
    const int r1 = std::max(s.StartCell.Row, s.EndCell.Row);
    TKyrVexGraphicsStateGuard guard(AGraphics);
    // The clip is shrunk by a pixel on every side so the selection stays off the content's outer
    // edge.
    const QRectF clip = AAreas.ContentClip.adjusted(1, 1, -1, -1);
    AGraphics.ClipRect(clip);
    AGraphics.Fill().Assign(FSelectionAppearance.Fill);
    AGraphics.Stroke().Assign(FSelectionAppearance.Stroke);
    for (const TKyrVexGanttTimelineCacheItem* cell : FGrid.Display) {
        if (cell->FCol < c0 || cell->FCol > c1 || cell->FRow < r0 || cell->FRow > r1)
            continue;
        // Each selected cell is inset one pixel at the top and left, so its start lines stay
        // visible. A cell that reaches the content's right or bottom edge also gives up one pixel
        // on that side.
        QRectF r = cell->FDrawRect.adjusted(1, 1, 0, 0);
        if (r.right() >= AAreas.ContentClip.right())
            r.setRight(r.right() - 1);
        if (r.bottom() >= AAreas.ContentClip.bottom())
            r.setBottom(r.bottom() - 1);
        AGraphics.DrawRectangle(r);
    }
}

// ---- current time -------------------------------------------------------------

void TKyrVexCustomGanttTimeline::PaintCurrentTimeInGrid(TKyrVexGraphics& AGraphics,
                                                        const TKyrVexGanttTimelineAreas& AAreas)
{
    // Only line mode draws in the grid; the other modes show only their marker in the time-line
    // strips.
    if (FTimeLine.CurrentTimeMode() != pctmLine || !IsCurrentTimeVisible())
        return;
    const double value = GetCurrentTimeValue();
    const bool horizontal = IsTimeAxisHorizontal();
    const QRectF& clip = AAreas.ContentClip;
    // The value is a position along the time axis in content space. Subtracting the scroll
    // position and adding the content's origin gives the screen coordinate: value 500, scroll 320
    // and content left 40 give x 220.
    const double at = value - GetTimeScrollPosition() + (horizontal ? AAreas.Content.left() : AAreas.Content.top());
    const QLineF line = horizontal ? QLineF(at, clip.top(), at, clip.bottom()) : QLineF(clip.left(), at, clip.right(), at);
    // Handlers receive the line's zero-width bounds, with the kind reported as ikCell.
    const QRectF rect(line.p1(), line.p2());
    TKyrVexGraphicsStateGuard guard(AGraphics);
    AGraphics.ClipRect(clip);
    UseSolidStroke(AGraphics, FTimeLineAppearance.CurrentTimeColor());
    const TDateTime now = GetCurrentDateTime();
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawCurrentTimeInGrid, this, AGraphics, defaultDraw, rect, ikCell, value, now))
        return;
    if (defaultDraw)
        AGraphics.DrawLine(line.p1(), line.p2());
    RaiseAfter(OnAfterDrawCurrentTimeInGrid, this, AGraphics, rect, ikCell, value, now);
}

void TKyrVexCustomGanttTimeline::PaintCurrentTimeInTimeLine(TKyrVexGraphics& AGraphics, const QRectF& AStrip, bool ALeft)
{
    const TKyrVexGanttTimelineCurrentTimeMode mode = FTimeLine.CurrentTimeMode();
    if (mode == pctmNone || !IsCurrentTimeVisible())
        return;
    const double value = GetCurrentTimeValue();
    const bool horizontal = IsTimeAxisHorizontal();
    const QRectF content = GetContentRect();
    // Same conversion as the grid line, but taken from GetContentRect rather than from the areas
    // Draw passed in.
    const double at = value - GetTimeScrollPosition() + (horizontal ? content.left() : content.top());
    // Distances are measured from the strip's side that faces the content.
    const double contentSide = horizontal ? (ALeft ? AStrip.bottom() : AStrip.top()) : (ALeft ? AStrip.right() : AStrip.left());
    // The left strip counts distances towards smaller coordinates, so a distance of 25 there lies
    // 25 pixels before its content-side edge.
    const double away = ALeft ? -1 : 1;
    const auto point = [&](double ADistance) {
        const double across = contentSide + away * ADistance;
        return horizontal ? QPointF(at, across) : QPointF(across, at);
    };
    const TKyrVexGanttTimelineCacheItemKind kind = ALeft ? ikTimeLineLeft : ikTimeLineRight;
    const TColor color = FTimeLineAppearance.CurrentTimeColor();
    const TDateTime now = GetCurrentDateTime();
    TKyrVexGraphicsStateGuard guard(AGraphics);
    QRectF rect;
    QString text;
    if (mode == pctmLine) {
        // The rectangle covers the marker's 30 pixels from the content side: the 20-pixel tick
        // plus the 10-pixel dot centred at 25.
        rect = QRectF(point(0), point(30)).normalized();
    } else {
        const TKyrVexGanttTimelineStripLook& look = ALeft ? FTimeLineAppearance.Left : FTimeLineAppearance.Right;
        AGraphics.Font().Assign(look.Font);
        // The label uses the strip's font at three quarters of its size, rounded; a size of 12
        // draws at 9.
        AGraphics.Font().SetSize(static_cast<int>(std::lround(look.Font.Size() * 0.75)));
        text = TKyrVexDateTimeFormat::Format(QStringLiteral("hh:nn"), now, Locale());
        // The label box is the text size plus 4 each way, centred on the current time and on the
        // strip's middle across it.
        const QSizeF size = AGraphics.CalculateTextSize(text) + QSizeF(4, 4);
        const QPointF centre = horizontal ? QPointF(at, AStrip.center().y()) : QPointF(AStrip.center().x(), at);
        rect = QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
    }
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawCurrentTimeInTimeLine, this, AGraphics, defaultDraw, rect, kind, value, now))
        return;
    // Line mode draws the tick and the dot. Label mode fills and outlines the box in the
    // current-time colour and writes the text in white.
    if (defaultDraw) {
        if (mode == pctmLine) {
            UseSolidStroke(AGraphics, color);
            AGraphics.DrawLine(point(0), point(20));
            UseSolidFill(AGraphics, color);
            const QPointF c = point(25);
            AGraphics.DrawEllipse(QRectF(c.x() - 5, c.y() - 5, 10, 10));
        } else {
            UseSolidFill(AGraphics, color);
            UseSolidStroke(AGraphics, color);
            AGraphics.DrawRectangle(rect);
            AGraphics.Font().SetColor(gcWhite);
            AGraphics.DrawText(rect, text, false, gtaCenter, gtaCenter);
        }
    }
    RaiseAfter(OnAfterDrawCurrentTimeInTimeLine, this, AGraphics, rect, kind, value, now);
}

// ---- items --------------------------------------------------------------------

TKyrVexGanttTimelineItemState TKyrVexCustomGanttTimeline::ItemState(const TKyrVexGanttTimelineItem* AItem) const
{
    // Disabled wins over everything. An enabled item outside the selection is normal, and a
    // selected one is active only when it is FActiveItem, so an active item that is not selected
    // is drawn as normal.
    const bool selected = std::find(FSelectedItems.begin(), FSelectedItems.end(), AItem) != FSelectedItems.end();
    return !AItem->Enabled() ? pisDisabled : !selected ? pisNormal : AItem == FActiveItem ? pisActive : pisSelected;
}

QRectF TKyrVexCustomGanttTimeline::ItemContentRect(const TKyrVexGanttTimelineCacheItem& APiece,
                                                   const TKyrVexGanttTimelineItemZones& AZones) const
{
    QRectF layout = APiece.FDrawRect;
    const TKyrVexGanttTimelineItem* item = APiece.FItem;
    // The move band takes space only on the active, movable item of an editable timeline, with
    // move areas shown and a non-empty move zone. Otherwise the whole bar holds the content.
    if (!item || item != FActiveItem || FReadOnly || !item->Movable() || !FItemsAppearance.ShowMoveArea()
        || AZones.Move.isEmpty())
        return layout;
    // The band lies at the top with horizontal time and at the left otherwise, with one extra
    // pixel after it. A bar whose top is 100, with a move area size of 6, gets content from 107.
    const double size = FItemsAppearance.MoveAreaSize();
    if (IsTimeAxisHorizontal())
        layout.setTop(layout.top() + size + 1);
    else
        layout.setLeft(layout.left() + size + 1);
    return layout;
}

void TKyrVexCustomGanttTimeline::ApplyItemTextFont(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineItem* AItem,
                                                   TKyrVexGanttTimelineItemState AState, bool ATitle) const
{
    // Look supplies the appearance's fonts for this state, and StateValues the item's own
    // overrides. ApplyItemFont uses the overrides only for items without the default appearance.
    const TKyrVexGanttTimelineItemStateLook& look = FItemsAppearance.Look(AState);
    const TItemStateValues values = StateValues(*AItem, AState);
    if (ATitle)
        ApplyItemFont(AGraphics, look.TitleFont, AItem->UseDefaultAppearance(), values.TitleFontName,
                      values.TitleFontSize, values.TitleFontStyle, values.TitleFont, true);
    else
        ApplyItemFont(AGraphics, look.Font, AItem->UseDefaultAppearance(), values.FontName, values.FontSize,
                      values.FontStyle, values.Font, true);
}

QString TKyrVexCustomGanttTimeline::DrawItemText(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineItem* AItem,
                                                 const QRectF& ARect, const QString& AText, bool ATitle,
                                                 bool ATestAnchor, double X, double Y) const
{
    // Alignment comes from the appearance for items with the default appearance, and from the item
    // otherwise.
    const bool useDefault = AItem->UseDefaultAppearance();
    const TKyrVexGraphicsTextAlign horizontal =
        ATitle ? (useDefault ? FItemsAppearance.TitleHorizontalTextAlign() : AItem->TitleHorizontalTextAlign())
               : (useDefault ? FItemsAppearance.TextHorizontalTextAlign() : AItem->TextHorizontalTextAlign());
    const TKyrVexGraphicsTextAlign vertical =
        ATitle ? (useDefault ? FItemsAppearance.TitleVerticalTextAlign() : AItem->TitleVerticalTextAlign())
               : (useDefault ? FItemsAppearance.TextVerticalTextAlign() : AItem->TextVerticalTextAlign());
    // Only body text wraps, and only when the appearance allows word wrap. ATestAnchor, X and Y
    // are passed on to DrawText, whose string result is returned unchanged.
    return AGraphics.DrawText(ARect, AText, !ATitle && FItemsAppearance.WordWrap(), horizontal, vertical, gttNone, 0,
                              -1, -1, true, ATestAnchor, static_cast<float>(X), static_cast<float>(Y));
}

TKyrVexCustomGanttTimeline::TItemTextRects
TKyrVexCustomGanttTimeline::ItemTextRects(TKyrVexGraphics& AGraphics, TKyrVexGanttTimelineItem* AItem,
                                          TKyrVexGanttTimelineItemState AState, const QRectF& ALayout)
{
    TItemTextRects rects;
    // Title band height, when there is a title to show.
    rects.Title = AItem->Title();
    // The handler sees pgtmDrawing and may replace the title. An empty title, or ShowTitle off,
    // gives a band of height zero.
    if (OnGetItemTitleText)
        OnGetItemTitleText(this, AItem, pgtmDrawing, rects.Title);
    double band = 0;
    if (!rects.Title.isEmpty() && AItem->ShowTitle()) {
        // The title font must be set before measuring, since the height depends on it.
        ApplyItemTextFont(AGraphics, AItem, AState, true);
        // The band is the title's height plus 5, but never taller than the layout: a 14-pixel
        // title in a 12-pixel bar gets a 12-pixel band.
        band = std::min(AGraphics.CalculateTextHeight(rects.Title) + 5, ALayout.height());
    }
    rects.TitleBand = QRectF(ALayout.left(), ALayout.top(), ALayout.width(), band);
    // The title text sits 2 pixels inside the band on every side.
    rects.TitleTextRect = rects.TitleBand.adjusted(2, 2, -2, -2);

    // Text: the bar less its marks and the title band.
    rects.Text = AItem->Text();
    if (OnGetItemText)
        OnGetItemText(this, AItem, pgtmDrawing, rects.Text);
    QRectF textRect = ALayout;
    const TKyrVexGanttTimelineSet marks = AItem->MarkType();
    // Each side listed in MarkType pulls that side of the text area in by its own mark size.
    if (marks & imtLeft)
        textRect.setLeft(textRect.left() + AItem->MarkSizeLeft());
    if (marks & imtTop)
        textRect.setTop(textRect.top() + AItem->MarkSizeTop());
    if (marks & imtRight)
        textRect.setRight(textRect.right() - AItem->MarkSizeRight());
    if (marks & imtBottom)
        textRect.setBottom(textRect.bottom() - AItem->MarkSizeBottom());
    // The title band then takes its height off the top. The band itself spans the layout's full
    // width, marks included.
    textRect.setTop(textRect.top() + band);
    rects.TextRect = textRect.adjusted(2, 2, -2, -2);
    return rects;
}

void TKyrVexCustomGanttTimeline::PaintItem(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece)
{
    TKyrVexGanttTimelineItem* item = APiece.FItem;
    // A piece without an item paints nothing and raises no events.
    if (!item)
        return;
    const QRectF bar = APiece.FDrawRect;
    const bool active = item == FActiveItem;
    const TKyrVexGanttTimelineItemState state = ItemState(item);
    const TKyrVexGanttTimelineItemStateLook& look = FItemsAppearance.Look(state);
    const TItemStateValues values = StateValues(*item, state);
    // The areas are drawn where a press acts on them.
    const TKyrVexGanttTimelineItemZones zones = ItemZones(APiece);

    // The look's fill supplies the kind and other settings, and the item's state colour replaces
    // its colour.
    AGraphics.Fill().Assign(look.Fill);
    AGraphics.Fill().SetColor(values.Fill);
    // A stroke without a colour or a kind draws in the fill's colour.
    if (look.Stroke.Kind() == gskNone || values.Stroke == -1) {
        UseSolidStroke(AGraphics, values.Fill);
    } else {
        AGraphics.Stroke().Assign(look.Stroke);
        AGraphics.Stroke().SetColor(values.Stroke);
    }
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawItem, this, AGraphics, defaultDraw, bar, item))
        return;

    QRectF layout = bar;
    if (defaultDraw) {
        // The radius is capped at half the shorter side, rounded down: rounding 8 on a
        // 10-pixel-high bar uses radius 5. Rounding below 1 draws a plain rectangle.
        if (item->Rounding() >= 1) {
            const double radius = std::min<double>(item->Rounding(), std::floor(std::min(bar.width(), bar.height()) / 2));
            AGraphics.DrawRoundRectangle(bar, static_cast<float>(radius), item->RoundingCorners());
        } else {
            AGraphics.DrawRectangle(bar);
        }
        // Move and size areas appear only on the active item of an editable timeline, and only
        // while the default drawing is kept.
        if (active && !FReadOnly) {
            // Each area is a solid rectangle with no stroke and its own pair of events; a veto
            // skips only that area.
            const auto area = [&](const auto& ABefore, const auto& AAfter, const QRectF& ARect, TColor AColor) {
                UseSolidFill(AGraphics, AColor);
                AGraphics.Stroke().SetKind(gskNone);
                bool areaDefault = true;
                if (!RaiseBefore(ABefore, this, AGraphics, areaDefault, ARect, item))
                    return;
                if (areaDefault)
                    AGraphics.DrawRectangle(ARect);
                RaiseAfter(AAfter, this, AGraphics, ARect, item);
            };
            if (item->Movable() && FItemsAppearance.ShowMoveArea() && !zones.Move.isEmpty())
                area(OnBeforeDrawMoveArea, OnAfterDrawMoveArea, zones.Move, FItemsAppearance.MoveAreaColor());
            // The text layout loses the move band only here, so a handler that takes over the
            // bar's drawing leaves the text on the full bar.
            layout = ItemContentRect(APiece, zones);
            if (item->Sizeable() && FItemsAppearance.ShowSizeArea()) {
                // The start and end size zones are drawn separately, and an empty one is skipped.
                for (const QRectF& sizeArea : {zones.SizeStart, zones.SizeEnd})
                    if (!sizeArea.isEmpty())
                        area(OnBeforeDrawSizeArea, OnAfterDrawSizeArea, sizeArea, FItemsAppearance.SizeAreaColor());
            }
        }
    }

    // The text or title an open inplace editor covers is left to the editor.
    const bool edited = item == InplaceEditorItem();
    // piemTitle leaves out the title text; every other mode leaves out the body text.
    const bool textEdited = edited && FInplaceEditorMode != piemTitle;
    const bool titleEdited = edited && FInplaceEditorMode == piemTitle;

    // Measuring the title may change the graphics font, so the body font is applied again
    // afterwards.
    const TItemTextRects rects = ItemTextRects(AGraphics, item, state, layout);
    const QString& title = rects.Title;
    const double band = rects.TitleBand.height();
    const QString& text = rects.Text;
    const QRectF& textRect = rects.TextRect;
    ApplyItemTextFont(AGraphics, item, state, false);
    bool textDefault = true;
    // While the editor covers it, the body text is skipped along with its events. Empty text still
    // raises both events but draws nothing.
    if (!textEdited && RaiseBefore(OnBeforeDrawItemText, this, AGraphics, textDefault, textRect, item, text)) {
        if (textDefault && !text.isEmpty())
            DrawItemText(AGraphics, item, textRect, text, false);
        RaiseAfter(OnAfterDrawItemText, this, AGraphics, textRect, item, text);
    }

    // With no band, the title, its text and all their events are skipped.
    if (band > 0) {
        const QRectF& bandRect = rects.TitleBand;
        // A title colour of -1 keeps the look's own fill or stroke colour.
        AGraphics.Fill().Assign(look.TitleFill);
        if (values.TitleFill != -1)
            AGraphics.Fill().SetColor(values.TitleFill);
        AGraphics.Stroke().Assign(look.TitleStroke);
        if (values.TitleStroke != -1)
            AGraphics.Stroke().SetColor(values.TitleStroke);
        bool bandDefault = true;
        // A veto on the band also skips its text and both after events. A veto on the title text
        // leaves the band's after event in place.
        if (RaiseBefore(OnBeforeDrawItemTitle, this, AGraphics, bandDefault, bandRect, item, title)) {
            if (bandDefault)
                AGraphics.DrawRectangle(bandRect);
            const QRectF titleRect = rects.TitleTextRect;
            ApplyItemTextFont(AGraphics, item, state, true);
            bool titleTextDefault = true;
            if (!titleEdited
                && RaiseBefore(OnBeforeDrawItemTitleText, this, AGraphics, titleTextDefault, titleRect, item, title)) {
                if (titleTextDefault)
                    DrawItemText(AGraphics, item, titleRect, title, true);
                RaiseAfter(OnAfterDrawItemTitleText, this, AGraphics, titleRect, item, title);
            }
            RaiseAfter(OnAfterDrawItemTitle, this, AGraphics, bandRect, item, title);
        }
    }

    // The delete cross needs a non-empty zone, the appearance flag, an editable timeline and a
    // deletable item. Unlike the move and size areas, it also shows on inactive items.
    if (!zones.Delete.isEmpty() && FItemsAppearance.ShowDeleteArea() && !FReadOnly && IsItemDeletable(item)) {
        const QRectF square = zones.Delete;
        bool deleteDefault = true;
        if (RaiseBefore(OnBeforeDrawDeleteArea, this, AGraphics, deleteDefault, square, item)) {
            if (deleteDefault) {
                // Two 2-pixel diagonals inset 3 pixels from the square: white on the active item,
                // the delete-area colour on the others.
                const QRectF cross = square.adjusted(3, 3, -3, -3);
                UseSolidStroke(AGraphics, active ? gcWhite : FItemsAppearance.DeleteAreaColor(), 2);
                AGraphics.DrawLine(cross.topLeft(), cross.bottomRight());
                AGraphics.DrawLine(cross.topRight(), cross.bottomLeft());
            }
            RaiseAfter(OnAfterDrawDeleteArea, this, AGraphics, square, item);
        }
    }
    // Marks are drawn over the text and the title, just before the item's after event.
    PaintItemMarks(AGraphics, bar, item);
    RaiseAfter(OnAfterDrawItem, this, AGraphics, bar, item);
}

void TKyrVexCustomGanttTimeline::PaintItemMarks(TKyrVexGraphics& AGraphics, const QRectF& ABar,
                                                TKyrVexGanttTimelineItem* AItem)
{
    struct TMark
    {
        TKyrVexGanttTimelineItemMarkType Type;
        float Size;
        TColor Color;
        QRectF Rect;
    };
    const TKyrVexGanttTimelineItem& i = *AItem;
    // Each mark hugs its side of the bar. The top and bottom marks span the full width, so where
    // two adjacent sides both have marks, the corner is painted by both.
    const TMark marks[] = {
        {imtLeft, i.MarkSizeLeft(), i.MarkColorLeft(), QRectF(ABar.left(), ABar.top(), i.MarkSizeLeft(), ABar.height())},
        {imtTop, i.MarkSizeTop(), i.MarkColorTop(), QRectF(ABar.left(), ABar.top(), ABar.width(), i.MarkSizeTop())},
        {imtRight, i.MarkSizeRight(), i.MarkColorRight(),
         QRectF(ABar.right() - i.MarkSizeRight(), ABar.top(), i.MarkSizeRight(), ABar.height())},
        {imtBottom, i.MarkSizeBottom(), i.MarkColorBottom(),
         QRectF(ABar.left(), ABar.bottom() - i.MarkSizeBottom(), ABar.width(), i.MarkSizeBottom())},
    };
    for (const TMark& mark : marks) {
        // A mark whose size is zero or negative is skipped even when its type is set.
        if (!(i.MarkType() & mark.Type) || mark.Size <= 0)
            continue;
        // The custom handler replaces each mark's default drawing entirely, and no fill or stroke
        // is prepared for it.
        if (OnItemCustomDrawMark) {
            OnItemCustomDrawMark(this, AGraphics, mark.Rect, mark.Type, AItem);
            continue;
        }
        // A side colour of -1 falls back to the item's shared MarkColor.
        UseSolidFill(AGraphics, mark.Color == -1 ? i.MarkColor() : mark.Color);
        AGraphics.Stroke().SetKind(gskNone);
        // Rounding is capped at half the mark's size: rounding 6 on a 4-pixel mark gives 2.
        const float rounding = std::min<float>(static_cast<float>(i.MarkRounding()), mark.Size / 2);
        if (rounding > 0)
            AGraphics.DrawRoundRectangle(mark.Rect, rounding, i.MarkCorners());
        else
            AGraphics.DrawRectangle(mark.Rect);
    }
}

// ---- item helpers ---------------------------------------------------------------

void TKyrVexCustomGanttTimeline::PaintItemHelpers(TKyrVexGraphics& AGraphics, const QRectF& AClip)
{
    // The start label is drawn first, then the end label.
    if (!FDrawItemHelpers || !FItemsAppearance.ShowItemHelpers())
        return;
    PaintItemHelper(AGraphics, AClip, true);
    PaintItemHelper(AGraphics, AClip, false);
}

// The start label lies before the item's first piece across the time axis, its leading edge
// at the item's start; the end label after the last piece, its trailing edge at the item's end.
void TKyrVexCustomGanttTimeline::PaintItemHelper(TKyrVexGraphics& AGraphics, const QRectF& AClip, bool AIsStart)
{
    // The labels' distance from the piece and their fill and line colours are fixed here, not
    // taken from the appearance.
    constexpr double Distance = 10;
    constexpr TColor HelperFill = KyrVexRGB(245, 245, 245);
    constexpr TColor HelperLine = KyrVexRGB(169, 169, 169);
    // Read afresh for each label: a handler of the first may have changed the active item.
    TKyrVexGanttTimelineItem* item = FActiveItem;
    if (!item || AClip.isEmpty())
        return;
    // EndPiece(!AIsStart) picks the first piece for the start label and the last for the end
    // label. A null rectangle means there is no such piece, and nothing is drawn.
    const QRectF piece = ItemPieceDrawRect(item->EndPiece(!AIsStart));
    if (piece.isNull())
        return;
    const TDateTime value = AIsStart ? item->StartTime() : item->EndTime();
    // The default text is the time as hh:nn in the timeline's locale; the handler may replace it
    // or empty it.
    QString text = TKyrVexDateTimeFormat::Format(QStringLiteral("hh:nn"), value, Locale());
    if (OnGetItemHelperText)
        OnGetItemHelperText(this, item, AIsStart, value, text);

    AGraphics.Font().Assign(FItemsAppearance.Look(pisNormal).Font);
    AGraphics.Font().SetColor(HelperLine);
    // Measured in the normal look's font; the box is the text size plus 5 each way.
    const QSizeF size = AGraphics.CalculateTextSize(text) + QSizeF(5, 5);
    QRectF rect(QPointF(), size);
    // With horizontal time, the start label lines up with the piece's left edge and sits 10 pixels
    // above it. The end label lines up with its right edge and sits 10 pixels below. Vertical time
    // swaps the axes.
    if (IsTimeAxisHorizontal()) {
        rect.moveLeft(AIsStart ? piece.left() : piece.right() - size.width());
        rect.moveTop(AIsStart ? piece.top() - Distance - size.height() : piece.bottom() + Distance);
    } else {
        rect.moveTop(AIsStart ? piece.top() : piece.bottom() - size.height());
        rect.moveLeft(AIsStart ? piece.left() - Distance - size.width() : piece.right() + Distance);
    }
    // Kept inside the content; a label larger than the content starts at its start.
    rect.moveLeft(std::max(AClip.left(), std::min(rect.left(), AClip.right() - size.width())));
    // In a clip of 0..300, a 60-wide label at 270 moves to 240 and one at -20 moves to 0; the same
    // clamping applies vertically.
    rect.moveTop(std::max(AClip.top(), std::min(rect.top(), AClip.bottom() - size.height())));

    UseSolidFill(AGraphics, HelperFill);
    UseSolidStroke(AGraphics, HelperLine);
    bool defaultDraw = true;
    // A veto on the box also skips the text and all after events.
    if (!RaiseBefore(OnBeforeDrawItemHelper, this, AGraphics, defaultDraw, rect, item, AIsStart, value))
        return;
    if (defaultDraw)
        AGraphics.DrawRectangle(rect);
    bool textDefault = true;
    // The text events still run when the box's default drawing was turned off.
    if (RaiseBefore(OnBeforeDrawItemHelperText, this, AGraphics, textDefault, rect, item, AIsStart, value)) {
        if (textDefault && !text.isEmpty())
            AGraphics.DrawText(rect, text, false, gtaCenter, gtaCenter);
        RaiseAfter(OnAfterDrawItemHelperText, this, AGraphics, rect, item, AIsStart, value);
    }
    RaiseAfter(OnAfterDrawItemHelper, this, AGraphics, rect, item, AIsStart, value);
}

// ---- links --------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::PaintLinks(TKyrVexGraphics& AGraphics)
{
    if (!FItemsAppearance.ShowLinks())
        return;
    // Records the items already handled, so an item with several pieces in the display list draws
    // its link once per frame.
    std::unordered_set<const TKyrVexGanttTimelineItem*> drawn;
    for (const TKyrVexGanttTimelineCacheItem* piece : FItemDisplay) {
        TKyrVexGanttTimelineItem* item = piece->FItem;
        TKyrVexGanttTimelineItem* linked = item ? item->LinkedItem() : nullptr;
        // Links to invalid or full-day items are never drawn. The set insertion comes last in the
        // test, so only items that pass every other check are recorded.
        if (!linked || !IsValidItem(linked) || IsFullDayItem(linked) || !drawn.insert(item).second)
            continue;
        // A linked item scrolled out of view still has its rectangle; one without pieces has none.
        const QRectF a = ItemPieceDrawRect(item->EndPiece(true));
        const QRectF b = ItemPieceDrawRect(linked->EndPiece(false));
        // The link runs from the item's EndPiece(true) to the linked item's EndPiece(false); if
        // either rectangle is null, the link is skipped.
        if (a.isNull() || b.isNull())
            continue;
        bool canDraw = true;
        if (OnBeforeDrawItemLink)
            OnBeforeDrawItemLink(this, AGraphics, item, linked, canDraw);
        if (!canDraw)
            continue;
        // The selected link colour applies only to a selected item that has one set. Otherwise the
        // item's LinkColor is used if set, else the appearance's link stroke colour.
        const bool selected = std::find(FSelectedItems.begin(), FSelectedItems.end(), item) != FSelectedItems.end();
        AGraphics.Stroke().Assign(FItemsAppearance.LinkStroke);
        if (selected && item->SelectedLinkColor() != -1)
            AGraphics.Stroke().SetColor(item->SelectedLinkColor());
        else if (item->LinkColor() != -1)
            AGraphics.Stroke().SetColor(item->LinkColor());
        // No fill is set, so the open route is not filled.
        AGraphics.Fill().SetKind(gfkNone);

        QPolygonF route;
        const double cyA = a.center().y();
        const double cyB = b.center().y();
        // When the linked piece starts to the right, an elbow joins the facing sides at the middle
        // x: a.right 100 and b.left 160 give 130. When the pieces overlap in x, the route leaves
        // from the centres and turns at the middle y. Otherwise it runs from a's left side to b's
        // right.
        if (b.left() > a.right()) {
            const double xm = a.right() + (b.left() - a.right()) / 2;
            route << QPointF(a.right(), cyA) << QPointF(xm, cyA) << QPointF(xm, cyB) << QPointF(b.left(), cyB);
        } else if (b.right() >= a.left()) {
            // Only a linked piece lying entirely below uses a's bottom and b's top. Any other
            // overlapping case uses a's top and b's bottom.
            const bool below = b.top() > a.bottom();
            const double fromY = below ? a.bottom() : a.top();
            const double toY = below ? b.top() : b.bottom();
            const double ym = fromY + (toY - fromY) / 2;
            route << QPointF(a.center().x(), fromY) << QPointF(a.center().x(), ym) << QPointF(b.center().x(), ym)
                  << QPointF(b.center().x(), toY);
        } else {
            const double xm = b.right() + (a.left() - b.right()) / 2;
            route << QPointF(a.left(), cyA) << QPointF(xm, cyA) << QPointF(xm, cyB) << QPointF(b.right(), cyB);
        }
        AGraphics.DrawPolyline(route);
        const TKyrVexGanttTimelineItemLinkArrow arrow = item->LinkArrow();
        // The route always has four points. ilaToFrom puts a head at the item's end, ilaFromTo at
        // the linked end, and ilaBoth at both.
        if (arrow == ilaToFrom || arrow == ilaBoth)
            PaintLinkArrow(AGraphics, route[0], route[1]);
        if (arrow == ilaFromTo || arrow == ilaBoth)
            PaintLinkArrow(AGraphics, route[3], route[2]);
        RaiseAfter(OnAfterDrawItemLink, this, AGraphics, item, linked);
    }
}

void TKyrVexCustomGanttTimeline::PaintLinkArrow(TKyrVexGraphics& AGraphics, QPointF ATip, QPointF AFrom)
{
    // The segment into the tip may be degenerate (the route turned on the tip); point along the axis then.
    QLineF back(ATip, AFrom);
    // A segment shorter than 1e-9 leaves this head undrawn.
    if (back.length() < 1e-9)
        return;
    const double s = FItemsAppearance.LinkArrowSize();
    // unit points from the tip back along the segment, and side is unit turned a quarter. With
    // size 4, a tip at (100,50) and the segment's other end at (110,50), the corners are (104,54)
    // and (104,46).
    const QPointF unit = (AFrom - ATip) / back.length();
    const QPointF side(-unit.y(), unit.x());
    const QPointF p1 = ATip + unit * s + side * s;
    const QPointF p2 = ATip + unit * s - side * s;
    if (FItemsAppearance.LinkArrowShape() == lasFilled) {
        // Arrow heads are filled in the link's colour.
        TKyrVexGraphicsStateGuard guard(AGraphics);
        // Filled with the current stroke colour, so the head matches its link, including a
        // per-item link colour.
        UseSolidFill(AGraphics, AGraphics.Stroke().Color());
        AGraphics.DrawPolygon(QPolygonF({ATip, p1, p2}));
    } else {
        AGraphics.DrawLine(ATip, p1);
        AGraphics.DrawLine(ATip, p2);
    }
}

// ---- strips -------------------------------------------------------------------

void TKyrVexCustomGanttTimeline::PaintTimeSlot(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece)
{
    const bool left = APiece.FKind == ikTimeLineLeft;
    const TKyrVexGanttTimelineStripLook& look = left ? FTimeLineAppearance.Left : FTimeLineAppearance.Right;
    const QRectF& r = APiece.FDrawRect;
    const bool horizontal = IsTimeAxisHorizontal();
    // Slots are never treated as sub-units in pmMultiMonth. Otherwise a slot is a sub-unit when
    // sub-units exist and its value is one.
    const bool sub = GetEffectiveMode() != pmMultiMonth && HasDateTimeSub() && IsDateTimeSub(APiece.FValue);
    UseFillWithOwnStroke(AGraphics, look.Fill);
    // The outline comes from the separate stroke calls below, so the fill's own stroke is switched
    // off at once.
    AGraphics.Stroke().SetKind(gskNone);
    bool defaultDraw = true;
    if (!RaiseBefore(OnBeforeDrawTime, this, AGraphics, defaultDraw, r, APiece.FValue, APiece.FRow, APiece.FKind))
        return;
    if (defaultDraw)
        AGraphics.DrawRectangle(r);

    // A line stroke of kind none is drawn solid in the fill colour instead of being skipped. Each
    // line has its own events, and a veto skips only that line.
    const auto stroke = [&](const QLineF& ALine, bool ASub) {
        const TKyrVexGraphicsStroke& s = ASub ? look.SubStroke : look.Stroke;
        AGraphics.Stroke().Assign(s);
        if (s.Kind() == gskNone)
            UseSolidStroke(AGraphics, look.Fill.Color());
        const QRectF lineRect(ALine.p1(), ALine.p2());
        bool strokeDefault = true;
        if (!RaiseBefore(OnBeforeDrawTimeStroke, this, AGraphics, strokeDefault, lineRect, APiece.FValue, ASub,
                         APiece.FRow, APiece.FKind))
            return;
        if (strokeDefault)
            AGraphics.DrawLine(ALine.p1(), ALine.p2());
        RaiseAfter(OnAfterDrawTimeStroke, this, AGraphics, lineRect, APiece.FValue, ASub, APiece.FRow, APiece.FKind);
    };
    // The long edges, then the separator at the slot's start: full across for a unit,
    // 20 pixels at the content side for a sub-unit.
    const double stripSize = horizontal ? r.height() : r.width();
    // In a 50-pixel strip, unit separators run 50 pixels and sub-unit ones 20; in a 12-pixel strip
    // both run 12.
    const double separator = sub ? std::min(20.0, stripSize) : stripSize;
    if (horizontal) {
        stroke(QLineF(r.left(), r.top(), r.right(), r.top()), false);
        stroke(QLineF(r.left(), r.bottom(), r.right(), r.bottom()), false);
        // On the left strip the separator is anchored at the content-side edge (its bottom or
        // right); on the right strip at its top or left, which also faces the content.
        const double from = left ? r.bottom() - separator : r.top();
        stroke(QLineF(r.left(), from, r.left(), from + separator), sub);
    } else {
        stroke(QLineF(r.left(), r.top(), r.left(), r.bottom()), false);
        stroke(QLineF(r.right(), r.top(), r.right(), r.bottom()), false);
        const double from = left ? r.right() - separator : r.left();
        stroke(QLineF(from, r.top(), from + separator, r.top()), sub);
    }

    // Sub-unit slots use the strip's sub font size and its sub alignment and rotation settings.
    const QString text = GetTimeText(APiece.FValue, APiece.FRow, sub, APiece.FKind);
    const QRectF textRect = r.adjusted(2, 2, -2, -2);
    AGraphics.Font().Assign(look.Font);
    if (sub)
        AGraphics.Font().SetSize(look.SubUnitFontSize());
    bool textDefault = true;
    // A veto on the text skips OnAfterDrawTimeText and OnAfterDrawTime as well.
    if (!RaiseBefore(OnBeforeDrawTimeText, this, AGraphics, textDefault, textRect, APiece.FValue, APiece.FRow, sub,
                     APiece.FKind, text))
        return;
    if (textDefault && !text.isEmpty()) {
        const bool rotate = RotatesText(sub ? look.SubVerticalTextMode() : look.VerticalTextMode());
        AGraphics.DrawText(textRect, text, false, sub ? look.SubHorizontalTextAlign() : look.HorizontalTextAlign(),
                           sub ? look.SubVerticalTextAlign() : look.VerticalTextAlign(), gttNone, rotate ? -90 : 0);
    }
    RaiseAfter(OnAfterDrawTimeText, this, AGraphics, textRect, APiece.FValue, APiece.FRow, sub, APiece.FKind, text);
    RaiseAfter(OnAfterDrawTime, this, AGraphics, r, APiece.FValue, APiece.FRow, APiece.FKind);
}

const TKyrVexGanttTimelineStripLook& TKyrVexCustomGanttTimeline::StripLook(TKyrVexGanttTimelineCacheItemKind AKind) const
{
    // Group and full-day kinds use their own appearances. Every other kind, including the
    // time-line kinds, gets the positions' look, and "top" means one of the three top kinds.
    const bool top = AKind == ikGroupTop || AKind == ikPositionTop || AKind == ikFullDayTop;
    if (AKind == ikGroupTop || AKind == ikGroupBottom)
        return top ? FGroupsAppearance.Top : FGroupsAppearance.Bottom;
    if (AKind == ikFullDayTop || AKind == ikFullDayBottom)
        return top ? FFullDaysAppearance.Top : FFullDaysAppearance.Bottom;
    return top ? FPositionsAppearance.Top : FPositionsAppearance.Bottom;
}

QString TKyrVexCustomGanttTimeline::StripText(const TKyrVexGanttTimelineCacheItem& APiece)
{
    QString text;
    switch (APiece.FKind) {
    case ikFullDayTop:
    case ikFullDayBottom:
        // A full day has no text of its own.
        if (OnGetFullDayText)
            OnGetFullDayText(this, APiece.FFullDay, text);
        break;
    case ikGroupTop:
    case ikGroupBottom: {
        // Groups of the collection carry their text; the day and resource groups of the
        // multi-resource modes are named after their first position.
        const TKyrVexGanttTimelineMode m = GetEffectiveMode();
        const int index = APiece.FGroup;
        // In the multi-resource modes, or for a group index past the collection's end, the text
        // falls back to the group's first position.
        if (m != pmMultiResDay && m != pmMultiDayRes && index < Groups().Count())
            text = Groups()[index]->GetText();
        else
            text = GetPositionText(APiece.FStartPosition);
        if (OnGetGroupText)
            OnGetGroupText(this, index, text);
        break;
    }
    default:
        // Position pieces take GetPositionText, which OnGetPositionText may replace.
        text = GetPositionText(APiece.FPosition);
        if (OnGetPositionText)
            OnGetPositionText(this, APiece.FPosition, text);
    }
    return text;
}

QString TKyrVexCustomGanttTimeline::DrawStripText(TKyrVexGraphics& AGraphics,
                                                  const TKyrVexGanttTimelineCacheItem& APiece, const QString& AText,
                                                  bool ATestAnchor, double X, double Y) const
{
    const TKyrVexGanttTimelineStripLook& look = StripLook(APiece.FKind);
    // Uses the same 2-pixel inset as PaintStripPiece's text rectangle, with the look's alignment
    // and rotation.
    return AGraphics.DrawText(APiece.FDrawRect.adjusted(2, 2, -2, -2), AText, false, look.HorizontalTextAlign(),
                              look.VerticalTextAlign(), gttNone, RotatesText(look.VerticalTextMode()) ? -90 : 0, -1,
                              -1, true, ATestAnchor, static_cast<float>(X), static_cast<float>(Y));
}

void TKyrVexCustomGanttTimeline::PaintStripPiece(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineCacheItem& APiece)
{
    const TKyrVexGanttTimelineCacheItemKind kind = APiece.FKind;
    const bool group = kind == ikGroupTop || kind == ikGroupBottom;
    const bool fullDay = kind == ikFullDayTop || kind == ikFullDayBottom;
    const TKyrVexGanttTimelineStripLook& look = StripLook(kind);
    // One index goes to every event: the group index for groups, the full-day index for full days
    // and the position otherwise. The event sets are chosen the same way.
    const int index = group ? APiece.FGroup : fullDay ? APiece.FFullDay : APiece.FPosition;
    const TStripArgs& before = group ? OnBeforeDrawGroup : fullDay ? OnBeforeDrawFullDay : OnBeforeDrawPosition;
    const TStripAfterArgs& after = group ? OnAfterDrawGroup : fullDay ? OnAfterDrawFullDay : OnAfterDrawPosition;
    const TStripTextArgs& beforeText =
        group ? OnBeforeDrawGroupText : fullDay ? OnBeforeDrawFullDayText : OnBeforeDrawPositionText;
    const TStripTextAfterArgs& afterText =
        group ? OnAfterDrawGroupText : fullDay ? OnAfterDrawFullDayText : OnAfterDrawPositionText;
    const QRectF& r = APiece.FDrawRect;
    AGraphics.Fill().Assign(look.Fill);
    AGraphics.Stroke().Assign(look.Stroke);
    bool defaultDraw = true;
    // A veto skips the strip's text and both after events.
    if (!RaiseBefore(before, this, AGraphics, defaultDraw, r, index, kind))
        return;
    if (defaultDraw)
        AGraphics.DrawRectangle(r);

    // Empty text still raises both text events but draws nothing.
    const QString text = StripText(APiece);
    const QRectF textRect = r.adjusted(2, 2, -2, -2);
    AGraphics.Font().Assign(look.Font);
    bool textDefault = true;
    if (RaiseBefore(beforeText, this, AGraphics, textDefault, textRect, index, kind, text)) {
        if (textDefault && !text.isEmpty())
            DrawStripText(AGraphics, APiece, text);
        RaiseAfter(afterText, this, AGraphics, textRect, index, kind, text);
    }
    RaiseAfter(after, this, AGraphics, r, index, kind);
}

void TKyrVexCustomGanttTimeline::PaintEmptySpaces(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas)
{
    const bool horizontal = IsTimeAxisHorizontal();
    // The corner of a positions-axis strip beside a time-line strip: its time span × the time strip's breadth.
    const auto corner = [horizontal](const QRectF& AStrip, const QRectF& ATimeStrip) {
        // With horizontal time, a strip spanning x 0..500 beside a time strip spanning y 20..60
        // gives the corner x 0..500, y 20..60.
        return horizontal ? QRectF(QPointF(AStrip.left(), ATimeStrip.top()), QPointF(AStrip.right(), ATimeStrip.bottom()))
                          : QRectF(QPointF(ATimeStrip.left(), AStrip.top()), QPointF(ATimeStrip.right(), AStrip.bottom()));
    };
    // The strips' own looks and corner events.
    struct TStrip
    {
        // The appearance's FillEmptySpaces flag. When it is off, the strip's corners stay
        // unpainted and raise no events.
        bool Fills;
        const TKyrVexGanttTimelineStripLook& Top;
        const TKyrVexGanttTimelineStripLook& Bottom;
        const TEmptySpaceArgs& Before;
        const TEmptySpaceAfterArgs& After;
    };
    const TStrip positions{FPositionsAppearance.FillEmptySpaces(), FPositionsAppearance.Top,
                           FPositionsAppearance.Bottom, OnBeforeDrawPositionEmptySpace, OnAfterDrawPositionEmptySpace};
    const TStrip groups{FGroupsAppearance.FillEmptySpaces(), FGroupsAppearance.Top, FGroupsAppearance.Bottom,
                        OnBeforeDrawGroupEmptySpace, OnAfterDrawGroupEmptySpace};
    const TStrip fullDays{FFullDaysAppearance.FillEmptySpaces(), FFullDaysAppearance.Top,
                          FFullDaysAppearance.Bottom, OnBeforeDrawFullDayEmptySpace, OnAfterDrawFullDayEmptySpace};
    const auto paint = [&](const QRectF& AStrip, bool ATop, const TStrip& AKind) {
        if (!AKind.Fills || AStrip.isEmpty())
            return;
        const TKyrVexGanttTimelineStripLook& look = ATop ? AKind.Top : AKind.Bottom;
        for (const bool leftStrip : {true, false}) {
            const QRectF timeStrip = leftStrip ? AAreas.TimeLineLeft : AAreas.TimeLineRight;
            const QRectF rect = corner(AStrip, timeStrip);
            if (rect.isEmpty())
                continue;
            // Top-side strips give the Left corners and bottom-side strips the Right ones; the
            // left time strip gives Top and the right one Bottom. The bottom-side strip beside the
            // left time strip is therefore pecTopRight.
            const TKyrVexGanttTimelineCorner which = ATop ? (leftStrip ? pecTopLeft : pecBottomLeft)
                                                          : (leftStrip ? pecTopRight : pecBottomRight);
            AGraphics.Fill().Assign(look.Fill);
            AGraphics.Stroke().Assign(look.Stroke);
            bool defaultDraw = true;
            // A veto skips only that corner.
            if (!RaiseBefore(AKind.Before, this, AGraphics, defaultDraw, rect, which))
                continue;
            if (defaultDraw)
                AGraphics.DrawRectangle(rect);
            RaiseAfter(AKind.After, this, AGraphics, rect, which);
        }
    };
    // Positions, then groups, then full days, each pairing its strip with the left time strip
    // first and then the right one.
    paint(AAreas.PositionTop, true, positions);
    paint(AAreas.PositionBottom, false, positions);
    paint(AAreas.GroupTop, true, groups);
    paint(AAreas.GroupBottom, false, groups);
    paint(AAreas.FullDayTop, true, fullDays);
    paint(AAreas.FullDayBottom, false, fullDays);
}

void TKyrVexCustomGanttTimeline::PaintFrameLines(TKyrVexGraphics& AGraphics, const TKyrVexGanttTimelineAreas& AAreas)
{
    const bool horizontal = IsTimeAxisHorizontal();
    // One line per strip on its content side, in the strip's stroke.
    const auto line = [&](const QRectF& AStrip, const TKyrVexGraphicsStroke& AStroke, bool AContentAtEnd,
                          bool AStackedAlongTime) {
        // Empty strips and invisible strokes get no line.
        if (AStrip.isEmpty() || !AStroke.IsVisible())
            return;
        AGraphics.Stroke().Assign(AStroke);
        // Strips stacked along the screen's x axis get a vertical line, the others a horizontal one.
        const bool verticalLine = AStackedAlongTime == horizontal;
        if (verticalLine) {
            // AContentAtEnd puts the line on the strip's right or bottom edge, otherwise on its
            // left or top.
            const double x = AContentAtEnd ? AStrip.right() : AStrip.left();
            AGraphics.DrawLine(QPointF(x, AStrip.top()), QPointF(x, AStrip.bottom()));
        } else {
            const double y = AContentAtEnd ? AStrip.bottom() : AStrip.top();
            AGraphics.DrawLine(QPointF(AStrip.left(), y), QPointF(AStrip.right(), y));
        }
    };
    // Time-line strips lie across the time axis and the other strips along it; left and top strips
    // have the content at their end. With horizontal time the left time strip gets a line on its
    // bottom edge, and a top position strip one on its right edge.
    line(AAreas.TimeLineLeft, FTimeLineAppearance.Left.Stroke, true, false);
    line(AAreas.TimeLineRight, FTimeLineAppearance.Right.Stroke, false, false);
    line(AAreas.PositionTop, FPositionsAppearance.Top.Stroke, true, true);
    line(AAreas.PositionBottom, FPositionsAppearance.Bottom.Stroke, false, true);
    line(AAreas.GroupTop, FGroupsAppearance.Top.Stroke, true, true);
    line(AAreas.GroupBottom, FGroupsAppearance.Bottom.Stroke, false, true);
    line(AAreas.FullDayTop, FFullDaysAppearance.Top.Stroke, true, true);
    line(AAreas.FullDayBottom, FFullDaysAppearance.Bottom.Stroke, false, true);
}

void TKyrVexCustomGanttTimeline::PaintNavigationButtons(TKyrVexGraphics& AGraphics,
                                                        const TKyrVexGanttTimelineAreas& AAreas)
{
    for (const bool top : {true, false}) {
        for (const TKyrVexGanttTimelinePositionsNavigationButton button : {pnbPrevious, pnbNext}) {
            // A button with an empty rectangle is skipped along with its events. The look depends
            // on the button's current state.
            const QRectF rect = NavigationButtonRect(AAreas, top, button);
            if (rect.isEmpty())
                continue;
            const TKyrVexGanttTimelinePositionsNavigationButtonState state = NavigationButtonState(top, button);
            const TKyrVexGanttTimelineNavigationButtonLook& look = FPositionsAppearance.NavigationButton(state);
            AGraphics.Fill().Assign(look.Fill);
            AGraphics.Stroke().Assign(look.Stroke);
            bool defaultDraw = true;
            // Top and bottom buttons have separate event pairs; a veto skips that button's drawing
            // and its after event.
            if (!RaiseBefore(top ? OnBeforeDrawTopNavigationButton : OnBeforeDrawBottomNavigationButton, this,
                             AGraphics, defaultDraw, rect, button, state))
                continue;
            if (defaultDraw) {
                AGraphics.DrawRectangle(rect);
                // The chevron belongs to the default drawing, so it is dropped when a handler
                // turns default drawing off.
                PaintNavigationChevron(AGraphics, rect, button);
            }
            RaiseAfter(top ? OnAfterDrawTopNavigationButton : OnAfterDrawBottomNavigationButton, this, AGraphics,
                       rect, button, state);
        }
    }
}

// A chevron pointing towards the strip's end the button sits at, in the button's stroke.
void TKyrVexCustomGanttTimeline::PaintNavigationChevron(TKyrVexGraphics& AGraphics, const QRectF& AButtonRect,
                                                        TKyrVexGanttTimelinePositionsNavigationButton AButton)
{
    const bool horizontal = IsTimeAxisHorizontal();
    const QPointF c = AButtonRect.center();
    // s is a quarter of the shorter side. On a 16 by 20 button, s is 4: for pnbNext the tip lies 2
    // along from the centre and the arms lie at -2 along, 4 to either side.
    const double s = std::min(AButtonRect.width(), AButtonRect.height()) / 4;
    const double tip = AButton == pnbPrevious ? -s / 2 : s / 2;
    // (along the strip, across it) offsets from the centre to screen points.
    const auto at = [&](double AAlong, double AAcross) {
        // The along offset moves y when the time axis is horizontal and x otherwise; the across
        // offset takes the other axis.
        return horizontal ? QPointF(c.x() + AAcross, c.y() + AAlong) : QPointF(c.x() + AAlong, c.y() + AAcross);
    };
    AGraphics.Fill().SetKind(gfkNone); // an open line, not a filled wedge
    AGraphics.DrawPolyline(QPolygonF({at(-tip, -s), at(tip, 0), at(-tip, s)}));
}
