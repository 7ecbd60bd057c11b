/*
 * Keeps the timeline's collections, the links between items and the cache of painted item pieces.
 * Adding an item copies the default item and then tells the view; deleting one first lets the view
 * drop its references, then frees it, then reports the positions it covered. Links are one-way
 * pointers from an item to the next one, and a time change moves the linked item by the link type.
 * Each cache piece is owned by FItemCache, and its FCacheIndex is its slot there. The item's
 * FCacheList and the display list hold only raw pointers to pieces, so they must be emptied before
 * a piece is freed.
 */
#include "timeline/gantttimelinedata.h"

#include <algorithm>

// Falls back in order: Text, then Name, then the caption with the index. An unnamed resource at
// index 3 reads "Resource 3".
QString TKyrVexGanttTimelineNamedEntry::GetText() const
{
    if (!Text.isEmpty())
        return Text;
    if (!Name.isEmpty())
        return Name;
    return Caption() + QLatin1Char(' ') + QString::number(FIndex);
}

TKyrVexGanttTimelineItems::~TKyrVexGanttTimelineItems()
{
    // Links point between siblings; drop them before any sibling is freed.
    for (const auto& item : FItems)
        item->FLinkedItem = nullptr;
}

TKyrVexGanttTimelineItem* TKyrVexGanttTimelineItems::Add()
{
    TKyrVexGanttTimelineItem* item = Append(std::make_unique<TKyrVexGanttTimelineItem>(FGanttTimeline, this));
    // Every property, the title included, comes from the default item.
    item->FBlockUpdate = true;
    // Updates are blocked while Assign copies each property, so the item is updated once, on the
    // next line, and not once per property.
    item->Assign(FGanttTimeline->DefaultItem());
    item->FBlockUpdate = false;
    item->UpdateItem(true, true);
    FGanttTimeline->ItemAdded(item);
    return item;
}

void TKyrVexGanttTimelineItems::Delete(int AIndex)
{
    TKyrVexGanttTimelineItem* item = (*this)[AIndex];
    // The covered positions are copied because ItemRemoved runs after the item is freed and can no
    // longer read them.
    const std::vector<int> positions = item->FPositionsList;
    // ItemRemoving runs while the item still exists, so its cache pieces and the links to it are
    // removed before Take frees it. Take also renumbers the items after it.
    FGanttTimeline->ItemRemoving(item);
    Take(AIndex).reset();
    FGanttTimeline->ItemRemoved(positions);
}

void TKyrVexGanttTimelineItems::Clear()
{
    // An empty collection returns early, so no cache clear and no ItemsCleared notification
    // happen.
    if (FItems.empty())
        return;
    // The pieces go first and every item forgets them, so nothing is freed twice.
    FGanttTimeline->ClearItemCache();
    for (const auto& item : FItems)
        item->FLinkedItem = nullptr;
    FItems.clear();
    FGanttTimeline->ItemsCleared();
}

int TKyrVexGanttTimelineItems::IndexOf(const TKyrVexGanttTimelineItem* AItem) const
{
    // A null item, or an item of another collection, gives -1 and not the index it holds there.
    if (!AItem || AItem->FCollection != this)
        return -1;
    return AItem->Index();
}

TKyrVexGanttTimelineData::TKyrVexGanttTimelineData(QWidget* AParent)
    : TKyrVexGanttTimelineBase(AParent)
    , FItems(std::make_unique<TKyrVexGanttTimelineItems>(this))
    , FResources(std::make_unique<TKyrVexGanttTimelineResources>(this))
    , FGroups(std::make_unique<TKyrVexGanttTimelineGroups>(this))
    , FDefaultItem(std::make_unique<TKyrVexGanttTimelineItem>())
{
}

TKyrVexGanttTimelineData::~TKyrVexGanttTimelineData()
{
    // MarkDestroying comes first, so ItemRemoving skips per-piece cache removal while the items
    // are torn down. The display list holds raw pointers into the cache, so it is emptied before
    // the items and the owning cache go.
    MarkDestroying();
    FItemDisplay.clear();
    FItems.reset();
    FItemCache.clear();
}

