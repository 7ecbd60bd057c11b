// The CSV benchmark project: N tasks in 3 levels (10 phases of 10 groups, the leaves spread
// over the groups), each task but the first with one dependency on the task before it in
// display order (or before its parent, when that task is its parent).
#pragma once

#include "model/ganttproject.h"

#include <QString>

#include <memory>
#include <vector>

inline std::unique_ptr<TKyrVexGanttProject> BuildCSVBenchProject(int taskCount)
{
    using enum TKyrVexGanttDurationType;
    constexpr int Phases = 10;
    constexpr int Groups = 10;
    auto project = std::make_unique<TKyrVexGanttProject>();
    project->SetDefaultStates();
    TKyrVexGanttProjectUpdate update(project.get());
    std::vector<TKyrVexGanttTask*> groups;
    for (int p = 0; p < Phases; ++p) {
        TKyrVexGanttTask* phase =
            project->AddTask(QStringLiteral("Phase %1").arg(p + 1), QStringLiteral("Phase"), 0, 0, gdtSeconds, 0, nullptr);
        for (int g = 0; g < Groups; ++g)
            groups.push_back(phase->AddSubTask(QStringLiteral("Group %1").arg(g + 1), {}, 0, 0, gdtSeconds, 0, nullptr));
    }
    const int leaves = taskCount - Phases - Phases * Groups;
    for (int i = 0; i < leaves; ++i) {
        TKyrVexGanttTask* group = groups[std::size_t(i) * groups.size() / std::size_t(leaves)];
        group->AddSubTask(QStringLiteral("Task %1").arg(i + 1), QStringLiteral("Work item; see notes"),
                          45371.3333333333 + i % 17, 1 + i % 5, TKyrVexGanttDurationType(i % 4), i % 101,
                          project->States().Items(i % project->States().Count()));
    }
    const std::vector<TKyrVexGanttTask*> tasks = project->TasksInDisplayOrder();
    for (std::size_t i = 1; i < tasks.size(); ++i) {
        TKyrVexGanttTask* target = tasks[i - 1];
        if (target == tasks[i]->ParentTask())
            target = i >= 2 ? tasks[i - 2] : nullptr;
        while (target && tasks[i]->ParentTask() && target == tasks[i]->ParentTask()->ParentTask())
            target = nullptr; // never on an ancestor
        if (target)
            tasks[i]->TaskDependencies().AddDependency(target, TKyrVexGanttTaskDependencyType(i % 4),
                                                       i % 3 == 0 ? -1.5 : 0, gdtHours);
    }
    return project;
}
