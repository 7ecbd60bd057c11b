#include "model/ganttscheduler.h"

#include "model/ganttproject.h"
#include "model/gantttask.h"
#include "core/datetime.h"
#include "model/ganttworkcalendarengine.h"

#include <algorithm>
#include <cstdlib>

using Engine = TKyrVexGanttWorkCalendarEngine;
using enum TKyrVexGanttTaskDependencyType;

namespace {

// Planned starts closer than this count as equal, so that a pass never chases rounding.
constexpr qint64 SameMomentMs = Engine::MsPerSecond;

// A cached date as milliseconds; "not computed" and "no date" both read 0.
qint64 CachedMs(TDateTime cached)
{
    return cached > 0 ? TKyrVexDateTime::ToMs(cached) : 0;
}

int UnitOf(const TKyrVexGanttDuration& duration)
{
    return int(duration.DurationType());
}

// The work a delay adds after a moment (or, negative, before it).
qint64 ApplyDelay(const TKyrVexGanttDuration& delay, qint64 moment, const Engine& engine)
{
    const double value = delay.Value();
    if (value > 0)
        return engine.GetActualEndDateTime(moment, UnitOf(delay), value);
    if (value < 0)
        return engine.GetActualStartDateTimeByEnd(moment, UnitOf(delay), -value);
    return moment;
}

} // namespace

TKyrVexGanttScheduler::TKyrVexGanttScheduler(TKyrVexGanttProject& project)
    : FProject(project)
{
}

quint32 TKyrVexGanttScheduler::NextStamp()
{
    if (++FStamp == 0) {
        // Wrapped: forget every old mark so that none can match a new stamp.
        KyrVexForEachTask(FProject.Tasks(), [](TKyrVexGanttTask* task) { task->FPassMark = 0; });
        FStamp = 1;
    }
    return FStamp;
}

// ---------------------------------------------------------------------------------------
// Passes

std::size_t TKyrVexGanttScheduler::RunInOrder(const std::vector<TKyrVexGanttTask*>& tasks,
                                              std::vector<TKyrVexGanttTask*>& moved, bool breakCycles)
{
    const Engine& engine = FProject.WorkTime().Engine();
    const quint32 stamp = FStamp;
    auto inPass = [stamp](const TKyrVexGanttTask* task) { return task && task->FPassMark == stamp; };

    // Inputs: predecessors and sub-tasks inside the pass. Tasks outside keep their dates.
    std::vector<TKyrVexGanttTask*> ready;
    ready.reserve(tasks.size());
    for (TKyrVexGanttTask* task : tasks) {
        int inputs = 0;
        for (const TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies)
            inputs += inPass(dependency->FDependsOnTask) ? 1 : 0;
        for (const TKyrVexGanttTask* subTask : task->FSubTasks)
            inputs += inPass(subTask) ? 1 : 0;
        task->FPassInputs = inputs;
        if (inputs == 0)
            ready.push_back(task);
    }

    std::size_t evaluated = 0;
    auto release = [&inPass, &ready](TKyrVexGanttTask* task) {
        if (inPass(task) && --task->FPassInputs == 0)
            ready.push_back(task);
    };
    auto drain = [&] {
        while (evaluated < ready.size()) {
            TKyrVexGanttTask* task = ready[evaluated++];
            task->FPassInputs = -1; // evaluated
            if (Evaluate(task, engine))
                moved.push_back(task);
            for (const TKyrVexGanttTaskDependency* successor : task->FSuccessors)
                release(successor->OwnerTask());
            release(task->FParentTask);
        }
    };
    drain();
    // Only a full pass (whose tasks are numbered in display order) breaks cycles.
    while (breakCycles && evaluated < tasks.size()) {
        if (!CutCycles(tasks)) {
            // Cannot happen (every blocked set holds a cycle of dependencies); stay total anyway.
            for (TKyrVexGanttTask* task : tasks)
                task->FPassInputs = std::min(task->FPassInputs, 0);
        }
        // A cut frees its owner when that was its last blocked input.
        for (TKyrVexGanttTask* task : tasks) {
            if (task->FPassInputs == 0)
                ready.push_back(task);
        }
        drain();
    }
    return evaluated;
}

