// Which positions each item covers, the per-position buckets and conflict
// flags kept from them, item validity and overlap tests, and what the view
// does when items come and go.
#include "timeline/gantttimeline.h"

#include "timeline/gantttimelinemoments.h"

#include <algorithm>

namespace {

using TMoments = TKyrVexGanttTimelineMoments;
constexpr double Day = TMoments::Day;

} // namespace

// The view update makes setting the start and then the end one change with a single layout, so the
// item's default 06:30–09:00 span is never laid out on its own.
TKyrVexGanttTimelineItem* TKyrVexCustomGanttTimeline::AddItem(TDateTime AStartTime, TDateTime AEndTime)
{
    BeginUpdate();
    TKyrVexGanttTimelineItem* item = Items().Add();
    item->SetStartTime(AStartTime);
    item->SetEndTime(AEndTime);
    EndUpdate();
    return item;
}

// In the single-day modes the position is the resource itself. In the multi-day modes it is taken
// from the dates and then offset by resource. For example, in pmMultiDayRes with 3 positions per
// resource, a day range of 0..1 on resource 2 becomes 6..7. In pmMultiResDay the resource is added
// directly.
void TKyrVexCustomGanttTimeline::ItemPositionRange(const TKyrVexGanttTimelineItem* AItem, bool ACheckBounds,
                                                   int& AFirst, int& ALast) const
{
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    if (!IsMultiDayMode(m) && m != pmMultiMonth) {
        AFirst = ALast = AItem->Resource();
        return;
    }
    AFirst = DateTimeToPosition(AItem->StartTime(), false, ACheckBounds);
    ALast = DateTimeToPosition(AItem->EndTime(), true, ACheckBounds);
    if (m == pmMultiResDay) {
        AFirst += AItem->Resource();
        ALast += AItem->Resource();
    } else if (m == pmMultiDayRes) {
        const int shift = AItem->Resource() * GetPositionsPerResource();
        AFirst += shift;
        ALast += shift;
    } else if (m == pmMultiMonth && AItem->EndTime() - AItem->StartTime() < Day) {
        // An item in month mode that spans less than a day takes its last position by the
        // start-side rule, as its first position does.
        ALast = DateTimeToPosition(AItem->EndTime(), false, ACheckBounds);
    }
}

void TKyrVexCustomGanttTimeline::DirtyItemPositions(TKyrVexGanttTimelineItem* AItem)
{
    // Inside an update only the mark is kept; the outermost EndUpdate recomputes once.
    if (UpdateCount() > 0) {
        if (!AItem->FPositionsDirty) {
            AItem->FPositionsDirty = true;
            // When every item is already due for a recompute, the pending list is skipped; the
            // item is still marked so that it is not queued twice.
            if (!FAllItemsDirty)
                FPendingDirtyItems.push_back(AItem);
        }
        return;
    }
    RecomputeItemPositions(AItem);
}

// The range is clamped to the columns. In grouped modes the positions of other resources are
// skipped. A position is kept only if the clipped span is non-empty and overlaps the display
// window strictly, so an item ending exactly where the window opens is left out.
void TKyrVexCustomGanttTimeline::RecomputeItemPositions(TKyrVexGanttTimelineItem* AItem)
{
    AItem->FPositionsDirty = false;
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    const bool grouped = m == pmMultiResDay || m == pmMultiDayRes;
    int first = 0;
    int last = 0;
    ItemPositionRange(AItem, true, first, last);
    first = std::max(first, 0);
    last = std::min(last, ColumnCount() - 1);

    AItem->FDirtyList.clear();
    for (int p = first; p <= last; ++p) {
        if (grouped && PositionToResource(p) != AItem->Resource())
            continue;
        const TDateTime clippedStart = ClipDateTimeToPosition(false, p, AItem->StartTime());
        const TDateTime clippedEnd = ClipDateTimeToPosition(true, p, AItem->EndTime());
        const TDateTime positionStart = DateTimeForPosition(p, FDisplayStartTime);
        const TDateTime positionEnd = DateTimeForPosition(p, FDisplayEndTime);
        if (clippedStart < positionEnd && clippedEnd > positionStart && clippedEnd > clippedStart)
            AItem->FDirtyList.push_back(p);
    }

    // Pieces are cached by position; any whose position is no longer covered is listed for
    // removal.
    AItem->FCleanupList.clear();
    for (const TKyrVexGanttTimelineCacheItem* piece : AItem->FCacheList)
        if (std::find(AItem->FDirtyList.begin(), AItem->FDirtyList.end(), piece->FPosition) == AItem->FDirtyList.end())
            AItem->FCleanupList.push_back(piece->FPosition);

    // The positions it leaves and the ones it covers share their slots anew.
    for (const int p : AItem->FPositionsList)
        FlagConflict(p);
    for (const int p : AItem->FDirtyList)
        FlagConflict(p);

    // Swap and assign so the lists keep their storage from one change to the next.
    AItem->FOldPositionsList.swap(AItem->FPositionsList);
    AItem->FPositionsList.assign(AItem->FDirtyList.begin(), AItem->FDirtyList.end());

    // The layout is queued whether or not the buckets are current.
    QueueItemLayout(AItem);
    // With valid buckets only the difference is applied; invalid buckets are rebuilt in full on
    // their next use.
    if (FBucketsValid) {
        for (const int p : AItem->FOldPositionsList)
            if (std::find(AItem->FPositionsList.begin(), AItem->FPositionsList.end(), p) == AItem->FPositionsList.end())
                RemoveFromBucket(AItem, p);
        for (const int p : AItem->FPositionsList)
            if (std::find(AItem->FOldPositionsList.begin(), AItem->FOldPositionsList.end(), p)
                == AItem->FOldPositionsList.end())
                InsertIntoBucket(AItem, p);
    }
}

