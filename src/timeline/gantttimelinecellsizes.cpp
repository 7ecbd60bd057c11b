/*
 * Holds the sizes of one axis of the timeline grid: a count, a default size, optional stretching,
 * and a sparse list of explicit per-cell sizes. UpdatePositions turns these into a total and, only
 * when some explicit size falls inside the count, a prefix-sum table of starts. Start, IndexAt,
 * VisibleRange and ViewPortSize answer from that table, or arithmetically when the axis is
 * uniform. SetCount, SetDefaultSize, SetSize and SetStretch do not recompute positions, so
 * UpdatePositions must follow them.
 */
#include "timeline/gantttimelinecellsizes.h"

#include <algorithm>
#include <cmath>

int TKyrVexGanttTimelineDoubleList::IndexOfValue(int ACellVal) const
{
    const auto it = FIndexOfCell.find(ACellVal);
    return it == FIndexOfCell.end() ? -1 : it->second;
}

void TKyrVexGanttTimelineDoubleList::SetSize(int ACellVal, double ASize, double ADefault)
{
    const int index = IndexOfValue(ACellVal);
    // Setting a cell back to the default removes its entry, so the list only holds cells that
    // differ from the default.
    if (ASize == ADefault) {
        if (index < 0)
            return;
        // Swap with the last entry so deletion stays O(1); order carries no meaning.
        const int last = Count() - 1;
        if (index != last) {
            FItems[index] = FItems[last];
            // The entry moved into the freed slot needs its index updated. When the removed entry
            // was last, this step is skipped and only the erase runs.
            FIndexOfCell[FItems[index].FCellVal] = index;
        }
        FItems.pop_back();
        FIndexOfCell.erase(ACellVal);
        return;
    }
    // Negative sizes are stored as 0.
    const double stored = std::max(0.0, ASize);
    if (index >= 0) {
        FItems[index].FValue = stored;
        return;
    }
    FIndexOfCell.emplace(ACellVal, Count());
    FItems.push_back({stored, ACellVal});
}

double TKyrVexGanttTimelineDoubleList::SizeOr(int ACellVal, double ADefault) const
{
    const int index = IndexOfValue(ACellVal);
    return index < 0 ? ADefault : FItems[index].FValue;
}

void TKyrVexGanttTimelineDoubleList::Clear()
{
    FItems.clear();
    FIndexOfCell.clear();
}

TKyrVexGanttTimelineCellSizes::TKyrVexGanttTimelineCellSizes(int ACount, double ADefaultSize)
    : FCount(std::max(0, ACount))
    , FDefaultSize(std::max(0.0, ADefaultSize))
{
    UpdatePositions();
}

void TKyrVexGanttTimelineCellSizes::SetCount(int ACount)
{
    FCount = std::max(0, ACount);
}

void TKyrVexGanttTimelineCellSizes::SetDefaultSize(double ASize)
{
    FDefaultSize = std::max(0.0, ASize);
}

void TKyrVexGanttTimelineCellSizes::SetSize(int AIndex, double ASize)
{
    FSizes.SetSize(AIndex, ASize, FDefaultSize);
}

void TKyrVexGanttTimelineCellSizes::ClearSizes()
{
    FSizes.Clear();
}

void TKyrVexGanttTimelineCellSizes::SetStretch(bool AOn, double AExtent)
{
    FStretched = AOn;
    if (AOn) {
        FSizes.Clear();
        // The extent is shared equally among the cells: 600 pixels over 24 rows gives 25 each.
        // With no cells the size is 0. Switching stretch off keeps this value, but Size no longer
        // reads it.
        FStretchSize = FCount > 0 ? std::max(0.0, AExtent) / FCount : 0;
    }
}

double TKyrVexGanttTimelineCellSizes::Size(int AIndex) const
{
    if (AIndex < 0 || AIndex >= FCount)
        return 0;
    return FStretched ? FStretchSize : FSizes.SizeOr(AIndex, FDefaultSize);
}

