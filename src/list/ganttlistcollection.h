#pragma once
// An ordered list of items that it creates and destroys; each item knows its
// position (Index). Base of the columns, groups, nodes and values collections.

#include <algorithm>
#include <memory>
#include <vector>

template <typename Item>
class TKyrVexGanttListCollection {
public:
    TKyrVexGanttListCollection() = default;
    TKyrVexGanttListCollection(const TKyrVexGanttListCollection&) = delete;
    TKyrVexGanttListCollection& operator=(const TKyrVexGanttListCollection&) = delete;
    virtual ~TKyrVexGanttListCollection() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    // The item at index, nil outside the collection.
    Item* Items(int index) const
    {
        return index >= 0 && index < Count() ? FItems[static_cast<std::size_t>(index)].get() : nullptr;
    }
    int IndexOf(const Item* item) const { return item && item->Index() < Count() && Items(item->Index()) == item ? item->Index() : -1; }

    auto begin() const { return FItems.begin(); }
    auto end() const { return FItems.end(); }

protected:
    // Places item at index (clamped to the collection) and renumbers the items behind it.
    Item& PlaceItem(std::unique_ptr<Item> item, int index)
    {
        const int at = std::clamp(index, 0, Count());
        Item& placed = *item;
        FItems.insert(FItems.begin() + at, std::move(item));
        Renumber(at);
        return placed;
    }
    // Removes the item at index from the collection without destroying it.
    std::unique_ptr<Item> TakeItem(int index)
    {
        std::unique_ptr<Item> taken = std::move(FItems[static_cast<std::size_t>(index)]);
        FItems.erase(FItems.begin() + index);
        Renumber(index);
        return taken;
    }
    // Destroys every item at once (not one by one from the front).
    void DestroyAll() { std::vector<std::unique_ptr<Item>>().swap(FItems); }
    void Renumber(int from)
    {
        for (int index = from; index < Count(); ++index)
            FItems[static_cast<std::size_t>(index)]->FIndex = index;
    }

    std::vector<std::unique_ptr<Item>> FItems;
};

// Base of every collection item: its position in its collection.
class TKyrVexGanttListCollectionItem {
public:
    int Index() const { return FIndex; }

private:
    template <typename> friend class TKyrVexGanttListCollection;
    int FIndex = -1;
};
