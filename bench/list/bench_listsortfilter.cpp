// Sorting and filtering on 100,000 nodes of texts about 15 characters long, in a
// shown 1920 × 1080 list: a header click on a flat list and on 1,000 parents × 100
// children (both with the rebuild), a filter with one pattern (with the rebuild),
// opening the filter drop-down over 50,000 distinct values, and the pattern
// "*a*a*a*a*a*a*a*b" against a text of 10,000 "a".

#include "benchmain.h"

#include "list/ganttlist.h"
#include "list/ganttlistfilterdropdown.h"

#include <QApplication>
#include <QListWidget>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// "Task " and ten letters; distinct values repeat every `distinct` nodes.
QString TextOf(int index, int distinct)
{
    QRandomGenerator random(static_cast<quint32>(index % distinct) + 1);
    QString text = QStringLiteral("Task ");
    for (int k = 0; k < 10; ++k)
        text += QChar(u'a' + random.bounded(26));
    return text;
}

// parents roots with children each (0: a flat list of parents roots), Sorting as given.
std::unique_ptr<TKyrVexCustomGanttList> MakeList(int parents, int children, TKyrVexGanttListColumnSorting sorting,
                                                 int distinct = 1 << 30)
{
    auto list = std::make_unique<TKyrVexCustomGanttList>();
    list->ColumnsAppearance().SetTopSize(52);
    list->SetFixedHeight(30);
    list->show();
    list->resize(1920, 1080);
    const TKyrVexGanttListUpdateGuard update(*list);
    TKyrVexGanttListColumn& column = list->Columns().Add();
    column.SetSorting(sorting);
    column.Filtering().SetEnabled(true);
    int index = 0;
    for (int p = 0; p < parents; ++p) {
        TKyrVexGanttListNode& parent = list->Nodes().Add();
        parent.SetTextValues({TextOf(index++, distinct)});
        parent.SetExpanded(true);
        for (int c = 0; c < children; ++c)
            parent.Nodes().Add().SetTextValues({TextOf(index++, distinct)});
    }
    return list;
}

void BM_HeaderSortFlat(benchmark::State& state)
{
    auto list = MakeList(100'000, 0, TKyrVexGanttListColumnSorting::tcsNormal);
    for (auto _ : state)
        list->SortByHeader(0); // descending, then ascending, ...: a full sort each time
    state.counters["rows"] = list->GetVisibleRowCount();
}
BENCHMARK(BM_HeaderSortFlat)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_HeaderSortRecursive(benchmark::State& state)
{
    auto list = MakeList(1'000, 99, TKyrVexGanttListColumnSorting::tcsRecursive);
    for (auto _ : state)
        list->SortByHeader(0);
    state.counters["rows"] = list->GetVisibleRowCount();
}
BENCHMARK(BM_HeaderSortRecursive)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_FilterOnePattern(benchmark::State& state)
{
    auto list = MakeList(100'000, 0, TKyrVexGanttListColumnSorting::tcsNone);
    list->Filter().Add().SetCondition(QStringLiteral("*ab*"));
    for (auto _ : state)
        list->ApplyFilter();
    state.counters["rows"] = list->GetVisibleRowCount();
}
BENCHMARK(BM_FilterOnePattern)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_OpenDropDown50kDistinct(benchmark::State& state)
{
    auto list = MakeList(100'000, 0, TKyrVexGanttListColumnSorting::tcsNone, 50'000);
    for (auto _ : state) {
        list->ShowFilterDropDown(0);
        state.PauseTiming();
        list->FilterDropDown()->hide();
        state.ResumeTiming();
    }
    state.counters["values"] = list->FilterDropDown()->ListBox().count();
}
BENCHMARK(BM_OpenDropDown50kDistinct)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_ManyStarsPattern(benchmark::State& state)
{
    const QString text(10'000, u'a');
    for (auto _ : state) {
        const TKyrVexGanttListFilterExpression expression(QStringLiteral("*a*a*a*a*a*a*a*b"), true);
        benchmark::DoNotOptimize(expression.Match(text));
    }
}
BENCHMARK(BM_ManyStarsPattern)->Unit(benchmark::kMicrosecond);

} // namespace

KYRVEX_BENCHMARK_MAIN_WITH(QApplication)
