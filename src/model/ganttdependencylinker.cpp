#include "chart/ganttdependencylinker.h"

#include "model/gantttask.h"

#include <QHash>

#include <algorithm>

namespace {

// A growing acyclic graph with a topological order ("before" edges: target before task).
class AcyclicOrder
{
public:
    // A new node has no edges yet, so it may go anywhere: a target first of all, a task last,
    // which keeps the link that introduces it in order.
    int AddNode(bool first)
    {
        const int node = int(FOrder.size());
        FOrder.push_back(first ? --FFirst : ++FLast);
        FAfter.emplace_back();
        FBefore.emplace_back();
        FSeen.push_back(0);
        return node;
    }

    // Adds first -> second unless second already reaches first; false when refused.
    bool AddEdge(int first, int second)
    {
        if (first == second)
            return false;
        const int lower = FOrder[second];
        const int upper = FOrder[first];
        if (lower < upper) { // the order says second comes first: repair or refuse
            std::vector<int> forward;
            if (!Collect(second, FAfter, forward, [&](int node) { return FOrder[node] <= upper; }, first))
                return false;
            std::vector<int> backward;
            Collect(first, FBefore, backward, [&](int node) { return FOrder[node] >= lower; }, -1);
            Reorder(backward, forward);
        }
        FAfter[first].push_back(second);
        FBefore[second].push_back(first);
        return true;
    }

private:
    // Every node reachable from start along edges within the bound; false when it meets stop.
    template <class Within>
    bool Collect(int start, const std::vector<std::vector<int>>& edges, std::vector<int>& found, Within within, int stop)
    {
        ++FStamp;
        std::vector<int> pending{start};
        FSeen[start] = FStamp;
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            found.push_back(node);
            for (const int next : edges[node]) {
                if (next == stop)
                    return false;
                if (FSeen[next] != FStamp && within(next)) {
                    FSeen[next] = FStamp;
                    pending.push_back(next);
                }
            }
        }
        return true;
    }

    // The affected nodes take the same positions, those that must come first first.
    void Reorder(std::vector<int>& backward, std::vector<int>& forward)
    {
        const auto byOrder = [this](int a, int b) { return FOrder[a] < FOrder[b]; };
        std::sort(backward.begin(), backward.end(), byOrder);
        std::sort(forward.begin(), forward.end(), byOrder);
        std::vector<int> positions;
        positions.reserve(backward.size() + forward.size());
        for (const int node : backward)
            positions.push_back(FOrder[node]);
        for (const int node : forward)
            positions.push_back(FOrder[node]);
        std::sort(positions.begin(), positions.end());
        std::size_t next = 0;
        for (const int node : backward)
            FOrder[node] = positions[next++];
        for (const int node : forward)
            FOrder[node] = positions[next++];
    }

    std::vector<int> FOrder;
    std::vector<std::vector<int>> FAfter;
    std::vector<std::vector<int>> FBefore;
    std::vector<int> FSeen;
    int FStamp = 0;
    int FFirst = 0;
    int FLast = 0;
};

} // namespace

int TKyrVexGanttDependencyLinker::Apply()
{
    AcyclicOrder order;
    QHash<const TKyrVexGanttTask*, int> nodes;
    auto nodeOf = [&](const TKyrVexGanttTask* task, bool first) {
        const auto found = nodes.constFind(task);
        if (found != nodes.constEnd())
            return found.value();
        const int node = order.AddNode(first);
        nodes.insert(task, node);
        return node;
    };
    int dropped = 0;
    for (const Link& link : FLinks) {
        const int target = nodeOf(link.Target, true);
        if (!order.AddEdge(target, nodeOf(link.Task, false))) {
            ++dropped;
            continue;
        }
        link.Task->TaskDependencies().AddDependency(
            link.Target, link.Type, link.Delay ? link.Delay->Value : 0,
            link.Delay ? link.Delay->Type : TKyrVexGanttDurationType::gdtSeconds);
    }
    FLinks.clear();
    return dropped;
}