// Each bucket stays sorted by item Index. Out-of-range positions are ignored, and an item already
// at its sorted place is not inserted twice.
void TKyrVexCustomGanttTimeline::InsertIntoBucket(TKyrVexGanttTimelineItem* AItem, int APosition)
{
    if (APosition < 0 || APosition >= static_cast<int>(FConflicts.size()))
        return;
    auto& bucket = FConflicts[static_cast<size_t>(APosition)].FItems;
    // Items mostly arrive in collection order, so the common case appends.
    if (bucket.empty() || bucket.back()->Index() < AItem->Index()) {
        bucket.push_back(AItem);
        return;
    }
    const auto at = std::lower_bound(bucket.begin(), bucket.end(), AItem,
                                     [](const auto* a, const auto* b) { return a->Index() < b->Index(); });
    if (at == bucket.end() || *at != AItem)
        bucket.insert(at, AItem);
}

// Removes only the first match; it does nothing if the item or the position is absent.
void TKyrVexCustomGanttTimeline::RemoveFromBucket(TKyrVexGanttTimelineItem* AItem, int APosition)
{
    if (APosition < 0 || APosition >= static_cast<int>(FConflicts.size()))
        return;
    auto& bucket = FConflicts[static_cast<size_t>(APosition)].FItems;
    const auto it = std::find(bucket.begin(), bucket.end(), AItem);
    if (it != bucket.end())
        bucket.erase(it);
}

// Items are appended in collection order, and positions outside the conflict table are skipped.
void TKyrVexCustomGanttTimeline::RebuildBuckets()
{
    for (auto& conflict : FConflicts)
        conflict.FItems.clear();
    for (const auto& item : Items())
        for (const int p : item->FPositionsList)
            if (p >= 0 && p < static_cast<int>(FConflicts.size()))
                FConflicts[static_cast<size_t>(p)].FItems.push_back(item.get());
    FBucketsValid = true;
}

// An out-of-range position gets a shared empty list. The returned reference reflects later bucket
// changes.
const std::vector<TKyrVexGanttTimelineItem*>& TKyrVexCustomGanttTimeline::ItemsAtPosition(int APosition)
{
    static const std::vector<TKyrVexGanttTimelineItem*> none;
    if (APosition < 0 || APosition >= static_cast<int>(FConflicts.size()))
        return none;
    if (!FBucketsValid)
        RebuildBuckets();
    return FConflicts[static_cast<size_t>(APosition)].FItems;
}

// The flag stops a position from entering FFlaggedPositions twice before the next UpdateConflicts.
void TKyrVexCustomGanttTimeline::FlagConflict(int APosition)
{
    if (APosition < 0 || APosition >= static_cast<int>(FConflicts.size()))
        return;
    TKyrVexGanttTimelineConflict& conflict = FConflicts[static_cast<size_t>(APosition)];
    if (!conflict.FNeedsConflictsUpdate) {
        conflict.FNeedsConflictsUpdate = true;
        FFlaggedPositions.push_back(APosition);
    }
}

