/*
 * Keeps the horizontal geometry as dense per-column vectors plus prefix-sum positions. Load,
 * SetWidth and Stretch change the widths and then rebuild the positions. InView and the two column
 * searches only read those positions.
 */
#include "list/ganttlistcolumngrid.h"

#include <algorithm>
#include <cmath>

void TKyrVexGanttListColumnGrid::Load(std::vector<double> widths, std::vector<double> minimumWidths, std::vector<bool> visible)
{
    FWidths = std::move(widths);
    FMinimumWidths = std::move(minimumWidths);
    FVisible = std::move(visible);
    // A shorter vector is padded, with missing minimums set to 0 and missing columns counted as
    // visible; a longer one is cut to the widths' length.
    FMinimumWidths.resize(FWidths.size(), 0);
    FVisible.resize(FWidths.size(), true);
    // Negative widths become 0, so the positions never decrease.
    for (double& width : FWidths)
        width = std::max(0.0, width);
    UpdatePositions();
}

double TKyrVexGanttListColumnGrid::Width(int column) const
{
    return column >= 0 && column < Count() ? FWidths[column] : 0;
}

double TKyrVexGanttListColumnGrid::MinimumWidth(int column) const
{
    return column >= 0 && column < Count() ? FMinimumWidths[column] : 0;
}

double TKyrVexGanttListColumnGrid::Position(int column) const
{
    // Count() itself is accepted as the right edge of the last column; anything else outside the
    // range gives -1.
    return column >= 0 && column <= Count() ? FPositions[column] : -1;
}

void TKyrVexGanttListColumnGrid::SetWidth(int column, double width)
{
    if (column < 0 || column >= Count())
        return;
    FWidths[column] = std::max(0.0, width);
    UpdatePositions();
}

double TKyrVexGanttListColumnGrid::TotalMinimumWidth() const
{
    double total = 0;
    for (double minimum : FMinimumWidths)
        total += minimum;
    return total;
}

void TKyrVexGanttListColumnGrid::Stretch(const TKyrVexGanttListStretch& stretch, double availableWidth)
{
    if (!stretch.Enabled)
        return;
    std::vector<int> shown;
    for (int column = 0; column < Count(); ++column)
        if (FVisible[column])
            shown.push_back(column);
    if (shown.empty())
        return;
    // A single visible column takes the whole available width, even below its minimum.
    if (shown.size() == 1) {
        FWidths[shown.front()] = std::max(0.0, availableWidth);
    } else if (stretch.All) {
        // For example, with 3 visible columns and 300 available, each column gets 100, or its
        // minimum if that is larger, so the total can exceed the available width.
        const double share = availableWidth / static_cast<double>(shown.size());
        for (int column : shown)
            FWidths[column] = std::max(share, FMinimumWidths[column]);
    } else {
        // A negative Column picks the last visible column. A target beyond the columns or hidden
        // leaves every width unchanged.
        const int target = stretch.Column < 0 ? shown.back() : stretch.Column;
        if (target >= Count() || !FVisible[target]) {
            UpdatePositions();
            return;
        }
        double others = 0;
        for (int column : shown)
            if (column != target)
                others += FWidths[column];
        // For example, with 500 available and the others at 150 and 200, the target gets 150,
        // raised to its minimum if that is larger.
        FWidths[target] = std::max(availableWidth - others, FMinimumWidths[target]);
    }
    UpdatePositions();
}

void TKyrVexGanttListColumnGrid::UpdatePositions()
{
    // The positions have Count()+1 entries starting at 0, and hidden columns' widths count too;
    // widths 100 and 50 give 0, 100, 150.
    FPositions.assign(FWidths.size() + 1, 0);
    for (std::size_t column = 0; column < FWidths.size(); ++column)
        FPositions[column + 1] = FPositions[column] + FWidths[column];
}

TKyrVexGanttListColumnGrid::Range TKyrVexGanttListColumnGrid::InView(double position, double viewWidth) const
{
    Range range;
    for (int column = 0; column < Count(); ++column) {
        const double left = FPositions[column] - position;
        const double right = FPositions[column + 1] - position;
        // Start is the first column whose right edge lies past the view's left edge; a column
        // ending exactly at position is skipped.
        if (range.Start < 0 && right > 0) {
            range.Start = column;
            range.StartX = std::trunc(left);
        }
        // Example: widths 100, 50, 100 at position 120 with a view of 100. Column 1 spans -20 to
        // 30, so Start is 1 with StartX -20; column 2 reaches 130, which is at least 100, so Stop
        // is 2 with StopX 130.
        if (range.Start >= 0 && right >= viewWidth) {
            range.Stop = column;
            range.StopX = std::trunc(right);
            break;
        }
    }
    // When the content ends inside the view, the last column becomes Stop.
    if (range.Start >= 0 && range.Stop < 0) {
        range.Stop = Count() - 1;
        range.StopX = std::trunc(FPositions.back() - position);
    }
    return range;
}

int TKyrVexGanttListColumnGrid::FirstColumnEndingAtOrAfter(double left) const
{
    for (int column = 0; column < Count(); ++column)
        if (FPositions[column + 1] >= left)
            return column;
    // When no edge reaches left, the last column is returned, which is -1 when there are no
    // columns.
    return Count() - 1;
}

int TKyrVexGanttListColumnGrid::LastColumnStartingAtOrBefore(double right) const
{
    for (int column = Count() - 1; column >= 0; --column)
        if (FPositions[column] <= right)
            return column;
    return Count() > 0 ? 0 : -1;
}
