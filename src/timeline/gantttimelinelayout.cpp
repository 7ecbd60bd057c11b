// Layout of the timeline: the areas of the control, slot sharing of
// overlapping items, item rectangles, the visible pieces of every area and the
// hit tests on them. Everything here is incremental or bounded by what is on
// screen: items are reached through their positions' buckets and the layout
// queue, the grid and strips are built for the visible cells only.

#include "timeline/gantttimeline.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Carves the scroll content rectangle into content, time-line, positions, groups and full-day
// areas, and turns items and visible cells into cached pieces with rectangles in content
// coordinates that are shifted by the scroll origin for drawing and hit tests.
// UpdatePositionConflicts writes each item's per-position slot count and slot, marks that position
// dirty and queues the item. BuildItemCache then drains the queue through BuildItemPiece, which
// sizes the piece from those values. UpdateItemDisplay lists the pieces that overlap the content,
// in paint order, and XYToCacheItem searches that list. UpdateAfterScroll runs these steps in that
// order, and UpdateAreaCaches rebuilds grid and strip pieces only when AreaCacheKey changes. Dates
// are counted in days, so one millisecond is 1/86,400,000 of a day.
constexpr double Day = 1.0;
// Used as a tolerance: date lookups are shifted by half a millisecond, and items overlapping by
// one millisecond or less do not chain.
constexpr double Millisecond = Day / 86'400'000.0;

// True when two rectangles share area; unlike QRectF::intersects this keeps
// degenerate rectangles of width or height 0 on their line.
bool StrictlyOverlaps(const QRectF& A, const QRectF& B)
{
    // Example: A spanning x 0..10 and B spanning x 10..20 only touch, so they give false; a
    // zero-width rectangle at x 5 gives true against A when their heights overlap.
    return A.left() < B.right() && A.right() > B.left() && A.top() < B.bottom() && A.bottom() > B.top();
}

bool ContainsHalfOpen(const QRectF& ARect, double X, double Y)
{
    // Half-open, so a point on a shared right or bottom edge belongs only to the piece that starts
    // there.
    return X >= ARect.left() && X < ARect.right() && Y >= ARect.top() && Y < ARect.bottom();
}

} // namespace

// ---- areas ------------------------------------------------------------------

TKyrVexGanttTimelineAreas TKyrVexCustomGanttTimeline::GetAreas() const
{
    // Every area is cut from this rectangle; areas never reach outside it along the positions
    // axis.
    const QRectF r = GetScrollContentRect();
    // Without positions, the positions and groups strips get no room, and FullDayStripSize gives 0
    // as well.
    const bool hasPositions = ColumnCount() > 0;
    // A strip that is switched off takes no room, and a negative configured size counts as 0.
    const auto strip = [](bool AOn, double ASize) { return AOn ? std::max(0.0, ASize) : 0.0; };
    const double timeLead = strip(FTimeLineAppearance.Layouts() & ptlLeft, FTimeLineAppearance.LeftSize());
    const double timeTrail = strip(FTimeLineAppearance.Layouts() & ptlRight, FTimeLineAppearance.RightSize());
    const double posLead = strip(hasPositions && (FPositionsAppearance.Layouts() & pplTop), FPositionsAppearance.TopSize());
    const double posTrail =
        strip(hasPositions && (FPositionsAppearance.Layouts() & pplBottom), FPositionsAppearance.BottomSize());
    const bool hasGroups = hasPositions && !FDisplayGroups.empty();
    const double groupLead = strip(hasGroups && (FGroupsAppearance.Layouts() & pglTop), FGroupsAppearance.TopSize());
    const double groupTrail =
        strip(hasGroups && (FGroupsAppearance.Layouts() & pglBottom), FGroupsAppearance.BottomSize());
    const double fullDayLead = std::max(0.0, FullDayStripSize(true));
    const double fullDayTrail = std::max(0.0, FullDayStripSize(false));

    // Work in (time, positions) coordinates and turn them to screen axes at the end. The
    // time-line strips run along the time axis and take room across it; the positions and
    // groups strips run along the positions axis and take room along time.
    const double t0 = IsTimeAxisHorizontal() ? r.left() : r.top();
    const double t1 = IsTimeAxisHorizontal() ? r.right() : r.bottom();
    const double p0 = IsTimeAxisHorizontal() ? r.top() : r.left();
    const double p1 = IsTimeAxisHorizontal() ? r.bottom() : r.right();
    // Leading strips stack from t0 in the order positions, groups, full day. Example: t0 0,
    // posLead 30, groupLead 20, fullDayLead 0 gives a content start of 50.
    const double ct0 = t0 + posLead + groupLead + fullDayLead;
    // When the strips are deeper than the rectangle, the content collapses to zero length instead
    // of inverting.
    const double ct1 = std::max(ct0, t1 - posTrail - groupTrail - fullDayTrail);
    const double cp0 = p0 + timeLead;
    const double cp1 = std::max(cp0, p1 - timeTrail);

    TKyrVexGanttTimelineAreas a;
    a.Content = TimePositionRect(ct0, ct1, cp0, cp1);
    // The clip ends where the rows end after scrolling. Example: ct0 50, total row height 400,
    // scroll 100 gives 350, which is then kept inside ct0..ct1.
    const double clipT1 = std::clamp(ct0 + GetTotalRowHeight() - GetTimeScrollPosition(), ct0, ct1);
    const double clipP1 = std::clamp(cp0 + GetTotalColumnWidth() - GetPositionsScrollPosition(), cp0, cp1);
    a.ContentClip = TimePositionRect(ct0, clipT1, cp0, clipP1);
    // The time-line strips share the content's time range, so the corners where they meet the
    // positions strips belong to no area.
    a.TimeLineLeft = TimePositionRect(ct0, ct1, p0, cp0);
    a.TimeLineRight = TimePositionRect(ct0, ct1, cp1, p1);
    // Trailing strips mirror the leading ones outward from ct1, so the positions strips are
    // outermost on both ends.
    a.PositionTop = TimePositionRect(t0, t0 + posLead, cp0, cp1);
    a.GroupTop = TimePositionRect(t0 + posLead, t0 + posLead + groupLead, cp0, cp1);
    a.FullDayTop = TimePositionRect(t0 + posLead + groupLead, ct0, cp0, cp1);
    a.FullDayBottom = TimePositionRect(ct1, ct1 + fullDayTrail, cp0, cp1);
    a.GroupBottom = TimePositionRect(ct1 + fullDayTrail, ct1 + fullDayTrail + groupTrail, cp0, cp1);
    a.PositionBottom = TimePositionRect(ct1 + fullDayTrail + groupTrail, t1, cp0, cp1);
    return a;
}

