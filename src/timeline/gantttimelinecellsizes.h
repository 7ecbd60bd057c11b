#pragma once
// Sizes and start offsets of the cells along one axis of the timeline grid.
//
// Explicit sizes are kept sparse (most cells have the default size). Start
// offsets are a dense prefix-sum array built once per layout, or computed
// arithmetically while every cell has the default size, so the lookups that
// run per mouse move and per scroll step are O(1) or O(log n).

#include <unordered_map>
#include <vector>

struct TKyrVexGanttTimelineDoubleListItem
{
    double FValue = 0;
    int FCellVal = 0; // the row or column index
};

// Explicit sizes keyed by cell index; entries equal to the default are not kept.
class TKyrVexGanttTimelineDoubleList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TKyrVexGanttTimelineDoubleListItem& operator[](int AIndex) const { return FItems.at(AIndex); }
    // Index of the entry of that cell, else -1.
    int IndexOfValue(int ACellVal) const;
    // Stores ASize for the cell: removed when equal to ADefault, negative stored as 0.
    void SetSize(int ACellVal, double ASize, double ADefault);
    double SizeOr(int ACellVal, double ADefault) const;
    void Clear();

private:
    std::vector<TKyrVexGanttTimelineDoubleListItem> FItems;
    std::unordered_map<int, int> FIndexOfCell;
};

// The span of cells that intersects a viewport, with their screen edges.
struct TKyrVexGanttTimelineVisibleRange
{
    int Start = -1;
    int Stop = -1;
    double StartPos = 0; // offset of Start's leading edge relative to the viewport
    double StopPos = 0;  // offset of Stop's trailing edge relative to the viewport
};

class TKyrVexGanttTimelineCellSizes
{
public:
    TKyrVexGanttTimelineCellSizes(int ACount, double ADefaultSize);

    int Count() const { return FCount; }
    void SetCount(int ACount);
    double DefaultSize() const { return FDefaultSize; }
    void SetDefaultSize(double ASize);

    const TKyrVexGanttTimelineDoubleList& ExplicitSizes() const { return FSizes; }
    void SetSize(int AIndex, double ASize);
    void ClearSizes();
    // Every cell shares AExtent equally (or the default again with AOn false).
    void SetStretch(bool AOn, double AExtent);

    double Size(int AIndex) const;
    // Rebuilds the start offsets; call after sizes or the count changed.
    void UpdatePositions();

    // Start offset of a cell; index == Count() gives the total; -1 otherwise.
    double Start(int AIndex) const;
    double End(int AIndex) const { return Start(AIndex) + Size(AIndex); }
    double Total() const { return FTotal; }

    // First cell whose end is not less than ADistance; -1 past the last cell.
    int IndexAt(double ADistance) const;
    // The cell whose half-open span [start, end) holds ADistance, clamped to the cells.
    int IndexContaining(double ADistance) const;
    // Cells intersecting [AOffset, AOffset + AExtent].
    TKyrVexGanttTimelineVisibleRange VisibleRange(double AOffset, double AExtent) const;
    // Whole cells fitting in AExtent, counted from the last one backwards; 0 when all fit.
    int ViewPortSize(double AExtent) const;

private:
    bool IsUniform() const { return FStarts.empty(); }
    double UniformSize() const { return FStretched ? FStretchSize : FDefaultSize; }
    // First index whose end is > ADistance (AStrict) or >= ADistance, else Count().
    int FirstEndingAfter(double ADistance, bool AStrict) const;

    int FCount;
    double FDefaultSize;
    bool FStretched = false;
    double FStretchSize = 0;
    TKyrVexGanttTimelineDoubleList FSizes;
    std::vector<double> FStarts; // Count() + 1 offsets when sizes differ; empty when uniform
    double FTotal = 0;
};