namespace {

template <typename T>
int IndexByName(const TKyrVexGanttTimelineCollection<T>& ACollection, const QString& AName)
{
    // A linear scan in which the first match wins, so with duplicate names only the lowest index
    // is ever found.
    for (int i = 0; i < ACollection.Count(); ++i)
        if (ACollection[i]->Name == AName)
            return i;
    return -1;
}

template <typename T>
T* FindByName(const TKyrVexGanttTimelineCollection<T>& ACollection, const QString& AName)
{
    const int index = IndexByName(ACollection, AName);
    return index < 0 ? nullptr : ACollection[index];
}

} // namespace

TKyrVexGanttTimelineResource* TKyrVexGanttTimelineData::FindResourceByName(const QString& AName) const
{
    return FindByName(*FResources, AName);
}

TKyrVexGanttTimelineGroup* TKyrVexGanttTimelineData::FindGroupByName(const QString& AName) const
{
    return FindByName(*FGroups, AName);
}

int TKyrVexGanttTimelineData::FindResourceIndexByName(const QString& AName) const
{
    return IndexByName(*FResources, AName);
}

int TKyrVexGanttTimelineData::FindGroupIndexByName(const QString& AName) const
{
    return IndexByName(*FGroups, AName);
}

void TKyrVexGanttTimelineData::LinkItems(const std::vector<TKyrVexGanttTimelineItem*>& AItems, bool ACircular,
                                         TKyrVexGanttTimelineItemLinkType ALinkType)
{
    // Links go in pairs inside one BeginUpdate/EndUpdate. With [A, B, C] and ACircular set, the
    // result is A→B, B→C and C→A. A single item gets no link, because the loop needs two items and
    // the circular step needs more than one.
    if (AItems.empty())
        return;
    BeginUpdate();
    for (size_t i = 0; i + 1 < AItems.size(); ++i) {
        AItems[i]->SetLinkedItem(AItems[i + 1]);
        AItems[i]->LinkType = ALinkType;
    }
    if (ACircular && AItems.size() > 1) {
        AItems.back()->SetLinkedItem(AItems.front());
        AItems.back()->LinkType = ALinkType;
    }
    EndUpdate();
}

void TKyrVexGanttTimelineData::UnlinkItems(const std::vector<TKyrVexGanttTimelineItem*>& AItems)
{
    // Only the outgoing link and the link type of each listed item are reset. Links that other
    // items hold to these items stay.
    for (TKyrVexGanttTimelineItem* item : AItems) {
        item->SetLinkedItem(nullptr);
        item->LinkType = iltNone;
    }
}

void TKyrVexGanttTimelineData::UnlinkFromItem(TKyrVexGanttTimelineItem* AItem)
{
    // IncomingLinkCount of 0 skips the scan. Items that pointed at AItem lose the pointer but keep
    // their LinkType.
    if (!AItem || AItem->IncomingLinkCount() == 0)
        return;
    for (const auto& item : *FItems)
        if (item->LinkedItem() == AItem)
            item->SetLinkedItem(nullptr);
}

TKyrVexGanttTimelineItem* TKyrVexGanttTimelineData::FindItemLinkedTo(const TKyrVexGanttTimelineItem* AItem) const
{
    if (!AItem || AItem->IncomingLinkCount() == 0)
        return nullptr;
    // When several items link to AItem, the first one in collection order is returned.
    for (const auto& item : *FItems)
        if (item->LinkedItem() == AItem)
            return item.get();
    return nullptr;
}

void TKyrVexGanttTimelineData::UpdateLinkedItem(TKyrVexGanttTimelineItem* AItem, int AResourceDelta,
                                                TDateTime AEndDelta, TDateTime AStartDelta)
{
    TKyrVexGanttTimelineItem* linked = AItem->LinkedItem();
    // Only one hop is moved here, and nothing happens when the linked item has FCanUpdate cleared
    // or the link type is iltNone.
    if (!linked || !linked->FCanUpdate || AItem->LinkType == iltNone)
        return;
    TDateTime start = linked->StartTime();
    TDateTime end = linked->EndTime();
    // The link type picks which delta moves which edge. iltEndStart with an AEndDelta of one day
    // moves both edges of the linked item by one day. iltFull moves its start by AStartDelta and
    // its end by AEndDelta. iltEndEnd moves only its end.
    switch (AItem->LinkType) {
    case iltFull:
        start += AStartDelta;
        end += AEndDelta;
        break;
    case iltStartEnd:
        start += AStartDelta;
        end += AStartDelta;
        break;
    case iltEndStart:
        start += AEndDelta;
        end += AEndDelta;
        break;
    case iltEndEnd:
        end += AEndDelta;
        break;
    case iltStartStart:
        start += AStartDelta;
        break;
    case iltNone:
        return;
    }
    linked->BeginUpdate();
    linked->SetStartTime(start);
    linked->SetEndTime(end);
    // The resource moves by the same delta as the source item, unless the linked item has a fixed
    // resource.
    if (!linked->FixedResource() && AResourceDelta != 0)
        linked->SetResource(linked->Resource() + AResourceDelta);
    linked->EndUpdate(false, false);
}