// Gives 0 when the strip's layout flag is off, when there are no positions or when the strip is
// auto-sized; otherwise it gives the configured size, which callers clamp at 0.
double TKyrVexCustomGanttTimeline::FullDayStripSize(bool ATop) const
{
    // There is one display full day per position while a full-day strip is laid out.
    const TKyrVexGanttTimelineFullDaysAppearance& a = FFullDaysAppearance;
    if (!(a.Layouts() & (ATop ? pfdlTop : pfdlBottom)) || ColumnCount() == 0)
        return 0;
    // An auto-sized strip is as deep as its stacked full-day items, and no mode of this
    // release has a full-day area to hold any.
    if (a.AutoSize())
        return 0;
    return ATop ? a.TopSize() : a.BottomSize();
}

QRectF TKyrVexCustomGanttTimeline::TimePositionRect(double ATime0, double ATime1, double APos0, double APos1) const
{
    // QRectF is built from two corners, so the time values go on x when time runs horizontally and
    // on y otherwise.
    return IsTimeAxisHorizontal() ? QRectF(QPointF(ATime0, APos0), QPointF(ATime1, APos1))
                                  : QRectF(QPointF(APos0, ATime0), QPointF(APos1, ATime1));
}

QRectF TKyrVexCustomGanttTimeline::NavigationButtonRect(const TKyrVexGanttTimelineAreas& AAreas, bool ATop,
                                                        TKyrVexGanttTimelinePositionsNavigationButton AButton) const
{
    const QRectF& strip = ATop ? AAreas.PositionTop : AAreas.PositionBottom;
    // Index 0 holds the top strip's button flags and index 1 the bottom strip's; without the flag
    // or the strip, the result is an empty rectangle.
    if (strip.isEmpty() || !(FNavigationButtons[ATop ? 0 : 1] & AButton))
        return {};
    // The strip runs along the positions axis; the buttons sit at its two ends, centred across it.
    const bool horizontal = IsTimeAxisHorizontal();
    const double across0 = horizontal ? strip.left() : strip.top();
    const double across1 = horizontal ? strip.right() : strip.bottom();
    const double along0 = horizontal ? strip.top() : strip.left();
    const double along1 = horizontal ? strip.bottom() : strip.right();
    // At most half the strip's length, so the previous and next buttons never overlap. Example:
    // length 100 and width 80 give 50, with buttons at 0..50 and 50..100.
    const double width = std::clamp(ATop ? FPositionsAppearance.TopNavigationButtonWidth()
                                         : FPositionsAppearance.BottomNavigationButtonWidth(),
                                    0.0, (along1 - along0) / 2);
    // At most the strip's depth, then centred across it. Example: depth 30 and height 20 give a
    // top 5 below the strip's start.
    const double height = std::clamp(ATop ? FPositionsAppearance.TopNavigationButtonHeight()
                                          : FPositionsAppearance.BottomNavigationButtonHeight(),
                                     0.0, across1 - across0);
    // The previous button sits at the start of the positions axis and every other value sits at
    // its end.
    const double start = AButton == pnbPrevious ? along0 : along1 - width;
    const double top = across0 + (across1 - across0 - height) / 2;
    // The time arguments come first, so the centred depth goes to the time axis and the button's
    // width runs along the positions.
    return TimePositionRect(top, top + height, start, start + width);
}

QRectF TKyrVexCustomGanttTimeline::GetContentRect() const
{
    // Runs the whole area computation on every call.
    return GetAreas().Content;
}

// ---- conflicts --------------------------------------------------------------

