// Mapping between rows and nodes on a 100,000-node list with variable row heights:
// visible index ↔ node and y position ↔ node, at random rows.

#include "benchtree.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using namespace listbench;

namespace {

// A fully expanded list in variable height mode whose rows have 20 to 59 pixels.
class MappedList {
public:
    // Height mode is set to variable before FillTree. Each visible row then gets a height from a
    // generator seeded with 7, so every run sees the same heights and the same 4096 probes.
    MappedList()
    {
        list.SetHeightMode(TKyrVexGanttListNodeHeightMode::tnhmVariable);
        FillTree(list);
        std::mt19937 random(7);
        std::uniform_int_distribution<int> height(20, 59);
        for (int index = 0; index < list.GetVisibleRowCount(); ++index)
            list.Structure().SetVirtualNodeHeight(*list.GetVisibleVirtualNodeAt(index), height(random));
        // pick covers indexes 0 to count - 1 inclusive, and y draws from [0, total height - 1), so
        // every probe falls within the list's rows.
        std::uniform_int_distribution<int> pick(0, list.GetVisibleRowCount() - 1);
        std::uniform_real_distribution<double> y(0, list.GetTotalRowHeight() - 1);
        for (int probe = 0; probe < 4096; ++probe) {
            indexes.push_back(pick(random));
            // Each probe's node is looked up now, untimed, so BM_NodeToVisibleIndex and BM_NodeToY
            // time only the node-to-row direction.
            nodes.push_back(list.GetVisibleVirtualNodeAt(indexes.back()));
            positions.push_back(y(random));
        }
        list.Structure().GetVisibleRowTop(0); // sums are ready before timing
    }

    TKyrVexGanttListData list;
    std::vector<int> indexes;
    std::vector<TKyrVexGanttListVirtualNode*> nodes;
    std::vector<double> positions;
};

MappedList& Mapped()
{
    // As a function-local static, the list is built on the first call and shared by every
    // benchmark here. Each benchmark calls Mapped() before its loop, so the build cost falls
    // outside any timed loop.
    static MappedList mapped;
    return mapped;
}

} // namespace

static void BM_VisibleIndexToNode(benchmark::State& state)
{
    MappedList& m = Mapped();
    std::size_t probe = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.list.GetVisibleVirtualNodeAt(m.indexes[probe]));
        // 4096 is a power of two, so & 4095 wraps the probe like % 4096: 4095 + 1 = 4096 becomes
        // 0.
        probe = (probe + 1) & 4095;
    }
}
BENCHMARK(BM_VisibleIndexToNode)->Unit(benchmark::kNanosecond);

static void BM_NodeToVisibleIndex(benchmark::State& state)
{
    MappedList& m = Mapped();
    std::size_t probe = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(m.list.GetVisIndexOfVirtualNode(*m.nodes[probe]));
        probe = (probe + 1) & 4095;
    }
}
BENCHMARK(BM_NodeToVisibleIndex)->Unit(benchmark::kNanosecond);

static void BM_YToNode(benchmark::State& state)
{
    MappedList& m = Mapped();
    std::size_t probe = 0;
    for (auto _ : state) {
        // Two steps are timed together: the index found at y, then that index's node.
        const int index = m.list.Structure().GetVisIndexAtY(m.positions[probe]);
        benchmark::DoNotOptimize(m.list.GetVisibleVirtualNodeAt(index));
        probe = (probe + 1) & 4095;
    }
}
BENCHMARK(BM_YToNode)->Unit(benchmark::kNanosecond);

static void BM_NodeToY(benchmark::State& state)
{
    MappedList& m = Mapped();
    std::size_t probe = 0;
    for (auto _ : state) {
        const int index = m.list.GetVisIndexOfVirtualNode(*m.nodes[probe]);
        benchmark::DoNotOptimize(m.list.Structure().GetVisibleRowTop(index));
        probe = (probe + 1) & 4095;
    }
}
BENCHMARK(BM_NodeToY)->Unit(benchmark::kNanosecond);

// Where to scroll to show the last row at the top, in both height modes.
static void BM_ScrollTargetOfTheLastRow(benchmark::State& state)
{
    MappedList& m = Mapped();
    TKyrVexGanttListNodeStructure& structure = m.list.Structure();
    const bool variable = state.range(0) != 0;
    // This changes the mode of the shared list, so the mode last set here stays for any benchmark
    // run later. Arg(0) gives fixed and Arg(1) gives variable.
    m.list.SetHeightMode(variable ? TKyrVexGanttListNodeHeightMode::tnhmVariable : TKyrVexGanttListNodeHeightMode::tnhmFixed);
    const TKyrVexGanttListVirtualNode& last = *m.list.GetVisibleVirtualNodeAt(m.list.GetVisibleRowCount() - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(structure.GetScrollPositionForVirtualNode(last, 0, 800, TKyrVexGanttListNodeScrollPosition::tvnspTop, true, false));
    state.SetLabel(variable ? "variable" : "fixed");
}
BENCHMARK(BM_ScrollTargetOfTheLastRow)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

BENCHMARK_MAIN();
