/*
 * Sorts a node collection by one column's text. Each node's text, stripped of HTML and upper-cased
 * in a-z when not case-sensitive, becomes a collator key once. Order then runs an index quicksort
 * whose compare reads those keys, and returns a permutation that SortOne passes to Rearrange, so
 * the nodes move only once, after all compares. Sort walks nested collections with its own stack
 * and sorts each collection before its children.
 */
#include "list/ganttlistnodesorter.h"

#include "list/ganttlistnode.h"

#include "graphics/htmltext.h"

#include <bit>

namespace {

class QuickSort {
public:
    QuickSort(std::vector<int>& items, const std::function<int(int, int)>& compare) : FItems(items), FCompare(compare) {}

    // depthLeft is the nesting still allowed and is passed by value, so both parts of a split
    // share the remainder. The loop keeps the larger part for itself and recurses into the smaller
    // one.
    void Run(int left, int right, int depthLeft)
    {
        while (left < right) {
            if (depthLeft-- <= 0) {
                MergeSort(left, right);
                return;
            }
            // pivot is a position, not a value. When an exchange moves the pivot element, pivot
            // follows it, so the scans keep comparing against the same item.
            int i = left, j = right, pivot = (left + right) / 2;
            do {
                // The i <= right and j >= left bounds keep the scans inside the range even when
                // the compare never answers equal for the pivot.
                while (i <= right && Compare(i, pivot) < 0)
                    ++i;
                while (j >= left && Compare(j, pivot) > 0)
                    --j;
                if (i <= j) {
                    std::swap(FItems[At(i)], FItems[At(j)]);
                    if (pivot == i)
                        pivot = j;
                    else if (pivot == j)
                        pivot = i;
                    ++i;
                    --j;
                }
            } while (i <= j);
            // A consistent compare always exchanges once, so both parts are smaller;
            // an inconsistent one may not, and must still make progress.
            j = std::min(j, right - 1);
            i = std::max(i, left + 1);
            if (j - left < right - i) {
                Run(left, j, depthLeft);
                left = i;
            } else {
                Run(i, right, depthLeft);
                right = j;
            }
        }
    }

private:
    static std::size_t At(int i) { return static_cast<std::size_t>(i); }
    int Compare(int a, int b) const { return FCompare(FItems[At(a)], FItems[At(b)]); }

    // Bottom-up and stable; bounded for any compare answer.
    void MergeSort(int left, int right)
    {
        // The range is copied out so that each pass reads buffer while writing merged; after a
        // pass the two swap roles.
        std::vector<int> buffer(FItems.begin() + left, FItems.begin() + right + 1);
        std::vector<int> merged(buffer.size());
        const std::size_t n = buffer.size();
        for (std::size_t width = 1; width < n; width *= 2) {
            for (std::size_t lo = 0; lo < n; lo += 2 * width) {
                const std::size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
                std::size_t a = lo, b = mid, out = lo;
                while (a < mid && b < hi)
                    merged[out++] = FCompare(buffer[a], buffer[b]) > 0 ? buffer[b++] : buffer[a++];
                while (a < mid)
                    merged[out++] = buffer[a++];
                while (b < hi)
                    merged[out++] = buffer[b++];
            }
            buffer.swap(merged);
        }
        std::copy(buffer.begin(), buffer.end(), FItems.begin() + left);
    }

    std::vector<int>& FItems;
    // Held by reference, so the compare must outlive the sort, as it does in Order, where the
    // QuickSort lives only for the call.
    const std::function<int(int, int)>& FCompare;
};

// Upper case for the letters a-z only, as the sort's case rule says.
QString AsciiUpper(QString text)
{
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

} // namespace

TKyrVexGanttListNodeSorter::TKyrVexGanttListNodeSorter(int column, TKyrVexGanttListNodesSortMode mode, bool caseSensitive,
                                                       TextSource text, CompareEvent compare)
    : FColumn(column)
    , FMode(mode)
    , FCaseSensitive(caseSensitive)
    , FText(std::move(text))
    , FCompare(std::move(compare))
{
    // The collator always tells case apart; case-insensitive sorting comes only from AsciiUpper,
    // so letters outside a-z keep their case.
    FCollator.setCaseSensitivity(Qt::CaseSensitive);
}

std::vector<int> TKyrVexGanttListNodeSorter::Order(int count, const std::function<int(int, int)>& compare)
{
    // A negative count gives an empty order; otherwise the order starts as the identity, order[k]
    // = k.
    std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
    for (int k = 0; k < count; ++k)
        order[static_cast<std::size_t>(k)] = k;
    if (count > 1) {
        // Far more nesting than a fair middle pivot needs: only crafted input gets there.
        const int depth = 4 * std::bit_width(static_cast<unsigned>(count)) + 16;
        // For count 1000, bit_width is 10 and the limit is 4 * 10 + 16 = 56 levels.
        QuickSort(order, compare).Run(0, count - 1, depth);
    }
    return order;
}

void TKyrVexGanttListNodeSorter::Sort(TKyrVexGanttListNodes& nodes, bool recurse)
{
    // Depth first without recursion: a collection tree may be deeper than the stack.
    std::vector<TKyrVexGanttListNodes*> pending{&nodes};
    // Each collection is sorted before its children are queued. The children are pushed in
    // reverse, so they are popped in their new order.
    while (!pending.empty()) {
        TKyrVexGanttListNodes& collection = *pending.back();
        pending.pop_back();
        SortOne(collection);
        if (recurse)
            for (auto it = collection.end(); it != collection.begin();)
                pending.push_back(&(*--it)->Nodes());
    }
}

void TKyrVexGanttListNodeSorter::SortOne(TKyrVexGanttListNodes& nodes)
{
    const int count = nodes.Count();
    if (count < 2)
        return;
    // Keys are indexed by the nodes' current positions, which are what Order's compare receives;
    // nodes do not move until Rearrange.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(static_cast<std::size_t>(count));
    for (const auto& node : nodes) {
        const QString text = TKyrVexHTMLText::GetStrippedHTMLText(FText(*node, FColumn));
        keys.push_back(FCollator.sortKey(FCaseSensitive ? text : AsciiUpper(text)));
    }
    const int sign = FMode == TKyrVexGanttListNodesSortMode::nsmDescending ? -1 : 1;
    const auto compare = [&](int a, int b) {
        const int base = keys[static_cast<std::size_t>(a)].compare(keys[static_cast<std::size_t>(b)]);
        // The key result is reduced to -1, 0 or 1 and flipped for descending: a lower key gives -1
        // ascending and 1 descending. The event may then overwrite it through its reference.
        int result = base < 0 ? -sign : base > 0 ? sign : 0;
        if (FCompare)
            FCompare(*nodes.Items(a), *nodes.Items(b), FColumn, result);
        return result;
    };
    nodes.Rearrange(Order(count, compare));
}