void TKyrVexGanttTimelineData::RemoveItemCache(TKyrVexGanttTimelineItem* AItem, int APosition)
{
    if (!AItem || AItem->FCacheList.empty())
        return;
    // The item's matching pieces are collected and taken from its own list first. With APosition
    // set to -1, all of its pieces are taken.
    std::vector<TKyrVexGanttTimelineCacheItem*> doomed;
    auto& pieces = AItem->FCacheList;
    for (auto it = pieces.begin(); it != pieces.end();) {
        if (APosition == -1 || (*it)->FPosition == APosition) {
            doomed.push_back(*it);
            it = pieces.erase(it);
        } else {
            ++it;
        }
    }
    if (doomed.empty())
        return;
    // The display list holds only visible pieces, so this pass stays short.
    std::erase_if(FItemDisplay, [&](const TKyrVexGanttTimelineCacheItem* p) {
        return std::find(doomed.begin(), doomed.end(), p) != doomed.end();
    });
    // Swap-and-pop keeps the removal O(1). With a cache of 5 and a piece in slot 1, the piece in
    // slot 4 moves to slot 1 and its FCacheIndex becomes 1, then pop_back frees the doomed piece.
    // A piece whose FCacheIndex does not match its slot is skipped.
    for (TKyrVexGanttTimelineCacheItem* piece : doomed) {
        const auto index = static_cast<size_t>(piece->FCacheIndex);
        if (index >= FItemCache.size() || FItemCache[index].get() != piece)
            continue;
        if (index + 1 != FItemCache.size()) {
            std::swap(FItemCache[index], FItemCache.back());
            FItemCache[index]->FCacheIndex = static_cast<int>(index);
        }
        FItemCache.pop_back();
    }
}

TKyrVexGanttTimelineCacheItem* TKyrVexGanttTimelineData::AdoptItemPiece(
    std::unique_ptr<TKyrVexGanttTimelineCacheItem> APiece, TKyrVexGanttTimelineItem* AItem, bool ABeneath)
{
    TKyrVexGanttTimelineCacheItem* piece = APiece.get();
    // Foreground pieces count up from 1 and background pieces count down from -1, so every
    // background piece sorts below every foreground piece, and a later background piece sorts
    // below an earlier one.
    piece->FSequence = ABeneath ? FNextBackgroundSequence-- : FNextSequence++;
    // The index is set before push_back, so it equals the slot the piece lands in.
    piece->FCacheIndex = static_cast<int>(FItemCache.size());
    FItemCache.push_back(std::move(APiece));
    if (ABeneath)
        AItem->FCacheList.insert(AItem->FCacheList.begin(), piece);
    else
        AItem->FCacheList.push_back(piece);
    return piece;
}

void TKyrVexGanttTimelineData::ClearItemCache()
{
    FItemDisplay.clear();
    FItemCache.clear();
    FNextSequence = 1;
    FNextBackgroundSequence = -1;
    // The items' piece lists are cleared as well, since every pointer in them was freed with the
    // cache.
    for (const auto& item : *FItems)
        item->FCacheList.clear();
}

void TKyrVexGanttTimelineData::ItemRemoving(TKyrVexGanttTimelineItem* AItem)
{
    // While the view is being destroyed the whole cache goes later anyway, so the per-piece
    // removal is skipped. Incoming links are cleared first, then the item's own outgoing link.
    if (!IsDestroying())
        RemoveItemCache(AItem, -1);
    UnlinkFromItem(AItem);
    AItem->SetLinkedItem(nullptr);
}
