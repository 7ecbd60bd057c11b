// The benchmark tree: 100 top-level tasks with 1,000 sub-tasks each (or as many as asked
// for), and as many finish-to-start dependencies (each sub-task on the one before it, across
// the parents, and the second top-level task on the first).
#pragma once

#include "model/ganttproject.h"

#include <QString>

#include <memory>

inline constexpr int BenchTopLevel = 100;
inline constexpr int BenchSubTasks = 1000;
inline constexpr int BenchLeafCount = BenchTopLevel * BenchSubTasks;

inline std::unique_ptr<TKyrVexGanttProject> BuildBenchTree(int subTasksPerParent = BenchSubTasks)
{
    using enum TKyrVexGanttDurationType;
    auto project = std::make_unique<TKyrVexGanttProject>();
    TKyrVexGanttProjectUpdate update(project.get());
    TKyrVexGanttTask* previous = nullptr;
    for (int top = 0; top < BenchTopLevel; ++top) {
        TKyrVexGanttTask* parent =
            project->AddTask(QStringLiteral("Phase %1").arg(top + 1), {}, 0, 0, gdtSeconds, 0, nullptr);
        for (int sub = 0; sub < subTasksPerParent; ++sub) {
            TKyrVexGanttTask* task = parent->AddSubTask(QStringLiteral("Task %1").arg(sub + 1), {},
                                                        45371.3333333333 + sub % 7, 2, gdtWorkDays, 0, nullptr);
            if (previous)
                task->TaskDependencies().AddDependency(previous, TKyrVexGanttTaskDependencyType::gtdFinishToStart,
                                                       0, gdtSeconds);
            previous = task;
        }
    }
    project->Tasks().Items(1)->TaskDependencies().AddDependency(
        project->Tasks().Items(0), TKyrVexGanttTaskDependencyType::gtdFinishToStart, 1, gdtWorkDays);
    return project;
}
