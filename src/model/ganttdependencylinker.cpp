#include "model/ganttdependencylinker.h"

#include "model/ganttproject.h"
#include "model/gantttask.h"
#include "model/loadwarnings.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The graph node of each task met, in one open-addressed table sized for the links up front
// (it doubles only if the parents outnumber them), with no allocation per entry.
class TaskNodes
{
public:
    explicit TaskNodes(std::size_t expected) { Rehash(expected * 2); }

    // The task's node, or -1.
    int Find(const TKyrVexGanttTask* task) const
    {
        const Slot& slot = FSlots[SlotOf(task)];
        return slot.Task ? slot.Node : -1;
    }

    void Insert(const TKyrVexGanttTask* task, int node)
    {
        if (2 * (FCount + 1) > FSlots.size())
            Rehash(FSlots.size() * 2);
        FSlots[SlotOf(task)] = {task, node};
        ++FCount;
    }

private:
    struct Slot
    {
        const TKyrVexGanttTask* Task = nullptr;
        int Node = -1;
    };

    // The task's slot, or the empty one where it would go.
    std::size_t SlotOf(const TKyrVexGanttTask* task) const
    {
        const std::size_t mask = FSlots.size() - 1;
        std::size_t index = std::size_t((reinterpret_cast<std::uintptr_t>(task) >> 4) * 0x9E3779B97F4A7C15u) & mask;
        while (FSlots[index].Task && FSlots[index].Task != task)
            index = (index + 1) & mask;
        return index;
    }

    void Rehash(std::size_t minimum)
    {
        std::size_t size = 16;
        while (size < minimum)
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(FSlots);
        for (const Slot& slot : old)
            if (slot.Task)
                FSlots[SlotOf(slot.Task)] = slot;
    }

    std::vector<Slot> FSlots;
    std::size_t FCount = 0;
};

// A growing acyclic graph with a topological order ("before" edges: target before task).
// Edges live in two flat lists chained per node, so a node costs no allocation of its own.
class AcyclicOrder
{
public:
    explicit AcyclicOrder(std::size_t expectedNodes)
    {
        FOrder.reserve(expectedNodes);
        FSeen.reserve(expectedNodes);
        // About two edges per node: its link and its sub-task to parent edge.
        for (Edges* edges : {&FAfter, &FBefore}) {
            edges->Heads.reserve(expectedNodes);
            edges->List.reserve(2 * expectedNodes);
        }
    }

    // A new node has no edges yet, so it may go anywhere: a target first of all, a task last,
    // which keeps the link that introduces it in order.
    int AddNode(bool first)
    {
        const int node = int(FOrder.size());
        FOrder.push_back(first ? --FFirst : ++FLast);
        FAfter.Heads.push_back(-1);
        FBefore.Heads.push_back(-1);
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
            if (!Collect(second, FAfter, FForward, [&](int node) { return FOrder[node] <= upper; }, first))
                return false;
            Collect(first, FBefore, FBackward, [&](int node) { return FOrder[node] >= lower; }, -1);
            Reorder();
        }
        FAfter.Add(first, second);
        FBefore.Add(second, first);
        return true;
    }

