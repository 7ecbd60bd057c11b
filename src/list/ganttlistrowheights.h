#pragma once
// Prefix sums over the heights of the visible rows (a Fenwick tree), so that the
// top of a row and the row at a y position are found in O(log rows) when rows
// have different heights.

#include <vector>

class TKyrVexGanttListRowHeights {
public:
    // Rebuilds the sums from the heights of all rows in O(rows).
    void Assign(const std::vector<double>& heights);

    // Adds delta to the height of one row.
    void Add(int row, double delta);
    // Sum of the heights of the rows before row (0 ≤ row ≤ Count()).
    double PrefixSum(int row) const;
    // The number of leading rows whose heights add up to at most y: the row that
    // holds y when y lies inside the rows.
    int RowsUpTo(double y) const;

private:
    std::vector<double> FTree; // one-based
};