void TKyrVexCustomGanttTimeline::MarkConflictsDirty(TKyrVexGanttTimelineItem* AItem)
{
    // A null item asks for every position to be recomputed at the next UpdateConflicts.
    if (!AItem) {
        FAllConflictsDirty = true;
        return;
    }
    // An item marked inside an update flags its old and new positions when they are recomputed.
    if (AItem->FPositionsDirty)
        return;
    for (const int p : AItem->FOldPositionsList)
        FlagConflict(p);
    for (const int p : AItem->FPositionsList)
        FlagConflict(p);
}

void TKyrVexCustomGanttTimeline::UpdateConflicts()
{
    // Deferred while the view is updating; the flags stay set until the outermost update ends.
    if (UpdateCount() > 0 || IsDestroying())
        return;
    if (!FBucketsValid)
        RebuildBuckets();
    // The flagged list is rebuilt from nothing: the flags are cleared first, so that FlagConflict
    // adds each position exactly once.
    if (FAllConflictsDirty) {
        FAllConflictsDirty = false;
        FFlaggedPositions.clear();
        for (auto& conflict : FConflicts) {
            conflict.FNeedsConflictsUpdate = false;
            FlagConflict(conflict.FPosition);
        }
    }
    // Only the flagged positions are visited, so a single item change stays cheap.
    for (const int p : FFlaggedPositions) {
        TKyrVexGanttTimelineConflict& conflict = FConflicts[static_cast<size_t>(p)];
        if (!conflict.FNeedsConflictsUpdate)
            continue;
        UpdatePositionConflicts(conflict);
        conflict.FNeedsConflictsUpdate = false;
    }
    FFlaggedPositions.clear();
}

// Conflicts are settled before the item cache is rebuilt, and then a repaint is requested.
void TKyrVexCustomGanttTimeline::UpdateItemLayout()
{
    UpdateConflicts();
    UpdateItemsCache();
    update();
}

bool TKyrVexCustomGanttTimeline::IsFullDayItem(const TKyrVexGanttTimelineItem* AItem) const
{
    // No mode of this release has a full-day area.
    constexpr bool modeHasFullDayArea = false;
    if (!AItem || !AItem->FullDay() || AItem->FullDayLayout() == 0 || !modeHasFullDayArea)
        return false;
    return TKyrVexDateTime::DateOf(AItem->EndTime() + Day) - TKyrVexDateTime::DateOf(AItem->StartTime()) >= 1;
}

// A zero or negative span and a hidden item are both invalid.
bool TKyrVexCustomGanttTimeline::IsValidItem(const TKyrVexGanttTimelineItem* AItem) const
{
    if (!AItem)
        return false;
    const double span = IsFullDayItem(AItem)
                            ? TKyrVexDateTime::DateOf(AItem->EndTime()) + Day - TKyrVexDateTime::DateOf(AItem->StartTime())
                            : AItem->EndTime() - AItem->StartTime();
    if (span <= 0 || !AItem->Visible())
        return false;
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    const int lastPosition = ColumnCount() - 1;
    if (IsMultiDayMode(m) || m == pmMultiMonth) {
        int first = 0;
        int last = 0;
        ItemPositionRange(AItem, false, first, last);
        // The range is taken without bounds checks and is valid unless it lies wholly past the
        // last column or wholly before 0. For example, with 10 columns the range -2..3 is valid
        // and -3..-1 is not.
        return (first <= lastPosition || last <= lastPosition) && !(first < 0 && last < 0);
    }
    return AItem->Resource() >= 0 && AItem->Resource() <= lastPosition;
}

