// Node structure operations on a 100,000-node three-level tree.

#include "benchtree.h"

#include <benchmark/benchmark.h>

using namespace listbench;

// This times a build from nothing. The structure is cleared with the timer paused, so each sample
// is BuildNodeList alone on the tree FillTree made.
static void BM_BuildNodeList(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list);
    for (auto _ : state) {
        state.PauseTiming();
        list.Structure().Clear();
        state.ResumeTiming();
        list.BuildNodeList();
        // Reading the visible row count after the build keeps the build's result in use for the
        // optimizer.
        benchmark::DoNotOptimize(list.GetVisibleRowCount());
    }
    state.counters["nodes"] = list.GetTotalNodeCount();
    // The entry and its slot in the structure (check states of up to 64 columns live inline).
    state.counters["bytes_per_entry"] = sizeof(TKyrVexGanttListVirtualNode) + sizeof(std::unique_ptr<TKyrVexGanttListVirtualNode>);
}
BENCHMARK(BM_BuildNodeList)->Unit(benchmark::kMillisecond);

// A rebuild of a built list: the old structure is freed first.
static void BM_RebuildNodeList(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list);
    // Nothing is paused here, so each sample also includes freeing the structure the previous
    // iteration built; comparing with BM_BuildNodeList shows that cost.
    for (auto _ : state)
        list.BuildNodeList();
    state.counters["nodes"] = list.GetTotalNodeCount();
}
BENCHMARK(BM_RebuildNodeList)->Unit(benchmark::kMillisecond);

static void BM_ExpandAll(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list, false);
    for (auto _ : state) {
        state.PauseTiming();
        // Collapsing untimed before each ExpandAll makes every timed expand start from the same
        // collapsed tree, whatever state the fill left.
        list.CollapseAll();
        state.ResumeTiming();
        list.ExpandAll();
    }
    // This is read after the last ExpandAll, so it reports the row count that expand left.
    state.counters["rows"] = list.GetVisibleRowCount();
}
BENCHMARK(BM_ExpandAll)->Unit(benchmark::kMillisecond);

static void BM_CollapseAll(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list);
    for (auto _ : state) {
        state.PauseTiming();
        list.ExpandAll();
        state.ResumeTiming();
        // This mirrors BM_ExpandAll: the untimed ExpandAll restores the rows before each timed
        // CollapseAll.
        list.CollapseAll();
    }
    state.counters["rows"] = list.GetVisibleRowCount();
}
BENCHMARK(BM_CollapseAll)->Unit(benchmark::kMillisecond);

// A root in the middle of the list with 1,000 descendants.
static TKyrVexGanttListVirtualNode& MiddleRoot(TKyrVexGanttListData& list)
{
    return *list.GetRootVirtualNodeByIndex(Roots / 2);
}

static void BM_CollapseNodeWith1000Descendants(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list);
    TKyrVexGanttListVirtualNode& root = MiddleRoot(list);
    for (auto _ : state) {
        // Only the collapse is timed. The re-expand runs paused, so each sample starts from the
        // same expanded root and the loop ends with the root expanded.
        list.CollapseVirtualNode(root);
        state.PauseTiming();
        list.ExpandVirtualNode(root);
        state.ResumeTiming();
    }
    state.counters["descendants"] = root.TotalChildren;
}
BENCHMARK(BM_CollapseNodeWith1000Descendants)->Unit(benchmark::kMicrosecond);

static void BM_ExpandNodeWith1000Descendants(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list);
    TKyrVexGanttListVirtualNode& root = MiddleRoot(list);
    for (auto _ : state) {
        state.PauseTiming();
        list.CollapseVirtualNode(root);
        state.ResumeTiming();
        list.ExpandVirtualNode(root);
    }
    state.counters["rows"] = list.GetVisibleRowCount();
}
BENCHMARK(BM_ExpandNodeWith1000Descendants)->Unit(benchmark::kMicrosecond);

static void BM_InsertAndRemoveRootAtTheTop(benchmark::State& state)
{
    TKyrVexGanttListData list;
    FillTree(list);
    for (auto _ : state) {
        // Inserting at index 0 and removing the same node is meant to leave the roots at their
        // filled size; the nodes counter after the loop shows the total that remains.
        TKyrVexGanttListNode& node = list.Nodes().Insert(0);
        list.RemoveNode(&node);
    }
    state.counters["nodes"] = list.GetTotalNodeCount();
}
BENCHMARK(BM_InsertAndRemoveRootAtTheTop)->Unit(benchmark::kMillisecond);

// The chart's rebuild, list side: clear, add every node with six texts, end the
// update (which builds the structure) and expand everything.
static void BM_ChartFill(benchmark::State& state)
{
    TKyrVexGanttListData list;
    for (auto _ : state) {
        // Nothing is paused, so clearing the previous iteration's nodes is part of each sample.
        list.ClearNodes();
        FillTree(list, false);
        list.ExpandAll();
    }
    state.counters["rows"] = list.GetVisibleRowCount();
}
BENCHMARK(BM_ChartFill)->Unit(benchmark::kMillisecond);

// Google Benchmark's own main is used here, so no Qt application object is created.
BENCHMARK_MAIN();
