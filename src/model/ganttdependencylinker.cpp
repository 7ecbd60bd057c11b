#include "model/ganttdependencylinker.h"

#include "model/ganttproject.h"
#include "model/gantttask.h"
#include "model/loadwarnings.h"

#include <QHash>

#include <algorithm>

namespace {

// A growing acyclic graph with a topological order ("before" edges: target before task).
// Edges live in two flat lists chained per node, so a node costs no allocation of its own.
class AcyclicOrder
{
public:
    explicit AcyclicOrder(std::size_t expectedNodes)
    {
        FOrder.reserve(expectedNodes);
        FAfter.Heads.reserve(expectedNodes);
        FBefore.Heads.reserve(expectedNodes);
        FSeen.reserve(expectedNodes);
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
            std::vector<int> forward;
            if (!Collect(second, FAfter, forward, [&](int node) { return FOrder[node] <= upper; }, first))
                return false;
            std::vector<int> backward;
            Collect(first, FBefore, backward, [&](int node) { return FOrder[node] >= lower; }, -1);
            Reorder(backward, forward);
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
        std::vector<int> pending{start};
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
    Edges FAfter;
    Edges FBefore;
    std::vector<int> FSeen;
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
    QHash<const TKyrVexGanttTask*, int> nodes;
    nodes.reserve(qsizetype(FLinks.size()) + 16);
    // A task's node comes with its ancestors' nodes and the sub-task to parent edges the
    // scheduler follows; a new node has no incoming edge, so those edges are always accepted.
    auto nodeOf = [&](const TKyrVexGanttTask* task, bool first) {
        if (const auto found = nodes.constFind(task); found != nodes.constEnd())
            return found.value();
        const int node = order.AddNode(first);
        nodes.insert(task, node);
        int child = node;
        for (const TKyrVexGanttTask* parent = task->ParentTask(); parent; parent = parent->ParentTask()) {
            const auto found = nodes.constFind(parent);
            const int parentNode = found != nodes.constEnd() ? found.value() : order.AddNode(false);
            order.AddEdge(child, parentNode);
            if (found != nodes.constEnd())
                break;
            nodes.insert(parent, parentNode);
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