void TKyrVexCustomGanttTimeline::UpdatePositionConflicts(TKyrVexGanttTimelineConflict& AConflict)
{
    // Splits the position's items into chains of transitive overlaps, bounds each item's slot
    // count by the size of its chain, hands out slots greedily in list order, and finally gives
    // every chain member the largest count in its chain. Background, full-day and invalid items
    // are not passed to assign, so their stored count and slot stay as they are.
    const int p = AConflict.FPosition;
    struct TEntry
    {
        TKyrVexGanttTimelineItem* Item;
        TDateTime Start;    // clipped to the position
        TDateTime End;
        TDateTime ExtStart; // the span of the chain of overlaps the item belongs to
        TDateTime ExtEnd;
        // An item always counts itself.
        int Count = 1;
        int Slot = 0;
    };
    std::vector<TEntry> entries;
    for (TKyrVexGanttTimelineItem* item : AConflict.FItems) {
        if (item->Background || IsFullDayItem(item) || !IsValidItem(item))
            continue;
        const TDateTime s = ClipDateTimeToPosition(false, p, item->StartTime());
        const TDateTime e = ClipDateTimeToPosition(true, p, item->EndTime());
        // The chain span starts as the item's own span until the chain sweep replaces it.
        entries.push_back({item, s, e, s, e});
    }
    // Does nothing for an item that is not on this position. Missing list entries are filled with
    // count 1 and slot 0, and an unchanged pair returns early, so a repeated run does not queue
    // the item again.
    const auto assign = [&](TKyrVexGanttTimelineItem* item, int count, int slot) {
        const auto at = std::find(item->FPositionsList.begin(), item->FPositionsList.end(), p);
        if (at == item->FPositionsList.end())
            return;
        const size_t index = static_cast<size_t>(at - item->FPositionsList.begin());
        item->FConflictsList.resize(item->FPositionsList.size(), 1);
        item->FConflictsPosList.resize(item->FPositionsList.size(), 0);
        if (item->FConflictsList[index] == count && item->FConflictsPosList[index] == slot)
            return;
        item->FConflictsList[index] = count;
        item->FConflictsPosList[index] = slot;
        // Only this position's piece changes shape.
        if (std::find(item->FDirtyList.begin(), item->FDirtyList.end(), p) == item->FDirtyList.end())
            item->FDirtyList.push_back(p);
        QueueItemLayout(item);
    };
    // A lone item (every row of a Gantt chart) has the position to itself: the sweep below
    // would give it one slot, the first.
    if (entries.size() == 1) {
        assign(entries.front().Item, 1, 0);
        return;
    }

    // Sorted distinct moments at which items start or end on this position.
    std::vector<TDateTime> dates;
    dates.reserve(entries.size() * 2);
    for (const TEntry& entry : entries) {
        dates.push_back(entry.Start);
        dates.push_back(entry.End);
    }
    std::sort(dates.begin(), dates.end());
    // Only exact duplicates go; moments less than a millisecond apart stay separate entries.
    dates.erase(std::unique(dates.begin(), dates.end()), dates.end());
    const auto firstDate = [&](TDateTime t) {
        // Searching from t minus half a millisecond lets a stored moment a hair below t count as
        // t. Example: with t 10.0, a stored 10.0 minus 1e-9 is found.
        return static_cast<size_t>(std::lower_bound(dates.begin(), dates.end(), t - Millisecond / 2) - dates.begin());
    };

    // Overlaps chain transitively: a sweep over the starts gives the chains' spans.
    std::vector<size_t> order(entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return entries[a].Start < entries[b].Start; });
    std::vector<int> chainOf(entries.size(), 0);
    std::vector<std::pair<TDateTime, TDateTime>> chains;
    for (const size_t i : order) {
        const TEntry& entry = entries[i];
        // An item joins the last chain only when it overlaps it by more than a millisecond.
        // Example: with chain 1..3, an item at 3..5 gives 0 and starts a new chain, while an item
        // at 2..4 gives 1 and stretches the chain to 1..4.
        if (!chains.empty() && std::min(chains.back().second, entry.End) - entry.Start > Millisecond)
            chains.back().second = std::max(chains.back().second, entry.End);
        else
            chains.emplace_back(entry.Start, entry.End);
        chainOf[i] = static_cast<int>(chains.size()) - 1;
    }
    for (size_t i = 0; i < entries.size(); ++i)
        std::tie(entries[i].ExtStart, entries[i].ExtEnd) = chains[static_cast<size_t>(chainOf[i])];

    // How many chain spans cover each moment; an item's count is the largest over its own span.
    std::vector<int> coverCount(dates.size(), 0);
    for (const TEntry& entry : entries)
        for (size_t d = firstDate(entry.ExtStart); d < dates.size() && dates[d] < entry.ExtEnd - Millisecond / 2; ++d)
            ++coverCount[d];
    // An item's count is therefore the size of its chain, which bounds the slots any member can
    // need.
    for (TEntry& entry : entries) {
        for (size_t d = firstDate(entry.Start); d < dates.size() && dates[d] < entry.End - Millisecond / 2; ++d)
            entry.Count = std::max(entry.Count, coverCount[d]);
    }

    // Slots in list order: the lowest slot free at every moment of the item's span.
    std::vector<std::vector<char>> occupied(dates.size());
    for (size_t d = 0; d < dates.size(); ++d)
        occupied[d].assign(static_cast<size_t>(coverCount[d]), 0);
    std::vector<int> maxSlot(dates.size(), 0);
    for (TEntry& entry : entries) {
        const size_t from = firstDate(entry.Start);
        size_t to = from;
        // The range from..to holds the moments the item covers, up to but not including its end.
        while (to < dates.size() && dates[to] < entry.End - Millisecond / 2)
            ++to;
        const auto isFree = [&](int z) {
            for (size_t d = from; d < to; ++d)
                if (z < static_cast<int>(occupied[d].size()) && occupied[d][static_cast<size_t>(z)])
                    return false;
            return true;
        };
        int slot = -1;
        // Example: A 0..2 takes slot 0 and B 1..3 takes slot 1, since slot 0 is taken at 1. C
        // 2.5..4 covers only the moments 2.5 and 3, where slot 0 is free, so it takes slot 0.
        for (int z = 0; z < entry.Count && slot < 0; ++z)
            if (isFree(z))
                slot = z;
        if (slot < 0) {
            // When no slot below the count is free, the item keeps its earlier slot for this
            // position and occupies nothing.
            slot = entry.Item->ConflictsPosForPosition(p);
        } else {
            for (size_t d = from; d < to; ++d) {
                if (slot < static_cast<int>(occupied[d].size()))
                    occupied[d][static_cast<size_t>(slot)] = 1;
                maxSlot[d] = std::max(maxSlot[d], slot);
            }
        }
        entry.Slot = slot;
        int m = 0;
        for (size_t d = from; d < to; ++d)
            m = std::max(m, maxSlot[d]);
        // The count shrinks to the highest slot seen over the item's span plus one, and is never
        // below 2 unless it already was. Example: after A takes slot 0, m is 0, so its count
        // becomes min(3, 2), which is 2.
        entry.Count = std::min(entry.Count, std::max(1, m) + 1);
    }
    // A chain shares one slot count: the largest of its members.
    std::vector<int> chainCount(chains.size(), 1);
    // Items processed earlier can hold smaller counts than later ones, so the chain's largest
    // count is spread to all of them.
    for (size_t i = 0; i < entries.size(); ++i)
        chainCount[static_cast<size_t>(chainOf[i])] = std::max(chainCount[static_cast<size_t>(chainOf[i])], entries[i].Count);

    // In the A, B, C example, every item gets count 2, and the slots are 0, 1 and 0.
    for (size_t i = 0; i < entries.size(); ++i)
        assign(entries[i].Item, chainCount[static_cast<size_t>(chainOf[i])], entries[i].Slot);
}