void TKyrVexGanttTimelineCellSizes::UpdatePositions()
{
    FStarts.clear();
    // The axis counts as uniform when it is stretched, when it has no explicit sizes, or when
    // every explicit size belongs to an index outside the range 0 to count. Then FStarts stays
    // empty and only the total is set.
    bool uniform = FStretched || FSizes.Count() == 0;
    if (!uniform) {
        uniform = true;
        for (int i = 0; i < FSizes.Count() && uniform; ++i)
            uniform = FSizes[i].FCellVal < 0 || FSizes[i].FCellVal >= FCount;
    }
    if (uniform) {
        FTotal = UniformSize() * FCount;
        return;
    }
    // FStarts holds count plus one entries: sizes 30, 50 and 30 give 0, 30, 80 and 110, and a
    // total of 110.
    FStarts.resize(static_cast<size_t>(FCount) + 1);
    double sum = 0;
    for (int i = 0; i < FCount; ++i) {
        FStarts[i] = sum;
        sum += FSizes.SizeOr(i, FDefaultSize);
    }
    FStarts[FCount] = sum;
    FTotal = sum;
}

double TKyrVexGanttTimelineCellSizes::Start(int AIndex) const
{
    // The index equal to count returns the end of the last cell. Other out-of-range indices return
    // -1.
    if (AIndex < 0 || AIndex > FCount)
        return -1;
    if (AIndex == FCount)
        return FTotal;
    return IsUniform() ? UniformSize() * AIndex : FStarts[AIndex];
}

int TKyrVexGanttTimelineCellSizes::FirstEndingAfter(double ADistance, bool AStrict) const
{
    // This returns the first cell whose end is not before the distance, or the count if there is
    // none. In strict mode an end equal to the distance counts as before, which gives the cell
    // holding the distance. For example, with 30-pixel cells and distance 60, strict mode gives 2
    // and non-strict mode gives 1.
    if (FCount == 0)
        return 0;
    const auto endsBefore = [&](double AEnd) { return AStrict ? AEnd <= ADistance : AEnd < ADistance; };
    if (IsUniform()) {
        const double size = UniformSize();
        // With zero-size cells every end is 0.
        if (size <= 0)
            return endsBefore(0) ? FCount : 0;
        // Guess arithmetically, then correct the floating-point edge.
        double guess = std::floor(ADistance / size);
        guess = std::clamp(guess, 0.0, static_cast<double>(FCount));
        int index = static_cast<int>(guess);
        while (index > 0 && !endsBefore(size * index))
            --index;
        while (index < FCount && endsBefore(size * (index + 1)))
            ++index;
        return index;
    }
    // Ends are the starts shifted by one.
    const auto first = FStarts.begin() + 1;
    // upper_bound finds the first end greater than the distance, and lower_bound finds the first
    // end not less than it.
    const auto it = AStrict ? std::upper_bound(first, FStarts.end(), ADistance)
                            : std::lower_bound(first, FStarts.end(), ADistance);
    return static_cast<int>(it - first);
}

int TKyrVexGanttTimelineCellSizes::IndexAt(double ADistance) const
{
    const int index = FirstEndingAfter(ADistance, false);
    return index < FCount ? index : -1;
}

int TKyrVexGanttTimelineCellSizes::IndexContaining(double ADistance) const
{
    if (FCount == 0)
        return -1;
    return std::min(FirstEndingAfter(ADistance, true), FCount - 1);
}

TKyrVexGanttTimelineVisibleRange TKyrVexGanttTimelineCellSizes::VisibleRange(double AOffset, double AExtent) const
{
    TKyrVexGanttTimelineVisibleRange range;
    // Start is the cell holding AOffset. StartPos is negative when that cell is partly scrolled
    // off: an offset of 45 over 30-pixel cells gives cell 1 at -15. With an extent of 100, the
    // stop is cell 4, ending at 105. Past the last cell, the stop is capped to the last cell.
    const int start = FirstEndingAfter(AOffset, true);
    if (start >= FCount)
        return range;
    range.Start = start;
    range.StartPos = std::trunc(Start(start) - AOffset);
    const int stop = FirstEndingAfter(AOffset + AExtent, false);
    range.Stop = stop < FCount ? stop : FCount - 1;
    range.StopPos = std::trunc(End(range.Stop) - AOffset);
    return range;
}

int TKyrVexGanttTimelineCellSizes::ViewPortSize(double AExtent) const
{
    if (FCount == 0 || FTotal <= AExtent)
        return 0;
    // The last k cells overflow first when start(count - k) < total - extent.
    const double limit = FTotal - AExtent;
    int lo = 0;
    int hi = FCount - 1; // largest j with Start(j) < limit
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (Start(mid) < limit)
            lo = mid;
        else
            hi = mid - 1;
    }
    const int added = FCount - lo;
    return std::max(1, added - 1);
}
