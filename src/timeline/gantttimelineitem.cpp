/*
 * Implements a timeline item's side of editing: setters store a value and then report the change
 * to the owning view. UpdateItem marks the item's positions and conflicts as changed at once but
 * defers the view's layout pass while the item's or the view's update counter is above zero.
 * Start, end and resource changes go through ChangeSpan, which passes the deltas to the view so
 * that linked items can follow. Appearance values live in a copy-on-write block shared with the
 * default block. The drawn-piece and conflict lists that the getters read are filled by the view.
 */
#include "timeline/gantttimelineitem.h"

#include "timeline/gantttimelinecache.h"
#include "timeline/gantttimelinedata.h"

#include <algorithm>

// FProperties begins as the shared default block, so a new item allocates no properties of its own
// until one of them changes.
TKyrVexGanttTimelineItem::TKyrVexGanttTimelineItem(TKyrVexGanttTimelineData* AView,
                                                   TKyrVexGanttTimelineItems* ACollection)
    : FGanttTimeline(AView)
    , FCollection(ACollection)
    , FProperties(DefaultProperties())
    , FStartTime(TKyrVexDateTime::EncodeTime(6, 30))
    , FEndTime(TKyrVexDateTime::EncodeTime(9, 0))
{
}

TKyrVexGanttTimelineItem::~TKyrVexGanttTimelineItem() = default;

// The function-local static is built once, and every call hands out another reference to that same
// block.
QSharedDataPointer<TKyrVexGanttTimelineItem::TProperties> TKyrVexGanttTimelineItem::DefaultProperties()
{
    // One shared block of the declared defaults; an item copies it on its first change.
    static const QSharedDataPointer<TProperties> defaults(new TProperties);
    return defaults;
}

void TKyrVexGanttTimelineItem::BeginUpdate()
{
    ++FUpdateCount;
}

// An unmatched EndUpdate is ignored, so the counter never goes below zero. With AUpdate false the
// counter drops but nothing is reported, and the changes wait for the next UpdateItem.
void TKyrVexGanttTimelineItem::EndUpdate(bool ADirty, bool AUpdate)
{
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0 && AUpdate)
        UpdateItem(false, ADirty);
}

// Marking happens even inside nested updates, so the view still learns what moved; only the layout
// pass waits for both counters to reach zero. An item without a collection marks nothing but can
// still trigger a layout.
void TKyrVexGanttTimelineItem::UpdateItem(bool ANeedsConflictsUpdate, bool ADirty)
{
    if (FBlockUpdate || !FGanttTimeline || FGanttTimeline->IsDestroying())
        return;
    if (FCollection) {
        if (ADirty)
            DirtyItem();
        if (ANeedsConflictsUpdate)
            FGanttTimeline->MarkConflictsDirty(this);
    }
    if (FUpdateCount > 0 || FGanttTimeline->UpdateCount() > 0)
        return;
    FGanttTimeline->UpdateItemLayout();
}

// Hands the item to the view, which either only marks it (inside a view update) or recomputes its
// positions at once.
void TKyrVexGanttTimelineItem::DirtyItem()
{
    if (FGanttTimeline && FCollection)
        FGanttTimeline->DirtyItemPositions(this);
}

// The fields are written directly rather than through setters, so no per-field UpdateItem runs and
// linked items are not moved; the outermost EndUpdate re-lays out once. The properties block is
// shared with the source, not duplicated. Links, link type, index, the Data* fields, DBKey and the
// layout lists are not copied.
void TKyrVexGanttTimelineItem::Assign(const TKyrVexGanttTimelineItem& ASource)
{
    if (&ASource == this)
        return;
    BeginUpdate();
    FProperties = ASource.FProperties;
#define KYRVEX_ASSIGN_OWN_ITEM_FIELD(Type, Name, Default) F##Name = ASource.F##Name;
    KYRVEX_TIMELINE_ITEM_OWN_PROPERTIES(KYRVEX_ASSIGN_OWN_ITEM_FIELD)
#undef KYRVEX_ASSIGN_OWN_ITEM_FIELD
    FStartTime = ASource.FStartTime;
    FEndTime = ASource.FEndTime;
    FResource = ASource.FResource;
    FFullDay = ASource.FFullDay;
    FVisible = ASource.FVisible;
    FTag = ASource.FTag;
    Background = ASource.Background;
    Recurrency = ASource.Recurrency;
    Recurrent = ASource.Recurrent;
    EndUpdate(true, true);
}

void TKyrVexGanttTimelineItem::SetStartTime(TDateTime AValue)
{
    ChangeSpan(AValue, FEndTime, FResource);
}

void TKyrVexGanttTimelineItem::SetEndTime(TDateTime AValue)
{
    ChangeSpan(FStartTime, AValue, FResource);
}

void TKyrVexGanttTimelineItem::SetResource(int AValue)
{
    ChangeSpan(FStartTime, FEndTime, AValue);
}