// The item with index ACompareWithItemIndex and items on other resources are skipped. With
// ACheckOverlap, overlappable items are ignored when the mode allows overlapping. The last clause
// counts identical spans as a clash.
bool TKyrVexCustomGanttTimeline::HasItem(TDateTime AStartTime, TDateTime AEndTime, int APosition,
                                         int ACompareWithItemIndex, bool ACheckOverlap) const
{
    const int resource = PositionToResource(APosition);
    const auto overlaps = [&](const TKyrVexGanttTimelineItem* AItem) {
        if (AItem->Index() == ACompareWithItemIndex || AItem->Resource() != resource)
            return false;
        if (!IsValidItem(AItem) || IsFullDayItem(AItem))
            return false;
        if (ACheckOverlap && AItem->Overlappable() && FModeSettings.OverlappableItems())
            return false;
        const TDateTime s = AItem->StartTime();
        const TDateTime e = AItem->EndTime();
        return TMoments::LiesWithin(s, AStartTime, AEndTime) || TMoments::LiesWithin(e, AStartTime, AEndTime)
               || TMoments::LiesWithin(AStartTime, s, e) || TMoments::LiesWithin(AEndTime, s, e)
               || (TKyrVexDateTime::SameMoment(s, AStartTime) && TKyrVexDateTime::SameMoment(e, AEndTime));
    };
    // In the simple modes a position is its resource; an item that overlaps a span
    // inside the period covers that position, so its bucket holds every candidate.
    const TKyrVexGanttTimelineMode m = GetEffectiveMode();
    const bool simpleMode = !IsMultiDayMode(m) && m != pmMultiMonth;
    // The bucket is used only when the buckets are current and the span lies inside the display
    // window; otherwise every item is scanned.
    if (simpleMode && FBucketsValid && APosition >= 0 && APosition < static_cast<int>(FConflicts.size())
        && AStartTime >= FDisplayStartTime && AEndTime <= FDisplayEndTime) {
        const auto& bucket = FConflicts[static_cast<size_t>(APosition)].FItems;
        return std::any_of(bucket.begin(), bucket.end(), overlaps);
    }
    return std::any_of(Items().begin(), Items().end(), [&](const auto& AItem) { return overlaps(AItem.get()); });
}

// Clears every reference the view holds to the item so that none remains after removal. The flags
// let it skip searching queues that cannot contain the item.
void TKyrVexCustomGanttTimeline::ForgetItem(TKyrVexGanttTimelineItem* AItem)
{
    std::erase(FSelectedItems, AItem);
    if (AItem->FLayoutQueued)
        std::erase(FLayoutQueue, AItem);
    if (AItem->FPositionsDirty)
        std::erase(FPendingDirtyItems, AItem);
    std::erase(FVetoedLinks, AItem);
    for (TKyrVexGanttTimelineItem** reference :
         {&FActiveItem, &FHoverItem, &FDownItem, &FHintItem, &FPopupItem, &FUpdateItem, &FCallItem, &FDialogItem})
        if (*reference == AItem)
            *reference = nullptr;
    NullWatches(AItem);
}

// Outside an update the whole view cache is rebuilt.
void TKyrVexCustomGanttTimeline::ItemAdded(TKyrVexGanttTimelineItem*)
{
    // Inside an update the new item is already marked; the others did not move.
    if (UpdateCount() > 0)
        return;
    UpdateGanttTimelineCache(true);
}

// Runs before the base class handles the removal, while FPositionsList still names the buckets
// that hold the item.
void TKyrVexCustomGanttTimeline::ItemRemoving(TKyrVexGanttTimelineItem* AItem)
{
    // An editor open on a going item closes without writing; the item is not laid out again.
    if (AItem == FUpdateItem) {
        FUpdateItem = nullptr;
        DropInplaceEditor();
    }
    ForgetItem(AItem);
    if (FBucketsValid)
        for (const int p : AItem->FPositionsList)
            RemoveFromBucket(AItem, p);
    TKyrVexGanttTimelineData::ItemRemoving(AItem);
}

// The item is gone, so the positions it covered are passed in and flagged for conflict recompute.
void TKyrVexCustomGanttTimeline::ItemRemoved(const std::vector<int>& APositions)
{
    if (IsDestroying())
        return;
    for (const int p : APositions)
        FlagConflict(p);
    if (UpdateCount() == 0)
        UpdateItemLayout();
}

// With no items left, the empty buckets are already correct and are marked valid, while every
// position is flagged for conflict recompute.
void TKyrVexCustomGanttTimeline::ItemsCleared()
{
    FSelectedItems.clear();
    FActiveItem = FHoverItem = FDownItem = FHintItem = FPopupItem = FUpdateItem = FCallItem = FDialogItem = nullptr;
    DropInplaceEditor();
    FVetoedLinks.clear();
    NullWatches(nullptr);
    FLayoutQueue.clear();
    FPendingDirtyItems.clear();
    for (auto& conflict : FConflicts)
        conflict.FItems.clear();
    FBucketsValid = true;
    FAllConflictsDirty = true;
    if (UpdateCount() == 0 && !IsDestroying())
        UpdateItemLayout();
}

void TKyrVexCustomGanttTimeline::ResourcesChanged()
{
    // The effective mode and the positions per resource depend on the resources.
    SettingsChanged(TKyrVexGanttTimelineChange::Range);
}

// Groups change only the layout, not the position range that resources affect.
void TKyrVexCustomGanttTimeline::GroupsChanged()
{
    SettingsChanged(TKyrVexGanttTimelineChange::Layout);
}