// ---- item pieces ------------------------------------------------------------

void TKyrVexCustomGanttTimeline::QueueItemLayout(TKyrVexGanttTimelineItem* AItem)
{
    // The flag keeps an item in the queue at most once; an item with no collection is never
    // queued.
    if (AItem->FLayoutQueued || AItem->Collection() == nullptr)
        return;
    AItem->FLayoutQueued = true;
    FLayoutQueue.push_back(AItem);
}

void TKyrVexCustomGanttTimeline::UpdateItemsCache()
{
    // Pieces are built first so the display list can include them.
    BuildItemCache();
    UpdateItemDisplay();
}

void TKyrVexCustomGanttTimeline::BuildItemCache()
{
    // While updating, the queue is kept as it is for a later build.
    if (UpdateCount() > 0 || IsDestroying())
        return;
    // Without positions, every cached piece is cleared and the whole queue is released.
    if (ColumnCount() == 0) {
        ClearItemCache();
        for (TKyrVexGanttTimelineItem* item : FLayoutQueue)
            item->FLayoutQueued = false;
        FLayoutQueue.clear();
        return;
    }
    // Collection order keeps the paint order of a full build.
    std::sort(FLayoutQueue.begin(), FLayoutQueue.end(),
              [](const auto* a, const auto* b) { return a->Index() < b->Index(); });
    const bool delayed = ItemCachingMode() == picmDelayedCaching;
    const QRectF content = GetContentRect();
    std::vector<TKyrVexGanttTimelineItem*> waiting;
    for (TKyrVexGanttTimelineItem* item : FLayoutQueue) {
        // Positions in the cleanup list lose their pieces before any rebuild.
        for (const int p : item->FCleanupList)
            RemoveItemCache(item, p);
        item->FCleanupList.clear();
        // An invalid or full-day item has its pieces removed and its dirty list cleared, so
        // nothing is rebuilt for it.
        if (!IsValidItem(item) || IsFullDayItem(item)) {
            RemoveItemCache(item, -1);
            item->FDirtyList.clear();
        }
        // From the last dirty position to the first; a position stays dirty only while
        // delayed caching waits for it to scroll into view.
        std::vector<int> stillDirty;
        // The index i goes to BuildItemPiece and on to OnCustomizeItemRect. Inserting at the front
        // keeps the positions still waiting in their original order.
        for (int i = static_cast<int>(item->FDirtyList.size()) - 1; i >= 0; --i) {
            const int p = item->FDirtyList[static_cast<size_t>(i)];
            // Positions outside the current range are dropped rather than kept dirty.
            if (p < 0 || p >= ColumnCount())
                continue;
            // Without delayed caching, the viewport is a null rectangle, so every piece is built.
            if (!BuildItemPiece(item, p, i, delayed ? content : QRectF()))
                stillDirty.insert(stillDirty.begin(), p);
        }
        item->FDirtyList.swap(stillDirty);
        // Only items with positions still waiting stay queued and flagged.
        item->FLayoutQueued = !item->FDirtyList.empty();
        if (item->FLayoutQueued)
            waiting.push_back(item);
    }
    FLayoutQueue.swap(waiting);
}

