/*
 * Turns the collected links into dependencies in two passes. First, every task named by a link
 * gets a dense node number. The links become edges from task to target, and the strongly connected
 * parts of that graph are found. Then the links are walked in their order: a link between two
 * parts is always added, since a cycle never crosses parts. A link within one part is added only
 * when the links accepted so far give no path from its target back to its task. Only the collected
 * links make up the graph.
 */
#include "chart/ganttdependencylinker.h"

#include "model/gantttask.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace {

using Graph = std::vector<std::vector<int>>;

// The strongly connected part of every node (Tarjan, with an explicit stack).
std::vector<int> StronglyConnectedParts(const Graph& graph)
{
    const int count = int(graph.size());
    std::vector<int> index(count, -1);
    std::vector<int> low(count, 0);
    std::vector<int> part(count, -1);
    std::vector<bool> onStack(count, false);
    std::vector<int> stack;
    std::vector<std::pair<int, std::size_t>> frames; // node, next edge
    int counter = 0;
    int parts = 0;
    // open gives a node its visit number, which is also its first low value, and pushes it on both
    // the part stack and the frame stack, the frame taking the place of a recursive call.
    auto open = [&](int node) {
        index[node] = low[node] = counter++;
        stack.push_back(node);
        onStack[node] = true;
        frames.emplace_back(node, 0);
    };
    for (int root = 0; root < count; ++root) {
        if (index[root] >= 0)
            continue;
        open(root);
        while (!frames.empty()) {
            const int node = frames.back().first;
            const std::size_t edge = frames.back().second;
            // A frame with edges left takes its next one: an unvisited node is opened and handled
            // on the next round, while a node still on the stack lowers this node's low value to
            // that node's visit number.
            if (edge < graph[node].size()) {
                ++frames.back().second;
                const int next = graph[node][edge];
                if (index[next] < 0)
                    open(next);
                else if (onStack[next])
                    low[node] = std::min(low[node], index[next]);
                continue;
            }
            // All edges done: a node whose low value is still its own visit number is the root of
            // a part, and every node above it on the stack joins that part. For edges 0→1, 1→2,
            // 2→0, node 2 lowers its low value to 0, that 0 flows back through 1, and node 0
            // closes the part {0, 1, 2}.
            if (low[node] == index[node]) {
                int member = -1;
                while (member != node) {
                    member = stack.back();
                    stack.pop_back();
                    onStack[member] = false;
                    part[member] = parts;
                }
                ++parts;
            }
            // Leaving a finished node passes its low value up to the node whose frame is now on
            // top.
            frames.pop_back();
            if (!frames.empty())
                low[frames.back().first] = std::min(low[frames.back().first], low[node]);
        }
    }
    return part;
}

} // namespace

int TKyrVexGanttDependencyLinker::Apply()
{
    // Tasks are numbered 0, 1, 2, ... in the order they first appear, so the graph can be a plain
    // vector indexed by node.
    QHash<const TKyrVexGanttTask*, int> nodes;
    auto nodeOf = [&nodes](const TKyrVexGanttTask* task) {
        const auto found = nodes.constFind(task);
        if (found != nodes.constEnd())
            return found.value();
        const int node = int(nodes.size());
        nodes.insert(task, node);
        return node;
    };
    std::vector<std::pair<int, int>> edges;
    edges.reserve(FLinks.size());
    for (const Link& link : FLinks)
        edges.emplace_back(nodeOf(link.Task), nodeOf(link.Target));
    Graph graph(nodes.size());
    for (const auto& [from, to] : edges)
        graph[from].push_back(to);
    const std::vector<int> part = StronglyConnectedParts(graph);

    // Links accepted inside a strongly connected part; a cycle can only run through these.
    Graph accepted(nodes.size());
    // seen holds the number of the search that last marked a node, so each search starts fresh
    // without clearing; the link's own index serves as that number.
    std::vector<int> seen(nodes.size(), -1);
    std::vector<int> pending;
    auto reaches = [&](int from, int to, int search) {
        pending.assign(1, from);
        seen[from] = search;
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            if (node == to)
                return true;
            for (const int next : accepted[node]) {
                if (seen[next] != search) {
                    seen[next] = search;
                    pending.push_back(next);
                }
            }
        }
        return false;
    };

    int dropped = 0;
    for (std::size_t i = 0; i < FLinks.size(); ++i) {
        const Link& link = FLinks[i];
        const auto [from, to] = edges[i];
        // A link from a task to itself is dropped at once. For A→B, B→C, C→A in that order, all in
        // one part: A→B and B→C are accepted, then C→A is dropped because A already reaches C over
        // them, and Apply returns 1.
        if (from == to || (part[from] == part[to] && reaches(to, from, int(i)))) {
            ++dropped;
            continue;
        }
        // Only links inside a part are kept in accepted, since a search only ever runs between the
        // nodes of one part.
        if (part[from] == part[to])
            accepted[from].push_back(to);
        // A link without a delay gets a delay of 0 seconds.
        link.Task->TaskDependencies().AddDependency(
            link.Target, link.Type, link.Delay ? link.Delay->Value : 0,
            link.Delay ? link.Delay->Type : TKyrVexGanttDurationType::gdtSeconds);
    }
    // The collected links are used up: a second Apply adds nothing and returns 0.
    FLinks.clear();
    return dropped;
}