std::vector<TKyrVexGanttTask*> TKyrVexGanttScheduler::FullPass()
{
    std::vector<TKyrVexGanttTask*> order = FProject.TasksInDisplayOrder();
    const quint32 stamp = NextStamp();
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i]->FPassMark = stamp;
        order[i]->FPassIndex = int(i);
    }
    CutSelfAndTreeLinks(order);
    std::vector<TKyrVexGanttTask*> moved;
    RunInOrder(order, moved, true);
    std::sort(moved.begin(), moved.end(),
              [](const TKyrVexGanttTask* a, const TKyrVexGanttTask* b) { return a->FPassIndex < b->FPassIndex; });
    return moved;
}

std::vector<TKyrVexGanttTask*> TKyrVexGanttScheduler::IncrementalPass(const std::vector<TKyrVexGanttTask*>& seeds)
{
    const quint32 stamp = NextStamp();
    std::vector<TKyrVexGanttTask*> cone;
    auto add = [&cone, stamp, this](TKyrVexGanttTask* task) {
        if (task && task->FPassMark != stamp && task->FOwnerProject == &FProject) {
            task->FPassMark = stamp;
            cone.push_back(task);
        }
    };
    for (TKyrVexGanttTask* seed : seeds)
        add(seed);
    // The cone: ancestors (their spans) and dependants (their starts), transitively.
    for (std::size_t i = 0; i < cone.size(); ++i) {
        TKyrVexGanttTask* task = cone[i];
        add(task->FParentTask);
        for (const TKyrVexGanttTaskDependency* successor : task->FSuccessors)
            add(successor->OwnerTask());
    }
    std::vector<TKyrVexGanttTask*> moved;
    if (RunInOrder(cone, moved, false) < cone.size()) {
        // A cycle slipped in (it cannot through the public setters): let a full pass cut it.
        std::vector<TKyrVexGanttTask*> more = FullPass();
        moved.insert(moved.end(), more.begin(), more.end());
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    }
    SortInDisplayOrder(moved);
    return moved;
}

void TKyrVexGanttScheduler::SortInDisplayOrder(std::vector<TKyrVexGanttTask*>& tasks)
{
    std::sort(tasks.begin(), tasks.end(), &TKyrVexGanttTask::IsDisplayedBefore);
}

// ---------------------------------------------------------------------------------------
// Evaluation

qint64 TKyrVexGanttScheduler::DependencyStart(const TKyrVexGanttTask* task,
                                              const TKyrVexGanttTaskDependency* dependency,
                                              const Engine& engine) const
{
    const TKyrVexGanttTask* predecessor = dependency->FDependsOnTask;
    if (!predecessor)
        return -1;
    const TKyrVexGanttTaskDependencyType type = dependency->FDependencyType;
    const bool fromEnd = type == gtdFinishToStart || type == gtdFinishToFinish;
    const qint64 anchor = CachedMs(fromEnd ? predecessor->FTempSchedEnd : predecessor->FTempSchedStart);
    // A predecessor without dates asks for nothing (instead of a start in 1899).
    if (anchor <= 0)
        return -1;
    const qint64 moment = ApplyDelay(dependency->FDelay, anchor, engine);
    if (type == gtdFinishToStart || type == gtdStartToStart)
        return moment;
    // Finish-to-finish and start-to-finish: the start from which the task's own work ends there.
    return engine.GetActualStartDateTimeByEnd(moment, UnitOf(task->FPlannedDuration),
                                              task->FPlannedDuration.Value());
}