// Returns false only when delayed caching finds the piece off screen; a zero-size piece is removed
// and still counts as done.
bool TKyrVexCustomGanttTimeline::BuildItemPiece(TKyrVexGanttTimelineItem* AItem, int APosition, int ADirtyIndex,
                                                const QRectF& AViewport)
{
    // Breadth: the item's slot of the position.
    const double b0 = ColumnStart(APosition);
    const double s = Columns().Size(APosition);
    const int n = AItem->ConflictsForPosition(APosition);
    double w = s;
    double b = b0;
    if (n > 0) {
        w = s / n;
        b = b0 + w * AItem->ConflictsPosForPosition(APosition);
    }
    // Time: the item's span clipped to the position.
    const TDateTime t0 = ClipDateTimeToPosition(false, APosition, AItem->StartTime());
    const TDateTime t1 = ClipDateTimeToPosition(true, APosition, AItem->EndTime());
    // In multi-month mode, an item shorter than a day has its end mapped with the same flag value
    // as its start.
    const bool endAsEnd = !(GetEffectiveMode() == pmMultiMonth && AItem->EndTime() - AItem->StartTime() < Day);
    const double vs = DateTimeToValue(t0, false, true);
    const double ve = DateTimeToValue(t1, endAsEnd, true);

    // The length is rounded from the unrounded difference. Example: 10.4 to 30.4 gives a position
    // of 10 and a length of 20.
    double timePos = std::nearbyint(vs);
    double timeLength = std::nearbyint(ve - vs);
    // A background item fills the whole position, ignoring its slot and the gap.
    double across = AItem->Background ? std::floor(b0) : std::floor(b);
    // Example: a slot 30 wide with a gap of 4 gives a bar 26 wide; the bar is never narrower than
    // 1.
    double breadth = AItem->Background ? s : std::max(1.0, std::nearbyint(w - FItemsAppearance.Gap()));
    // Margins are given for the vertical orientation and keep their meaning in the other.
    const TKyrVexGanttTimelineMargins& margins = AItem->Margins();
    // Top and Bottom always act along the time axis, and Left and Right across it.
    timePos += margins.Top;
    timeLength -= margins.Top + margins.Bottom;
    across += margins.Left;
    breadth -= margins.Left + margins.Right;

    const bool horizontal = IsTimeAxisHorizontal();
    double x = horizontal ? timePos : across;
    double y = horizontal ? across : timePos;
    double width = horizontal ? timeLength : breadth;
    double height = horizontal ? breadth : timeLength;
    // The handler can move or resize the rectangle before the checks below.
    if (OnCustomizeItemRect)
        OnCustomizeItemRect(this, AItem, ADirtyIndex, x, y, width, height);
    if (width <= 0 || height <= 0) {
        RemoveItemCache(AItem, APosition);
        return true;
    }
    if (!AViewport.isNull()) {
        // The rectangle is in content coordinates, so it is shifted to screen coordinates before
        // it is tested against the viewport.
        const QRectF onScreen = QRectF(x, y, width, height).translated(ScrollOrigin(AViewport));
        if (!StrictlyOverlaps(onScreen, AViewport)) {
            RemoveItemCache(AItem, APosition);
            return false;
        }
    }
    // The old piece for this position goes before the new one is adopted.
    RemoveItemCache(AItem, APosition);

    // Inset at the start edges, and at an end edge that meets the grid's end, so the grid
    // lines stay visible; a bar keeps at least one pixel on each axis.
    const double extentX = horizontal ? GetTotalRowHeight() : GetTotalColumnWidth();
    const double extentY = horizontal ? GetTotalColumnWidth() : GetTotalRowHeight();
    // Example: start 0 and length 50 give start 1 and length 49 with an extent of 100, or length
    // 48 with an extent of 50. The length never drops below 1.
    const auto inset = [](double& AStart, double& ALength, double AExtent) {
        const bool endsAtExtent = std::abs(AStart + ALength - AExtent) < 1e-9;
        AStart += 1;
        ALength -= endsAtExtent ? 2 : 1;
        ALength = std::max(1.0, ALength);
    };
    inset(x, width, extentX);
    inset(y, height, extentY);

    const auto at = std::find(AItem->FPositionsList.begin(), AItem->FPositionsList.end(), APosition);
    // When the position is not in the list, the index equals the list's size.
    const int index = static_cast<int>(at - AItem->FPositionsList.begin());
    auto piece = TKyrVexGanttTimelineCacheItem::CreateItem(QRectF(x, y, width, height), APosition, AItem, index);
    // The item is painted once into an image sized to the rectangle rounded up, at least 1 by 1,
    // with the rectangle's origin at 0,0.
    if (ItemCachingMode() != picmNoCaching) {
        auto picture = std::make_unique<QImage>(std::max(1, int(std::ceil(width))), std::max(1, int(std::ceil(height))),
                                                QImage::Format_ARGB32_Premultiplied);
        picture->fill(Qt::transparent);
        QPainter painter(picture.get());
        TKyrVexGraphics g(painter);
        TKyrVexGanttTimelineCacheItem local;
        local.FKind = ikItem;
        local.FItem = AItem;
        local.FPosition = APosition;
        local.FDrawRect = QRectF(0, 0, width, height);
        PaintItem(g, local);
        piece->FBitmap = std::move(picture);
    }
    AdoptItemPiece(std::move(piece), AItem, AItem->Background);
    return true;
}

