// Owned collections: ordered lists whose items are created and destroyed by the list and
// know their own position, so that an item's index is O(1) and no search is ever needed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class TKyrVexOwnedCollection;

// Base of every collection item: the stored position in its collection.
class TKyrVexCollectionItem
{
public:
    virtual ~TKyrVexCollectionItem() = default;
    TKyrVexCollectionItem(const TKyrVexCollectionItem&) = delete;
    TKyrVexCollectionItem& operator=(const TKyrVexCollectionItem&) = delete;

    int Index() const { return FIndex; }

protected:
    TKyrVexCollectionItem() = default;

private:
    template <class T>
    friend class TKyrVexOwnedCollection;
    int FIndex = -1;
};

template <class T>
class TKyrVexOwnedCollection
{
public:
    TKyrVexOwnedCollection(const TKyrVexOwnedCollection&) = delete;
    TKyrVexOwnedCollection& operator=(const TKyrVexOwnedCollection&) = delete;

    int Count() const { return int(FItems.size()); }
    bool IsValidIndex(int index) const { return index >= 0 && index < Count(); }
    T* Items(int index) const { return IsValidIndex(index) ? FItems[std::size_t(index)].get() : nullptr; }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }

    // Range access over the items (raw pointers; the collection keeps ownership).
    class const_iterator
    {
    public:
        using Base = typename std::vector<std::unique_ptr<T>>::const_iterator;
        using iterator_category = std::forward_iterator_tag;
        using value_type = T*;
        using difference_type = std::ptrdiff_t;
        using pointer = T* const*;
        using reference = T*;

        const_iterator() = default;
        explicit const_iterator(Base it) : FIt(it) {}
        T* operator*() const { return FIt->get(); }
        const_iterator& operator++() { ++FIt; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++FIt; return old; }
        bool operator!=(const const_iterator& other) const { return FIt != other.FIt; }
        bool operator==(const const_iterator& other) const { return FIt == other.FIt; }

    private:
        Base FIt;
    };
    const_iterator begin() const { return const_iterator(FItems.begin()); }
    const_iterator end() const { return const_iterator(FItems.end()); }

protected:
    TKyrVexOwnedCollection() = default;
    ~TKyrVexOwnedCollection() = default;

    T* AppendItem(std::unique_ptr<T> item)
    {
        static_cast<TKyrVexCollectionItem*>(item.get())->FIndex = Count();
        FItems.push_back(std::move(item));
        return FItems.back().get();
    }

    // Inserts at index (clamped to [0, Count]) and renumbers the later items.
    T* InsertItem(int index, std::unique_ptr<T> item)
    {
        index = std::clamp(index, 0, Count());
        T* raw = item.get();
        FItems.insert(FItems.begin() + index, std::move(item));
        Renumber(index);
        return raw;
    }

    // Removes the item from the list (renumbering the rest) and hands it over.
    std::unique_ptr<T> TakeItem(int index)
    {
        if (!IsValidIndex(index))
            return nullptr;
        std::unique_ptr<T> item = std::move(FItems[std::size_t(index)]);
        FItems.erase(FItems.begin() + index);
        Renumber(index);
        static_cast<TKyrVexCollectionItem*>(item.get())->FIndex = -1;
        return item;
    }

    // Hands over every item at once; the list is empty before any item is destroyed.
    std::vector<std::unique_ptr<T>> TakeAll()
    {
        std::vector<std::unique_ptr<T>> items;
        items.swap(FItems);
        return items;
    }

    bool MoveItem(int from, int to)
    {
        if (!IsValidIndex(from))
            return false;
        to = std::clamp(to, 0, Count() - 1);
        if (from == to)
            return false;
        if (from < to)
            std::rotate(FItems.begin() + from, FItems.begin() + from + 1, FItems.begin() + to + 1);
        else
            std::rotate(FItems.begin() + to, FItems.begin() + from, FItems.begin() + from + 1);
        Renumber(std::min(from, to));
        return true;
    }

private:
    void Renumber(int from)
    {
        for (int i = from; i < Count(); ++i)
            static_cast<TKyrVexCollectionItem*>(FItems[std::size_t(i)].get())->FIndex = i;
    }

    std::vector<std::unique_ptr<T>> FItems;
};
