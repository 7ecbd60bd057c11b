// The chart's dependencies indexed by the rows they span, so that a paint finds the lines
// that pass through its rows without walking the whole plan.
//
// A span runs from the upper to the lower of a dependency's two rows. Spans are kept in
// classes by their length (0, 1, 2-3, 4-7, ...), each sorted by its upper row: the spans
// of one class that overlap the rows in view start at most the class's longest length
// above them, so a query binary-searches each class and tests only that window. Building
// costs O(D log D) once per refill of the rows; a query costs O(log D) per class plus the
// spans it looks at, about twice those it returns.
//
// Entries name rows and list positions, not objects: an entry that went stale since the
// build resolves to no line or to a line the paint checks again, never to freed memory.
#pragma once

#include <array>
#include <vector>

class TKyrVexCustomGanttChart;

class TKyrVexGanttDependencySpans
{
public:
    struct TSpan {
        int Low = 0;  // the upper of the two rows
        int High = 0; // the lower of the two rows
        int OwnerRow = 0;
        int Index = 0; // the dependency's place in its owner's list
    };

    // Every dependency whose owner and target both have a row in the chart.
    void Build(const TKyrVexCustomGanttChart& AChart);
    // Calls AVisit for each span that overlaps the rows AFirst to ALast.
    template <typename TVisit>
    void ForEachOverlapping(int AFirst, int ALast, TVisit&& AVisit) const;
    int Count() const;

private:
    static constexpr int Classes = 32;
    static int ClassOf(int ALength);
    // The first span of class AClass that starts at or below ARow.
    std::vector<TSpan>::const_iterator FirstFrom(int AClass, int ARow) const;

    std::array<std::vector<TSpan>, Classes> FByLength;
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