QPointF TKyrVexCustomGanttTimeline::ScrollOrigin(const QRectF& AContent) const
{
    // Adding the origin to a content coordinate gives a screen coordinate. Example: horizontal,
    // content left 100 and time scroll 250 give an x origin of -150, so a piece at 300 draws at
    // 150.
    const double time = GetTimeScrollPosition();
    const double positions = GetPositionsScrollPosition();
    return IsTimeAxisHorizontal() ? QPointF(AContent.left() - time, AContent.top() - positions)
                                  : QPointF(AContent.left() - positions, AContent.top() - time);
}

QRectF TKyrVexCustomGanttTimeline::ItemPieceDrawRect(const TKyrVexGanttTimelineCacheItem* APiece) const
{
    // Uses the current scroll rather than the stored FDrawRect; a null piece gives an empty
    // rectangle.
    return APiece ? APiece->FRect.translated(ScrollOrigin(GetContentRect())) : QRectF();
}

void TKyrVexCustomGanttTimeline::UpdateItemDisplay()
{
    // Leaves the previous list in place while updating.
    if (UpdateCount() > 0)
        return;
    FItemDisplay.clear();
    // A negative StartCol means no position is visible, so the list stays empty.
    if (StartCol() < 0 || ColumnCount() == 0)
        return;
    const QRectF content = GetContentRect();
    const QPointF origin = ScrollOrigin(content);
    // Only the visible positions' buckets are visited; each item has at most one piece there.
    for (int p = StartCol(); p <= StopCol(); ++p) {
        for (TKyrVexGanttTimelineItem* item : ItemsAtPosition(p)) {
            for (TKyrVexGanttTimelineCacheItem* piece : item->FCacheList) {
                if (piece->FPosition != p)
                    continue;
                // Every piece on a visible position gets its draw rectangle refreshed, even when
                // it is not listed.
                piece->FDrawRect = piece->FRect.translated(origin);
                if (StrictlyOverlaps(piece->FDrawRect, content))
                    FItemDisplay.push_back(piece);
            }
        }
    }
    // Sorting by FSequence gives paint order, which the hit test walks backwards.
    std::sort(FItemDisplay.begin(), FItemDisplay.end(),
              [](const auto* a, const auto* b) { return a->FSequence < b->FSequence; });
}

// ---- grid and strips ----------------------------------------------------------

void TKyrVexCustomGanttTimeline::FillAreaList(TKyrVexGanttTimelineAreaList& AList, const QRectF& AArea,
                                              QPointF AOrigin, bool AScrollTime, bool AScrollPositions)
{
    // Each strip scrolls only along the axes it is asked to, so a strip stays fixed across the
    // other one.
    const bool horizontal = IsTimeAxisHorizontal();
    const double time = AScrollTime ? GetTimeScrollPosition() : 0;
    const double positions = AScrollPositions ? GetPositionsScrollPosition() : 0;
    const QPointF shift = horizontal ? QPointF(-time, -positions) : QPointF(-positions, -time);
    AList.Display.clear();
    for (TKyrVexGanttTimelineCacheItem& piece : AList.Cache) {
        // Display holds pointers into Cache, so Cache has to be complete before this call.
        piece.FDrawRect = piece.FRect.translated(AOrigin + shift);
        if (StrictlyOverlaps(piece.FDrawRect, AArea))
            AList.Display.push_back(&piece);
    }
}

