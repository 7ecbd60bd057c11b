#include "chart/ganttdependencyspans.h"

#include "chart/ganttchart.h"
#include "model/gantttask.h"
#include "model/gantttaskdependency.h"

#include <algorithm>
#include <bit>

int TKyrVexGanttDependencySpans::ClassOf(int ALength)
{
    return static_cast<int>(std::bit_width(static_cast<unsigned>(ALength)));
}

void TKyrVexGanttDependencySpans::Build(const TKyrVexCustomGanttChart& AChart)
{
    for (std::vector<TSpan>& spans : FByLength)
        spans.clear();
    for (int row = 0; row < AChart.GetRowCount(); ++row) {
        const TKyrVexGanttTask* owner = AChart.GetTaskByRow(row);
        if (!owner)
            continue;
        const TKyrVexGanttTaskDependencies& dependencies = owner->TaskDependencies();
        for (int i = 0; i < dependencies.Count(); ++i) {
            const TKyrVexGanttTask* target = dependencies.Items(i)->DependsOnTask();
            const int targetRow = target ? AChart.GetRowByTask(target) : -1;
            if (targetRow < 0)
                continue;
            const TSpan span{std::min(row, targetRow), std::max(row, targetRow), row, i};
            FByLength[static_cast<std::size_t>(ClassOf(span.High - span.Low))].push_back(span);
        }
    }
    for (std::vector<TSpan>& spans : FByLength)
        std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.Low < b.Low; });
}

int TKyrVexGanttDependencySpans::Count() const
{
    int count = 0;
    for (const std::vector<TSpan>& spans : FByLength)
        count += static_cast<int>(spans.size());
    return count;
}

std::vector<TKyrVexGanttDependencySpans::TSpan>::const_iterator TKyrVexGanttDependencySpans::FirstFrom(int AClass,
                                                                                                     int ARow) const
{
    const std::vector<TSpan>& spans = FByLength[static_cast<std::size_t>(AClass)];
    return std::lower_bound(spans.begin(), spans.end(), ARow,
                            [](const TSpan& span, int row) { return span.Low < row; });
}