void TKyrVexGanttTimelineItem::ChangeSpan(TDateTime AStart, TDateTime AEnd, int AResource)
{
    // Each part is compared separately so that only the parts that really changed yield a delta.
    const bool startChanged = !TKyrVexDateTime::SameMoment(AStart, FStartTime);
    const bool endChanged = !TKyrVexDateTime::SameMoment(AEnd, FEndTime);
    const bool resourceChanged = AResource != FResource;
    // While a linked update is under way the new values are dropped entirely, not stored.
    if ((!startChanged && !endChanged && !resourceChanged) || FUpdatingLinkedItem)
        return;
    // Deltas are taken before the fields are overwritten. For example, moving the start from 06:30
    // to 07:00 with the end kept gives a startDelta of half an hour in TDateTime units, an
    // endDelta of 0 and a resourceDelta of 0.
    const TDateTime startDelta = startChanged ? AStart - FStartTime : 0;
    const TDateTime endDelta = endChanged ? AEnd - FEndTime : 0;
    const int resourceDelta = AResource - FResource;
    if (startChanged)
        FStartTime = AStart;
    if (endChanged)
        FEndTime = AEnd;
    FResource = AResource;
    if (FGanttTimeline && FCollection) {
        // The flag breaks cycles of links: a chain that comes back here stops.
        FUpdatingLinkedItem = true;
        FGanttTimeline->UpdateLinkedItem(this, resourceDelta, endDelta, startDelta);
        FUpdatingLinkedItem = false;
    }
    // Runs after the propagation, so this item's own re-layout follows the linked items' changes.
    UpdateItem(true, true);
}

void TKyrVexGanttTimelineItem::SetFullDay(bool AValue)
{
    if (FFullDay == AValue)
        return;
    FFullDay = AValue;
    // Without a view, UpdateItem returns at its first check, so this branch changes only the
    // stored flag.
    if (!FGanttTimeline) {
        UpdateItem(true, true);
        return;
    }
    // The view's update bracket defers the layout to the view's own EndUpdate.
    FGanttTimeline->BeginUpdate();
    UpdateItem(true, true);
    FGanttTimeline->EndUpdate();
}

void TKyrVexGanttTimelineItem::SetVisible(bool AValue)
{
    if (FVisible == AValue)
        return;
    FVisible = AValue;
    UpdateItem(true, true);
}

// Keeps the target's incoming-link count in step: the old target loses one and the new target
// gains one. No re-layout is triggered.
void TKyrVexGanttTimelineItem::SetLinkedItem(TKyrVexGanttTimelineItem* AItem)
{
    if (FLinkedItem == AItem)
        return;
    if (FLinkedItem)
        --FLinkedItem->FIncomingLinks;
    FLinkedItem = AItem;
    if (FLinkedItem)
        ++FLinkedItem->FIncomingLinks;
}

QRectF TKyrVexGanttTimelineItem::GetRect(int AIndex) const
{
    // An out-of-range index falls back to the first piece by position, which is an empty rectangle
    // when there are no pieces.
    if (AIndex < 0 || AIndex >= RectCount())
        return GetFirstRect();
    return FCacheList[static_cast<size_t>(AIndex)]->FDrawRect;
}

const TKyrVexGanttTimelineCacheItem* TKyrVexGanttTimelineItem::EndPiece(bool ALast) const
{
    // By position, not by list order: the order depends on how the pieces were added.
    const auto byPosition = [](const auto* a, const auto* b) { return a->FPosition < b->FPosition; };
    if (FCacheList.empty())
        return nullptr;
    // Both scans are linear; on equal positions each returns the earliest of the tied pieces in
    // list order.
    return ALast ? *std::max_element(FCacheList.begin(), FCacheList.end(), byPosition)
                 : *std::min_element(FCacheList.begin(), FCacheList.end(), byPosition);
}

QRectF TKyrVexGanttTimelineItem::GetFirstRect() const
{
    const TKyrVexGanttTimelineCacheItem* piece = EndPiece(false);
    return piece ? piece->FDrawRect : QRectF();
}

QRectF TKyrVexGanttTimelineItem::GetLastRect() const
{
    const TKyrVexGanttTimelineCacheItem* piece = EndPiece(true);
    return piece ? piece->FDrawRect : QRectF();
}

// Linear search; the result indexes the conflict lists, which run parallel to FPositionsList.
// Returns -1 when the item does not cover the position.
int TKyrVexGanttTimelineItem::PositionIndex(int APosition) const
{
    const auto it = std::find(FPositionsList.begin(), FPositionsList.end(), APosition);
    return it == FPositionsList.end() ? -1 : static_cast<int>(it - FPositionsList.begin());
}

int TKyrVexGanttTimelineItem::ConflictsForPosition(int APosition) const
{
    const int index = PositionIndex(APosition);
    // An uncovered position, or a conflicts list shorter than FPositionsList, yields 1 rather than
    // 0.
    if (index < 0 || index >= static_cast<int>(FConflictsList.size()))
        return 1;
    return FConflictsList[static_cast<size_t>(index)];
}

int TKyrVexGanttTimelineItem::ConflictsPosForPosition(int APosition) const
{
    // A missing entry is the first slot, so the bar stays inside its own position.
    const int index = PositionIndex(APosition);
    if (index < 0 || index >= static_cast<int>(FConflictsPosList.size()))
        return 0;
    return FConflictsPosList[static_cast<size_t>(index)];
}