void TKyrVexCustomGanttTimeline::UpdateAreaCaches()
{
    if (UpdateCount() > 0 || IsDestroying())
        return;
    const TKyrVexGanttTimelineAreas areas = GetAreas();
    // An item change keeps the visible range and period: its pieces stay as they are.
    std::vector<double> key = AreaCacheKey(areas);
    if (!key.empty() && key == FAreaCacheKey)
        return;
    FAreaCacheKey = std::move(key);
    for (TKyrVexGanttTimelineAreaList* list : {&FGrid, &FTimeLineLeft, &FTimeLineRight, &FPositionTop, &FPositionBottom,
                                               &FGroupTop, &FGroupBottom, &FFullDayTop, &FFullDayBottom}) {
        list->Cache.clear();
        list->Display.clear();
    }
    // The new key is already stored, so an unchanged state with nothing visible returns at the key
    // check next time.
    if (StartCol() < 0 || StartRow() < 0 || ColumnCount() == 0 || RowCount() == 0)
        return;
    const bool horizontal = IsTimeAxisHorizontal();
    // Sizes across the time axis of a strip rectangle, and along it.
    const auto across = [horizontal](const QRectF& r) { return horizontal ? r.height() : r.width(); };
    const auto along = [horizontal](const QRectF& r) { return horizontal ? r.width() : r.height(); };

    // The grid: visible cells only, position by position. Edges and, where the date of a slot
    // does not depend on the position, its date-times are worked out once per row.
    const int rows = StopRow() - StartRow() + 1;
    std::vector<double> rowStart(static_cast<size_t>(rows));
    std::vector<double> rowEnd(static_cast<size_t>(rows));
    for (int r = StartRow(); r <= StopRow(); ++r) {
        rowStart[static_cast<size_t>(r - StartRow())] = RowStart(r);
        rowEnd[static_cast<size_t>(r - StartRow())] = Rows().End(r);
    }
    const TKyrVexGanttTimelineMode mode = GetEffectiveMode();
    // In these modes a cell's dates depend on its position. Otherwise they come from StartCol and
    // are reused for every column.
    const bool datesPerPosition = IsMultiDayMode(mode) || mode == pmMultiMonth;
    std::vector<std::pair<TDateTime, TDateTime>> rowDates;
    if (!datesPerPosition)
        for (int r = StartRow(); r <= StopRow(); ++r)
            rowDates.emplace_back(CellToStartDateTime({StartCol(), r}), CellToEndDateTime({StartCol(), r}));
    // Example: 5 visible columns and 20 visible rows reserve room for 100 cells.
    FGrid.Cache.reserve(static_cast<size_t>((StopCol() - StartCol() + 1) * rows));
    for (int c = StartCol(); c <= StopCol(); ++c) {
        const double colStart = ColumnStart(c);
        const double colEnd = Columns().End(c);
        for (int r = StartRow(); r <= StopRow(); ++r) {
            const auto i = static_cast<size_t>(r - StartRow());
            TKyrVexGanttTimelineCacheItem cell;
            cell.FKind = ikCell;
            cell.FRect = TimePositionRect(rowStart[i], rowEnd[i], colStart, colEnd);
            cell.FCol = c;
            cell.FRow = r;
            cell.FPosition = c;
            if (datesPerPosition) {
                cell.FStartTime = CellToStartDateTime({c, r});
                cell.FEndTime = CellToEndDateTime({c, r});
            } else {
                std::tie(cell.FStartTime, cell.FEndTime) = rowDates[i];
            }
            FGrid.Cache.push_back(std::move(cell));
        }
    }
    FillAreaList(FGrid, areas.Content, areas.Content.topLeft(), true, true);

    // Time-line strips: one piece per visible slot, one pixel longer across so borders meet.
    const auto buildTimeLine = [&](TKyrVexGanttTimelineAreaList& AList, const QRectF& AStrip,
                                   TKyrVexGanttTimelineCacheItemKind AKind) {
        if (across(AStrip) <= 0)
            return;
        for (int r = StartRow(); r <= StopRow(); ++r) {
            TKyrVexGanttTimelineCacheItem slot;
            slot.FKind = AKind;
            // Example: a strip 60 deep gives pieces 61 deep.
            slot.FRect = TimePositionRect(RowStart(r), Rows().End(r), 0, across(AStrip) + 1);
            slot.FRow = r;
            slot.FValue = RowHeaderValue(r);
            AList.Cache.push_back(std::move(slot));
        }
        QPointF origin = AStrip.topLeft();
        // The right strip's pieces start one pixel early, toward the content.
        if (AKind == ikTimeLineRight)
            origin -= horizontal ? QPointF(0, 1) : QPointF(1, 0);
        FillAreaList(AList, AStrip, origin, true, false);
    };
    buildTimeLine(FTimeLineLeft, areas.TimeLineLeft, ikTimeLineLeft);
    buildTimeLine(FTimeLineRight, areas.TimeLineRight, ikTimeLineRight);

    // Positions, groups and full-day strips: one piece per visible position, group or full day.
    const auto buildStrip = [&](TKyrVexGanttTimelineAreaList& AList, const QRectF& AStrip,
                                TKyrVexGanttTimelineCacheItemKind AKind, bool AGroups) {
        if (along(AStrip) <= 0)
            return;
        const double size = along(AStrip);
        if (AGroups) {
            for (int g = 0; g < static_cast<int>(FDisplayGroups.size()); ++g) {
                const TKyrVexGanttTimelineDisplayGroup& group = FDisplayGroups[static_cast<size_t>(g)];
                // Only groups that reach a visible position get a piece. The piece keeps its index
                // into FDisplayGroups and can extend past the visible positions.
                if (group.EndPosition < StartCol() || group.StartPosition > StopCol())
                    continue;
                TKyrVexGanttTimelineCacheItem piece;
                piece.FKind = AKind;
                piece.FRect = TimePositionRect(0, size, ColumnStart(group.StartPosition), Columns().End(group.EndPosition));
                piece.FGroup = g;
                piece.FStartPosition = group.StartPosition;
                piece.FEndPosition = group.EndPosition;
                AList.Cache.push_back(std::move(piece));
            }
        } else {
            // A display full day spans one position, so it is numbered as its position.
            const bool fullDay = AKind == ikFullDayTop || AKind == ikFullDayBottom;
            for (int c = StartCol(); c <= StopCol(); ++c) {
                TKyrVexGanttTimelineCacheItem piece;
                piece.FKind = AKind;
                piece.FRect = TimePositionRect(0, size, ColumnStart(c), Columns().End(c));
                piece.FPosition = piece.FStartPosition = piece.FEndPosition = c;
                if (fullDay)
                    piece.FFullDay = c;
                AList.Cache.push_back(std::move(piece));
            }
        }
        QPointF origin = AStrip.topLeft();
        if (AKind == ikPositionBottom || AKind == ikGroupBottom || AKind == ikFullDayBottom)
            origin -= horizontal ? QPointF(1, 0) : QPointF(0, 1);
        FillAreaList(AList, AStrip, origin, false, true);
    };
    buildStrip(FPositionTop, areas.PositionTop, ikPositionTop, false);
    buildStrip(FPositionBottom, areas.PositionBottom, ikPositionBottom, false);
    buildStrip(FGroupTop, areas.GroupTop, ikGroupTop, true);
    buildStrip(FGroupBottom, areas.GroupBottom, ikGroupBottom, true);
    buildStrip(FFullDayTop, areas.FullDayTop, ikFullDayTop, false);
    buildStrip(FFullDayBottom, areas.FullDayBottom, ikFullDayBottom, false);
}

