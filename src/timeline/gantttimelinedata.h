#pragma once
// The timeline's data layer: the item, resource and group collections, the
// item cache, and the protocol by which an item change reaches the layout.

#include "timeline/gantttimelinebase.h"
#include "timeline/gantttimelinecache.h"
#include "timeline/gantttimelineitem.h"

#include <memory>
#include <vector>

class TKyrVexGanttTimelineData;

// An owned, ordered collection: it creates and destroys its elements, and each
// element knows its index.
template <typename T>
class TKyrVexGanttTimelineCollection
{
public:
    explicit TKyrVexGanttTimelineCollection(TKyrVexGanttTimelineData* AView)
        : FGanttTimeline(AView)
    {
    }
    virtual ~TKyrVexGanttTimelineCollection() = default;
    TKyrVexGanttTimelineCollection(const TKyrVexGanttTimelineCollection&) = delete;
    TKyrVexGanttTimelineCollection& operator=(const TKyrVexGanttTimelineCollection&) = delete;

    TKyrVexGanttTimelineData* GanttTimeline() const { return FGanttTimeline; }
    int Count() const { return static_cast<int>(FItems.size()); }
    T* operator[](int AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
    T* Items(int AIndex) const { return (*this)[AIndex]; }
    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    T* Append(std::unique_ptr<T> AItem)
    {
        AItem->FIndex = Count();
        FItems.push_back(std::move(AItem));
        return FItems.back().get();
    }
    // Takes the element out (indices after it move down) and hands it over.
    std::unique_ptr<T> Take(int AIndex)
    {
        auto item = std::move(FItems.at(static_cast<size_t>(AIndex)));
        FItems.erase(FItems.begin() + AIndex);
        for (int i = AIndex; i < Count(); ++i)
            FItems[static_cast<size_t>(i)]->FIndex = i;
        return item;
    }

    TKyrVexGanttTimelineData* FGanttTimeline;
    std::vector<std::unique_ptr<T>> FItems;
};

// A resource or a group: a named entry whose display text falls back to its
// name, then to a caption and its index.
class TKyrVexGanttTimelineNamedEntry
{
public:
    virtual ~TKyrVexGanttTimelineNamedEntry() = default;
    int Index() const { return FIndex; }
    QString GetText() const;

    QString Name;
    QString Text;
    QString Hint;
    qintptr Tag = 0;
    QString DataString;
    QObject* DataObject = nullptr;
    qintptr DataInteger = 0;
    bool DataBoolean = false;
    void* DataPointer = nullptr;
    QString DBKey;

protected:
    virtual QString Caption() const = 0;

private:
    template <typename>
    friend class TKyrVexGanttTimelineCollection;
    int FIndex = -1;
};

class TKyrVexGanttTimelineResource : public TKyrVexGanttTimelineNamedEntry
{
protected:
    QString Caption() const override { return QStringLiteral("Resource"); }
};

class TKyrVexGanttTimelineGroup : public TKyrVexGanttTimelineNamedEntry
{
public:
    int StartPosition = 0;
    int EndPosition = 0;

protected:
    QString Caption() const override { return QStringLiteral("Group"); }
};

// Resources and groups: every change of membership rebuilds the view.
template <typename T>
class TKyrVexGanttTimelineEntries : public TKyrVexGanttTimelineCollection<T>
{
public:
    using TKyrVexGanttTimelineCollection<T>::TKyrVexGanttTimelineCollection;
    T* Add();
    void Delete(int AIndex);
    void Clear();

private:
    void Changed();
};

using TKyrVexGanttTimelineResources = TKyrVexGanttTimelineEntries<TKyrVexGanttTimelineResource>;
using TKyrVexGanttTimelineGroups = TKyrVexGanttTimelineEntries<TKyrVexGanttTimelineGroup>;

class TKyrVexGanttTimelineItems : public TKyrVexGanttTimelineCollection<TKyrVexGanttTimelineItem>
{
public:
    using TKyrVexGanttTimelineCollection::TKyrVexGanttTimelineCollection;
    ~TKyrVexGanttTimelineItems() override;
    TKyrVexGanttTimelineItem* Add();
    void Delete(int AIndex);
    void Clear();
    int IndexOf(const TKyrVexGanttTimelineItem* AItem) const;
};

class TKyrVexGanttTimelineData : public TKyrVexGanttTimelineBase
{
    Q_OBJECT

public:
    explicit TKyrVexGanttTimelineData(QWidget* AParent = nullptr);
    ~TKyrVexGanttTimelineData() override;

