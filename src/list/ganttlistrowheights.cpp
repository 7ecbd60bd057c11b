/*
 * Keeps row heights as a one-based Fenwick tree: FTree[i] sums the heights of the lowbit(i) rows
 * ending at row i-1. Assign builds it in linear time, Add climbs to the covering entries,
 * PrefixSum descends, and RowsUpTo searches by halving steps.
 */
#include "list/ganttlistrowheights.h"

#include <bit>

void TKyrVexGanttListRowHeights::Assign(const std::vector<double>& heights)
{
    const std::size_t n = heights.size();
    FTree.assign(n + 1, 0.0);
    for (std::size_t i = 1; i <= n; ++i) {
        FTree[i] += heights[i - 1];
        // i & (~i + 1) is the lowest set bit of i, so i = 6 passes its total up to entry 8.
        const std::size_t up = i + (i & (~i + 1));
        if (up <= n)
            FTree[up] += FTree[i];
    }
}

void TKyrVexGanttListRowHeights::Add(int row, double delta)
{
    const std::size_t n = FTree.size() - 1;
    for (std::size_t i = static_cast<std::size_t>(row) + 1; i <= n; i += i & (~i + 1))
        FTree[i] += delta;
}

double TKyrVexGanttListRowHeights::PrefixSum(int row) const
{
    double sum = 0;
    for (std::size_t i = static_cast<std::size_t>(row); i > 0; i -= i & (~i + 1))
        sum += FTree[i];
    return sum;
}

int TKyrVexGanttListRowHeights::RowsUpTo(double y) const
{
    const std::size_t n = FTree.empty() ? 0 : FTree.size() - 1;
    std::size_t position = 0;
    double remaining = y;
    // With four rows of 25 and y = 60: step 4 rejects 100, step 2 takes 50, step 1 rejects 25,
    // giving 2.
    for (std::size_t step = std::bit_floor(n); step > 0; step >>= 1) {
        const std::size_t next = position + step;
        if (next <= n && FTree[next] <= remaining) {
            position = next;
            remaining -= FTree[next];
        }
    }
    return static_cast<int>(position);
}
