#pragma once
// The horizontal geometry of the list: one width, minimum width and left
// position per column (dense, indexed by column), the stretching of the
// columns to the content width, and the columns in view for a scroll offset.

#include <vector>

struct TKyrVexGanttListStretch {
    bool Enabled = true;
    bool All = true;
    int Column = -1; // -1 or any other negative value: the last column
};

class TKyrVexGanttListColumnGrid {
public:
    // Widths and minimum widths (0 for invisible columns) as the columns define them.
    void Load(std::vector<double> widths, std::vector<double> minimumWidths, std::vector<bool> visible);
    int Count() const { return static_cast<int>(FWidths.size()); }
    double Width(int column) const;
    double MinimumWidth(int column) const;
    // Left edge of column; Position(Count()) is the right edge of the last column.
    double Position(int column) const;
    double TotalWidth() const { return FPositions.empty() ? 0 : FPositions.back(); }
    // A width of its own for one column (sizing by the user or to the contents), never below 0.
    void SetWidth(int column, double width);

    // Fits the visible columns to availableWidth; a stretch column outside the
    // columns stretches nothing.
    void Stretch(const TKyrVexGanttListStretch& stretch, double availableWidth);
    double TotalMinimumWidth() const;

    struct Range {
        int Start = -1;
        int Stop = -1;
        double StartX = 0; // left edge of Start relative to the view
        double StopX = 0;  // right edge of Stop relative to the view
    };
    // Columns that intersect a view of viewWidth scrolled to position.
    Range InView(double position, double viewWidth) const;
    // The first column whose right edge is at or beyond left and the last whose
    // left edge is at or before right; -1 when there are no columns.
    int FirstColumnEndingAtOrAfter(double left) const;
    int LastColumnStartingAtOrBefore(double right) const;

private:
    void UpdatePositions();

    std::vector<double> FWidths;
    std::vector<double> FMinimumWidths;
    std::vector<bool> FVisible;
    std::vector<double> FPositions; // Count() + 1 entries
};