private:
    // The edges of one direction: each node's newest edge, each edge the one before it.
    struct Edges
    {
        struct Edge
        {
            int To;
            int Next;
        };
        std::vector<int> Heads;
        std::vector<Edge> List;

        void Add(int from, int to)
        {
            List.push_back({to, Heads[from]});
            Heads[from] = int(List.size()) - 1;
        }
    };

    // Every node reachable from start along edges within the bound; false when it meets stop.
    template <class Within>
    bool Collect(int start, const Edges& edges, std::vector<int>& found, Within within, int stop)
    {
        ++FStamp;
        found.clear();
        std::vector<int>& pending = FPending;
        pending.assign(1, start);
        FSeen[start] = FStamp;
        while (!pending.empty()) {
            const int node = pending.back();
            pending.pop_back();
            found.push_back(node);
            for (int edge = edges.Heads[node]; edge >= 0; edge = edges.List[edge].Next) {
                const int next = edges.List[edge].To;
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
    void Reorder()
    {
        const auto byOrder = [this](int a, int b) { return FOrder[a] < FOrder[b]; };
        std::sort(FBackward.begin(), FBackward.end(), byOrder);
        std::sort(FForward.begin(), FForward.end(), byOrder);
        FPositions.clear();
        for (const int node : FBackward)
            FPositions.push_back(FOrder[node]);
        for (const int node : FForward)
            FPositions.push_back(FOrder[node]);
        std::sort(FPositions.begin(), FPositions.end());
        std::size_t next = 0;
        for (const int node : FBackward)
            FOrder[node] = FPositions[next++];
        for (const int node : FForward)
            FOrder[node] = FPositions[next++];
    }

    std::vector<int> FOrder;
    Edges FAfter;
    Edges FBefore;
    std::vector<int> FSeen;
    // Scratch of a repair, kept so that the repair every new sub-task needs allocates nothing.
    std::vector<int> FForward;
    std::vector<int> FBackward;
    std::vector<int> FPending;
    std::vector<int> FPositions;
    int FStamp = 0;
    int FFirst = 0;
    int FLast = 0;
};

bool Contains(const TKyrVexGanttTask* ancestor, const TKyrVexGanttTask* task)
{
    for (const TKyrVexGanttTask* parent = task->ParentTask(); parent; parent = parent->ParentTask())
        if (parent == ancestor)
            return true;
    return false;
}

QString Describe(const TKyrVexGanttTask& task)
{
    return QStringLiteral("%1 \"%2\"").arg(task.WBS(), task.Name());
}

// Why the link from task to target is refused before any graph is consulted; empty when it is not.
QString TreeReason(const TKyrVexGanttTask* task, const TKyrVexGanttTask* target)
{
    if (target == task)
        return QStringLiteral("a task cannot depend on itself");
    if (Contains(target, task))
        return QStringLiteral("%1 contains it").arg(Describe(*target));
    if (Contains(task, target))
        return QStringLiteral("it contains %1").arg(Describe(*target));
    return {};
}

} // namespace

void TKyrVexGanttDependencyLinker::Add(TKyrVexGanttTaskDependency& dependency, TKyrVexGanttTask* target)
{
    FLinks.push_back({&dependency, target});
}

void TKyrVexGanttDependencyLinker::AddUnlinked(const TKyrVexGanttProject& project)
{
    for (TKyrVexGanttTask* task : project.TasksInDisplayOrder()) {
        for (TKyrVexGanttTaskDependency* dependency : task->TaskDependencies()) {
            if (!dependency->DependsOnTask() && !dependency->DependsOnWBS().isEmpty())
                Add(*dependency, project.GetTaskByWBS(dependency->DependsOnWBS()));
        }
    }
}

int TKyrVexGanttDependencyLinker::Apply(TKyrVexLoadWarnings& warnings)
{
    // Mostly one new node per link (its task), plus the parents.
    AcyclicOrder order(FLinks.size() + 16);
    TaskNodes nodes(FLinks.size() + 16);
    // A task's node comes with its ancestors' nodes and the sub-task to parent edges the
    // scheduler follows; a new node has no incoming edge, so those edges are always accepted.
    auto nodeOf = [&](const TKyrVexGanttTask* task, bool first) {
        if (const int found = nodes.Find(task); found >= 0)
            return found;
        const int node = order.AddNode(first);
        nodes.Insert(task, node);
        int child = node;
        for (const TKyrVexGanttTask* parent = task->ParentTask(); parent; parent = parent->ParentTask()) {
            const int found = nodes.Find(parent);
            const int parentNode = found >= 0 ? found : order.AddNode(false);
            order.AddEdge(child, parentNode);
            if (found >= 0)
                break;
            nodes.Insert(parent, parentNode);
            child = parentNode;
        }
        return node;
    };
    int refused = 0;
    for (const Link& link : FLinks) {
        TKyrVexGanttTask* task = link.Dependency->OwnerTask();
        // Built only for a warning: a million links must not format a million texts.
        const auto place = [task] { return QStringLiteral("task %1").arg(Describe(*task)); };
        if (!link.Target) {
            warnings.Add(place(), QStringLiteral("the dependency on \"%1\" names no task; kept as text, not linked")
                                      .arg(link.Dependency->DependsOnWBS()));
            ++refused;
            continue;
        }
        QString reason = TreeReason(task, link.Target);
        if (reason.isEmpty() && !order.AddEdge(nodeOf(link.Target, true), nodeOf(task, false)))
            reason = QStringLiteral("%1 already depends on it, so the link would close a cycle").arg(Describe(*link.Target));
        if (reason.isEmpty()) {
            // Outside an update the project checks its own links too.
            link.Dependency->SetDependsOnTask(link.Target);
            if (link.Dependency->DependsOnTask() != link.Target)
                reason = QStringLiteral("it would close a cycle with the plan's links");
        }
        if (!reason.isEmpty()) {
            // The text names the task meant in the plan's numbering, which a later load finds again.
            link.Dependency->SetDependsOnText(link.Target->WBS());
            warnings.Add(place(), QStringLiteral("the dependency on %1 was not linked: %2; kept as text")
                                    .arg(Describe(*link.Target), reason));
            ++refused;
        }
    }
    FLinks.clear();
    return refused;
}
