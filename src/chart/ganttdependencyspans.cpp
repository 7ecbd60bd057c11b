/*
 * Keeps two pieces of state in step: FByLength holds every span in its length class, sorted by
 * Before, and FOwned counts each row's spans. Update either rebuilds both from the chart's rows,
 * or hands the noted rows to Recheck. Recheck compares each noted row's current spans with the
 * index and passes just the rows that differ to Replace. Refresh only records rows and reads
 * nothing else; the work waits for the next Update. Invalidate makes that Update a full build.
 */
#include "chart/ganttdependencyspans.h"

#include "chart/ganttchart.h"
#include "model/gantttask.h"
#include "model/gantttaskdependency.h"

#include <algorithm>
#include <bit>
#include <utility>

// bit_width counts binary digits: length 0 is class 0, 1 is class 1, 3 is class 2 and 5 is class
// 3, so class c holds lengths up to 2^c - 1, the bound ForEachOverlapping subtracts from its first
// row.
int TKyrVexGanttDependencySpans::ClassOf(int ALength)
{
    return static_cast<int>(std::bit_width(static_cast<unsigned>(ALength)));
}

// Orders by upper row first, which FirstFrom's search relies on; owner row and list place then
// order the spans that start in the same row, so a patched class and a rebuilt one come out alike.
bool TKyrVexGanttDependencySpans::Before(const TSpan& A, const TSpan& B)
{
    if (A.Low != B.Low)
        return A.Low < B.Low;
    if (A.OwnerRow != B.OwnerRow)
        return A.OwnerRow < B.OwnerRow;
    return A.Index < B.Index;
}

std::vector<TKyrVexGanttDependencySpans::TSpan>& TKyrVexGanttDependencySpans::ClassFor(const TSpan& ASpan)
{
    return FByLength[static_cast<std::size_t>(ClassOf(ASpan.High - ASpan.Low))];
}

void TKyrVexGanttDependencySpans::AppendSpansOf(const TKyrVexCustomGanttChart& AChart, int ARow,
                                                std::vector<TSpan>& AOut)
{
    // A row without a task owns no spans.
    const TKyrVexGanttTask* owner = AChart.GetTaskByRow(ARow);
    if (!owner)
        return;
    const TKyrVexGanttTaskDependencies& dependencies = owner->TaskDependencies();
    for (int i = 0; i < dependencies.Count(); ++i) {
        const TKyrVexGanttTask* target = dependencies.Items(i)->DependsOnTask();
        // A dependency whose target is missing or has no row gives no span, but it still takes its
        // place in i, since i counts every entry of the owner's list; a dependency on its own row
        // gives a span of length 0.
        const int targetRow = target ? AChart.GetRowByTask(target) : -1;
        if (targetRow >= 0)
            AOut.push_back({std::min(ARow, targetRow), std::max(ARow, targetRow), ARow, i});
    }
}

void TKyrVexGanttDependencySpans::Invalidate()
{
    // The noted rows belong to the old build and are dropped with it.
    FCurrent = false;
    FDirtyRows.clear();
}

void TKyrVexGanttDependencySpans::Update(const TKyrVexCustomGanttChart& AChart)
{
    // Current with nothing noted is the usual case for a paint: no work at all.
    if (FCurrent) {
        if (!FDirtyRows.empty())
            Recheck(AChart);
        return;
    }
    FDirtyRows.clear();
    for (std::vector<TSpan>& spans : FByLength)
        spans.clear();
    // FOwned gets one zero per row, so its size records the build's row count, which Refresh and
    // Recheck compare against.
    FOwned.assign(static_cast<std::size_t>(AChart.GetRowCount()), 0);
    std::vector<TSpan> owned;
    for (int row = 0; row < AChart.GetRowCount(); ++row) {
        owned.clear();
        AppendSpansOf(AChart, row, owned);
        FOwned[static_cast<std::size_t>(row)] = static_cast<int>(owned.size());
        for (const TSpan& span : owned)
            ClassFor(span).push_back(span);
    }
    // Spans are appended by owner row; the sort puts each class in Before's order.
    for (std::vector<TSpan>& spans : FByLength)
        std::sort(spans.begin(), spans.end(), Before);
    FCurrent = true;
}

void TKyrVexGanttDependencySpans::Refresh(const TKyrVexCustomGanttChart& AChart,
                                          const std::vector<TKyrVexGanttTask*>& ATasks)
{
    // Before the first build, or after Invalidate, there is nothing to patch: the coming full
    // build reads every row.
    if (!FCurrent)
        return;
    // A task's spans as a target are owned by the tasks that depend on it.
    for (const TKyrVexGanttTask* task : ATasks) {
        const int row = task ? AChart.GetRowByTask(task) : -1;
        if (row < 0)
            continue;
        // The task's own row is noted for the dependencies it owns. If the task in row 5 is the
        // target of dependencies owned by rows 2 and 9, rows 5, 2 and 9 are all noted.
        FDirtyRows.push_back(row);
        for (const TKyrVexGanttTaskDependency* dependency : task->Successors()) {
            if (const int ownerRow = AChart.GetRowByTask(dependency->OwnerTask()); ownerRow >= 0)
                FDirtyRows.push_back(ownerRow);
        }
    }
    // Past one entry per row, checking them all costs more than building anew.
    if (FDirtyRows.size() > FOwned.size())
        Invalidate();
}

