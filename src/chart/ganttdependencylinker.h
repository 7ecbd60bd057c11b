// Adds the dependencies read from a file or table, refusing those that would make a task
// depend on itself, directly or through other tasks.
//
// Links are collected first and added in their order by Apply; a link is dropped when its
// target can already reach its task through links added before it. Only links inside one
// strongly connected part of the collected graph can close a cycle, so only those pay for
// a search, and a file without cycles costs O(links).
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
