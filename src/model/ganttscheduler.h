// The project's scheduler: derives every task's scheduled start and end.
//
// A task's dates come from its planned start and duration on the calendar, or, for a
// parent, from the sub-tasks that have a date. Dependencies set the planned start of the
// dependant: the latest start any of them asks for (finish-to-start, start-to-start,
// finish-to-finish, start-to-finish, each with a delay in working time), earlier or later
// than before.
//
// One pass evaluates the tasks in dependency order (Kahn's algorithm over the edges
// predecessor -> dependant and sub-task -> parent), so every task is evaluated once, after
// everything its dates depend on, and nothing nests. The tasks whose planned start moved
// are collected and reported by the caller after the pass.
//
// A full pass covers the whole tree. An incremental pass covers the edited tasks, their
// ancestors and everything downstream of those (through the successor lists), with their
// ancestors; everything else keeps its cached dates, which cannot change.
//
// Cycles: a new link is refused when it would close one (see WouldCycle). Links made inside
// an update bracket are checked by the next full pass, which cuts, in display order, one
// dependency per cycle until none is left. A dependency on one's own ancestor or
// descendant counts as a cycle. A cut dependency keeps its WBS text and has no target.
#pragma once

#include <QtGlobal>

#include <vector>

class TKyrVexGanttProject;
class TKyrVexGanttTask;
class TKyrVexGanttTaskDependency;
class TKyrVexGanttWorkCalendarEngine;

class TKyrVexGanttScheduler
{
public:
    explicit TKyrVexGanttScheduler(TKyrVexGanttProject& project);

    // Evaluates every task. Returns the tasks whose planned start moved, in display order.
    std::vector<TKyrVexGanttTask*> FullPass();
    // Evaluates the given tasks and what depends on them. Returns the moved tasks in display
    // order. Falls back to a full pass when it meets a cycle.
    std::vector<TKyrVexGanttTask*> IncrementalPass(const std::vector<TKyrVexGanttTask*>& seeds);

    // True when "owner depends on target" would close a cycle: the target's dates already
    // depend on the owner, or one is an ancestor of the other (or they are the same task).
    bool WouldCycle(const TKyrVexGanttTask* owner, const TKyrVexGanttTask* target);

private:
    // Marks the set of a pass; returns a fresh stamp.
    quint32 NextStamp();
    // Kahn's algorithm over the tasks marked with the current stamp; returns how many were
    // evaluated. With breakCycles (a full pass in display order) cycles are cut until all are.
    std::size_t RunInOrder(const std::vector<TKyrVexGanttTask*>& tasks, std::vector<TKyrVexGanttTask*>& moved,
                           bool breakCycles);
    // Cuts one dependency per cycle among the tasks not evaluated yet; false when none was cut.
    bool CutCycles(const std::vector<TKyrVexGanttTask*>& displayOrder);
    void CutSelfAndTreeLinks(const std::vector<TKyrVexGanttTask*>& displayOrder);
    static void Cut(TKyrVexGanttTaskDependency* dependency);

    // Derives the task's planned start from its dependencies and its scheduled dates from
    // its planned values or sub-tasks. True when the planned start moved.
    bool Evaluate(TKyrVexGanttTask* task, const TKyrVexGanttWorkCalendarEngine& engine) const;
    qint64 DependencyStart(const TKyrVexGanttTask* task, const TKyrVexGanttTaskDependency* dependency,
                           const TKyrVexGanttWorkCalendarEngine& engine) const;

    static void SortInDisplayOrder(std::vector<TKyrVexGanttTask*>& tasks);

    TKyrVexGanttProject& FProject;
    quint32 FStamp = 0;
};