void TKyrVexGanttDependencySpans::Recheck(const TKyrVexCustomGanttChart& AChart)
{
    // Taking the list leaves it empty, so a rebuild below starts with none noted; sorting and
    // removing repeats leaves each row once and in order, as Replace's binary search needs.
    std::vector<int> rows = std::exchange(FDirtyRows, {});
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // Rows only change through a re-read, which invalidates: a row past the build's count
    // would mean that they changed unannounced.
    if (rows.back() >= static_cast<int>(FOwned.size()) || AChart.GetRowCount() != static_cast<int>(FOwned.size())) {
        // Invalidate comes first because Update only rebuilds when it is not current.
        Invalidate();
        Update(AChart);
        return;
    }
    std::vector<int> changed;
    std::vector<TSpan> fresh;
    std::vector<TSpan> owned;
    // changed stays sorted because rows is, and fresh gathers the current spans of every changed
    // row in one list.
    for (const int row : rows) {
        owned.clear();
        AppendSpansOf(AChart, row, owned);
        if (Holds(row, owned))
            continue;
        changed.push_back(row);
        fresh.insert(fresh.end(), owned.begin(), owned.end());
    }
    if (!changed.empty())
        Replace(changed, std::move(fresh));
}

bool TKyrVexGanttDependencySpans::Holds(int ARow, std::span<const TSpan> ASpans) const
{
    // The count comes first and costs no search: an owner that gained or lost a dependency fails
    // here.
    if (FOwned[static_cast<std::size_t>(ARow)] != static_cast<int>(ASpans.size()))
        return false;
    return std::all_of(ASpans.begin(), ASpans.end(), [this](const TSpan& span) {
        const std::vector<TSpan>& spans = FByLength[static_cast<std::size_t>(ClassOf(span.High - span.Low))];
        return std::binary_search(spans.begin(), spans.end(), span, Before);
    });
}

void TKyrVexGanttDependencySpans::Replace(const std::vector<int>& ARows, std::vector<TSpan> ANew)
{
    // Counts restart at zero and are counted up again from ANew, so a row whose dependencies all
    // went ends at 0.
    for (const int row : ARows)
        FOwned[static_cast<std::size_t>(row)] = 0;
    for (std::vector<TSpan>& spans : FByLength) {
        // Each class is walked once, with one binary search of the sorted rows per span.
        std::erase_if(spans, [&ARows](const TSpan& span) {
            return std::binary_search(ARows.begin(), ARows.end(), span.OwnerRow);
        });
    }
    // The new spans go in sorted, each class merged once.
    std::sort(ANew.begin(), ANew.end(), Before);
    // Each class's size before the append marks where its old sorted part ends.
    std::array<std::size_t, Classes> oldSizes{};
    for (int c = 0; c < Classes; ++c)
        oldSizes[static_cast<std::size_t>(c)] = FByLength[static_cast<std::size_t>(c)].size();
    for (const TSpan& span : ANew) {
        ClassFor(span).push_back(span);
        ++FOwned[static_cast<std::size_t>(span.OwnerRow)];
    }
    // inplace_merge joins the old sorted part and the appended sorted run; a class that got
    // nothing new is skipped.
    for (int c = 0; c < Classes; ++c) {
        std::vector<TSpan>& spans = FByLength[static_cast<std::size_t>(c)];
        const auto middle = spans.begin() + static_cast<std::ptrdiff_t>(oldSizes[static_cast<std::size_t>(c)]);
        if (middle != spans.end())
            std::inplace_merge(spans.begin(), middle, spans.end(), Before);
    }
}

int TKyrVexGanttDependencySpans::Count() const
{
    // Counts the index as it stands, without bringing it up to date first.
    int count = 0;
    for (const std::vector<TSpan>& spans : FByLength)
        count += static_cast<int>(spans.size());
    return count;
}

std::vector<TKyrVexGanttDependencySpans::TSpan>::const_iterator TKyrVexGanttDependencySpans::FirstFrom(int AClass,
                                                                                                     int ARow) const
{
    const std::vector<TSpan>& spans = FByLength[static_cast<std::size_t>(AClass)];
    // The comparison looks at the upper row only: for upper rows 1, 4, 4, 9 and ARow 4 the result
    // is the first of the two 4s, and for ARow 10 it is the end.
    return std::lower_bound(spans.begin(), spans.end(), ARow,
                            [](const TSpan& span, int row) { return span.Low < row; });
}