    TKyrVexGanttTimelineItems& Items() { return *FItems; }
    const TKyrVexGanttTimelineItems& Items() const { return *FItems; }
    TKyrVexGanttTimelineResources& Resources() { return *FResources; }
    const TKyrVexGanttTimelineResources& Resources() const { return *FResources; }
    TKyrVexGanttTimelineGroups& Groups() { return *FGroups; }
    const TKyrVexGanttTimelineGroups& Groups() const { return *FGroups; }

    TKyrVexGanttTimelineResource* FindResourceByName(const QString& AName) const;
    TKyrVexGanttTimelineGroup* FindGroupByName(const QString& AName) const;
    int FindResourceIndexByName(const QString& AName) const;
    int FindGroupIndexByName(const QString& AName) const;

    // The item every new collection item copies its properties from.
    TKyrVexGanttTimelineItem& DefaultItem() { return *FDefaultItem; }

    // Links each item to the next (and the last to the first when circular).
    void LinkItems(const std::vector<TKyrVexGanttTimelineItem*>& AItems, bool ACircular,
                   TKyrVexGanttTimelineItemLinkType ALinkType);
    void UnlinkItems(const std::vector<TKyrVexGanttTimelineItem*>& AItems);
    void UnlinkFromItem(TKyrVexGanttTimelineItem* AItem);
    TKyrVexGanttTimelineItem* FindItemLinkedTo(const TKyrVexGanttTimelineItem* AItem) const;
    void UpdateLinkedItem(TKyrVexGanttTimelineItem* AItem, int AResourceDelta, TDateTime AEndDelta,
                          TDateTime AStartDelta);

    const TKyrVexGanttTimelineCache& ItemCache() const { return FItemCache; }
    const TKyrVexGanttTimelineDisplayList& ItemDisplay() const { return FItemDisplay; }
    // Drops the item's pieces on a position (-1: all) from the display list and the cache.
    void RemoveItemCache(TKyrVexGanttTimelineItem* AItem, int APosition);
    void ClearItemCache();
    // Hands a built piece of AItem to the cache; background pieces paint beneath the others.
    TKyrVexGanttTimelineCacheItem* AdoptItemPiece(std::unique_ptr<TKyrVexGanttTimelineCacheItem> APiece,
                                                  TKyrVexGanttTimelineItem* AItem, bool ABeneath);

    // Called back by items: recompute covered positions, flag conflicts, run the layout.
    virtual void DirtyItemPositions(TKyrVexGanttTimelineItem* AItem) = 0;
    virtual void MarkConflictsDirty(TKyrVexGanttTimelineItem* AItem) = 0;
    virtual void UpdateItemLayout() = 0;

protected:
    friend class TKyrVexGanttTimelineItems;
    template <typename>
    friend class TKyrVexGanttTimelineEntries;

    // Collection notifications.
    virtual void ItemAdded(TKyrVexGanttTimelineItem* AItem) = 0;
    // Before the item is taken out: clear every reference the view keeps to it.
    virtual void ItemRemoving(TKyrVexGanttTimelineItem* AItem);
    // After it is gone: refresh the layout of the positions it covered.
    virtual void ItemRemoved(const std::vector<int>& APositions) = 0;
    virtual void ItemsCleared() = 0;
    virtual void ResourcesChanged() = 0;
    virtual void GroupsChanged() = 0;

    TKyrVexGanttTimelineCache FItemCache;
    TKyrVexGanttTimelineDisplayList FItemDisplay;

private:
    qint64 FNextSequence = 1;
    qint64 FNextBackgroundSequence = -1;
    std::unique_ptr<TKyrVexGanttTimelineItems> FItems;
    std::unique_ptr<TKyrVexGanttTimelineResources> FResources;
    std::unique_ptr<TKyrVexGanttTimelineGroups> FGroups;
    std::unique_ptr<TKyrVexGanttTimelineItem> FDefaultItem;
};

template <typename T>
T* TKyrVexGanttTimelineEntries<T>::Add()
{
    T* entry = this->Append(std::make_unique<T>());
    Changed();
    return entry;
}

template <typename T>
void TKyrVexGanttTimelineEntries<T>::Delete(int AIndex)
{
    this->Take(AIndex);
    Changed();
}

template <typename T>
void TKyrVexGanttTimelineEntries<T>::Clear()
{
    if (this->FItems.empty())
        return;
    this->FItems.clear();
    Changed();
}

template <typename T>
void TKyrVexGanttTimelineEntries<T>::Changed()
{
    if constexpr (std::is_same_v<T, TKyrVexGanttTimelineResource>)
        this->FGanttTimeline->ResourcesChanged();
    else
        this->FGanttTimeline->GroupsChanged();
}
