#pragma once
// Helpers shared by the model tests.

#include "model/ganttproject.h"

#include <QStringList>

// "WBS Name" of every task in display order: the outline a reader of a failure sees.
inline QStringList DisplayOutline(const TKyrVexGanttProject& AProject)
{
    QStringList names;
    for (const TKyrVexGanttTask* task : AProject.TasksInDisplayOrder())
        names << task->WBS() + ' ' + task->Name();
    return names;
}

// Every task's inputs and scheduled dates, one line each in display order: two dumps are
// equal when a reader of the project could tell no difference.
inline QStringList ProjectDump(const TKyrVexGanttProject& AProject)
{
    QStringList lines;
    for (const TKyrVexGanttTask* task : AProject.TasksInDisplayOrder()) {
        QStringList dependencies;
        for (const TKyrVexGanttTaskDependency* dependency : task->TaskDependencies())
            dependencies << QStringLiteral("%1:%2:%3/%4").arg(dependency->DependsOnWBS())
                                .arg(int(dependency->DependencyType()))
                                .arg(dependency->Delay().Value())
                                .arg(int(dependency->Delay().DurationType()));
        lines << QStringList{task->WBS(), task->Name(), task->Description(),
                             QString::number(task->PlannedStart(), 'g', 17),
                             QString::number(task->PlannedDuration().Value(), 'g', 17),
                             QString::number(int(task->PlannedDuration().DurationType())),
                             QString::number(task->ScheduledStart(), 'g', 17),
                             QString::number(task->ScheduledEnd(), 'g', 17), QString::number(task->Progress()),
                             task->TaskStateName(), task->TaskId(), QString::number(task->Locked()),
                             QString::number(task->IsEventMarker()), QString::number(task->Cost()),
                             QString::number(task->TaskAppearance().FillColor()), task->DBKey(),
                             dependencies.join(',')}
                     .join('|');
    }
    return lines;
}