// Collects every value the grid and strips are built from: area rectangles, mode, orientation,
// visible range, counts, scroll offsets, display period, visible edges, row values and dates, and
// visible groups. UpdateAreaCaches rebuilds whenever any of them differs.
std::vector<double> TKyrVexCustomGanttTimeline::AreaCacheKey(const TKyrVexGanttTimelineAreas& AAreas) const
{
    const TKyrVexGanttTimelineMode mode = GetEffectiveMode();
    if (IsMultiDayMode(mode) || mode == pmMultiMonth)
        return {};
    std::vector<double> key;
    for (const QRectF& r : {AAreas.Content, AAreas.ContentClip, AAreas.TimeLineLeft, AAreas.TimeLineRight,
                            AAreas.PositionTop, AAreas.PositionBottom, AAreas.GroupTop, AAreas.GroupBottom,
                            AAreas.FullDayTop, AAreas.FullDayBottom})
        key.insert(key.end(), {r.left(), r.top(), r.width(), r.height()});
    key.insert(key.end(), {double(mode), double(IsTimeAxisHorizontal()), double(StartCol()), double(StopCol()),
                           double(StartRow()), double(StopRow()), double(ColumnCount()), double(RowCount()),
                           GetTimeScrollPosition(), GetPositionsScrollPosition(), FDisplayStartTime,
                           FDisplayEndTime});
    if (StartCol() < 0 || StartRow() < 0 || ColumnCount() == 0 || RowCount() == 0)
        return key;
    for (int c = StartCol(); c <= StopCol(); ++c)
        key.insert(key.end(), {ColumnStart(c), Columns().End(c)});
    for (int r = StartRow(); r <= StopRow(); ++r)
        key.insert(key.end(), {RowStart(r), Rows().End(r), RowHeaderValue(r), CellToStartDateTime({StartCol(), r}),
                               CellToEndDateTime({StartCol(), r})});
    for (int g = 0; g < static_cast<int>(FDisplayGroups.size()); ++g) {
        const TKyrVexGanttTimelineDisplayGroup& group = FDisplayGroups[static_cast<size_t>(g)];
        if (group.EndPosition >= StartCol() && group.StartPosition <= StopCol())
            key.insert(key.end(), {double(g), double(group.StartPosition), double(group.EndPosition)});
    }
    return key;
}

void TKyrVexCustomGanttTimeline::UpdateAfterScroll()
{
    // Runs first, since every later step reads the visible range.
    UpdateVisibleCells();
    if (UpdateCount() == 0 && !IsDestroying()) {
        // Delayed caching builds the pieces that have scrolled in before the display list is made.
        if (ItemCachingMode() == picmDelayedCaching)
            BuildItemCache();
        UpdateAreaCaches();
        UpdateItemDisplay();
    }
    // A repaint is requested even while updating.
    update();
}

// ---- hit tests ----------------------------------------------------------------

TKyrVexGanttTimelineCacheItem* TKyrVexCustomGanttTimeline::XYToCacheItem(double X, double Y) const
{
    // Walks from the last piece in paint order, so the piece drawn on top wins; only item pieces
    // are searched, not grid or strip pieces.
    for (auto it = FItemDisplay.rbegin(); it != FItemDisplay.rend(); ++it)
        if (ContainsHalfOpen((*it)->FDrawRect, X, Y))
            return *it;
    return nullptr;
}

TKyrVexGanttTimelineItem* TKyrVexCustomGanttTimeline::XYToItem(double X, double Y) const
{
    const TKyrVexGanttTimelineCacheItem* piece = XYToCacheItem(X, Y);
    // Gives null when no item piece is hit.
    return piece ? piece->FItem : nullptr;
}
