// The chart's dependencies indexed by the rows they span, so that a paint finds the lines
// that pass through its rows without walking the whole plan.
//
// A span runs from the upper to the lower of a dependency's two rows. Spans are kept in
// classes by their length (0, 1, 2-3, 4-7, ...), each sorted by its upper row: the spans
// of one class that overlap the rows in view start at most the class's longest length
// above them, so a query binary-searches each class and tests only that window. A query
// costs O(log D) per class plus the spans it looks at, about twice those it returns.
//
// Upkeep: the index is built whole, in O(D log D), at its first use after the chart
// re-read its rows (Invalidate). A refresh of some tasks notes the owners of the
// dependencies they own or are the target of (Refresh); the next use checks only those:
// when their rows still match, nothing is written, which is the case for every move and
// resize; added, removed or retargeted links replace their owners' spans in one O(D)
// pass, however many there are. Within a class, spans keep one order
// (upper row, owner row, place in the owner's list), so an index kept up this way equals
// one built from scratch, entry for entry and in the order a query visits them.
//
// Entries name rows and list positions, not objects: an entry that went stale since the
// build resolves to no line or to a line the paint checks again, never to freed memory.
#pragma once

#include <array>
#include <span>
#include <vector>

class TKyrVexCustomGanttChart;
class TKyrVexGanttTask;

class TKyrVexGanttDependencySpans
{
public:
    struct TSpan {
        int Low = 0;  // the upper of the two rows
        int High = 0; // the lower of the two rows
        int OwnerRow = 0;
        int Index = 0; // the dependency's place in its owner's list

        bool operator==(const TSpan&) const = default;
    };

    // The chart's rows changed: the next Update builds the index again.
    void Invalidate();
    // Brings the index up to date: built from every dependency whose owner and target both
    // have a row in the chart, or only the refreshed owners checked again.
    void Update(const TKyrVexCustomGanttChart& AChart);
    // The dependencies of these tasks, as owner or as target, may have changed while the
    // rows stayed: their owners' rows are noted for the next Update, O(links) each.
    void Refresh(const TKyrVexCustomGanttChart& AChart, const std::vector<TKyrVexGanttTask*>& ATasks);
    // Calls AVisit for each span that overlaps the rows AFirst to ALast.
    template <typename TVisit>
    void ForEachOverlapping(int AFirst, int ALast, TVisit&& AVisit) const;
    int Count() const;

private:
    static constexpr int Classes = 32;
    static int ClassOf(int ALength);
    static bool Before(const TSpan& A, const TSpan& B);
    // Appends the spans of the dependencies owned by the task in ARow.
    static void AppendSpansOf(const TKyrVexCustomGanttChart& AChart, int ARow, std::vector<TSpan>& AOut);
    std::vector<TSpan>& ClassFor(const TSpan& ASpan);
    // Checks the noted owners against the chart and replaces the spans of those that differ.
    void Recheck(const TKyrVexCustomGanttChart& AChart);
    // Whether the index holds exactly these spans for the owner in ARow.
    bool Holds(int ARow, std::span<const TSpan> ASpans) const;
    // Drops every span of the owners in ARows (sorted) and adds ANew, all of those owners'.
    void Replace(const std::vector<int>& ARows, std::vector<TSpan> ANew);
    // The first span of class AClass that starts at or below ARow.
    std::vector<TSpan>::const_iterator FirstFrom(int AClass, int ARow) const;

    std::array<std::vector<TSpan>, Classes> FByLength;
    // How many spans each row owns.
    std::vector<int> FOwned;
    // Owners refreshed since the last Update, with repeats.
    std::vector<int> FDirtyRows;
    bool FCurrent = false;
};

template <typename TVisit>
void TKyrVexGanttDependencySpans::ForEachOverlapping(int AFirst, int ALast, TVisit&& AVisit) const
{
    for (int c = 0; c < Classes; ++c) {
        const std::vector<TSpan>& spans = FByLength[static_cast<std::size_t>(c)];
        if (spans.empty())
            continue;
        const long long longest = c == 0 ? 0 : (1LL << c) - 1;
        const long long from = static_cast<long long>(AFirst) - longest;
        for (auto it = FirstFrom(c, from < -1 ? -1 : static_cast<int>(from)); it != spans.end() && it->Low <= ALast;
             ++it) {
            if (it->High >= AFirst)
                AVisit(*it);
        }
    }
}