bool TKyrVexGanttScheduler::Evaluate(TKyrVexGanttTask* task, const Engine& engine) const
{
    bool moved = false;
    const TKyrVexGanttTaskDependencies& dependencies = task->FTaskDependencies;
    if (dependencies.Count() > 0) {
        qint64 best = -1;
        TKyrVexGanttTaskDependency* chosen = dependencies.Count() == 1 ? dependencies.First() : nullptr;
        for (TKyrVexGanttTaskDependency* dependency : dependencies) {
            dependency->FActive = false;
            const qint64 start = DependencyStart(task, dependency, engine);
            if (start > best) { // the first one wins a tie
                best = start;
                chosen = dependency;
            }
        }
        if (chosen)
            chosen->FActive = true;
        if (best >= 0 && std::llabs(best - TKyrVexDateTime::ToMs(task->FPlannedStart)) >= SameMomentMs) {
            task->FPlannedStart = TKyrVexDateTime::FromMs(best);
            moved = true;
        }
    }

    // A locked task keeps its dates (restored ones only when they form a schedule); a parent
    // is locked when all its sub-tasks are.
    bool frozen = task->FLocked;
    if (task->FSubTasks.Count() > 0) {
        frozen = true;
        for (const TKyrVexGanttTask* subTask : task->FSubTasks)
            frozen = frozen && subTask->FScheduleFrozen;
    }
    task->FScheduleFrozen = frozen;
    if (frozen && task->HasCachedSchedule())
        return moved;

    // A parent spans the sub-tasks that have a date; their ends only (an undated sub-task
    // would otherwise pull the end back to 1899).
    qint64 start = 0;
    qint64 end = 0;
    task->FPastTheLastMoment = false;
    for (const TKyrVexGanttTask* subTask : task->FSubTasks) {
        const qint64 subStart = CachedMs(subTask->FTempSchedStart);
        if (subStart <= 0)
            continue;
        start = start == 0 ? subStart : std::min(start, subStart);
        end = std::max(end, CachedMs(subTask->FTempSchedEnd));
        task->FPastTheLastMoment = task->FPastTheLastMoment || subTask->FPastTheLastMoment;
    }
    if (start == 0) {
        const qint64 planned = TKyrVexDateTime::ToMs(task->FPlannedStart);
        const int unit = UnitOf(task->FPlannedDuration);
        start = engine.GetActualStartDateTime(planned);
        // No start, no end; a negative duration does not end before the start.
        end = start > 0 ? std::max(start, engine.GetActualEndDateTime(start, unit, task->FPlannedDuration.Value()))
                        : 0;
        task->FPastTheLastMoment = start > 0 && !engine.FitsBeforeTheEnd(planned, unit, task->FPlannedDuration.Value());
    }
    task->FTempSchedStart = TKyrVexDateTime::FromMs(start);
    task->FTempSchedEnd = TKyrVexDateTime::FromMs(end);
    return moved;
}

// ---------------------------------------------------------------------------------------
// Cycles

bool TKyrVexGanttScheduler::WouldCycle(const TKyrVexGanttTask* owner, const TKyrVexGanttTask* target)
{
    if (!owner || !target)
        return false;
    if (owner == target || owner->IsInSubtreeOf(target) || target->IsInSubtreeOf(owner))
        return true;
    // Do the target's dates already depend on the owner? Follow what they are made of:
    // the target's predecessors and sub-tasks.
    const quint32 stamp = NextStamp();
    std::vector<const TKyrVexGanttTask*> stack{target};
    const_cast<TKyrVexGanttTask*>(target)->FPassMark = stamp;
    while (!stack.empty()) {
        const TKyrVexGanttTask* task = stack.back();
        stack.pop_back();
        if (task == owner)
            return true;
        auto visit = [&stack, stamp](TKyrVexGanttTask* next) {
            if (next && next->FPassMark != stamp) {
                next->FPassMark = stamp;
                stack.push_back(next);
            }
        };
        for (const TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies)
            visit(dependency->FDependsOnTask);
        for (TKyrVexGanttTask* subTask : task->FSubTasks)
            visit(subTask);
    }
    return false;
}

void TKyrVexGanttScheduler::Cut(TKyrVexGanttTaskDependency* dependency)
{
    // The text names the task it pointed at (unlinking keeps it); only the link goes.
    dependency->LinkTarget(nullptr);
    dependency->FActive = false;
}

