// Adds the dependencies read from a file or table, refusing those that would make a task
// depend on itself, directly or through other tasks.
//
// Links are collected first and added in their order by Apply; a link is dropped when its
// target already depends on its task through links added before it. The accepted links
// keep a topological order that is repaired only where a new link contradicts it
// (Pearce-Kelly), so links that follow the file's order cost O(1) and one stray link in a
// long chain costs one walk of the chain, not one per link.
#pragma once

#include "chart/gantttasktexts.h"

#include <vector>

class TKyrVexGanttTask;

class TKyrVexGanttDependencyLinker
{
public:
    struct Link
    {
        TKyrVexGanttTask* Task;
        TKyrVexGanttTask* Target;
        TKyrVexGanttTaskDependencyType Type;
        std::optional<TKyrVexGanttDurationValue> Delay;
    };

    void Add(const Link& link) { FLinks.push_back(link); }
    // Adds the acceptable links to their tasks and returns how many were dropped.
    int Apply();

private:
    std::vector<Link> FLinks;
};