void TKyrVexGanttScheduler::CutSelfAndTreeLinks(const std::vector<TKyrVexGanttTask*>& displayOrder)
{
    for (TKyrVexGanttTask* task : displayOrder) {
        for (TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies) {
            const TKyrVexGanttTask* target = dependency->FDependsOnTask;
            if (target && (target == task || task->IsInSubtreeOf(target) || target->IsInSubtreeOf(task)))
                Cut(dependency);
        }
    }
}

bool TKyrVexGanttScheduler::CutCycles(const std::vector<TKyrVexGanttTask*>& displayOrder)
{
    // Strongly connected components of the blocked tasks (Tarjan, iterative), over the
    // edges task -> what its dates are made of.
    const quint32 stamp = FStamp;
    auto blocked = [stamp](const TKyrVexGanttTask* task) {
        return task && task->FPassMark == stamp && task->FPassInputs > 0;
    };
    const std::size_t n = displayOrder.size();
    std::vector<int> index(n, -1);
    std::vector<int> low(n, 0);
    std::vector<int> component(n, -1);
    std::vector<char> onStack(n, 0);
    std::vector<int> stack;
    struct Frame
    {
        int node;
        int edge;
    };
    std::vector<Frame> calls;
    int counter = 0;
    int components = 0;
    auto neighbour = [](const TKyrVexGanttTask* task, int edge) -> TKyrVexGanttTask* {
        const int dependencyCount = task->FTaskDependencies.Count();
        return edge < dependencyCount ? task->FTaskDependencies.Items(edge)->FDependsOnTask
                                      : task->FSubTasks.Items(edge - dependencyCount);
    };
    auto open = [&](int node) {
        index[std::size_t(node)] = low[std::size_t(node)] = counter++;
        stack.push_back(node);
        onStack[std::size_t(node)] = 1;
        calls.push_back({node, 0});
    };
    for (std::size_t root = 0; root < n; ++root) {
        if (!blocked(displayOrder[root]) || index[root] >= 0)
            continue;
        open(int(root));
        while (!calls.empty()) {
            const int node = calls.back().node;
            const TKyrVexGanttTask* task = displayOrder[std::size_t(node)];
            const int edges = task->FTaskDependencies.Count() + task->FSubTasks.Count();
            TKyrVexGanttTask* next = nullptr;
            while (!next && calls.back().edge < edges) {
                TKyrVexGanttTask* candidate = neighbour(task, calls.back().edge++);
                if (blocked(candidate))
                    next = candidate;
            }
            if (next) {
                const int w = next->FPassIndex;
                if (index[std::size_t(w)] < 0)
                    open(w);
                else if (onStack[std::size_t(w)])
                    low[std::size_t(node)] = std::min(low[std::size_t(node)], index[std::size_t(w)]);
                continue;
            }
            calls.pop_back();
            if (!calls.empty()) {
                const std::size_t parent = std::size_t(calls.back().node);
                low[parent] = std::min(low[parent], low[std::size_t(node)]);
            }
            if (low[std::size_t(node)] == index[std::size_t(node)]) {
                int member;
                do {
                    member = stack.back();
                    stack.pop_back();
                    onStack[std::size_t(member)] = 0;
                    component[std::size_t(member)] = components;
                } while (member != node);
                ++components;
            }
        }
    }
    // In display order, cut the first dependency inside each component: every edge inside
    // a component lies on a cycle.
    std::vector<char> cut(std::size_t(components), 0);
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        TKyrVexGanttTask* task = displayOrder[i];
        if (!blocked(task) || cut[std::size_t(component[i])])
            continue;
        for (TKyrVexGanttTaskDependency* dependency : task->FTaskDependencies) {
            const TKyrVexGanttTask* target = dependency->FDependsOnTask;
            if (blocked(target) && component[std::size_t(target->FPassIndex)] == component[i]) {
                Cut(dependency);
                --task->FPassInputs;
                cut[std::size_t(component[i])] = 1;
                any = true;
                break;
            }
        }
    }
    return any;
}
